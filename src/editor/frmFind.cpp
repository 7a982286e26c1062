#include "editor/frmFind.h"

#include "editor/InsertMarkup.h"
#include "platform/RichTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString trimSpaces(const QString &s)
{
    int b = 0;
    int e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace

frmFind::frmFind(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find And Replace"));

    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    auto *findLabel = new QLabel(QStringLiteral("Find What:"));
    findLabel->setBuddy(Text1);
    auto *replaceLabel = new QLabel(QStringLiteral("Replace With:"));
    replaceLabel->setBuddy(Text2);

    const std::array<const char *, 2> checks = {"Find Whole Word Only", "Match Case"};
    for (size_t i = 0; i < Check1.size(); ++i) {
        Check1[i] = new QCheckBox(QString::fromLatin1(checks[i]));
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }

    Command1 = new QPushButton(QStringLiteral("Find Next"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Replace"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("Replace All"));
    Command3->setObjectName(QStringLiteral("Command3"));

    Frame1 = new QGroupBox(QStringLiteral("Search"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *scope = new QVBoxLayout(Frame1);
    const std::array<const char *, 3> scopes = {"Current Page", "Current Site", "All Sites"};
    for (size_t i = 0; i < Option1.size(); ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(scopes[i]));
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        scope->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    auto *directionLabel = new QLabel(QStringLiteral("Direction:"));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("All"), QStringLiteral("Down"), QStringLiteral("Up")});
    Combo1->setCurrentIndex(0);
    directionLabel->setBuddy(Combo1);
    // The searches always run forward in the current page.
    Frame1->hide();
    directionLabel->hide();
    Combo1->hide();

    lblNotFound = new QLabel;
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setWordWrap(true);

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(Text2, 1, 1);
    fields->addWidget(Check1[0], 2, 1);
    fields->addWidget(Check1[1], 3, 1);
    fields->addWidget(Frame1, 4, 1);
    fields->addWidget(directionLabel, 5, 0);
    fields->addWidget(Combo1, 5, 1);
    fields->addWidget(lblNotFound, 6, 0, 1, 2);
    fields->setColumnMinimumWidth(1, 260);
    fields->setRowStretch(7, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addStretch(1);

    auto *outer = new QHBoxLayout(this);
    outer->addLayout(fields, 1);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    for (QLineEdit *box : {Text1, Text2}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &frmFind::updateButtons);
    }
    connect(Text1, &QLineEdit::textChanged, lblNotFound, &QLabel::clear);
    connect(Command1, &QPushButton::clicked, this, &frmFind::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFind::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmFind::Command3_Click);

    updateButtons();
    if (RichTextBox *view = activeCodeView(); view && view->selLength() >= 1)
        Text1->setText(trimSpaces(view->selText()));
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::updateButtons()
{
    const bool findText = !Text1->text().isEmpty();
    const bool both = findText && !Text2->text().isEmpty();
    Command1->setEnabled(findText);
    Command2->setEnabled(both);
    Command3->setEnabled(both);
}

int frmFind::findFlags() const
{
    return (Check1[0]->isChecked() ? RichTextBox::WholeWord : 0)
        + (Check1[1]->isChecked() ? RichTextBox::MatchCase : 0);
}

bool frmFind::scopeIsCurrentPage() const
{
    return Option1[0]->isChecked();
}

int frmFind::searchOn(RichTextBox *view)
{
    // NOTE: after a search that found nothing the next one starts at
    // position 1, not 0, so an occurrence at position 0 is not found again.
    const int from = m_restartAtOne ? 1 : view->selStart() + view->selLength();
    const int found = view->find(Text1->text(), from, view->textLength(), findFlags());
    m_restartAtOne = found < 0;
    return found;
}

void frmFind::showFound(bool found)
{
    lblNotFound->setText(found ? QString()
                               : QStringLiteral("\"%1\" was not found.").arg(Text1->text()));
}

bool frmFind::replaceSelection(RichTextBox *view)
{
    // The comparison ignores case even with "Match Case" ticked.
    if (Text2->text().isEmpty() || view->selLength() < 1
        || view->selText().toLower() != Text1->text().toLower())
        return false;
    return insertMarkup(Text2->text());
}

void frmFind::Command1_Click()
{
    RichTextBox *view = activeCodeView();
    if (!view || !scopeIsCurrentPage())
        return;
    // A search that finds nothing leaves the caret and the selection alone.
    showFound(searchOn(view) >= 0);
}

void frmFind::Command2_Click()
{
    if (RichTextBox *view = activeCodeView())
        replaceSelection(view);
}

void frmFind::Command3_Click()
{
    RichTextBox *view = activeCodeView();
    if (!view || !scopeIsCurrentPage())
        return;
    // From the caret to the end, then once more from position 1 to the end.
    // Every search starts after the last match or replacement and so eats
    // into the text not yet searched: each pass ends, even when the
    // replacement holds the find text.
    int wraps = 0;
    bool replaced = false;
    while (true) {
        const int found = searchOn(view);
        replaced = replaceSelection(view) || replaced;
        if (found < 0 && ++wraps == 2)
            break;
    }
    showFound(replaced);
}
