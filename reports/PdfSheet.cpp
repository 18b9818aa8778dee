/*
 * Builds one-page PDF documents in memory. CreatePdfSheet sizes the page from pixel extents and
 * checks it against the 5080 mm limit and the four text faces. It then chains a QBuffer over
 * m_bytes, a QPdfWriter on that buffer, a DocumentPainter on the writer and a QPainterCanvas on
 * that painter, whose transform maps sheet units to device units. DrawElementsToPdfPage paints
 * through the sheet's canvas. SavePdfSheet ends the canvas, then the painter, then the buffer,
 * checks the bytes for empty streams and writes them to the file. A sheet made on a caller's
 * canvas has no writer, so the same calls produce no document.
 */
#include "reports/PdfSheet.h"

#include "drawing/Numbers.h"
#include "drawing/TextIO.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <new>
#include <string_view>

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;

// One side of the page: whole points from the millimetres taken as a single,
// and the millimetres rounded.
void PageSide(int px, int& points, int& mm)
{
    // The pixel extent gets a 30-pixel margin on both sides. For example, 1000 px gives (1000 +
    // 60) * 0.26458 = 280.4548 mm, which is 280 mm and about 794.99, so 795, points.
    const double exactMm = (double(px) + 2.0 * PdfMarginPixels) * PdfMillimetresPerPixel;
    points = nearest(double(float(exactMm)) * PointsPerInch / MmPerInch);
    // The millimetre figure is rounded from the double, while the points come from the
    // single-precision value, so the two can rest on slightly different lengths.
    mm = nearest(exactMm);
}

} // namespace

PdfPageSize PdfPageSizeFor(int widthPx, int heightPx)
{
    PdfPageSize page;
    PageSide(widthPx, page.WidthPt, page.WidthMm);
    PageSide(heightPx, page.HeightPt, page.HeightMm);
    return page;
}

// Width is tested first, so a page too large both ways reports TooWide. The test uses rounded
// millimetres, so 5080.4 mm rounds to 5080 and passes.
PdfSheetProblem PdfPageProblem(const PdfPageSize& page)
{
    if (page.WidthMm > PdfMaxPageMm)
        return PdfSheetProblem::TooWide;
    if (page.HeightMm > PdfMaxPageMm)
        return PdfSheetProblem::TooHigh;
    return PdfSheetProblem::None;
}

// An unknown family yields an empty style list and so false. Style names are compared without
// regard to case.
bool PdfFacesInstalled(const QString& family)
{
    const QStringList styles = QFontDatabase::styles(family);
    for (const char* face : {"Regular", "Bold", "Italic", "Bold Italic"})
        if (!styles.contains(QLatin1String(face), Qt::CaseInsensitive))
            return false;
    return true;
}

PdfSheet::~PdfSheet() = default;

void CheckPdfStreams(const QByteArray& document)
{
    // Compressed, even an empty content takes a few bytes.
    if (document.contains("stream\n\nendstream"))
        throw std::bad_alloc();
}

// The canvas draws through the painter, so it is ended and destroyed before the painter ends. The
// streams are checked only when the painter ended, and a std::bad_alloc from that check leaves
// this method. A sheet without a painter gives false.
bool PdfSheet::finish(QByteArray& bytes)
{
    if (m_ownCanvas)
        m_ownCanvas->End();
    m_ownCanvas.reset();
    const bool ended = m_painter && m_painter->End();
    if (m_buffer)
        m_buffer->close();
    bytes = m_bytes;
    if (ended)
        CheckPdfStreams(bytes);
    return ended && !bytes.isEmpty();
}

std::unique_ptr<PdfSheet> CreatePdfSheet(int widthPx, int heightPx, PdfSheetProblem& problem, QPoint origin)
{
    const PdfPageSize page = PdfPageSizeFor(widthPx, heightPx);
    problem = PdfPageProblem(page);
    if (problem != PdfSheetProblem::None)
        return nullptr;
    if (!PdfFacesInstalled(QString::fromLatin1(PdfTextFamily))) {
        problem = PdfSheetProblem::FontMissing;
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<PdfSheet> sheet(new PdfSheet);
    sheet->m_page = page;
    // The buffer and writer point into the sheet's own members; the sheet lives on the heap, so
    // those addresses stay fixed while it is moved around by its unique_ptr.
    sheet->m_buffer = std::make_unique<QBuffer>(&sheet->m_bytes);
    sheet->m_buffer->open(QIODevice::WriteOnly);
    sheet->m_writer = std::make_unique<QPdfWriter>(sheet->m_buffer.get());
    QPdfWriter& writer = *sheet->m_writer;
    writer.setPdfVersion(PdfFileVersion);
    // Exactly the computed size: a near standard size must not be taken for it.
    const QPageSize size(QSizeF(page.WidthPt, page.HeightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, QMarginsF()));
    sheet->m_painter = std::make_unique<DocumentPainter>();
    // On failure the half-built sheet is destroyed with its buffer and writer.
    if (!sheet->m_painter->begin(&writer)) {
        problem = PdfSheetProblem::WriterFailed;
        return nullptr;
    }
    QPainter& painter = sheet->m_painter->painter();
    // Hatch patterns follow the brush's own transform, which spaces them as on
    // the screen; the writer would otherwise lay them in its device units
    // (1200 dpi), a grey of lines a fifth of a millimetre apart.
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    // Sheet units (0.1 mm, y upwards from `origin`) to the writer's device
    // units (y downwards from the top of the page).
    const double perMm = writer.resolution() / MmPerInch;
    // Taken from the whole points actually set as the media box, not from HeightMm, so the flip
    // matches the real page edge.
    const double pageHeightMm = page.HeightPt * MmPerInch / PointsPerInch;
    painter.setTransform(QTransform(0.1 * perMm, 0, 0, -0.1 * perMm, (PdfMarginMm - 0.1 * origin.x()) * perMm,
                                    (pageHeightMm - PdfMarginMm + 0.1 * origin.y()) * perMm));
    // m_canvas points at the owned canvas, so Canvas() serves both kinds of sheet alike.
    sheet->m_ownCanvas = std::make_unique<QPainterCanvas>(painter);
    sheet->m_canvas = sheet->m_ownCanvas.get();
    return sheet;
}

std::unique_ptr<PdfSheet> CreatePdfSheet(int widthPx, int heightPx, PaintCanvas& canvas, PdfSheetProblem& problem)
{
    const PdfPageSize page = PdfPageSizeFor(widthPx, heightPx);
    problem = PdfPageProblem(page);
    if (problem != PdfSheetProblem::None)
        return nullptr;
    std::unique_ptr<PdfSheet> sheet(new PdfSheet);
    sheet->m_page = page;
    sheet->m_canvas = &canvas;
    return sheet;
}

void DrawElementsToPdfPage(PdfSheet& sheet, const std::vector<GElement>& elements, double textLiftMm)
{
    // Works on a copy of Settings. The lift goes into sheet units: 1.5 mm becomes 15.
    ElementPaintSettings settings = sheet.Settings;
    settings.Page.TextLift = textLiftMm * 10.0;
    settings.Page.LineWidthUnit = settings.SheetUnitsPerPixel;
    DrawElementsToPdfPage(sheet, elements, settings);
}

void DrawElementsToPdfPage(PdfSheet& sheet, const std::vector<GElement>& elements,
                           const ElementPaintSettings& settings)
{
    ElementPainter painter(sheet.Canvas(), settings);
    painter.DrawPage(elements);
    painter.End();
}

// Consumes the sheet. A null sheet gives false; a sheet on a caller's canvas gives true and writes
// no file.
bool SavePdfSheet(std::unique_ptr<PdfSheet> sheet, const QString& fileName)
{
    if (!sheet)
        return false;
    if (!sheet->m_writer)
        return true;
    QByteArray bytes;
    if (!sheet->finish(bytes))
        return false;
    // The sheet, with its writer, painter and buffer, is freed before the file is written; `bytes`
    // keeps the document.
    sheet.reset();
    return SaveFileAtomically(fileName, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
