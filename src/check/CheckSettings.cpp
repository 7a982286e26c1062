/*
 * Turns the check's options into text in the settings store and back. Reading starts from a
 * default CheckOptions and changes a field only when the stored text is recognised, so missing or
 * unknown entries need no handling of their own. Saving writes the same keys with the words that
 * reading looks for.
 */
#include "check/CheckSettings.h"

#include "platform/MarkupStyle.h"
#include "platform/SettingsStore.h"

namespace {

const QString kSection = QStringLiteral("Options");
const QString kAccessibility = QStringLiteral("Check Accessibility Level");
const QString kWarnings = QStringLiteral("Check Shows Warnings");
const QString kLinks = QStringLiteral("Check Links");
const QString kDoctype = QStringLiteral("Check Assumed Doctype");
const QString kHtml401 = QStringLiteral("HTML 4.01 Transitional");
const QString kHtml5 = QStringLiteral("HTML5");

} // namespace

CheckOptions readCheckOptions()
{
    CheckOptions o;
    bool ok = false;
    const int level = SettingsStore::getSetting(kSection, kAccessibility).trimmed().toInt(&ok);
    // An empty text or "abc" fails the conversion and "4" lies outside 0 to 3; either way the
    // default level stays.
    if (ok && level >= 0 && level <= 3)
        o.accessibilityLevel = level;
    const QString warnings = SettingsStore::getSetting(kSection, kWarnings).trimmed();
    if (warnings.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        o.showWarnings = false;
    if (SettingsStore::getSetting(kSection, kLinks).trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        o.checkLinks = false;
    if (SettingsStore::getSetting(kSection, kDoctype).trimmed().compare(kHtml5, Qt::CaseInsensitive) == 0)
        o.assumedDoctype = AssumedDoctype::Html5;
    // Either entry alone is enough for Html5: with "HTML 4.01 Transitional" stored and the Modern
    // style set, the result is still Html5.
    if (markupStyleFromText(SettingsStore::getSetting(kSection, QStringLiteral("Markup Style"))) == MarkupStyle::Modern)
        o.assumedDoctype = AssumedDoctype::Html5;
    return o;
}

void saveCheckOptions(const CheckOptions &options)
{
    SettingsStore::saveSetting(kSection, kAccessibility, QString::number(options.accessibilityLevel));
    SettingsStore::saveSetting(kSection, kWarnings,
                               options.showWarnings ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsStore::saveSetting(kSection, kLinks, options.checkLinks ? QStringLiteral("True") : QStringLiteral("False"));
    SettingsStore::saveSetting(kSection, kDoctype,
                               options.assumedDoctype == AssumedDoctype::Html5 ? kHtml5 : kHtml401);
}
