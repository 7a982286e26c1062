#pragma once

#include <QString>

// The code font sizes a stored setting may give; others are cut to these.
constexpr int kMinCodeFontSize = 4;
constexpr int kMaxCodeFontSize = 144;
// The tab widths, in characters, the options offer; others give the default.
constexpr int kMinTabWidth = 1;
constexpr int kMaxTabWidth = 16;
constexpr int kDefaultTabWidth = 8;

// Reads section "Options" of the settings store into the settings variables.
// Nothing is read when "Experience Level" is absent or empty; a value that
// cannot be converted ends the reading at its key. Returns false then.
bool readSettings();

// Writes every settings variable to section "Options".
void saveSettings();

// Stored forms of a flag and of a colour.
QString flagText(bool value);
// A colour as the decimal text of a signed 32-bit number, the form it is read in.
QString colourText(quint32 colour);
bool parseFlag(const QString &text, bool *ok);
