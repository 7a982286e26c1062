/*
 * Builds an HTML page of a wanted length by appending randomly chosen blocks between a fixed head
 * and tail. One Writer owns the random engine, and every piece of text, from a single word up to a
 * whole table, draws from it in turn. The page therefore depends on the seed and on the order of
 * the draws: adding, removing or moving one changes the text that follows. Figures taken before
 * and after such a change are not on the same page.
 */
#include "PageGenerator.h"

#include <QStringList>
#include <random>

namespace {

class Writer
{
public:
    explicit Writer(unsigned seed) : m_rng(seed) {}

    // Gives 0 to n - 1, both included, so n must be at least 1. The standard fixes the numbers of
    // mt19937 but not how the distribution maps them, so another standard library may give another
    // page for the same seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }

    QString word()
    {
        // Mostly prose, now and then a word that is also a tag or attribute name.
        static const QStringList prose = {
            "the", "of", "and", "site", "page", "river", "garden", "winter", "market", "orchard", "letters",
            "history", "visitors", "opening", "hours", "village", "station", "bridge", "morning", "walk",
            "photographs", "members", "society", "annual", "meeting", "report", "contact", "details", "about",
            "our", "with", "from", "into", "before", "after", "every", "local", "north", "south", "field",
            "harvest", "festival", "music", "school", "library", "museum", "kitchen", "recipes", "notes",
        };
        static const QStringList names = {"text", "link", "code", "name", "size", "color", "map", "menu",
                                          "table", "center", "a", "I", "title", "type", "value", "border"};
        // chance() is true for the draws 0 to 5 of 100, so about 6 words in 100 come from names.
        return chance(6) ? names.at(pick(names.size())) : prose.at(pick(prose.size()));
    }

    QString sentence(int words)
    {
        QString s;
        for (int i = 0; i < words; ++i) {
            // The space goes before every word but the first, so the result has none at either end
            // and can stand directly between tags or quotes.
            if (i)
                s += QLatin1Char(' ');
            s += word();
        }
        return s;
    }

    QString url()
    {
        static const QStringList dirs = {"news", "photos", "events", "members", "archive"};
        // The two-string arg() fills %1 and %2 in one step; the number then goes to %3, the lowest
        // marker left.
        return QStringLiteral("http://www.example.org/%1/%2%3.html")
            .arg(dirs.at(pick(dirs.size())), word())
            .arg(pick(200));
    }

    QString paragraph()
    {
        QString p = QStringLiteral("<P>");
        const int parts = 2 + pick(4);
        for (int i = 0; i < parts; ++i) {
            // Link, bold and font take one draw in six each; the other three draws give plain
            // prose, so about half the parts have no markup.
            switch (pick(6)) {
            case 0:
                p += QStringLiteral("<A HREF=\"%1\">%2</A> ").arg(url(), sentence(1 + pick(3)));
                break;
            case 1:
                p += QStringLiteral("<B>%1</B> ").arg(sentence(1 + pick(3)));
                break;
            case 2:
                // The colour is padded with zeros to six hex digits: a draw of 255 becomes 0000ff.
                p += QStringLiteral("<FONT FACE=\"Arial\" SIZE=2 COLOR=\"#%1\">%2</FONT> ")
                         .arg(pick(0xFFFFFF), 6, 16, QLatin1Char('0'))
                         .arg(sentence(2 + pick(4)));
                break;
            default:
                p += sentence(6 + pick(10)) + QStringLiteral(". ");
                break;
            }
            if (chance(40))
                p += QStringLiteral("\r\n");
        }
        return p + QStringLiteral("</P>\r\n");
    }

    QString block()
    {
        // Values 0 to 6 pick one special block each; 7, 8 and 9 fall through to a paragraph, which
        // makes up three blocks in ten.
        switch (pick(10)) {
        case 0:
            // %1 stands twice and one arg() fills both, so the start and end tag have the same
            // level.
            return QStringLiteral("<H%1 ALIGN=\"center\">%2</H%1>\r\n").arg(1 + pick(6)).arg(sentence(2 + pick(4)));
        case 1:
            return QStringLiteral("<IMG SRC=\"images/%1%2.gif\" ALT=\"%3\" WIDTH=%4 HEIGHT=\"%5\" BORDER=0>\r\n")
                .arg(word())
                .arg(pick(90))
                .arg(sentence(2))
                .arg(40 + pick(400))
                .arg(30 + pick(300));
        case 2: {
            // The percent sign in the width is never seen by arg(): each cell is formatted on its
            // own and then appended.
            QString t = QStringLiteral("<TABLE BORDER=1 CELLPADDING=\"2\" WIDTH=\"100%\">\r\n");
            const int rows = 2 + pick(4);
            for (int r = 0; r < rows; ++r) {
                t += QStringLiteral("<TR>");
                for (int c = 0; c < 3; ++c)
                    t += QStringLiteral("<TD VALIGN=\"top\">%1</TD>").arg(sentence(1 + pick(4)));
                t += QStringLiteral("</TR>\r\n");
            }
            return t + QStringLiteral("</TABLE>\r\n");
        }
        case 3: {
            QString l = QStringLiteral("<UL TYPE=\"disc\">\r\n");
            const int items = 2 + pick(5);
            // The items have no end tag, which HTML allows, so the page also holds elements that
            // close implicitly.
            for (int i = 0; i < items; ++i)
                l += QStringLiteral("<LI>%1\r\n").arg(sentence(3 + pick(6)));
            return l + QStringLiteral("</UL>\r\n");
        }
        case 4:
            // The words are letters only, so the text cannot hold "--" and end the comment early.
            return QStringLiteral("<!-- %1 -->\r\n").arg(sentence(3 + pick(8)));
        case 5:
            return QStringLiteral("<FORM ACTION=\"/cgi-bin/%1\" METHOD=\"POST\">\r\n"
                                  "<INPUT TYPE=\"text\" NAME=\"%2\" SIZE=30 VALUE=\"\">\r\n"
                                  "<INPUT TYPE=\"submit\" VALUE=\"Send\">\r\n</FORM>\r\n")
                .arg(word(), word());
        case 6:
            return QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nfunction show%1() { "
                                  "document.write(\"%2\"); }\r\n// -->\r\n</SCRIPT>\r\n")
                .arg(pick(1000))
                .arg(sentence(4));
        default:
            return paragraph();
        }
    }

private:
    std::mt19937 m_rng;
};

} // namespace

QString generatePage(int targetChars, unsigned seed)
{
    Writer w(seed);
    QString page = QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>%1</TITLE>\r\n"
                                  "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html\">\r\n</HEAD>\r\n"
                                  "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000FF\">\r\n")
                       .arg(w.sentence(3));
    const QString end = QStringLiteral("</BODY>\r\n</HTML>\r\n");
    // The spare 4096 characters leave room for the last block, which may run past the target,
    // without a reallocation.
    page.reserve(targetChars + 4096);
    // Counts the tail in, so the result has at least targetChars characters and exceeds it by less
    // than one block. A target smaller than head and tail together gives just those two.
    while (page.size() + end.size() < targetChars)
        page += w.block();
    return page + end;
}
