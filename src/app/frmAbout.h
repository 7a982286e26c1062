#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The project's home page and licence, as About and the package metadata give them.
inline constexpr char kProjectHome[] = "https://www.mossbrook.example/pagewhirl/";
inline constexpr char kLicence[] = "GNU General Public License, version 3 or later";

// The about window, also the splash window at start.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Version, licence and home page, as rich text.
    static QString aboutDetails();

    QLabel *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;   // "Build 1022"
    QLabel *Label3 = nullptr;   // version, licence, home page
    QPushButton *cmdOK = nullptr;
};
