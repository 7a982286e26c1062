/*
 * Works out from the active site's current page and the clipboard which editing commands can act,
 * and shows the result on menu entries, toolbar buttons and a status panel. A change in a watched
 * site or on the clipboard leads to update, which computes everything afresh, so calls may come in
 * any order and number. Only the clipboard state is remembered between calls.
 */
#include "app/EditCommandStates.h"

#include "app/Program.h"
#include "app/frmMDI.h"
#include "platform/RichTextBox.h"
#include "site/frmSite.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>

namespace {

// Toolbar buttons of the five commands, counted as toolbar1Button counts.
constexpr int kCutButton = 9;
constexpr int kCopyButton = 10;
constexpr int kPasteButton = 11;
constexpr int kUndoButton = 21;
constexpr int kRedoButton = 22;

// Either action may be null. The state is set only where it differs, so frequent updates cause no
// needless change signals.
void setBoth(QAction *entry, QAction *button, bool on)
{
    if (entry && entry->isEnabled() != on)
        entry->setEnabled(on);
    if (button && button->isEnabled() != on)
        button->setEnabled(on);
}

} // namespace

EditCommandStates::EditCommandStates(frmMDI *mdi)
    : QObject(mdi)
    , m_mdi(mdi)
{
    m_modifiedPanel = new QLabel(mdi->StatusBar1);
    m_modifiedPanel->setObjectName(QStringLiteral("StatusModified"));
    m_modifiedPanel->setAccessibleName(QStringLiteral("Page state"));
    m_modifiedPanel->setFrameShape(QFrame::Panel);
    m_modifiedPanel->setFrameShadow(QFrame::Sunken);
    m_modifiedPanel->setContentsMargins(4, 0, 4, 0);
    // Wide enough for its word, so the panels beside it keep their places.
    m_modifiedPanel->setMinimumWidth(m_modifiedPanel->fontMetrics().horizontalAdvance(QStringLiteral("Modified")) + 12);
    // First of the permanent panels, after the one normal panel.
    mdi->StatusBar1->insertPermanentWidget(1, m_modifiedPanel);

    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &EditCommandStates::clipboardChanged);
        // dataChanged reports later changes only, so the present content is read once here.
        m_clipboardHasText = !clipboard->text().isEmpty();
    }
}

void EditCommandStates::watch(frmSite *site)
{
    // Changes in a site that is not active are ignored, as the commands show the active one.
    connect(site, &frmSite::editStateChanged, this, [this, site] {
        if (program().activeSite == site)
            update();
    });
}

void EditCommandStates::clipboardChanged()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_clipboardHasText = data && data->hasText() && !data->text().isEmpty();
    update();
}

void EditCommandStates::update()
{
    const Program &p = program();
    frmSite *s = p.siteCount > 0 ? p.activeSite.data() : nullptr;
    bool undo = false;
    bool redo = false;
    bool selection = false;
    bool changed = false;
    if (s) {
        const PageRecord &page = s->site.page(s->currentPage);
        undo = page.undoCount >= 2;
        // The limit is tested first to keep the index in range: a count of 15 looks at slot 16,
        // and a count of 16 looks at none. An empty next slot means there is nothing to redo.
        redo = page.undoCount <= 15 && !page.undoText[size_t(page.undoCount + 1)].isEmpty();
        selection = s->Text1->textCursor().hasSelection();
        changed = s->pageChanged(s->currentPage);
    }
    frmMDI *m = m_mdi;
    setBoth(m->mnuEditUndo, m->toolbar1Button(kUndoButton), undo);
    setBoth(m->mnuEditRedo, m->toolbar1Button(kRedoButton), redo);
    setBoth(m->mnuEditCut, m->toolbar1Button(kCutButton), selection);
    setBoth(m->mnuEditCopy, m->toolbar1Button(kCopyButton), selection);
    setBoth(m->mnuEditPaste, m->toolbar1Button(kPasteButton), s && m_clipboardHasText);
    const QString state = changed ? QStringLiteral("Modified") : QString();
    if (m_modifiedPanel->text() != state)
        m_modifiedPanel->setText(state);
}
