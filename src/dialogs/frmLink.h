#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "editor/InsertMarkup.h"
#include "platform/MarkupStyle.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The parts of a URL in the link path panel.
struct UrlParts
{
    QString type;       // resource type, e.g. "http"
    QString host;
    QString port;
    QString path;
    QString fileName;
    QString target;
};

// Each part that is not empty, with its own separator: type, "://" host,
// ":" port, "/" path, "/" file name, "#" target.
QString composeUrl(const UrlParts &parts);

struct LinkFields
{
    QString anchorAttribute = QStringLiteral("HREF");   // "HREF" or "NAME"
    QString url;
    QString description;
    MarkupStyle style = MarkupStyle::Classic;
};

// <A HREF="url"> description</A>, without a line break. Modern: <a href="url">,
// and a named anchor becomes an id (HTML5 has no name on anchors).
QString composeAnchor(const LinkFields &fields);

// The hypertext link dialog. Opened with a sink (from the table wizard or
// the form definition dialog) it hands its result to the sink instead of
// the page: the anchor, or the URL alone while the form definition dialog
// is up. Without a sink the anchor and a line break go into the page.
class frmLink : public QDialog
{
    Q_OBJECT

public:
    explicit frmLink(MarkupSink sink = {}, QWidget *parent = nullptr);
    ~frmLink() override;

    // Creates the dialog, shows it modally and deletes it when it closes.
    static void run(MarkupSink sink = {});
    // Opened for the form definition's action: the sink gets the URL alone.
    static void runForUrl(MarkupSink sink);

    QGroupBox *frameProperties = nullptr;   // "Link properties"
    QLineEdit *Text6 = nullptr;              // URL
    QToolButton *SSCommand1 = nullptr;       // pick a local HTML page
    QLabel *labelDescription = nullptr;
    QLineEdit *Text7 = nullptr;              // description
    QToolButton *SSCommand2 = nullptr;       // image as description
    std::array<QRadioButton *, 2> Option1 {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdDetails = nullptr;
    QPushButton *cmdHide = nullptr;
    QPushButton *cmdCancel = nullptr;
    QGroupBox *frameLinkPath = nullptr;     // "Link path"
    QComboBox *cmbTypes = nullptr;
    QLineEdit *Text1 = nullptr;              // host
    QLineEdit *Text2 = nullptr;              // port
    QLineEdit *Text3 = nullptr;              // path
    QLineEdit *Text4 = nullptr;              // file name
    QLineEdit *Text5 = nullptr;              // target

    QString anchorAttribute;

    void composeUrl();
    void cmdDetails_Click();
    void cmdHide_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void cmdOK_Click();

    void done(int result) override;

private:
    void unload();
    void setUrlOnly(bool on);

    MarkupSink m_sink;
    bool m_urlOnly = false;
    int m_panelHeight = 0;
    bool m_unloaded = false;
};
