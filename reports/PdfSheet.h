#pragma once
// One-page PDF sheets of a view at the scale of the sheet: one sheet unit
// (0.1 mm) is 0.1 mm on the page. The page is sized from the view's extents in
// pixels at zoom 1 plus 30 pixels on each side at 0.26458 mm per pixel; the
// sheet origin lies one such margin (7.9374 mm) in from the bottom-left corner,
// x to the right and y upwards, so the extra room (the drawing takes only
// 0.23516 mm per pixel) lies at the right and top edges.
//
// The page is drawn through the element painter's canvas: canvas units are
// sheet units with the sheet origin at (0, 0). A sheet made on a canvas of the
// caller's (a test's recording canvas) writes no document.

#include "drawing/ElementPainter.h"
#include "drawing/GElement.h"
#include "drawing/PaintCanvas.h"

#include <QByteArray>
#include <QPagedPaintDevice>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class QBuffer;
class QPdfWriter;

// The version every PDF of the program declares: the highest Qt's writer makes.
inline constexpr QPagedPaintDevice::PdfVersion PdfFileVersion = QPagedPaintDevice::PdfVersion_1_6;

inline constexpr double PdfMillimetresPerPixel = 0.26458;
inline constexpr int PdfMarginPixels = 30;
inline constexpr double PdfMarginMm = PdfMarginPixels * PdfMillimetresPerPixel;
// The largest side of a PDF page (200 inches), millimetres.
inline constexpr int PdfMaxPageMm = 5080;
// The faces a sheet's texts are written in: "Arial Narrow" and its bold,
// italic and bold italic, served by this family.
inline constexpr const char* PdfTextFamily = "Liberation Sans Narrow";

// The page of a view of widthPx x heightPx pixels at zoom 1: the media box in
// whole points, and each side in millimetres rounded to whole millimetres (the
// figure the 5080 mm limit is judged on).
struct PdfPageSize {
    int WidthPt = 0;
    int HeightPt = 0;
    int WidthMm = 0;
    int HeightMm = 0;
    friend bool operator==(const PdfPageSize&, const PdfPageSize&) = default;
};
PdfPageSize PdfPageSizeFor(int widthPx, int heightPx);

// Why no sheet was made.
enum class PdfSheetProblem {
    None,
    TooWide,     // WidthMm above 5080
    TooHigh,     // HeightMm above 5080
    FontMissing, // a face of PdfTextFamily is not installed
    WriterFailed // the document could not be started
};
PdfSheetProblem PdfPageProblem(const PdfPageSize& page);
// The four faces of `family` are installed.
bool PdfFacesInstalled(const QString& family);

class PdfSheet {
public:
    ~PdfSheet();
    PdfSheet(const PdfSheet&) = delete;
    PdfSheet& operator=(const PdfSheet&) = delete;

    const PdfPageSize& Page() const { return m_page; }
    PaintCanvas& Canvas() { return *m_canvas; }
    // The painter's settings (sheet units per pixel, layer colours); the
    // caller may set them before drawing.
    ElementPaintSettings Settings;

private:
    PdfSheet() = default;
    friend std::unique_ptr<PdfSheet> CreatePdfSheet(int, int, PdfSheetProblem&, QPoint);
    friend std::unique_ptr<PdfSheet> CreatePdfSheet(int, int, PaintCanvas&, PdfSheetProblem&);
    friend bool SavePdfSheet(std::unique_ptr<PdfSheet>, const QString&);
    bool finish(QByteArray& bytes);

    PdfPageSize m_page;
    PaintCanvas* m_canvas = nullptr;
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<DocumentPainter> m_painter;
    std::unique_ptr<QPainterCanvas> m_ownCanvas;
};

// Qt's PDF writer leaves a stream empty when its compressor gets no memory,
// and says so only on the log: such a document throws std::bad_alloc here.
void CheckPdfStreams(const QByteArray& document);

// The document with its one page for a view of widthPx x heightPx pixels;
// null (with the problem) when a side would pass 5080 mm or a face is missing.
// The page is exactly its computed size with no margins. `origin` is the
// sheet point that lies one margin in from the bottom-left corner: the
// sheet origin, or the lower-left corner of extents that reach below 0.
std::unique_ptr<PdfSheet> CreatePdfSheet(int widthPx, int heightPx, PdfSheetProblem& problem,
                                         QPoint origin = QPoint());
// The same page drawn onto `canvas` (not owned); no document is made.
std::unique_ptr<PdfSheet> CreatePdfSheet(int widthPx, int heightPx, PaintCanvas& canvas, PdfSheetProblem& problem);

// Draws the elements in list order, later ones over earlier ones, with the
// page rules of the element painter; texts are lifted by textLiftMm.
void DrawElementsToPdfPage(PdfSheet& sheet, const std::vector<GElement>& elements, double textLiftMm);
// The same with other page rules (widths, marks) for the caller's own elements.
void DrawElementsToPdfPage(PdfSheet& sheet, const std::vector<GElement>& elements,
                           const ElementPaintSettings& settings);

// Ends the document and writes it to the file in one safe step; false when
// the document or the file could not be written (no file is left behind, an
// old one stays as it was). A sheet on a caller's canvas writes nothing. Out
// of memory, std::bad_alloc comes out of the drawing steps and out of this
// one; a sheet that goes unsaved writes nothing.
bool SavePdfSheet(std::unique_ptr<PdfSheet> sheet, const QString& fileName);
