#pragma once

class frmSite;

// The command-line switch that runs the site-opening figures in a fresh
// process of their own (they need the main window).
inline constexpr const char *kBigOpenSwitch = "--big-open";
// The switch that runs only the typing figures of the long-line pages;
// "--keys N" types N keys for each.
inline constexpr const char *kKeysSwitch = "--keys";

// Typing, caret moves, idle load, clicks, undo and colouring on pages of
// awkward shape: a 1 MB page on one line, 1 MB in 50 KB lines, a real-shaped
// 20 MB page. Then starts the opening figures in a child process. False when
// a step did not do its work.
bool runBigPages(frmSite &site);

// The page's line breaks, but one in every `every` characters, become
// blanks; 0 puts the whole page on one line.
class QString;
QString joinLines(const QString &page, int every);

// Writes a site of `pages` generated pages of `size` characters each under
// home (HTML/<name>, WebSites/<name>.site) and returns its site file.
QString writeSite(const QString &home, const QString &name, int pages, int size);

// Runs the opening figures when argv holds kBigOpenSwitch (or, with
// "--big-only", every figure of this file on its own, or with kKeysSwitch the
// typing figures) and returns the exit
// code; -1 otherwise. Call before any application object exists.
int runBigOpenIfAsked(int argc, char **argv);
