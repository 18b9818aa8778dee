/*
 * Tests for the DXF writer. DopiszDoDXF appends one entity per writable element and draws each
 * handle from a shared counter. ComposeDxfFromTemplate fills a CRLF template at its three marker
 * lines, and ExportProfileDxf writes the result to a file and keeps the global DxfHandleCounter.
 * Coordinates are rounded to whole units and divided by ten. Reals use a fixed-width 10-byte or
 * 8-byte layout, colours map to ACI numbers, and texts go out in CP1250, with escapes for
 * characters outside it. Two tests load the written file with python3's ezdxf when it is
 * installed.
 */
#include "drawing/DxfWriter.h"

#include "common/TestSupport.h"
#include "drawing/Cp1250.h"
#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Entity lines of one drawing, written from the given handle counter.
std::vector<std::string> Entities(const std::vector<GElement>& elements, std::int32_t& counter)
{
    // A fresh drawing holding only these elements. The counter passed in is advanced once for each
    // entity written.
    GGrafika g;
    g.Elements = elements;
    LineWriter out;
    DopiszDoDXF(g, out, counter);
    return SplitLines(out.data());
}

std::vector<std::string> Entities(const GElement& e)
{
    // Handles are written in hex: starting here, the first entity gets 515, which is 0x515 = 1301.
    std::int32_t counter = ProfileDxfHandleStart;
    return Entities(std::vector<GElement>{e}, counter);
}

// Expected lines; "~v" stands for a real of any width close to v (the last
// digits of the 10-byte layout may differ between correct conversions).
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    // Sizes are compared first so that the index loop below never runs past either list.
    ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!expected[i].empty() && expected[i][0] == '~') {
            double want = 0, got = 0;
            ASSERT_TRUE(ParseRealPrefix(expected[i].substr(1), want));
            ASSERT_TRUE(ParseRealPrefix(actual[i], got)) << "line " << i << ": " << actual[i];
            // The tolerance is relative, 1e-12 times |v|, with an absolute floor of 1e-12 for
            // values below 1.
            EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << "line " << i;
            // The tilde is not part of the width, so an approximate line must still be as wide as
            // the layout.
            EXPECT_EQ(actual[i].size(), expected[i].size() - 1) << "line " << i << ": " << actual[i];
        } else {
            EXPECT_EQ(actual[i], expected[i]) << "line " << i;
        }
    }
}

// The layout width of the 10-byte real: " d." + 20 digits + "E+dddd".
std::string E10(double v) { return "~" + FormatReal10(v); }

// LineWidth 1 gives lineweight 15 in the written entity. Other fields keep their defaults.
GElement WithPoints(int kind, std::vector<DPunkt> pts)
{
    GElement e;
    e.Kind = kind;
    e.LineWidth = 1;
    e.Points = std::move(pts);
    return e;
}

GElement EllipseOf(double rx, double ry)
{
    GElement e;
    e.Kind = ekEllipse;
    e.LineWidth = 1;
    e.Centre = {100, 200};
    e.Radii = {rx, ry};
    // The outline points are rebuilt from Centre and Radii before writing.
    RebuildEllipseOutline(e);
    return e;
}

GElement TextAt(double x, double y, int orientation, int group, int weight = 200, int italic = 0)
{
    GElement e;
    e.Kind = ekText;
    e.TextHeight = 50;
    e.Orientation = orientation;
    e.GroupId = group;
    e.FontWeight = weight;
    e.Italic = italic;
    e.Text = QStringLiteral("Zażółć gęślą jaźń");
    // The four box corners run from the insertion point up by the height of 50, then right by 100.
    e.Points = {{x, y}, {x, y + 50}, {x + 100, y + 50}, {x + 100, y}};
    return e;
}

const std::vector<std::string> HeadLine = {"  0", "LINE", "5", "515", "330", "1F", "100", "AcDbEntity", "8", "0"};

TEST(DxfWriter, LineEntity)
{
    std::int32_t counter = ProfileDxfHandleStart;
    const auto lines = Entities({WithPoints(ekLine, {{0, 0}, {1000, 500}})}, counter);
    // (1000,500) is written as (100,50): positions are divided by ten.
    ExpectLines(lines, {"  0", "LINE", "5", "515", "330", "1F", "100", "AcDbEntity", "8", "0", "62", "7", "370", "15",
                        "100", "AcDbLine", "10", " 0.0000000000000000E+000", "20", " 0.0000000000000000E+000", "11",
                        " 1.0000000000000000E+002", "21", " 5.0000000000000000E+001"});
    // One entity used one handle: the counter goes from 1300 to 1301.
    EXPECT_EQ(counter, 1301);
}

TEST(DxfWriter, PolylinesRectanglesAndRounding)
{
    // Coordinates are rounded ties-to-even before the division by ten: 12.5 gives 1.2, 13.5 gives
    // 1.4 and −7.5 gives −0.8. Group 90 holds the vertex count and 70 the open flag.
    ExpectLines(Entities(WithPoints(ekPolyline, {{12.5, 13.5}, {20, -7.5}, {0, 0}})),
                {"  0", "LWPOLYLINE", "5", "515", "330", "1F", "100", "AcDbEntity", "8", "0", "62", "7", "370", "15",
                 "100", "AcDbPolyline", "90", "3", "70", "0", "10", E10(1.2), "20", E10(1.4), "10", E10(2.0), "20",
                 E10(-0.8), "10", E10(0.0), "20", E10(0.0)});
    const auto rect = Entities(WithPoints(ekRectangle, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    ASSERT_GE(rect.size(), 20u);
    // Group 90 gives 4 vertices and group 70 the closed flag 1, so the first corner is not written
    // again.
    EXPECT_EQ(rect[17], "4");
    EXPECT_EQ(rect[19], "1");
    EXPECT_EQ(rect.size(), 20u + 4 * 4); // four corners, the first not repeated
}

TEST(DxfWriter, LinetypeColourAndLineweight)
{
    GElement red = WithPoints(ekLine, {{0, 0}, {1, 1}});
    red.LineColor = 0x0000FF;
    red.LineWidth = 3;
    const auto solid = Entities(red);
    // Colour 0x0000FF becomes ACI 1 and width 3 becomes lineweight 50.
    EXPECT_EQ(std::vector<std::string>(solid.begin() + 10, solid.begin() + 14),
              (std::vector<std::string>{"62", "1", "370", "50"}));
    red.LineStyle = lsDash;
    const auto dashed = Entities(red);
    // A dashed line adds group 6 with its linetype name before the colour, which pushes the
    // lineweight past this slice.
    EXPECT_EQ(std::vector<std::string>(dashed.begin() + 10, dashed.begin() + 14),
              (std::vector<std::string>{"6", "PRZERYWANA", "62", "1"}));

    // Widths 0 to 13 map through this table; from 11 up, and for 255, the lineweight stays at 200.
    const int expected[] = {0, 15, 30, 50, 60, 70, 90, 106, 120, 140, 158, 200, 200, 200};
    for (int w = 0; w < 14; ++w)
        EXPECT_EQ(DxfLineweight(w), expected[w]) << w;
    EXPECT_EQ(DxfLineweight(255), 200);
}

TEST(DxfWriter, ColourNumbers)
{
    struct Case {
        TColor color;
        int aci;
    } cases[] = {{0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3},  {0xFFFF00, 4},  {0xFF0000, 5},  {0xFF00FF, 6},
                 {0x000000, 7}, {0xC0C0C0, 9}, {0x7F7FFF, 11}, {0x003FFF, 20}, {0x00A5A5, 52}, {0x3FFF00, 100},
                 {0xFF7FFF, 211}, {0x171326, 249}, {0x2D2D2D, 251}, {0xB3B3B3, 255}, {0x000080, 16},
                 {0xF0FBFF, 41}, {0xF0CAA6, 141}, {0x808080, 251}, {0xA4A0A0, 252}, {0x123456, 7},
                 {0xE5E5E5, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ColorToAci(c.color), c.aci) << std::hex << c.color;
}

TEST(DxfWriter, EllipseMajorAxisAndRatio)
{
    struct Case {
        double rx, ry;
        double ax, ay; // major axis vector in DXF units
    } cases[] = {{50, 20, 5.0, 0.0}, {20, 50, 0.0, 5.0}, {30, 30, 0.0, 3.0}, {-50, 20, -5.0, 0.0}, {20, -50, 0.0, -5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rx);
        const auto lines = Entities(EllipseOf(c.rx, c.ry));
        ASSERT_EQ(lines.size(), 34u);
        EXPECT_EQ(lines[1], "ELLIPSE");
        const std::vector<std::string> tail(lines.begin() + 14, lines.end());
        const double ratio = std::min(std::fabs(c.rx), std::fabs(c.ry)) / std::max(std::fabs(c.rx), std::fabs(c.ry));
        // The centre (100,200) is written as (10,20). The z values, axis and ratio use the 8-byte
        // layout, and the end parameter is a full turn, 2π.
        ExpectLines(tail, {"100", "AcDbEllipse", "10", " 1.0000000000000000E+001", "20", " 2.0000000000000000E+001",
                           "30", " 0.000000000E+00", "11", "~" + FormatReal8(c.ax), "21", "~" + FormatReal8(c.ay),
                           "31", " 0.000000000E+00", "40", "~" + FormatReal8(ratio), "41", " 0.000000000E+00", "42",
                           E10(6.283185307179586)});
    }
}

TEST(DxfWriter, ArcEntity)
{
    GElement arc;
    arc.Kind = ekArc;
    arc.LineWidth = 2;
    arc.Centre = {-100, 50};
    arc.ArcRadius = 250;
    arc.Radii = {30, 120};
    // The centre and ArcRadius are divided by ten, the angles in Radii are written as they are,
    // and width 2 gives lineweight 30.
    ExpectLines(Entities(arc), {"  0", "ARC", "5", "515", "330", "1F", "100", "AcDbEntity", "8", "0", "62", "7",
                                "370", "30", "100", "AcDbCircle", "10", "-1.0000000000000000E+001", "20",
                                " 5.0000000000000000E+000", "30", " 0.000000000E+00", "40",
                                " 2.5000000000000000E+001", "100", "AcDbArc", "50", " 3.0000000000000000E+001", "51",
                                " 1.2000000000000000E+002"});
}

TEST(DxfWriter, TextPositionsAndStyles)
{
    // Texts carry no lineweight group, and the text itself is written in CP1250. The height of 50
    // is written as 3.0, and y becomes 21.0 rather than 20.
    ExpectLines(Entities(TextAt(100, 200, 0, 0)),
                {"  0", "TEXT", "5", "515", "330", "1F", "100", "AcDbEntity", "8", "0", "62", "7", "100", "AcDbText",
                 "10", " 1.0000000000000000E+001", "20", E10(21.0), "40", E10(3.0), "50", E10(0.0), "1",
                 ToCp1250(QStringLiteral("Zażółć gęślą jaźń")), "100", "AcDbText"});
    const auto turned = Entities(TextAt(100, 200, 900, 0));
    EXPECT_EQ(turned[14], "10");
    // Orientation 900 tenths is written as 90 degrees, and the insertion x moves to 9.25.
    ExpectLines({turned[15], turned[17], turned[21]}, {E10(9.25), " 2.0000000000000000E+001", E10(90.0)});
    const auto grouped = Entities(TextAt(100, 200, 900, 4));
    // A text in a group gets a different insertion x, 9.0, under the same orientation.
    ExpectLines({grouped[15]}, {E10(9.0)});

    struct Style {
        int weight, italic;
        const char* name;
    } styles[] = {{800, 0, "Pogrubiony"}, {200, 1, "Kursywa"}, {800, 1, "Pogrubiona kursywa"}, {200, 0, nullptr}};
    for (const Style& s : styles) {
        const auto lines = Entities(TextAt(0, 0, 0, 0, s.weight, s.italic));
        if (s.name) {
            // Bold or italic adds group 7 with a style name, two lines more than the 26 of a plain
            // text.
            ASSERT_EQ(lines.size(), 28u);
            EXPECT_EQ(lines[24], "7");
            EXPECT_EQ(lines[25], s.name);
        } else {
            EXPECT_EQ(lines.size(), 26u);
        }
    }

    GElement broken = TextAt(0, 0, 0, 0);
    broken.Text = QStringLiteral("dwie\nlinie");
    // A line break in the text is written as a space.
    EXPECT_EQ(Entities(broken)[23], "dwie linie");
}

TEST(DxfWriter, ElementsWithoutEntityUseNoHandle)
{
    std::vector<GElement> none;
    // These kinds write no entity whatever their points.
    for (int kind : {ekPoint, ekRoundRect, ekPie, ekChord, ekLabelledRect, ekDimension, ekRodJoint, ekNone})
        none.push_back(WithPoints(kind, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    for (int kind : {ekLine, ekPolyline, ekRectangle, ekPolygon, ekText})
        none.push_back(WithPoints(kind, {}));
    // Writable kinds with too few points, and ellipses with a zero radius, are skipped as well.
    none.push_back(WithPoints(ekLine, {{0, 0}}));
    none.push_back(EllipseOf(0, 0));
    none.push_back(EllipseOf(40, 0));
    std::int32_t counter = 1300;
    EXPECT_TRUE(Entities(none, counter).empty());
    // A skipped element uses no handle, so the counter stays at 1300.
    EXPECT_EQ(counter, 1300);

    GElement arc; // an arc is written whatever its points
    arc.Kind = ekArc;
    none.push_back(arc);
    // An arc without points is still written and takes handle 515, the place after "  0", the kind
    // and group 5.
    EXPECT_EQ(Entities(none, counter)[3], "515");
    EXPECT_EQ(counter, 1301);
}

std::string TemplateBytes()
{
    // The template comes from the source tree's resources directory.
    QFile f(SourcePath(QStringLiteral("resources/DXF.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

TEST(DxfWriter, TemplateExportOfAnEmptyDrawing)
{
    const std::string tmpl = TemplateBytes();
    GGrafika g;
    std::int32_t counter = 1300;
    // The size {4200,2970} becomes $EXTMAX 420 × 297. The fourth argument is the seed to write,
    // 1301, which appears as $HANDSEED 515.
    const auto lines = SplitLines(ComposeDxfFromTemplate(tmpl, g, {4200, 2970}, counter + 0 + 1, counter));
    EXPECT_EQ(counter, 1300);
    const auto ext = std::find(lines.begin(), lines.end(), "$EXTMAX");
    ASSERT_NE(ext, lines.end());
    ExpectLines(std::vector<std::string>(ext + 1, ext + 5), {"10", E10(420.0), "20", E10(297.0)});
    const auto seed = std::find(lines.begin(), lines.end(), "$HANDSEED");
    ASSERT_NE(seed, lines.end());
    EXPECT_EQ(*(seed + 1), "  5");
    EXPECT_EQ(*(seed + 2), "515");
    // The KONIECPLIKU marker line is replaced by an empty ENTITIES section followed by EOF.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "KONIECPLIKU"), lines.end());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()),
              (std::vector<std::string>{"  0", "SECTION", "2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
    // Every line of the template before the marker is copied, the four and two
    // replaced lines aside.
    const auto tmplLines = SplitLines(tmpl);
    const auto marker = std::find(tmplLines.begin(), tmplLines.end(), "KONIECPLIKU");
    // Everything before the marker is kept, so the output is those lines plus the 8 closing lines.
    EXPECT_EQ(std::size_t(marker - tmplLines.begin()) + 8, lines.size());
}

TEST(DxfWriter, TemplateWithoutAMarkerIsRefused)
{
    const std::string tmpl = TemplateBytes();
    auto without = [&](const std::string& marker) {
        std::string s = tmpl;
        // The marker is matched as a whole CRLF line, so the X prefix is enough to hide it.
        const auto at = s.find(marker + "\r\n");
        EXPECT_NE(at, std::string::npos);
        return s.replace(at, marker.size(), "X" + marker);
    };
    const std::string cases[] = {without("$EXTMAX"), without("$HANDSEED"), without("KONIECPLIKU"),
                                 tmpl.substr(0, tmpl.find("$EXTMAX") + 9), std::string()};
    QTemporaryDir dir;
    GGrafika g;
    g.Elements.push_back(WithPoints(ekLine, {{0, 0}, {1, 1}}));
    for (const std::string& bad : cases) {
        std::int32_t counter = 1300;
        EXPECT_THROW(ComposeDxfFromTemplate(bad, g, {1, 1}, 1302, counter), FileFormatError);
        const QString tpath = dir.filePath(QStringLiteral("DXF.txt"));
        QFile f(tpath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad.data(), qint64(bad.size()));
        f.close();
        const QString out = dir.filePath(QStringLiteral("out.dxf"));
        DxfHandleCounter = 1300;
        QString error;
        // A bad template in the directory makes the export fail with a message. No output file is
        // left and the global counter is unchanged.
        EXPECT_FALSE(ExportProfileDxf(out, dir.path(), g, {10, 10}, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_EQ(DxfHandleCounter, 1300);
    }
    QTemporaryDir empty;
    DxfHandleCounter = 1300;
    // A directory with no template at all is refused the same way.
    EXPECT_FALSE(ExportProfileDxf(empty.filePath(QStringLiteral("x.dxf")), empty.path(), g, {1, 1}));
    EXPECT_FALSE(QFileInfo::exists(empty.filePath(QStringLiteral("x.dxf"))));
}

// Every kind the writer knows, Polish text included.
GGrafika ProfileSample()
{
    // Eleven elements, one of each writable kind plus a point, which writes nothing. That leaves
    // ten entities.
    GGrafika g;
    GElement line = WithPoints(ekLine, {{0, 0}, {1000, 500}});
    line.LineStyle = lsDash;
    line.LineColor = 0x0000FF;
    line.LineWidth = 3;
    g.Elements.push_back(line);
    g.Elements.push_back(WithPoints(ekPolyline, {{0, 0}, {12.5, 300}, {800, 13.5}}));
    GElement rect = WithPoints(ekRectangle, {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
    rect.LineColor = 0x808080;
    rect.LineWidth = 12;
    g.Elements.push_back(rect);
    g.Elements.push_back(WithPoints(ekPolygon, {{0, 0}, {300, 0}, {150, 260}}));
    g.Elements.push_back(EllipseOf(50, 20));
    g.Elements.push_back(EllipseOf(20, 50));
    g.Elements.push_back(WithPoints(ekPoint, {{5, 5}}));
    GElement arc;
    arc.Kind = ekArc;
    arc.LineWidth = 1;
    arc.Centre = {500, 500};
    arc.ArcRadius = 250;
    arc.Radii = {0, 90};
    g.Elements.push_back(arc);
    g.Elements.push_back(TextAt(100, 200, 0, 0, 800, 0));
    g.Elements.push_back(TextAt(300, 200, 900, 0, 200, 1));
    g.Elements.push_back(TextAt(500, 200, 900, 3, 800, 1));
    return g;
}

TEST(DxfWriter, ProfileExportIsReadCleanlyByEzdxf)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("profil.dxf"));
    const GGrafika g = ProfileSample();
    DxfHandleCounter = ProfileDxfHandleStart;
    QString error;
    ASSERT_TRUE(ExportProfileDxf(out, SourcePath(QStringLiteral("resources")), g, {21000, 12000}, &error))
        << error.toStdString();
    KeepArtifact(out, QStringLiteral("dxf_profile_export.dxf"));
    EXPECT_EQ(DxfHandleCounter, 1300 + 10); // the point produces no entity

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(ToCp1250(QStringLiteral("Zażółć gęślą jaźń")))));
    EXPECT_FALSE(bytes.contains("KONIECPLIKU"));
    // Every \n in the file belongs to a \r\n pair.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));

    int exitCode = 0;
    const QString report = RunEzdxf(out, exitCode);
    if (report.contains(QStringLiteral("No module named 'ezdxf'")))
        GTEST_SKIP() << "python3-ezdxf not installed";
    ASSERT_EQ(exitCode, 0) << report.toStdString();
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(QStringLiteral("errors 0"))) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("fixes 0"))) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("seed 520"))) << report.toStdString(); // 1300 + 11 + 1
    // Handles follow element order with no gap for the skipped point: 515 to 51E.
    const QStringList expectedEntities = {
        QStringLiteral("entity LINE 515"),    QStringLiteral("entity LWPOLYLINE 516"),
        QStringLiteral("entity LWPOLYLINE 517"), QStringLiteral("entity LWPOLYLINE 518"),
        QStringLiteral("entity ELLIPSE 519"), QStringLiteral("entity ELLIPSE 51A"),
        QStringLiteral("entity ARC 51B"),     QStringLiteral("entity TEXT 51C"),
        QStringLiteral("entity TEXT 51D"),    QStringLiteral("entity TEXT 51E")};
    QStringList entities;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("entity ")))
            entities << l;
    EXPECT_EQ(entities, expectedEntities) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("text Zażółć gęślą jaźń Pogrubiony"))) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("text Zażółć gęślą jaźń Kursywa"))) << report.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("text Zażółć gęślą jaźń Pogrubiona kursywa"))) << report.toStdString();
}

TEST(DxfWriter, TextsOutsideTheCodePageComeBackInCadAsTheyWere)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no /usr/bin/python3";
    // The texts are: Ø, which is outside CP1250; Polish letters, which CP1250 holds; an arrow and
    // a CJK character; and a literal backslash-U sequence that must not be read back as an escape.
    const QStringList texts = {QString::fromUtf8("Ø 160 PE100"), QString::fromUtf8("Zażółć gęślą jaźń"),
                               QString::fromUtf8("φ110 → 日"), QString::fromUtf8("C:\\U+0041")};
    GGrafika g;
    for (const QString& t : texts) {
        GElement e = TextAt(100, 200, 0, 0);
        e.Text = t;
        g.Elements.push_back(e);
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("profil.dxf"));
    DxfHandleCounter = ProfileDxfHandleStart;
    ASSERT_TRUE(ExportProfileDxf(out, SourcePath(QStringLiteral("resources")), g, {1000, 1000}));
    KeepArtifact(out, QStringLiteral("dxf_texts_outside_cp1250.dxf"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Ø is written as the escape \U+00D8, while the Polish text goes out as CP1250 bytes.
    EXPECT_TRUE(bytes.contains("\r\n\\U+00D8 160 PE100\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString("\r\n" + ToCp1250(texts[1]) + "\r\n")));

    int exitCode = 0;
    const QString report = RunEzdxf(out, exitCode);
    if (EzdxfMissing(report))
        GTEST_SKIP() << "python3-ezdxf not installed";
    ASSERT_EQ(exitCode, 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("errors 0\nfixes 0\n"))) << report.toStdString();
    // ezdxf's loader that reads a file as CAD programs do turns the escapes into characters.
    const char* script = R"PY(
import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
for t in doc.modelspace().query("TEXT"):
    print(t.dxf.text)
)PY";
    QString read;
    ASSERT_EQ(RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), out}, &read), 0);
    // All four texts come back unchanged, including the literal "C:\U+0041", which is not turned
    // into "A".
    EXPECT_EQ(read.split(QLatin1Char('\n'), Qt::SkipEmptyParts), texts);
}

TEST(DxfWriter, HandleText)
{
    // Handles are uppercase hex without leading zeros, and 0 is written as "0".
    EXPECT_EQ(DxfHandleText(1301), "515");
    EXPECT_EQ(DxfHandleText(0), "0");
    EXPECT_EQ(DxfHandleText(0xABCDEF), "ABCDEF");
}

} // namespace
