#pragma once

#include "editor/TagMatching.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class IncrementalColouring;
class RichTextBox;
class QWidget;

// The code view's highlights: a faint background on the caret's line, and a
// box round the tag the caret is in or at and round its partner (a tag with
// no partner is boxed in the problem colour). The comments and quoted values
// the tags are told apart from come from a colouring scan kept up to date
// edit by edit.
class CodeHighlights : public QObject
{
    Q_OBJECT

public:
    explicit CodeHighlights(RichTextBox *view);
    ~CodeHighlights() override;

    // The tag under the caret and its partner, as now shown.
    const std::optional<TagMatch> &match() const { return m_match; }
    // Brings the highlights up to date with the caret at once.
    void refresh();
    // Moves the caret to the start of the partner of the tag it is in;
    // false when there is none.
    bool goToMatchingTag();
    // The matcher over the view's text, for the editing aids.
    TagMatcher matcher() const;

    // Colours of the highlights for the view's palette.
    QColor currentLineColour() const;
    QColor boxColour(bool problem) const;

private:
    void textChanged(int position, int removed, int added);
    void scheduleRefresh();
    void showCurrentLine();
    // The scan, first brought up to date when a whole page came in since.
    const IncrementalColouring &upToDateScan() const;

    RichTextBox *m_view;
    std::unique_ptr<IncrementalColouring> m_scan;
    mutable bool m_scanStale = false;
    QWidget *m_boxes = nullptr;
    QTimer m_refresh;
    std::optional<TagMatch> m_match;
};
