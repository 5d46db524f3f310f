/*
 * Decides whether an HTML fragment may be shown as rich text. boundedHtml first scans the raw text
 * with Scanner, checking length, open elements, list and quote depth, table tags and spans without
 * building a document. Only text that passes is parsed into an InertDocument, whose frames are
 * walked for table depth and cell count. Within all bounds the fragment is returned unchanged.
 * Otherwise its plain text, taken from the parsed document or from scannedText, is cut to
 * maxShownText, HTML-escaped and given a <br> for each line break.
 */
#include "Platform/UI/HtmlBounds.h"

#include <QHash>
#include <QSet>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform::ui {

namespace {

// Elements that never hold others.
const QSet<QString>& voidElements() {
    static const QSet<QString> names = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return names;
}
// Elements a second one of the kind closes when it comes right inside, as the next paragraph or cell does.
const QSet<QString>& notSelfNesting() {
    static const QSet<QString> names = {"p", "li", "dt", "dd", "tr", "td", "th", "option"};
    return names;
}
const QSet<QString>& indentingElements() {
    static const QSet<QString> names = {"ul", "ol", "dl", "blockquote", "menu", "dir"};
    return names;
}
// Opening tags of these kinds count toward maxTableParts; closing ones do not.
const QSet<QString>& tableParts() {
    static const QSet<QString> names = {"table", "tr", "td", "th", "caption"};
    return names;
}
// Elements that start a line of their own in the text of a document over the bounds.
const QSet<QString>& lineElements() {
    static const QSet<QString> names = {"p",  "br", "div", "li", "tr", "h1",    "h2",         "h3", "h4",
                                        "h5", "h6", "ul",  "ol", "dl", "table", "blockquote", "hr", "pre"};
    return names;
}

// Reads the text the way the browser's own parser does: tags after "<" (spaces allowed before the name),
// attributes only after a space, words quoted or not, comments to "-->".
class Scanner {
public:
    explicit Scanner(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Peeking past the end gives a null QChar, so any comparison with it fails. next has no such
    // guard and is called only after atEnd or peek has ruled out the end.
    QChar peek(int ahead = 0) const {
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    QChar next() { return m_text.at(m_pos++); }
    void skipSpace() {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // Moves just past the next end marker, or to the end of the text when there is none, so an
    // unclosed comment swallows the rest.
    void skipPast(QLatin1StringView end) {
        const qsizetype at = m_text.indexOf(end, m_pos);
        m_pos = at < 0 ? m_text.size() : at + end.size();
    }
    // A quoted word runs to its matching quote, which is dropped, and may hold spaces and '>'. An
    // unquoted word stops at '>', '<', '=', white space or '/>', e.g. x=1/> gives the value 1.
    QString word() {
        QString w;
        if (peek() == QLatin1Char('"') || peek() == QLatin1Char('\'')) {
            const QChar quote = next();
            while (!atEnd()) {
                const QChar c = next();
                if (c == quote)
                    break;
                w += c;
            }
            return w;
        }
        while (!atEnd()) {
            const QChar c = peek();
            if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace() ||
                (c == QLatin1Char('/') && peek(1) == QLatin1Char('>')))
                break;
            w += next();
        }
        return w;
    }

    struct Tag {
        QString name;
        bool closing = false;
        bool selfClosed = false;
        QList<std::pair<QString, QString>> attributes;
    };
    // After "<": the tag, or none for a comment or declaration.
    std::optional<Tag> tag() {
        skipSpace();
        // '<!--' skips to '-->', and any other '<!' skips to the next '>'; neither yields a tag.
        if (peek() == QLatin1Char('!')) {
            if (peek(1) == QLatin1Char('-') && peek(2) == QLatin1Char('-')) {
                m_pos += 3;
                skipPast(QLatin1StringView("-->"));
            } else {
                skipPast(QLatin1StringView(">"));
            }
            return std::nullopt;
        }
        Tag t;
        if (peek() == QLatin1Char('/')) {
            ++m_pos;
            t.closing = true;
            t.name = word().toLower().trimmed();
            skipPast(QLatin1StringView(">"));
            return t;
        }
        t.name = word().toLower();
        // Attributes are read only when white space follows the name. A key with no '=' gets the
        // value "1", and an empty key ends the list.
        if (!atEnd() && peek().isSpace()) {
            while (!atEnd()) {
                skipSpace();
                if (peek() == QLatin1Char('>') || peek() == QLatin1Char('/'))
                    break;
                const QString key = word().toLower();
                if (key.isEmpty())
                    break;
                QString value = QStringLiteral("1");
                skipSpace();
                if (peek() == QLatin1Char('=')) {
                    ++m_pos;
                    skipSpace();
                    value = word();
                }
                t.attributes.append({key, value});
            }
        }
        // Whatever remains up to '>' is skipped, and any '/' in it marks the tag self-closed. The
        // final step passes the '>', and atEnd stays true when there was none.
        while (!atEnd() && peek() != QLatin1Char('>')) {
            if (next() == QLatin1Char('/'))
                t.selfClosed = true;
        }
        ++m_pos;
        return t;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

// A span the browser would size its table grid by: one it reads as a large number, or one whose number hides
// behind an entity.
bool spanTooLarge(const QString& value, int maxSpan) {
    if (value.contains(QLatin1Char('&')))
        return true;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n > maxSpan;
}

bool textWithinBounds(const QString& html, const HtmlBounds& bounds) {
    if (html.size() > bounds.maxLength)
        return false;
    // open is the stack of element names as they nest; indenting counts the list and quote
    // elements on it.
    std::vector<QString> open;
    int indenting = 0;
    int tableTags = 0;
    const auto pop = [&] {
        indenting -= indentingElements().contains(open.back()) ? 1 : 0;
        open.pop_back();
    };
    Scanner scan(html);
    while (!scan.atEnd()) {
        if (scan.next() != QLatin1Char('<'))
            continue;
        const std::optional<Scanner::Tag> tag = scan.tag();
        if (!tag || tag->name.isEmpty())
            continue;
        // A closing tag pops up to and including the innermost open element of its name, and one
        // with no open match is ignored, e.g. open [div, ul, li] with </ul> leaves [div].
        if (tag->closing) {
            const auto match = std::find(open.rbegin(), open.rend(), tag->name);
            if (match != open.rend())
                while (open.size() > std::size_t(open.rend() - match) - 1)
                    pop();
            continue;
        }
        if (tableParts().contains(tag->name) && ++tableTags > bounds.maxTableParts)
            return false;
        for (const auto& [key, value] : tag->attributes)
            if ((key == QLatin1String("colspan") || key == QLatin1String("rowspan")) &&
                spanTooLarge(value.trimmed(), bounds.maxSpan))
                return false;
        if (tag->selfClosed || voidElements().contains(tag->name))
            continue;
        // An element that does not self-nest, directly inside one of its own kind, closes that one
        // first, e.g. <li>a<li>b keeps a depth of 1, not 2.
        if (!open.empty() && open.back() == tag->name && notSelfNesting().contains(tag->name))
            pop();
        open.push_back(tag->name);
        if (indentingElements().contains(tag->name))
            ++indenting;
        // Going over either count stops the scan at once, e.g. with maxNesting 32 the 33rd element
        // open inside the others fails.
        if (int(open.size()) > bounds.maxNesting || indenting > bounds.maxListNesting)
            return false;
    }
    return true;
}

// A document that never loads anything: it is only looked at, never shown.
class InertDocument : public QTextDocument {
protected:
    // Every resource request answers empty, so parsing the fragment fetches nothing.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

struct TableLoad {
    int deepest = 0;
    qint64 cells = 0;
};

// Walks all frames depth first, and only tables add a level, so a table inside a plain frame
// inside a table has depth 2. Cells add rows times columns over every table, e.g. tables of 10 by
// 5 and 3 by 3 give 59.
void measureTables(QTextFrame* frame, int depth, TableLoad& load) {
    for (QTextFrame* child : frame->childFrames()) {
        int childDepth = depth;
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            childDepth = depth + 1;
            load.cells += qint64(table->rows()) * table->columns();
            load.deepest = std::max(load.deepest, childDepth);
        }
        measureTables(child, childDepth, load);
    }
}

// Decodes the six named entities without regard to case, and numeric ones in decimal or hex (#65
// or #x41 give A). A code of zero, beyond the Unicode range or among the surrogates gives an empty
// string.
QString entity(const QString& name) {
    static const QHash<QString, QString> named = {{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                                  {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    if (const auto it = named.constFind(name.toLower()); it != named.cend())
        return *it;
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && name.at(1).toLower() == QLatin1Char('x');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    return QString();
}

// The words of a fragment too large or deep to parse: tags dropped (a line for each block), entities read,
// runs of white space made one, as the browser would show them.
QString scannedText(const QString& html) {
    QString out;
    bool space = false;
    // Turns any pending white space into one space before the next piece, except at the start and
    // right after a line break.
    const auto add = [&](const QString& piece) {
        if (space && !out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char(' ');
        space = false;
        out += piece;
    };
    Scanner scan(html);
    while (!scan.atEnd()) {
        const QChar c = scan.next();
        if (c == QLatin1Char('<')) {
            const std::optional<Scanner::Tag> tag = scan.tag();
            // A line element, opening or closing, ends the current line once, so </p> counts as
            // much as <p>.
            if (tag && lineElements().contains(tag->name) && !out.isEmpty() &&
                !out.endsWith(QLatin1Char('\n'))) {
                out += QLatin1Char('\n');
                space = false;
            } else if (tag && (tag->name == QLatin1String("td") || tag->name == QLatin1String("th"))) {
                space = true; // the cells of a row read apart
            }
        } else if (c.isSpace()) {
            space = true;
        } else if (c == QLatin1Char('&')) {
            // An entity name is read up to ';', white space or ten characters. Without a decodable
            // name ended by ';', the '&' and what was read stay as text, e.g. "a & b" stays as
            // typed while "&amp;" gives &.
            QString name;
            while (!scan.atEnd() && name.size() < 10 && scan.peek() != QLatin1Char(';') &&
                   !scan.peek().isSpace())
                name += scan.next();
            const QString decoded = scan.peek() == QLatin1Char(';') ? entity(name) : QString();
            if (!decoded.isEmpty()) {
                scan.next();
                add(decoded);
            } else {
                add(QLatin1Char('&') + name);
            }
        } else {
            add(QString(c));
        }
    }
    return out.trimmed();
}

} // namespace

QString boundedHtml(const QString& html, const HtmlBounds& bounds) {
    QString text;
    if (textWithinBounds(html, bounds)) {
        InertDocument document;
        document.setHtml(html);
        TableLoad load;
        measureTables(document.rootFrame(), 0, load);
        // Within the table bounds the fragment is returned as given. Otherwise its parsed plain
        // text is used, with the object replacement characters that embedded objects leave
        // removed.
        if (load.deepest <= bounds.maxTableNesting && load.cells <= bounds.maxTableCells)
            return html;
        text = document.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed();
    } else {
        text = scannedText(html);
    }
    // The text is cut to maxShownText characters plus an ellipsis, e.g. 12000 characters become
    // 10000 and '…'. Escaping comes after the cut, so no entity is split.
    if (text.size() > bounds.maxShownText)
        text = text.left(bounds.maxShownText) + QStringLiteral("…");
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace platform::ui
