#include "site/RecoveryJournal.h"

#include "platform/Files.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

} // namespace

QString composeJournalEntry(const JournalEntry &entry)
{
    const QByteArray text = entry.text.toUtf8();
    QString out = QString::fromLatin1(kMagic) + QLatin1Char('\n');
    out += QStringLiteral("site=") + (entry.siteFile.isEmpty() ? kUntitled : encoded(entry.siteFile)) + QLatin1Char('\n');
    out += QStringLiteral("window=%1\n").arg(entry.window);
    out += QStringLiteral("slot=%1\n").arg(entry.slot);
    out += QStringLiteral("page=") + encoded(entry.pageFile) + QLatin1Char('\n');
    out += QStringLiteral("caption=") + encoded(entry.caption) + QLatin1Char('\n');
    out += QStringLiteral("encoding=") + QLatin1String(encodingName(entry.encoding)) + QLatin1Char('\n');
    out += QStringLiteral("changed=") + entry.changed.toUTC().toString(Qt::ISODateWithMs) + QLatin1Char('\n');
    out += QStringLiteral("bytes=%1\n").arg(text.size());
    out += QStringLiteral("sha256=") + QString::fromLatin1(digest(text)) + QLatin1Char('\n');
    out += QLatin1Char('\n');
    out += entry.text;
    return out;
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

    static void perform(Job &job)
    {
        if (!job.remove) {
            if (job.lfText)
                job.entry.text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            // A page that matches its file has nothing to lose.
            job.remove = !job.fileMissing && pageMatchesFile(job.entry.text, job.fileText);
        }
        if (job.remove)
            QFile::remove(job.path);
        else
            writeTextFile(job.path, composeJournalEntry(job.entry), TextEncoding::Utf8);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

bool RecoveryJournal::Kept::sameAs(const Kept &o) const
{
    // A kept text shares its buffer with the page's stored text, or is the
    // one copy taken of the shown text: a change since shows as another buffer.
    return text.constData() == o.text.constData() && text.size() == o.text.size() && lfText == o.lfText
           && siteFile == o.siteFile && pageFile == o.pageFile && caption == o.caption && encoding == o.encoding
           && fileText == o.fileText && fileMissing == o.fileMissing;
}

QString RecoveryJournal::defaultDirectory()
{
    const QString home = qEnvironmentVariable("PAGEWHIRL_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath()) + QStringLiteral("/recovery");
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share/Pagewhirl");
    return QDir::cleanPath(data) + QStringLiteral("/recovery");
}

RecoveryJournal::RecoveryJournal(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_directory(QDir::cleanPath(directory))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryJournal::flush);

    makeDirectory(m_directory);
    // Unsaved pages are nobody else's to read.
    QFile::setPermissions(m_directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_session = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
    // NOTE: the lock comes before the folder, so a program starting at this
    // moment never finds the folder without its lock and takes it for an
    // orphan.
    m_lock = std::make_unique<QLockFile>(m_directory + QLatin1Char('/') + m_session + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    m_active = m_lock->tryLock(0) && makeDirectory(sessionDirectory());
    m_writer = std::make_unique<Writer>();
}

RecoveryJournal::~RecoveryJournal()
{
    m_timer.stop();
    m_writer.reset();
    if (m_active) {
        // A folder that still holds entries stays, to be offered at the next start.
        QDir().rmdir(sessionDirectory());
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
    changed();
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
                if (s->shownChanged || kept == s->kept.cend() || !kept->lfText)
                    k.text = QStringView(site->Text1->plainText()).toString();
                else
                    k.text = kept->text;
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

OrphanedJournals::OrphanedJournals(const QString &directory, const QString &ownSession)
    : m_directory(QDir::cleanPath(directory))
{
    const QDir root(m_directory);
    const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        if (folder == ownSession || folder == kUnreadable)
            continue;
        auto lock = std::make_unique<QLockFile>(root.filePath(folder + QStringLiteral(".lock")));
        // NOTE: no age makes a lock stale, only the end of its program: a
        // program may run for days.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            continue;
        m_claims.push_back(std::move(lock));
        m_folders << root.filePath(folder);
        const QDir dir(root.filePath(folder));
        const QStringList names = dir.entryList({QLatin1Char('*') + kEntrySuffix}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            const QString path = dir.filePath(name);
            const FileBytes file = readFileBytes(path);
            ParsedJournalEntry parsed;
            if (file.ok)
                parsed = parseJournalEntry(file.bytes);
            else
                parsed.problem = file.error;
            if (parsed.ok) {
                parsed.entry.session = folder;
                m_entries << parsed.entry;
                continue;
            }
            // Kept apart, so that it is reported once and never offered half.
            makeDirectory(root.filePath(kUnreadable));
            const QString kept = root.filePath(kUnreadable + QLatin1Char('/') + folder + QLatin1Char('-') + name);
            const QString where = QFile::rename(path, kept) ? kept : path;
            m_unreadable << where + QStringLiteral(": ") + parsed.problem;
        }
    }
    removeStaleLocks();
}

OrphanedJournals::~OrphanedJournals() = default;

void OrphanedJournals::removeStaleLocks()
{
    // A program that died between taking its lock and making its folder
    // leaves a lock of nobody's; taking it removes the stale file, and
    // letting it go removes the lock.
    const QDir root(m_directory);
    for (const QString &name : root.entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        if (root.exists(name.chopped(5)))
            continue;
        QLockFile lock(root.filePath(name));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
}

void OrphanedJournals::remove()
{
    for (const QString &folder : std::as_const(m_folders)) {
        QDir dir(folder);
        // The entries and any file an interrupted write left: the unreadable
        // entries were moved out when they were found.
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(name);
        QDir().rmdir(folder);
    }
    m_folders.clear();
    m_entries.clear();
}
