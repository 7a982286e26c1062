#pragma once

#include "editor/Colouring.h"
#include "editor/IncrementalColouring.h"
#include "platform/RichTextBox.h"

#include <QObject>
#include <memory>

class RichTextBox;

// Live Colouring: while the option and colour coding are both on, every
// change of a code view recolours what it can have changed,
// so the page always shows the colours a whole colouring pass would give.
class LiveColouring : public QObject
{
    Q_OBJECT

public:
    explicit LiveColouring(RichTextBox *view, QObject *parent = nullptr);
    ~LiveColouring() override;

    // Hands the whole page's colours to the view again, as after an Undo
    // that restored the colours a snapshot held.
    void refresh();

private:
    void textChanged(int position, int removed, int added);
    void show(int from, int to);

    RichTextBox::Colour colourOf(CodeClass c) const { return m_colours.colourOf(c); }

    RichTextBox *m_view;
    ColourScheme m_colours;   // the colours of the settings, read at each change
    std::unique_ptr<IncrementalColouring> m_scan;
};
