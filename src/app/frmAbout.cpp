/*
 * Builds the about window in code: picture, title, build label, details and an OK button stacked
 * in one column. The same class serves as splash and as dialog, and the caller decides which by
 * showing the button or leaving it hidden.
 */
#include "app/frmAbout.h"

#include <QLabel>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

QString frmAbout::aboutDetails()
{
    // All three values go in through one arg() call, so a percent sign inside a value is not taken
    // for a placeholder. The address fills %3 twice, as link target and as link text.
    return QStringLiteral("Version %1<br>Licence: %2<br><a href=\"%3\">%3</a>")
        .arg(QStringLiteral(PAGEWHIRL_VERSION), QString::fromLatin1(kLicence), QString::fromLatin1(kProjectHome));
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Pagewhirl ..."));
    // Closing only hides the window; a caller that wants it deleted sets the attribute itself.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QIcon(QStringLiteral(":/images/splash.svg")).pixmap(QSize(360, 160)));
    Picture1->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(QStringLiteral("Pagewhirl - HTML authoring for web sites"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QStringLiteral("Build 1022"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(aboutDetails(), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setTextFormat(Qt::RichText);
    Label3->setOpenExternalLinks(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    // Hidden for the splash; frmMDI::showAbout() makes it visible.
    cmdOK->hide();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // The build label stands in front of the picture.
    Label2->raise();
}
