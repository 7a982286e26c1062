/*
 * Moves the settings variables of the shared Program to and from section "Options" of the settings
 * store, where each value is kept as text. Reading has two parts: the older keys are read in a
 * fixed order and stop at the first value that cannot be converted, while the later switches are
 * each read on their own and fall back to a default. Saving writes both groups under the same key
 * names, so a key renamed on one side must be renamed on the other.
 */
#include "app/Settings.h"

#include "app/Program.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kOptions = QStringLiteral("Options");

QString get(const char *key)
{
    return SettingsStore::getSetting(kOptions, QString::fromLatin1(key));
}

// Leaves out untouched on failure, so the variable keeps the colour it had.
bool toColour(const QString &text, quint32 &out)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // A number beyond 32 bits cannot be converted.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    // Goes through the signed type to keep the bit pattern: "-1" becomes 0xFFFFFFFF, and
    // colourText turns that back into "-1".
    out = quint32(qint32(v));
    return true;
}

} // namespace

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString colourText(quint32 colour)
{
    // A colour with the top bit set comes out negative, which toColour accepts; written unsigned,
    // it would exceed the range allowed there. 0xFF is "255".
    return QString::number(qint32(colour));
}

// Needs a valid ok pointer, which is set on every path. Unreadable text returns false like a
// stored "False", so only ok tells the two apart. Case and surrounding blanks do not matter.
bool parseFlag(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    *ok = false;
    return false;
}

namespace {

// The live editing switches stand apart from the keys above: each is read
// on its own, and anything but a readable "True" is off.
void readLiveEditing()
{
    Program &p = program();
    bool ok = false;
    p.liveColouring = parseFlag(get("Live Colouring"), &ok) && ok;
    p.livePreview = parseFlag(get("Live Preview"), &ok) && ok;
    p.followCaret = parseFlag(get("Follow Caret"), &ok) && ok;
}

// The code view's display switches: an unreadable value keeps the default.
void readCodeView()
{
    Program &p = program();
    bool ok = false;
    const bool numbers = parseFlag(get("Line Numbers"), &ok);
    // The default here is on, so ok has to be tested: parseFlag's plain result would switch the
    // numbers off when the key is absent.
    p.lineNumbers = ok ? numbers : true;
    const bool wrap = parseFlag(get("Word Wrap"), &ok);
    p.wordWrap = ok ? wrap : false;
    p.closeTags = parseFlag(get("Close Tags"), &ok) && ok;
    p.tagCompletion = parseFlag(get("Tag Completion"), &ok) && ok;
    p.autoIndent = parseFlag(get("Auto Indent"), &ok) && ok;
    p.undoEveryChange = parseFlag(get("Undo Every Change"), &ok) && ok;
    const int tab = get("Tab Width").trimmed().toInt(&ok);
    // A width out of range is replaced, not cut to the nearest limit: "20" gives 8, not 16. Absent
    // or unreadable text gives 8 too.
    p.tabWidth = ok && tab >= kMinTabWidth && tab <= kMaxTabWidth ? tab : kDefaultTabWidth;
}

// Read on its own as well: anything but "Modern" keeps the classic markup.
void readMarkupStyle()
{
    program().markupStyle = markupStyleFromText(get("Markup Style"));
}

// False means that a value could not be converted. Values read before that key have already been
// taken, and those after it keep what they had, so the order of the reads is part of the
// behaviour. A store without an experience level counts as success and leaves this whole group
// unchanged.
bool readOlderKeys()
{
    Program &p = program();
    if (get("Experience Level").isEmpty())
        return true;
    p.experienceLevel = get("Experience Level");
    // Text values are taken as stored: an absent key replaces the default with whatever the store
    // returns for it.
    p.codeCase = get("HTML Code Case");
    if (!toColour(get("HTML Tags Color"), p.tagsColor))
        return false;
    if (!toColour(get("HTML Attributes Color"), p.attributesColor))
        return false;
    if (!toColour(get("HTML Values Color"), p.valuesColor))
        return false;
    if (!toColour(get("HTML Comments Color"), p.commentsColor))
        return false;
    p.codeFontName = get("HTML Code Font Name");
    bool ok = false;
    // Halves go to the even neighbour; the result must fit 16 bits.
    const double size = std::nearbyint(get("HTML Code Font Size").trimmed().toDouble(&ok));
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well. The test comes before the conversion to int, which is undefined for values an int
    // cannot hold.
    if (!ok || !(size >= -32768 && size <= 32767))
        return false;
    // A size a hand-edited or hostile store gives beyond any usable font
    // would make the code view unusable.
    p.codeFontSize = std::clamp(int(size), kMinCodeFontSize, kMaxCodeFontSize);
    p.webBrowser = get("Web Browser");
    // Parsed into a local first, so that unreadable text does not change the variable.
    const bool copy = parseFlag(get("Copy To Site Private Dir"), &ok);
    if (!ok)
        return false;
    p.copyToPrivate = copy;
    const bool colour = parseFlag(get("Color Coding"), &ok);
    if (!ok)
        return false;
    p.colorCoding = colour;
    return true;
}

} // namespace

// The result speaks for the older keys only. The other three groups are read even when those fail,
// so one bad colour does not cost the user the later switches.
bool readSettings()
{
    const bool ok = readOlderKeys();
    readLiveEditing();
    readCodeView();
    readMarkupStyle();
    return ok;
}

// Writes the current values without checking them. An empty experience level would make the next
// readOlderKeys skip its whole group, although the other values of that group are stored.
void saveSettings()
{
    const Program &p = program();
    SettingsStore::saveSetting(kOptions, QStringLiteral("Experience Level"), p.experienceLevel);
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Code Case"), p.codeCase);
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Tags Color"), colourText(p.tagsColor));
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Attributes Color"), colourText(p.attributesColor));
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Values Color"), colourText(p.valuesColor));
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Comments Color"), colourText(p.commentsColor));
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Code Font Name"), p.codeFontName);
    SettingsStore::saveSetting(kOptions, QStringLiteral("HTML Code Font Size"), QString::number(p.codeFontSize));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Web Browser"), p.webBrowser);
    SettingsStore::saveSetting(kOptions, QStringLiteral("Copy To Site Private Dir"), flagText(p.copyToPrivate));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Color Coding"), flagText(p.colorCoding));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Live Colouring"), flagText(p.liveColouring));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Live Preview"), flagText(p.livePreview));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Follow Caret"), flagText(p.followCaret));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Markup Style"), markupStyleText(p.markupStyle));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Line Numbers"), flagText(p.lineNumbers));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Word Wrap"), flagText(p.wordWrap));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Close Tags"), flagText(p.closeTags));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Tag Completion"), flagText(p.tagCompletion));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Auto Indent"), flagText(p.autoIndent));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Undo Every Change"), flagText(p.undoEveryChange));
    SettingsStore::saveSetting(kOptions, QStringLiteral("Tab Width"), QString::number(p.tabWidth));
}
