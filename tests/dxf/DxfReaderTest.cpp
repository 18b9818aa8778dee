/*
 * Feeds the DXF reader small drawings written as pipe-separated group codes and values, then
 * checks what lands in its buffer. The cases cover scaling of coordinates, tolerated line layouts
 * and file ends, hard failure on malformed codes, the warning on bad numbers, per-entity group
 * handling, object planes, code pages, binary and DWG detection, and the memory budget. ReadFields
 * returns the read with blocks expanded, while ReadRaw exposes the buffer with its Blocks and
 * Inserts still as read. The optional 10.0 argument is the scale applied to positions.
 */
#include "DxfTestUtil.h"

#include "dxf/DxfLinetypes.h"
#include "dxf/DxfToElements.h"

#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// kGraphics is the error a malformed group code gives. kRead is the warning for a file cut short
// or a bad number, after which the read still succeeds.
const QString kGraphics = QString::fromUtf8("Błąd odczytu grafiki DXF");
const QString kRead = QString::fromUtf8("Błąd odczytu pliku .dxf!");

// Scale 10 multiplies positions, so 1.5 reads as 15 and -4 as -40. The XLINE's direction (0.6,
// 0.8) stays exactly as written.
TEST(DxfReader, LineIsScaledAndDirectionsAreNot)
{
    auto r = ReadFields("0|SECTION|2|ENTITIES|0|LINE|8|L1|10|1.5|20|2|30|7|11|3|21|-4|31|0|"
                        "0|XLINE|10|1|20|1|11|0.6|21|0.8|0|ENDSEC|0|EOF",
                        10.0);
    ASSERT_TRUE(r.Ok);
    const auto& e = r.Buffer->Entities;
    ASSERT_EQ(e.Lines.size(), 1u);
    EXPECT_EQ(e.Lines[0].Layer, "L1");
    EXPECT_DOUBLE_EQ(e.Lines[0].Start.x, 15);
    EXPECT_DOUBLE_EQ(e.Lines[0].Start.y, 20);
    EXPECT_DOUBLE_EQ(e.Lines[0].End.x, 30);
    EXPECT_DOUBLE_EQ(e.Lines[0].End.y, -40);
    ASSERT_EQ(e.XLines.size(), 1u);
    EXPECT_DOUBLE_EQ(e.XLines[0].BasePoint.x, 10);
    EXPECT_DOUBLE_EQ(e.XLines[0].Direction.x, 0.6);
    EXPECT_DOUBLE_EQ(e.XLines[0].Direction.y, 0.8);
}

// Without a header both extents stay 0. With one, $EXTMIN and $EXTMAX are scaled by 10 (-5 to -50,
// 100 to 1000), and the $LIMMIN pair between them changes neither.
TEST(DxfReader, HeaderExtents)
{
    auto without = ReadFields("0|SECTION|2|ENTITIES|0|ENDSEC|0|EOF");
    ASSERT_TRUE(without.Ok);
    EXPECT_EQ(without.Buffer->ExtMin.x, 0);
    EXPECT_EQ(without.Buffer->ExtMax.y, 0);

    auto with = ReadFields("0|SECTION|2|HEADER|9|$ACADVER|1|AC1015|9|$EXTMIN|10|-5|20|-6|30|0|"
                           "9|$LIMMIN|10|99|20|99|9|$EXTMAX|10|100|20|50|0|ENDSEC|"
                           "0|SECTION|2|ENTITIES|0|ENDSEC|0|EOF",
                           10.0);
    ASSERT_TRUE(with.Ok);
    EXPECT_DOUBLE_EQ(with.Buffer->ExtMin.x, -50);
    EXPECT_DOUBLE_EQ(with.Buffer->ExtMin.y, -60);
    EXPECT_DOUBLE_EQ(with.Buffer->ExtMax.x, 1000);
    EXPECT_DOUBLE_EQ(with.Buffer->ExtMax.y, 500);
}

// Line layouts that must all read the same LINE. A file that ends without
// its EOF was cut short: the read says so.
TEST(DxfReader, LineLayoutsAndFileEnds)
{
    const std::string fields = "0|SECTION|2|ENTITIES|0|LINE|10|1|20|2|11|3|21|4|0|ENDSEC|0|EOF";
    struct Case {
        const char* name;
        std::string data;
        bool cut = false;
    };
    // Codes padded with leading spaces must parse like bare ones.
    const std::string aligned = Dxf("  0|SECTION|  2|ENTITIES|  0|LINE| 10|1| 20|2| 11|3| 21|4|  0|ENDSEC|  0|EOF");
    const Case cases[] = {
        {"LF", Dxf(fields)},
        {"CR LF", Dxf(fields, "\r\n")},
        {"CR only", Dxf(fields, "\r")},
        {"right-aligned codes", aligned},
        {"tabs around codes", Dxf("\t0 |SECTION|2|ENTITIES|0|LINE|10|1|20|2|11|3|21|4|0|ENDSEC|0|EOF")},
        {"byte-order mark", "\xEF\xBB\xBF" + Dxf(fields)},
        {"trailing blank lines", Dxf(fields) + "\n\n  \n"},
        {"Ctrl-Z after EOF", Dxf(fields) + "\x1A"},
        {"text after EOF", Dxf(fields) + "garbage that is no DXF\n0\nLINE\n10\n"},
        {"no line end after EOF", Dxf(fields).substr(0, Dxf(fields).size() - 1)},
        {"no EOF, blank line at the end", Dxf("0|SECTION|2|ENTITIES|0|LINE|10|1|20|2|11|3|21|4|0|ENDSEC") + "\n", true},
        {"value line missing at the end", Dxf("0|LINE|10|1|20|2|11|3|21|4|0"), true},
    };
    // Every layout yields the same LINE from (1,2) to (3,4). Only the two truncated files carry
    // the kRead warning, and even they succeed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadDxfBuffer(c.data, UnitParams());
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(r.Warnings, c.cut ? QStringList{kRead} : QStringList{});
        ASSERT_EQ(r.Buffer->Entities.Lines.size(), 1u);
        EXPECT_EQ(r.Buffer->Entities.Lines[0].Start.x, 1);
        EXPECT_EQ(r.Buffer->Entities.Lines[0].End.y, 4);
    }
}

TEST(DxfReader, MalformedGroupCodeFailsTheRead)
{
    // An empty code, a code with a letter and a code with an inner space each fail the whole read
    // with kGraphics and no buffer. Bad values, by contrast, only stop the pass.
    for (const char* fields : {"0|LINE||1|10|2", "0|LINE|1x|1|10|2", "0|LINE|1 0|5"}) {
        SCOPED_TRACE(fields);
        auto r = ReadFields(fields);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, kGraphics);
        EXPECT_FALSE(r.Buffer);
    }
}

// A bad number ends the reading pass; the objects read whole before it stay.
// The one it stopped in goes: its values after the bad one were never read
// (a line would end at 0,0). The objects after it were never read: the room
// the counting pass made for them goes, in and out of blocks.
TEST(DxfReader, BadNumberKeepsTheObjectsReadWhole)
{
    // Each value is unreadable as a number in the second LINE's group 11: a comma decimal, an
    // empty value, nan, inf, or a value beyond double range. The first LINE (7,8 to 9,10)
    // survives; the CIRCLE after the bad value never appears.
    for (const char* bad : {"1,5", "", "nan", "inf", "1e999", "-1e400", "abc"}) {
        SCOPED_TRACE(bad);
        auto r = ReadFields(std::string("0|LINE|10|7|20|8|11|9|21|10|0|LINE|10|3|11|") + bad
                            + "|20|2|21|5|0|LINE|10|9|0|CIRCLE|10|1|0|EOF");
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Warnings, QStringList{kRead});
        const auto& lines = r.Buffer->Entities.Lines;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Start.x, 7);
        EXPECT_EQ(lines[0].End.y, 10);
        EXPECT_TRUE(r.Buffer->Entities.Circles.empty());
    }
    {
        // The block read after its insert: the insert shows the block's lines read whole.
        auto r = ReadFields("0|SECTION|2|ENTITIES|0|INSERT|2|A|0|ENDSEC|0|SECTION|2|BLOCKS|0|BLOCK|2|A|"
                            "0|LINE|10|2|0|LINE|10|4|0|LINE|10|1,5|0|LINE|10|4|0|ENDBLK|0|BLOCK|2|B|0|ARC|10|1|0|ENDBLK|"
                            "0|ENDSEC|0|EOF");
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Warnings, QStringList{kRead});
        // The insert comes before its block in the file, yet it expands to the two lines of A read
        // before the bad value, and the total counts nothing else.
        EXPECT_EQ(r.Buffer->Entities.Lines.size(), 2u);
        EXPECT_EQ(r.Buffer->Entities.total(), 2u);
    }
    // A number that overflows once scaled lies beyond the drawing, not in a
    // damaged file: it is held at the largest double (its element is left
    // out later) and the read goes on, whether the reader or a handler
    // scales it, in the object's first value or a later one.
    constexpr double most = std::numeric_limits<double>::max();
    // Each case reads at scale 10, so 1e308 times 10 overflows and is held at plus or minus the
    // largest double. The fourth value already equals minus the largest double. No warning is
    // raised, and the POINTs on both sides survive, giving three entities.
    const struct {
        const char* fields;
        double (*value)(const DEntities&);
        double held;
    } beyond[] = {
        {"0|TEXT|50|1e308|", [](const DEntities& e) { return e.Texts.at(0).Rotation; }, most},
        {"0|TEXT|40|1|50|-1e308|", [](const DEntities& e) { return e.Texts.at(0).Rotation; }, -most},
        {"0|LINE|10|5|10|1e308|", [](const DEntities& e) { return e.Lines.at(0).Start.x; }, most},
        {"0|LINE|10|5|11|-1.7976931348623157e308|", [](const DEntities& e) { return e.Lines.at(0).End.x; }, -most},
    };
    for (const auto& c : beyond) {
        SCOPED_TRACE(c.fields);
        auto r = ReadFields(std::string("0|SECTION|2|ENTITIES|0|POINT|10|1|20|2|") + c.fields + "0|POINT|10|3|0|EOF",
                            10.0);
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Warnings, QStringList());
        EXPECT_EQ(r.Buffer->Entities.total(), 3u);
        EXPECT_EQ(r.Buffer->Entities.Points.size(), 2u);
        EXPECT_EQ(c.value(r.Buffer->Entities), c.held);
    }
}

// Only the exact, case-sensitive entity name counts: "LINE " with a trailing space and "line" are
// skipped, leaving the LINE that starts at x 3.
TEST(DxfReader, WordsCompareExactly)
{
    auto r = ReadFields("0|LINE |10|1|0|line|10|2|0|LINE|10|3|0|EOF");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Buffer->Entities.Lines.size(), 1u);
    EXPECT_EQ(r.Buffer->Entities.Lines[0].Start.x, 3);
}

TEST(DxfReader, PolylineWithVertices)
{
    // The vertices add their points after the POLYLINE's own 10/20 point, giving three points. The
    // 42 on the first vertex becomes that point's bulge, and the 370 on a vertex sets no line
    // weight on the polyline.
    auto r = ReadFields("0|POLYLINE|5|A1|8|P|62|3|70|1|10|0|20|0|"
                        "0|VERTEX|5|B1|8|V|62|5|70|0|10|1|20|2|42|0.5|"
                        "0|VERTEX|5|B2|8|V|10|3|20|4|370|50|"
                        "0|SEQEND|8|S|0|EOF");
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Buffer->Entities.Polylines.size(), 1u);
    const auto& p = r.Buffer->Entities.Polylines[0];
    ASSERT_EQ(p.Points.size(), 3u);
    EXPECT_EQ(p.Points[0].x, 0);
    EXPECT_EQ(p.Points[1].x, 1);
    EXPECT_EQ(p.Points[1].y, 2);
    EXPECT_EQ(p.Points[1].Bulge, 0.5);
    EXPECT_EQ(p.Points[2].y, 4);
    // The VERTEX records leave the POLYLINE's own fields alone.
    EXPECT_EQ(p.Handle, "A1");
    EXPECT_EQ(p.Layer, "P");
    EXPECT_EQ(p.Color, 3);
    EXPECT_EQ(p.Flags, 1);
    EXPECT_EQ(p.LineWeight, 0);
}

// The face records of a polyface mesh are faces, not points, wherever their
// flags stand among their pairs; an ordinary polyline keeps every vertex.
TEST(DxfReader, PolyfaceFaceRecords)
{
    // Flag 64 marks a polyface mesh. A VERTEX with 70 of 192 adds a point, while one with 128
    // alone is a face whose 71 to 73 give indices with their sign kept and 0 where absent. The
    // second face's 10/20 after its flags adds no point. In the plain polyline with flags 0, a
    // vertex flagged 128 is still a point.
    auto r = ReadFields("0|POLYLINE|70|64|10|0|20|0|"
                        "0|VERTEX|10|5|20|5|70|192|0|VERTEX|10|9|20|5|70|192|0|VERTEX|10|9|20|9|70|192|"
                        "0|VERTEX|10|0|20|0|70|128|71|1|72|2|73|-3|"
                        "0|VERTEX|70|128|71|3|72|1|10|0|20|0|"
                        "0|SEQEND|0|POLYLINE|70|0|10|0|20|0|0|VERTEX|70|128|71|1|10|1|20|1|0|SEQEND|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& p = r.Buffer->Entities.Polylines;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Flags, 64);
    ASSERT_EQ(p[0].Points.size(), 4u); // its own point and the three mesh vertices
    EXPECT_EQ(p[0].Points[3].y, 9);
    ASSERT_EQ(p[0].Faces.size(), 2u);
    EXPECT_EQ(p[0].Faces[0], (DFace{1, 2, -3, 0}));
    EXPECT_EQ(p[0].Faces[1], (DFace{3, 1, 0, 0}));
    EXPECT_EQ(p[1].Points.size(), 2u);
    EXPECT_TRUE(p[1].Faces.empty());
}

// Block attributes are texts with their own groups: 74 aligns vertically,
// 73 (the field length) does not, 70 hides; what an embedded multi-line
// text repeats after group 101 is not theirs; one in paper space is left out.
TEST(DxfReader, AttributesAreTexts)
{
    // Group 1 is the attribute's value, 11/21 its align point, and 50 of 90 degrees is stored as
    // 900 tenths. The third attribute keeps x 6 and the text Opis despite the 10, 20 and 1 after
    // its 101. The fourth, with 67 of 1, is dropped, so the plain TEXT is the fourth text.
    auto r = ReadFields("0|SECTION|2|ENTITIES|0|INSERT|2|B|66|1|10|0|20|0|"
                        "0|ATTRIB|1|97.18|2|RZ|10|1|20|2|11|3|21|4|40|2|50|90|72|2|73|5|74|3|"
                        "0|ATTRIB|1|ukryty|10|5|20|5|40|1|70|1|"
                        "0|ATTRIB|1|Opis|10|6|20|6|40|1|101|Embedded Object|10|99|20|99|1|inny|"
                        "0|ATTRIB|67|1|1|arkusz|10|7|20|7|40|1|"
                        "0|SEQEND|0|TEXT|1|T|40|1|0|ENDSEC|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& t = r.Buffer->Entities.Texts;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].Text, "97.18");
    EXPECT_EQ(t[0].AlignPoint.y, 4);
    EXPECT_EQ(t[0].Rotation, 900);
    EXPECT_EQ(t[0].HorizontalAlign, 2);
    EXPECT_EQ(t[0].VerticalAlign, 3);
    EXPECT_FALSE(t[0].Hidden);
    EXPECT_TRUE(t[1].Hidden);
    EXPECT_EQ(t[2].Text, "Opis");
    EXPECT_EQ(t[2].Position.x, 6);
    EXPECT_EQ(t[3].Text, "T");
}

// Objects in a plane of their own come into the drawing's plane as read: a
// plane seen from behind mirrors x; a direction without length, a 3D
// polyline and a LINE stay as they are; a circle seen aslant is an ellipse.
TEST(DxfReader, OwnPlanesComeIntoTheDrawingsPlane)
{
    // A 230 of -1 mirrors x: the centre x 5 becomes -5, the arc's 0..90 becomes 90..180, the
    // polyline's x 3 becomes -3 and its bulge 1 becomes -1, and the text moves to align point
    // (-4,1) with HorizontalAlign 2. A zero normal leaves its circle at (5,2). The 3D polyline
    // (flag 8) and the LINE keep their x.
    auto r = ReadFields("0|CIRCLE|10|5|20|2|30|7|40|1|230|-1|"
                        "0|ARC|10|5|20|2|40|1|50|0|51|90|210|0|220|0|230|-1|"
                        "0|LWPOLYLINE|38|3|10|1|20|0|42|1|10|3|20|0|230|-1|"
                        "0|TEXT|1|T|10|4|20|1|40|1|230|-1|"
                        "0|CIRCLE|10|5|20|2|40|1|210|0|220|0|230|0|"
                        "0|POLYLINE|70|8|10|0|20|0|230|-1|0|VERTEX|10|1|20|1|0|SEQEND|"
                        "0|LINE|10|1|20|1|11|2|21|2|230|-1|"
                        "0|CIRCLE|10|0|20|0|40|2|210|0.6|220|0|230|0.8|0|EOF");
    ASSERT_TRUE(r.Ok);
    const DEntities& e = r.Buffer->Entities;
    ASSERT_EQ(e.Circles.size(), 2u);
    EXPECT_EQ(e.Circles[0].Centre, (DPunkt{-5, 2}));
    EXPECT_EQ(e.Circles[1].Centre, (DPunkt{5, 2}));
    ASSERT_EQ(e.Arcs.size(), 1u);
    EXPECT_EQ(e.Arcs[0].Centre, (DPunkt{-5, 2}));
    // Angles are compared modulo 360, so a mirrored arc stored with any equivalent angles still
    // matches 90 and 180.
    auto degrees = [](double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); };
    EXPECT_NEAR(degrees(e.Arcs[0].StartAngle), 90, 1e-9);
    EXPECT_NEAR(degrees(e.Arcs[0].EndAngle), 180, 1e-9);
    ASSERT_EQ(e.LWPolylines[0].Points.size(), 2u);
    EXPECT_EQ(e.LWPolylines[0].Points[1].x, -3);
    EXPECT_EQ(e.LWPolylines[0].Points[0].Bulge, -1); // still the lower half circle
    EXPECT_EQ(e.Texts[0].AlignPoint, (DPunkt{-4, 1}));
    EXPECT_EQ(e.Texts[0].HorizontalAlign, 2);
    EXPECT_EQ(NormalizedTenths(e.Texts[0].Rotation), 0);
    ASSERT_EQ(e.Polylines[0].Points.size(), 2u);
    EXPECT_EQ(e.Polylines[0].Points[1].x, 1);
    EXPECT_EQ(e.Lines[0].Start.x, 1);
    // Normal (0.6, 0, 0.8): x axis (0.8, 0, -0.6), y axis (0, 1, 0).
    ASSERT_EQ(e.Ellipses.size(), 1u);
    // Radius 2 lies undiminished along y, so the major axis stays 2. Along the tilted x axis only
    // 0.8 of it remains, hence the ratio 0.8.
    EXPECT_NEAR(std::hypot(e.Ellipses[0].MajorAxis.x, e.Ellipses[0].MajorAxis.y), 2, 1e-9);
    EXPECT_NEAR(e.Ellipses[0].AxisRatio, 0.8, 1e-9);
}

TEST(DxfReader, StrayVertexIsDropped)
{
    // VERTEX records outside a POLYLINE are skipped without disturbing their neighbours: the first
    // LINE keeps x 5, and the polyline ends at SEQEND with only its own point.
    auto r = ReadFields("0|VERTEX|10|1|20|2|0|LINE|10|5|0|VERTEX|10|9|20|9|0|POLYLINE|10|0|20|0|0|SEQEND|"
                        "0|LINE|0|VERTEX|10|7|20|7|0|EOF");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Buffer->Entities.Lines[0].Start.x, 5);
    ASSERT_EQ(r.Buffer->Entities.Polylines.size(), 1u);
    EXPECT_EQ(r.Buffer->Entities.Polylines[0].Points.size(), 1u);
}

TEST(DxfReader, LWPolylineBulgesInsideAndOutsideBlocks)
{
    // ReadRaw keeps the block's copy in Blocks. In both copies the 42 after the second vertex sets
    // that vertex's bulge, and the first vertex keeps 0.
    const char* lw = "0|LWPOLYLINE|90|3|70|1|10|0|20|0|10|5|20|0|42|1|10|5|20|5|";
    auto r = ReadRaw(std::string("0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|") + lw + "0|ENDBLK|0|ENDSEC|"
                     + "0|SECTION|2|ENTITIES|" + lw + "0|ENDSEC|0|EOF");
    ASSERT_TRUE(r.read);
    ASSERT_EQ(r.buf.Entities.LWPolylines.size(), 1u);
    const auto& top = r.buf.Entities.LWPolylines[0];
    ASSERT_EQ(top.Points.size(), 3u);
    EXPECT_EQ(top.Points[0].Bulge, 0);
    EXPECT_EQ(top.Points[1].Bulge, 1);
    EXPECT_EQ(top.Flags, 1);
    const auto& inBlock = r.buf.Blocks[0].Entities.LWPolylines[0];
    ASSERT_EQ(inBlock.Points.size(), 3u);
    EXPECT_EQ(inBlock.Points[1].Bulge, 1); // a bulge in a block is an arc as well
}

// Values that arrive before what they belong to are dropped, never stored out of bounds.
TEST(DxfReader, ValuesOutOfOrderAreDropped)
{
    // In each entity some values come before the group that opens their item: 20 and 42 before any
    // 10, a 13/23 before any 11, SPLINE 21/20 before 11, SOLID 22 before 12, and HATCH 97 and 330
    // before 92. They are dropped, so only the values after a proper opener remain, and the HATCH
    // keeps no path at all.
    auto r = ReadFields("0|LWPOLYLINE|20|9|42|3|10|1|20|2|"
                        "0|MLINE|13|1|23|1|11|1|21|1|13|0|23|1|"
                        "0|SPLINE|21|4|20|4|11|1|21|2|"
                        "0|SOLID|22|1|12|4|22|5|"
                        "0|HATCH|97|4|330|X|92|1|330|Y|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& e = r.Buffer->Entities;
    ASSERT_EQ(e.LWPolylines[0].Points.size(), 1u);
    EXPECT_EQ(e.LWPolylines[0].Points[0].y, 2);
    EXPECT_EQ(e.LWPolylines[0].Points[0].Bulge, 0);
    ASSERT_EQ(e.MLines[0].Points.size(), 1u);
    ASSERT_EQ(e.MLines[0].MiterDirections.size(), 1u);
    EXPECT_EQ(e.MLines[0].MiterDirections[0].x, 0);
    EXPECT_EQ(e.MLines[0].MiterDirections[0].y, 1);
    EXPECT_TRUE(e.Splines[0].ControlPoints.empty());
    ASSERT_EQ(e.Splines[0].FitPoints.size(), 1u);
    EXPECT_EQ(e.Splines[0].FitPoints[0].y, 2);
    ASSERT_EQ(e.Solids[0].Points.size(), 1u);
    EXPECT_EQ(e.Solids[0].Points[0].y, 5);
    EXPECT_TRUE(e.Hatches[0].Paths.empty());
}

TEST(DxfReader, HatchPathsAndSourceHandles)
{
    // The 330 right after the handle is the owner, not a source. 91 announces two paths and each
    // 92 opens one, with 97 giving how many 330 handles it takes. The second path counts 3 and
    // takes C, D and E, so F is left out. Group 75 sets Style 1.
    auto r = ReadFields("0|HATCH|5|H|330|OWNER|8|Z|62|4|2|NET3|70|0|71|1|91|2|"
                        "92|1|93|2|72|1|10|0|20|0|11|1|21|1|97|2|330|A|330|B|"
                        "92|1|97|3|330|C|330|D|330|E|330|F|75|1|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& h = r.Buffer->Entities.Hatches.at(0);
    EXPECT_EQ(h.PatternName, "NET3");
    EXPECT_EQ(h.Style, 1);
    ASSERT_EQ(h.PathCount, 2);
    ASSERT_EQ(h.Paths.size(), 2u);
    EXPECT_EQ(h.Paths[0].SourceHandles, (std::vector<DxfStr>{"A", "B"}));
    EXPECT_EQ(h.Paths[1].SourceHandles, (std::vector<DxfStr>{"C", "D", "E"}));
    EXPECT_EQ(h.Paths[1].SourceCount, 3);
}

// Counts written in the file are checked against what follows.
TEST(DxfReader, HatchCountsAreCapped)
{
    // Counts of two billion paths and sources are cut to what actually follows, one 92 and one
    // 330, so PathCount and SourceCount are 1. The HATCH read after it keeps its own single path
    // and handle.
    auto r = ReadFields("0|HATCH|91|2000000000|92|1|97|2000000000|330|A|0|HATCH|91|3|92|1|97|1|330|Q|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& h = r.Buffer->Entities.Hatches;
    ASSERT_EQ(h[0].Paths.size(), 1u);
    EXPECT_EQ(h[0].PathCount, 1);
    EXPECT_EQ(h[0].Paths[0].SourceHandles, std::vector<DxfStr>{"A"});
    EXPECT_EQ(h[0].Paths[0].SourceCount, 1);
    ASSERT_EQ(h[1].PathCount, 1);
    EXPECT_EQ(h[1].Paths[0].SourceHandles, std::vector<DxfStr>{"Q"});
}

TEST(DxfReader, SplineFitPointCountNeverAboveFitPoints)
{
    // Group 74 claims a million fit points but only two follow, so FitPointCount is 2. A negative
    // 74 gives 0. The 10/20 pair is taken as the one control point.
    auto r = ReadFields("0|SPLINE|70|8|74|1000000|10|0|20|0|11|1|21|1|11|2|21|2|0|SPLINE|74|-3|11|1|21|1|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& s = r.Buffer->Entities.Splines;
    EXPECT_EQ(s[0].FitPointCount, 2);
    EXPECT_EQ(s[0].ControlPoints.size(), 1u);
    EXPECT_EQ(s[0].Flags, 8);
    EXPECT_EQ(s[1].FitPointCount, 0);
}

TEST(DxfReader, FieldsByGroup)
{
    // Group 50 in degrees becomes tenths (90 to 900, 30 to 300), and colour -7 is kept negative.
    // MTEXT's group 3 chunk comes before its final group 1. A 370 of 30 on the circle gives
    // LineWeight 2.0, and ELLIPSE groups 41/42 are its start and end parameters.
    auto r = ReadFields("0|TEXT|1|Abc|7|Pogrubiony|10|1|20|2|11|3|21|4|40|2.5|50|90|51|15|72|1|73|2|62|-7|"
                        "0|MTEXT|3|first chunk|1|last|40|3|41|100|50|30|71|5|11|0|21|1|"
                        "0|INSERT|2|BLK|50|90|41|2|"
                        "0|ARC|10|1|20|1|40|5|50|10|51|20|6|DASHED|48|2|39|7|"
                        "0|CIRCLE|40|4|370|30|39|9|"
                        "0|ELLIPSE|11|2|21|0|40|0.5|41|0.1|42|6|"
                        "0|LEADER|71|1|10|0|20|0|10|1|20|1|0|EOF");
    ASSERT_TRUE(r.Ok);
    const auto& e = r.Buffer->Entities;
    EXPECT_EQ(e.Texts[0].Text, "Abc");
    EXPECT_EQ(e.Texts[0].Style, "Pogrubiony");
    EXPECT_EQ(e.Texts[0].Rotation, 900);
    EXPECT_EQ(e.Texts[0].Oblique, 15);
    EXPECT_EQ(e.Texts[0].Height, 2.5);
    EXPECT_EQ(e.Texts[0].AlignPoint.y, 4);
    EXPECT_EQ(e.Texts[0].HorizontalAlign, 1);
    EXPECT_EQ(e.Texts[0].VerticalAlign, 2);
    EXPECT_EQ(e.Texts[0].Color, -7);
    EXPECT_EQ(e.MTexts[0].Text, "first chunklast"); // every chunk, in order
    EXPECT_EQ(e.MTexts[0].RectWidth, 100);
    EXPECT_EQ(e.MTexts[0].Rotation, 300);
    EXPECT_EQ(e.MTexts[0].Attachment, 5);
    EXPECT_EQ(e.MTexts[0].Direction.y, 1);
    EXPECT_EQ(e.Arcs[0].StartAngle, 10);
    EXPECT_EQ(e.Arcs[0].EndAngle, 20);
    EXPECT_EQ(e.Arcs[0].LineType, "DASHED");
    EXPECT_EQ(e.Arcs[0].LineTypeScale, 2);
    EXPECT_EQ(e.Arcs[0].LineWeight, 0); // group 39 is a thickness
    EXPECT_DOUBLE_EQ(e.Circles[0].LineWeight, 2.0);
    EXPECT_EQ(e.Ellipses[0].MajorAxis.x, 2);
    EXPECT_EQ(e.Ellipses[0].AxisRatio, 0.5);
    EXPECT_EQ(e.Ellipses[0].StartParam, 0.1);
    EXPECT_EQ(e.Ellipses[0].EndParam, 6);
    EXPECT_EQ(e.Leaders[0].ArrowHead, 1);
    EXPECT_EQ(e.Leaders[0].Points.size(), 2u);
}

TEST(DxfReader, InsertDefaultsAndOnlyTopLevelReferences)
{
    // Read unexpanded. The LAYER table gives one layer and keeps its negative colour. The block
    // takes its 8, 62 and base point, scaled by 10 from 5 to 50. The INSERT and DIMENSION inside
    // the block add no top-level reference. The insert defaults to scale 1 and rotation 0, at 100
    // scaled to 1000. The dimension's 10, 11 and 13 give three points, so 23 of 6 reads as 60.
    auto r = ReadRaw("0|SECTION|2|TABLES|0|TABLE|2|LAYER|0|LAYER|2|Walls|62|-5|0|ENDTAB|0|ENDSEC|"
                     "0|SECTION|2|BLOCKS|0|BLOCK|2|B|8|BL|62|3|10|5|20|6|0|INSERT|2|X|0|DIMENSION|2|Y|"
                     "0|LAYER|2|Z|0|LINE|10|1|0|ENDBLK|0|ENDSEC|"
                     "0|SECTION|2|ENTITIES|0|INSERT|2|B|10|100|20|200|0|DIMENSION|2|B|1|<>|10|1|20|2|"
                     "11|3|21|4|13|5|23|6|0|ENDSEC|0|TEXT|1|BLOCK|0|EOF",
                     10.0);
    ASSERT_TRUE(r.read);
    ASSERT_EQ(r.buf.Layers.size(), 1u);
    EXPECT_EQ(r.buf.Layers[0].Name, "Walls");
    EXPECT_EQ(r.buf.Layers[0].Color, -5);
    ASSERT_EQ(r.buf.Blocks.size(), 1u); // a BLOCK text value makes no block
    const DBlock& b = r.buf.Blocks[0];
    EXPECT_EQ(b.Name, "B");
    EXPECT_EQ(b.Layer, "BL");
    EXPECT_EQ(b.Color, 3);
    EXPECT_EQ(b.BasePoint.x, 50);
    EXPECT_EQ(b.Entities.Lines.size(), 1u);
    ASSERT_EQ(r.buf.Inserts.size(), 1u);
    EXPECT_EQ(r.buf.Inserts[0].ScaleX, 1.0);
    EXPECT_EQ(r.buf.Inserts[0].ScaleY, 1.0);
    EXPECT_EQ(r.buf.Inserts[0].Rotation, 0.0);
    EXPECT_EQ(r.buf.Inserts[0].Position.x, 1000);
    ASSERT_EQ(r.buf.Dimensions.size(), 1u);
    EXPECT_EQ(r.buf.Dimensions[0].Text, "<>");
    ASSERT_EQ(r.buf.Dimensions[0].Points.size(), 3u);
    EXPECT_EQ(r.buf.Dimensions[0].Points[2].y, 60);
    EXPECT_EQ(r.buf.Entities.Texts.size(), 1u);
}

TEST(DxfReader, UnsupportedEntitiesLeaveNoTrace)
{
    // 3DFACE, ATTDEF, VIEWPORT and IMAGE are skipped with all their groups, so their 10 values
    // neither make entities nor reach the LINE.
    auto r = ReadFields("0|3DFACE|10|1|0|ATTDEF|1|x|0|VIEWPORT|10|1|0|IMAGE|10|1|0|LINE|10|4|0|EOF");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Buffer->Entities.total(), 1u);
}

// The raw bytes of one TEXT value, the header groups that choose how they decode, and the UTF-8
// string the reader must produce.
struct CodecCase {
    const char* name;
    std::string header;
    std::string text;     // raw bytes of the TEXT value
    std::string expected; // UTF-8
};

TEST(DxfReader, TextsAreDecodedByVersionAndCodePage)
{
    // Before AC1021, bytes follow $DWGCODEPAGE, or cp1250 when it is absent. From AC1021 on, the
    // text is UTF-8 whatever code page the header names. A \U+ escape with four hex digits decodes
    // in any version, and a malformed one stays literal.
    const CodecCase cases[] = {
        {"old file without code page: cp1250", "9|$ACADVER|1|AC1015", "\xB3\xF3" "d\x9F", "łódź"},
        {"ANSI_1250", "9|$ACADVER|1|AC1018|9|$DWGCODEPAGE|3|ANSI_1250", "\xA3\xF3" "d\x9F", "Łódź"},
        {"AC1021 is UTF-8", "9|$ACADVER|1|AC1021|9|$DWGCODEPAGE|3|ANSI_1250", "łódź", "łódź"},
        {"AC1032 is UTF-8", "9|$ACADVER|1|AC1032", "Żółw", "Żółw"},
        {"ANSI_1252", "9|$ACADVER|1|AC1015|9|$DWGCODEPAGE|3|ANSI_1252", "caf\xE9", "café"},
        {"unicode escape", "9|$ACADVER|1|AC1015", "\\U+0141\\U+00f3d\\U+017A", "Łódź"},
        {"broken escape stays", "9|$ACADVER|1|AC1015", "\\U+12G4", "\\U+12G4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes go into both the text value and the layer name, so both strings must
        // decode alike.
        auto r = ReadFields("0|SECTION|2|HEADER|" + c.header + "|0|ENDSEC|0|SECTION|2|ENTITIES|0|TEXT|1|" + c.text
                            + "|8|" + c.text + "|0|ENDSEC|0|EOF");
        ASSERT_TRUE(r.Ok);
        EXPECT_EQ(r.Buffer->Entities.Texts.at(0).Text, c.expected);
        EXPECT_EQ(r.Buffer->Entities.Texts.at(0).Layer, c.expected);
    }
}

TEST(DxfReader, BinaryDxfAndDwgAreNamed)
{
    // Sized by the literal (s suffix): the NULs belong to the data.
    using namespace std::string_literals;
    auto bin = ReadDxfBuffer("AutoCAD Binary DXF\r\n\x1A\0\0\0"s);
    EXPECT_FALSE(bin.Ok);
    EXPECT_TRUE(bin.Error.contains(QStringLiteral("DXF")));
    EXPECT_TRUE(bin.Error.contains(QStringLiteral("ASCII")));
    // A buffer opening with a version string followed by NUL bytes is reported as DWG rather than
    // read as DXF.
    auto dwg = ReadDxfBuffer("AC1027\0\0\0\0\x01"s);
    EXPECT_FALSE(dwg.Ok);
    EXPECT_TRUE(dwg.Error.contains(QStringLiteral("DWG")));
}

TEST(DxfReader, MissingFileGivesCountingMessage)
{
    // A missing file fails in the counting pass, so its message is the block-counting error rather
    // than kRead.
    auto r = ReadDxfFile(QStringLiteral("/nonexistent/none.dxf"));
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, QString::fromUtf8("Błąd przy zliczaniu bloków!"));
}

TEST(DxfReader, ReadsFileWithLinetypes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dxf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written to a real file with CR LF line ends and read through ReadDxfFile with a linetype
    // table. The default parameters scale x 1 to 10, the LTYPE's 0.5 dash and -0.25 gap come out
    // as the pattern {3, 2}, and DASHED maps to pattern 1.
    f.write(QByteArray::fromStdString(Dxf("0|SECTION|2|TABLES|0|TABLE|2|LTYPE|70|1|0|LTYPE|2|DASHED|73|2|40|0.75|"
                                          "49|0.5|49|-0.25|0|ENDTAB|0|ENDSEC|0|SECTION|2|ENTITIES|"
                                          "0|LINE|6|DASHED|10|1|0|ENDSEC|0|EOF",
                                          "\r\n")));
    f.close();
    DxfLinetypes lt;
    auto r = ReadDxfFile(path, DxfReadParams{}, &lt);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Buffer->Entities.Lines[0].Start.x, 10);
    EXPECT_EQ(DashPatternFromLinetype(lt, r.Buffer->Entities.Lines[0].LineType), 1);
    EXPECT_EQ(lt.LinetypeDashPattern, (std::vector<float>{3, 2}));
}

// What a file makes the reader build is charged to the import's budget,
// before and after block expansion: a file just over it is refused with the
// budget's message, the same file within it reads. The reader also keeps
// room for the elements its entities outside blocks will become.
TEST(DxfReader, BudgetRefusesHugeDrawings)
{
    // Three files charge the budget differently: 50 two-point polylines at top level, 100 nameless
    // empty blocks, and 30 inserts of a 30-line block that expand to 900 lines.
    std::string many = "0|SECTION|2|ENTITIES";
    for (int i = 0; i < 50; ++i)
        many += "|0|LWPOLYLINE|10|1|20|1|10|2|20|2";
    std::string blockWords;
    for (int i = 0; i < 100; ++i)
        blockWords += "0|BLOCK|0|ENDBLK|"; // empty blocks are not free
    // 30 inserts of a 30-line block: 900 entities after expansion.
    std::string blocks = "0|SECTION|2|BLOCKS|0|BLOCK|2|B";
    for (int i = 0; i < 30; ++i)
        blocks += "|0|LINE|10|1|20|1|11|2|21|2";
    blocks += "|0|ENDBLK|0|ENDSEC|0|SECTION|2|ENTITIES";
    for (int i = 0; i < 30; ++i)
        blocks += "|0|INSERT|2|B|10|" + std::to_string(i);
    blocks += "|0|ENDSEC|0|EOF";

    const struct {
        std::string fields;
        std::size_t entities; // outside the blocks
    } cases[] = {{many + "|0|EOF", 50}, {blockWords + "0|SECTION|2|ENTITIES|0|EOF", 0}, {blocks, 0}};
    for (const auto& c : cases) {
        const std::string data = Dxf(c.fields);
        auto full = ReadDxfBuffer(data, UnitParams());
        ASSERT_TRUE(full.Ok);
        const std::size_t used = full.Budget.Used;
        // The charge for a full read is more than the file's own byte count.
        EXPECT_GT(used, data.size());
        // The 50 polylines' elements need more than their points took.
        const std::size_t room = c.entities * (sizeof(GElement) + DxfPaintBytesPerElement);
        // A budget one byte under the full read's use must fail with the budget's message. When
        // top-level entities need room for their elements, even the used amount must fail, because
        // that room is charged on top of it.
        for (const std::size_t budget : {used - 1, room > 0 ? used : used - 1}) {
            DxfReadParams p = UnitParams();
            p.BudgetBytes = budget;
            auto over = ReadDxfBuffer(data, p);
            EXPECT_FALSE(over.Ok) << budget;
            EXPECT_EQ(over.Error, DxfBudgetMessage(budget));
            EXPECT_TRUE(over.Budget.over());
        }
        DxfReadParams p = UnitParams();
        // The used amount plus the room for the elements is enough for the read to succeed.
        p.BudgetBytes = used + room;
        EXPECT_TRUE(ReadDxfBuffer(data, p).Ok);
    }
    auto fits = ReadDxfBuffer(Dxf(blocks), UnitParams());
    EXPECT_EQ(fits.Buffer->Entities.Lines.size(), 900u);
    // 320 << 20 bytes is shown in the message as 320 MB.
    EXPECT_TRUE(DxfBudgetMessage(std::size_t(320) << 20).contains(QStringLiteral("320 MB")));
}

} // namespace

namespace {

TEST(DxfReader, BetweenBlocksIsTopLevelAndBlockRulesDiffer)
{
    // Between ENDBLK and the next BLOCK the reader is back at top level, so the LINE at x 3 lands
    // in Entities. Inside a block, a TEXT's 51 is ignored while 50 of 45 becomes 450, and an
    // ELLIPSE's 42 of 2 sets its end parameter.
    auto r = ReadRaw("0|SECTION|2|BLOCKS|0|BLOCK|2|A|0|TEXT|1|in|51|15|50|45|0|ENDBLK|"
                     "0|LINE|10|3|0|BLOCK|2|C|0|ELLIPSE|42|2|0|ENDBLK|0|ENDSEC|0|EOF");
    ASSERT_TRUE(r.read);
    ASSERT_EQ(r.buf.Blocks.size(), 2u);
    ASSERT_EQ(r.buf.Entities.Lines.size(), 1u);
    EXPECT_EQ(r.buf.Entities.Lines[0].Start.x, 3);
    const DText& t = r.buf.Blocks[0].Entities.Texts.at(0);
    EXPECT_EQ(t.Text, "in");
    EXPECT_EQ(t.Oblique, 0); // group 51 of a TEXT is read outside blocks only
    EXPECT_EQ(t.Rotation, 450);
    EXPECT_EQ(r.buf.Blocks[1].Entities.Ellipses.at(0).EndParam, 2);
}

} // namespace
