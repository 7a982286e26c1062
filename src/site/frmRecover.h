#pragma once

#include "site/RecoveryJournal.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

// One line of the recovery list: site, page and time of the last change.
QStringList recoveryRow(const JournalEntry &entry);

// "Recover unsaved work": the pages a program left unsaved when it ended,
// and what could not be read. Recover and Discard close it with their
// answer; closing it otherwise decides nothing.
class frmRecover : public QDialog
{
    Q_OBJECT

public:
    enum Answer { Undecided, Recover, Discard };

    frmRecover(const QList<JournalEntry> &entries, const QStringList &unreadable, QWidget *parent = nullptr);

    Answer answer() const { return m_answer; }

    QTreeWidget *lstPages = nullptr;
    QLabel *lblUnreadable = nullptr;
    QPushButton *cmdRecover = nullptr;
    QPushButton *cmdDiscard = nullptr;

private:
    Answer m_answer = Undecided;
};
