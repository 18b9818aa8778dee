/*
 * Builds the PDF exports of the section and profile views and the profile's DXF. For the section,
 * StageSectionRods turns each visible layer's rods into line and joint-mark elements.
 * SectionPdfExtents widens the computed section extents to take in the vector background and every
 * visible rod. DrawSectionPage paints the background, then the rods, then the white-boxed rod
 * numbers, so the numbers lie on top. ExportPage is the shared path: page size from pixel extents,
 * a sheet created, the document's paint settings applied, the view drawn, the sheet saved.
 */
#include "reports/ViewExports.h"

#include "drawing/ArcGeometry.h"
#include "drawing/DxfWriter.h"
#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"
#include "model/NodeRodPainting.h"
#include "model/ViewExtents.h"

#include <algorithm>

namespace {

constexpr TColor White = 0xFFFFFF;
// A number's baseline lies this far below the rod's midpoint, and its white
// box reaches this high above the baseline (sheet units).
constexpr double NumberDrop = 10.0;
constexpr double NumberBoxHeight = 20.0;
constexpr int NumberPoints = 10;

// A two-point line from the rod's start node to its end node, width 2 in the sheet's line units,
// solid and unfilled.
GElement RodLine(const TOdcinek& rod, TColor color)
{
    GElement e;
    e.Kind = ekLine;
    e.Points = {DPunkt{double(rod.StartNode.X), double(rod.StartNode.Y)},
                DPunkt{double(rod.EndNode.X), double(rod.EndNode.Y)}};
    e.LineWidth = 2;
    e.LineStyle = lsSolid;
    e.LineColor = color;
    e.FillStyle = fsClear;
    return e;
}

// The mark's State carries the layer index and its fill uses the layer colour.
GElement JointMark(const TWezel& node, int layer, TColor color)
{
    GElement e;
    e.Kind = ekRodJoint;
    e.State = layer;
    e.Centre = DPunkt{double(node.X), double(node.Y)};
    e.FillColor = color;
    return e;
}

// Only the X and Y coordinates are compared.
bool SamePlace(const TWezel& a, const TWezel& b) { return a.X == b.X && a.Y == b.Y; }

} // namespace

std::vector<GElement> StageSectionRods(const Document& doc)
{
    std::vector<GElement> staged;
    for (int layer = 0; layer < RodLayerCount; ++layer) {
        if (doc.Settings.LayerHidden[std::size_t(layer)])
            continue;
        const RodLayer& rods = doc.Rods(layer);
        std::vector<const TOdcinek*> order;
        order.reserve(rods.size());
        for (const auto& rod : rods)
            order.push_back(rod.get());
        // Rods are staged by number; rods sharing a number keep their stored order.
        std::stable_sort(order.begin(), order.end(),
                         [](const TOdcinek* a, const TOdcinek* b) { return a->Number < b->Number; });
        const TColor color = doc.LayerColor(layer);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const TOdcinek& rod = *order[i];
            staged.push_back(RodLine(rod, color));
            staged.push_back(JointMark(rod.StartNode, layer, color));
            // The next rod's start mark covers a shared node after both lines.
            const bool continued = i + 1 < order.size() && SamePlace(order[i + 1]->StartNode, rod.EndNode);
            if (!continued)
                staged.push_back(JointMark(rod.EndNode, layer, color));
        }
    }
    return staged;
}

ElementPaintSettings SectionRodRules(const ElementPaintSettings& settings)
{
    // Works on a copy, so the caller's settings are left unchanged.
    ElementPaintSettings rules = settings;
    rules.Page.LineWidthUnit = 5;
    rules.JointMarkDiameter = 10.0;
    rules.JointMarkRim = 1.0;
    return rules;
}

PdfPageExtents SectionPdfExtents(Document& doc)
{
    // Recomputes doc.Section before reading it; this and UstalMinMax on the background are why the
    // document is not const.
    ComputeSectionExtents(doc);
    double w = doc.Section.Width, h = doc.Section.Height, minX = doc.Section.MinX, minY = doc.Section.MinY;
    // Each point is tried both as the maximum (w, h) and as the minimum (minX, minY). The
    // background's Width and Height are therefore treated as far-corner coordinates.
    auto widen = [&](double x, double y) {
        w = std::max(w, x);
        h = std::max(h, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    };
    GGrafika& background = doc.Project.Background.Vector;
    if (doc.Project.Background.HasVector && !background.Elements.empty()) {
        background.UstalMinMax();
        widen(background.Width, background.Height);
        widen(background.Min.x, background.Min.y);
    }
    for (int layer = 0; layer < RodLayerCount; ++layer) {
        if (doc.Settings.LayerHidden[std::size_t(layer)])
            continue;
        for (const auto& rod : doc.Rods(layer)) {
            widen(rod->StartNode.X, rod->StartNode.Y);
            widen(rod->EndNode.X, rod->EndNode.Y);
        }
    }
    // A non-positive scale falls back to the default, so the divisions below never use zero.
    const double upp = doc.SheetUnitsPerPixel > 0 ? doc.SheetUnitsPerPixel : DefaultSheetUnitsPerPixel;
    PdfPageExtents page;
    page.Origin = QPoint(nearest(minX), nearest(minY));
    // The pixel size is never smaller than the computed view's. With minX 100, w 2100 and 2 units
    // per pixel, the span is (2100 − 100) / 2 = 1000 pixels.
    page.WidthPx = std::max(doc.Section.WidthPx, nearest((double(nearest(w)) - page.Origin.x()) / upp));
    page.HeightPx = std::max(doc.Section.HeightPx, nearest((double(nearest(h)) - page.Origin.y()) / upp));
    return page;
}

void DrawSectionRodNumbers(PdfSheet& sheet, const Document& doc)
{
    if (doc.Settings.RodNumbersHidden)
        return;
    const PageRules& rules = sheet.Settings.Page;
    PaintCanvas& canvas = sheet.Canvas();
    canvas.save();
    canvas.setAntialiasing(true);
    PenSpec boxPen;
    boxPen.color = White;
    boxPen.width = 1.0; // 0.1 mm
    for (int layer = 0; layer < RodLayerCount; ++layer) {
        if (doc.Settings.LayerHidden[std::size_t(layer)])
            continue;
        const TColor color = doc.LayerColor(layer);
        for (const auto& rod : doc.Rods(layer)) {
            // A rod without a number would get a box of no width: a white stroke over its line.
            if (rod->Number == 0)
                continue;
            const QString text = QString::number(rod->Number);
            const TWezel& a = rod->StartNode;
            const TWezel& b = rod->EndNode;
            // The label starts at the rod's midpoint, shifted left by RodLabelOffset for its
            // number, with its baseline NumberDrop from the midpoint.
            const double x = (double(b.X) - a.X) * 0.5 + a.X - RodLabelOffset(rod->Number);
            const double y = (double(b.Y) - a.Y) * 0.5 + a.Y - NumberDrop;
            const double w = TextWidthInFont(text, QStringLiteral("Arial Narrow"), 40, false, 200, 0);
            const QPointF box[4] = {{x, y + NumberBoxHeight}, {x + w, y + NumberBoxHeight}, {x + w, y}, {x, y}};
            canvas.setPen(boxPen);
            canvas.setBrush(BrushSpec{BrushKind::Solid, White, 255, 0, White});
            // The box is filled and then stroked in white, so it hides the rod line under the
            // number.
            canvas.fillPolygon(box, 4);
            canvas.strokePolygon(box, 4);
            TextSpec t;
            t.anchor = TextAnchor::Baseline;
            t.topLeft = QPointF(x, y);
            t.text = text;
            t.fontName = QString::fromLatin1(rules.FontName);
            // The number is drawn at 10 points in the sheet's own units, in the layer colour.
            t.emSize = NumberPoints * rules.CanvasUnitsPerPoint;
            t.weight = 400;
            t.color = color;
            canvas.drawText(t);
        }
    }
    canvas.restore();
}

void DrawSectionPage(PdfSheet& sheet, const Document& doc)
{
    // The order is background, then rods, then numbers, so each drawing covers the one before it.
    if (doc.Project.Background.HasVector && !doc.Project.Background.Vector.Elements.empty())
        DrawElementsToPdfPage(sheet, doc.Project.Background.Vector.Elements, SectionTextLiftMm);
    const std::vector<GElement> rods = StageSectionRods(doc);
    if (!rods.empty())
        DrawElementsToPdfPage(sheet, rods, SectionRodRules(sheet.Settings));
    DrawSectionRodNumbers(sheet, doc);
}

namespace {

ViewPdfOutcome ExportPage(const Document& doc, const PdfPageExtents& extents, const QString& fileName,
                          void (*draw)(PdfSheet&, const Document&))
{
    ViewPdfOutcome out;
    out.Page = PdfPageSizeFor(extents.WidthPx, extents.HeightPx);
    // out.Problem is handed to CreatePdfSheet. When no sheet is made, the outcome returns with
    // Written unset but Page already filled.
    std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(extents.WidthPx, extents.HeightPx, out.Problem, extents.Origin);
    if (!sheet)
        return out;
    sheet->Settings = PaintSettingsOf(doc);
    draw(*sheet, doc);
    out.Written = SavePdfSheet(std::move(sheet), fileName);
    return out;
}

void DrawProfilePage(PdfSheet& sheet, const Document& doc)
{
    if (!doc.Project.ProfileDrawing.Elements.empty())
        DrawElementsToPdfPage(sheet, doc.Project.ProfileDrawing.Elements, 0.0);
}

} // namespace

ViewPdfOutcome ExportSectionPdf(Document& doc, const QString& fileName)
{
    return ExportPage(doc, SectionPdfExtents(doc), fileName, DrawSectionPage);
}

ViewPdfOutcome ExportProfilePdf(Document& doc, const QString& fileName)
{
    ComputeProfileExtents(doc);
    const ViewState& p = doc.Profile;
    // The profile's page comes straight from its recomputed pixel size and minimum corner, with no
    // widening.
    return ExportPage(doc, PdfPageExtents{p.WidthPx, p.HeightPx, QPoint(p.MinX, p.MinY)}, fileName, DrawProfilePage);
}

bool ExportProfileDxfFile(Document& doc, const QString& fileName, QString* error)
{
    RecalcArcs(doc.Project.ProfileDrawing);
    // The handle counter is reset before each export, so every profile DXF numbers its handles
    // from the same start.
    DxfHandleCounter = ProfileDxfHandleStart;
    ComputeProfileExtents(doc);
    const ViewState& p = doc.Profile;
    // The DXF takes the view's sheet-unit extents (Width, Height), not its pixel size.
    return ExportProfileDxf(fileName, doc.ProgramDir, doc.Project.ProfileDrawing, DxfExtents{double(p.Width), double(p.Height), double(p.MinX), double(p.MinY)},
                            error);
}
