#pragma once

#include <QWidget>

class RichTextBox;

// The strip at a code view's left that shows the number of each real line.
// A line shown as several display blocks, or wrapped, carries one number, on
// its first row; the caret's line number stands out. Only the lines in view
// are looked at, so drawing costs the same on a page of any size.
class LineNumberGutter : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberGutter(RichTextBox *view);

    // Shows or hides the gutter, giving its room back to the text.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // Width for the largest line number in the code font.
    int neededWidth() const;

    // The rows of the gutter between viewport heights top and bottom, top to
    // bottom: the line number each shows (1-based; 0 on a row that goes on
    // with the line above) and where the row starts.
    struct Row
    {
        int number = 0;
        int top = 0;
    };
    std::vector<Row> rowsIn(int top, int bottom) const;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void updateWidth();
    void place();
    // What the numbers depend on besides the caret: the first row shown, the
    // counts of blocks and lines, and the height of the text in rows.
    struct Shape
    {
        int firstBlock = -1;
        int blocks = 0;
        int lines = 0;
        qreal rows = 0;
        bool operator==(const Shape &) const = default;
    };
    Shape shape() const;
    // Repaints every number and remembers the shape they show.
    void repaintNumbers();
    // Repaints when the shape changed since the numbers were painted.
    void followRows();

    RichTextBox *m_view;
    bool m_shown = true;
    int m_digits = 0;
    int m_caretLine = -1;
    Shape m_shape;
};
