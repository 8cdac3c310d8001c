#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MyFrame;
class QTimer;

// Slides a panel (the format or the About panel) up over the main frame and
// back down below the window, one timer tick at a time. While a panel is up
// the main frame takes no input.
class PanelSlide : public QObject
{
    Q_OBJECT
public:
    // bottomTwips: where a panel rests out of sight. The About panel stays on
    // top of any other panel that slides.
    PanelSlide(MyFrame *mainFrame, MyFrame *aboutFrame, int bottomTwips, QObject *parent = nullptr);

    // Starts sliding panel up, unless a slide is under way.
    void open(MyFrame *panel);
    // "EDIT_FRAME_UP" or "EDIT_FRAME_DOWN"; other texts only restart the timer.
    void animate(const QString &direction);
    // One tick of the timer.
    void tick();

    QTimer *timer() const { return m_timer; }
    MyFrame *frame() const { return m_frame.data(); }
    int step() const { return m_step; }
    int interval() const { return m_interval; }
    QString state() const { return m_state; } // "Edit Frame 2 Up" / "Edit Frame 2 Down"

    static QString upDirection();   // "EDIT_FRAME_UP"
    static QString downDirection(); // "EDIT_FRAME_DOWN"

private:
    void moveUp();
    void moveDown();

    MyFrame *m_main;
    MyFrame *m_about;
    int m_bottom;
    QTimer *m_timer;
    QPointer<MyFrame> m_frame;
    int m_step = 0;
    int m_interval = 10;
    QString m_state;
};
