/*
 * Collects the parts of a hyperlink and delivers either a whole anchor element or a bare URL, to a
 * caller's sink or into the page. Data flows one way: edits in the link path panel rebuild the URL
 * box, and OK reads that box, the description and the anchor attribute. A URL typed by hand is not
 * split back into the panel, and the next panel edit overwrites it. The constructor raises
 * linkDialogUp in the shared Program object, and unload() lowers it once, from done() or the
 * destructor.
 */
#include "dialogs/frmLink.h"

#include "dialogs/ModernMarkup.h"

#include "app/Program.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/ObjectReference.h"
#include "dialogs/frmImage.h"
#include "platform/CommonDialog.h"
#include "platform/Windows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// The separators travel with the part that follows them, so leaving a part out never leaves its
// separator behind. Type "http", host "h", port "80" and target "top" give the type, "://h", ":80"
// and "#top".
QString composeUrl(const UrlParts &parts)
{
    QString url;
    if (!parts.type.isEmpty())
        url += parts.type;
    // The "://" belongs to the host, so type "mailto" without a host stays plain "mailto".
    if (!parts.host.isEmpty())
        url += QStringLiteral("://") + parts.host;
    if (!parts.port.isEmpty())
        url += QLatin1Char(':') + parts.port;
    if (!parts.path.isEmpty())
        url += QLatin1Char('/') + parts.path;
    if (!parts.fileName.isEmpty())
        url += QLatin1Char('/') + parts.fileName;
    if (!parts.target.isEmpty())
        url += QLatin1Char('#') + parts.target;
    return url;
}

QString composeAnchor(const LinkFields &fields)
{
    if (fields.style == MarkupStyle::Modern) {
        // The match ignores case, and any value other than NAME, the empty string included, counts
        // as a link and gets href.
        const bool named = fields.anchorAttribute.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
        return QStringLiteral("<a") + htmlAttributeAlways(named ? "id" : "href", fields.url) + QStringLiteral("> ")
               + fields.description + QStringLiteral("</a>");
    }
    // Classic writes anchorAttribute as it stands, so its spelling reaches the page. The space
    // before the description is part of both styles.
    return QStringLiteral("<A ") + fields.anchorAttribute + QStringLiteral("=\"") + fields.url
           + QStringLiteral("\"> ") + fields.description + QStringLiteral("</A>");
}

// Works in a fixed order: build the controls, connect the signals, then load the starting values.
// Loading comes last because checking the first option has to reach its connected handler.
frmLink::frmLink(MarkupSink sink, QWidget *parent)
    : QDialog(parent)
    , m_sink(std::move(sink))
{
    setObjectName(QStringLiteral("frmLink"));
    setWindowTitle(QStringLiteral("Hypertext link"));

    frameProperties = new QGroupBox(QStringLiteral("Link properties"), this);
    frameProperties->setObjectName(QStringLiteral("frameProperties"));
    auto *props = new QGridLayout(frameProperties);
    Text6 = namedLineEdit(QStringLiteral("Text6"), frameProperties);
    SSCommand1 = pictureButton(QStringLiteral("SSCommand1"), QStringLiteral(":/icons/browse.svg"),
                               QStringLiteral("Add an HTML Page ..."), frameProperties);
    Text7 = namedLineEdit(QStringLiteral("Text7"), frameProperties);
    labelDescription = fieldLabel(QStringLiteral("Description"), Text7, frameProperties);
    labelDescription->setObjectName(QStringLiteral("labelDescription"));
    SSCommand2 = pictureButton(QStringLiteral("SSCommand2"), QStringLiteral(":/icons/picture.svg"),
                               QStringLiteral("Image"), frameProperties);
    Option1[0] = new QRadioButton(QStringLiteral("HREF"), frameProperties);
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    Option1[1] = new QRadioButton(QStringLiteral("NAME"), frameProperties);
    Option1[1]->setObjectName(QStringLiteral("Option1_1"));
    props->addWidget(fieldLabel(QStringLiteral("URL"), Text6, frameProperties), 0, 0);
    props->addWidget(Text6, 0, 1);
    props->addWidget(SSCommand1, 0, 2);
    props->addWidget(labelDescription, 1, 0);
    props->addWidget(Text7, 1, 1);
    props->addWidget(SSCommand2, 1, 2);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(Option1[0]);
    kinds->addWidget(Option1[1]);
    kinds->addStretch();
    props->addLayout(kinds, 2, 1, 1, 2);
    props->setColumnStretch(1, 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdDetails = new QPushButton(QStringLiteral("Details"), this);
    cmdDetails->setObjectName(QStringLiteral("cmdDetails"));
    cmdHide = new QPushButton(QStringLiteral("Hide"), this);
    cmdHide->setObjectName(QStringLiteral("cmdHide"));
    // Details and Hide take turns in the same column. Hide starts out invisible because the panel
    // does too, and the two click handlers swap them.
    cmdHide->setVisible(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a QDialog are auto-default, so one that has the focus would take Enter.
    // Turning this off leaves Enter to OK.
    for (QPushButton *b : {cmdDetails, cmdHide, cmdCancel})
        b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdDetails);
    buttons->addWidget(cmdHide);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();

    frameLinkPath = new QGroupBox(QStringLiteral("Link path"), this);
    frameLinkPath->setObjectName(QStringLiteral("frameLinkPath"));
    auto *path = new QGridLayout(frameLinkPath);
    path->setVerticalSpacing(2);
    cmbTypes = new QComboBox(frameLinkPath);
    cmbTypes->setObjectName(QStringLiteral("cmbTypes"));
    cmbTypes->setEditable(true);
    // With the default policy, Enter in the editable box would add the typed text to the list.
    cmbTypes->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: what the user types stays as typed.
    cmbTypes->setCompleter(nullptr);
    Text1 = namedLineEdit(QStringLiteral("Text1"), frameLinkPath);
    Text2 = namedLineEdit(QStringLiteral("Text2"), frameLinkPath);
    Text3 = namedLineEdit(QStringLiteral("Text3"), frameLinkPath);
    Text4 = namedLineEdit(QStringLiteral("Text4"), frameLinkPath);
    Text5 = namedLineEdit(QStringLiteral("Text5"), frameLinkPath);
    // A caption with a field becomes that field's label; without one it is a plain separator. The
    // separators sit between the boxes where composeUrl writes them, so the panel reads like the
    // URL.
    const auto caption = [&](const QString &text, int row, int col, QWidget *field = nullptr) {
        path->addWidget(field ? fieldLabel(text, field, frameLinkPath) : new QLabel(text, frameLinkPath), row, col);
    };
    caption(QStringLiteral("Internet resource type"), 0, 1, cmbTypes);
    caption(QStringLiteral("Host address"), 0, 3, Text1);
    caption(QStringLiteral("Port"), 0, 5, Text2);
    path->addWidget(cmbTypes, 1, 1);
    caption(QStringLiteral("://"), 1, 2);
    path->addWidget(Text1, 1, 3);
    caption(QStringLiteral(":"), 1, 4);
    path->addWidget(Text2, 1, 5);
    caption(QStringLiteral("Path"), 2, 1, Text3);
    caption(QStringLiteral("File name"), 2, 3, Text4);
    caption(QStringLiteral("Target"), 2, 5, Text5);
    caption(QStringLiteral("/"), 3, 0);
    path->addWidget(Text3, 3, 1);
    caption(QStringLiteral("/"), 3, 2);
    path->addWidget(Text4, 3, 3);
    caption(QStringLiteral("#"), 3, 4);
    path->addWidget(Text5, 3, 5);
    path->setColumnStretch(1, 3);
    path->setColumnStretch(3, 3);
    path->setColumnStretch(5, 2);
    frameLinkPath->setVisible(false);

    auto *top = new QHBoxLayout;
    top->addWidget(frameProperties, 1);
    top->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(frameLinkPath);

    connect(cmdOK, &QPushButton::clicked, this, &frmLink::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDetails, &QPushButton::clicked, this, &frmLink::cmdDetails_Click);
    connect(cmdHide, &QPushButton::clicked, this, &frmLink::cmdHide_Click);
    connect(SSCommand1, &QToolButton::clicked, this, &frmLink::SSCommand1_Click);
    connect(SSCommand2, &QToolButton::clicked, this, &frmLink::SSCommand2_Click);
    // Changing the choice makes both buttons emit toggled. Testing on lets just the newly checked
    // one write, so the order of the two signals does not matter.
    connect(Option1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            anchorAttribute = QStringLiteral("HREF");
    });
    connect(Option1[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            anchorAttribute = QStringLiteral("NAME");
    });
    // Each change in a box rebuilds the whole URL. Nothing here listens to Text6, so writing the
    // result there starts no loop.
    for (QLineEdit *box : {Text1, Text2, Text3, Text4, Text5})
        connect(box, &QLineEdit::textChanged, this, &frmLink::composeUrl);
    // Typing into the type box alone does not rebuild the URL; choosing an entry does.
    connect(cmbTypes, &QComboBox::activated, this, &frmLink::composeUrl);

    // Load.
    Program &p = program();
    p.linkDialogUp = true;
    Text7->setText(trimmedSelection());
    cmbTypes->addItems({QStringLiteral("http"), QStringLiteral("file"), QStringLiteral("mailto"),
                        QStringLiteral("ftp"), QStringLiteral("gopher"), QStringLiteral("telnet"),
                        QStringLiteral("nntp"), QStringLiteral("news"), QStringLiteral("newsrc"),
                        QStringLiteral("wais"), QStringLiteral("afs")});
    // Filling an empty combo box selects its first entry. Without this reset, the first character
    // typed into the panel would put "http" in front of the URL.
    cmbTypes->setCurrentIndex(-1);
    // Fires the handler connected above, which gives anchorAttribute its first value, HREF.
    Option1[0]->setChecked(true);
    // A form definition wants a URL, while a table cell takes a whole anchor, so an open table
    // dialog wins when both flags are up. runForUrl() overrides this guess afterwards.
    m_urlOnly = p.formDialogUp && !p.tableDialogUp;
    if (m_urlOnly) {
        Text7->setVisible(false);
        labelDescription->setVisible(false);
        SSCommand1->setVisible(false);
        SSCommand2->setVisible(false);
    }

    Text6->setFocus();
    // Lays out the controls now, so that the minimum size used below already leaves out the hidden
    // ones.
    layout()->activate();
    resize(std::max(twips(6750), minimumSizeHint().width()),
           std::max(twips(2340), minimumSizeHint().height()));
}

// Covers a dialog that is destroyed without going through done().
frmLink::~frmLink()
{
    unload();
}

// The sink moves into the dialog and stays there until the delete, so whatever it captures must
// outlive this call.
void frmLink::run(MarkupSink sink)
{
    auto *dlg = new frmLink(std::move(sink), dialogParent());
    showDialog(dlg, true);
    delete dlg;
}

void frmLink::runForUrl(MarkupSink sink)
{
    auto *dlg = new frmLink(std::move(sink), dialogParent());
    // The opener decides, not the flags: a form definition opened from
    // inside the table wizard still wants a bare URL.
    dlg->setUrlOnly(true);
    showDialog(dlg, true);
    delete dlg;
}

// Switches the mode after construction but before showing. It sets the controls in both
// directions, since the constructor may already have hidden them.
void frmLink::setUrlOnly(bool on)
{
    m_urlOnly = on;
    Text7->setVisible(!on);
    labelDescription->setVisible(!on);
    SSCommand1->setVisible(!on);
    SSCommand2->setVisible(!on);
}

// The guard matters because done() and the destructor both come here. Without it, the destructor
// would lower the flag again, even if another link dialog had raised it in between.
void frmLink::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    program().linkDialogUp = false;
}

// QDialog routes both accept() and reject() through done(), so OK, Cancel and Escape all lower the
// flag. It goes down before the base class announces the result, but after the sink has run.
void frmLink::done(int result)
{
    unload();
    QDialog::done(result);
}

// The leading :: selects the free function, which this method's name hides. The braces fill
// UrlParts by position, so their order must follow the struct.
void frmLink::composeUrl()
{
    Text6->setText(::composeUrl({cmbTypes->currentText(), Text1->text(), Text2->text(), Text3->text(),
                                 Text4->text(), Text5->text()}));
}

// The form grows and shrinks by the panel's height, whatever the layout
// did to it meanwhile, so Details then Hide gives back the height it had.
void frmLink::cmdDetails_Click()
{
    const int before = height();
    frameLinkPath->setVisible(true);
    cmdDetails->setVisible(false);
    cmdHide->setVisible(true);
    layout()->invalidate();
    layout()->activate();
    // Counts the gap above the panel as well as the panel. A 160 high dialog with a panel hint of
    // 120 and spacing of 6 grows to 286, and Hide takes the same 126 away.
    m_panelHeight = frameLinkPath->sizeHint().height() + layout()->spacing();
    resizeWindow(this, QSize(width(), before + m_panelHeight));
}

void frmLink::cmdHide_Click()
{
    // Starts from the present height, so a resize made while the panel was open is kept.
    // m_panelHeight is already set, because Hide appears only after Details was clicked.
    const int before = height();
    frameLinkPath->setVisible(false);
    cmdHide->setVisible(false);
    cmdDetails->setVisible(true);
    // Recomputes the layout without the panel first; its old minimum size could otherwise stop the
    // window from shrinking.
    layout()->invalidate();
    layout()->activate();
    resizeWindow(this, QSize(width(), before - m_panelHeight));
}

void frmLink::SSCommand1_Click()
{
    if (!showOpenFile(QStringLiteral("Add an HTML Page ..."), QStringLiteral("HTML Files (*.html; *.htm)|*.html;*.htm")))
        return;
    const CommonDialog &cd = commonDialog();
    Text6->setText(pageReference(cd.fileName, cd.fileTitle));
}

// The image markup replaces the whole description. The lambda holds this, so the dialog must still
// exist when the sink is called.
void frmLink::SSCommand2_Click()
{
    frmImage::run([this](const QString &markup) { Text7->setText(markup); });
}

// An empty URL leaves the dialog open and delivers nothing.
void frmLink::cmdOK_Click()
{
    if (Text6->text().isEmpty())
        return;
    const QString anchor = ::composeAnchor({anchorAttribute, Text6->text(), Text7->text(), currentMarkupStyle()});
    // m_urlOnly counts only when there is a sink; without one the page gets the full anchor in
    // either mode. The sink runs before accept(), while the dialog still exists and linkDialogUp
    // is still set.
    if (m_sink)
        m_sink(m_urlOnly ? Text6->text() : anchor);
    else
        insertMarkup(anchor + QStringLiteral("\r\n"));
    accept();
}
