/*
 * Puts "&" marks into captions in two passes over a window's child widgets. The first pass gathers
 * the keys that labels, buttons and group boxes mark already; the second lists the captions that
 * still need one. chooseKeys() then settles the letters for the whole list together, and withKey()
 * writes each mark. The first pass has to end before any letter is chosen, or a key marked on a
 * later widget could be given out twice.
 */
#include "platform/AccessKeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QWidget>
#include <functional>

namespace {

// The access key a caption marks, lower case, or 0.
QChar markedKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // A doubled "&" is a literal ampersand, so both are stepped over: "R&&D" marks nothing, "A
        // && &B" marks b.
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

bool usable(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The letters a caption may take, lower case: those that start a word
// first, then the others, each once.
QList<QChar> candidates(const QString &text, const QSet<QChar> &used)
{
    QList<QChar> out;
    // Two passes give the order of preference: "Tab size" yields t, s, then a, b, i, z, e.
    for (const bool wordStarts : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i).toLower();
            const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
            if (usable(c) && wordStart == wordStarts && !used.contains(c) && !out.contains(c))
                out << c;
        }
    }
    return out;
}

// One key for as many captions as the free letters allow (a matching of
// captions to letters, each caption trying its preferred letters first);
// a null key for a caption left without one.
QList<QChar> chooseKeys(const QStringList &texts, const QSet<QChar> &used)
{
    QList<QList<QChar>> wanted;
    for (const QString &t : texts)
        wanted << candidates(t, used);
    QHash<QChar, qsizetype> holder;
    // Gives caption i a letter, moving earlier holders to other letters where needed. With "Size"
    // holding s, a caption "S" asks for s, so "Size" is moved on to i and s becomes free.
    std::function<bool(qsizetype, QSet<QChar> &)> place = [&](qsizetype i, QSet<QChar> &seen) {
        for (const QChar c : wanted.at(i)) {
            if (seen.contains(c))
                continue;
            // Letters tried stay in seen through the whole recursion, so two captions cannot keep
            // pushing each other off the same letter.
            seen.insert(c);
            if (!holder.contains(c) || place(holder.value(c), seen)) {
                holder.insert(c, i);
                return true;
            }
        }
        return false;
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QSet<QChar> seen;
        place(i, seen);
    }
    // Starts as null keys, which stay for captions that hold no letter.
    QList<QChar> keys(texts.size());
    for (auto it = holder.cbegin(); it != holder.cend(); ++it)
        keys[it.value()] = it.key();
    return keys;
}

// The caption with "&" before the key, at a word's start where it can be.
QString withKey(const QString &text, QChar key)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).toLower() != key)
            continue;
        if (i == 0 || !text.at(i - 1).isLetterOrNumber()) {
            at = i;
            break;
        }
        // The first match inside a word is only a fallback; the loop goes on looking for a word
        // start.
        if (at < 0)
            at = i;
    }
    return at < 0 ? text : text.left(at) + QLatin1Char('&') + text.mid(at);
}

} // namespace

void giveAccessKeys(QWidget *window)
{
    if (!window)
        return;
    QSet<QChar> used;
    const auto note = [&used](const QString &text) {
        if (const QChar key = markedKey(text); !key.isNull())
            used.insert(key);
    };
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *label = qobject_cast<QLabel *>(w))
            note(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            note(button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            note(group->title());
    }
    QList<QWidget *> owners;
    QStringList texts;
    for (QWidget *w : widgets) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy() && label->textFormat() != Qt::RichText)
                text = label->text();
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            text = static_cast<QAbstractButton *>(w)->text();
        }
        // Skipping marked captions is what makes a second call leave the window as it is.
        if (text.isEmpty() || !markedKey(text).isNull())
            continue;
        // owners and texts grow together, so index i means the same caption in both and in keys.
        owners << w;
        texts << text;
    }
    const QList<QChar> keys = chooseKeys(texts, used);
    for (qsizetype i = 0; i < owners.size(); ++i) {
        if (keys.at(i).isNull())
            continue;
        const QString text = withKey(texts.at(i), keys.at(i));
        if (auto *label = qobject_cast<QLabel *>(owners.at(i)))
            label->setText(text);
        else
            static_cast<QAbstractButton *>(owners.at(i))->setText(text);
    }
}
