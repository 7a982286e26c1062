#pragma once

#include <QString>

class QWidget;

// The longest caption or name shown whole; a longer one is cut for display,
// with an ellipsis, so that a hostile site file cannot stall the window.
constexpr int kShownTextLimit = 256;

// The text as a title or message shows it: cut at kShownTextLimit.
QString shownText(const QString &text);
// The text as a tab or a menu entry shows it: cut like shownText, every "&"
// shown as it is rather than taken as an access-key marker.
QString shownCaption(const QString &text);

// Centres a window on the screen and shows it: modal (blocking until it
// closes), or not modal and above all other windows.
void showDialog(QWidget *window, bool modal);

// Keeps a window above the others.
void makeTopmost(QWidget *window);

// Twips to pixels at 96 dpi.
constexpr int twips(int t) { return t / 15; }

// Shows the wait cursor for its lifetime.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
