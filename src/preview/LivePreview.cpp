/*
 * A text change restarts the single-shot timer while both settings are on, and its timeout runs
 * follow, which writes only if the change count or the preview path differs from the pair that
 * written last recorded.
 */
#include "preview/LivePreview.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"

#include <utility>

LivePreview::LivePreview(RichTextBox *view, std::function<bool()> isActive, std::function<void()> write)
    : QObject(view)
    , m_view(view)
    , m_isActive(std::move(isActive))
    , m_write(std::move(write))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &LivePreview::follow);
    connect(view, &RichTextBox::plainTextChanged, this, &LivePreview::textChanged);
}

void LivePreview::written()
{
    // The path is kept beside the count because unchanged text still has to be written when
    // previewFile names another file.
    m_writtenChange = m_view->changeCount();
    m_writtenPath = program().previewFile;
}

void LivePreview::textChanged()
{
    const Program &p = program();
    if (p.livePreview && p.autoRefresh)
        m_timer.start();
}

void LivePreview::follow()
{
    Program &p = program();
    // Another window's activation wrote its own preview since.
    m_timer.stop();
    // The settings or the active window may have changed during the wait.
    if (!p.livePreview || !p.autoRefresh || !m_isActive())
        return;
    if (m_writtenChange == m_view->changeCount() && m_writtenPath == p.previewFile)
        return;
    m_write();
}
