#pragma once

#include <QClipboard>
#include <QString>

// The plain editing commands of the main window. Each acts on the code view
// of activeSite and does nothing while no site window is open. None of them
// colours the page or refreshes the preview.

// What "Comment Out Region" puts in place of the selected text.
QString composeComment(const QString &selected);

// Selection to the clipboard, snapshot, selection removed.
void cutText();
// Clipboard cleared, then the selection put on it (empty text when nothing
// is selected).
void copyText();
// Snapshot, then the clipboard's plain text replaces the selection. Every
// paste goes through here; an empty or non-text clipboard changes nothing.
void pasteText(QClipboard::Mode mode = QClipboard::Clipboard);
// Snapshot, then the selection wrapped in a comment.
void commentOutRegion();
// The whole text selected.
void selectAllText();
