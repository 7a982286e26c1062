#pragma once

#include <QString>
#include <optional>

#include "platform/MarkupStyle.h"

// Quick formatting of the selected text: the three format lists, the
// heading entries and the format buttons of the first toolbar.

struct TagPair
{
    QString start;
    QString end;
};

// start + selected + end, nothing added between them.
QString wrapInTags(const TagPair &tags, const QString &selected);

// Tags of an entry of the text format list (position 0 to 14), of the font
// size list (position 0 to 14, "Size 7" down to "Size -7") and of a heading
// level (1 to 6); nothing for any other value. Modern: lower-case names,
// and CSS in a span where HTML5 has no element (big, blink, font sizes).
std::optional<TagPair> textFormatTags(int position, MarkupStyle style = MarkupStyle::Classic);
std::optional<TagPair> fontSizeTags(int position, MarkupStyle style = MarkupStyle::Classic);
std::optional<TagPair> headingTags(int level, MarkupStyle style = MarkupStyle::Classic);

// The new selected text for first-toolbar button `button` (its position,
// Toolbar1::Bold and so on); nothing for any other button. Modern: the
// alignments as CSS.
std::optional<QString> composeFormatButton(int button, const QString &selected,
                                           MarkupStyle style = MarkupStyle::Classic);

// What each list shows again after a choice.
inline const QString kTextFormatAfterChoice = QStringLiteral("Text format");
inline const QString kFontSizeAfterChoice = QStringLiteral("Font size");
inline const QString kHeadingsAfterChoice = QStringLiteral("Headings");

// A list choice or heading entry on activeSite: the snapshot comes first,
// even when tags is empty, then the selection is wrapped when there are tags.
void wrapAfterSnapshot(const std::optional<TagPair> &tags);

// A format button on activeSite: snapshot, then the composed text replaces
// the selection.
void applyFormatButton(int button, MarkupStyle style = MarkupStyle::Classic);
