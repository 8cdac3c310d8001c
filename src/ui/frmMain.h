#pragma once

#include <QWidget>

// The program's only window. (Skeleton: the full window is built on top.)
class frmMain : public QWidget
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
};
