/*
 * A dialog that edits a set of publish settings and hands the result back, leaving the publishing
 * to its caller.
 */
#pragma once

#include "site/PublishPlan.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Publish Site": where the site goes, an SFTP server or a folder.
class frmPublish : public QDialog
{
    Q_OBJECT

public:
    explicit frmPublish(const PublishFields &fields, QWidget *parent = nullptr);

    // Reads the widgets at the time of the call, so it also works after the dialog has closed.
    PublishFields fields() const;

    QRadioButton *optSftp = nullptr;
    QRadioButton *optFolder = nullptr;
    QLineEdit *txtHost = nullptr;
    QSpinBox *spnPort = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtRemoteDir = nullptr;
    QLineEdit *txtKeyFile = nullptr;
    QCheckBox *chkAgent = nullptr;
    QLineEdit *txtFolder = nullptr;
    QCheckBox *chkPublishAll = nullptr;
    QPushButton *cmdPublish = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    // Runs at the end of construction and at each change of kind.
    void kindChanged();
    void publishClicked();

    // Enabled only while its radio button is chosen.
    QGroupBox *m_sftpBox = nullptr;
    QGroupBox *m_folderBox = nullptr;
};
