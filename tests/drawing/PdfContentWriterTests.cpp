/*
 * Tests that DopiszDoPDF turns each GElement of a GGrafika into PDF content lines. Every drawn
 * element starts with a four-line head (a comment naming the kind, a dash, a width and a stroke
 * colour), followed by integer "m", "l", "S" segments. The helpers build the expected lines, and
 * Written runs the writer through a LineWriter. Pure-text checks cover rounding, CR LF endings,
 * the dash and colour tables, arc stepping and the element kinds. The last test wraps the lines in
 * a hand-built one-page PDF, renders it with pdftoppm and checks pixels.
 */
#include "drawing/PdfContentWriter.h"

#include "common/TestSupport.h"
#include "drawing/Cp1250.h"
#include "drawing/Numbers.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The head comment for polyline-like output is compared as code-page-1250 bytes, because that is
// the encoding the writer emits.
const std::string kPolyline = ToCp1250(QStringLiteral("% Łamana"));

// Sets only the kind, the points and the stroke fields. Every other field keeps the value Reset
// gives it, so tests set Angle, Centre and other fields themselves afterwards.
GElement Shape(int kind, std::vector<DPunkt> points, int style = lsSolid, TColor color = 0, int width = 1)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.Points = std::move(points);
    e.LineStyle = style;
    e.LineColor = color;
    e.LineWidth = width;
    return e;
}

// Copies the elements into a fresh drawing, so the caller's vector is never touched, and returns
// the raw bytes the LineWriter gathered, CR LF endings included.
std::string Written(const std::vector<GElement>& elements)
{
    GGrafika g;
    g.Elements = elements;
    LineWriter out;
    DopiszDoPDF(g, out);
    return out.data();
}

Lines Content(const std::vector<GElement>& elements) { return SplitLines(Written(elements)); }

// The defaults match lsSolid, width 1 and colour 0, which is what Shape gives when no style is
// passed.
Lines Head(const std::string& comment, const std::string& dash = "[] 0 d", const std::string& width = "1 w",
           const std::string& color = "0.0 0.0 0.0 RG")
{
    return {comment, dash, width, color};
}

// One segment is always three lines: move to the start, line to the end, then stroke. Each segment
// is therefore its own subpath.
Lines Segment(int x1, int y1, int x2, int y2)
{
    return {std::to_string(x1) + ' ' + std::to_string(y1) + " m", std::to_string(x2) + ' ' + std::to_string(y2) + " l",
            "S"};
}

// Segments through the given corners, closed back to the first when asked.
Lines Path(const std::vector<std::pair<int, int>>& p, bool closed)
{
    Lines out;
    for (size_t i = 1; i < p.size(); ++i) {
        const Lines s = Segment(p[i - 1].first, p[i - 1].second, p[i].first, p[i].second);
        out.insert(out.end(), s.begin(), s.end());
    }
    if (closed) {
        const Lines s = Segment(p.back().first, p.back().second, p.front().first, p.front().second);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

// Concatenates the expected line groups in order.
Lines Join(std::initializer_list<Lines> parts)
{
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(PdfContentWriter, LineRoundsHalvesToEvenAndEndsEveryLineWithCrLf)
{
    // Halves round to even: 12.5 becomes 12, 13.5 becomes 14, -0.5 becomes 0 and -1.5 becomes -2.
    // Values that are not halves round to the nearest, so 10.4 becomes 10 and 20.6 becomes 21.
    const std::string bytes = Written({Shape(ekLine, {{10.4, 20.6}, {100, 50}}), Shape(ekLine, {{12.5, 13.5}, {-0.5, -1.5}})});
    EXPECT_EQ(SplitLines(bytes), Join({Head("% Linia"), Segment(10, 21, 100, 50), Head("% Linia"), Segment(12, 14, 0, -2)}));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Starts at the first newline, not at byte 0, so bytes[i - 1] is read only where a newline was
    // found; the assertion then demands a CR before it.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n')
            ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at byte " << i;
}

TEST(PdfContentWriter, ClosedShapesCloseAndPolylinesDoNot)
{
    // Polygons and rectangles add a segment from the last point back to the first; a polyline with
    // the same points does not.
    const std::vector<DPunkt> three{{0, 0}, {50, 0}, {50, 30}};
    const std::vector<DPunkt> four{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    EXPECT_EQ(Content({Shape(ekPolyline, three)}), Join({Head(kPolyline), Path({{0, 0}, {50, 0}, {50, 30}}, false)}));
    EXPECT_EQ(Content({Shape(ekPolygon, three)}), Join({Head(kPolyline), Path({{0, 0}, {50, 0}, {50, 30}}, true)}));
    EXPECT_EQ(Content({Shape(ekRectangle, four)}),
              Join({Head(kPolyline), Path({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, true)}));
}

TEST(PdfContentWriter, RotatedShapesAreWrittenAsTheyHoldTheirPoints)
{
    // The points of a rotated rectangle are already turned; Angle only records it.
    GElement r = Shape(ekRectangle, {{0, 0}, {34.6, 20}, {24.6, 37.3}, {-10, 17.3}});
    r.Angle = 30;
    // The corners are only rounded (34.6 to 35, 37.3 to 37, 17.3 to 17) and are not turned again
    // by Angle.
    EXPECT_EQ(Content({r}), Join({Head(kPolyline), Path({{0, 0}, {35, 20}, {25, 37}, {-10, 17}}, true)}));

    // An ellipse writes its own outline points, closed: 60 points, 60 segments.
    GElement e = Shape(ekEllipse, {});
    e.Centre = {100, 100};
    e.Radii = {40, 20};
    e.Angle = 30;
    // Sixty points spaced 6 degrees apart, built as an unrotated ellipse; the writer must use them
    // as given even though Angle is 30.
    for (int k = 0; k < 60; ++k)
        e.Points.push_back({100 + 40 * std::cos(k * std::numbers::pi / 30), 100 + 20 * std::sin(k * std::numbers::pi / 30)});
    std::vector<std::pair<int, int>> outline;
    for (const DPunkt& p : e.Points)
        outline.emplace_back(nearest(p.x), nearest(p.y));
    const Lines lines = Content({e});
    EXPECT_EQ(lines, Join({Head(kPolyline), Path(outline, true)}));
    // The count is four head lines plus three lines for each of the sixty segments, the closing
    // segment included.
    EXPECT_EQ(lines.size(), 4u + 60u * 3u);
}

TEST(PdfContentWriter, RoundedRectangleIsItsPlainBox)
{
    GElement r = Shape(ekRoundRect, {{0, 0}, {10, 5}, {3, 2}});
    r.Angle = 45; // ignored
    // Only the first two points, read as opposite corners, are used; the third point and the angle
    // leave no trace in the output.
    EXPECT_EQ(Content({r}), Join({Head(kPolyline), Path({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true)}));
}

TEST(PdfContentWriter, DashAndColourTables)
{
    const std::pair<int, const char*> dashes[] = {
        {lsSolid, "[] 0 d"},
        {lsDash, "[30 10] 0 d"},
        {lsDot, "[5 10] 0 d"},
        {lsDashDot, "[30 10 5 10] 0 d"},
        {lsDashDotDot, "[30 10 5 10 5 10] 0 d"},
        {lsInsideFrame, "[10 10] 0 d"},
        {lsPattern, "[10 10] 0 d"},
        {lsClear, "[10 10] 0 d"},
    };
    // Every style not in the first five gives the same [10 10] pattern.
    for (const auto& [style, line] : dashes)
        EXPECT_EQ(PdfDashLine(style), line) << style;

    // Colours are read with the low byte as red: 0x0000FF strokes as red and 0xFF0000 as blue. Any
    // value missing from the table falls back to black.
    const std::pair<TColor, const char*> colors[] = {
        {0x000000, "0.0 0.0 0.0 RG"},    {0x0000FF, "1.0 0.0 0.0 RG"},    {0x00FFFF, "1.0 1.0 0.0 RG"},
        {0x00FF00, "0.0 1.0 0.0 RG"},    {0xFFFF00, "0.0 1.0 1.0 RG"},    {0xFF0000, "0.0 0.0 1.0 RG"},
        {0xFF00FF, "1.0 0.0 1.0 RG"},    {0x808000, "0.0 0.5 0.5 RG"},    {0xF0CAA6, "0.5 1.0 1.0 RG"},
        {0xA4A0A0, "0.25 0.25 0.25 RG"}, {0x808080, "0.5 0.5 0.5 RG"},    {0xC0C0C0, "0.75 0.75 0.75 RG"},
        {0x000080, "0.5 0.0 0.0 RG"},    {0x008080, "0.5 0.5 0.0 RG"},    {0x008000, "0.0 0.5 0.0 RG"},
        {0x800000, "0.0 0.0 0.5 RG"},    {0x800080, "0.5 0.0 0.5 RG"},    {0xC0DCC0, "0.5 1.0 0.0 RG"},
        {0xF0FBFF, "1.0 1.0 0.5 RG"},
        // White, a near miss and a system colour are not in the table.
        {0xFFFFFF, "0.0 0.0 0.0 RG"},    {0x0000FE, "0.0 0.0 0.0 RG"},    {0xFF000005, "0.0 0.0 0.0 RG"},
    };
    for (const auto& [color, line] : colors)
        EXPECT_EQ(PdfStrokeColor(color), line) << std::hex << color;

    // Both reach the style head, with the width.
    EXPECT_EQ(Content({Shape(ekPolygon, {{0, 0}, {5, 0}, {5, 5}}, lsDot, 0x0000FF, 3)}),
              Join({Head(kPolyline, "[5 10] 0 d", "3 w", "1.0 0.0 0.0 RG"), Path({{0, 0}, {5, 0}, {5, 5}}, true)}));
    // White is not in the table, so a white line is written with the black default head.
    EXPECT_EQ(Content({Shape(ekLine, {{0, 0}, {1, 1}}, lsSolid, 0xFFFFFF)}),
              Join({Head("% Linia"), Segment(0, 0, 1, 1)}));
}

// Arcs are stepped in tenths of a radian, steps 0 to 61. The start and end points each pick the
// nearest step by angle about the box's centre.
TEST(PdfContentWriter, ArcOutlineRunsFromTheStartStepAndWrapsPastTheLastOne)
{
    // Box of a circle of radius 100 about (0, 0); start near step 50, end near step 10.
    GElement a = Shape(ekArc, {{-100, -100}, {100, 100}, {100 * std::cos(5.0), 100 * std::sin(5.0)},
                               {100 * std::cos(1.0), 100 * std::sin(1.0)}});
    // Converts in place: the element becomes a polyline with its outline points, and InProgress is
    // set to 1.
    ArcToPolyline(a);
    EXPECT_EQ(a.Kind, ekPolyline);
    EXPECT_EQ(a.InProgress, 1);
    EXPECT_DOUBLE_EQ(a.Centre.x, 0.0);
    EXPECT_DOUBLE_EQ(a.Radii.x, 100.0);
    EXPECT_DOUBLE_EQ(a.Radii.y, 100.0);
    // Start 5.0 rad is step 50 and end 1.0 rad is step 10. Steps 50 to 61 give twelve points, then
    // the wrap from step 0 to step 10 gives eleven.
    ASSERT_EQ(a.Points.size(), 12u + 11u); // steps 50..61, then 0..10
    EXPECT_NEAR(a.Points[0].x, 100 * std::cos(5.0), 1e-9);
    EXPECT_NEAR(a.Points[11].y, 100 * std::sin(6.1), 1e-9);
    EXPECT_NEAR(a.Points[12].x, 100.0, 1e-9);
    EXPECT_NEAR(a.Points[22].y, 100 * std::sin(1.0), 1e-9);

    // Forward without a wrap; an end at the start step goes a whole turn round.
    GElement b = Shape(ekArc, {{-100, -100}, {100, 100}, {100 * std::cos(1.0), 100 * std::sin(1.0)}, {0, 100}});
    ArcToPolyline(b);
    // The end (0, 100) lies at about 1.571 rad, which is nearer step 16 (1.6) than step 15 (1.5).
    EXPECT_EQ(b.Points.size(), 7u); // steps 10..16 (1.6 rad is nearest to the top)
    GElement c = Shape(ekArc, {{-100, -100}, {100, 100}, {100, 0}, {100, 0}});
    ArcToPolyline(c);
    // The start and end share step 0, so the outline runs the whole circle instead of being empty.
    EXPECT_EQ(c.Points.size(), 63u);

    // Nothing nearer than 50000: step 0 is taken.
    GElement far = Shape(ekArc, {{-100, -100}, {100, 100}, {1e6, 1e6}, {0, 100}});
    ArcToPolyline(far);
    // The start is too far away to match any step, so step 0 is used; the end is at step 16,
    // giving steps 0 to 16, seventeen points.
    EXPECT_EQ(far.Points.size(), 17u);
    EXPECT_NEAR(far.Points[0].x, 100.0, 1e-9);
}

TEST(PdfContentWriter, PiesCloseThroughTheCentreAndChordsStraight)
{
    // The centre is (100, 100) with radius 100. (200, 100) lies at angle 0, step 0, and (100, 200)
    // at about 1.571 rad, which rounds to step 16.
    const std::vector<DPunkt> box{{0, 0}, {200, 200}, {200, 100}, {100, 200}}; // steps 0 to 16
    std::vector<std::pair<int, int>> arc;
    for (int i = 0; i <= 16; ++i)
        arc.emplace_back(nearest(100 + 100 * std::cos(i / 10.0)), nearest(100 + 100 * std::sin(i / 10.0)));
    std::vector<std::pair<int, int>> pie = arc;
    // A pie adds its centre after the arc; the closing segment then runs from the centre back to
    // the arc's first point. A chord closes straight from the arc's end to its start.
    pie.emplace_back(100, 100);

    const GElement pieElement = Shape(ekPie, box);
    EXPECT_EQ(Content({pieElement}), Join({Head(kPolyline), Path(pie, true)}));
    EXPECT_EQ(Content({Shape(ekChord, box)}), Join({Head(kPolyline), Path(arc, true)}));

    // The writer works on a copy: the drawing keeps its pie.
    GGrafika g;
    g.Elements = {pieElement};
    LineWriter out;
    DopiszDoPDF(g, out);
    EXPECT_EQ(g.Elements[0].Kind, ekPie);
    EXPECT_EQ(g.Elements[0].Points.size(), 4u);

    // A model arc writes its own outline, without closing it.
    EXPECT_EQ(Content({Shape(ekArc, {{20, 0}, {17, 7}, {10, 10}, {3, 7}, {0, 0}})}),
              Join({Head(kPolyline), Path({{20, 0}, {17, 7}, {10, 10}, {3, 7}, {0, 0}}, false)}));
}

TEST(PdfContentWriter, TextsWriteOnlyTheirHeadAndCompositeKindsTheirParts)
{
    GElement t = Shape(ekText, {{10, 10}, {10, 30}, {60, 30}, {60, 10}}, lsDash, 0x00FF00, 2);
    t.Text = QStringLiteral("Zażółć");
    // Text writes only its head, with the element's dash, width and colour; no glyphs or outline
    // follow.
    EXPECT_EQ(Content({t}), Head("% Tekst", "[30 10] 0 d", "2 w", "0.0 1.0 0.0 RG"));

    // A labelled rectangle: three sides and its text head. Its points are
    // written as held (already turned), and no scale denominator is needed.
    GElement l = Shape(ekLabelledRect, {{0, 0}, {100, 0}, {100, -50}, {0, -50}, {0, 0}});
    l.Angle = 200;
    l.TextMode = 1;
    const GElement before = l;
    GGrafika g;
    g.Elements = {l};
    LineWriter out;
    DopiszDoPDF(g, out);
    EXPECT_EQ(SplitLines(out.data()),
              Join({Head(kPolyline), Path({{0, 0}, {100, 0}, {100, -50}, {0, -50}}, false), Head("% Tekst")}));
    // The writer must leave the stored element unchanged: the same number of points, the same last
    // point and the same Orientation.
    EXPECT_EQ(g.Elements[0].Points.size(), before.Points.size());
    EXPECT_EQ(g.Elements[0].Points[4].x, 0.0);
    EXPECT_EQ(g.Elements[0].Orientation, before.Orientation);

    GElement d = Shape(ekDimension, {{0, 0}, {100, 0}, {10, 3}, {10, -3}, {90, 3}, {90, -3}, {50, 5}});
    // A seven-point dimension: a line between points 0 and 1, then two closed arrowheads (a tip
    // plus two points each), and then a text head.
    EXPECT_EQ(Content({d}), Join({Head("% Linia"), Segment(0, 0, 100, 0), Head(kPolyline),
                                  Path({{0, 0}, {10, 3}, {10, -3}}, true), Head(kPolyline),
                                  Path({{100, 0}, {90, 3}, {90, -3}}, true), Head("% Tekst")}));
}

TEST(PdfContentWriter, ElementsWithoutWhatTheirKindReadsWriteNothing)
{
    // Each entry has too few points for its kind, or a kind the writer skips. Kind 42 is not a
    // known kind. Not even a head may be written for any of them.
    const std::vector<GElement> nothing{
        Shape(ekPoint, {{1, 1}}),
        Shape(ekRodJoint, {{1, 1}, {2, 2}}),
        Shape(42, {{1, 1}, {2, 2}}),
        Shape(ekLine, {{1, 1}}),
        Shape(ekPolygon, {{1, 1}}),
        Shape(ekEllipse, {}),
        Shape(ekPie, {{0, 0}, {10, 10}, {10, 5}}),
        Shape(ekLabelledRect, {{0, 0}, {1, 0}, {1, 1}}),
        Shape(ekDimension, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 3}}),
        Shape(ekText, {}),
    };
    EXPECT_EQ(Written(nothing), "");
    // Non-finite and huge coordinates are written saturated, never undefined.
    const Lines lines = Content({Shape(ekLine, {{NAN, 1e300}, {-1e300, INFINITY}})});
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "0 2147483647 m");
    EXPECT_EQ(lines[5], "-2147483648 2147483647 l");
}

TEST(PdfContentWriter, PolylineCommentIsOneByteCodePage1250)
{
    const std::string bytes = Written({Shape(ekPolyline, {{0, 0}, {1, 1}})});
    // Ten bytes: the eight-byte comment and then CR LF. The byte after "% " must be a single byte,
    // not a multi-byte sequence.
    EXPECT_EQ(bytes.substr(0, 10), std::string("% \xA3" "amana\r\n"));
}

// ---------------------------------------------------------------- one page

namespace {

// A one-page PDF around content lines; the page is the drawing's box in points.
std::string OnePagePdf(const std::string& content, int width, int height)
{
    // The second line carries high bytes so that readers treat the file as binary.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    // Records each object's byte offset before writing it. Objects are numbered 1, 2, 3 and so on,
    // in the order of the calls.
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + ' ' + std::to_string(height)
           + "] /Contents 4 0 R /Resources << >> >>");
    // The Length counts only the content; the newline before endstream is the end-of-line marker
    // that PDF allows there.
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const size_t xref = pdf.size();
    // Entry 0 is the free-list head. The count is one more than the number of objects.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char entry[21];
        // Each cross-reference entry is exactly 20 bytes: ten offset digits, space, five
        // generation digits, space, "n", space and newline. The buffer has one byte more for the
        // terminator.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Treats a pixel as dark when its channel sum is below 200 of the possible 765.
bool Dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 200; }

} // namespace

TEST(PdfContentWriter, LinesWrappedInAPageAreAValidPdfThatShowsTheShapes)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";

    std::vector<GElement> shapes{
        Shape(ekLine, {{20, 20}, {380, 20}}, lsSolid, 0x0000FF, 3),
        Shape(ekRectangle, {{40, 60}, {160, 60}, {160, 140}, {40, 140}}, lsSolid, 0, 2),
        Shape(ekPolygon, {{200, 60}, {360, 60}, {280, 150}}, lsDash, 0xFF0000, 2),
        Shape(ekPie, {{40, 170}, {160, 270}, {160, 220}, {100, 270}}, lsSolid, 0x008000, 2),
        Shape(ekRoundRect, {{200, 180}, {360, 270}, {20, 20}}, lsDot, 0, 2),
    };
    GElement text = Shape(ekText, {{200, 280}, {200, 290}, {260, 290}, {260, 280}});
    text.Text = QStringLiteral("niewidoczny");
    shapes.push_back(text);
    // The page is 400 by 300 points; every shape lies inside that box in page coordinates.
    const std::string pdf = OnePagePdf(Written(shapes), 400, 300);
    KeepArtifactBytes(pdf, QStringLiteral("pdf_content_page.pdf"));

    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("page.pdf"));
    {
        QFile f(pdfPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf.data(), qint64(pdf.size()));
    }
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // qpdf is optional. When it is present, the file must pass its check with no warnings at all.
    if (!qpdf.isEmpty()) {
        QString report;
        EXPECT_EQ(RunTool(qpdf, {QStringLiteral("--check"), pdfPath}, &report), 0) << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("WARNING"))) << report.toStdString();
    }
    // One pixel per point.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QString log;
    // At 72 dpi, one pixel matches one point, so a 400 by 300 point page renders to 400 by 300
    // pixels.
    ASSERT_EQ(RunTool(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                             QStringLiteral("-singlefile"), pdfPath, prefix}, &log), 0)
        << log.toStdString();
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_EQ(page.size(), QSize(400, 300));
    KeepArtifact(prefix + QStringLiteral(".png"), QStringLiteral("pdf_content_page.png"));
    // Flips y, because image rows count down from the top while PDF y counts up from the bottom.
    const auto at = [&](int x, int y) { return page.pixel(x, 300 - y); }; // page y grows upwards

    // The width-3 line at y 20 has colour 0x0000FF, which strokes as red.
    const QRgb red = at(200, 20);
    EXPECT_GT(qRed(red), 200);
    EXPECT_LT(qGreen(red), 80);
    EXPECT_TRUE(Dark(at(40, 100)));   // rectangle, left side
    EXPECT_TRUE(Dark(at(160, 100)));  // right side, the closing segment's neighbour
    EXPECT_TRUE(Dark(at(100, 140)));  // top
    EXPECT_FALSE(Dark(at(100, 100))); // stroked only
    // The dash pattern restarts for each segment. From x = 200 the dashes cover 200 to 230, 240 to
    // 270 and 280 to 310, so x = 290 is inked.
    const QRgb blue = at(290, 60);    // the polygon's base (dashes of 30 from x = 200)
    EXPECT_GT(qBlue(blue), 150);
    EXPECT_LT(qRed(blue), 100);
    // The pie's centre is (100, 220). Its closing segment runs from there to the arc start (160,
    // 220) and crosses (130, 220).
    const QRgb green = at(130, 220);  // the pie's radial back to the centre
    EXPECT_GT(qGreen(green), 60);
    EXPECT_LT(qRed(green), 60);
    // The left side is the closing segment from (200, 270) down to (200, 180). Its dot pattern
    // restarts there, and y = 252 is 18 points in, 3 into the 15-point period, inside the 5-point
    // dot.
    EXPECT_TRUE(Dark(at(200, 252)));  // a dot of the rounded rectangle's straight left side
    for (int x = 200; x <= 260; ++x)  // the text writes nothing
        for (int y = 281; y < 300; ++y)
            ASSERT_FALSE(Dark(at(x, y))) << x << ',' << y;
}
