#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class frmAbout;
class frmMDI;
class TilingKeeper;

// The program's start: the splash, the main window with its first site,
// shown maximised and tiled; the browser engine of the viewer starts right
// after the code view's first paint, so the window comes up without waiting
// for it. With PAGEWHIRL_STARTUP_REPORT set, the program says on standard
// error when the code view was first painted and when the preview first
// loaded, then ends.
class Startup : public QObject
{
    Q_OBJECT

public:
    Startup();
    ~Startup() override;

    // Runs the start with the files named on the command line (site files
    // or pages); the main window stays with this object.
    frmMDI *run(const QStringList &files);
    frmMDI *mainWindow() const;

    // A site file or page handed over by a later start: opened once the start is
    // done and no modal dialog is up; "" only brings the window forward.
    void openHandedOver(const QString &siteFile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void codeViewPainted();
    void startViewerEngine();
    void previewLoaded();
    void openPending();
    void report(const char *what);

    std::unique_ptr<frmMDI> m_mdi;
    QPointer<frmAbout> m_splash;
    TilingKeeper *m_tiling = nullptr;
    QPointer<QWidget> m_watchedView;
    QStringList m_handedOver;
    bool m_started = false;
    bool m_painted = false;
    bool m_reporting = false;
    QElapsedTimer m_clock;
};
