#pragma once

#include <QWidget>

class QWebEngineView;
class QWebEngineProfile;

// The preview window on the browser engine.
class frmHTML : public QWidget
{
    Q_OBJECT

public:
    explicit frmHTML(QWidget *parent = nullptr);
    ~frmHTML() override;

    QWebEngineView *WebBrowser1 = nullptr;
    bool viewerUp = false;

    // Loads tmpFile into the viewer, bypassing any cache, then gives the
    // focus back to the active site's code view.
    // utf8 tells the engine how the file is encoded (else Windows-1252).
    void updateHTMLControl(const QString &tmpFile, bool utf8 = true);

    // The caption for a title the engine reports.
    static QString captionForTitle(const QString &title, const QString &loadedFile);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QWebEngineProfile *m_profile = nullptr;
    QString m_loadedFile;
};
