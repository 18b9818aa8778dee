/*
 * Turns the rod listing into a finished report. PrepareRodListing loads the templates and builds
 * one page of variables for every 24 listing rows. PaintReportPage draws one page's header texts
 * and stacked table rows onto any painter; RenderPdf drives it page by page into an in-memory PDF.
 * FillWorkbook walks the same pages' tables into a single sheet of an xlsxwriter workbook, which
 * is staged in a temporary folder and read back. Both writers end in PlaceReportBytes, which saves
 * the bytes atomically or sets the write error. Resolve is the shared step that turns a template
 * text into the text of its page.
 */
#include "reports/RodListingReport.h"

#include "drawing/Numbers.h"
#include "drawing/TextIO.h"
#include "drawing/TextMetrics.h"
#include "reports/Limits.h"
#include "reports/PdfSheet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <new>
#include <tuple>

namespace {

// Adapts the static RodListingVariables::IndexOf to the name-to-index callback that
// LoadReportTemplate takes, so that variable pieces of a loaded template hold indices into a
// page's variables.
int VariableIndex(QStringView name)
{
    return RodListingVariables::IndexOf(name);
}

// A failed load gives nullptr, which every caller treats as failure; the message is whatever
// LoadReportTemplate left in `error`.
std::shared_ptr<const ReportTemplate> Load(const QString& folder, const QString& name, QString* error)
{
    auto t = std::make_shared<ReportTemplate>();
    if (!LoadReportTemplate(folder, name, VariableIndex, *t, error))
        return nullptr;
    return t;
}

// The text a template text shows on page `index` of `count`.
QString Resolve(const ReportText& text, const RodListingVariables& vars, int index, int count)
{
    // A text made of one literal piece is returned as it is, with no new string built.
    if (text.Pieces.size() == 1 && text.Pieces.front().Type == ReportTextPiece::Literal)
        return text.Pieces.front().Text;
    QString out;
    for (const ReportTextPiece& piece : text.Pieces) {
        switch (piece.Type) {
        case ReportTextPiece::Literal:
            out += piece.Text;
            break;
        case ReportTextPiece::Variable:
            // Null and Empty variables both add nothing here, because Text() is empty for them.
            out += vars.at(piece.Index).Text();
            break;
        case ReportTextPiece::PageNumber:
            // `index` is 0-based, so page index 2 of 5 shows "3" for the page number and "5" for
            // the count.
            out += QString::number(index + 1);
            break;
        case ReportTextPiece::PageCount:
            out += QString::number(count);
            break;
        }
    }
    return out;
}

QFont ReportFont(const ReportTemplate& t, double points, bool bold)
{
    QFont font(SubstituteFontFamily(t.FontName));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Draws a text in a box, centred vertically and aligned by `align` (-1 left,
// 0 centre, 1 right), broken into lines at blanks only, so that a unit such
// as "|%|" stays whole; a word wider than the box keeps a line of its own.
void DrawBoxText(QPainter& painter, const QFontMetricsF& metrics, const QRectF& box, const QString& text, int align)
{
    QStringList lines;
    // One line is used when the text has no blank to break at, or when it already fits the box
    // width.
    if (!text.contains(QLatin1Char(' ')) || metrics.horizontalAdvance(text) <= box.width()) {
        lines << text;
    } else {
        QString line;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A word joins the current line unless the line already has a word and the joined
            // width would exceed the box, so the first word of a line is always placed, however
            // wide it is.
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > box.width()) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty())
            lines << line;
    }
    const double lineHeight = metrics.height();
    // The block of lines is centred as a whole. For example, a box 10 high with two lines of
    // height 4 puts the first baseline at top + 1 + ascent.
    double baseline = box.top() + (box.height() - lineHeight * double(lines.size())) / 2 + metrics.ascent();
    for (const QString& line : lines) {
        const double width = metrics.horizontalAdvance(line);
        const double x = align < 0 ? box.left() : align > 0 ? box.right() - width : box.left() + (box.width() - width) / 2;
        painter.drawText(QPointF(x, baseline), line);
        baseline += lineHeight;
    }
}

} // namespace

bool PrepareRodListing(const RodListingSource& source, RodListingOutput output, const QString& templateFolder,
                       PreparedReport& out, QString* error)
{
    // `out` is cleared first, so any early return leaves it with no page.
    out = PreparedReport{};
    std::shared_ptr<const ReportTemplate> first, next;
    if (output == RodListingOutput::Sheet) {
        // The preview and the PDF use one template for every page, so `first` and `next` point to
        // the same object.
        first = next = Load(templateFolder, RodListingPdfTemplate, error);
        if (!first)
            return false;
    } else {
        first = Load(templateFolder, RodListingXlsxFirstTemplate, error);
        if (!first)
            return false;
        next = Load(templateFolder, RodListingXlsxNextTemplate, error);
        if (!next)
            return false;
    }
    PreparedReport report;
    report.Templates = {first};
    // Templates owns the loaded templates, while each page keeps only a raw pointer to one of
    // them. The comparison keeps a template shared by both slots from being stored twice.
    if (next != first)
        report.Templates.push_back(next);

    // With no layer there are zero rows, so RodListingPageCount gives 0 pages and the report stays
    // empty. With 50 rows there are 3 pages: page 1 takes `first`, and pages 2 and 3 take `next`.
    const RodListingRows rows = source.Rods ? MakeRodListingRows(*source.Rods) : RodListingRows{};
    const int pages = RodListingPageCount(rows.size());
    report.Pages.reserve(std::size_t(pages));
    for (int p = 1; p <= pages; ++p)
        report.Pages.push_back({p == 1 ? first.get() : next.get(), RodListingPageVariables(source, rows, p)});
    // The pages are built in a local report and moved in at the end, so `out` only receives them
    // once every page has been made.
    out = std::move(report);
    return true;
}

QPageLayout ReportPageLayout(const ReportTemplate& t)
{
    // QPageSize is given the portrait size and the orientation is set separately. A 297 × 210
    // template becomes a 210 × 297 page in Landscape.
    const bool landscape = t.PageWidth > t.PageHeight;
    const QSizeF portrait = landscape ? QSizeF(t.PageHeight, t.PageWidth) : QSizeF(t.PageWidth, t.PageHeight);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(t.MarginLeft, t.MarginTop, t.MarginRight, t.MarginBottom), QPageLayout::Millimeter);
}

void PaintReportPage(QPainter& painter, const PreparedReport& report, int index, double dotsPerInch)
{
    // An index outside the report draws nothing.
    if (index < 0 || index >= report.PageCount())
        return;
    const PreparedReport::Page& page = report.Pages[std::size_t(index)];
    const ReportTemplate& t = *page.Template;
    // At 1200 dpi, u is about 47.24, so a 5 mm cell height becomes about 236 device units.
    const double u = dotsPerInch / 25.4; // device units per millimetre
    const int count = report.PageCount();

    // The painter's font, pen and brush are restored at the end, so the caller's painter state is
    // left unchanged.
    painter.save();
    for (const ReportHeaderText& h : t.Header) {
        const QFont font = ReportFont(t, h.Points, h.Bold);
        painter.setFont(font);
        painter.setPen(h.Color);
        DrawBoxText(painter, QFontMetricsF(font, painter.device()),
                    QRectF(h.Left * u, h.Top * u, h.Width * u, h.Height * u),
                    Resolve(h.Text, page.Variables, index, count), h.Align);
    }

    // Header texts are placed at their own absolute boxes. Tables are stacked below HeaderHeight,
    // each one after its Gap, and `y` stays in millimetres until a row is scaled.
    double y = t.HeaderHeight;
    QFont currentFont;
    QFontMetricsF metrics(currentFont);
    bool haveFont = false;
    double fontPoints = 0;
    bool fontBold = false;
    QVector<QLineF> lines;
    for (const ReportTable& table : t.Tables) {
        y += table.Gap;
        for (const ReportRow& row : table.Rows) {
            const double top = y * u, height = row.Height * u;
            double x = table.Left;
            double width = 0;
            // A table's width is the sum of its column widths. The fill and the frame both span
            // that width.
            for (double w : table.Columns)
                width += w;
            if (row.Filled)
                painter.fillRect(QRectF(x * u, top, width * u, height), row.Fill);

            // The font and its metrics are rebuilt only when a row's size or weight differs from
            // the previous row's. `haveFont` forces the first build.
            if (!haveFont || fontPoints != row.Points || fontBold != row.Bold) {
                currentFont = ReportFont(t, row.Points, row.Bold);
                painter.setFont(currentFont);
                metrics = QFontMetricsF(currentFont, painter.device());
                haveFont = true;
                fontPoints = row.Points;
                fontBold = row.Bold;
            }
            painter.setPen(Qt::black);
            // Cells beyond the column count, and columns beyond the cell count, are skipped.
            for (std::size_t c = 0; c < table.Columns.size() && c < row.Cells.size(); ++c) {
                const double w = table.Columns[c];
                if (!row.Cells[c].IsEmpty()) {
                    const QString text = Resolve(row.Cells[c], page.Variables, index, count);
                    if (!text.isEmpty()) {
                        // Cells pad their text a little, like framed report cells do.
                        const QRectF box(x * u + 0.5 * u, top, w * u - 1.0 * u, height);
                        DrawBoxText(painter, metrics, box, text, 0);
                    }
                }
                x += w;
            }

            // The frame draws the top and bottom edges and every column boundary, including the
            // left edge, with a pen `Frame` millimetres wide.
            if (row.Frame > 0) {
                lines.clear();
                const double left = table.Left * u, right = (table.Left + width) * u;
                lines.append(QLineF(left, top, right, top));
                lines.append(QLineF(left, top + height, right, top + height));
                double cx = table.Left;
                lines.append(QLineF(cx * u, top, cx * u, top + height));
                for (double w : table.Columns) {
                    cx += w;
                    lines.append(QLineF(cx * u, top, cx * u, top + height));
                }
                QPen pen(Qt::black);
                pen.setWidthF(row.Frame * u);
                pen.setCapStyle(Qt::SquareCap);
                painter.setPen(pen);
                painter.drawLines(lines);
            }
            y += row.Height;
        }
    }
    painter.restore();
}

namespace {

// Puts the finished bytes of a report in place in one atomic save; a report
// that could not be made, or a failed save, reads "Błąd zapisu do pliku!".
bool PlaceReportBytes(const QString& fileName, bool made, const QByteArray& bytes, QString* error)
{
    // When `made` is false, no save is attempted, so any existing file is left untouched.
    if (made && SaveFileAtomically(fileName, std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        return true;
    if (error)
        *error = FileWriteErrorText();
    return false;
}

bool RenderPdf(const PreparedReport& report, QByteArray& bytes)
{
    // The PDF is written into `bytes` through the buffer, so nothing reaches the target until
    // PlaceReportBytes runs.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(PdfFileVersion);
    writer.setCreator(QStringLiteral("TOVRAK"));
    const ReportTemplate* layoutOf = report.Pages.front().Template;
    // The layout has to be set before the painter begins so that it applies to the first page. It
    // needs at least one page, which WriteReportPdf checks.
    writer.setPageLayout(ReportPageLayout(*layoutOf));
    const double dpi = writer.resolution();
    DocumentPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int i = 0; i < report.PageCount(); ++i) {
        const ReportTemplate* t = report.Pages[std::size_t(i)].Template;
        if (i > 0) {
            if (t != layoutOf) {
                // A new layout is applied only when the template changes. It is set before newPage
                // so that the new page opens with it.
                writer.setPageLayout(ReportPageLayout(*t));
                layoutOf = t;
            }
            writer.newPage();
        }
        PaintReportPage(painter.painter(), report, i, dpi);
    }
    if (!painter.End())
        return false;
    CheckPdfStreams(bytes);
    return true;
}

} // namespace

bool WriteReportPdf(const PreparedReport& report, const QString& fileName, QString* error)
{
    QByteArray bytes;
    // An empty report is never rendered and fails with the write error.
    const bool made = !report.Pages.empty() && RenderPdf(report, bytes);
    return PlaceReportBytes(fileName, made, bytes, error);
}

namespace {

// The cell formats of a workbook, one per distinct look.
class XlsxFormats {
public:
    XlsxFormats(lxw_workbook* workbook, QString fontName) : m_workbook(workbook), m_font(fontName.toUtf8()) {}

    // Formats are shared by key: frame width, fill colour (0 when unfilled), fill flag, font size,
    // bold and number format. Rows that look alike and show the same kind of number therefore
    // reuse one lxw_format.
    lxw_format* get(const ReportRow& row, ReportNumberFormat number)
    {
        const auto key = std::make_tuple(row.Frame, row.Filled ? row.Fill.rgb() : 0u, row.Filled, row.Points,
                                         row.Bold, int(number));
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;
        lxw_format* f = workbook_add_format(m_workbook);
        if (!f)
            throw std::bad_alloc();
        format_set_font_name(f, m_font.constData());
        format_set_font_size(f, row.Points);
        if (row.Bold)
            format_set_bold(f);
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(f);
        if (row.Frame > 0)
            format_set_border(f, row.Frame >= 0.4 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
        if (row.Filled) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            // The mask keeps the red, green and blue bytes and drops the alpha byte of the QRgb.
            format_set_bg_color(f, lxw_color_t(row.Fill.rgb() & 0xFFFFFFu));
        }
        switch (number) {
        case ReportNumberFormat::Integer:
            format_set_num_format(f, "0");
            break;
        case ReportNumberFormat::OneDecimal:
            format_set_num_format(f, "0.0");
            break;
        case ReportNumberFormat::TwoDecimals:
            format_set_num_format(f, "0.00");
            break;
        case ReportNumberFormat::Text:
            break;
        }
        m_formats.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* m_workbook;
    QByteArray m_font;
    std::map<std::tuple<double, unsigned, bool, double, bool, int>, lxw_format*> m_formats;
};

// Millimetres to the workbook's units: column widths in characters of the
// default font (7 pixels at 96 dpi, plus 5 pixels of padding), heights in points.
double ColumnWidthFromMm(double mm)
{
    // 25.4 mm is 96 pixels, which gives (96 − 5) / 7 = 13 characters. A column of 1 mm (about 3.8
    // pixels) falls below zero and is clamped to 0.
    const double pixels = mm * 96.0 / 25.4;
    return std::max(0.0, (pixels - 5.0) / 7.0);
}

double RowHeightFromMm(double mm)
{
    // 5 mm gives about 14.17 points.
    return mm * 72.0 / 25.4;
}

// The library's own out-of-memory becomes ours, so that it is told as such.
lxw_error Checked(lxw_error e)
{
    // Only a failed allocation is thrown; every other error code is returned for the caller to
    // compare.
    if (e == LXW_ERROR_MEMORY_MALLOC_FAILED)
        throw std::bad_alloc();
    return e;
}

bool FillWorkbook(lxw_workbook* workbook, const PreparedReport& report);

bool WriteWorkbook(const PreparedReport& report, const QByteArray& path)
{
    // The library prints its numbers (cell values, widths, margins) with
    // printf: under the user's locale a sheet would hold "104,3".
    const ThreadCLocale cNumbers;
    ::operator delete(::operator new(ReportLimits::WorkbookStartBytes));
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw std::bad_alloc(); // its only failure
    bool filled = false;
    try {
        filled = FillWorkbook(workbook, report);
    } catch (...) {
        // When filling throws, the workbook is freed without being closed, so no file is written.
        lxw_workbook_free(workbook); // nothing written
        throw;
    }
    // The workbook is closed even when filling failed, because close writes the file and frees the
    // workbook. The result is true only if both steps succeeded.
    const lxw_error closed = Checked(workbook_close(workbook));
    return filled && closed == LXW_NO_ERROR;
}

bool FillWorkbook(lxw_workbook* workbook, const PreparedReport& report)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Zestawienie żerdzi");
    if (!sheet)
        throw std::bad_alloc(); // a valid name: only the memory can fail
    XlsxFormats formats(workbook, report.Pages.front().Template->FontName);
    bool ok = true;

    // Column widths from the widest table of the first page.
    const ReportTable* widest = nullptr;
    // Ties keep the first table with the most columns, because the comparison is strict.
    for (const ReportTable& table : report.Pages.front().Template->Tables)
        if (!widest || table.Columns.size() > widest->Columns.size())
            widest = &table;
    if (widest)
        for (std::size_t c = 0; c < widest->Columns.size(); ++c)
            ok = ok && Checked(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                                    ColumnWidthFromMm(widest->Columns[c]), nullptr)) == LXW_NO_ERROR;

    const int count = report.PageCount();
    lxw_row_t r = 0;
    // Indexed by cell position, so a row's cell count has to stay within ReportLimits::Columns.
    std::vector<QString> texts(static_cast<std::size_t>(ReportLimits::Columns));
    for (int index = 0; ok && index < count; ++index) {
        const PreparedReport::Page& page = report.Pages[std::size_t(index)];
        for (const ReportTable& table : page.Template->Tables) {
            for (const ReportRow& row : table.Rows) {
                // Cells that show one variable take it as it is; others are texts.
                bool empty = true;
                for (std::size_t c = 0; c < row.Cells.size(); ++c) {
                    const int sole = row.Cells[c].SoleVariable();
                    // A cell that is exactly one numeric variable counts as content even though it
                    // has no text. A sole variable that is Null or Empty gives no text, so heading
                    // and blank listing rows can come out empty.
                    if (sole >= 0 && page.Variables.at(sole).IsNumber()) {
                        texts[c].clear();
                        empty = false;
                    } else {
                        texts[c] = sole >= 0 ? QString() : Resolve(row.Cells[c], page.Variables, index, count);
                        empty = empty && texts[c].isEmpty();
                    }
                }
                if (empty)
                    continue; // empty lines are not exported
                // The sheet row `r` advances only for rows that are written, and it runs on across
                // pages. A listing that would pass the library's last row fails.
                if (r >= LXW_ROW_MAX)
                    return false;
                // Rows near the default height keep it: a height on each of
                // thousands of rows only makes the sheet longer.
                const double height = RowHeightFromMm(row.Height);
                // With the library's default of 15 points, a 5 mm row (14.17 points) keeps the
                // default, while a 7 mm row (19.84 points) gets its own height.
                if (std::abs(height - LXW_DEF_ROW_HEIGHT) >= 1.0)
                    ok = ok && Checked(worksheet_set_row(sheet, r, height, nullptr)) == LXW_NO_ERROR;
                for (std::size_t c = 0; ok && c < row.Cells.size(); ++c) {
                    const lxw_col_t col = lxw_col_t(c);
                    const int sole = row.Cells[c].SoleVariable();
                    const ReportValue* value = sole >= 0 ? &page.Variables.at(sole) : nullptr;
                    lxw_error e;
                    // A numeric sole variable is written as a number in its own format. Otherwise
                    // the cell gets its text, or a blank cell that still carries the row's border
                    // and fill.
                    if (value && value->IsNumber())
                        e = worksheet_write_number(sheet, r, col, value->Value, formats.get(row, value->Format));
                    else if (!texts[c].isEmpty())
                        e = worksheet_write_string(sheet, r, col, texts[c].toUtf8().constData(),
                                                   formats.get(row, ReportNumberFormat::Text));
                    else
                        e = worksheet_write_blank(sheet, r, col, formats.get(row, ReportNumberFormat::Text));
                    // The first failed write ends this row's loop and, through `ok`, every later
                    // page.
                    ok = Checked(e) == LXW_NO_ERROR;
                }
                ++r;
            }
        }
    }
    return ok;
}

} // namespace

bool WriteReportXlsx(const PreparedReport& report, const QString& fileName, QString* error)
{
    // The library writes to a file of its own; the target gets the bytes in one
    // atomic save, so a failure never leaves a half-written workbook there.
    QByteArray bytes;
    bool made = false;
    if (!report.Pages.empty()) {
        // The folder goes in a step of its own: QTemporaryDir's destructor
        // would remove it inside a destructor, which out of memory fails. Its
        // one file goes first, so that the folder need not be read.
        QTemporaryDir scratch;
        // The folder is not auto-removed; removeScratch deletes the staged file, then the empty
        // folder, and falls back to QTemporaryDir::remove only when rmdir fails.
        scratch.setAutoRemove(false);
        const QString staged = scratch.filePath(QStringLiteral("zestawienie.xlsx"));
        auto removeScratch = [&] {
            QFile::remove(staged);
            if (!QDir().rmdir(scratch.path()))
                scratch.remove();
        };
        try {
            // Each step runs only if the one before succeeded: a valid folder, a complete
            // workbook, then reading back no more than ReportLimits::WorkbookBytes.
            made = scratch.isValid() && WriteWorkbook(report, QFile::encodeName(staged))
                && ReadWholeFile(staged, bytes, ReportLimits::WorkbookBytes);
        } catch (...) {
            // Cleanup runs on both paths, and the exception still reaches the caller.
            removeScratch();
            throw;
        }
        removeScratch();
    }
    return PlaceReportBytes(fileName, made, bytes, error);
}
