#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class frmSite;

// What every benchmark file shares: timing, the BENCH lines and the checks
// that a timed step really did its work.
double median(std::vector<double> v);
double timeMs(const std::function<void()> &f);

void report(const char *name, double value, const char *unit);
void report(const QString &name, double value, const char *unit);

// A figure measured on work that did not happen is worthless: each timed
// step is checked, and the program fails when one did not do its work.
void check(bool ok, const char *what);
void markChecksFailed();
bool checksFailed();

// Lets the events queued by a step run, as the event loop would.
void settle();
// A key pressed and released on w, delivered at once.
void sendKey(QWidget *w, int key, const QString &text = QString());
// The program's tables and page template set up, and a site window of the
// benchmark's size shown with its first page.
void showBenchSite(frmSite &site);
