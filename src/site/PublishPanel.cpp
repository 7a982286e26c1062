/*
 * Drives a publish from the window's side and shows how it goes. publishSite checks the site, lets
 * the user confirm the target in a dialog, resets the widgets and hands the work to a Publisher,
 * whose signals then feed one slot for progress, one for single results and one for the end. The
 * Cancel button is enabled only from the start of a run until publishFinished.
 */
#include "site/PublishPanel.h"

#include "platform/CommonDialog.h"
#include "platform/SettingsStore.h"
#include "site/Publisher.h"
#include "site/frmPublish.h"
#include "site/frmSite.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Publish");
const QString kTitle = QStringLiteral("Publish Site");

// Takes the outcome as the plain int that fileResult carries; a value outside the enum falls
// through the switch and gives an empty text.
QString outcomeText(int outcome)
{
    switch (PublishOutcome(outcome)) {
    case PublishOutcome::Sent: return QStringLiteral("Sent");
    case PublishOutcome::Unchanged: return QStringLiteral("Unchanged");
    case PublishOutcome::Skipped: return QStringLiteral("Skipped");
    case PublishOutcome::Failed: return QStringLiteral("Failed");
    case PublishOutcome::NotSent: return QStringLiteral("Not sent");
    }
    return QString();
}

} // namespace

PublishPanel::PublishPanel(QWidget *parent)
    : QDockWidget(tr("Publish"), parent)
{
    setObjectName(QStringLiteral("PublishPanel"));
    auto *body = new QWidget(this);
    lblCurrent = new QLabel(body);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    barProgress = new QProgressBar(body);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    lblCounts = new QLabel(body);
    lblCounts->setObjectName(QStringLiteral("lblCounts"));
    cmdCancelPublish = new QPushButton(tr("Cancel"), body);
    cmdCancelPublish->setObjectName(QStringLiteral("cmdCancelPublish"));
    cmdCancelPublish->setEnabled(false);
    lstResults = new QTreeWidget(body);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setHeaderLabels({tr("File"), tr("Result"), tr("Reason")});
    lstResults->setRootIsDecorated(false);
    lstResults->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto *top = new QHBoxLayout;
    top->addWidget(barProgress, 1);
    top->addWidget(lblCounts);
    top->addWidget(cmdCancelPublish);
    auto *layout = new QVBoxLayout(body);
    layout->addWidget(lblCurrent);
    layout->addLayout(top);
    layout->addWidget(lstResults, 1);
    setWidget(body);

    m_publisher = new Publisher(this);
    // Automatic connections compare threads at each emit: progress and fileResult come from the
    // publishing thread, so they are queued and their slots may touch widgets. A direct connection
    // would run them on the wrong thread.
    connect(m_publisher, &Publisher::progress, this, &PublishPanel::showProgress);
    connect(m_publisher, &Publisher::fileResult, this, &PublishPanel::addResult);
    connect(m_publisher, &Publisher::finished, this, &PublishPanel::publishFinished);
    // cancel() only sets a flag and returns, so the publish is still running after the click;
    // publishFinished marks the real end.
    connect(cmdCancelPublish, &QPushButton::clicked, this, [this] {
        m_publisher->cancel();
        lblCurrent->setText(tr("Cancelling after the current file ..."));
    });
}

void PublishPanel::publishSite(frmSite *s)
{
    if (!s)
        return;
    if (m_publisher->busy()) {
        emit statusMessage(tr("A publish is already running."));
        return;
    }
    if (s->site.siteName.isEmpty()) {
        messageBox(QStringLiteral("The site hasn't been saved.\r\nPlease save it first"), MsgButtons::OK,
                   MsgIcon::Information, kTitle);
        return;
    }
    s->storeCurrentPage();
    // Answering No goes on with the files as they are on disk, because the publisher hashes and
    // sends files. Only the search for references reads the page text in memory.
    if (s->isSiteModified()) {
        const MsgResult answer = messageBox(QStringLiteral("Some pages have unsaved changes.\r\n"
                                                           "Do you want to save them before publishing?"),
                                            MsgButtons::YesNoCancel, MsgIcon::Exclamation, kTitle);
        if (answer == MsgResult::Cancel)
            return;
        if (answer == MsgResult::Yes) {
            s->saveSite();
            // Still modified after saving means that the save did not go through, so nothing is
            // published.
            if (s->isSiteModified())
                return;
        }
    }
    const QString key = s->site.siteFile;
    frmPublish dialog(PublishFields::fromSetting(SettingsStore::getSetting(kSection, key)), window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PublishFields fields = dialog.fields();
    // Stored before the start, so the target is remembered even when the publish fails.
    SettingsStore::saveSetting(kSection, key, fields.toSetting());

    lstResults->clear();
    // A range of 0 to 0 would turn the bar into a busy indicator, so it starts as 0 of 1.
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
    lblCounts->clear();
    lblCurrent->setText(tr("Looking for changed files ..."));
    show();
    raise();
    cmdCancelPublish->setEnabled(true);
    m_publisher->start(fields, s->site);
}

// With 5000 of 10240 bytes done the bar stands at 4 of 10. A total below 1024 bytes would give a
// maximum of 0, hence the lower limit of 1.
void PublishPanel::showProgress(const QString &relPath, int filesDone, int filesTotal, qint64 bytesDone,
                                qint64 bytesTotal)
{
    const QLocale locale;
    lblCurrent->setText(relPath.isEmpty() ? tr("Connecting ...") : tr("Sending %1").arg(relPath));
    // The bar counts kilobytes, so files of any size fit its int range.
    barProgress->setRange(0, int(qMax<qint64>(1, bytesTotal / 1024)));
    barProgress->setValue(int(bytesDone / 1024));
    lblCounts->setText(tr("%1 of %2 files, %3 of %4")
                           .arg(filesDone)
                           .arg(filesTotal)
                           .arg(locale.formattedDataSize(bytesDone), locale.formattedDataSize(bytesTotal)));
}

void PublishPanel::addResult(const QString &relPath, int outcome, const QString &reason)
{
    // Passing the tree as the parent appends the row and makes the tree its owner.
    auto *item = new QTreeWidgetItem(lstResults, {relPath, outcomeText(outcome), reason});
    if (PublishOutcome(outcome) == PublishOutcome::Failed)
        item->setForeground(1, QColor(Qt::red));
}

void PublishPanel::publishFinished()
{
    cmdCancelPublish->setEnabled(false);
    const PublishSummary &summary = m_publisher->summary();
    lblCurrent->setText(summary.statusText());
    // Without this the bar would stay at 0 of 1 when there was nothing to send or the total was
    // under a kilobyte.
    barProgress->setValue(barProgress->maximum());
    emit statusMessage(summary.statusText());
}
