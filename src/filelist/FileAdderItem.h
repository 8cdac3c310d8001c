#pragma once

// The adder's own record of a choice and of one path on its way in, shared by
// the files that make up FileAdder.

#include "FileAdder.h"
#include "FileMeasure.h"

#include <memory>

class CVideoConv;

struct FileAdder::Choice
{
    int remaining = 0;
    int added = 0;
    int refused = 0;
    bool summary = false; // dialog or folder: tell once if something was left out
    QStringList refusals;  // "path: why", in the order of the choice
    QStringList leftOut;   // links of a folder that were not followed, said after the refusals
};

struct FileAdder::Item
{
    enum class State { Waiting, Inspecting, Probing, Measuring, Ready };

    QString path;
    std::shared_ptr<Choice> choice;
    State state = State::Waiting;
    bool pending = false; // holds its path in m_pendingPaths
    bool supported = true;
    bool accept = false; // Ready: append a row
    Refusal refusal = Refusal::AlreadyListed; // Ready and not accepted: why
    FileFacts facts;     // Ready and accept: what the row shows; !ok: the error to tell
    bool error = false;
    bool haveDuration = false; // the helper read the length
    QString duration;
    QString tracks;            // the helper found these (TrackMap.h's text form)
    quint64 ticket = 0;        // the helper request in flight
    CVideoConv *probe = nullptr;
    QObject *watcher = nullptr;
};
