/*
 * Collects the properties and parameters of a Java applet and inserts the matching APPLET element
 * into the page. OK takes a snapshot of the widgets through fields(), composeApplet turns it into
 * text and insertMarkup places it. The form is built by shared helpers that add their rows to one
 * grid, so the order of the calls in the constructor decides where things appear.
 */
#include "dialogs/frmJava.h"

#include "dialogs/ObjectReference.h"
#include "dialogs/PropertyFields.h"
#include "editor/InsertMarkup.h"
#include "platform/CommonDialog.h"
#include "platform/Grid.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QString composeApplet(const JavaFields &f)
{
    // The code base is passed separately from this list because it depends on its own check box as
    // well as on its text.
    const AttributeList attributes = {
        {"CODE", f.code},     {"NAME", f.name},     {"ALT", f.alternative}, {"WIDTH", f.width},
        {"HEIGHT", f.height}, {"VSPACE", f.vspace}, {"HSPACE", f.hspace},
    };
    // The parameters go between the closing bracket of the start tag and the end tag, which begins
    // on a line of its own.
    return QStringLiteral("<APPLET ") + composeAttributeLines(f.includeCodeBase, f.codeBase, attributes)
           + QLatin1Char('>') + composeParams(f.params) + QStringLiteral("\r\n</APPLET>\r\n");
}

frmJava::frmJava(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJava"));
    setWindowTitle(QStringLiteral("JAVA"));

    auto *properties = new QGroupBox(QStringLiteral("Properties"), this);
    auto *grid = new QGridLayout(properties);
    Text6 = addPropertyField(grid, QStringLiteral("Name"), QStringLiteral("Text6"));
    Text1 = addPropertyField(grid, QStringLiteral("Code"), QStringLiteral("Text1"));
    SSCommand1 = new QToolButton(properties);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SSCommand1->setToolTip(QStringLiteral("Insert a JAVA Class ..."));
    // The button has an icon and no text, so a screen reader needs the tool tip's words as its
    // name.
    SSCommand1->setAccessibleName(SSCommand1->toolTip());
    // Must directly follow the Code field: rowCount() - 1 is the last row at this moment, so with
    // 3 rows the button lands in row 2. Called after further fields are added, it would sit beside
    // one of those.
    grid->addWidget(SSCommand1, grid->rowCount() - 1, 2);
    // The check box is returned, while its text box comes back through the pointer.
    Check1 = addCodeBaseFields(grid, &Text8);
    Text7 = addPropertyField(grid, QStringLiteral("Alternative"), QStringLiteral("Text7"));
    const SizeFields sizes = addSizeFields(grid);
    Text2 = sizes.width;
    Text3 = sizes.height;
    Text4 = sizes.vspace;
    Text5 = sizes.hspace;

    // Sets Params, which fields() reads later.
    QGroupBox *parameters = makeParametersFrame(this, &Params);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmJava::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SSCommand1, &QToolButton::clicked, this, &frmJava::pickClass);

    auto *frames = new QHBoxLayout;
    frames->addWidget(properties);
    frames->addWidget(parameters);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(frames);
    main->addLayout(buttons);
    // Comes after both layouts are filled, so the size takes in the properties, the parameters and
    // the buttons.
    adjustSize();
}

JavaFields frmJava::fields() const
{
    JavaFields f;
    f.name = Text6->text();
    f.code = Text1->text();
    f.includeCodeBase = Check1->isChecked();
    // Copied whether or not the box is checked; includeCodeBase travels with it to
    // composeAttributeLines.
    f.codeBase = Text8->text();
    f.alternative = Text7->text();
    f.width = Text2->text();
    f.height = Text3->text();
    f.vspace = Text4->text();
    f.hspace = Text5->text();
    f.params = gridParams(Params);
    return f;
}

void frmJava::pickClass()
{
    // Cancelling leaves the Code box as it was.
    if (!showOpenFile(QStringLiteral("Insert a JAVA Class ..."), QStringLiteral("JAVA Classes (*.class; *.cla)|*.class;*.cla|All Files (*)|*")))
        return;
    const CommonDialog &cd = commonDialog();
    WaitCursor wait;
    // The reference is formed at once when the file is picked, not at OK as in the image dialog,
    // and replaces whatever was in the box. Later edits to it are used as typed.
    Text1->setText(objectReference(cd.fileName, cd.fileTitle));
}

void frmJava::cmdOK_Click()
{
    // The element already ends in a line break, so this second one leaves an empty line after it.
    insertMarkup(composeApplet(fields()) + QStringLiteral("\r\n"));
    accept();
}
