// The PDF sheets of the views: the page size and its limit, what the element
// painter draws on a page (recorded), the section's rods and numbers, and the
// written files as poppler, qpdf and ezdxf read them.

#include "common/RecordingCanvas.h"
#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/TestSupport.h"
#include "drawing/DxfWriter.h"
#include "drawing/ElementBlock.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"
#include "model/Document.h"
#include "model/NodeRodPainting.h"
#include "model/ProfileGeneration.h"
#include "reports/PdfSheet.h"
#include "reports/ViewExports.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using Op = RecordingCanvas::Op;

GElement Text(double x, double y, const QString& text, int height, int weight, int italic, int orientation = 0)
{
    GElement e = MakeElement(ekText, {DPunkt{x, y}});
    e.Text = text;
    e.TextHeight = height;
    e.TextHeightReal = height;
    e.FontWeight = weight;
    e.Italic = italic;
    e.Orientation = orientation;
    e.LineColor = 0x0000FF; // red
    return e;
}

// The calls of one element list drawn on a fresh page of 1000 x 300 pixels.
std::vector<RecordingCanvas::Call> Page(const std::vector<GElement>& elements, double textLiftMm = 0.0)
{
    RecordingCanvas canvas;
    PdfSheetProblem problem = PdfSheetProblem::None;
    std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(1000, 300, canvas, problem);
    EXPECT_TRUE(sheet);
    if (!sheet)
        return {};
    DrawElementsToPdfPage(*sheet, elements, textLiftMm);
    EXPECT_TRUE(SavePdfSheet(std::move(sheet), QString()));
    return canvas.calls;
}

// The page as an image at 254 dpi: one pixel is 0.1 mm, a sheet unit.
QImage Render(const QString& pdf, const QString& folder)
{
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    if (RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                 pdf, stem})
        != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

// The pixel of the sheet point (x, y) on a page rendered by Render, whose
// margin corner is the sheet point `origin`.
QRgb At(const QImage& page, double x, double y, QPoint origin = QPoint())
{
    const int px = int(x - origin.x() + PdfMarginMm * 10.0);
    const int py = page.height() - 1 - int(y - origin.y() + PdfMarginMm * 10.0);
    return page.pixel(px, py);
}

bool Near(QRgb c, int r, int g, int b)
{
    return std::abs(qRed(c) - r) < 60 && std::abs(qGreen(c) - g) < 60 && std::abs(qBlue(c) - b) < 60;
}

} // namespace

// ---------------------------------------------------------------- page size

TEST(PdfSheet, PageSizeAndItsLimitOnBothSides)
{
    struct Case {
        int widthPx, heightPx;
        PdfPageSize page;
        PdfSheetProblem problem;
    };
    const Case cases[] = {
        {0, 0, {45, 45, 16, 16}, PdfSheetProblem::None},                 // an empty project
        {1000, 300, {795, 270, 280, 95}, PdfSheetProblem::None},         // 280.4548 x 95.2488 mm
        {19142, 0, {14401, 45, 5080, 16}, PdfSheetProblem::None},        // exactly 5080 mm passes
        {19143, 0, {14402, 45, 5081, 16}, PdfSheetProblem::TooWide},     // 5081 mm
        {0, 19143, {45, 14402, 16, 5081}, PdfSheetProblem::TooHigh},     // the height too
        {19143, 19143, {14402, 14402, 5081, 5081}, PdfSheetProblem::TooWide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthPx << " x " << c.heightPx);
        const PdfPageSize page = PdfPageSizeFor(c.widthPx, c.heightPx);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(PdfPageProblem(page), c.problem);
        RecordingCanvas canvas;
        PdfSheetProblem problem = PdfSheetProblem::None;
        const std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(c.widthPx, c.heightPx, canvas, problem);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(sheet != nullptr, c.problem == PdfSheetProblem::None);
    }
}

// ---------------------------------------------------------------- elements on a page

// A line is as wide on the page as the window shows it at zoom 1 (the page's
// scale): a screen pixel, 0.23516 mm, per unit of its width.
TEST(PdfSheet, LinesAreSegmentsAsWideAsAtZoomOneAtTheirExactPlace)
{
    GElement thin = MakeElement(ekLine, {{10.25, 20.5}, {110.75, 20.5}});
    thin.LineColor = 0xFF0000;
    GElement wide = MakeElement(ekPolyline, {{0, 0}, {100, 0}, {100, 50}});
    wide.LineWidth = 10;
    wide.State = esSelected; // a page shows the normal look, no handles
    const GElement lonely = MakeElement(ekArc, {{5, 5}});
    const auto calls = Page({thin, wide, lonely});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::Lines);
    EXPECT_EQ(calls[0].points, (std::vector<QPointF>{{10.25, 20.5}, {110.75, 20.5}}));
    EXPECT_DOUBLE_EQ(calls[0].pen.width, DefaultSheetUnitsPerPixel); // 0.23516 mm
    EXPECT_EQ(calls[0].pen.color, 0xFF0000u);
    EXPECT_EQ(calls[1].op, Op::Lines);
    EXPECT_EQ(calls[1].points, (std::vector<QPointF>{{0, 0}, {100, 0}, {100, 0}, {100, 50}}));
    EXPECT_DOUBLE_EQ(calls[1].pen.width, 10 * DefaultSheetUnitsPerPixel); // 2.3516 mm
    EXPECT_EQ(calls[1].pen.color, 0u);
}

TEST(PdfSheet, EachElementTakesTheDashStyleOfItsOwnPattern)
{
    struct Case {
        int lineStyle;
        int entries; // of the element's own line type; 0: the normal dashes
        int style;
    };
    const Case cases[] = {
        {lsDash, 0, lsDash},     {lsDash, 2, lsDash},         {lsDash, 4, lsDashDot},
        {lsDash, 6, lsDashDotDot}, {lsDash, 3, lsDash},       {lsDot, 0, lsSolid},
        {lsDashDot, 0, lsSolid}, {lsDashDotDot, 0, lsSolid}, {lsSolid, 4, lsSolid},
    };
    // One page in this order: a pattern that names no style must not keep the
    // style of the element before it.
    std::vector<GElement> elements;
    for (const Case& c : cases) {
        GElement e = MakeElement(ekLine, {{0, double(elements.size()) * 10}, {100, double(elements.size()) * 10}});
        e.LineStyle = c.lineStyle;
        e.CustomDashPattern = std::vector<float>(std::size_t(c.entries), 5.0f);
        e.LineColor = TColor(elements.size()); // one call each
        elements.push_back(e);
    }
    const auto calls = Page(elements);
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].pen.style, cases[i].style);
        EXPECT_TRUE(calls[i].dashes.empty());
    }
    // A closed shape's outline follows the same rule.
    GElement box = MakeElement(ekRectangle, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    box.LineStyle = lsDash;
    box.CustomDashPattern = std::vector<float>(6, 1.0f);
    const auto boxCalls = Page({box});
    ASSERT_FALSE(boxCalls.empty());
    EXPECT_EQ(boxCalls.back().op, Op::StrokePolygon);
    EXPECT_EQ(boxCalls.back().pen.style, lsDashDotDot);
}

TEST(PdfSheet, ClosedShapesAreFilledSolidOrHatchedUnderTheirOutline)
{
    const std::vector<DPunkt> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    struct Case {
        int kind, fillStyle;
        bool filled;
        BrushKind brush;
    };
    const Case cases[] = {
        {ekRectangle, fsSolid, true, BrushKind::Solid},
        {ekPolygon, fsClear, false, BrushKind::Solid},
        {ekEllipse, fsCross, true, BrushKind::Hatch},
        {ekPolygon, fsBDiagonal, true, BrushKind::Hatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " fill " << c.fillStyle);
        GElement e = MakeElement(c.kind, square);
        e.FillStyle = c.fillStyle;
        e.FillColor = 0x00FF00;
        e.LineColor = 0x0000FF;
        e.LineWidth = 2;
        const auto calls = Page({e});
        ASSERT_EQ(calls.size(), c.filled ? 2u : 1u);
        if (c.filled) {
            EXPECT_EQ(calls[0].op, Op::FillPolygon);
            EXPECT_EQ(calls[0].brush.kind, c.brush);
            EXPECT_EQ(calls[0].brush.color, 0x00FF00u);
            if (c.brush == BrushKind::Hatch) // spaced as on the screen at zoom 1
                EXPECT_DOUBLE_EQ(calls[0].brush.patternUnit, DefaultSheetUnitsPerPixel);
            EXPECT_EQ(calls[0].points.size(), 4u);
        }
        EXPECT_EQ(calls.back().op, Op::StrokePolygon);
        EXPECT_EQ(calls.back().pen.color, 0x0000FFu);
        EXPECT_DOUBLE_EQ(calls.back().pen.width, 2 * DefaultSheetUnitsPerPixel);
        EXPECT_EQ(calls.back().points.size(), 4u);
    }
    // Fewer than two points draw nothing.
    EXPECT_TRUE(Page({MakeElement(ekPolygon, {{1, 1}})}).empty());
}

namespace {

// A hatch inside `area` of an image of `fine` pixels to a screen pixel, as
// two spacings and a slant: how often a step of a screen pixel to the right
// and one down go from paper onto a line (one over the spacing across the
// lines, zero along them), and how much more often a line pixel goes on
// down-right than up-right (near 1 for "\\" lines, near -1 for "/" lines,
// near 0 for lines along the axes or crossing ones).
struct HatchLook {
    double AcrossX = 0, AcrossY = 0, Slant = 0;
};

HatchLook LookOf(const QImage& image, const QRect& area, int fine)
{
    auto ink = [&](int x, int y) { return qRed(image.pixel(x, y)) < 200; }; // the lines are blue
    long ontoX = 0, ontoY = 0, inked = 0, downRight = 0, upRight = 0, walked = 0;
    // Steps of a screen pixel: a line is never stepped over.
    for (int y = area.top() + fine; y < area.bottom() - fine; ++y)
        for (int x = area.left(); x < area.right() - fine; ++x) {
            const bool here = ink(x, y);
            ++walked;
            ontoX += !here && ink(x + fine, y);
            ontoY += !here && ink(x, y + fine);
            if (here) {
                ++inked;
                downRight += ink(x + fine, y + fine);
                upRight += ink(x + fine, y - fine);
            }
        }
    if (walked == 0)
        return {};
    return {double(ontoX) / walked, double(ontoY) / walked, inked ? double(downRight - upRight) / double(inked) : 0.0};
}

} // namespace

TEST(PdfSheet, HatchesRunAsOnTheScreenWithTheSameSpacing)
{
    if (!HaveTools({"pdftoppm"}))
        GTEST_SKIP() << "poppler-utils missing";
    const double S = DefaultSheetUnitsPerPixel;
    // The page is looked at with `fine` pixels to a screen pixel at zoom 1
    // (0.23516 mm), so that its thin lines are whole.
    const int fine = 4;
    const double dpi = fine * 25.4 / (S * 0.1);
    const int fills[] = {fsHorizontal, fsVertical, fsFDiagonal, fsBDiagonal, fsCross, fsDiagCross};
    for (int fill : fills) {
        SCOPED_TRACE(fill);
        GElement square = MakeElement(ekPolygon, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
        square.FillStyle = fill;
        square.FillColor = 0xFF0000; // blue
        square.LineColor = 0xFF0000;
        // The middle of the square, sheet 250 .. 750 both ways, in screen pixels
        // from the bottom-left of the square.
        const int side = nearest(500 / S), low = nearest(250 / S), high = nearest(750 / S);

        QImage screen(nearest(1000 / S) + 20, nearest(1000 / S) + 20, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            p.setTransform(QTransform(1.0 / S, 0, 0, -1.0 / S, 0, screen.height()));
            PaintElement(p, square, ElementPaintSettings{}, 0, 0, 1.0);
        }
        const HatchLook onScreen = LookOf(screen, QRect(low, screen.height() - high, side, side), 1);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kreskowanie.pdf"));
        PdfSheetProblem problem = PdfSheetProblem::None;
        std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(nearest(1000 / S), nearest(1000 / S), problem);
        ASSERT_TRUE(sheet);
        DrawElementsToPdfPage(*sheet, {square}, 0.0);
        ASSERT_TRUE(SavePdfSheet(std::move(sheet), file));
        const QString stem = dir.filePath(QStringLiteral("strona"));
        ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi, 'f', 4),
                                                       QStringLiteral("-png"), QStringLiteral("-singlefile"), file, stem}),
                  0);
        const QImage page(stem + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        const int margin = nearest(fine * PdfMarginMm / (S * 0.1));
        const HatchLook onPage =
            LookOf(page, QRect(margin + fine * low, page.height() - margin - fine * high, fine * side, fine * side), fine);
        EXPECT_NEAR(onPage.AcrossX, onScreen.AcrossX, 0.02);
        EXPECT_NEAR(onPage.AcrossY, onScreen.AcrossY, 0.02);
        EXPECT_NEAR(onPage.Slant, onScreen.Slant, 0.2);
    }
}

TEST(PdfSheet, TextsTakeTheirOwnNarrowFaceSizeTurnAndBaselinePosition)
{
    struct Case {
        int height, weight, italic, orientation;
        double points; // font size
        int qtWeight;
        bool qtItalic;
        double x;
    };
    const Case cases[] = {
        {40, 200, 0, 0, 10, 400, false, 1000},  // 9.6 pt rounds to 10
        {50, 800, 0, 0, 12, 700, false, 1000},
        {50, 800, 1, 0, 12, 700, true, 1000},
        {40, 200, 1, 0, 10, 400, true, 1000},
        {40, 100, 0, 900, 10, 400, false, 994}, // the element default weight; turned: 0.6 mm left
        {104, 400, 0, 2700, 25, 400, false, 994},
    };
    std::vector<GElement> elements;
    for (const Case& c : cases)
        elements.push_back(Text(1000, 500, QString::fromUtf8("Żółw ąę"), c.height, c.weight, c.italic, c.orientation));
    // 2 x 0.24 rounds to no size at all: left out.
    elements.push_back(Text(1000, 500, QStringLiteral("tiny"), 2, 200, 0));
    for (const double lift : {0.0, 1.0}) {
        SCOPED_TRACE(lift);
        const auto calls = Page(elements, lift);
        ASSERT_EQ(calls.size(), std::size(cases));
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            const TextSpec& t = calls[i].text;
            const Case& c = cases[i];
            EXPECT_EQ(calls[i].op, Op::Text);
            EXPECT_EQ(t.anchor, TextAnchor::Baseline);
            EXPECT_EQ(SubstituteFontFamily(t.fontName), QStringLiteral("Liberation Sans Narrow"));
            EXPECT_DOUBLE_EQ(t.emSize, c.points * 254.0 / 72.0);
            EXPECT_EQ(t.weight, c.qtWeight);
            EXPECT_EQ(t.italic, c.qtItalic);
            EXPECT_EQ(t.angleTenths, c.orientation);
            EXPECT_DOUBLE_EQ(t.topLeft.x(), c.x);
            EXPECT_DOUBLE_EQ(t.topLeft.y(), 500 + lift * 10);
            EXPECT_EQ(t.color, 0x0000FFu);
            EXPECT_EQ(t.text, QString::fromUtf8("Żółw ąę"));
        }
    }
    EXPECT_TRUE(Page({MakeElement(ekText, {})}).empty());
}

TEST(PdfSheet, KindsWithoutAPageRuleAreDrawnAsOnTheScreen)
{
    GElement point = MakeElement(ekPoint, {{50, 60}});
    GElement round = MakeElement(ekRoundRect, {{0, 0}, {100, 50}, {10, 10}});
    GElement pie = MakeElement(ekPie, {{0, 0}, {100, 100}, {100, 50}, {50, 100}});
    GElement chord = pie;
    chord.Kind = ekChord;
    GElement joint;
    joint.Reset();
    joint.Kind = ekRodJoint;
    joint.Centre = {200, 200};
    struct Case {
        GElement e;
        Op op;
    };
    const Case cases[] = {{point, Op::FillRect}, {round, Op::RoundedRect}, {pie, Op::Pie},
                          {chord, Op::Chord}, {joint, Op::FillEllipse}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e.Kind);
        const auto calls = Page({c.e});
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const auto& call) { return call.op == c.op; }));
    }
}

// ---------------------------------------------------------------- the section

TEST(SectionPdf, RodsAreStagedPerVisibleLayerInNumberOrderWithBothJointMarks)
{
    Document doc;
    // Projekt: a chain 1, 2, 3 stored out of order; Korekta: numbers 1, 2, 5
    // with 5 apart; Realizacja hidden.
    doc.Project.DesignRods.push_back(PlacedRod(2, 100, 0, 200, 0));
    doc.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 100, 0));
    doc.Project.DesignRods.push_back(PlacedRod(3, 200, 0, 300, 0));
    doc.Project.CorrectionRods.push_back(PlacedRod(1, 0, 50, 100, 50));
    doc.Project.CorrectionRods.push_back(PlacedRod(5, 500, 50, 600, 50));
    doc.Project.CorrectionRods.push_back(PlacedRod(2, 100, 50, 200, 50));
    doc.Project.AsBuiltRods.push_back(PlacedRod(1, 0, 90, 100, 90));
    doc.Settings.LayerHidden[2] = true;
    const std::vector<GElement> staged = StageSectionRods(doc);

    struct Want {
        int kind;
        double x, y;
        int layer;
    };
    const Want want[] = {
        {ekLine, 0, 0, 0},      {ekRodJoint, 0, 0, 0},   {ekLine, 100, 0, 0},    {ekRodJoint, 100, 0, 0},
        {ekLine, 200, 0, 0},    {ekRodJoint, 200, 0, 0}, {ekRodJoint, 300, 0, 0}, // 3 lines, 4 marks
        {ekLine, 0, 50, 1},     {ekRodJoint, 0, 50, 1},  {ekLine, 100, 50, 1},   {ekRodJoint, 100, 50, 1},
        {ekRodJoint, 200, 50, 1}, {ekLine, 500, 50, 1},  {ekRodJoint, 500, 50, 1}, {ekRodJoint, 600, 50, 1},
    };
    ASSERT_EQ(staged.size(), std::size(want));
    for (std::size_t i = 0; i < staged.size(); ++i) {
        SCOPED_TRACE(i);
        const GElement& e = staged[i];
        const TColor color = doc.LayerColor(want[i].layer);
        EXPECT_EQ(e.Kind, want[i].kind);
        if (e.Kind == ekLine) {
            EXPECT_EQ(e.Points[0].x, want[i].x);
            EXPECT_EQ(e.Points[0].y, want[i].y);
            EXPECT_EQ(e.LineWidth, 2);
            EXPECT_EQ(e.LineStyle, lsSolid);
            EXPECT_EQ(e.LineColor, color);
        } else {
            EXPECT_EQ(e.Centre.x, want[i].x);
            EXPECT_EQ(e.Centre.y, want[i].y);
            EXPECT_EQ(e.State, want[i].layer);
            EXPECT_EQ(e.FillColor, color);
        }
    }
}

TEST(SectionPdf, PageDrawsBackgroundThenRodLinesAndMarksThenNumberedWhiteBoxes)
{
    Document doc;
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = false; // hidden, still exported
    doc.Project.Background.Vector.Elements = {Text(10, 10, QStringLiteral("T"), 40, 200, 0),
                                      MakeElement(ekLine, {{0, 0}, {9, 9}})};
    doc.Project.DesignRods.push_back(PlacedRod(7, 1000, 500, 1200, 500));
    doc.Project.DesignRods.push_back(PlacedRod(45, 1200, 500, 1400, 600));
    doc.Project.DesignRods.push_back(PlacedRod(123, 1400, 600, 1400, 800));
    doc.Project.DesignRods.push_back(PlacedRod(0, 0, 300, 100, 300));
    // A profile generated before stays as it was.
    doc.Project.ProfileDrawing.Elements = {MakeElement(ekLine, {{1, 1}, {2, 2}})};

    RecordingCanvas canvas;
    PdfSheetProblem problem = PdfSheetProblem::None;
    std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(1000, 1000, canvas, problem);
    ASSERT_TRUE(sheet);
    sheet->Settings = PaintSettingsOf(doc);
    DrawSectionPage(*sheet, doc);
    EXPECT_EQ(doc.Project.ProfileDrawing.Elements.size(), 1u);
    const auto& calls = canvas.calls;

    // The background's text lifted 1 mm, its line.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::Text);
    EXPECT_DOUBLE_EQ(calls[0].text.topLeft.y(), 20);
    EXPECT_EQ(calls[1].op, Op::Lines);

    // The rods: 1 mm lines in the layer colour; 1 mm marks filled in it
    // under a 0.1 mm black rim, each after the lines that meet at it.
    std::size_t i = 2;
    int lines = 0, marks = 0;
    for (; i < calls.size() && calls[i].op != Op::FillPolygon; ++i) {
        const auto& c = calls[i];
        if (c.op == Op::Lines) {
            ++lines;
            EXPECT_DOUBLE_EQ(c.pen.width, 10.0);
            EXPECT_EQ(c.pen.color, doc.Paint.DesignColor);
        } else if (c.op == Op::FillEllipse) {
            ++marks;
            EXPECT_DOUBLE_EQ(c.points[1].x() - c.points[0].x(), 10.0);
            EXPECT_EQ(c.brush.color, doc.Paint.DesignColor);
            ASSERT_EQ(calls[i + 1].op, Op::StrokeEllipse);
            EXPECT_EQ(calls[i + 1].pen.color, 0u);
            EXPECT_DOUBLE_EQ(calls[i + 1].pen.width, 1.0);
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(marks, 6); // the unnumbered rod apart from the chain too

    // Numbers: a white box 2 mm high from 1 mm below the midpoint, shifted
    // left by 0.4, 1.2 and 1.8 mm; the number on it in the layer colour,
    // Arial Narrow 10 pt; the rod without a number gets neither.
    struct Want {
        const char* text;
        double x, y;
    };
    const Want want[] = {{"7", 1100 - 4, 490}, {"45", 1300 - 12, 540}, {"123", 1400 - 18, 690}};
    std::vector<const RecordingCanvas::Call*> boxes, texts;
    for (; i < calls.size(); ++i)
        (calls[i].op == Op::FillPolygon ? boxes : texts).push_back(&calls[i]);
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_EQ(texts.size(), 6u); // stroke and text of each
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(want[k].text);
        const double w = TextWidthInFont(QString::fromLatin1(want[k].text), QStringLiteral("Arial Narrow"), 40,
                                         false, 200, 0);
        EXPECT_EQ(boxes[k]->brush.color, 0xFFFFFFu);
        EXPECT_EQ(boxes[k]->points, (std::vector<QPointF>{{want[k].x, want[k].y + 20},
                                                           {want[k].x + w, want[k].y + 20},
                                                           {want[k].x + w, want[k].y},
                                                           {want[k].x, want[k].y}}));
        EXPECT_EQ(texts[2 * k]->op, Op::StrokePolygon);
        EXPECT_EQ(texts[2 * k]->pen.color, 0xFFFFFFu);
        const auto& t = *texts[2 * k + 1];
        ASSERT_EQ(t.op, Op::Text);
        EXPECT_EQ(t.text.text, QString::fromLatin1(want[k].text));
        EXPECT_EQ(t.text.topLeft, QPointF(want[k].x, want[k].y));
        EXPECT_EQ(t.text.color, doc.Paint.DesignColor);
        EXPECT_DOUBLE_EQ(t.text.emSize, 10 * 254.0 / 72.0);
        EXPECT_EQ(t.text.weight, 400);
        EXPECT_FALSE(t.text.italic);
    }
}

TEST(SectionPdf, HiddenLayersAndHiddenNumbersLeaveNoTrace)
{
    Document doc;
    doc.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 100, 0));
    doc.Project.CorrectionRods.push_back(PlacedRod(1, 0, 50, 100, 50));
    auto draw = [&doc] {
        RecordingCanvas canvas;
        PdfSheetProblem problem = PdfSheetProblem::None;
        std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(100, 100, canvas, problem);
        sheet->Settings = PaintSettingsOf(doc);
        DrawSectionPage(*sheet, doc);
        return canvas.calls;
    };
    auto count = [](const auto& calls, Op op, TColor color) {
        return std::count_if(calls.begin(), calls.end(), [&](const auto& c) {
            return c.op == op && (op == Op::Text ? c.text.color : op == Op::Lines ? c.pen.color : c.brush.color) == color;
        });
    };
    doc.Settings.LayerHidden[1] = true;
    auto calls = draw();
    EXPECT_EQ(count(calls, Op::Lines, doc.Paint.DesignColor), 1);
    EXPECT_EQ(count(calls, Op::Text, doc.Paint.DesignColor), 1);
    for (Op op : {Op::Lines, Op::FillEllipse, Op::Text})
        EXPECT_EQ(count(calls, op, doc.Paint.CorrectionColor), 0);
    doc.Settings.LayerHidden[1] = false;
    doc.Settings.RodNumbersHidden = true;
    calls = draw();
    EXPECT_EQ(count(calls, Op::Lines, doc.Paint.CorrectionColor), 1);
    EXPECT_EQ(count(calls, Op::FillEllipse, doc.Paint.CorrectionColor), 2);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == Op::Text; }), 0);
}

TEST(SectionPdf, PageCoversAHiddenBackgroundAndEveryVisibleLayer)
{
    Document doc;
    doc.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 1000, 100));
    doc.Project.AsBuiltRods.push_back(PlacedRod(1, 0, 0, 5000, 200));
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = false;
    doc.Project.Background.Vector.Elements = {MakeElement(ekLine, {{0, 0}, {300, 4000}})};
    PdfPageExtents page = SectionPdfExtents(doc);
    EXPECT_EQ(page.WidthPx, nearest(5000 / DefaultSheetUnitsPerPixel));
    EXPECT_EQ(page.HeightPx, nearest(4000 / DefaultSheetUnitsPerPixel));
    EXPECT_EQ(page.Origin, QPoint(0, 0));
    doc.Settings.LayerHidden[2] = true;
    page = SectionPdfExtents(doc);
    EXPECT_EQ(page.WidthPx, nearest(1000 / DefaultSheetUnitsPerPixel));
    // The view's own extents are those of the section command.
    EXPECT_EQ(doc.Section.Width, 1000);
}

// ---------------------------------------------------------------- written files

TEST(SectionPdf, TheFileShowsRodsMarksNumbersAndPolishTextsInTheNarrowFaces)
{
    if (!HaveTools({"pdftoppm", "pdftotext", "pdffonts", "pdfinfo", "qpdf"}))
        GTEST_SKIP() << "poppler-utils or qpdf missing";
    QTemporaryDir dir;
    Document doc;
    doc.Project.Background.HasVector = true;
    doc.Project.Background.VectorShown = true;
    GElement black = MakeElement(ekRectangle, {{900, 300}, {1500, 300}, {1500, 700}, {900, 700}});
    black.FillColor = 0;
    doc.Project.Background.Vector.Elements = {black, Text(100, 100, QString::fromUtf8("Zażółć gęślą jaźń"), 50, 200, 0),
                                      Text(100, 200, QStringLiteral("Pogrubiony"), 50, 800, 0),
                                      Text(100, 300, QStringLiteral("Kursywa"), 50, 200, 1),
                                      Text(100, 400, QStringLiteral("Oba"), 50, 800, 1)};
    doc.Project.DesignRods.push_back(PlacedRod(1, 1000, 500, 1400, 500)); // blue
    doc.Project.DesignRods.push_back(PlacedRod(2, 1400, 500, 1800, 500));
    const QString file = dir.filePath(QStringLiteral("projekt.pdf"));
    const ViewPdfOutcome out = ExportSectionPdf(doc, file);
    ASSERT_TRUE(out.Written);
    KeepArtifact(file, QStringLiteral("section-export.pdf"));

    QString text;
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &text), 0) << text.toStdString();
    ASSERT_EQ(RunTool(QStringLiteral("pdfinfo"), {file}, &text), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Pages:           1")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("PDF version: +1\\.6\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 x %2 pts").arg(out.Page.WidthPt).arg(out.Page.HeightPt)))
        << text.toStdString();
    ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}, &text), 0);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Zażółć gęślą jaźń"))) << text.toStdString();
    ASSERT_EQ(RunTool(QStringLiteral("pdffonts"), {file}, &text), 0);
    for (const char* face : {"LiberationSansNarrow ", "LiberationSansNarrow-Bold ", "LiberationSansNarrow-Italic ",
                             "LiberationSansNarrow-BoldItalic "})
        EXPECT_TRUE(text.contains(QString::fromLatin1(face).trimmed())) << face << "\n" << text.toStdString();
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 6);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString(); // embedded
    }

    const QImage page = Render(file, dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(Near(At(page, 1100, 500), 0, 0, 255));  // the blue rod over the black background
    EXPECT_TRUE(Near(At(page, 1700, 496), 0, 0, 255));  // 1 mm wide
    EXPECT_TRUE(Near(At(page, 1700, 503), 0, 0, 255));
    EXPECT_TRUE(Near(At(page, 1700, 507), 255, 255, 255));
    EXPECT_TRUE(Near(At(page, 1400, 500), 0, 0, 255));  // the joint mark's blue middle
    EXPECT_TRUE(Near(At(page, 1400, 504.5), 0, 0, 0) || Near(At(page, 1400, 505), 0, 0, 0)); // its black rim
    EXPECT_TRUE(Near(At(page, 1000, 600), 0, 0, 0));    // the background itself
    // The number 1's white box: 1 mm below the midpoint, 2 mm high, from 0.4 mm
    // left of it; its right part is white on the black background.
    const double w = TextWidthInFont(QStringLiteral("1"), QStringLiteral("Arial Narrow"), 40, false, 200, 0);
    EXPECT_TRUE(Near(At(page, 1196 + w - 2, 508), 255, 255, 255));
    EXPECT_TRUE(Near(At(page, 1196 + w + 4, 508), 0, 0, 0));
}

TEST(SectionPdf, WhatLiesLeftOfOrBelowTheOriginIsOnThePageWhole)
{
    if (!HaveTools({"pdftoppm"}))
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    Document doc;
    // An imported drawing from the origin, a red line drawn in the strip left
    // of it and a Projekt rod that dips below it.
    GElement drawing = MakeElement(ekRectangle, {{0, 0}, {3000, 0}, {3000, 1000}, {0, 1000}});
    drawing.FillStyle = fsClear;
    GElement strip = MakeElement(ekLine, {{-597, 500}, {-20, 500}});
    strip.LineColor = 0x0000FF;
    strip.LineWidth = 3;
    doc.Project.Background.HasVector = doc.Project.Background.VectorShown = true;
    doc.Project.Background.Vector.Elements = {drawing, strip};
    doc.Project.DesignRods.push_back(PlacedRod(1, 200, -240, 1200, 300));
    const QString file = dir.filePath(QStringLiteral("przekroj.pdf"));
    const ViewPdfOutcome out = ExportSectionPdf(doc, file);
    ASSERT_TRUE(out.Written);
    KeepArtifact(file, QStringLiteral("section-export-left-of-origin.pdf"));
    const double S = DefaultSheetUnitsPerPixel;
    EXPECT_EQ(out.Page, PdfPageSizeFor(nearest(3597 / S), nearest(1240 / S)));
    const QImage page = Render(file, dir.path());
    ASSERT_FALSE(page.isNull());
    const QPoint origin(-597, -240);
    for (double x : {-590.0, -300.0, -30.0}) // the whole line, not a stub
        EXPECT_TRUE(Near(At(page, x, 500, origin), 255, 0, 0)) << x;
    EXPECT_TRUE(Near(At(page, 210, -232, origin), 0, 0, 255)); // the rod's start below the origin
    EXPECT_TRUE(Near(At(page, 1500, 0, origin), 0, 0, 0));     // the drawing's lower edge
    EXPECT_TRUE(Near(At(page, 3000, 600, origin), 0, 0, 0));   // and its right edge

    // Without the strip and the rod the drawing starts at 0: the page is as before.
    doc.Project.Background.Vector.Elements = {drawing};
    doc.Project.DesignRods.clear();
    EXPECT_EQ(SectionPdfExtents(doc).Origin, QPoint(0, 0));
    EXPECT_EQ(ExportSectionPdf(doc, file).Page, PdfPageSizeFor(nearest(3000 / S), nearest(1000 / S)));
}

TEST(SectionPdf, ThePageIsExactlyItsSizeNotTheNearestStandardOne)
{
    if (!HaveTools({"pdfinfo"}))
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    PdfSheetProblem problem = PdfSheetProblem::None;
    std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(735, 1063, problem); // 596 x 842 pt, A4 is 595 x 842
    ASSERT_TRUE(sheet);
    const QString file = dir.filePath(QStringLiteral("a.pdf"));
    ASSERT_TRUE(SavePdfSheet(std::move(sheet), file));
    QString info;
    ASSERT_EQ(RunTool(QStringLiteral("pdfinfo"), {file}, &info), 0);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +596 x 842 pts")))) << info.toStdString();
}

TEST(SectionPdf, AFailedSaveLeavesNoFileAndAnOldOneAsItWas)
{
    QTemporaryDir dir;
    Document doc;
    doc.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 100, 0));
    const QString missingFolder = dir.filePath(QStringLiteral("nie/ma/projekt.pdf"));
    EXPECT_FALSE(ExportSectionPdf(doc, missingFolder).Written);
    EXPECT_FALSE(QFile::exists(missingFolder));
    // A folder in the file's place cannot be replaced.
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(ExportSectionPdf(doc, folder).Written);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A refused page writes nothing.
    doc.Project.DesignRods.push_back(PlacedRod(2, 100, 0, 50000, 0));
    const QString wide = dir.filePath(QStringLiteral("wide.pdf"));
    const ViewPdfOutcome out = ExportSectionPdf(doc, wide);
    EXPECT_EQ(out.Problem, PdfSheetProblem::TooWide);
    EXPECT_FALSE(out.Written);
    EXPECT_FALSE(QFile::exists(wide));
}

// ---------------------------------------------------------------- the profile

TEST(ProfilePdf, TextsAtTheirAnchorWithoutLiftAndTheDrawingUnchanged)
{
    if (!HaveTools({"pdftotext", "qpdf"}))
        GTEST_SKIP() << "poppler-utils or qpdf missing";
    QTemporaryDir dir;
    Document doc;
    GElement axis = MakeElement(ekLine, {{0, 400}, {3000, 400}});
    axis.LineStyle = lsDash;
    doc.Project.ProfileDrawing.Elements = {axis, Text(1000, 500, QString::fromUtf8("Rzędna 98,50"), 40, 200, 0)};
    const auto before = doc.Project.ProfileDrawing.Elements;
    const QString file = dir.filePath(QStringLiteral("profil.pdf"));
    const ViewPdfOutcome out = ExportProfilePdf(doc, file);
    ASSERT_TRUE(out.Written);
    KeepArtifact(file, QStringLiteral("profile-export.pdf"));
    EXPECT_EQ(out.Page, PdfPageSizeFor(nearest(3000 / DefaultSheetUnitsPerPixel), nearest(500 / DefaultSheetUnitsPerPixel)));
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(doc.Project.ProfileDrawing.Elements[i].Points.size(), before[i].Points.size());
    QString text;
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &text), 0) << text.toStdString();
    // The word's box starts at 107.9374 mm (305.97 pt) from the left; its
    // baseline lies 57.9374 mm (164.23 pt) above the bottom.
    ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &text), 0);
    const QRegularExpression word(QString::fromUtf8(
        "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Rzędna<"));
    const QRegularExpressionMatch m = word.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    const double pageHeight = out.Page.HeightPt;
    EXPECT_NEAR(m.captured(1).toDouble(), 107.9374 * 72 / 25.4, 1.0);
    const double baselineFromTop = pageHeight - 57.9374 * 72 / 25.4;
    EXPECT_LT(m.captured(2).toDouble(), baselineFromTop);
    EXPECT_GT(m.captured(4).toDouble(), baselineFromTop);
    EXPECT_NEAR(m.captured(4).toDouble(), baselineFromTop, 3.0); // at most the descent below
}

TEST(ProfileExports, WhatLiesLeftOfOrBelowTheOriginIsOnThePageAndInTheExtents)
{
    if (!HaveTools({"pdftoppm"}))
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    Document doc;
    doc.ProgramDir = SourcePath(QStringLiteral("resources"));
    GElement terrain = MakeElement(ekPolyline, {{-597, 300}, {0, 320}, {2000, 800}});
    terrain.LineColor = 0x0000FF;
    terrain.LineWidth = 2;
    doc.Project.ProfileDrawing.Elements = {terrain, MakeElement(ekLine, {{0, -40}, {2000, -40}})};
    const QString pdf = dir.filePath(QStringLiteral("profil.pdf"));
    const ViewPdfOutcome out = ExportProfilePdf(doc, pdf);
    ASSERT_TRUE(out.Written);
    const double S = DefaultSheetUnitsPerPixel;
    EXPECT_EQ(out.Page, PdfPageSizeFor(nearest(2597 / S), nearest(840 / S)));
    const QImage page = Render(pdf, dir.path());
    ASSERT_FALSE(page.isNull());
    const QPoint origin(-597, -40);
    EXPECT_TRUE(Near(At(page, -580, 300.6, origin), 255, 0, 0));
    EXPECT_TRUE(Near(At(page, -300, 310, origin), 255, 0, 0));
    EXPECT_TRUE(Near(At(page, 1000, -40, origin), 0, 0, 0));

    // The DXF's $EXTMIN is the smallest point, $EXTMAX the largest.
    const QString dxf = dir.filePath(QStringLiteral("profil.dxf"));
    ASSERT_TRUE(ExportProfileDxfFile(doc, dxf, nullptr));
    KeepArtifact(dxf, QStringLiteral("profile-export-left-of-origin.dxf"));
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<std::string> lines = SplitLines(f.readAll().toStdString());
    auto after = [&](const char* marker) {
        const auto at = std::find(lines.begin(), lines.end(), marker);
        return at == lines.end() || lines.end() - at < 5 ? std::vector<std::string>{}
                                                          : std::vector<std::string>(at + 1, at + 5);
    };
    EXPECT_EQ(after("$EXTMIN"), (std::vector<std::string>{"10", FormatReal10(-59.7L), "20", FormatReal10(-4.0L)}));
    EXPECT_EQ(after("$EXTMAX"), (std::vector<std::string>{"10", FormatReal10(200.0L), "20", FormatReal10(80.0L)}));
    int exitCode = 0;
    const QString report = RunEzdxf(dxf, exitCode);
    if (!EzdxfMissing(report)) {
        EXPECT_EQ(exitCode, 0) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("errors 0\nfixes 0\n"))) << report.toStdString();
    }

    // A profile from the origin keeps the template's own $EXTMIN.
    doc.Project.ProfileDrawing.Elements = {MakeElement(ekLine, {{0, 0}, {2000, 800}})};
    ASSERT_TRUE(ExportProfileDxfFile(doc, dxf, nullptr));
    QFile g(dxf);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const std::vector<std::string> fromZero = SplitLines(g.readAll().toStdString());
    const auto at = std::find(fromZero.begin(), fromZero.end(), "$EXTMIN");
    ASSERT_LT(at + 4, fromZero.end());
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 5), (std::vector<std::string>{" 10", "0.0", " 20", "0.0"}));
}

TEST(ProfilePdf, AnEmptyProfileGivesABlankPageOfFortyFivePoints)
{
    QTemporaryDir dir;
    Document doc;
    const QString file = dir.filePath(QStringLiteral("pusty.pdf"));
    const ViewPdfOutcome out = ExportProfilePdf(doc, file);
    EXPECT_TRUE(out.Written);
    EXPECT_EQ(out.Page, (PdfPageSize{45, 45, 16, 16}));
    EXPECT_TRUE(QFile::exists(file));
}

namespace {

// A crossing as the import makes it: the chainage axis (width 1) with its
// ticks and the numbers 0 to 200 under it, the terrain (a DXF lineweight of
// 0.25 mm, width 2) with "RZEKA" standing on the river bed, and two wells,
// unfilled circles of 1 mm radius (lineweight 0.50 mm, width 3).
std::vector<GElement> ImportedCrossing()
{
    std::vector<GElement> g;
    auto line = [&](std::vector<DPunkt> p, int width) {
        GElement e = MakeElement(p.size() == 2 ? ekLine : ekPolyline, std::move(p));
        e.LineWidth = width;
        g.push_back(e);
    };
    auto text = [&](double x, double y, const QString& t, int height) {
        GElement e = Text(x, y, t, height, 200, 0);
        e.LineColor = 0;
        g.push_back(e);
    };
    line({{100, 200}, {2100, 200}}, 1);
    for (int k = 0; k <= 10; ++k) {
        line({{100 + k * 200.0, 200}, {100 + k * 200.0, 220}}, 1);
        text(90 + k * 200.0, 170, QString::number(k * 20), 20);
    }
    line({{100, 300}, {900, 290}, {1000, 240}, {1200, 235}, {1300, 285}, {2100, 302}}, 2);
    text(1020, 237, QStringLiteral("RZEKA"), 30);
    for (const DPunkt c : {DPunkt{400, 340}, DPunkt{1800, 340}}) {
        GElement e;
        e.Reset();
        e.Kind = ekEllipse;
        e.Centre = c;
        e.Radii = DPunkt{10, 10};
        RebuildEllipseOutline(e);
        e.FillStyle = fsClear;
        e.FillColor = NoneColor;
        e.LineWidth = 3;
        e.UpdateBounds();
        g.push_back(e);
    }
    return g;
}

bool Ink(QRgb c) { return qGray(c) < 160; }

} // namespace

// The crossing's profile and section on their pages read as the window shows
// them: the texts are text, the lines as thin as at zoom 1 (a pixel, 0.235 mm,
// per unit of width), the wells hollow rings, and the river's name is not
// buried under the bed's line it stands on.
TEST(ProfilePdf, TheCrossingReadsOnBothPagesAsInTheWindow)
{
    if (!HaveTools({"pdftoppm", "pdftotext", "pdffonts"}))
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    Document doc;
    doc.Project.Background.HasVector = doc.Project.Background.VectorShown = true;
    doc.Project.Background.Vector.Elements = ImportedCrossing();
    doc.Project.DesignRods.push_back(PlacedRod(1, 1400, 150, 1600, 140));
    doc.Project.DesignRods.push_back(PlacedRod(2, 1600, 140, 1800, 150));
    GenerateProfile(doc, 200.0);
    ASSERT_EQ(doc.Project.ProfileDrawing.Elements.size(), doc.Project.Background.Vector.Elements.size() + 3);

    struct Case {
        const char* name;
        ViewPdfOutcome (*exportPage)(Document&, const QString&);
    };
    const Case cases[] = {{"profile", ExportProfilePdf}, {"section", ExportSectionPdf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const ViewPdfOutcome out = c.exportPage(doc, file);
        ASSERT_TRUE(out.Written);
        KeepArtifact(file, QStringLiteral("crossing-%1.pdf").arg(QString::fromLatin1(c.name)));

        // Every text is text in the narrow face, not drawn outlines.
        QString text;
        ASSERT_EQ(RunTool(QStringLiteral("pdffonts"), {file}, &text), 0);
        EXPECT_TRUE(text.contains(QStringLiteral("LiberationSansNarrow"))) << text.toStdString();
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &text), 0);
        for (int k = 0; k <= 10; ++k)
            EXPECT_TRUE(text.contains(QStringLiteral(">%1<").arg(k * 20))) << k * 20;
        const QRegularExpressionMatch river =
            QRegularExpression(QStringLiteral(
                "xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">RZEKA<"))
                .match(text);
        ASSERT_TRUE(river.hasMatch()) << text.toStdString();

        const QImage page = Render(file, dir.path());
        ASSERT_FALSE(page.isNull());
        // A line's ink across it: as many pixels as its width at zoom 1, give or take one.
        auto inkAcross = [&](double x, double y) {
            int n = 0;
            for (int dy = -15; dy <= 15; ++dy)
                n += Ink(At(page, x, y + dy));
            return n;
        };
        EXPECT_LE(inkAcross(1550, 200), nearest(1 * DefaultSheetUnitsPerPixel) + 2); // the axis
        EXPECT_GE(inkAcross(1550, 200), 1);
        EXPECT_LE(inkAcross(1700, 293.5), nearest(2 * DefaultSheetUnitsPerPixel) + 2); // the terrain
        EXPECT_GE(inkAcross(1700, 293.5), 3);
        // The wells: a dark ring round a clear middle.
        for (const DPunkt w : {DPunkt{400, 340}, DPunkt{1800, 340}}) {
            EXPECT_TRUE(Ink(At(page, w.x + 10, w.y))) << w.x;
            EXPECT_TRUE(Ink(At(page, w.x, w.y - 10))) << w.x;
            for (const QPointF d : {QPointF(0, 0), QPointF(4, 0), QPointF(-4, 0), QPointF(0, 4), QPointF(0, -4)})
                EXPECT_FALSE(Ink(At(page, w.x + d.x(), w.y + d.y()))) << w.x << " " << d.x() << " " << d.y();
        }
        // The river's name keeps its letters apart: the bed's line covers
        // little of the word's box (a line of 0.6 mm per unit of width inked
        // over half of it).
        const double pxPerPt = 254.0 / 72.0;
        const QRect box(QPoint(int(river.captured(1).toDouble() * pxPerPt), int(river.captured(2).toDouble() * pxPerPt)),
                        QPoint(int(river.captured(3).toDouble() * pxPerPt), int(river.captured(4).toDouble() * pxPerPt)));
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += Ink(page.pixel(x, y));
        EXPECT_LT(double(ink) / double(box.width() * box.height()), 0.4);
    }
}

TEST(ProfileDxf, HandlesStartAt1300EveryTimeAndCadReadsTheFile)
{
    QTemporaryDir dir;
    Document doc;
    doc.ProgramDir = SourcePath(QStringLiteral("resources"));
    GElement arc = MakeElement(ekArc, {{0, 0}, {100, 100}, {200, 0}});
    for (int i = 0; i < 18; ++i)
        doc.Project.ProfileDrawing.Elements.push_back(MakeElement(ekLine, {{0, double(i) * 10}, {500, double(i) * 10}}));
    doc.Project.ProfileDrawing.Elements.push_back(arc);
    doc.Project.ProfileDrawing.Elements.push_back(Text(100, 300, QString::fromUtf8("Żerdź nr 1"), 40, 200, 0));
    const QString file = dir.filePath(QStringLiteral("profil.dxf"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        DxfHandleCounter = 4711 * round;
        QString error;
        ASSERT_TRUE(ExportProfileDxfFile(doc, file, &error)) << error.toStdString();
        EXPECT_EQ(DxfHandleCounter, 1300 + 20);
    }
    // The arc got its centre.
    EXPECT_NEAR(doc.Project.ProfileDrawing.Elements[18].Centre.x, 100, 1e-6);
    EXPECT_NEAR(doc.Project.ProfileDrawing.Elements[18].Centre.y, 0, 1e-6);
    KeepArtifact(file, QStringLiteral("profile-export.dxf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<std::string> lines = SplitLines(f.readAll().toStdString());
    const auto seed = std::find(lines.begin(), lines.end(), "$HANDSEED");
    ASSERT_NE(seed, lines.end());
    ASSERT_LT(seed + 2, lines.end());
    EXPECT_EQ(*(seed + 2), "529"); // 1300 + 20 + 1
    int exitCode = 0;
    const QString report = RunEzdxf(file, exitCode);
    if (EzdxfMissing(report))
        GTEST_SKIP() << "python3-ezdxf missing";
    ASSERT_EQ(exitCode, 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("errors 0\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("fixes 0\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("seed 529"))) << report.toStdString();
    // The first entity gets 1301 (515 hexadecimal), the last 1320.
    EXPECT_TRUE(report.contains(QStringLiteral("entity LINE 515\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("entity TEXT 528\n"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("text Żerdź nr 1"))) << report.toStdString();
}

TEST(ProfileDxf, AMissingTemplateFailsWithoutAFile)
{
    QTemporaryDir dir;
    Document doc;
    doc.ProgramDir = dir.path();
    doc.Project.ProfileDrawing.Elements = {MakeElement(ekLine, {{0, 0}, {10, 10}})};
    const QString file = dir.filePath(QStringLiteral("profil.dxf"));
    QString error;
    EXPECT_FALSE(ExportProfileDxfFile(doc, file, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Brak pliku szablonu"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}
