#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class frmSite;

// Writes a site window's preview file and reloads the viewer shortly after
// the code view's text last changed, while Live Preview and Auto Refresh are
// both on. A text already written is not written again.
class LivePreview : public QObject
{
    Q_OBJECT

public:
    // The quiet time after the last change before the preview follows it.
    static constexpr int kDelayMs = 300;

    explicit LivePreview(frmSite *site);

    // Called by every write of the site's preview file.
    void written();
    bool isPending() const { return m_timer.isActive(); }
    // Writes and shows the page now, when it is not shown as it is yet.
    void follow();

private:
    void textChanged();

    frmSite *m_site;
    QTimer m_timer;
    quint64 m_writtenChange = ~quint64(0);
    QString m_writtenPath;
};
