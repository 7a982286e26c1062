#pragma once

#include <QString>
#include <functional>

class RichTextBox;

// The code view of activeSite, or nullptr while no site window is open.
RichTextBox *activeCodeView();

// The insertion every command follows: a snapshot of activeSite first (so
// Undo brings back the page as it was), then the markup replaces the
// selection, or goes in at the caret, leaving the caret after it. No
// colouring, no preview refresh, no change to the stored page text.
// Returns false when there is no site window to insert into.
bool insertMarkup(const QString &markup);

// The wrapping form: snapshot, then start + the selected text + end.
bool insertWrapped(const QString &startTag, const QString &endTag);

// insertMarkup, then the caret moved back by caretBack characters (from the
// end of the inserted text).
bool insertMarkupCaretBack(const QString &markup, int caretBack);

// Where a dialog delivers its markup: empty means the page (insertMarkup);
// a dialog opened from another dialog's field gets that field here, and
// then no snapshot is taken.
using MarkupSink = std::function<void(const QString &markup)>;
bool deliverMarkup(const MarkupSink &sink, const QString &markup);
