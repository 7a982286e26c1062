#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolBar;

// The help viewer: one window that shows the HTML manual, with Contents,
// Back and Forward.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // Help command that opens the manual at its contents page.
    static constexpr int kHelpContents = 3;

    // Shows the one help window on file (falling back to the copy beside the
    // program, then to the built-in copy), at its contents for command 3.
    static HelpWindow *showHelp(const QString &file, int command);
    // The help window if one is open.
    static HelpWindow *current();

    QTextBrowser *browser() const { return m_browser; }
    // The file the manual was read from ("" when none was found).
    QString manualFile() const { return m_file; }

    void open(const QString &file, int command);
    void showContents();
    // Selects the next match of text in the manual (the previous one when
    // backward), going round at the end; false, and says so, when none.
    bool findText(const QString &text, bool backward = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *m_browser = nullptr;
    QToolBar *m_tools = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_searchResult = nullptr;
    QString m_file;
};
