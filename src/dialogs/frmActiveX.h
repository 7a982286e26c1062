#pragma once

#include "dialogs/ParameterGrid.h"

#include <QDialog>
#include <QList>
#include <QString>

class Grid;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class Registry;

// A registered control: its class identifier key ("{...}") and its name.
struct ActiveXControl
{
    QString key;
    QString name;
};

struct ActiveXFields
{
    ActiveXControl control;      // the one chosen in lstActiveX
    QString name;                // Text6
    QString source;              // Text7
    bool includeCodeBase = false;              // Check1
    QString codeBase = QStringLiteral("http://");  // Text8
    QString border;              // Text1
    QString width;               // Text2
    QString height;              // Text3
    QString vspace;              // Text4
    QString hspace;              // Text5
    QList<ParamRow> params;      // Params, in row order
};

// The OBJECT element, ending in "</OBJECT>" and CR LF.
QString composeObject(const ActiveXFields &fields);

// The text before its first NUL, blanks at both ends removed.
QString stripRegistryText(const QString &text);

// The controls under the classes root's CLSID key, in the registry's order:
// every subkey that has a "Control" subkey, named by its default value (an
// empty name when that cannot be read as text).
QList<ActiveXControl> walkControls(const Registry &registry);

// The ActiveX control dialog; it stays open after each insertion.
class frmActiveX : public QDialog
{
    Q_OBJECT

public:
    explicit frmActiveX(QWidget *parent = nullptr);

    QList<ActiveXControl> arrControls;

    QListWidget *lstActiveX = nullptr;
    QLineEdit *Text6 = nullptr;
    QLineEdit *Text7 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLineEdit *Text8 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLineEdit *Text5 = nullptr;
    Grid *Params = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdClose = nullptr;

    // The chosen control and the fields; false when no control is chosen.
    bool fields(ActiveXFields *out) const;

private:
    void BuildControlList();
    void cmdInsert_Click();
};
