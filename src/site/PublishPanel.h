#pragma once

#include <QDockWidget>

class Publisher;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class frmSite;

// The "Publish" panel: the progress of a publish (current file, files and
// bytes done, Cancel) and what was sent, skipped and failed, with reasons.
class PublishPanel : public QDockWidget
{
    Q_OBJECT

public:
    explicit PublishPanel(QWidget *parent = nullptr);

    // The File menu's command: asks to save unsaved pages, shows the publish
    // dialog with the site's stored target, then publishes in the background.
    void publishSite(frmSite *site);
    Publisher *publisher() const { return m_publisher; }

    QLabel *lblCurrent = nullptr;
    QProgressBar *barProgress = nullptr;
    QLabel *lblCounts = nullptr;
    QPushButton *cmdCancelPublish = nullptr;
    QTreeWidget *lstResults = nullptr;

signals:
    // The result, for the status bar.
    void statusMessage(const QString &text);

private:
    void showProgress(const QString &relPath, int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);
    void addResult(const QString &relPath, int outcome, const QString &reason);
    void publishFinished();

    Publisher *m_publisher = nullptr;
};
