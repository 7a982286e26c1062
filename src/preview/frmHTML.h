#pragma once

#include <QWidget>

class QLabel;
class QWebEngineView;
class QWebEngineProfile;
class PreviewGuard;
class PreviewSchemeHandler;
class PreviewSourceLink;

// The preview window on the browser engine.
class frmHTML : public QWidget
{
    Q_OBJECT

public:
    // With deferEngine the browser engine starts only at createEngine(), so
    // the window can be shown before the engine's costly start; a preview
    // asked for before then is loaded as soon as the engine is up.
    explicit frmHTML(QWidget *parent = nullptr, bool deferEngine = false);
    ~frmHTML() override;

    void createEngine();
signals:
    // A message for the status bar.
    void note(const QString &text);

public:
    bool engineCreated() const { return WebBrowser1 != nullptr; }

    QWebEngineView *WebBrowser1 = nullptr;
    bool viewerUp = false;

    // Asked: the user's Refresh Viewer, which shows the page whole.
    // Followed: the preview following the page by itself, which shows only
    // the leading part of a very big page (PreviewExtent).
    enum class Refresh { Asked, Followed };

    // Loads tmpFile into the viewer, bypassing any cache, then gives the
    // focus back to the active site's code view. The engine reads the file's
    // encoding from its byte order mark.
    void updateHTMLControl(const QString &tmpFile, Refresh refresh = Refresh::Asked);

    // The line over the page that says the preview shows only part of it;
    // empty when it shows the page whole.
    QString cutNote() const;

    // The link between the shown page and its source; null until the
    // engine is up.
    PreviewSourceLink *sourceLink() const { return m_sourceLink; }

    // The caption for a title the engine reports.
    static QString captionForTitle(const QString &title, const QString &loadedFile);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void placeCutNote();

    QWebEngineProfile *m_profile = nullptr;
    PreviewGuard *m_guard = nullptr;
    PreviewSchemeHandler *m_scheme = nullptr;
    PreviewSourceLink *m_sourceLink = nullptr;
    QString m_loadedFile;
    QString m_pendingFile;
    Refresh m_pendingRefresh = Refresh::Asked;
    QLabel *m_cutNote = nullptr;
};
