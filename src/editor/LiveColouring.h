#pragma once

#include "editor/IncrementalColouring.h"

#include <QObject>
#include <memory>

class frmSite;

// Live Colouring: while the option and colour coding are both on, every
// change of a site window's code view recolours what it can have changed,
// so the page always shows the colours a whole colouring pass would give.
class LiveColouring : public QObject
{
    Q_OBJECT

public:
    explicit LiveColouring(frmSite *site);
    ~LiveColouring() override;

    // Hands the whole page's colours to the view again, as after an Undo
    // that restored the colours a snapshot held.
    void refresh();

private:
    void textChanged(int position, int removed, int added);
    void show(int from, int to);

    frmSite *m_site;
    std::unique_ptr<IncrementalColouring> m_scan;
};
