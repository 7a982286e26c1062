#pragma once

#include <QWidget>

class QTextBrowser;

// The second preview window, on a plain rich text browser.
class frmHTMLWebster : public QWidget
{
    Q_OBJECT

public:
    explicit frmHTMLWebster(QWidget *parent = nullptr);
    ~frmHTMLWebster() override;

    QTextBrowser *Webster1 = nullptr;
    bool viewerUp = false;

    // Shows the file, decoded as it was written.
    void updateHTMLControl(const QString &tmpFile);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QString m_loadedFile;
};
