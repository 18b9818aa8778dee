// The section view's PDF export of a background of 100,000 lines, polylines
// and arcs (no rods), beside a bare QPdfWriter that draws the same segments
// with the same pens on a page of the same size and writes its file. Both
// write to a temporary folder. Prints the times and, last,
// "pdf export: ours/bare R" (goal: at most 1.5).

#include "BenchBore.h"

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

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int ElementCount = 100000;
constexpr double SheetW = 40000.0; // 4 m: within the page limit
constexpr double SheetH = 20000.0;
constexpr int LayerRun = 40;

std::vector<GElement> MakeBackground()
{
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> ux(0.0, SheetW), uy(0.0, SheetH), unit(0.0, 1.0);
    auto size = [&] { return 20.0 * std::pow(100.0, unit(rng)); };
    const TColor palette[] = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x808080, 0x800080};
    std::vector<GElement> elements;
    elements.reserve(ElementCount);
    for (int i = 0; i < ElementCount; ++i) {
        GElement e;
        e.Reset();
        // Runs of one layer (colour, width), as CAD files list their entities.
        const int layer = (i / LayerRun) % 23;
        e.LineColor = palette[layer % 6];
        e.LineWidth = layer % 7 == 0 ? 2 : 1;
        const double x = ux(rng), y = uy(rng), s = size();
        const int kind = i % 3;
        if (kind == 0) {
            e.Kind = ekLine;
            const double a = unit(rng) * 2 * std::numbers::pi;
            e.Points = {{x, y, 0}, {x + s * std::cos(a), y + s * std::sin(a), 0}};
        } else if (kind == 1) {
            e.Kind = ekPolyline;
            const int n = 3 + int(unit(rng) * 6);
            double px = x, py = y;
            for (int k = 0; k < n; ++k) {
                e.Points.push_back({px, py, 0});
                px += s / n * (0.5 + unit(rng));
                py += s / n * (unit(rng) - 0.5);
            }
        } else {
            e.Kind = ekArc;
            const int n = 9 + int(unit(rng) * 16);
            const double a0 = unit(rng) * 360.0, span = 30.0 + unit(rng) * 300.0, r = s * 0.5;
            for (int k = 0; k < n; ++k) {
                const double a = (a0 + span * k / (n - 1)) * std::numbers::pi / 180.0;
                e.Points.push_back({x + r * std::cos(a), y + r * std::sin(a), 0});
            }
        }
        e.UpdateBounds();
        elements.push_back(std::move(e));
    }
    return elements;
}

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
        item.pen = QPen(QColor(ColorToGdiPlusColor(e.LineColor)), e.LineWidth * 6.0, Qt::SolidLine, Qt::FlatCap,
                      Qt::MiterJoin);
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
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Document doc;
    doc.Background.HasVector = true;
    doc.Background.VectorShown = true;
    doc.Background.Vector.Elements = MakeBackground();
    const std::vector<BareItem> bare = BareItems(doc.Background.Vector.Elements);
    int widthPx = 0, heightPx = 0;
    SectionPdfExtents(doc, widthPx, heightPx);
    const PdfPageSize page = PdfPageSizeFor(widthPx, heightPx);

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
