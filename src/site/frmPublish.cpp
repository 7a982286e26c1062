/*
 * Builds the publish dialog from a set of stored fields and turns the widgets back into such a set
 * on request. The two radio buttons choose the kind, which decides which group can be edited and
 * which fields must be filled in. Publish closes the dialog only when those are present; Cancel
 * rejects it. Nothing is sent or written here: the caller reads fields() after acceptance.
 */
#include "site/frmPublish.h"

#include "platform/CommonDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

frmPublish::frmPublish(const PublishFields &f, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPublish"));
    setWindowTitle(tr("Publish Site"));

    optSftp = named(new QRadioButton(tr("&SFTP server"), this), "optSftp");
    optFolder = named(new QRadioButton(tr("&Folder"), this), "optFolder");

    m_sftpBox = new QGroupBox(tr("SFTP"), this);
    txtHost = named(new QLineEdit(f.host, m_sftpBox), "txtHost");
    spnPort = named(new QSpinBox(m_sftpBox), "spnPort");
    // The range must come before the value. A spin box starts with 0 to 99 and would cut port 2222
    // down to 99.
    spnPort->setRange(1, 65535);
    spnPort->setValue(f.port);
    txtUser = named(new QLineEdit(f.user, m_sftpBox), "txtUser");
    txtRemoteDir = named(new QLineEdit(f.remoteDir, m_sftpBox), "txtRemoteDir");
    txtRemoteDir->setPlaceholderText(tr("the home folder"));
    txtKeyFile = named(new QLineEdit(f.keyFile, m_sftpBox), "txtKeyFile");
    txtKeyFile->setPlaceholderText(tr("none"));
    chkAgent = named(new QCheckBox(tr("Use the SSH &agent when it runs"), m_sftpBox), "chkAgent");
    chkAgent->setChecked(f.useAgent);
    auto *sftpForm = new QFormLayout(m_sftpBox);
    sftpForm->addRow(tr("&Host:"), txtHost);
    sftpForm->addRow(tr("P&ort:"), spnPort);
    sftpForm->addRow(tr("&User:"), txtUser);
    sftpForm->addRow(tr("&Remote folder:"), txtRemoteDir);
    sftpForm->addRow(tr("&Key file:"), txtKeyFile);
    sftpForm->addRow(QString(), chkAgent);

    m_folderBox = new QGroupBox(tr("Folder"), this);
    txtFolder = named(new QLineEdit(f.folder, m_folderBox), "txtFolder");
    auto *folderForm = new QFormLayout(m_folderBox);
    folderForm->addRow(tr("&Path:"), txtFolder);

    chkPublishAll = named(new QCheckBox(tr("Publish a&ll files, changed or not"), this), "chkPublishAll");
    chkPublishAll->setChecked(f.publishAll);

    cmdPublish = named(new QPushButton(tr("&Publish"), this), "cmdPublish");
    // Enter in a text field presses this button, so it goes through the same checks as a click.
    cmdPublish->setDefault(true);
    cmdCancel = named(new QPushButton(tr("Cancel"), this), "cmdCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPublish);
    buttons->addWidget(cmdCancel);

    auto *kinds = new QHBoxLayout;
    kinds->addWidget(optSftp);
    kinds->addWidget(optFolder);
    kinds->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kinds);
    layout->addWidget(m_sftpBox);
    layout->addWidget(m_folderBox);
    layout->addWidget(chkPublishAll);
    layout->addLayout(buttons);

    (f.kind == PublishFields::Folder ? optFolder : optSftp)->setChecked(true);
    // One signal is enough: the radio buttons share a parent and exclude each other, so choosing
    // either one toggles optSftp.
    connect(optSftp, &QRadioButton::toggled, this, &frmPublish::kindChanged);
    connect(cmdPublish, &QPushButton::clicked, this, &frmPublish::publishClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first choice was made before the signal was connected, so the groups are set up here by
    // hand.
    kindChanged();
    resize(440, sizeHint().height());
}

PublishFields frmPublish::fields() const
{
    // Both groups are read whatever the kind, so details typed for the other kind are kept. Text
    // is trimmed, which makes a field of spaces count as empty.
    PublishFields f;
    f.kind = optFolder->isChecked() ? PublishFields::Folder : PublishFields::Sftp;
    f.host = txtHost->text().trimmed();
    f.port = spnPort->value();
    f.user = txtUser->text().trimmed();
    f.remoteDir = txtRemoteDir->text().trimmed();
    f.keyFile = txtKeyFile->text().trimmed();
    f.useAgent = chkAgent->isChecked();
    f.folder = txtFolder->text().trimmed();
    f.publishAll = chkPublishAll->isChecked();
    return f;
}

void frmPublish::kindChanged()
{
    // A disabled group keeps its text, so switching back and forth loses nothing.
    m_sftpBox->setEnabled(optSftp->isChecked());
    m_folderBox->setEnabled(optFolder->isChecked());
}

void frmPublish::publishClicked()
{
    const PublishFields f = fields();
    // Only the host and user are required for SFTP. The port always has a value from the spin box,
    // and the remote folder and key file may stay blank, as their placeholders show.
    if (f.kind == PublishFields::Sftp && (f.host.isEmpty() || f.user.isEmpty())) {
        messageBox(tr("Please give the server's host name and your user name."), MsgButtons::OK,
                   MsgIcon::Exclamation, windowTitle());
        // Returning without accept() leaves the dialog open with the input intact.
        return;
    }
    if (f.kind == PublishFields::Folder && f.folder.isEmpty()) {
        messageBox(tr("Please give the folder to publish to."), MsgButtons::OK, MsgIcon::Exclamation, windowTitle());
        return;
    }
    accept();
}
