/*
 * Turns script dialogs into text in a label laid over the bottom of the viewer. The three handlers
 * build the message and pass it to show, which places and raises the label, restarts the hide
 * timer and emits scriptMessage. The label is in no layout, so an event filter on the view moves
 * it when the view is resized.
 */
#include "preview/PreviewPage.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace {

// A message on one line: line breaks would push the line out of sight.
QString oneLine(QString text)
{
    // The pair goes first, so that it becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

PreviewPage::PreviewPage(QWebEngineProfile *profile, QWidget *view)
    : QWebEnginePage(profile, view)
    , m_view(view)
{
    m_line = new QLabel(view);
    m_line->setObjectName(QStringLiteral("scriptLine"));
    // Markup in a script's message is shown as typed.
    m_line->setTextFormat(Qt::PlainText);
    m_line->setAutoFillBackground(true);
    m_line->setFrameShape(QFrame::StyledPanel);
    m_line->setMargin(2);
    m_line->setFocusPolicy(Qt::NoFocus);
    // Clicks on the line reach the viewer beneath it.
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_line->hide();
    view->installEventFilter(this);
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShownMs);
    connect(&m_hide, &QTimer::timeout, m_line, &QLabel::hide);
}

QString PreviewPage::scriptLine() const
{
    // isVisible is also false while the view itself is hidden.
    return m_line->isVisible() ? m_line->text() : QString();
}

void PreviewPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    show(QStringLiteral("Script alert: ") + oneLine(msg));
}

bool PreviewPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    show(QStringLiteral("Script confirm: ") + oneLine(msg) + QStringLiteral(" (answered OK)"));
    return true;
}

bool PreviewPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &, QString *result)
{
    show(QStringLiteral("Script prompt: ") + oneLine(msg) + QStringLiteral(" (answered with nothing)"));
    if (result)
        result->clear();
    return true;
}

bool PreviewPage::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_view && e->type() == QEvent::Resize && m_line->isVisible())
        place();
    return QWebEnginePage::eventFilter(watched, e);
}

void PreviewPage::show(const QString &text)
{
    m_line->setText(text);
    m_line->setToolTip(text);
    // Resizes are ignored while the line is hidden, so its old geometry may be out of date.
    place();
    m_line->show();
    m_line->raise();
    // Restarts a running timer, so that a new message gets its full time.
    m_hide.start();
    emit scriptMessage(text);
}

void PreviewPage::place()
{
    const int h = m_line->sizeHint().height();
    m_line->setGeometry(0, m_view->height() - h, m_view->width(), h);
}
