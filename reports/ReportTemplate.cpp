/*
 * Parses the line-based report template format into a ReportTemplate. ParseReportTemplate demands
 * the signature as the first line, then splits each line with SplitWords and dispatches on its
 * first word. The helpers Real, Flag, Colour, Text, Expect and ExpectQuoted throw BadLine. The
 * parser catches it in one place and turns it into a message naming the line the reader reached.
 * The template is built in a local and moved into `out` only on success; a `table` line makes the
 * following `columns` and `row` lines apply to that table. LoadReportTemplate reads the file
 * within the size cap and hands it to the parser.
 */
#include "reports/ReportTemplate.h"

#include "drawing/TextIO.h"
#include "reports/Limits.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

int ReportText::SoleVariable() const
{
    // Also -1 for an empty text, or when the one piece is a literal or a page counter.
    return Pieces.size() == 1 && Pieces.front().Type == ReportTextPiece::Variable ? Pieces.front().Index : -1;
}

namespace {

// Compared with the whole first line, so trailing blanks make the file fail.
constexpr std::string_view Signature = "KORVALINEX-RAPORT 1";

// A line that does not fit the format; the message is completed with the line number.
struct BadLine {
    // Thrown only by the helpers below and caught only in ParseReportTemplate.
    QString What;
};

// Splits a line into blank-separated words; a quoted word keeps its blanks
// and undoubles its quotes. `quoted` tells which words were quoted.
void SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted)
{
    // For example, `text 1 "a ""b"" c"` gives the words text, 1 and `a "b" c`, with quoted false,
    // false and true. A quote starts a quoted word only at the beginning of a word; inside an
    // unquoted word it is kept as a character. An empty pair of quotes gives an empty quoted word.
    words.clear();
    quoted.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                word.push_back(line[i++]);
            }
            if (!closed)
                throw BadLine{QStringLiteral("niezamknięty cudzysłów")};
            // A closing quote followed directly by other text, such as `"a"b`, is rejected rather
            // than run together.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t')
                throw BadLine{QStringLiteral("brak odstępu po cudzysłowie")};
            quoted.push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.push_back(line[i++]);
            quoted.push_back(false);
        }
        words.push_back(std::move(word));
    }
}

double Real(const std::string& word, double lo, double hi)
{
    // from_chars takes no blanks or leading '+', and the whole word must be consumed: "12.5mm"
    // stops at 'm' and fails. The range is inclusive, and infinities or NaN are rejected.
    double v = 0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(v) || v < lo || v > hi)
        throw BadLine{QStringLiteral("niepoprawna liczba „%1”").arg(QString::fromStdString(word))};
    return v;
}

bool Flag(const std::string& word)
{
    // Only the exact words "0" and "1" pass.
    if (word == "0")
        return false;
    if (word == "1")
        return true;
    throw BadLine{QStringLiteral("oczekiwano 0 lub 1")};
}

QColor Colour(const std::string& word)
{
    // Exactly six hex digits in either case; a sign fails. Alpha is forced opaque, so "FF8000"
    // becomes 0xFFFF8000.
    unsigned v = 0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), v, 16);
    if (word.size() != 6 || r.ec != std::errc() || r.ptr != word.data() + word.size())
        throw BadLine{QStringLiteral("niepoprawny kolor „%1”").arg(QString::fromStdString(word))};
    return QColor(QRgb(0xFF000000u | v));
}

ReportText Text(const std::string& word, const ReportVariableIndex& variables)
{
    // For example, "a [PAGE#] b" gives Literal "a ", PageNumber and Literal " b". A ']' outside
    // brackets stays literal text, and an empty word gives no pieces. The counters are matched
    // before the lookup, so the variable function never sees them; with no function, every other
    // name is unknown.
    const QString text = QString::fromUtf8(word.data(), qsizetype(word.size()));
    ReportText out;
    auto add = [&](ReportTextPiece piece) {
        // Caps the pieces at PiecesPerCell (64); the 65th piece fails the line.
        if (int(out.Pieces.size()) >= ReportLimits::PiecesPerCell)
            throw BadLine{QStringLiteral("za długi tekst")};
        out.Pieces.push_back(std::move(piece));
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            add({ReportTextPiece::Literal, text.mid(pos), -1});
            break;
        }
        if (open > pos)
            add({ReportTextPiece::Literal, text.mid(pos, open - pos), -1});
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            throw BadLine{QStringLiteral("niezamknięty nawias [")};
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        if (name == u"PAGE#") {
            add({ReportTextPiece::PageNumber, {}, -1});
        } else if (name == u"TOTALPAGES#") {
            add({ReportTextPiece::PageCount, {}, -1});
        } else {
            const int index = variables ? variables(name) : -1;
            if (index < 0)
                throw BadLine{QStringLiteral("nieznana zmienna „%1”").arg(name.toString())};
            add({ReportTextPiece::Variable, {}, index});
        }
        pos = close + 1;
    }
    return out;
}

void Expect(const std::vector<std::string>& words, std::size_t count)
{
    // The count must be exact, so extra trailing fields are errors too.
    if (words.size() != count)
        throw BadLine{QStringLiteral("oczekiwano %1 pól, jest %2").arg(count).arg(words.size())};
}

void ExpectQuoted(const std::vector<bool>& quoted, std::size_t from)
{
    // Words before `from` must be unquoted and every word from `from` on must be quoted. When
    // `from` equals the word count, no word may be quoted.
    for (std::size_t i = 0; i < quoted.size(); ++i)
        if (quoted[i] != (i >= from))
            throw BadLine{i >= from ? QStringLiteral("tekst musi stać w cudzysłowie")
                                    : QStringLiteral("nieoczekiwany tekst w cudzysłowie")};
}

} // namespace

bool ParseReportTemplate(const QByteArray& bytes, const ReportVariableIndex& variables, ReportTemplate& out,
                         QString* error)
{
    using namespace ReportLimits;
    const double mm = PageMillimetres;
    ReportTemplate t;
    // Kept so the error message and the result both carry the name, since `t` replaces `out`
    // whole.
    t.FileName = out.FileName;
    LineReader reader(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    std::vector<std::string> words;
    std::vector<bool> quoted;
    bool signed_ = false, ended = false;
    // Points into t.Tables. It is reset to back() after each push_back, because the push may move
    // the elements.
    ReportTable* table = nullptr;
    try {
        // Checked inside the try, so the size error gets the same message, with line number at
        // least 1.
        if (std::size_t(bytes.size()) > TemplateBytes)
            throw BadLine{QStringLiteral("plik jest za duży")};
        std::string_view line;
        // Lines after `end` are never read.
        while (!ended && reader.next(line)) {
            if (!signed_) {
                if (line != Signature)
                    throw BadLine{QStringLiteral("to nie jest szablon raportu")};
                signed_ = true;
                continue;
            }
            SplitWords(line, words, quoted);
            // A quoted first word starting with '#' is no comment, so it falls through to the
            // unknown-word error.
            if (words.empty() || (!quoted[0] && words[0].starts_with('#')))
                continue;
            const std::string& key = words[0];
            if (key == "page") {
                Expect(words, 7);
                ExpectQuoted(quoted, 7);
                t.PageWidth = Real(words[1], 10, mm);
                t.PageHeight = Real(words[2], 10, mm);
                t.MarginLeft = Real(words[3], 0, mm);
                t.MarginTop = Real(words[4], 0, mm);
                t.MarginRight = Real(words[5], 0, mm);
                t.MarginBottom = Real(words[6], 0, mm);
                // For example, width 210 with margins 100 and 110 leaves nothing (210 >= 210) and
                // fails.
                if (t.MarginLeft + t.MarginRight >= t.PageWidth || t.MarginTop + t.MarginBottom >= t.PageHeight)
                    throw BadLine{QStringLiteral("marginesy większe niż strona")};
            } else if (key == "font") {
                // The rest of the words are joined with single blanks, so runs of blanks collapse
                // unless quoted; quoting is not checked here.
                if (words.size() < 2)
                    throw BadLine{QStringLiteral("brak nazwy czcionki")};
                QStringList parts;
                for (std::size_t i = 1; i < words.size(); ++i)
                    parts << QString::fromUtf8(words[i].data(), qsizetype(words[i].size()));
                t.FontName = parts.join(QLatin1Char(' '));
            } else if (key == "header") {
                Expect(words, 2);
                ExpectQuoted(quoted, 2);
                t.HeaderHeight = Real(words[1], 0, mm);
            } else if (key == "text") {
                Expect(words, 10);
                ExpectQuoted(quoted, 9);
                // The cap of 32 is checked before the fields are parsed.
                if (int(t.Header.size()) >= HeaderTexts)
                    throw BadLine{QStringLiteral("za dużo tekstów nagłówka")};
                ReportHeaderText h;
                h.Left = Real(words[1], 0, mm);
                h.Top = Real(words[2], 0, mm);
                h.Width = Real(words[3], 0, mm);
                h.Height = Real(words[4], 0, mm);
                if (words[5] == "left")
                    h.Align = -1;
                else if (words[5] == "center")
                    h.Align = 0;
                else if (words[5] == "right")
                    h.Align = 1;
                else
                    throw BadLine{QStringLiteral("wyrównanie: left, center lub right")};
                h.Points = Real(words[6], 1, FontPoints);
                h.Bold = Flag(words[7]);
                h.Color = Colour(words[8]);
                h.Text = Text(words[9], variables);
                t.Header.push_back(std::move(h));
            } else if (key == "table") {
                Expect(words, 3);
                ExpectQuoted(quoted, 3);
                if (int(t.Tables.size()) >= Tables)
                    throw BadLine{QStringLiteral("za dużo tabel")};
                ReportTable next;
                next.Left = Real(words[1], 0, mm);
                next.Gap = Real(words[2], 0, mm);
                t.Tables.push_back(std::move(next));
                table = &t.Tables.back();
            } else if (key == "columns") {
                // Columns may be given once, after a `table` line.
                if (!table || !table->Columns.empty())
                    throw BadLine{QStringLiteral("kolumny poza tabelą lub podane drugi raz")};
                if (words.size() < 2 || int(words.size()) - 1 > Columns)
                    throw BadLine{QStringLiteral("niepoprawna liczba kolumn")};
                // Passing the word count means no column width may be quoted.
                ExpectQuoted(quoted, words.size());
                for (std::size_t i = 1; i < words.size(); ++i)
                    table->Columns.push_back(Real(words[i], 0.1, mm));
            } else if (key == "row") {
                if (!table || table->Columns.empty())
                    throw BadLine{QStringLiteral("wiersz przed kolumnami tabeli")};
                // The number of cells is fixed by the table's columns: three columns need nine
                // words.
                Expect(words, 6 + table->Columns.size());
                ExpectQuoted(quoted, 6);
                if (int(table->Rows.size()) >= RowsPerTable)
                    throw BadLine{QStringLiteral("za dużo wierszy tabeli")};
                ReportRow row;
                row.Height = Real(words[1], 0.1, mm);
                row.Frame = Real(words[2], 0, 10);
                // "-" leaves Filled false and Fill at its default.
                if (words[3] != "-") {
                    row.Filled = true;
                    row.Fill = Colour(words[3]);
                }
                row.Points = Real(words[4], 1, FontPoints);
                row.Bold = Flag(words[5]);
                for (std::size_t i = 6; i < words.size(); ++i)
                    row.Cells.push_back(Text(words[i], variables));
                table->Rows.push_back(std::move(row));
            } else if (key == "end") {
                Expect(words, 1);
                ended = true;
            } else {
                throw BadLine{QStringLiteral("nieznane słowo „%1”").arg(QString::fromStdString(key))};
            }
        }
        // Covers empty input, where no line was read.
        if (!signed_)
            throw BadLine{QStringLiteral("to nie jest szablon raportu")};
        if (!ended)
            throw BadLine{QStringLiteral("brak wiersza „end”")};
    } catch (const BadLine& bad) {
        // The message takes the name from `out`, which stays untouched on failure.
        if (error)
            *error = QStringLiteral("Szablon zestawienia %1 jest uszkodzony (wiersz %2: %3).")
                         .arg(out.FileName)
                         .arg(std::max<std::size_t>(1, reader.lineNumber()))
                         .arg(bad.What);
        return false;
    }
    out = std::move(t);
    return true;
}

bool LoadReportTemplate(const QString& folder, const QString& fileName, const ReportVariableIndex& variables,
                        ReportTemplate& out, QString* error)
{
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo info(path);
    // Checked first so a missing file gets its own message, apart from a read failure.
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("Nie znaleziono szablonu zestawienia %1 w folderze programu.").arg(fileName);
        return false;
    }
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, ReportLimits::TemplateBytes)) {
        if (error)
            *error = QStringLiteral("Nie można odczytać szablonu zestawienia %1.").arg(fileName);
        return false;
    }
    // A fresh template, so `out` keeps its old value on failure; FileName is set for the parser's
    // message.
    ReportTemplate t;
    t.FileName = fileName;
    if (!ParseReportTemplate(bytes, variables, t, error))
        return false;
    out = std::move(t);
    return true;
}
