#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about window, also the splash window at start.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;   // "Build 1022"
    QPushButton *cmdOK = nullptr;
};
