#pragma once

#include "check/MarkupCheck.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The check of a page's local links: every HREF, SRC, BACKGROUND, CODE,
// CODEBASE, DATA and ACTION value that names a file here is resolved as a
// browser resolves it against the page's folder, and a "#name" part against
// the named anchors and ids of the target page. Pure: the file system is
// reached only through the lookup the caller gives.

struct LinkLookup
{
    // Whether a file or folder exists at an absolute path.
    std::function<bool(const QString &path)> exists;
    // The text of the page at an absolute path (an open page's text as it
    // is now), or nothing when it cannot be read.
    std::function<std::optional<QString>(const QString &path)> pageText;
};

// The file system as it is: files exist when they are there, and .htm and
// .html files are read for their anchors.
LinkLookup diskLinkLookup();

// One link value of a page.
struct LinkReference
{
    int offset = 0;   // where the value starts in the text
    QString attribute;   // upper case
    QString value;       // as written, character references decoded
    QString codebase;    // the same tag's CODEBASE, for CODE and DATA
};

// Every link value of text, in order; comments and the insides of SCRIPT
// and STYLE elements are skipped.
std::vector<LinkReference> linkReferences(QStringView text);

// The NAME values of A elements and the ID values of every element.
QSet<QString> anchorsIn(QStringView text);

struct ResolvedLink
{
    bool local = false;   // false: another scheme, another host, or the page itself
    QString path;         // absolute, cleaned, percent-decoded
    QString fragment;     // decoded, without '#'; empty when there is none
};
ResolvedLink resolveLink(const QString &value, const QString &folder);

class LinkChecker
{
public:
    explicit LinkChecker(LinkLookup lookup);

    // The missing targets of text's links as problems of severity Link.
    // folder is the page file's folder (an unsaved page: the site's);
    // selfPath the page's own file, empty when unsaved.
    std::vector<MarkupProblem> check(const QString &text, const QString &folder, const QString &selfPath = QString());

private:
    bool exists(const QString &path);
    const QSet<QString> *anchors(const QString &path);

    LinkLookup m_lookup;
    QHash<QString, bool> m_exists;
    QHash<QString, std::optional<QSet<QString>>> m_anchors;
};
