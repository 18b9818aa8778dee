// What the import makes of a drawing, compared with what ezdxf (Debian's
// python3-ezdxf) reads from the same file: every entity expanded through its
// blocks, curves flattened. Each case draws its fixture with ezdxf
// (tests/dxf/ezdxf_oracle.py), imports it and compares, to one sheet unit.

#include "DxfTestUtil.h"
#include "ViewPaint.h"
#include "common/TestSupport.h"

#include "drawing/Numbers.h"
#include "drawing/TextMetrics.h"
#include "dxf/DxfColors.h"
#include "dxf/DxfImport.h"
#include "dxf/DxfToElements.h"
#include "model/Document.h"
#include "model/ProjectFile.h"
#include "reports/PdfSheet.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

namespace {

constexpr double kUnit = 10.0;     // sheet units per drawing unit
constexpr double kTolerance = 1.0; // one sheet unit

struct RefShape {
    bool closed = false;
    std::vector<DPunkt> points; // sheet units
};
struct RefText {
    DPunkt at;
    double rotation = 0, height = 0, shiftY = 0;
    double width = 0; // an MTEXT's frame (sheet units); 0: none
    int halign = 0; // an MTEXT's: its attachment
    std::vector<DPunkt> lines; // an MTEXT's: the left ends of its baselines as ezdxf lays them out
    QString text;
    // Directions of the baseline and of up in the drawing; they turn
    // clockwise for a text CAD draws mirrored.
    DPunkt u{1, 0}, v{0, 1};
    bool mirrored() const { return u.x * v.y - u.y * v.x < 0; }
};
struct Oracle {
    bool ok = false;
    QString file, error;
    std::vector<RefShape> shapes, fills;
    std::vector<RefText> texts, mtexts;
    QStringList plains;
    std::vector<TColor> colors;
    std::vector<std::size_t> colorShapes; // the shape each colour belongs to
    std::vector<std::string> linetypes, layers; // with each colour: its line type and layer
    struct Pattern {
        bool solid = false;
        std::vector<double> angles;
    };
    std::vector<Pattern> patterns; // of the hatches, in order
    int count = -1;
};

// Draws the case with ezdxf into dir and reads what ezdxf shows of it.
Oracle RunOracle(const char* name, const QTemporaryDir& dir)
{
    Oracle o;
    o.file = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".dxf"));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KORVALINEX_SOURCE_DIR "/tests/dxf/ezdxf_oracle.py"), QString::fromLatin1(name), o.file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        o.error = QString::fromUtf8(p.readAllStandardError());
        return o;
    }
    std::istringstream in(p.readAllStandardOutput().toStdString());
    std::string line;
    RefText* last = nullptr; // the text a frame line belongs to
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        if (kind == "poly" || kind == "fill") {
            RefShape s;
            int closed = 1;
            if (kind == "poly")
                ls >> closed;
            s.closed = closed != 0;
            double x, y;
            while (ls >> x >> y)
                s.points.push_back(DPunkt{x * kUnit, y * kUnit});
            (kind == "poly" ? o.shapes : o.fills).push_back(s);
        } else if (kind == "text") {
            const std::size_t bar = line.find('|');
            std::istringstream vs(line.substr(5, bar - 5));
            RefText t;
            vs >> t.at.x >> t.at.y >> t.rotation >> t.height >> t.halign >> t.shiftY;
            t.at.x *= kUnit;
            t.at.y *= kUnit;
            t.text = QString::fromStdString(line.substr(bar + 1));
            o.texts.push_back(t);
            last = &o.texts.back();
        } else if (kind == "mtext") {
            const std::size_t bar = line.find('|');
            std::istringstream vs(line.substr(6, bar - 6));
            RefText t;
            vs >> t.at.x >> t.at.y >> t.halign >> t.height >> t.width;
            t.at.x *= kUnit;
            t.at.y *= kUnit;
            t.width *= kUnit;
            t.text = QString::fromStdString(line.substr(bar + 1));
            o.mtexts.push_back(t);
            last = &o.mtexts.back();
        } else if (kind == "mline" && !o.mtexts.empty()) {
            DPunkt p;
            ls >> p.x >> p.y;
            o.mtexts.back().lines.push_back(DPunkt{p.x * kUnit, p.y * kUnit});
        } else if (kind == "frame" && last) {
            ls >> last->u.x >> last->u.y >> last->v.x >> last->v.y;
        } else if (kind == "plain") {
            o.plains << QString::fromStdString(line.substr(6));
        } else if (kind == "color") {
            int r, g, b;
            ls >> r >> g >> b;
            o.colors.push_back(TColor(r | (g << 8) | (b << 16)));
            o.colorShapes.push_back(o.shapes.size() - 1);
        } else if (kind == "linetype") {
            std::string name, layer;
            ls >> name >> layer;
            o.linetypes.push_back(name);
            o.layers.push_back(layer);
        } else if (kind == "pattern") {
            Oracle::Pattern pt;
            int solid = 0;
            ls >> solid;
            pt.solid = solid != 0;
            double a;
            while (ls >> a)
                pt.angles.push_back(a);
            o.patterns.push_back(pt);
        } else if (kind == "count") {
            ls >> o.count;
        }
    }
    o.ok = true;
    return o;
}

// The import's elements of the file, before they are moved into a drawing.
std::vector<GElement> Imported(const QString& file)
{
    DxfLinetypes lt;
    DxfReadResult r = ReadDxfFile(file, UnitParams(kUnit), &lt);
    EXPECT_TRUE(r.Ok) << r.Error.toStdString();
    if (!r.Ok)
        return {};
    ValidateDxfExtents(*r.Buffer);
    std::vector<GElement> out;
    EXPECT_TRUE(ConvertDxfEntities(*r.Buffer, lt, out));
    return out;
}

double DistanceToSegment(const DPunkt& p, const DPunkt& a, const DPunkt& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToOutline(const DPunkt& p, const std::vector<DPunkt>& pts, bool closed)
{
    if (pts.size() == 1)
        return std::hypot(p.x - pts[0].x, p.y - pts[0].y);
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        best = std::min(best, DistanceToSegment(p, pts[i], pts[i + 1]));
    if (closed && pts.size() > 2)
        best = std::min(best, DistanceToSegment(p, pts.back(), pts.front()));
    return best;
}

// Farthest any point of one outline lies from the other, both ways (or
// only from the reference to ours).
double Apart(const RefShape& ref, const GElement& e, bool bothWays = true)
{
    if (e.Points.empty() || ref.points.empty())
        return 1e300;
    const bool closed = e.Kind == ekPolygon || e.Kind == ekEllipse;
    double d = 0;
    for (const DPunkt& p : ref.points)
        d = std::max(d, DistanceToOutline(p, e.Points.toVector(), closed));
    if (bothWays)
        for (const DPunkt& p : e.Points)
            d = std::max(d, DistanceToOutline(p, ref.points, ref.closed));
    return d;
}

bool Outline(const GElement& e) { return e.Kind != ekText; }

// Our elements of one kind, in list order.
std::vector<const GElement*> OfKind(const std::vector<GElement>& ours, int kind)
{
    std::vector<const GElement*> found;
    for (const GElement& e : ours)
        if (e.Kind == kind)
            found.push_back(&e);
    return found;
}

// Every reference shape has an element of ours that lies on it within the tolerance.
void ExpectShapes(const std::vector<RefShape>& refs, const std::vector<GElement>& ours, bool bothWays = true)
{
    for (std::size_t i = 0; i < refs.size(); ++i) {
        double best = 1e300;
        for (const GElement& e : ours)
            if (Outline(e))
                best = std::min(best, Apart(refs[i], e, bothWays));
        EXPECT_LE(best, kTolerance) << "shape " << i << " of " << refs.size();
    }
}

std::size_t CountOutlines(const std::vector<GElement>& ours)
{
    return std::size_t(std::count_if(ours.begin(), ours.end(), Outline));
}

class CadFidelity : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
            GTEST_SKIP() << "no /usr/bin/python3";
        ASSERT_TRUE(dir.isValid());
    }
    // The case drawn and read by ezdxf, and our import of the same file.
    bool Load(const char* name)
    {
        oracle = RunOracle(name, dir);
        if (!oracle.ok && oracle.error.contains(QStringLiteral("No module named 'ezdxf'"))) {
            skipped = true;
            return false;
        }
        EXPECT_TRUE(oracle.ok) << oracle.error.toStdString();
        if (!oracle.ok)
            return false;
        ours = Imported(oracle.file);
        if (const QByteArray keep = qgetenv("KORVALINEX_TEST_ARTIFACTS"); !keep.isEmpty())
            QFile::copy(oracle.file, QString::fromLocal8Bit(keep) + QStringLiteral("/ezdxf-") + QString::fromLatin1(name)
                                         + QStringLiteral(".dxf"));
        return true;
    }

    // With KORVALINEX_TEST_ARTIFACTS set: the imported drawing as the view
    // paints it, to look at beside ezdxf's picture of the same file.
    void KeepPicture(const char* name, double zoom)
    {
        const QByteArray keep = qgetenv("KORVALINEX_TEST_ARTIFACTS");
        if (keep.isEmpty())
            return;
        DxfImport import(ImportOptions(kUnit));
        GGrafika g = ReadDxfDrawing(oracle.file, import, false);
        PaintView(g, 1200, 900, zoom).save(QString::fromLocal8Bit(keep) + QStringLiteral("/") + QString::fromLatin1(name)
                                           + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    Oracle oracle;
    std::vector<GElement> ours;
    bool skipped = false;
};

#define LOAD(name)                                                                                                     \
    do {                                                                                                               \
        if (!Load(name)) {                                                                                             \
            if (skipped)                                                                                               \
                GTEST_SKIP() << "python3-ezdxf not installed";                                                         \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)

// Colour 256 (by layer) takes the layer's colour, as an absent colour does.
TEST_F(CadFidelity, ByLayerColour)
{
    LOAD("bylayer");
    ASSERT_EQ(ours.size(), 2u);
    ASSERT_EQ(oracle.colors.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(ours[i].LineColor, oracle.colors[i]) << i;
    ExpectShapes(oracle.shapes, ours);
}

// An entity coloured by block shows in the colour of the insert that places
// it: the insert's own, its layer's when it is by layer, the enclosing
// insert's when it is by block itself. Other colours stay as they are.
TEST_F(CadFidelity, ByBlockColourInInsert)
{
    LOAD("byblock");
    ASSERT_EQ(oracle.colors.size(), 12u); // four copies of three entities
    ASSERT_EQ(CountOutlines(ours), 12u);
    for (std::size_t i = 0; i < oracle.colors.size(); ++i) {
        SCOPED_TRACE(i);
        const RefShape& ref = oracle.shapes[oracle.colorShapes[i]];
        const GElement* match = nullptr;
        for (const GElement& e : ours)
            if (Apart(ref, e) <= kTolerance)
                match = &e;
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->LineColor, oracle.colors[i]);
    }
}

// Blocks inside blocks are placed through every level, mirrored ones too.
TEST_F(CadFidelity, NestedBlocks)
{
    LOAD("nested");
    EXPECT_EQ(CountOutlines(ours), std::size_t(oracle.count));
    ExpectShapes(oracle.shapes, ours);
}

// Every copy of an insert with rows and columns.
TEST_F(CadFidelity, InsertArray)
{
    LOAD("array");
    EXPECT_EQ(oracle.count, 12);
    EXPECT_EQ(CountOutlines(ours), 12u);
    ExpectShapes(oracle.shapes, ours);
}

// A text in a block turns and scales with its insert.
TEST_F(CadFidelity, TextInInsert)
{
    LOAD("blocktext");
    ASSERT_EQ(oracle.texts.size(), 1u);
    ASSERT_EQ(ours.size(), 1u);
    const RefText& t = oracle.texts[0];
    EXPECT_NEAR(ours[0].Points[0].x, t.at.x, kTolerance);
    EXPECT_NEAR(ours[0].Points[0].y, t.at.y, kTolerance);
    EXPECT_EQ(ours[0].Orientation, nearest(t.rotation * 10));
    EXPECT_NEAR(ours[0].TextHeightReal, 0.7 * t.height * kUnit, 1e-6);
    EXPECT_EQ(ours[0].Text, t.text);
}

// Shapes whose outline is what counts: bulges in a block stay arcs; a
// closed polyline bends its closing segment; splines of control points,
// plain and weighted; a circle and an arc in an insert scaled unequally are
// an ellipse and an elliptical arc.
TEST_F(CadFidelity, Outlines)
{
    const struct {
        const char* name;
        std::size_t elements;
    } cases[] = {{"blockbulge", 1}, {"closedbulge", 1}, {"splines", 2}, {"stretched", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LOAD(c.name);
        ASSERT_EQ(ours.size(), c.elements);
        ExpectShapes(oracle.shapes, ours);
    }
}

// Two fit points are the segment between them; control points and knots
// give the curve CAD shows, whatever fit points the spline also carries.
TEST_F(CadFidelity, SplinesAsCadShowsThem)
{
    LOAD("splinefit");
    ASSERT_EQ(ours.size(), 3u);
    ExpectShapes(oracle.shapes, ours);
    EXPECT_EQ(ours[0].Points.size(), 2u);
}

// A polyface mesh shows the visible edges of its faces and nothing else: no
// line to the origin from its face records, no hidden edge.
TEST_F(CadFidelity, PolyfaceMeshEdges)
{
    LOAD("polyface");
    ASSERT_EQ(oracle.shapes.size(), 8u);
    ASSERT_FALSE(ours.empty());
    ExpectShapes(oracle.shapes, ours, false);
    for (const GElement& e : ours)
        for (std::size_t i = 0; i + 1 < e.Points.size(); ++i) {
            const DPunkt a = e.Points[i], b = e.Points[i + 1];
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                const DPunkt p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
                double best = 1e300;
                for (const RefShape& r : oracle.shapes)
                    best = std::min(best, DistanceToOutline(p, r.points, false));
                EXPECT_LE(best, kTolerance) << p.x << ", " << p.y;
            }
        }
}

// Elliptical arcs are those arcs; a whole ellipse stays one.
TEST_F(CadFidelity, EllipticalArcs)
{
    LOAD("ellipsearc");
    ASSERT_EQ(ours.size(), 3u);
    EXPECT_EQ(ours[0].Kind, ekPolyline);
    EXPECT_EQ(ours[1].Kind, ekPolyline);
    EXPECT_EQ(ours[2].Kind, ekEllipse);
    ExpectShapes(oracle.shapes, ours);
}

// A long MTEXT keeps every chunk of its text, in order.
TEST_F(CadFidelity, LongMText)
{
    LOAD("longmtext");
    ASSERT_EQ(oracle.plains.size(), 1u);
    ASSERT_GT(oracle.plains[0].size(), 250);
    QStringList lines;
    for (const GElement& e : ours)
        lines << e.Text;
    EXPECT_EQ(lines.join(QLatin1Char(' ')), oracle.plains[0]);
}

// The width a text element is drawn with (sheet units).
double DrawnWidth(const GElement& e)
{
    const int drawn = nearest(e.TextHeightReal * DefaultSheetUnitsPerPixel);
    return TextWidthInFont(e.Text, QString::fromLatin1(DefaultElementFontName), drawn, e.Italic != 0, e.FontWeight, 0);
}

// The text element starts its baseline where the text, as it is drawn, puts
// its alignment point where CAD has it, and runs along CAD's baseline at
// CAD's height. A text CAD draws mirrored reads the other way along the same
// baseline, from the other end of CAD's text, upright as CAD's.
void ExpectTextPlaced(const GElement& e, const RefText& t)
{
    EXPECT_EQ(e.Text, t.text);
    const double w = DrawnWidth(e);
    const bool mirrored = t.mirrored();
    const DPunkt d = mirrored ? DPunkt{-t.u.x, -t.u.y} : t.u;
    const int halign = mirrored ? 2 - t.halign : t.halign;
    const double dx = -0.5 * halign * w, dy = t.shiftY * kUnit;
    EXPECT_NEAR(e.Points[0].x, t.at.x + dx * d.x + dy * t.v.x, kTolerance);
    EXPECT_NEAR(e.Points[0].y, t.at.y + dx * d.y + dy * t.v.y, kTolerance);
    EXPECT_EQ(e.Orientation, NormalizedTenths(std::atan2(d.y, d.x) * 1800.0 / std::numbers::pi));
    // Up is CAD's up: the baseline turned a quarter counter-clockwise.
    EXPECT_NEAR(-d.y * t.v.x + d.x * t.v.y, 1.0, 1e-6);
    EXPECT_NEAR(e.TextHeightReal, 0.7 * t.height * kUnit, 1e-6);
}

// Aligned texts hang from their alignment point: the baseline starts where
// the text, as it is drawn, puts that point where CAD has it.
TEST_F(CadFidelity, TextAlignment)
{
    LOAD("align");
    ASSERT_EQ(ours.size(), oracle.texts.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectTextPlaced(ours[i], oracle.texts[i]);
    }
}

// The attributes that follow an insert show their values where CAD shows
// them, in their own height, angle and alignment; an invisible one and the
// definitions in the block do not.
TEST_F(CadFidelity, BlockAttributes)
{
    LOAD("attribs");
    const auto texts = OfKind(ours, ekText);
    ASSERT_EQ(oracle.texts.size(), 5u);
    ASSERT_EQ(texts.size(), oracle.texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectTextPlaced(*texts[i], oracle.texts[i]);
    }
    ExpectShapes(oracle.shapes, ours);
}

// %%p is the plus-minus sign; %%u and %%o switch and leave nothing.
TEST_F(CadFidelity, TextCodes)
{
    LOAD("codes");
    ASSERT_EQ(ours.size(), 1u);
    ASSERT_EQ(oracle.texts.size(), 1u);
    EXPECT_EQ(ours[0].Text, oracle.texts[0].text);
}

// Paper space is not part of the model drawing.
TEST_F(CadFidelity, PaperSpaceLeftOut)
{
    LOAD("paperspace");
    EXPECT_EQ(ours.size(), std::size_t(oracle.count));
    ExpectShapes(oracle.shapes, ours);
}

// Hatches without associated boundary objects fill their own paths:
// polylines with bulges, lines, arcs (clockwise ones too), elliptical arcs, splines.
TEST_F(CadFidelity, HatchOwnBoundaries)
{
    LOAD("hatch");
    ASSERT_EQ(ours.size(), 3u);
    ExpectShapes(oracle.shapes, ours);
    for (const GElement& e : ours) {
        EXPECT_EQ(e.Kind, ekPolygon);
        EXPECT_EQ(e.FillStyle, 0); // SOLID
        EXPECT_EQ(e.LineColor, e.FillColor);
    }
    EXPECT_EQ(ours[0].FillColor, AciToColor(3));
}

// SOLID and TRACE are filled with their colour.
TEST_F(CadFidelity, SolidAndTraceFilled)
{
    LOAD("solid");
    ASSERT_EQ(ours.size(), 2u);
    ExpectShapes(oracle.fills, ours);
    for (const GElement& e : ours) {
        EXPECT_EQ(e.FillStyle, 0);
        EXPECT_EQ(e.FillColor, e.LineColor);
    }
    EXPECT_EQ(ours[0].FillColor, AciToColor(2));
    EXPECT_EQ(ours[1].FillColor, AciToColor(4));
}

// A leader with an arrowhead shows it, sized by its dimension style.
TEST_F(CadFidelity, LeaderArrowhead)
{
    LOAD("leader");
    ASSERT_EQ(ours.size(), 2u);
    ExpectShapes(oracle.shapes, ours, false); // two lines of ours one polyline
    ASSERT_EQ(oracle.fills.size(), 1u);
    ExpectShapes(oracle.fills, {ours[1]});
    EXPECT_EQ(ours[1].FillStyle, 0);
}

// A pattern hatch is drawn in the direction of its lines (ANSI31 rises at
// 45 degrees) and leaves its gaps clear: the line under it and the text
// after it in the file stay in sight. A solid fill is solid whatever the
// letter case of its name.
TEST_F(CadFidelity, HatchPatterns)
{
    LOAD("hatchpattern");
    const auto hatches = OfKind(ours, ekPolygon);
    ASSERT_EQ(hatches.size(), 5u);
    ASSERT_EQ(oracle.patterns.size(), 5u);
    const std::vector<double> angles[] = {{45}, {45, 135}, {90}, {135, 135}, {}};
    const int fills[] = {fsBDiagonal, fsDiagCross, fsVertical, fsFDiagonal, fsSolid};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(oracle.patterns[i].angles, angles[i]);
        EXPECT_EQ(oracle.patterns[i].solid, i == 4);
        EXPECT_EQ(hatches[i]->FillStyle, fills[i]);
    }
    ExpectShapes(oracle.shapes, ours);

    // On the screen: the first hatch (red) over the line (2, 6)-(18, 6) and
    // the text at (3, 4), at zoom 1 (one drawing unit is 10 / 2.3516 pixels).
    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    const int H = 500;
    const QImage img = PaintView(g, 1000, H, 1.0);
    auto px = [&](double x, double y) {
        return QPoint(int(x * kUnit / DefaultSheetUnitsPerPixel), H - 1 - int(y * kUnit / DefaultSheetUnitsPerPixel));
    };
    auto dark = [&](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
    };
    auto red = [&](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100;
    };
    int lineDark = 0, lineAll = 0;
    for (int x = px(4, 0).x(); x <= px(16, 0).x(); ++x, ++lineAll) {
        const int y = px(0, 6).y();
        bool seen = false;
        for (int dy = -1; dy <= 1; ++dy)
            seen = seen || dark(x, y + dy);
        lineDark += seen;
    }
    EXPECT_GT(lineDark, lineAll * 3 / 4) << "the line under the hatch";
    int textDark = 0;
    for (int y = px(0, 6).y() + 2; y <= px(0, 4).y(); ++y)
        for (int x = px(3, 0).x(); x <= px(8, 0).x(); ++x)
            textDark += dark(x, y);
    EXPECT_GT(textDark, 20) << "the text after the hatch";
    // Red hatch pixels continue up and to the right ("/"), not straight up.
    int rising = 0, upright = 0, reds = 0;
    for (int y = px(0, 11).y(); y <= px(0, 1).y(); ++y)
        for (int x = px(1, 0).x(); x <= px(19, 0).x(); ++x)
            if (red(x, y)) {
                ++reds;
                rising += red(x + 1, y - 1);
                upright += red(x, y - 1);
            }
    EXPECT_GT(reds, 100);
    EXPECT_GT(rising, reds * 3 / 4);
    EXPECT_LT(upright, reds / 4);
    if (const QByteArray keep = qgetenv("KORVALINEX_TEST_ARTIFACTS"); !keep.isEmpty())
        img.save(QString::fromLocal8Bit(keep) + QStringLiteral("/hatch-patterns.png"));
}

// Entities whose coordinates lie in a plane of their own (extrusion 0, 0, -1
// as CAD's mirroring writes it, and a plane seen aslant) land where CAD shows
// them: arcs, circles, polylines with bulges, a SOLID, an elliptical arc, a
// hatch, a text and an insert with what it holds.
TEST_F(CadFidelity, OwnPlanesOfEntities)
{
    LOAD("ocs");
    EXPECT_EQ(CountOutlines(ours), oracle.shapes.size() + oracle.fills.size());
    ExpectShapes(oracle.shapes, ours);
    ExpectShapes(oracle.fills, ours);
    const auto texts = OfKind(ours, ekText);
    ASSERT_EQ(oracle.texts.size(), 2u);
    ASSERT_EQ(texts.size(), oracle.texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(oracle.texts[i].mirrored());
        ExpectTextPlaced(*texts[i], oracle.texts[i]);
    }
}

// Texts in inserts with a negative scale lie where CAD draws them mirrored,
// reading the other way along CAD's baseline and upright as CAD's, never
// turned upside down; MTEXT too, its attachment going to the other side and
// turning with the text.
TEST_F(CadFidelity, TextsInMirroredInserts)
{
    LOAD("mirrored");
    ExpectShapes(oracle.shapes, ours);
    const auto texts = OfKind(ours, ekText);
    ASSERT_EQ(oracle.texts.size(), 6u);
    ASSERT_EQ(oracle.mtexts.size(), 3u);
    ASSERT_EQ(texts.size(), oracle.texts.size() + oracle.mtexts.size());
    for (std::size_t i = 0; i < oracle.texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(oracle.texts[i].mirrored(), i < 4);
        ExpectTextPlaced(*texts[i], oracle.texts[i]);
    }
    for (std::size_t i = 0; i < oracle.mtexts.size(); ++i) {
        SCOPED_TRACE(i);
        const RefText& t = oracle.mtexts[i];
        const GElement& e = *texts[oracle.texts.size() + i];
        EXPECT_EQ(e.Text, t.text);
        const DPunkt d = t.mirrored() ? DPunkt{-t.u.x, -t.u.y} : t.u;
        EXPECT_EQ(e.Orientation, NormalizedTenths(std::atan2(d.y, d.x) * 1800.0 / std::numbers::pi));
        // Attached top left, as CAD has it; mirrored, its top right end is
        // there (the width as the text is drawn).
        const double h = t.height * kUnit, w = DrawnWidth(e);
        const double along = t.mirrored() ? -w : 0;
        EXPECT_NEAR(e.Points[0].x, t.at.x + along * d.x - h * t.v.x, kTolerance);
        EXPECT_NEAR(e.Points[0].y, t.at.y + along * d.y - h * t.v.y, kTolerance);
    }
}

// A converted PDF page read as the PDF route reads it: the small shapes (the
// dots of i) are drawn by the view at every scroll position, also where the
// view's edge passes through them, as painting every element draws them; the
// detail threshold takes them by their size, not by their rounded bounds.
TEST_F(CadFidelity, SmallShapesAtEveryScrollPosition)
{
    LOAD("pagedots");
    ASSERT_EQ(ours.size(), 960u);
    ExpectShapes(oracle.shapes, ours);
    DxfImportOptions o = ImportOptions(kUnit);
    o.ReadLinetypes = false;
    DxfImport import(o);
    GGrafika g = ReadDxfDrawing(oracle.file, import, false);
    for (double zoom : {1.5, 2.5, 4.0})
        EXPECT_EQ(CullingLeavesNothingOut(g, zoom), "");
    // With the detail threshold: the dots are left out, or drawn, all alike.
    for (double zoom : {1.9, 2.2, 2.6})
        EXPECT_EQ(CullingLeavesNothingOut(g, zoom, 24, 6), "");
}

// The element of ours that lies on a reference shape.
const GElement* OnShape(const std::vector<GElement>& ours, const RefShape& ref)
{
    const GElement* match = nullptr;
    for (const GElement& e : ours)
        if (Outline(e) && Apart(ref, e) <= kTolerance)
            match = &e;
    return match;
}

// Entities of a block on layer "0" lie on the layer of the insert that
// places them, through blocks in blocks, and what is by layer in them is
// drawn in that layer's colour and line type; other layers and colours stay.
// A line by layer on a dashed layer is dashed at the top level too.
TEST_F(CadFidelity, LayerZeroTakesTheLayerOfTheInsert)
{
    LOAD("layer0");
    ASSERT_EQ(oracle.colors.size(), 26u);
    ASSERT_EQ(oracle.linetypes.size(), oracle.colors.size());
    EXPECT_EQ(CountOutlines(ours), std::size_t(oracle.count));
    ExpectShapes(oracle.shapes, ours);
    for (std::size_t i = 0; i < oracle.colors.size(); ++i) {
        SCOPED_TRACE(i);
        const GElement* e = OnShape(ours, oracle.shapes[oracle.colorShapes[i]]);
        ASSERT_NE(e, nullptr);
        // ezdxf shows colour 7 white on its dark background; on paper it is black.
        const TColor shown = oracle.colors[i] == 0xFFFFFF ? TColor(0) : oracle.colors[i];
        EXPECT_EQ(e->LineColor, shown);
        EXPECT_EQ(e->LineStyle, oracle.linetypes[i] == "DASHED" ? 1 : 0) << oracle.linetypes[i];
        EXPECT_EQ(e->LayerName.toStdString(), oracle.layers[i]);
    }
    KeepPicture("layer0", 2.5);
}

// A reference whose block name differs from the block's only in letter
// case shows that block, as CAD draws it: Polish letters too, in a UTF-8
// file and in one of code page 1250.
TEST_F(CadFidelity, BlockNamesIgnoreLetterCase)
{
    for (const char* name : {"blockcase", "blockcase1250"}) {
        SCOPED_TRACE(name);
        LOAD(name);
        ASSERT_EQ(oracle.count, 6);
        EXPECT_EQ(CountOutlines(ours), std::size_t(oracle.count));
        ExpectShapes(oracle.shapes, ours);
        KeepPicture(name, 2.5);
    }
}

// MTEXT laid out as CAD lays it out: a line is attached by the width it is
// drawn with (middle centre: its middle on the point), lines are cut between
// words where they would pass the frame as they are drawn, Polish and
// Cyrillic alike, and an escape the file cut between two chunks is its letter.
TEST_F(CadFidelity, MTextLaidOutAsCad)
{
    LOAD("mtextlayout");
    ASSERT_EQ(oracle.mtexts.size(), 6u);
    std::vector<std::vector<const GElement*>> lines(oracle.mtexts.size());
    {
        // Our lines of each MTEXT follow one another in its order.
        std::size_t m = 0;
        QString joined;
        for (const GElement* e : OfKind(ours, ekText)) {
            while (m < oracle.mtexts.size() && joined == oracle.mtexts[m].text) {
                ++m;
                joined.clear();
            }
            ASSERT_LT(m, oracle.mtexts.size()) << e->Text.toStdString();
            joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + e->Text;
            lines[m].push_back(e);
        }
        ASSERT_EQ(m, oracle.mtexts.size() - 1);
        EXPECT_EQ(joined, oracle.mtexts.back().text);
    }
    // Single lines: where the attachment puts them, by their drawn width.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RefText& t = oracle.mtexts[i];
        ASSERT_EQ(lines[i].size(), 1u);
        const GElement& e = *lines[i][0];
        const double w = DrawnWidth(e), h = t.height * kUnit;
        const double along = t.halign % 3 == 1 ? 0.0 : t.halign % 3 == 2 ? -w / 2 : -w;
        const double down = t.halign <= 3 ? -h : t.halign <= 6 ? -h / 2 : 0.0;
        EXPECT_NEAR(e.Points[0].x, t.at.x + along, kTolerance);
        EXPECT_NEAR(e.Points[0].y, t.at.y + down, kTolerance);
    }
    // Texts in a frame: every line fits it as it is drawn, and the next
    // line's first word would not have.
    for (std::size_t i = 3; i < 5; ++i) {
        SCOPED_TRACE(i);
        const RefText& t = oracle.mtexts[i];
        ASSERT_GT(t.width, 0);
        ASSERT_GE(lines[i].size(), 2u);
        for (std::size_t k = 0; k < lines[i].size(); ++k) {
            const GElement& e = *lines[i][k];
            EXPECT_LE(DrawnWidth(e), t.width) << e.Text.toStdString();
            EXPECT_NEAR(e.Points[0].x, t.at.x, kTolerance);
            if (k + 1 < lines[i].size()) {
                GElement longer = e;
                longer.Text = e.Text.str() + QStringLiteral(" ") + lines[i][k + 1]->Text.str().section(QLatin1Char(' '), 0, 0);
                EXPECT_GT(DrawnWidth(longer), t.width) << longer.Text.toStdString();
            }
        }
    }
    ASSERT_EQ(lines[5].size(), 1u);
    EXPECT_TRUE(lines[5][0]->Text.str().endsWith(QString::fromUtf8("xЖ koniec"))) << lines[5][0]->Text.toStdString();
    KeepPicture("mtextlayout", 1.0);
}

// A text of several lines is held by its attachment as a whole block, its
// lines as far apart as CAD sets them (the spacing factor too): every
// baseline where ezdxf lays it, within what its font's x-height and
// descender move it, and the pitch exact.
TEST_F(CadFidelity, MTextBlockAttached)
{
    LOAD("mtextblocks");
    ASSERT_EQ(oracle.mtexts.size(), 30u);
    const std::vector<const GElement*> all = OfKind(ours, ekText);
    std::size_t next = 0;
    for (std::size_t i = 0; i < oracle.mtexts.size(); ++i) {
        const RefText& t = oracle.mtexts[i];
        SCOPED_TRACE(t.text.toStdString() + " attached " + std::to_string(t.halign));
        const std::size_t n = i < 27 ? i / 9 + 1 : 2; // rows of one, two and three lines
        ASSERT_EQ(t.lines.size(), n);
        ASSERT_LT(next, all.size());
        EXPECT_EQ(all[next]->Text, t.text); // the first line
        ASSERT_LE(next + n, all.size());
        const double h = t.height * kUnit;
        for (std::size_t k = 0; k < n; ++k) {
            const GElement& e = *all[next + k];
            EXPECT_NEAR(e.Points[0].y, t.lines[k].y, 0.35 * h) << "line " << k;
            if (k > 0)
                EXPECT_NEAR(all[next + k - 1]->Points[0].y - e.Points[0].y, t.lines[k - 1].y - t.lines[k].y, 0.01 * h);
        }
        next += n;
    }
    EXPECT_EQ(next, all.size());
    KeepPicture("mtextblocks", 1.0);
}

} // namespace

namespace {

// An entity far out of the scale of the rest (a text 1e30 high, lines reaching
// 1e300 either way) is left out, counted for the warning; the rest of the
// drawing is where ezdxf has it and the drawing's extents, which the fit
// shows, are those of the rest.
TEST_F(CadFidelity, FarOutOfScaleLeftOut)
{
    LOAD("outofscale");
    DxfImportOptions options;
    options.BackgroundUnitFactor = kUnit;
    DxfImport im(options);
    const GGrafika g = ReadDxfDrawing(oracle.file, im, true);
    EXPECT_EQ(im.LeftOut, 3u);
    std::vector<RefShape> plan;
    for (const RefShape& s : oracle.shapes)
        if (std::all_of(s.points.begin(), s.points.end(),
                        [](const DPunkt& p) { return std::fabs(p.x) < 1e9 && std::fabs(p.y) < 1e9; }))
            plan.push_back(s);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(CountOutlines(g.Elements), plan.size());
    ExpectShapes(plan, g.Elements);
    ASSERT_EQ(oracle.texts.size(), 2u);
    std::vector<const GElement*> texts;
    for (const GElement& e : g.Elements)
        if (!Outline(e))
            texts.push_back(&e);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text, oracle.texts[0].text);
    // The drawing's text box hangs from its top left corner, 1.3 heights
    // above the insertion point.
    const RefText& t = oracle.texts[0];
    EXPECT_NEAR(texts[0]->Points[1].x, t.at.x, kTolerance);
    EXPECT_NEAR(texts[0]->Points[1].y, t.at.y + 1.3 * t.height * kUnit, kTolerance);
    EXPECT_NEAR(g.Min.x, 0, kTolerance);
    EXPECT_NEAR(g.Min.y, 0, kTolerance);
    EXPECT_NEAR(g.Max.x, 100 * kUnit, kTolerance);
    EXPECT_NEAR(g.Max.y, 50 * kUnit, kTolerance);
}

} // namespace

namespace {

// What CAD fills of the paths of one hatch: the points inside an odd number
// of them (each by the parity of its own crossings).
bool EvenOddFilled(const std::vector<RefShape>& paths, const DPunkt& q)
{
    int inside = 0;
    for (const RefShape& s : paths)
        inside += WindingNumber(s.points, q) % 2 != 0;
    return inside % 2 == 1;
}

// Over a grid of the paths' box: our outlines are filled (each under the
// winding and the even-odd rule alike) exactly where CAD fills the paths;
// how many grid points differ.
int FillDiffers(const std::vector<RefShape>& paths, const std::vector<const GElement*>& elements)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const RefShape& s : paths)
        for (const DPunkt& p : s.points) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    std::vector<std::vector<DPunkt>> ours;
    for (const GElement* e : elements)
        ours.push_back(e->Points.toVector());
    int differ = 0;
    for (double y = y0 + 2.5; y < y1; y += 5)
        for (double x = x0 + 2.5; x < x1; x += 5) {
            const DPunkt q{x, y};
            bool winding = false, evenOdd = false;
            for (const auto& o : ours) {
                const int w = WindingNumber(o, q);
                winding = winding || w != 0;
                evenOdd = evenOdd || w % 2 != 0;
            }
            const bool cad = EvenOddFilled(paths, q);
            differ += winding != cad || evenOdd != cad;
        }
    return differ;
}

// The import's drawing of the file painted at zoom 1, and where a point of
// the drawing (drawing units) lands in the picture.
struct Painted {
    QImage img;
    QRgb at(double x, double y) const
    {
        return img.pixel(int(x * kUnit / DefaultSheetUnitsPerPixel),
                         img.height() - 1 - int(y * kUnit / DefaultSheetUnitsPerPixel));
    }
};

bool Near(QRgb c, int r, int g, int b)
{
    return std::abs(qRed(c) - r) < 60 && std::abs(qGreen(c) - g) < 60 && std::abs(qBlue(c) - b) < 60;
}

// The drawing on a PDF page as pdftoppm renders it at 254 dpi, one pixel a
// sheet unit; no picture where pdftoppm is missing or a step failed.
struct PdfPainted {
    QImage img;
    QRgb at(double x, double y) const
    {
        return img.pixel(int(x * kUnit + PdfMarginMm * 10.0), img.height() - 1 - int(y * kUnit + PdfMarginMm * 10.0));
    }
};

PdfPainted PaintPdfPage(const GGrafika& g, const QString& stem)
{
    if (!HaveTools({"pdftoppm"})) {
        ADD_FAILURE() << "pdftoppm (poppler-utils) is missing";
        return {};
    }
    PdfSheetProblem problem = PdfSheetProblem::None;
    std::unique_ptr<PdfSheet> sheet = CreatePdfSheet(400, 200, problem);
    if (!sheet) {
        ADD_FAILURE() << "no PDF sheet";
        return {};
    }
    DrawElementsToPdfPage(*sheet, g.Elements, 1.0);
    const QString pdf = stem + QStringLiteral(".pdf");
    if (!SavePdfSheet(std::move(sheet), pdf)) {
        ADD_FAILURE() << "PDF not saved";
        return {};
    }
    const int rc = RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"),
                                                        QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_EQ(rc, 0);
    PdfPainted page{QImage(stem + QStringLiteral(".png"))};
    EXPECT_FALSE(page.img.isNull());
    return page;
}

using PixelAt = std::function<QRgb(double, double)>;

// Runs `check` on the drawing as the view paints it and as a PDF page shows it.
void OnScreenAndPage(GGrafika& g, const QString& stem, const std::function<void(const PixelAt&, const char*)>& check)
{
    const Painted screen{PaintView(g, 400, 200, 1.0)};
    check([&](double x, double y) { return screen.at(x, y); }, "screen");
    const PdfPainted page = PaintPdfPage(g, stem);
    if (page.img.isNull())
        return;
    check([&](double x, double y) { return page.at(x, y); }, "page");
}

// Fills of a road and a river, then the pipe axis and three labels over
// them: the import lays the fills beneath, the rest keeps the file's order,
// and the axis and every label stay in sight on the fills.
TEST_F(CadFidelity, HatchesLieBeneathTheDrawing)
{
    LOAD("hatchorder");
    ExpectShapes(oracle.shapes, ours);
    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    ASSERT_EQ(g.Elements.size(), 6u);
    const int kinds[] = {ekPolygon, ekPolygon, ekLine, ekText, ekText, ekText};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(g.Elements[i].Kind, kinds[i]) << i;
    EXPECT_EQ(g.Elements[0].FillColor, AciToColor(8));
    EXPECT_EQ(g.Elements[1].FillColor, AciToColor(5));
    ASSERT_EQ(oracle.texts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(g.Elements[3 + i].Text, oracle.texts[i].text);

    const Painted p{PaintView(g, 400, 200, 1.0)};
    if (const QByteArray keep = qgetenv("KORVALINEX_TEST_ARTIFACTS"); !keep.isEmpty())
        p.img.save(QString::fromLocal8Bit(keep) + QStringLiteral("/hatch-order.png"));
    auto dark = [](QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; };
    auto red = [](QRgb c) { return qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60; };
    // Each label is written on its fill.
    for (const RefText& t : oracle.texts) {
        SCOPED_TRACE(t.text.toStdString());
        int written = 0;
        for (double y = t.at.y / kUnit; y < t.at.y / kUnit + 2.5; y += 0.1)
            for (double x = t.at.x / kUnit; x < t.at.x / kUnit + 8; x += 0.1)
                written += dark(p.at(x, y));
        EXPECT_GT(written, 30);
    }
    // The axis runs over both fills and the strip between them.
    int seen = 0, all = 0;
    for (double x = 4; x <= 36; x += 0.5, ++all) {
        const double y = 5 + (x - 2) * 14.0 / 36.0;
        bool hit = false;
        for (double d = -0.5; d <= 0.5; d += 0.1)
            hit = hit || red(p.at(x, y + d));
        seen += hit;
    }
    EXPECT_GT(seen, all * 9 / 10);
    // The fills themselves show where nothing lies over them.
    EXPECT_TRUE(Near(p.at(35, 8), 128, 128, 128));
    EXPECT_TRUE(Near(p.at(35, 22), 0, 0, 255));
}

// A hatch of an outer path, an island and an island in the island, and one
// of edge paths with a round island: filled where CAD fills their paths
// under the even-odd rule, on the screen and on a PDF page. A path and its
// islands are one element; the island in the island is one of its own.
TEST_F(CadFidelity, HatchIslandsStayClear)
{
    LOAD("hatchisland");
    const auto fills = OfKind(ours, ekPolygon);
    ASSERT_EQ(fills.size(), 3u);
    ASSERT_EQ(oracle.shapes.size(), 5u);
    const std::vector<RefShape> paths[] = {{oracle.shapes.begin(), oracle.shapes.begin() + 3},
                                           {oracle.shapes.begin() + 3, oracle.shapes.end()}};
    const std::vector<const GElement*> hatches[] = {{fills[0], fills[1]}, {fills[2]}};
    for (std::size_t h = 0; h < 2; ++h) {
        SCOPED_TRACE(h);
        // Every path of ezdxf's lies on one of our outlines, and our outlines' points on them.
        for (const RefShape& s : paths[h]) {
            double best = 1e300;
            for (const GElement* e : hatches[h])
                best = std::min(best, Apart(s, *e, false));
            EXPECT_LE(best, kTolerance);
        }
        for (const GElement* e : hatches[h])
            for (const DPunkt& q : e->Points) {
                double best = 1e300;
                for (const RefShape& s : paths[h])
                    best = std::min(best, DistanceToOutline(q, s.points, true));
                EXPECT_LE(best, kTolerance);
            }
        EXPECT_EQ(FillDiffers(paths[h], hatches[h]), 0);
    }

    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    struct Spot {
        double x, y;
        int r, gr, b;
    };
    const Spot spots[] = {
        {5, 10, 0, 0, 255},    {11.5, 10, 255, 255, 255}, {15, 10, 0, 0, 255}, // island and island in it
        {42, 10, 0, 255, 0},   {50, 10, 255, 255, 255},   {50, 4, 0, 255, 0},  // round island
    };
    const Painted screen{PaintView(g, 400, 200, 1.0)};
    for (const Spot& s : spots)
        EXPECT_TRUE(Near(screen.at(s.x, s.y), s.r, s.gr, s.b)) << "screen " << s.x << ", " << s.y;

    const PdfPainted page = PaintPdfPage(g, dir.filePath(QStringLiteral("islands")));
    if (page.img.isNull())
        return;
    for (const Spot& s : spots)
        EXPECT_TRUE(Near(page.at(s.x, s.y), s.r, s.gr, s.b)) << "page " << s.x << ", " << s.y;
}

// The edge that joins an island to its outer path is walked there and back;
// it is no line of the drawing. Neither on the screen nor on a PDF page does
// it show: not across a pattern fill, nor in the red of the boundary of a
// solid fill, while that boundary itself stays red.
TEST_F(CadFidelity, HatchIslandBridgeNotDrawn)
{
    LOAD("hatchbridge");
    std::vector<const GElement*> fills;
    for (const GElement* e : OfKind(ours, ekPolygon))
        if (e->FillStyle != fsClear)
            fills.push_back(e);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_NE(fills[0]->FillStyle, fsSolid);
    EXPECT_EQ(fills[1]->FillStyle, fsSolid);
    EXPECT_EQ(fills[1]->LineColor, TColor(0x0000FF));
    KeepPicture("hatchbridge", 4.0);

    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    auto inked = [](QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; };
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; };
    // Each hatch's bridge runs from the outer path's top left corner to the island's.
    const DPunkt corners[] = {{0, 20}, {40, 20}};
    auto check = [&](const PixelAt& at, const char* where) {
        for (int h = 0; h < 2; ++h) {
            SCOPED_TRACE(std::string(where) + (h ? " solid" : " pattern"));
            const DPunkt a = corners[h];
            int onBridge = 0, beside = 0, redOnBridge = 0;
            for (double t = 0.2; t <= 0.8; t += 0.01) {
                const double x = a.x + 10 * t, y = a.y - 5 * t;
                onBridge += inked(at(x, y));
                redOnBridge += red(at(x, y));
                beside += inked(at(x, y - 1.5));
            }
            // A pattern inks the bridge no more than the fill beside it.
            EXPECT_LE(onBridge, beside + 8);
            EXPECT_EQ(redOnBridge, 0);
        }
        int boundary = 0;
        for (double d = -0.4; d <= 0.4; d += 0.05)
            boundary += red(at(55, 19.8 + d)) + red(at(55, 5 + d));
        EXPECT_GT(boundary, 1) << where;
    };
    OnScreenAndPage(g, dir.filePath(QStringLiteral("bridge")), check);
}

// Three nested squares under each hatch style, as the styles are defined
// (ezdxf draws every style as the normal one): normal fills the ring and
// the innermost square, outer only the ring round the first island, ignore
// the outer square whole. The same on the screen and on a PDF page.
TEST_F(CadFidelity, HatchStyles)
{
    LOAD("hatchstyles");
    KeepPicture("hatchstyles", 2.0);
    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    // Ring, between island and inner square, inner square: filled or not.
    const double spots[] = {2.5, 7, 12};
    const bool filled[3][3] = {{true, false, true}, {true, false, false}, {true, true, true}};
    auto check = [&](const PixelAt& at, const char* where) {
        for (int style = 0; style < 3; ++style)
            for (int k = 0; k < 3; ++k) {
                const QRgb c = at(28 * style + spots[k], 12);
                EXPECT_TRUE(filled[style][k] ? Near(c, 0, 0, 255) : Near(c, 255, 255, 255))
                    << where << " style " << style << " at " << spots[k];
            }
    };
    OnScreenAndPage(g, dir.filePath(QStringLiteral("styles")), check);
}

// CAD draws no line round a hatch: a pattern hatch of its own paths gets no
// frame, neither in its colour (blue) nor in black (colour 7); a hatch bound
// to a red polyline shows that polyline's line.
TEST_F(CadFidelity, HatchWithoutFrame)
{
    LOAD("hatchframe");
    KeepPicture("hatchframe", 2.0);
    std::vector<const GElement*> fills;
    for (const GElement* e : OfKind(ours, ekPolygon))
        if (e->FillStyle != fsClear)
            fills.push_back(e);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0]->LineStyle, lsClear);
    EXPECT_EQ(fills[1]->LineStyle, lsClear);
    EXPECT_EQ(fills[2]->LineStyle, lsSolid);
    EXPECT_EQ(fills[2]->LineColor, TColor(0x0000FF));

    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    auto inked = [](QRgb c) { return qRed(c) < 200 || qGreen(c) < 200 || qBlue(c) < 200; };
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; };
    auto check = [&](const PixelAt& at, const char* where) {
        for (int h = 0; h < 2; ++h) {
            SCOPED_TRACE(std::string(where) + (h ? " colour 7" : " blue"));
            // Along the top and the right side, against lines just inside.
            int onEdge = 0, inside = 0;
            for (double t = 2; t <= 18; t += 0.1) {
                onEdge += inked(at(28 * h + t, 20)) + inked(at(28 * h + 24, t));
                inside += inked(at(28 * h + t, 18.5)) + inked(at(28 * h + 22.5, t));
            }
            EXPECT_LE(onEdge, inside + 8);
        }
        int boundary = 0;
        for (double d = -0.4; d <= 0.4; d += 0.05)
            boundary += red(at(68, 19.8 + d)) + red(at(79.8 + d, 10));
        EXPECT_GT(boundary, 1) << where;
    };
    OnScreenAndPage(g, dir.filePath(QStringLiteral("frame")), check);
}

// Edges stored reversed (each meets the one before at its end) are chained
// into one closed outline, filled as ezdxf fills it.
TEST_F(CadFidelity, HatchEdgesStoredReversed)
{
    LOAD("hatchedges");
    const auto fills = OfKind(ours, ekPolygon);
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_EQ(oracle.shapes.size(), 2u);
    ExpectShapes(oracle.shapes, ours);
    for (std::size_t h = 0; h < 2; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(FillDiffers({oracle.shapes[h]}, {fills[h]}), 0);
    }
    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    const Painted screen{PaintView(g, 400, 200, 1.0)};
    EXPECT_TRUE(Near(screen.at(10, 6), 255, 0, 0));
    EXPECT_TRUE(Near(screen.at(36, 5), 0, 0, 255));
}


// The polygons of a drawing that are filled.
std::vector<const GElement*> Filled(const std::vector<GElement>& ours)
{
    std::vector<const GElement*> fills;
    for (const GElement* e : OfKind(ours, ekPolygon))
        if (e->FillStyle != fsClear)
            fills.push_back(e);
    return fills;
}

// Glyphs as one edge path of several loops: each loop is filled on its own,
// the counter of the O stays clear as its island, and nothing is filled
// between the glyphs.
TEST_F(CadFidelity, HatchEdgePathOfSeveralLoops)
{
    LOAD("hatchloops");
    KeepPicture("hatchloops", 3.0);
    const auto fills = Filled(ours);
    ASSERT_EQ(oracle.shapes.size(), 4u);
    ASSERT_EQ(fills.size(), 3u); // the L, the D, the O with its counter
    EXPECT_EQ(FillDiffers(oracle.shapes, fills), 0);

    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, false);
    struct Spot {
        double x, y;
        bool filled;
    };
    const Spot spots[] = {{1.5, 6, true}, {17, 6, true}, {25.5, 6, true}, // in the L, the D, the O
                          {29, 6, false}, {12, 1, false}, {22, 1, false}}; // the counter, between the glyphs
    auto check = [&](const PixelAt& at, const char* where) {
        for (const Spot& s : spots)
            EXPECT_TRUE(s.filled ? Near(at(s.x, s.y), 0, 0, 255) : Near(at(s.x, s.y), 255, 255, 255))
                << where << " " << s.x << ", " << s.y;
    };
    OnScreenAndPage(g, dir.filePath(QStringLiteral("loops")), check);
}

// Hatches bound to their entities fill the geometry of their own paths, not
// the entities strung together in file order (lines running either way, an
// arc, a bulge and a circle cut to chords); their frame is drawn in the
// entities' colour.
TEST_F(CadFidelity, AssociativeHatchesFillTheirOwnPaths)
{
    LOAD("hatchassoc");
    KeepPicture("hatchassoc", 3.0);
    const auto fills = Filled(ours);
    ASSERT_EQ(fills.size(), 3u);
    ASSERT_EQ(oracle.shapes.size(), 9u);
    const std::size_t paths[] = {4, 6, 8}; // the hatches' paths among the shapes
    const TColor frames[] = {AciToColor(1), AciToColor(3), AciToColor(6)};
    for (std::size_t h = 0; h < 3; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(FillDiffers({oracle.shapes[paths[h]]}, {fills[h]}), 0);
        EXPECT_EQ(fills[h]->LineStyle, lsSolid);
        EXPECT_EQ(fills[h]->LineColor, frames[h]);
        EXPECT_EQ(fills[h]->FillColor, AciToColor(5));
    }
}

// Paths that cross are filled where CAD fills them, inside an odd number of
// them: a building across its parcel's edge leaves its part in the parcel
// clear and fills the strip outside; two overlapping outer paths leave their
// overlap clear; an island in a lobe of a path crossing itself stays clear;
// two alike paths fill nothing. The same on the screen, on a PDF page, and
// after the drawing has gone through a project file and back.
TEST_F(CadFidelity, CrossingHatchPathsFilledByParity)
{
    LOAD("hatchcross");
    KeepPicture("hatchcross", 4.0);
    ASSERT_EQ(oracle.shapes.size(), 8u);
    const int colors[] = {5, 3, 1, 6};
    for (std::size_t h = 0; h < 4; ++h) {
        SCOPED_TRACE(h);
        std::vector<const GElement*> fills;
        for (const GElement* e : Filled(ours))
            if (e->FillColor == AciToColor(colors[h]))
                fills.push_back(e);
        EXPECT_EQ(FillDiffers({oracle.shapes[2 * h], oracle.shapes[2 * h + 1]}, fills), 0);
    }

    DxfImport import(ImportOptions(kUnit));
    GGrafika g = ReadDxfDrawing(oracle.file, import, true);
    struct Spot {
        double x, y;
        int r, gr, b;
    };
    const Spot spots[] = {
        {8, 7, 0, 0, 255},    {18, 7, 255, 255, 255},  {22, 7, 0, 0, 255},   {18, 12, 0, 0, 255},  // building
        {31, 3, 0, 255, 0},   {37, 7.5, 255, 255, 255}, {43, 12, 0, 255, 0},                        // overlap
        {55, 7, 255, 0, 0},   {60.5, 7, 255, 0, 0},    {63.5, 7, 255, 255, 255}, {59, 2, 255, 255, 255}, // lobes
        {81, 7, 255, 255, 255},                                                                      // alike
    };
    auto check = [&](const PixelAt& at, const char* where) {
        for (const Spot& s : spots)
            EXPECT_TRUE(Near(at(s.x, s.y), s.r, s.gr, s.b)) << where << " " << s.x << ", " << s.y;
    };
    OnScreenAndPage(g, dir.filePath(QStringLiteral("crossing")), check);

    // Saved in a project and read back: the same elements, filled the same.
    Document doc;
    doc.Project.Background.Vector = g;
    doc.Project.Background.HasVector = doc.Project.Background.VectorShown = true;
    ProjectFileData read;
    ASSERT_TRUE(ParseProjectFile(ProjectFileBytes(doc), read).ok());
    ASSERT_EQ(read.Background.Elements.size(), g.Elements.size());
    for (std::size_t i = 0; i < g.Elements.size(); ++i) {
        EXPECT_EQ(read.Background.Elements[i].Points.toVector(), g.Elements[i].Points.toVector()) << i;
        EXPECT_EQ(read.Background.Elements[i].Bridges.toVector(), g.Elements[i].Bridges.toVector()) << i;
        EXPECT_EQ(read.Background.Elements[i].FillAux, g.Elements[i].FillAux) << i;
    }
    const Painted before{PaintView(g, 400, 200, 1.0)}, after{PaintView(read.Background, 400, 200, 1.0)};
    EXPECT_TRUE(before.img == after.img);
    check([&](double x, double y) { return after.at(x, y); }, "read back");
}

} // namespace
