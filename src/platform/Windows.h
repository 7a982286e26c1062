#pragma once

class QSize;
class QWidget;

// Centres a window on the screen and shows it: modal (blocking until it
// closes), or not modal and above all other windows.
void showDialog(QWidget *window, bool modal);

// The splash window of the program's start. It stays above the other
// windows, so every message and dialog shown while it is up closes it first.
void setSplashWindow(QWidget *splash);
void closeSplashWindow();

// Resizes a window, also one that showDialog fixed at its size.
void resizeWindow(QWidget *window, const QSize &size);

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
