/*
 * Recolours a code view as its text changes, with m_scan holding the classes between changes. The
 * first change seen while both options are on builds the scan from the whole text; later ones go
 * through edit, and show gives the view the part whose colours differ. The scan must see every
 * edit in order, so a change made while an option is off discards it.
 */
#include "editor/LiveColouring.h"

#include "app/Program.h"
#include "platform/RichTextBox.h"

namespace {

bool liveColouringOn()
{
    const Program &p = program();
    return p.liveColouring && p.colorCoding;
}

} // namespace

LiveColouring::LiveColouring(RichTextBox *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    connect(view, &RichTextBox::plainTextChanged, this, &LiveColouring::textChanged);
}

LiveColouring::~LiveColouring() = default;

void LiveColouring::textChanged(int position, int removed, int added)
{
    if (!liveColouringOn()) {
        // Colours stay as they are; the scan starts afresh when it is on again.
        m_scan.reset();
        return;
    }
    m_colours = ColourScheme::fromProgram(false);
    RichTextBox *view = m_view;
    const TextSpans spans = [view](int from, int to) { return view->plainSpan(from, to); };
    if (!m_scan) {
        m_scan = std::make_unique<IncrementalColouring>(ColourScheme::fromProgram());
        m_scan->reset(view->plainLength(), spans);
        refresh();
        return;
    }
    const auto [from, to] = m_scan->edit(position, removed, added, view->plainLength(), spans);
    show(from, to);
}

void LiveColouring::refresh()
{
    // A scan of another length describes a different text, so its classes would fall on the wrong
    // characters.
    if (!m_scan || !liveColouringOn() || m_scan->length() != m_view->plainLength())
        return;
    m_colours = ColourScheme::fromProgram(false);
    std::vector<RichTextBox::Colour> colours(size_t(m_scan->length()));
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = colourOf(m_scan->classAt(int(i)));
    m_view->setDocColours(std::move(colours));
}

void LiveColouring::show(int from, int to)
{
    // Handing a line its colours lays it out again, so only the stretch
    // whose colours really differ is handed on.
    RichTextBox *view = m_view;
    // Only equal colours at the two ends are trimmed: for [100, 200) with differences at 140 and
    // 149, ten colours from 140 are handed on, equal ones between them included.
    while (from < to && view->plainColour(from) == colourOf(m_scan->classAt(from)))
        ++from;
    while (to > from && view->plainColour(to - 1) == colourOf(m_scan->classAt(to - 1)))
        --to;
    if (from >= to)
        return;
    std::vector<RichTextBox::Colour> colours(size_t(to - from));
    for (int i = from; i < to; ++i)
        colours[size_t(i - from)] = colourOf(m_scan->classAt(i));
    view->setPlainColours(from, colours.data(), to - from);
}
