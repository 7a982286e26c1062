#pragma once

class frmSite;

// The command-line switch that runs the site-opening figures in a fresh
// process of their own (they need the main window).
inline constexpr const char *kBigOpenSwitch = "--big-open";

// Typing, caret moves, idle load, clicks, undo and colouring on pages of
// awkward shape: a 1 MB page on one line, 1 MB in 50 KB lines, a real-shaped
// 20 MB page. Then starts the opening figures in a child process. False when
// a step did not do its work.
bool runBigPages(frmSite &site);

// Runs the opening figures when argv holds kBigOpenSwitch (or, with
// "--big-only", every figure of this file on its own) and returns the exit
// code; -1 otherwise. Call before any application object exists.
int runBigOpenIfAsked(int argc, char **argv);
