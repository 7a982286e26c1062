#pragma once

#include <QString>

class frmSite;

inline constexpr const char *kUndoSwitch = "--undo";

// Undo of every change on a 1 MB page: one Ctrl+Z of a typed run, to the
// view painted with the text back, and the memory of the page's history
// after 1,000 typed runs. False when a step did not do its work.
bool runUndoBench(frmSite &site, const QString &page1m);
