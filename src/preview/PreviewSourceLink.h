#pragma once

#include "preview/PreviewMap.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <optional>

class QAction;
class QWebEngineView;
class QWidget;
class CheckedSite;
class PreviewOutline;

// Ties the preview to the page's source both ways: Ctrl+click (or "Show in
// Code" in the viewer's menu) puts the caret on the start tag of the element
// clicked, and with Follow Caret the element whose start tag holds the caret
// is outlined in the preview.
//
// The page's DOM is read by a script of ours in the engine's application
// world: it shares the DOM but none of the page's script globals, and it
// writes nothing into the DOM, so the page's own scripts see no trace of it.
// The outline is a widget of ours drawn over the view, not part of the page.
class PreviewSourceLink : public QObject
{
    Q_OBJECT

public:
    // How long the caret rests before the preview follows it.
    static constexpr int kRestMs = 150;

    explicit PreviewSourceLink(QWebEngineView *view);
    ~PreviewSourceLink() override;

    // The page about to be loaded: its text and the site page it shows.
    void pageShown(const QString &text, CheckedSite *site, int page);

    bool mapReady() const { return m_mapReady; }
    const PreviewMap &map() const { return m_map; }

    // The element at a point of the view (in the view's pixels) shown in
    // the code view; while a page loads, once its map is built.
    void showInCode(const QPoint &viewPos);

    // Follow Caret on or off; off takes the outline away.
    void setFollowCaret(bool on);
    // Outlines the element whose start tag holds the active code view's
    // caret, or takes the outline away.
    void followCaret();
    bool outlineShown() const;
    // The outline's place in the view's pixels.
    QRect outlineRect() const;

signals:
    // A message for the status bar.
    void note(const QString &text);
    // The map of the page just loaded is built.
    void mapBuilt();
    // Show in Code placed the caret.
    void caretPlaced();
    // followCaret drew or took away the outline.
    void outlineUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWidget(QWidget *w);
    void loadFinished(bool ok);
    void buildMap(const QVariant &elements, quint64 generation);
    // Reads the start tags of the page's text, once per text.
    void readSourceTags();
    void goToChain(const QVariantList &chain);
    void showContextMenu(const QPoint &pos);
    void attachCodeView(QWidget *focused);
    void placeOutline(int element, bool scroll);
    void hideOutline();
    // The element of the shown page whose start tag holds the caret of the
    // code view showing it: -1 for none, -2 for a start tag not mapped.
    int elementAtCaret(QString *tagName) const;

    QWebEngineView *m_view;
    PreviewOutline *m_outline;
    QAction *m_showInCode = nullptr;
    QPoint m_menuPos;
    std::optional<QPoint> m_pendingClick;
    QString m_text;
    CheckedSite *site() const { return m_siteObject ? m_site : nullptr; }

    CheckedSite *m_site = nullptr;
    QPointer<QObject> m_siteObject;   // guards m_site
    int m_page = 0;
    std::vector<SourceTag> m_tags;
    bool m_tagsRead = false;   // m_tags are those of m_text
    PreviewMap m_map;
    bool m_mapReady = false;
    quint64 m_generation = 0;
    QTimer m_rest;
    QPointer<QWidget> m_codeView;
    bool m_followCaret = false;
    int m_outlined = -1;
};
