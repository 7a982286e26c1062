#pragma once

#include "dialogs/ParameterGrid.h"

#include <QDialog>
#include <QList>
#include <QString>

class Grid;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

struct JavaFields
{
    QString name;                // Text6
    QString code;                // Text1
    bool includeCodeBase = false;              // Check1
    QString codeBase = QStringLiteral("http://");  // Text8
    QString alternative;         // Text7
    QString width;               // Text2
    QString height;              // Text3
    QString vspace;              // Text4
    QString hspace;              // Text5
    QList<ParamRow> params;      // Params, in row order
};

// The APPLET element, ending in "</APPLET>" and CR LF.
QString composeApplet(const JavaFields &fields);

// The Java applet dialog.
class frmJava : public QDialog
{
    Q_OBJECT

public:
    explicit frmJava(QWidget *parent = nullptr);

    QLineEdit *Text6 = nullptr;
    QLineEdit *Text1 = nullptr;
    QToolButton *SSCommand1 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLineEdit *Text8 = nullptr;
    QLineEdit *Text7 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLineEdit *Text4 = nullptr;
    QLineEdit *Text5 = nullptr;
    Grid *Params = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    JavaFields fields() const;

private:
    void pickClass();
    void cmdOK_Click();
};
