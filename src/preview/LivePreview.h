#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class RichTextBox;

// Writes a site window's preview file and reloads the viewer shortly after
// the code view's text last changed, while Live Preview and Auto Refresh are
// both on. A text already written is not written again.
class LivePreview : public QObject
{
    Q_OBJECT

public:
    // The quiet time after the last change before the preview follows it.
    static constexpr int kDelayMs = 300;

    // view: the code view followed, which also parents this. isActive: the
    // view's window is still the one the preview shows; write: writes the
    // preview file and shows it.
    LivePreview(RichTextBox *view, std::function<bool()> isActive, std::function<void()> write);

    // Called by every write of the site's preview file.
    void written();
    bool isPending() const { return m_timer.isActive(); }
    // Writes and shows the page now, when it is not shown as it is yet.
    void follow();

private:
    void textChanged();

    RichTextBox *m_view;
    std::function<bool()> m_isActive;
    std::function<void()> m_write;
    QTimer m_timer;
    quint64 m_writtenChange = ~quint64(0);
    QString m_writtenPath;
};
