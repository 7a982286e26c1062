/*
 * Prepares text for display and puts windows on the screen. showDialog sets up access keys and
 * centres the window before showing it, since a modal dialog blocks inside exec.
 */
#include "platform/Windows.h"

#include "platform/AccessKeys.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QString shownText(const QString &text)
{
    if (text.size() <= kShownTextLimit)
        return text;
    // Leaves room for the ellipsis: 300 characters become 255 plus one, exactly the limit.
    qsizetype cut = kShownTextLimit - 1;
    // Cutting between the halves of a surrogate pair would leave an invalid character.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString shownCaption(const QString &text)
{
    // Doubling comes after the cut, so the limit counts visible characters and no "&&" is split.
    return shownText(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void showDialog(QWidget *window, bool modal)
{
    if (!window)
        return;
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

void makeTopmost(QWidget *window)
{
    // Changing a window flag hides a visible window, so it is changed only when missing, and
    // showDialog calls show afterwards.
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
