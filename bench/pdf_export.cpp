// The section view's PDF export of a background of 100,000 lines, polylines
// and arcs (some dashed; no rods), beside a bare QPdfWriter that draws the same segments
// with the same pens on a page of the same size and writes its file. Both
// write to a temporary folder. Prints the times and, last,
// "pdf export: ours/bare R" (goal: at most 1.5).

#include "BenchBore.h"
#include "BenchDrawing.h"

#include "drawing/Colors.h"
#include "drawing/Numbers.h"
#include "model/Document.h"
#include "reports/PdfSheet.h"
#include "reports/ViewExports.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int ElementCount = 100000;
constexpr double SheetW = 40000.0; // 4 m: within the page limit
constexpr double SheetH = 20000.0;

// What the bare writer draws, prepared before the clock starts.
struct BareItem {
    QPen pen;
    std::vector<QLineF> lines;
};

std::vector<BareItem> BareItems(const std::vector<GElement>& elements)
{
    std::vector<BareItem> items;
    items.reserve(elements.size());
    for (const GElement& e : elements) {
        BareItem item;
        item.pen = QPen(QColor(ColorToGdiPlusColor(e.LineColor)), e.LineWidth * 6.0,
                        e.LineStyle == lsDash ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        for (std::size_t k = 1; k < e.Points.size(); ++k)
            item.lines.emplace_back(e.Points[k - 1].x, e.Points[k - 1].y, e.Points[k].x, e.Points[k].y);
        items.push_back(std::move(item));
    }
    return items;
}

void BareExport(const std::vector<BareItem>& items, const PdfPageSize& page, const QString& fileName)
{
    QPdfWriter writer(fileName);
    const QPageSize size(QSizeF(page.WidthPt, page.HeightPt), QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point, QMarginsF()));
    QPainter p(&writer);
    const double perMm = writer.resolution() / 25.4;
    const double heightMm = page.HeightPt * 25.4 / 72.0;
    p.setTransform(QTransform(0.1 * perMm, 0, 0, -0.1 * perMm, PdfMarginMm * perMm, (heightMm - PdfMarginMm) * perMm));
    p.setRenderHint(QPainter::Antialiasing);
    const QPen* last = nullptr;
    for (const BareItem& item : items) {
        if (!last || item.pen != *last) {
            p.setPen(item.pen);
            last = &item.pen;
        }
        p.drawLines(item.lines.data(), int(item.lines.size()));
    }
    p.end();
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a platform; without a display the offscreen one.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Document doc;
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = true;
    doc.Project.Background.Vector = MakePlanDrawing(ElementCount, SheetW, SheetH, false);
    const std::vector<BareItem> bare = BareItems(doc.Project.Background.Vector.Elements);
    const PdfPageExtents extents = SectionPdfExtents(doc);
    const PdfPageSize page = PdfPageSizeFor(extents.WidthPx, extents.HeightPx);

    const QString oursFile = dir.filePath(QStringLiteral("ours.pdf"));
    const QString bareFile = dir.filePath(QStringLiteral("bare.pdf"));
    bool written = true;
    const double ours = BestMillisPerRun(1, [&] { written = ExportSectionPdf(doc, oursFile).Written && written; });
    const double plain = BestMillisPerRun(1, [&] { BareExport(bare, page, bareFile); });
    if (!written) {
        std::printf("the export failed\n");
        return 1;
    }
    std::printf("elements: %d, page %d x %d pt\n", ElementCount, page.WidthPt, page.HeightPt);
    std::printf("ours: %8.1f ms (%lld bytes)\n", ours, static_cast<long long>(QFile(oursFile).size()));
    std::printf("bare: %8.1f ms (%lld bytes)\n", plain, static_cast<long long>(QFile(bareFile).size()));
    std::printf("pdf export: ours/bare %.2f\n", ours / plain);
    return 0;
}
