/*
 * Puts the program's dialogs behind one replaceable backend. A caller fills the fields of the
 * shared CommonDialog and calls a show method, which hands the object to the current backend; the
 * Qt backend runs a modal dialog and writes the choice back into the same fields. Saving has a
 * second step here, outside the backend, that completes the file name and may ask again about
 * overwriting. The filter functions at the end translate the "description|patterns" form used by
 * callers.
 */
#include "platform/CommonDialog.h"

#include "platform/FileNames.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {

// Empty until setHelpViewer is called; the Qt backend's showHelp then does nothing.
std::function<void(const QString &, int)> g_helpViewer;

// Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. The top byte is ignored.
QColor toQColor(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The reverse of toQColor; alpha is dropped and the top byte is 0.
quint32 fromQColor(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// A modal window comes first, so that a dialog opened from another dialog belongs to that one and
// not to the window it blocks. The result is null when no window of the program is active.
QWidget *dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// At least wanted, at most nine tenths of the screen.
QSize roomyDialogSize(QSize hint, QSize wanted)
{
    // The screen limit is applied last and so wins: on 1000 by 600 available pixels, a wanted 900
    // by 560 becomes 900 by 540. Without a primary screen there is no limit.
    QSize size = hint.expandedTo(wanted);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    return size;
}

// The file, colour and font methods write to the CommonDialog only after the user has accepted,
// which is what keeps a cancelled dialog from changing the results.
class QtDialogBackend : public DialogBackend
{
public:
    bool showFile(CommonDialog &d, bool save)
    {
        closeSplashWindow();
        QFileDialog dlg(dialogParent(), d.dialogTitle, d.initDir, toQtFilter(d.filter));
        // The desktop's own dialog where the platform theme or the portal
        // offers one; Qt's own otherwise, opened wide enough for its columns.
        dlg.resize(roomyDialogSize(dlg.sizeHint(), QSize(900, 560)));
        if (save) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            // Qt asks about overwriting by default, so the option is set when flag 0x2 is absent.
            dlg.setOption(QFileDialog::DontConfirmOverwrite, !(d.flags & 0x2));
            dlg.setDefaultSuffix(d.defaultExt);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            // kOpenFlags, 4100, is 0x1004 and contains this bit, so dialogs from showOpenFile
            // accept existing files only.
            dlg.setFileMode((d.flags & 0x1000) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        }
        if (!d.fileName.isEmpty())
            dlg.selectFile(d.fileName);
        // An accepted dialog without a selection counts as cancelled; constFirst must not be
        // called on an empty list.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        d.setChosenFile(dlg.selectedFiles().constFirst());
        return true;
    }

    bool showOpen(CommonDialog &d) override { return showFile(d, false); }
    bool showSave(CommonDialog &d) override { return showFile(d, true); }

    bool showColor(CommonDialog &d) override
    {
        closeSplashWindow();
        const QColor c = QColorDialog::getColor(toQColor(d.color), dialogParent());
        // getColor reports a cancel through an invalid colour.
        if (!c.isValid())
            return false;
        d.color = fromQColor(c);
        return true;
    }

    bool showFont(CommonDialog &d) override
    {
        closeSplashWindow();
        bool ok = false;
        QFont initial(d.fontName);
        // A size of 0 means none was chosen yet; the font then keeps its default size.
        if (d.fontSize > 0)
            initial.setPointSizeF(d.fontSize);
        const QFont f = QFontDialog::getFont(&ok, initial, dialogParent());
        // The returned font is usable even after a cancel, so only ok tells the two cases apart.
        if (!ok)
            return false;
        d.fontName = f.family();
        d.fontSize = f.pointSizeF();
        return true;
    }

    bool showPrinter(CommonDialog &, QPrinter &printer) override
    {
        closeSplashWindow();
        // The dialog works directly on the caller's printer, so the chosen settings are there when
        // it returns.
        QPrintDialog dlg(&printer, dialogParent());
        return dlg.exec() == QDialog::Accepted;
    }

    bool showPrintPreview(CommonDialog &, QPrinter &printer,
                          const std::function<void(QPrinter *)> &paint) override
    {
        closeSplashWindow();
        QPrintPreviewDialog dlg(&printer, dialogParent());
        dlg.setObjectName(QStringLiteral("printPreview"));
        dlg.resize(roomyDialogSize(dlg.sizeHint(), QSize(900, 700)));
        // Holding paint by reference works because exec blocks until the dialog is closed. The
        // signal can come several times, for instance after a change of page setup, so paint must
        // be able to run repeatedly.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&paint](QPrinter *p) { paint(p); });
        return dlg.exec() == QDialog::Accepted;
    }

    void showHelp(CommonDialog &d) override
    {
        if (g_helpViewer)
            g_helpViewer(d.helpFile, d.helpCommand);
    }

    MsgResult messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                         const QString &title) override
    {
        closeSplashWindow();
        QMessageBox box(dialogParent());
        box.setWindowTitle(title);
        // Messages carry names from files and from the user: never markup,
        // which could style them or load a picture from disk.
        box.setTextFormat(Qt::PlainText);
        // Callers may use Windows line ends, as showSave below does.
        box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        }
        switch (buttons) {
        case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Ok: return MsgResult::OK;
        // Reached by the Cancel button and by closing the box without a listed answer. The result
        // is always one that the button set offers: OK if it is the only button, No for a yes/no
        // question, otherwise Cancel.
        default:
            return buttons == MsgButtons::OK ? MsgResult::OK
                   : buttons == MsgButtons::YesNo ? MsgResult::No
                                                  : MsgResult::Cancel;
        }
    }
};

// Created on first use, so it works however early a dialog is needed. The reference lets
// setDialogBackend exchange the content.
std::unique_ptr<DialogBackend> &backendSlot()
{
    static std::unique_ptr<DialogBackend> backend = std::make_unique<QtDialogBackend>();
    return backend;
}

} // namespace

// The reference is good until the next setDialogBackend, which destroys the old backend, so
// callers should not store it.
DialogBackend &dialogBackend()
{
    return *backendSlot();
}

void setDialogBackend(std::unique_ptr<DialogBackend> backend)
{
    // The slot never becomes null, which lets dialogBackend dereference it without a check.
    backendSlot() = backend ? std::move(backend) : std::make_unique<QtDialogBackend>();
}

void setHelpViewer(std::function<void(const QString &, int)> viewer)
{
    g_helpViewer = std::move(viewer);
}

bool showOpenFile(const QString &dialogTitle, const QString &filter)
{
    // This is the shared object, so the values set here remain for later callers. initDir and
    // defaultExt are not reset, and since fileName is cleared beforehand, it is empty after a
    // cancel.
    CommonDialog &d = commonDialog();
    d.cancelError = true;
    d.fileName.clear();
    d.filter = filter;
    d.flags = kOpenFlags;
    d.dialogTitle = dialogTitle;
    return d.showOpen();
}

CommonDialog &commonDialog()
{
    static CommonDialog dialog;
    return dialog;
}

void CommonDialog::setChosenFile(const QString &path)
{
    // A name whose bytes are not UTF-8 comes from Qt's dialog mangled.
    fileName = existingPathFor(path);
    // Taken from fileName, not path, so that the title matches the name as existingPathFor
    // returned it.
    fileTitle = QFileInfo(fileName).fileName();
}

bool CommonDialog::showOpen() { return dialogBackend().showOpen(*this); }
// By the time the backend returns true it has set fileName. The extension is checked here once
// more, so it is added under any backend, including one that ignores defaultExt.
bool CommonDialog::showSave()
{
    if (!dialogBackend().showSave(*this))
        return false;
    const QString path = withDefaultExtension(fileName, defaultExt);
    // The name is final, so any overwrite question was the backend's to ask.
    if (path == fileName)
        return true;
    // The dialog asked about the name as typed; the name that will be
    // written is another one.
    if ((flags & 0x2) && QFileInfo::exists(path)
        && messageBox(QStringLiteral("\"") + path + QStringLiteral("\" already exists.\r\nDo you want to replace it?"),
                      MsgButtons::YesNo, MsgIcon::Exclamation, dialogTitle)
               != MsgResult::Yes)
        return false;
    // Sets fileName and fileTitle together, so both carry the extension.
    setChosenFile(path);
    return true;
}
bool CommonDialog::showColor() { return dialogBackend().showColor(*this); }
bool CommonDialog::showFont() { return dialogBackend().showFont(*this); }
bool CommonDialog::showPrinter(QPrinter &printer) { return dialogBackend().showPrinter(*this, printer); }
bool CommonDialog::showPrintPreview(QPrinter &printer, const std::function<void(QPrinter *)> &paint)
{
    return dialogBackend().showPrintPreview(*this, printer, paint);
}
void CommonDialog::showHelp() { dialogBackend().showHelp(*this); }

MsgResult messageBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    return dialogBackend().messageBox(text, buttons, icon, title);
}

// Any dot in the last path component counts as an extension, even a leading one; dots in
// directories do not. "/a.b/page" with "site" gives "/a.b/page.site". ext is passed without its
// dot.
QString withDefaultExtension(const QString &path, const QString &ext)
{
    if (ext.isEmpty() || path.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + ext;
}

QStringList filterPatterns(const QString &filter)
{
    QStringList out;
    const QStringList items = filter.split(QLatin1Char('|'));
    // Descriptions stand at even places and patterns at odd ones, so "Pages|*.a; *.b" yields "*.a"
    // and "*.b".
    for (int i = 1; i < items.size(); i += 2)
        for (const QString &p : items.at(i).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty())
                out << p.trimmed();
    return out;
}

QString toQtFilter(const QString &filter)
{
    QStringList out;
    const QStringList items = filter.split(QLatin1Char('|'));
    // A last description without patterns is left out, and an empty filter gives an empty string.
    for (int i = 0; i + 1 < items.size(); i += 2) {
        QString desc = items.at(i).trimmed();
        QStringList patterns;
        for (const QString &p : items.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty())
                patterns << p.trimmed();
        // The description's own list in parentheses is cut off, because Qt reads the patterns from
        // there and expects blanks between them: "Pages (*.a; *.b)|*.a;*.b" becomes "Pages (*.a
        // *.b)".
        const int paren = desc.indexOf(QLatin1Char('('));
        if (paren >= 0)
            desc = desc.left(paren).trimmed();
        out << desc + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}
