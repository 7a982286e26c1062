#pragma once

#include <QString>
#include <QTimer>
#include <QWebEnginePage>

class QLabel;
class QWebEngineProfile;
class QWidget;

// The preview's page. A script's alert, confirm and prompt never open a box:
// they are shown in a line along the bottom of the viewer, answered at once
// (OK, and an empty answer to a prompt), so the preview never takes the
// keyboard from the code view and no key typed meanwhile is lost.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // view: the widget that shows this page, which the line is drawn over.
    PreviewPage(QWebEngineProfile *profile, QWidget *view);

    // The line's text; empty when none is shown.
    QString scriptLine() const;
    QLabel *scriptLabel() const { return m_line; }

    // How long a message stays in the line.
    static constexpr int kShownMs = 8000;

signals:
    void scriptMessage(const QString &text);

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void show(const QString &text);
    void place();

    QWidget *m_view;
    QLabel *m_line = nullptr;
    QTimer m_hide;
};
