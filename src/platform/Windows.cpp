#include "platform/Windows.h"

#include "platform/AccessKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPointer<QWidget> g_splash;

// A dialog fixed at its size still grows when its content needs more room
// (a message label shown later, say).
class GrowToFit : public QObject
{
public:
    explicit GrowToFit(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("growToFit"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::LayoutRequest) {
            const QSize need = m_window->minimumSizeHint();
            if (need.isValid() && (need.width() > m_window->width() || need.height() > m_window->height()))
                m_window->setFixedSize(m_window->size().expandedTo(need));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void setSplashWindow(QWidget *splash)
{
    g_splash = splash;
}

void closeSplashWindow()
{
    if (QWidget *splash = g_splash.data()) {
        g_splash.clear();
        splash->close();
    }
}

QString shownText(const QString &text)
{
    if (text.size() <= kShownTextLimit)
        return text;
    qsizetype cut = kShownTextLimit - 1;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString shownCaption(const QString &text)
{
    return shownText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void showDialog(QWidget *window, bool modal)
{
    if (!window)
        return;
    if (modal)
        closeSplashWindow();
    giveAccessKeys(window);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // A window never resized nor shown yet will open at its size hint.
        const QSize size = window->testAttribute(Qt::WA_Resized) || window->isVisible()
            ? window->frameGeometry().size()
            : window->sizeHint();
        window->move(s.x() + (s.width() - size.width()) / 2, s.y() + (s.height() - size.height()) / 2);
    }
    if (modal) {
        // A modal dialog keeps the size it opens at and offers no maximise
        // button: window managers that show one despite the hints (as
        // openbox does) leave it out for a window that cannot be resized.
        const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
        window->setFixedSize(size.expandedTo(window->minimumSizeHint()));
        if (!window->findChild<QObject *>(QStringLiteral("growToFit"), Qt::FindDirectChildrenOnly))
            new GrowToFit(window);
        if (window->windowFlags() & Qt::WindowMaximizeButtonHint)
            window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        if (auto *dlg = qobject_cast<QDialog *>(window)) {
            dlg->exec();
        } else {
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
        }
        return;
    }
    makeTopmost(window);
    window->show();
    window->raise();
}

void resizeWindow(QWidget *window, const QSize &size)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

void makeTopmost(QWidget *window)
{
    if (window && !(window->windowFlags() & Qt::WindowStaysOnTopHint))
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}
