#include "site/RecoveryJournal.h"

#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>
#include <QUrl>

#include <openssl/evp.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The names of the encodings in an entry; an entry of an earlier version
// holds only the first two.
constexpr std::pair<TextEncoding, const char *> kEncodingNames[] = {
    {TextEncoding::Utf8, "UTF-8"},       {TextEncoding::Windows1252, "Windows-1252"},
    {TextEncoding::Utf16LE, "UTF-16LE"}, {TextEncoding::Utf16BE, "UTF-16BE"},
    {TextEncoding::Utf32LE, "UTF-32LE"}, {TextEncoding::Utf32BE, "UTF-32BE"},
};

const char *encodingName(TextEncoding encoding)
{
    for (const auto &[e, name] : kEncodingNames)
        if (e == encoding)
            return name;
    return "UTF-8";
}

TextEncoding encodingNamed(const QByteArray &name)
{
    for (const auto &[e, text] : kEncodingNames)
        if (name == text)
            return e;
    return TextEncoding::Utf8;
}

const QByteArray kMagic = QByteArrayLiteral("Pagewhirl recovery journal 1");
const QString kUntitled = QStringLiteral("untitled");
const QString kUnreadable = QStringLiteral("unreadable");
const QString kEntrySuffix = QStringLiteral(".journal");

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString decoded(const QByteArray &value)
{
    return QUrl::fromPercentEncoding(value);
}

// SHA-256 in hex, fed a piece at a time. OpenSSL's, for its speed: the
// digest of a big page is taken at every flush.
class Sha256
{
public:
    Sha256()
        : m_context(EVP_MD_CTX_new())
    {
        EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr);
    }
    ~Sha256() { EVP_MD_CTX_free(m_context); }
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *bytes, size_t size) { EVP_DigestUpdate(m_context, bytes, size); }
    QByteArray hex()
    {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(m_context, md, &size);
        // Ready for the next digest.
        EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr);
        return QByteArray(reinterpret_cast<const char *>(md), int(size)).toHex();
    }

private:
    EVP_MD_CTX *m_context;
};

QByteArray digest(const QByteArray &bytes)
{
    Sha256 hash;
    hash.add(bytes.constData(), size_t(bytes.size()));
    return hash.hex();
}

// Appends the UTF-8 of [s, end) at d, with every '\n' as CR LF when crlf,
// and returns the new end. A lone surrogate becomes '?', as in toUtf8().
// Runs of eight plain ASCII characters are copied at once.
char *appendUtf8(const char16_t *s, const char16_t *end, bool crlf, char *d)
{
    while (s < end) {
#if defined(__SSE2__)
        const __m128i highBits = _mm_set1_epi16(short(0xFF80));
        const __m128i lineFeed = _mm_set1_epi16(short(crlf ? '\n' : 0xFFFF));
        while (end - s >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
            const __m128i odd = _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(v, highBits),
                                                                              _mm_setzero_si128()),
                                                              _mm_set1_epi16(-1)),
                                             _mm_cmpeq_epi16(v, lineFeed));
            if (_mm_movemask_epi8(odd) != 0)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(v, v));
            s += 8;
            d += 8;
        }
        if (s == end)
            break;
#endif
        const char16_t c = *s++;
        if (c < 0x80) {
            if (c == '\n' && crlf)
                *d++ = '\r';
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) {
            const char32_t u = QChar::surrogateToUcs4(c, *s++);
            *d++ = char(0xF0 | (u >> 18));
            *d++ = char(0x80 | ((u >> 12) & 0x3F));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *d++ = '?';
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    return d;
}

// The characters of text taken at a time. Each piece is handed between the
// writer and the digest thread, and a hand-over waits for the other thread
// to wake: pieces of a million characters keep a 43 MB page to some forty of
// them, where pieces that fit the processor's cache took seven hundred and
// spent more time waking than working on a busy machine.
constexpr qsizetype kPiece = 1 << 20;

// Takes the digest of an entry's pieces on a thread of its own while the
// writer thread converts and writes the next ones. The pieces live in a
// ring of buffers; a buffer comes round again once its piece is in the
// digest.
class PieceDigest
{
public:
    PieceDigest()
        : m_thread([this] { run(); })
    {
        // Room for the worst case of a piece: three bytes a character. The
        // memory is not filled, so a small page's pieces take only the
        // system pages they write.
        for (std::unique_ptr<char[]> &b : m_buffers)
            b.reset(new char[size_t(3 * kPiece + 4)]);
    }

    ~PieceDigest()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    PieceDigest(const PieceDigest &) = delete;
    PieceDigest &operator=(const PieceDigest &) = delete;

    // The buffer for the next piece, once the digest is done with it.
    char *nextBuffer()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_queued.size() < kBuffers; });
        return m_buffers[m_next].get();
    }

    // Adds the first size bytes of the buffer nextBuffer gave; they must
    // stay as they are until it gives that buffer again.
    void add(size_t size)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queued.push_back({m_next, size});
            m_next = (m_next + 1) % kBuffers;
        }
        m_wake.notify_one();
    }

    // The digest of the pieces added since the last one, in hex.
    QByteArray finish()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_queued.empty(); });
        return m_hash.hex();
    }

private:
    static constexpr size_t kBuffers = 4;

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stop || !m_queued.empty(); });
            if (m_queued.empty())
                return;
            const auto [index, size] = m_queued.front();
            lock.unlock();
            m_hash.add(m_buffers[index].get(), size);
            lock.lock();
            m_queued.pop_front();
            m_done.notify_all();
        }
    }

    std::array<std::unique_ptr<char[]>, kBuffers> m_buffers;
    Sha256 m_hash;   // the digest thread's while pieces are queued
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::pair<size_t, size_t>> m_queued;   // buffer and size, oldest first
    size_t m_next = 0;
    bool m_stop = false;
    std::thread m_thread;
};

struct EncodedText
{
    qint64 size = 0;
    QByteArray sha256;
    bool ok = true;   // false when take refused a piece
};

// Hands the UTF-8 of text to take a piece at a time, '\n' line ends as CR
// LF when crlf, and returns the number of bytes and their digest; the cost
// follows the length of the text.
template <typename Take>
EncodedText encodeEntryText(QStringView text, bool crlf, PieceDigest &digest, Take &&take)
{
    EncodedText out;
    const auto *s = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = s + text.size();
    while (s < end) {
        const char16_t *to = s + std::min<qsizetype>(kPiece, end - s);
        // A surrogate pair stays within one piece.
        if (to < end && QChar::isHighSurrogate(to[-1]))
            ++to;
        char *buffer = digest.nextBuffer();
        const QByteArrayView piece(buffer, appendUtf8(s, to, crlf, buffer) - buffer);
        digest.add(size_t(piece.size()));
        out.size += piece.size();
        if (!take(piece)) {
            out.ok = false;
            break;
        }
        s = to;
    }
    out.sha256 = digest.finish();
    return out;
}

// The header of an entry whose text has size bytes; the count is padded
// with leading zeros to sizeWidth digits.
QByteArray journalHeader(const JournalEntry &entry, qint64 size, const QByteArray &sha256, int sizeWidth)
{
    QString out = QString::fromLatin1(kMagic) + QLatin1Char('\n');
    out += QStringLiteral("site=") + (entry.siteFile.isEmpty() ? kUntitled : encoded(entry.siteFile)) + QLatin1Char('\n');
    out += QStringLiteral("window=%1\n").arg(entry.window);
    out += QStringLiteral("slot=%1\n").arg(entry.slot);
    out += QStringLiteral("page=") + encoded(entry.pageFile) + QLatin1Char('\n');
    out += QStringLiteral("caption=") + encoded(entry.caption) + QLatin1Char('\n');
    out += QStringLiteral("encoding=") + QLatin1String(encodingName(entry.encoding)) + QLatin1Char('\n');
    out += QStringLiteral("changed=") + entry.changed.toUTC().toString(Qt::ISODateWithMs) + QLatin1Char('\n');
    out += QStringLiteral("bytes=%1\n").arg(size, sizeWidth, 10, QLatin1Char('0'));
    out += QStringLiteral("sha256=") + QString::fromLatin1(sha256) + QLatin1Char('\n');
    out += QLatin1Char('\n');
    return out.toLatin1();
}

// Writes the entry at path from its text a piece at a time. NOTE: the
// header, which holds the text's size and digest, is written last into room
// left for it; its count of bytes is padded to the digits of the largest
// size the text could take, so that the room is known before the text is.
bool writeEntryFile(const QString &path, const JournalEntry &entry, bool crlf, PieceDigest &digest)
{
    const int width = int(QByteArray::number(3 * qint64(entry.text.size())).size());
    const qsizetype room = journalHeader(entry, 0, QByteArray(64, '0'), width).size();
    return writeProgramFileInPieces(
        path,
        [&](FileInPieces &file) {
            if (!file.skip(room))
                return false;
            const EncodedText text =
                encodeEntryText(entry.text, crlf, digest, [&file](QByteArrayView piece) { return file.append(piece); });
            if (!text.ok)
                return false;
            const QByteArray header = journalHeader(entry, text.size, text.sha256, width);
            return header.size() == room && file.writeAt(0, header);
        },
        true);
}

} // namespace

QString composeJournalEntry(const JournalEntry &entry)
{
    PieceDigest digest;
    const EncodedText text = encodeEntryText(entry.text, false, digest, [](QByteArrayView) { return true; });
    return QString::fromLatin1(journalHeader(entry, text.size, text.sha256, 0)) + entry.text;
}

ParsedJournalEntry parseJournalEntry(const QByteArray &bytes)
{
    ParsedJournalEntry r;
    const qsizetype end = bytes.indexOf("\n\n");
    if (!bytes.startsWith(kMagic + '\n') || end < 0) {
        r.problem = QStringLiteral("It is not a journal entry, or its header is cut short.");
        return r;
    }
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray &line : bytes.left(end).split('\n').mid(1)) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            fields.insert(line.left(eq), line.mid(eq + 1));
    }
    static const QList<QByteArray> required = {"site", "window", "slot", "page", "caption",
                                               "encoding", "changed", "bytes", "sha256"};
    for (const QByteArray &key : required) {
        if (!fields.contains(key)) {
            r.problem = QStringLiteral("Its header has no field \"%1\".").arg(QString::fromLatin1(key));
            return r;
        }
    }
    const QByteArray text = bytes.mid(end + 2);
    bool ok = false;
    const qsizetype length = fields.value("bytes").toLongLong(&ok);
    if (!ok || length != text.size()) {
        r.problem = QStringLiteral("Its text is cut short or too long: %1 bytes where the header says %2.")
                        .arg(text.size())
                        .arg(QString::fromLatin1(fields.value("bytes")));
        return r;
    }
    if (digest(text) != fields.value("sha256")) {
        r.problem = QStringLiteral("Its text does not match its checksum.");
        return r;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    JournalEntry &e = r.entry;
    e.text = utf8.decode(text);
    if (utf8.hasError()) {
        r.problem = QStringLiteral("Its text is not valid UTF-8.");
        return r;
    }
    const QByteArray site = fields.value("site");
    e.siteFile = site == kUntitled.toLatin1() ? QString() : decoded(site);
    e.window = fields.value("window").toInt();
    e.slot = fields.value("slot").toInt(&ok);
    if (!ok || e.slot < 1 || e.slot > kMaxPages) {
        r.problem = QStringLiteral("Its page number is not one of 1 to %1.").arg(kMaxPages);
        return r;
    }
    e.pageFile = decoded(fields.value("page"));
    e.caption = decoded(fields.value("caption"));
    e.encoding = encodingNamed(fields.value("encoding"));
    e.changed = QDateTime::fromString(QString::fromLatin1(fields.value("changed")), Qt::ISODateWithMs);
    r.ok = true;
    return r;
}

// Writes and removes journal files on a thread of its own, in the order they
// were handed over; a newer text for a file replaces one not yet written.
class RecoveryJournal::Writer
{
public:
    struct Job
    {
        QString path;
        bool remove = false;
        JournalEntry entry;
        bool lfText = false;       // entry.text has '\n' line ends still to become CR LF
        QString fileText;
        bool fileMissing = false;
    };

    Writer()
        : m_thread([this] { run(); })
    {
    }

    ~Writer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void post(Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            auto same = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job &j) { return j.path == job.path; });
            if (same != m_jobs.end())
                *same = std::move(job);
            else
                m_jobs.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    void waitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                if (m_stop)
                    return;
                continue;
            }
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            perform(job);
            lock.lock();
            m_busy = false;
            if (m_jobs.empty())
                m_idle.notify_all();
        }
    }

    void perform(Job &job)
    {
        // A page that matches its file has nothing to lose. Line ends of
        // any kind match, so the shown text is compared as it is.
        if (!job.remove)
            job.remove = !job.fileMissing && pageMatchesFile(job.entry.text, job.fileText);
        if (job.remove) {
            removeFileNoFollow(job.path);
            return;
        }
        writeEntryFile(job.path, job.entry, job.lfText, m_digest);
    }

    PieceDigest m_digest;   // the writer thread's own

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

namespace {

// A copy of the view's plain text, taken a piece at a time: each piece
// moves the storage's gap only when the gap lies inside it, so the copy
// costs the length of the text and at most one piece's move. The copy goes
// into buffer when nothing else holds it (the writer is done with it): a big
// page's copy then costs the copying, not the fresh memory the system would
// have to hand out page by page.
QString snapshot(const RichTextBox &view, QString buffer)
{
    constexpr int kPiece = 1 << 20;
    const int length = view.plainLength();
    QString out = std::move(buffer);
    if (out.isDetached() && out.capacity() >= length)
        out.resize(length);
    else
        out = QString(length, Qt::Uninitialized);
    QChar *d = out.data();
    for (int at = 0; at < length; at += kPiece) {
        const QStringView piece = view.plainSpan(at, std::min(length, at + kPiece));
        std::copy(piece.begin(), piece.end(), d + at);
    }
    return out;
}

} // namespace

bool RecoveryJournal::Kept::sameAs(const Kept &o) const
{
    // A kept text shares its buffer with the page's stored text, or is a
    // copy taken of the shown text: a change since shows as another buffer
    // or, for the shown text, whose buffer is used again, another copy.
    return text.constData() == o.text.constData() && text.size() == o.text.size() && copy == o.copy
           && lfText == o.lfText
           && siteFile == o.siteFile && pageFile == o.pageFile && caption == o.caption && encoding == o.encoding
           && fileText == o.fileText && fileMissing == o.fileMissing;
}

QString RecoveryJournal::defaultDirectory()
{
    return recoveryDirectory();
}

RecoveryJournal::RecoveryJournal(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(QDir::cleanPath(directory))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryJournal::flush);

    makeDirectory(m_directory);
    // Unsaved pages are nobody else's to read. NOTE: a link in the place of
    // the directory is not used at all: its target is not ours to change.
    const bool ownDirectory = pathKind(m_directory) == PathKind::Directory && restrictDirectoryToOwner(m_directory);
    m_session = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    // NOTE: the lock comes before the folder, so a program starting at this
    // moment never finds the folder without its lock and takes it for an
    // orphan.
    m_lock = std::make_unique<QLockFile>(m_directory + QLatin1Char('/') + m_session + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    m_active = ownDirectory && m_lock->tryLock(0) && createPrivateDirectory(sessionDirectory());
    m_writer = std::make_unique<Writer>();
}

RecoveryJournal::~RecoveryJournal()
{
    m_timer.stop();
    m_writer.reset();
    if (m_active) {
        // A folder that still holds entries stays, to be offered at the next start.
        removeEmptyDirectory(sessionDirectory());
        m_lock->unlock();
    }
}

QString RecoveryJournal::sessionDirectory() const
{
    return m_directory + QLatin1Char('/') + m_session;
}

QString RecoveryJournal::entryPath(int window, int slot) const
{
    return sessionDirectory() + QStringLiteral("/%1-%2").arg(window).arg(slot) + kEntrySuffix;
}

void RecoveryJournal::watch(frmSite *site)
{
    Watched &w = m_sites[site];
    w.id = m_nextWindow++;
    connect(site->Text1, &RichTextBox::plainTextChanged, this, [this, site] { shownTextChanged(site); });
    connect(site, &frmSite::pageStateChanged, this, &RecoveryJournal::changed);
    // A save is followed at once, so its entry does not outlive it.
    connect(site, &frmSite::pageFileSynced, this, [this] { m_timer.start(0); });
    connect(site, &frmSite::unloaded, this, &RecoveryJournal::forget);
    connect(site, &frmSite::pageClosed, this, [this, site](int index) { pageClosed(site, index); });
    changed();
}

void RecoveryJournal::pageClosed(frmSite *site, int index)
{
    const auto it = m_sites.find(site);
    if (it == m_sites.end())
        return;
    // The closed page's text is not to be offered again, and each later page
    // now has the slot before its old one: the entries from index on go, and
    // the next flush writes those pages under their new slots (a write posted
    // for the same file replaces its removal).
    for (auto k = it->kept.begin(); k != it->kept.end();) {
        if (k.key() < index) {
            ++k;
            continue;
        }
        if (m_active) {
            Writer::Job job;
            job.path = entryPath(it->id, k.key());
            job.remove = true;
            m_writer->post(std::move(job));
        }
        k = it->kept.erase(k);
    }
    it->shownChanged = true;
    m_timer.start(0);
}

void RecoveryJournal::changed()
{
    // Not restarted by further changes: steady typing is journaled every
    // second rather than only once it pauses.
    if (!m_timer.isActive())
        m_timer.start(kDelayMs);
}

void RecoveryJournal::shownTextChanged(frmSite *site)
{
    const auto it = m_sites.find(site);
    if (it != m_sites.end())
        it->shownChanged = true;
    changed();
}

void RecoveryJournal::forget(frmSite *site)
{
    const auto it = m_sites.constFind(site);
    if (it == m_sites.cend())
        return;
    if (m_active) {
        for (auto k = it->kept.cbegin(); k != it->kept.cend(); ++k) {
            Writer::Job job;
            job.path = entryPath(it->id, k.key());
            job.remove = true;
            m_writer->post(std::move(job));
        }
    }
    m_sites.erase(it);
}

void RecoveryJournal::flush()
{
    m_timer.stop();
    if (!m_active)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto s = m_sites.begin(); s != m_sites.end(); ++s) {
        frmSite *site = s.key();
        for (int i = 1; i <= kMaxPages; ++i) {
            const PageRecord &page = site->site.page(i);
            if (!page.inUse())
                continue;
            Kept k;
            const bool shown = i == site->currentPage;
            k.lfText = shown;
            k.siteFile = site->site.siteFile;
            k.pageFile = page.pageFile;
            k.caption = page.pageCaption;
            k.encoding = page.encoding;
            k.fileText = page.fileText.constData();
            k.fileMissing = page.fileMissing;
            const auto kept = s->kept.constFind(i);
            if (shown) {
                // The one copy the GUI thread makes: the shown text, taken
                // only when it changed.
                if (s->shownChanged || kept == s->kept.cend() || !kept->lfText) {
                    QString last;
                    if (kept != s->kept.cend() && kept->lfText)
                        last = std::exchange(s->kept[i].text, QString());
                    k.text = snapshot(*site->Text1, std::move(last));
                    k.copy = ++m_copies;
                } else {
                    k.text = kept->text;
                    k.copy = kept->copy;
                }
            } else {
                k.text = page.pageText;
            }
            if (kept != s->kept.cend() && kept->sameAs(k))
                continue;
            Writer::Job job;
            job.path = entryPath(s->id, i);
            job.entry.siteFile = k.siteFile;
            job.entry.window = s->id;
            job.entry.slot = i;
            job.entry.pageFile = k.pageFile;
            job.entry.caption = k.caption;
            job.entry.encoding = k.encoding;
            job.entry.changed = now;
            job.entry.text = k.text;
            job.lfText = k.lfText;
            job.fileText = page.fileText;
            job.fileMissing = k.fileMissing;
            m_writer->post(std::move(job));
            s->kept.insert(i, std::move(k));
        }
        s->shownChanged = false;
    }
}

void RecoveryJournal::waitForWriter()
{
    m_writer->waitIdle();
}

namespace {

// Seconds after which a lock file that holds no lock is taken for damaged
// rather than for one its program is still writing.
constexpr qint64 kUnfinishedLockSeconds = 10;

bool isEntryName(const QString &name)
{
    return name.endsWith(kEntrySuffix) && name.size() > kEntrySuffix.size();
}

// The entry whose interrupted write left the temporary file name, or empty
// when name is not one of ours: ".<entry>.pagewhirl-XXXXXX".
QString entryOfTemporary(const QString &name)
{
    static const QString infix = QStringLiteral(".pagewhirl-");
    const qsizetype at = name.size() - 6 - infix.size();
    if (!name.startsWith(QLatin1Char('.')) || at < 1 || QStringView(name).sliced(at, infix.size()) != infix)
        return {};
    const QString entry = name.mid(1, at - 1);
    return isEntryName(entry) ? entry : QString();
}

// A lock file that is not a file, or has held no lock for a while.
bool damagedLock(const QString &path)
{
    if (lockFileState(path) != LockState::Damaged)
        return false;
    if (pathKind(path) != PathKind::File)
        return true;
    // NOTE: QLockFile creates its file before it writes the lock into it:
    // a lock file only just made may be one a starting program is writing.
    const QDateTime changed = QFileInfo(path).lastModified();
    return !changed.isValid() || changed.secsTo(QDateTime::currentDateTime()) > kUnfinishedLockSeconds;
}

// Removes what interrupted writes left in folder.
void removeTemporaryFilesIn(const QString &folder, const QList<DirectoryEntry> &contents)
{
    for (const DirectoryEntry &e : contents) {
        const QString entry = e.kind == PathKind::File ? entryOfTemporary(e.name) : QString();
        if (!entry.isEmpty())
            removeTemporaryFilesOf(folder + QLatin1Char('/') + entry);
    }
}

} // namespace

OrphanedJournals::OrphanedJournals(const QString &directory, const QString &ownSession)
    : m_directory(QDir::cleanPath(directory))
{
    bool listed = false;
    const QList<DirectoryEntry> contents = listDirectoryNoFollow(m_directory, &listed);
    if (!listed)
        return;
    for (const DirectoryEntry &d : contents) {
        if (d.kind != PathKind::Directory || d.name == ownSession || d.name == kUnreadable)
            continue;
        const QString folder = m_directory + QLatin1Char('/') + d.name;
        Claim c;
        c.folder = folder;
        c.lock = claim(folder + QStringLiteral(".lock"), folder);
        if (!c.lock)
            continue;
        readFolder(c, d.name);
        // A dead program's folder with nothing left to offer goes now.
        if (c.entryFiles.isEmpty()) {
            removeTemporaryFilesIn(folder, listDirectoryNoFollow(folder));
            if (removeEmptyDirectory(folder))
                continue;
        }
        m_claims.push_back(std::move(c));
    }
    removeStaleLocks();
}

OrphanedJournals::~OrphanedJournals() = default;

std::unique_ptr<QLockFile> OrphanedJournals::claim(const QString &lockPath, const QString &folder)
{
    if (damagedLock(lockPath) && !removeDamagedLock(lockPath)) {
        m_unreadable << folder
                            + QStringLiteral(": its lock \"%1\" is a folder that is not empty; its pages are "
                                             "offered once that folder is removed.")
                                  .arg(lockPath);
        return {};
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    // NOTE: no age makes a lock stale, only the end of its program: a
    // program may run for days.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return {};
    return lock;
}

QString OrphanedJournals::unreadableDirectory()
{
    const QString dir = m_directory + QLatin1Char('/') + kUnreadable;
    if (pathKind(dir) == PathKind::Missing)
        createPrivateDirectory(dir);
    return pathKind(dir) == PathKind::Directory ? dir : QString();
}

void OrphanedJournals::readFolder(Claim &c, const QString &name)
{
    for (const DirectoryEntry &e : listDirectoryNoFollow(c.folder)) {
        // Only regular files named as entries are ours: links and anything
        // else are left where they are.
        if (e.kind != PathKind::File || !isEntryName(e.name))
            continue;
        const QString path = c.folder + QLatin1Char('/') + e.name;
        const FileBytes file = readFileBytesNoFollow(path);
        ParsedJournalEntry parsed;
        if (file.ok)
            parsed = parseJournalEntry(file.bytes);
        else
            parsed.problem = file.error;
        if (parsed.ok) {
            parsed.entry.session = name;
            m_entries << parsed.entry;
            c.entryFiles << path;
            continue;
        }
        // Kept apart, so that it is reported once and never offered half.
        const QString apart = unreadableDirectory();
        const QString kept = apart + QLatin1Char('/') + name + QLatin1Char('-') + e.name;
        const QString where = !apart.isEmpty() && moveFileNoFollow(path, kept) ? kept : path;
        m_unreadable << where + QStringLiteral(": ") + parsed.problem;
    }
}

void OrphanedJournals::removeStaleLocks()
{
    // A program that died between taking its lock and making its folder
    // leaves a lock of nobody's; taking it removes the stale file, and
    // letting it go removes the lock.
    for (const DirectoryEntry &e : listDirectoryNoFollow(m_directory)) {
        if (!e.name.endsWith(QStringLiteral(".lock")) || e.name.size() == 5)
            continue;
        const QString path = m_directory + QLatin1Char('/') + e.name;
        if (pathKind(path.chopped(5)) != PathKind::Missing)
            continue;
        if (damagedLock(path)) {
            removeDamagedLock(path);
            continue;
        }
        if (e.kind != PathKind::File)
            continue;
        QLockFile lock(path);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
    // Links an earlier version moved in with the unreadable entries.
    const QString apart = m_directory + QLatin1Char('/') + kUnreadable;
    for (const DirectoryEntry &e : listDirectoryNoFollow(apart))
        if (e.kind == PathKind::Link && isEntryName(e.name))
            removeFileNoFollow(apart + QLatin1Char('/') + e.name);
}

void OrphanedJournals::remove()
{
    for (Claim &c : m_claims) {
        // The unreadable entries were moved out when they were found.
        for (const QString &path : std::as_const(c.entryFiles))
            removeFileNoFollow(path);
        removeTemporaryFilesIn(c.folder, listDirectoryNoFollow(c.folder));
        removeEmptyDirectory(c.folder);
        c.entryFiles.clear();
    }
    m_entries.clear();
}
