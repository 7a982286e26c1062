#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class CodeHighlights;
class CodeText;
class QListWidget;
class RichTextBox;
class TagMatcher;

// What the caret at a plain position is completing: the name after "<",
// an attribute name after a blank inside a start tag, or the name after
// "</". from is where the partial word starts.
struct CompletionContext
{
    enum Kind { None, Element, Attribute, EndTag };
    Kind kind = None;
    int from = -1;
    QString typed;      // the partial word, from from to the caret
    QString element;    // the start tag's element, for Attribute
    bool operator==(const CompletionContext &) const = default;
};

CompletionContext completionAt(const TagMatcher &tags, const CodeText &text, int caret);

// The words of words that start with typed, letter case ignored, in order.
QStringList completionsFor(const QStringList &words, const QString &typed);

// A list of names under the code view's caret while a tag or attribute name
// is typed. The view's keys Up, Down, Page Up and Page Down move in it,
// Return and Tab take the chosen name, Escape closes it; typing on narrows it.
class TagCompletion : public QObject
{
    Q_OBJECT

public:
    using ElementNames = std::function<QStringList()>;
    using AttributeNames = std::function<QStringList(const QString &element)>;

    // enabled tells whether the option is on now; beforeInsert runs before
    // a chosen name goes in.
    TagCompletion(RichTextBox *view, CodeHighlights *highlights, std::function<bool()> enabled, ElementNames elements,
                  AttributeNames attributes, std::function<void()> beforeInsert);

    bool isShown() const;
    // Whether the key goes to the shown list instead of the text.
    bool takesKey(int key) const;
    QListWidget *list() const { return m_list; }

private:
    void keyDown(int key);
    void keyPress(int charCode);
    void textChanged(int position, int removed, int added);
    void update(bool open);
    void accept();
    void hide();

    RichTextBox *m_view;
    CodeHighlights *m_highlights;
    std::function<bool()> m_enabled;
    ElementNames m_elements;
    AttributeNames m_attributes;
    std::function<void()> m_beforeInsert;
    QListWidget *m_list;
    CompletionContext m_context;
    bool m_typed = false;
    bool m_inserting = false;
};
