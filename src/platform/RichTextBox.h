#pragma once

#include "platform/ColourRuns.h"

#include <QClipboard>
#include <QHash>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCharFormat>
#include <vector>

class QPrinter;

// The code view control: a plain text editor with a caret, a selection and a
// colour per character. Every position and length counts a line break as two
// characters (CR LF), as the text() string does.
//
// The colours are an array of our own beside the document (one entry per
// document character, line breaks included), drawn through per-block layout
// formats; characters in the default colour need no format, as the palette
// draws them. A copy of the document's plain text is kept up to date on every
// change so that text(), find() and textRTF() never read the document back.
class RichTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Colours are 24-bit values, red in the low byte.
    using Colour = quint32;
    static constexpr Colour kDefaultColour = 0x000000;

    enum FindFlag { WholeWord = 2, MatchCase = 4, NoHighlight = 8 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // Whole content with CR LF line ends.
    QString text() const;
    // Replaces the content; CR LF, lone CR and lone LF each become one line
    // break. The new text is in the default colour.
    void setText(const QString &text);
    // Length of text(), counted in CR LF positions.
    int textLength() const;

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

    // Position of the first match of text inside [start, end) (end -1: to the
    // end of the text), or -1. A match is selected.
    int find(const QString &text, int start, int end = -1, int flags = 0);

    // A compact string holding the text, every character's colour and the font.
    QString textRTF() const;
    void setTextRTF(const QString &rtf);

    QString fontName() const;
    void setFontName(const QString &name);
    double fontSize() const;
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool bold);

    // Writes the plain text (CR LF line ends) to path, replacing the file.
    // Returns false with a reason when the file could not be written.
    bool saveFile(const QString &path, bool utf8 = true, QString *error = nullptr) const;

    // Prints the selection, or the whole text when nothing is selected.
    void printTo(QPrinter *printer) const;

    // Colour of the character at a CR LF position.
    Colour colourAt(int pos) const;
    // Colours of text() positions [start, start + colours.size()), one entry
    // per CR LF position, handed to the view in one step.
    void setColours(int start, const std::vector<Colour> &colours);
    // Colours of every document character, in the form of docColours(),
    // handed to the view in one step; only what changed is redrawn.
    void setDocColours(std::vector<Colour> colours);

    // Conversions between CR LF positions and document positions.
    int toDocPos(int crlfPos) const;
    int toCrlfPos(int docPos) const;

    // A key handler may call this during keyDown or keyPress to keep the key
    // from reaching the text.
    void cancelKey() { m_cancelKey = true; }

    // Document text with '\n' line breaks, kept in step with every change.
    const QString &plainText() const { return m_plain; }
    const std::vector<Colour> &docColours() const { return m_colours; }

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

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    // Only plain text is taken from a drop; anything else is refused.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Hands a paste to the program, or pastes plain text when nothing listens.
    void paste(QClipboard::Mode mode);
    void onContentsChange(int position, int removed, int added);
    void resyncMirror();
    // Hands the colours of the blocks that hold document positions [from, to]
    // to their layouts. Inside a content change the document lays them out
    // with the change; otherwise they are marked for layout at once.
    void applyFormats(int from, int to, bool inContentsChange = false);
    // Colours set piece by piece (setSelColor) reach the layouts at the next
    // paint, all at once, so a run of small changes lays each line out once.
    void deferFormats(int from, int to);
    const QTextCharFormat &formatFor(Colour colour);
    static QString toDocText(const QString &text);

    QString m_plain;
    std::vector<Colour> m_colours;
    QHash<Colour, QTextCharFormat> m_formats;
    // The colours in their textRTF() form, kept up to date with every change.
    ColourRuns m_runs;
    bool m_cancelKey = false;
    int m_pendingFrom = -1;
    int m_pendingTo = -1;
    // Set while setText() replaces the whole document with uncoloured text.
    bool m_bulkChange = false;
};
