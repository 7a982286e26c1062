#pragma once

#include "editor/Colouring.h"
#include "platform/GapBuffer.h"

#include <QStringView>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace colouring {
class NameMatcher;
}

// Gives a view of the text's characters [from, to); the view stays valid
// until the next call.
using TextSpans = std::function<QStringView(int from, int to)>;

// The classes computeClasses(text, 0, length) gives, kept up to date edit by
// edit. Brackets and names depend only on the characters around them, so an
// edit recolours them a name's length either side. Quoted values and
// comments depend on what came before: the scan resumes from a state saved
// before the edit and runs on until its state (waiting for "=", for an
// opening or a closing quote, for the "-->" of a comment) agrees again with
// the one saved at the same place before the edit; beyond that point the
// old classes stand.
class IncrementalColouring
{
public:
    // What is kept: every class, or only whether a character is inside a
    // comment or a quoted value (brackets and names read as Normal).
    enum class Kept { AllClasses, CommentsAndValues };

    explicit IncrementalColouring(const ColourScheme &scheme, Kept kept = Kept::AllClasses);
    ~IncrementalColouring();
    IncrementalColouring(const IncrementalColouring &) = delete;
    IncrementalColouring &operator=(const IncrementalColouring &) = delete;

    // Every class of a text of length characters, from scratch.
    void reset(int length, const TextSpans &text);
    // removed characters at pos were replaced by added ones, making the
    // text length characters long. Returns the span [from, to) of new
    // positions whose class may have changed.
    std::pair<int, int> edit(int pos, int removed, int added, int length, const TextSpans &text);

    int length() const { return int(m_layers.size()); }
    CodeClass classAt(int i) const;
    std::vector<CodeClass> classes() const;

    // Where the scan state is saved, in characters.
    static constexpr int kCheckpointSpacing = 1024;

    struct ScanState
    {
        quint8 value = 0;        // waiting for "=", an opening quote, a closing quote
        int openQuote = -1;      // while waiting for the closing quote
        int commentStart = -1;   // a "<!--" waiting for its "-->"
        int commentTail = 0;     // characters from here still inside the comment just closed
        bool operator==(const ScanState &) const = default;
    };

private:
    struct Checkpoint
    {
        int pos;
        ScanState state;
    };
    class Reader;

    void markBase(Reader &text, int from, int to);
    // Runs the values and comments scan from checkpoint start; see edit().
    std::pair<int, int> rescan(Reader &text, size_t start, int editEnd, std::vector<Checkpoint> later);

    std::unique_ptr<colouring::NameMatcher> m_names;
    bool m_marksBase = true;
    int m_longestName = 0;
    // Names whose matches may overlap their own make the cheap path unsafe.
    bool m_incremental = true;
    // Per character: bits 0-1 the bracket and name class, bit 2 inside a
    // quoted value, bit 3 inside a comment. Kept with a gap at the last
    // edit, so a key on a big page moves few of them.
    GapBuffer<quint8> m_layers;
    std::vector<Checkpoint> m_checkpoints;
};
