#pragma once

#include "platform/CodeText.h"
#include "platform/Files.h"
#include "platform/RichTextCodec.h"

#include <QClipboard>
#include <QHash>
#include <QPlainTextEdit>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <memory>
#include <vector>

class QPrinter;

// The code view control: a plain text editor with a caret, a selection and a
// colour per character. Every position and length counts a line break as two
// characters (CR LF), as the text() string does.
//
// Three kinds of position meet here. CR LF positions are the public ones.
// Plain positions count the real text with one '\n' per line break; the
// colouring works on them (plainText(), docColours()). View positions are
// those of the QTextDocument underneath, which differs from the plain text in
// two ways: a line longer than displayBlockLength() is shown as several
// blocks (the soft breaks between them are display only and hold no
// character of the text), and the characters a document would take as line
// breaks (U+2028, U+2029 and its frame markers) are shown as visible
// stand-ins, one for one.
//
// The real text, its colours, its lines and its display blocks are a
// CodeText kept beside the document (codeText()), so that an edit costs the
// same on a page of any size; text(), find() and textRTF() never read the
// document back. The view keeps the document in step with it.
class RichTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Colours are 24-bit values, red in the low byte.
    using Colour = CodeText::Colour;
    static constexpr Colour kDefaultColour = CodeText::kDefaultColour;
    // A line longer than this is shown as several display blocks.
    static constexpr int kDisplayBlockLength = CodeText::kDisplayBlockLength;

    enum FindFlag { WholeWord = CodeText::WholeWord, MatchCase = CodeText::MatchCase, NoHighlight = 8 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The text this view shows. Read it freely; change it only through the
    // view, which keeps its document in step.
    const CodeText &codeText() const { return m_model; }

    // Whole content with CR LF line ends.
    QString text() const { return m_model.text(); }
    // Replaces the content; CR LF, lone CR and lone LF each become one line
    // break. The new text is in the default colour.
    void setText(const QString &text);
    // Length of text(), counted in CR LF positions.
    int textLength() const { return m_model.textLength(); }

    int selStart() const;
    void setSelStart(int pos);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    // Replaces the selection (or inserts at the caret) and leaves the caret
    // right after the new text. Inserted characters take the colour of the
    // character before them.
    void setSelText(const QString &text);
    void setSelColor(Colour colour);
    // Replaces plain positions [from, to) with text ('\n' line breaks); the
    // caret stays where the document's editing puts it.
    void replacePlainText(int from, int to, QStringView text) { replacePlain(from, to, text); }

    // Position of the first match of text inside [start, end) (end -1: to the
    // end of the text), or -1. A match is selected.
    int find(const QString &text, int start, int end = -1, int flags = 0);

    // A compact string holding the text, every character's colour and the font.
    QString textRTF() const;
    void setTextRTF(const QString &rtf);
    // The same for a string held in pieces.
    void setTextRTF(const RichTextCodec::Pieces &pieces);

    QString fontName() const;
    void setFontName(const QString &name);
    double fontSize() const;
    void setFontSize(double points);
    // Tab stops every columns widths of a blank of the view's font.
    void setTabWidth(int columns);
    int tabWidth() const { return m_tabWidth; }
    bool fontBold() const;
    void setFontBold(bool bold);

    // Writes the plain text (CR LF line ends) to path, replacing the file.
    // Returns false with a reason when the file could not be written.
    bool saveFile(const QString &path, TextEncoding encoding = TextEncoding::Utf8, QString *error = nullptr) const;

    // Prints the selection, or the whole text when nothing is selected.
    void printTo(QPrinter *printer) const;

    // Colour of the character at a CR LF position.
    Colour colourAt(int pos) const;
    // Colours of text() positions [start, start + colours.size()), one entry
    // per CR LF position, handed to the view in one step.
    void setColours(int start, const std::vector<Colour> &colours);

    // The plain text: the real text with '\n' line breaks.
    int plainLength() const { return m_model.plainLength(); }
    // The whole plain text in one piece; valid until the next change. Costs
    // at most one move of the text after an edit, nothing otherwise.
    QStringView plainText() const { return m_model.plainText(); }
    // Plain positions [from, to) in one piece, at a cost bounded by its length.
    QStringView plainSpan(int from, int to) const { return m_model.plainSpan(from, to); }
    // Colour of the character at a plain position.
    Colour plainColour(int pos) const { return m_model.colour(pos); }
    // A copy of every character's colour, one per plain position.
    std::vector<Colour> docColours() const { return m_model.colours(); }
    // Colours of every plain position, handed to the view in one step; only
    // what changed is redrawn.
    void setDocColours(std::vector<Colour> colours);
    // Colours of plain positions [from, from + count), redrawn at the next
    // paint. May be called from a plainTextChanged handler.
    void setPlainColours(int from, const Colour *colours, int count);

    // Conversions between CR LF positions and plain positions.
    int toDocPos(int crlfPos) const { return m_model.toPlain(crlfPos); }
    int toCrlfPos(int plainPos) const { return m_model.toTextPos(plainPos); }

    // Goes up with every change of the text, whatever its source; no two
    // views ever share a value.
    quint64 changeCount() const { return m_model.changeCount(); }

    // Lines longer than this are shown as several display blocks; 0 shows
    // every line as one block. Changing it lays the text out again.
    int displayBlockLength() const { return m_model.displayBlockLength(); }
    void setDisplayBlockLength(int length);

    // For what is drawn beside and over the text (the line-number gutter,
    // the highlights): the first block shown, a block's rectangle in
    // viewport coordinates, and a strip at the left kept free for a gutter.
    QTextBlock firstShownBlock() const { return firstVisibleBlock(); }
    QRectF shownBlockRect(const QTextBlock &b) const { return blockBoundingGeometry(b).translated(contentOffset()); }
    void setGutterWidth(int width) { setViewportMargins(width, 0, 0, 0); }
    // A background over the whole width of the display blocks that hold
    // plain positions [from, to], painted under the text (a selection would
    // draw the text a second time); an invalid colour shows none.
    void setLineBackground(int from, int to, const QColor &colour);
    int lineBackgroundFrom() const { return m_lineBackground.from; }
    int lineBackgroundTo() const { return m_lineBackground.to; }
    int gutterWidth() const { return viewportMargins().left(); }

    // A key handler may call this during keyDown or keyPress to keep the key
    // from reaching the text.
    void cancelKey() { m_cancelKey = true; }
    // Whether a key is being handled now, and how many keys were handled
    // before it: a change made while handling tells which key made it.
    bool handlingKey() const { return m_handlingKey; }
    quint64 keyCount() const { return m_keyCount; }

signals:
    // Sent before the key changes the text.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyPress(int charCode);
    void mouseUp(Qt::MouseButton button);
    void mouseDown(Qt::MouseButton button);
    // The control never pastes or cuts by itself when these are connected:
    // its paste keys and a middle click ask for a paste from that clipboard,
    // its cut keys for a cut, and the program does them.
    void pasteRequested(QClipboard::Mode mode);
    void cutRequested();
    // Sent before an edit of the control's own that replaces or removes the
    // selection (key is the key that does it) or drops text into it (key 0).
    void aboutToEdit(int key);
    // Sent after every change of the text: removed plain characters at
    // position were replaced by added ones, which take the colour of the
    // character before them.
    void plainTextChanged(int position, int removed, int added);
    // Sent just before removed plain characters at position are replaced,
    // while plainSpan() still holds them.
    void aboutToChangePlain(int position, int removed);
    // Sent by setText once codeText() holds the new text, while the view's
    // document still holds the old one: a change of the view's margins (the
    // gutter's width) can be made then, laying out the old text again rather
    // than the new.
    void textReplacing();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    // Only plain text is taken from a drop; anything else is refused.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Hands a paste to the program, or pastes plain text when nothing listens.
    void pasteFrom(QClipboard::Mode mode);
    void onContentsChange(int position, int removed, int added);
    // Replaces removed plain characters at pos with inserted in the text,
    // dropping the display-block breaks [softFrom, softTo), and tells the
    // listeners once the view's own state has followed.
    void applyPlainEdit(int pos, int removed, QStringView inserted, int softFrom, int softTo);
    // Replaces plain [from, to) with text ('\n' line breaks) in the document
    // and the text, splitting what became too long.
    void replacePlain(int from, int to, QStringView text);
    // Rebuilds the text from the document when a change could not be
    // followed; every separator is then taken as a real line break.
    void resyncFromDocument();

    int toView(int plainPos) const { return m_model.toView(plainPos); }
    int toViewEnd(int plainPos) const { return m_model.toViewEnd(plainPos); }
    int fromView(int viewPos) const { return m_model.fromView(viewPos); }

    // Splits blocks grown too long and merges ones shrunk, in the view range.
    void normaliseBlocks(int viewFrom, int viewTo);
    void normalisePending();
    void scheduleNormalise(int plainFrom, int plainTo);
    void insertSoftBreak(int viewPos);
    void removeSoftBreak(int index);
    void moveCaretOffSoftBreak(bool forward);
    // The editor's own handling of a key, across soft breaks.
    void editKey(QKeyEvent *e);

    // Hands the colours of the blocks that hold view positions [from, to]
    // to their layouts. Inside a content change the document lays them out
    // with the change; otherwise they are marked for layout at once.
    void applyFormats(int from, int to, bool inContentsChange = false);
    // The same for plain [from, to).
    void applyPlainFormats(int from, int to) { applyFormats(toView(from), toViewEnd(to)); }
    // Hands one block its colours and marks it up to date.
    void formatBlock(const QTextBlock &b);
    // The blocks about to be painted that are out of date get their colours;
    // they keep their shaped glyphs while shown (see GlyphMark).
    void formatShownBlocks();
    // Colours of plain [from, to) reach the layouts at the next paint, all at
    // once, so a run of small changes lays each line out once.
    void deferFormats(int from, int to);
    const QTextCharFormat &formatFor(Colour colour);

    CodeText m_model;
    QHash<Colour, QTextCharFormat> m_formats;
    // A block whose user state is not this has out-of-date formats.
    int m_formatEpoch = 0;
    // The blocks whose layouts keep their glyphs, shared with the marks the
    // document deletes with their blocks.
    class GlyphMark;
    using GlyphMarks = QSet<GlyphMark *>;
    std::shared_ptr<GlyphMarks> m_glyphMarks = std::make_shared<GlyphMarks>();
    int m_tabWidth = 8;
    // More blocks than this are formatted as they are shown.
    static constexpr int kEagerBlocks = 4096;
    bool m_cancelKey = false;
    bool m_handlingKey = false;
    quint64 m_keyCount = 0;
    struct LineBackground
    {
        int from = 0;
        int to = -1;
        QColor colour;
    };
    LineBackground m_lineBackground;
    // Plain range whose formats wait for the next paint.
    int m_pendingFrom = -1;
    int m_pendingTo = -1;
    // Plain range whose blocks wait to be split or merged.
    int m_normaliseFrom = -1;
    int m_normaliseTo = -1;
    bool m_normaliseQueued = false;
    // Set while the document changes in a way this class accounts for itself.
    bool m_ownChange = false;
};
