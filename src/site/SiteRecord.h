#pragma once

#include "platform/Files.h"
#include "site/SnapshotCells.h"

#include <QString>
#include <array>
#include <vector>

constexpr int kMaxPages = 128;
constexpr int kUndoCells = 17;   // cells 0 to 16; 1 to 15 hold snapshots
static_assert(SnapshotCells::kCount == kUndoCells);

struct PageRecord
{
    QString pageFile;
    QString pageCaption;
    QString pageText;
    qint16 modified = 0;    // 0 or -1
    qint16 freeSlot = -1;   // -1 while the entry holds no page
    int caretPos = 0;       // 32-bit, so long pages keep their caret
    // Rich-text strings of the snapshots, stored as differences from their neighbours.
    SnapshotCells undoText;
    std::array<int, kUndoCells> undoCaret {};
    qint16 undoCount = 1;
    // How the page file was encoded when read (new pages: UTF-8). It is
    // written back the same way.
    TextEncoding encoding = TextEncoding::Utf8;
    // What the page file held when the page last read or wrote it (a new
    // page: the template). The page has unsaved work when its text differs.
    QString fileText;
    // The page file was deleted by another program: the text is nowhere on disk.
    bool fileMissing = false;
    // Brought in by Add Page: saving the site writes it back and lists it.
    bool added = false;

    bool inUse() const { return freeSlot == 0; }
    void clear();
};

struct SiteRecord
{
    // Entries 1 to 128; index 0 is unused so indices match the page numbers.
    std::vector<PageRecord> pages = std::vector<PageRecord>(kMaxPages + 1);
    QString siteDir;
    QString sitePrivateDir;
    QString siteFile;
    QString siteName;

    PageRecord &page(int i) { return pages[i]; }
    const PageRecord &page(int i) const { return pages[i]; }

    // Every entry free, undo histories cleared, the four strings empty.
    void reset();
    // reset() and entry 1 as "Page 1" holding the template, caret at 396.
    void initNew(const QString &pageTemplate);
    // Lowest free entry from 1 to 128, or 129 when all are in use.
    int firstFreeSlot() const;
    // True when any entry in use is marked modified.
    bool isModified() const;
};

// True when a page showing text has nothing unsaved against a file that
// holds fileText: line ends aside, the same text, or the text and the CR LF
// that a save puts after it.
bool pageMatchesFile(const QString &text, const QString &fileText);

// The part of a file title before its first "."; the whole title when it has none.
QString fileStem(const QString &title);
