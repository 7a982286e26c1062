/*
 * Shows the journal's unsaved pages and asks whether to recover or discard them. Each button
 * records its answer and then accepts the dialog; acting on the answer is left to the caller. When
 * no entry could be read, the list and both buttons give way to a single OK that rejects, and the
 * unreadable entries are still listed.
 */
#include "site/frmRecover.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The three texts must stay in the order of the list's column headings. A page "Page 1" with the
// file "/a/b.htm" shows as "Page 1 (/a/b.htm)", and one never saved shows its caption alone.
QStringList recoveryRow(const JournalEntry &entry)
{
    const QString site = entry.siteFile.isEmpty() ? QStringLiteral("untitled") : entry.siteFile;
    const QString page = entry.pageFile.isEmpty() ? entry.caption
                                                  : entry.caption + QStringLiteral(" (") + entry.pageFile
                                                        + QLatin1Char(')');
    return {site, page, entry.changed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
}

frmRecover::frmRecover(const QList<JournalEntry> &entries, const QStringList &unreadable, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(QStringLiteral("Recover unsaved work"));

    auto *intro = new QLabel(entries.isEmpty()
                                 ? QStringLiteral("Pagewhirl ended without saving, but none of its work could be read.")
                                 : QStringLiteral("Pagewhirl ended without saving these pages. Recover opens their "
                                                  "sites with the unsaved text; nothing is written to the page files "
                                                  "until you save them."),
                             this);
    intro->setWordWrap(true);

    lstPages = new QTreeWidget(this);
    lstPages->setObjectName(QStringLiteral("lstPages"));
    lstPages->setAccessibleName(QStringLiteral("Unsaved pages"));
    lstPages->setRootIsDecorated(false);
    lstPages->setHeaderLabels({QStringLiteral("Site"), QStringLiteral("Page"), QStringLiteral("Last change")});
    // The tree takes ownership of the items added to it.
    for (const JournalEntry &entry : entries)
        lstPages->addTopLevelItem(new QTreeWidgetItem(recoveryRow(entry)));
    lstPages->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstPages->setMinimumSize(620, 180);
    intro->setBuddy(lstPages);

    lblUnreadable = new QLabel(this);
    lblUnreadable->setObjectName(QStringLiteral("lblUnreadable"));
    lblUnreadable->setWordWrap(true);
    // A label left to itself guesses the format, and an entry containing markup would be shown
    // formatted instead of as written.
    lblUnreadable->setTextFormat(Qt::PlainText);
    lblUnreadable->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!unreadable.isEmpty())
        lblUnreadable->setText(QStringLiteral("These entries could not be read. They are kept, not recovered:\n")
                               + unreadable.join(QLatin1Char('\n')));
    lblUnreadable->setVisible(!unreadable.isEmpty());

    cmdRecover = new QPushButton(QStringLiteral("&Recover"), this);
    cmdRecover->setObjectName(QStringLiteral("cmdRecover"));
    cmdRecover->setEnabled(!entries.isEmpty());
    cmdRecover->setDefault(!entries.isEmpty());
    cmdDiscard = new QPushButton(QStringLiteral("&Discard"), this);
    cmdDiscard->setObjectName(QStringLiteral("cmdDiscard"));
    cmdDiscard->setEnabled(!entries.isEmpty());
    connect(cmdRecover, &QPushButton::clicked, this, [this] {
        // The answer is set before accept() ends the dialog, so it is in place when the caller
        // looks.
        m_answer = Recover;
        accept();
    });
    connect(cmdDiscard, &QPushButton::clicked, this, [this] {
        m_answer = Discard;
        accept();
    });
    // With nothing to recover, OK takes over as the default button and leaves m_answer untouched.
    if (entries.isEmpty()) {
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::reject);
        cmdRecover->hide();
        cmdDiscard->hide();
        lstPages->hide();
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // This must follow the creation of the last button, as it collects those that exist by now.
    // They come in creation order: Recover, Discard, then OK if present. Hidden ones take no room
    // in the layout.
    for (QPushButton *b : findChildren<QPushButton *>())
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(lstPages);
    layout->addWidget(lblUnreadable);
    layout->addLayout(buttons);
}
