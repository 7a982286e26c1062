/*
 * Lists the ActiveX controls found in the registry and inserts an OBJECT element for the chosen
 * one. walkControls() collects key and name pairs once, while the dialog is being built, and the
 * list box shows them in the same order, so a row number is also an index into arrControls. On
 * Insert, fields() gathers the choice and the boxes into an ActiveXFields, and composeObject()
 * makes the markup from that alone. Nothing is inserted while no control is chosen.
 */
#include "dialogs/frmActiveX.h"

#include "dialogs/PropertyFields.h"
#include "editor/InsertMarkup.h"
#include "platform/Grid.h"
#include "platform/Registry.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kClassIds = QStringLiteral("Software\\Classes\\CLSID");

} // namespace

QString composeObject(const ActiveXFields &f)
{
    // The order here is the order in the markup. Boxes left empty are dropped by
    // composeAttributeLines(), so no test is needed here.
    const AttributeList attributes = {
        {"NAME", f.name},     {"SRC", f.source},    {"BORDER", f.border}, {"WIDTH", f.width},
        {"HEIGHT", f.height}, {"VSPACE", f.vspace}, {"HSPACE", f.hspace},
    };
    // Takes off the braces, as the markup has "CLSID:" before the bare identifier: "{12AB}" has 6
    // characters, and the 4 from position 1 are "12AB". The key must therefore have both braces.
    const QString classId = f.control.key.mid(1, f.control.key.size() - 2);
    return QStringLiteral("<OBJECT \r\n  ID=\"") + f.control.name + QStringLiteral("\"\r\n  CLASSID=\"CLSID:")
           + classId + QLatin1Char('"') + composeAttributeLines(f.includeCodeBase, f.codeBase, attributes)
           + QLatin1Char('>') + composeParams(f.params) + QStringLiteral("\r\n</OBJECT>\r\n");
}

QString stripRegistryText(const QString &text)
{
    // Without a NUL indexOf() gives -1, and left(-1) returns the whole text. With "Clock", NUL,
    // "x" it gives 5, and only "Clock" is kept.
    QString s = text.left(text.indexOf(QChar(0)));
    qsizetype start = 0;
    while (start < s.size() && s.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = s.size();
    // Stopping at start keeps the length from going negative: a text of blanks only ends with end
    // equal to start and gives an empty string.
    while (end > start && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.mid(start, end - start);
}

QList<ActiveXControl> walkControls(const Registry &registry)
{
    QList<ActiveXControl> controls;
    const int classIds = registry.keyAt(0, kClassIds);
    const QList<int> ids = registry.subKeyIds(classIds);
    controls.reserve(ids.size());
    for (const int id : ids) {
        const QString name = registry.keyName(id);
        const QString key = stripRegistryText(name);
        // The key is found by its cleaned name, which is mostly its own.
        const int control = key == name ? id : registry.keyAt(classIds, key);
        // A key that cannot be found again by its cleaned name is skipped before its subkeys are
        // asked for; the others count as controls only if they have a "Control" subkey.
        if (control < 0 || registry.subKeyNamed(control, u"Control") < 0)
            continue;
        controls.append({key, stripRegistryText(registry.stringValue(control).value_or(QString()))});
    }
    return controls;
}

frmActiveX::frmActiveX(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmActiveX"));
    setWindowTitle(QStringLiteral("ActiveX"));

    auto *controlsFrame = new QGroupBox(QStringLiteral("ActiveX Controls"), this);
    lstActiveX = new QListWidget(controlsFrame);
    lstActiveX->setObjectName(QStringLiteral("lstActiveX"));
    lstActiveX->setAccessibleName(controlsFrame->title());
    lstActiveX->setMinimumSize(260, 160);
    auto *controlsBox = new QVBoxLayout(controlsFrame);
    controlsBox->addWidget(lstActiveX);

    auto *properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto *grid = new QGridLayout(properties);
    Text6 = addPropertyField(grid, QStringLiteral("Name"), QStringLiteral("Text6"));
    Text7 = addPropertyField(grid, QStringLiteral("Source"), QStringLiteral("Text7"));
    Check1 = addCodeBaseFields(grid, &Text8);
    Text1 = addPropertyField(grid, QStringLiteral("Border"), QStringLiteral("Text1"), true);
    // Comes last in the grid because addSizeFields() ends with the stretching row.
    const SizeFields sizes = addSizeFields(grid);
    Text2 = sizes.width;
    Text3 = sizes.height;
    Text4 = sizes.vspace;
    Text5 = sizes.hspace;

    QGroupBox *parameters = makeParametersFrame(this, &Params);

    cmdInsert = new QPushButton(QStringLiteral("Insert"), this);
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    cmdInsert->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdInsert, &QPushButton::clicked, this, &frmActiveX::cmdInsert_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdInsert);
    buttons->addWidget(cmdClose);
    auto *main = new QGridLayout(this);
    main->addWidget(controlsFrame, 0, 0);
    main->addWidget(properties, 0, 1);
    main->addWidget(parameters, 1, 0);
    main->addLayout(buttons, 1, 1, Qt::AlignRight | Qt::AlignBottom);

    // Needs lstActiveX, so it runs after the widgets are made.
    BuildControlList();
    adjustSize();
}

void frmActiveX::BuildControlList()
{
    setCursor(Qt::BusyCursor);
    // The controls keep their names as read, for use in the markup; shownText() is applied only to
    // the copies for the list box. Sorting or filtering one of the two alone would make a row
    // point to the wrong control.
    arrControls = walkControls(Registry::load(Registry::defaultFile()));
    QStringList names;
    names.reserve(arrControls.size());
    for (const ActiveXControl &control : std::as_const(arrControls))
        names << shownText(control.name);
    // One call for the whole list, every entry one line high: entries added
    // and measured one by one take seconds over a large registry.
    lstActiveX->setUniformItemSizes(true);
    lstActiveX->addItems(names);
    unsetCursor();
}

bool frmActiveX::fields(ActiveXFields *out) const
{
    const int chosen = lstActiveX->currentRow();
    // The current row can be -1, or a row that is current without being selected; neither counts
    // as a choice. *out is then left untouched, so callers must look at the result before using
    // it.
    if (chosen < 0 || chosen >= arrControls.size() || !lstActiveX->item(chosen)->isSelected())
        return false;
    out->control = arrControls.at(chosen);
    out->name = Text6->text();
    out->source = Text7->text();
    out->includeCodeBase = Check1->isChecked();
    out->codeBase = Text8->text();
    out->border = Text1->text();
    out->width = Text2->text();
    out->height = Text3->text();
    out->vspace = Text4->text();
    out->hspace = Text5->text();
    out->params = gridParams(Params);
    return true;
}

void frmActiveX::cmdInsert_Click()
{
    ActiveXFields f;
    // The dialog is not closed here, so several controls can be inserted in turn.
    if (fields(&f))
        insertMarkup(composeObject(f));
}
