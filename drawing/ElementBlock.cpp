/*
 * Reads and writes the line-based element records of qgf block files, project blocks and several
 * older layouts. A record is a head (kind, group, integer bounds, line width, colour and style
 * code, plus dash data in the layouts other than Block), a part chosen by kind or layout, and a
 * points section opened by a marker. A list opens with a marker and its highest index, that is
 * count - 1. The readers check that count against the bytes left and a memory budget before
 * reserving. Writers clamp reals and refuse integers that do not fit, and readers throw
 * FileFormatError on out-of-range values.
 */
#include "drawing/ElementBlock.h"

#include <QByteArray>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The bounds are 64-bit so they can be passed to requireIntIn alongside U32Max.
constexpr std::int64_t I32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t I32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t U32Max = std::numeric_limits<std::uint32_t>::max();

// ---- writing helpers

// A value the reader would refuse is never written: non-finite reals become
// the nearest finite value (NaN zero), geometry stays within the file's limit.
double Writable(double v, double limit)
{
    // An infinity past the limit is clamped too: +inf becomes the limit and -inf its negative.
    if (std::isnan(v))
        return 0.0;
    if (v > limit)
        return limit;
    if (v < -limit)
        return -limit;
    return v;
}

// The coordinate clamp matches ReadCoord's check, so each written coordinate reads back. Other
// reals are only kept finite.
void WriteCoord(LineWriter& out, double v) { out.real8(Writable(v, MaxFileCoordinate)); }
void WriteReal(LineWriter& out, double v) { out.real8(Writable(v, DBL_MAX)); }
void WriteShortReal(LineWriter& out, float v) { out.real4(float(Writable(v, FLT_MAX))); }
// A value its field cannot carry is refused, never cut to its low bits: the
// reader would refuse it, or read back another value.
void WriteIntIn(LineWriter& out, int v, int hi)
{
    // 256 in a U8 field throws, instead of being written as a value the reader would refuse.
    if (v < 0 || v > hi)
        throw FileFormatError("value " + std::to_string(v) + " does not fit its field");
    out.integer(v);
}
constexpr int U8Max = 255;
constexpr int U16Max = 65535;
void WriteU8(LineWriter& out, int v) { WriteIntIn(out, v, U8Max); }
void WriteU16(LineWriter& out, int v) { WriteIntIn(out, v, U16Max); }
// Colours travel as signed int32 with the same bits. 0xFFFFFFFF is written as -1, and ReadColor
// turns -1 back into 0xFFFFFFFF.
void WriteColor(LineWriter& out, TColor c) { out.integer(std::int32_t(c)); }

// ---- reading helpers

int ReadU8(LineReader& in) { return int(in.requireIntIn(0, 255)); }
int ReadU16(LineReader& in) { return int(in.requireIntIn(0, 65535)); }
int ReadI32(LineReader& in) { return int(in.requireIntIn(I32Min, I32Max)); }
TColor ReadColor(LineReader& in) { return TColor(std::uint32_t(std::int32_t(in.requireIntIn(I32Min, I32Max)))); }
std::int64_t ReadU32(LineReader& in) { return in.requireIntIn(0, U32Max); }

double ReadCoord(LineReader& in)
{
    const double v = in.requireReal();
    // Coordinates are held to the same limit WriteCoord clamps to, and a larger one fails the read
    // with its line number.
    if (std::fabs(v) > MaxFileCoordinate)
        throw FileFormatError("coordinate out of range at line " + std::to_string(in.lineNumber()));
    return v;
}

float ReadShortReal(LineReader& in)
{
    const double v = in.requireReal();
    // A value that would not fit a float is refused instead of becoming an infinity.
    if (std::fabs(v) > double(FLT_MAX))
        throw FileFormatError("short real out of range at line " + std::to_string(in.lineNumber()));
    return float(v);
}

// A text line, cut to the length a text keeps.
QString ReadText(LineReader& in)
{
    const std::string_view s = Utf8Prefix(in.require());
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

[[noreturn]] void Fail(const LineReader& in, const std::string& what)
{
    throw FileFormatError(what + " at line " + std::to_string(in.lineNumber()));
}

// The Block layout carries no dash offsets or dash lists; every other layout does.
bool HasDashData(ElementRecordLayout layout) { return layout != ElementRecordLayout::Block; }

// ---- record parts

void WriteHead(LineWriter& out, const GElement& e, ElementRecordLayout layout)
{
    // The kind and line width must fit a byte. The group and the bounds go out as plain integers.
    WriteU8(out, e.Kind);
    out.integer(e.GroupId);
    out.integer(e.Bounds.Left);
    out.integer(e.Bounds.Top);
    out.integer(e.Bounds.Right);
    out.integer(e.Bounds.Bottom);
    WriteU8(out, e.LineWidth);
    WriteColor(out, e.LineColor);
    out.integer(LineStyleFileCode(e.LineStyle));
    if (!HasDashData(layout))
        return;
    WriteReal(out, e.DashOffset);
    WriteReal(out, e.CustomDashOffset);
    // Dash lists are written as a count followed by their values, not as a highest index.
    out.integer(std::int64_t(e.DashPattern.size()));
    for (float f : e.DashPattern)
        WriteShortReal(out, f);
    out.integer(std::int64_t(e.CustomDashPattern.size()));
    for (float f : e.CustomDashPattern)
        WriteShortReal(out, f);
}

std::vector<float> ReadDashList(LineReader& in)
{
    // Each entry costs at least one number line of file and one float of memory. requireCount is
    // given both, so a huge count fails before the reserve.
    const std::size_t n = in.requireCount({.FileBytesEach = MinNumberLineBytes, .MemoryBytesEach = sizeof(float)});
    std::vector<float> v;
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        v.push_back(ReadShortReal(in));
    return v;
}

void ReadHead(LineReader& in, GElement& e, ElementRecordLayout layout)
{
    e.Kind = ReadU8(in);
    e.GroupId = ReadI32(in);
    e.Bounds.Left = ReadI32(in);
    e.Bounds.Top = ReadI32(in);
    e.Bounds.Right = ReadI32(in);
    e.Bounds.Bottom = ReadI32(in);
    e.LineWidth = ReadU8(in);
    e.LineColor = ReadColor(in);
    // The style code is read as an unsigned 32-bit value and then mapped. A code outside the table
    // becomes solid.
    e.LineStyle = LineStyleFromFileCode(ReadU32(in));
    if (!HasDashData(layout))
        return;
    e.DashOffset = in.requireReal();
    e.CustomDashOffset = in.requireReal();
    e.DashPattern = ReadDashList(in);
    e.CustomDashPattern = ReadDashList(in);
}

void WriteTextAttributes(LineWriter& out, const GElement& e)
{
    WriteU16(out, e.Angle);
    WriteU16(out, e.Escapement);
    WriteU16(out, e.Orientation);
    WriteU16(out, e.TextHeight);
    WriteU16(out, e.FontWidth);
    WriteU16(out, e.FontWeight);
    WriteU8(out, e.Underline);
    WriteU8(out, e.StrikeOut);
    WriteU8(out, e.Italic);
    WriteU8(out, e.CharSet);
    WriteU8(out, e.TextMode);
    out.text(e.FontName);
    out.text(e.Text);
}

void ReadTextAttributes(LineReader& in, GElement& e)
{
    e.Angle = ReadU16(in);
    e.Escapement = ReadU16(in);
    e.Orientation = ReadU16(in);
    e.TextHeight = ReadU16(in);
    e.FontWidth = ReadU16(in);
    e.FontWeight = ReadU16(in);
    e.Underline = ReadU8(in);
    e.StrikeOut = ReadU8(in);
    e.Italic = ReadU8(in);
    e.CharSet = ReadU8(in);
    e.TextMode = ReadU8(in);
    e.FontName = ReadText(in);
    e.Text = ReadText(in);
}

// Part by kind of the current layouts (qgf and project background).
void WritePartByKind(LineWriter& out, const GElement& e)
{
    // Line kinds carry an arc radius and layer; filled shapes carry fill data, angle and centre,
    // and ellipses add radii. Texts carry their attributes, and other kinds carry nothing here.
    switch (e.Kind) {
    case ekLine:
    case ekPolyline:
    case ekArc:
        WriteCoord(out, e.ArcRadius);
        out.text(e.LayerName);
        break;
    case ekRectangle:
    case ekPolygon:
    case ekEllipse:
        out.integer(e.FillAux);
        WriteColor(out, e.FillColor);
        out.integer(FillStyleFileCode(e.FillStyle));
        WriteU16(out, e.Angle);
        WriteCoord(out, e.Centre.x);
        WriteCoord(out, e.Centre.y);
        if (e.Kind == ekEllipse) {
            WriteCoord(out, e.Radii.x);
            WriteCoord(out, e.Radii.y);
        }
        break;
    case ekText:
        WriteTextAttributes(out, e);
        break;
    default:
        break;
    }
}

void ReadPartByKind(LineReader& in, GElement& e)
{
    switch (e.Kind) {
    case ekLine:
    case ekPolyline:
    case ekArc:
        e.ArcRadius = ReadCoord(in);
        e.LayerName = ReadText(in);
        break;
    case ekRectangle:
    case ekPolygon:
    case ekEllipse:
        e.FillAux = ReadI32(in);
        e.FillColor = ReadColor(in);
        e.FillStyle = FillStyleFromFileCode(ReadU32(in));
        e.Angle = ReadU16(in);
        e.Centre.x = ReadCoord(in);
        e.Centre.y = ReadCoord(in);
        if (e.Kind == ekEllipse) {
            e.Radii.x = ReadCoord(in);
            e.Radii.y = ReadCoord(in);
            // The file holds no ellipse points, since the writers pass false for them. The outline
            // of EllipseOutlinePoints points is spent from the reader's budget and then rebuilt
            // from centre, radii and angle.
            in.spend(EllipseOutlinePoints * sizeof(DPunkt));
            RebuildEllipseOutline(e);
        }
        break;
    case ekText:
        ReadTextAttributes(in, e);
        // TextHeightReal starts from the integer height read, and a text is always read unfilled.
        e.TextHeightReal = e.TextHeight;
        e.FillStyle = fsClear;
        break;
    default:
        break;
    }
}

void WritePoints(LineWriter& out, const GElement& e, bool withPoints)
{
    // The no-points marker stands for both an empty list and points the caller withholds, and it
    // carries no index.
    if (!withPoints || e.Points.empty()) {
        out.line(BlockNoPointsMarker);
        return;
    }
    out.line(BlockPointsMarker);
    // The highest index, which the reader's Bias of 1 turns back into the count.
    out.integer(std::int64_t(e.Points.size()) - 1);
    for (const DPunkt& p : e.Points) {
        WriteCoord(out, p.x);
        WriteCoord(out, p.y);
    }
}

void CheckPointCount(const LineReader& in, const GElement& e)
{
    // An element with no points passes. One with points must have at least as many as its kind
    // needs.
    if (!e.Points.empty() && e.Points.size() < std::size_t(MinimumPointsForKind(e.Kind)))
        Fail(in, "too few points for the element's kind");
}

// The highest point index and the points after it, x and y a point.
// allowEmptyIndex lets an index of -1 announce no points.
std::vector<DPunkt> ReadPointList(LineReader& in, bool allowEmptyIndex)
{
    // With Bias 1 a highest index of 4 gives 5 points. With allowEmptyIndex, -1 gives none. Each
    // point costs two number lines of file.
    const std::size_t n = in.requireCount({.Bias = 1,
                                           .MinCount = allowEmptyIndex ? 0 : 1,
                                           .FileBytesEach = 2 * MinNumberLineBytes,
                                           .MemoryBytesEach = sizeof(DPunkt)});
    std::vector<DPunkt> pts;
    pts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        DPunkt p;
        p.x = ReadCoord(in);
        p.y = ReadCoord(in);
        pts.push_back(p);
    }
    return pts;
}

// "Punkty" with its points, or "Brak punktów". Any other line is an error.
void ReadPoints(LineReader& in, GElement& e)
{
    const std::string_view marker = in.require();
    if (marker == BlockNoPointsMarker)
        return;
    if (marker != BlockPointsMarker)
        Fail(in, "expected \"Punkty\" or \"Brak punktów\"");
    e.Points = ReadPointList(in, false);
    CheckPointCount(in, e);
}

constexpr std::size_t MarkerLineBytes(std::string_view marker) { return marker.size() + 1; }

// The fewest bytes one record of a layout takes in the file.
constexpr std::size_t RecordMinBytes(ElementRecordLayout layout)
{
    // The head has nine numbers: kind, group, four bounds, width, colour and style.
    std::size_t numbers = 9; // the head
    std::size_t texts = 0;
    if (layout != ElementRecordLayout::Block)
        numbers += 4; // dash offsets and counts
    if (layout == ElementRecordLayout::ProjectTerrain) {
        numbers += 1; // arc radius
        texts += 1;   // layer name
    }
    // The points marker line is counted as the smallest possible end of a record.
    return numbers * MinNumberLineBytes + texts * MinTextLineBytes + MarkerLineBytes(BlockPointsMarker);
}

// Lines of a record of the third layout: 20 numbers and 9 other lines.
constexpr std::size_t McfRecordMinBytes = 20 * MinNumberLineBytes + 9 * MinTextLineBytes;

// The number of records a highest index announces, checked against the rest
// of the file and the memory budget.
std::size_t ReadRecordCount(LineReader& in, bool allowEmptyIndex, std::size_t recordBytes)
{
    // Each record costs at least recordBytes of the file and one GElement of memory, so a count
    // the file cannot hold fails before the reserve.
    return in.requireCount({.Bias = 1,
                            .MinCount = allowEmptyIndex ? 0 : 1,
                            .FileBytesEach = recordBytes,
                            .MemoryBytesEach = sizeof(GElement)});
}

// The project reader's dash rule of OdpiszOdPRO.
void ApplyProjectDash(GElement& e)
{
    // A dashed line gets the fixed pattern 15, 5 with offset 1 in both dash lists, over whatever
    // the file held. Other styles are left as read.
    if (e.LineStyle != lsDash)
        return;
    e.DashPattern = {15.0f, 5.0f};
    e.CustomDashPattern = {15.0f, 5.0f};
    e.DashOffset = 1.0;
    e.CustomDashOffset = 1.0;
}

// Older part by kind. projectVariant: OdpiszOdPROold (keeps the layer name and
// the polygon's angle).
void ReadOldPartByKind(LineReader& in, GElement& e, bool projectVariant)
{
    switch (e.Kind) {
    case ekLine:
    case ekPolyline:
    case ekArc: {
        e.ArcRadius = ReadCoord(in);
        const QString layer = ReadText(in);
        // The older qgf reader replaces every layer name read with "Warstwa".
        e.LayerName = projectVariant ? layer : QStringLiteral("Warstwa");
        break;
    }
    case ekPolygon:
        e.FillColor = ReadColor(in);
        e.FillStyle = FillStyleFromFileCode(ReadU32(in));
        e.Angle = ReadU16(in);
        // The older qgf reader reads the polygon's angle but sets it to 0.
        if (!projectVariant)
            e.Angle = 0;
        break;
    case ekRoundRect:
    case ekPie:
    case ekChord:
        e.FillColor = ReadColor(in);
        e.FillStyle = FillStyleFromFileCode(ReadU32(in));
        break;
    case ekText:
        ReadTextAttributes(in, e);
        break;
    case ekLabelledRect:
        e.FillColor = ReadColor(in);
        e.FillStyle = FillStyleFromFileCode(ReadU32(in));
        ReadTextAttributes(in, e);
        break;
    default:
        break;
    }
}

std::vector<GElement> ReadOldRecords(LineReader& in, bool projectVariant)
{
    // Old records always use the Block head, and an index of -1 gives an empty list.
    const std::size_t n = ReadRecordCount(in, true, RecordMinBytes(ElementRecordLayout::Block));
    std::vector<GElement> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        GElement e;
        ReadHead(in, e, ElementRecordLayout::Block);
        ReadOldPartByKind(in, e, projectVariant);
        ReadPoints(in, e);
        e.UpdateBridges();
        if (!projectVariant) {
            // The older qgf layout recomputes each centre. The project variant instead sets a
            // labelled rectangle's centre from point 0 and its radii from point 2's distance to
            // it. Point 2 exists because such a rectangle needs at least four points.
            e.UpdateCentre();
        } else if (e.Kind == ekLabelledRect && !e.Points.empty()) {
            e.Centre = e.Points[0];
            e.Radii.x = std::fabs(e.Points[2].x - e.Points[0].x);
            e.Radii.y = std::fabs(e.Points[2].y - e.Points[0].y);
            e.BuildLabelledRectangle();
        }
        list.push_back(std::move(e));
    }
    return list;
}

std::string_view AsView(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

QByteArray ReadFileOrThrow(const QString& fileName)
{
    QByteArray bytes;
    // A missing or oversized file throws. A file whose head is not the elements marker returns
    // false later instead.
    if (!ReadWholeFile(fileName, bytes, MaxDrawingFileBytes))
        throw FileFormatError("cannot read " + fileName.toStdString());
    return bytes;
}

// The head line of a block file: anything but "Elementy" means nothing to read.
bool BlockHasElements(LineReader& in)
{
    std::string_view head;
    // An empty input has no head line and reads as holding nothing.
    return in.next(head) && head == BlockElementsMarker;
}

} // namespace

bool FitsElementFiles(const GElement& e)
{
    // True when WriteElementRecord would store the element unchanged. That means its coordinates
    // lie within MaxFileCoordinate, so nothing is clamped. It also means its byte and 16-bit
    // fields lie in range, so nothing is refused. The text fields are checked only for texts.
    auto coord = [](double v) { return std::fabs(v) <= MaxFileCoordinate; };
    auto in = [](int v, int hi) { return v >= 0 && v <= hi; };
    if (!coord(e.Centre.x) || !coord(e.Centre.y) || !coord(e.Radii.x) || !coord(e.Radii.y) || !coord(e.ArcRadius))
        return false;
    if (!in(e.Kind, U8Max) || !in(e.LineWidth, U8Max) || !in(e.Angle, U16Max))
        return false;
    if (e.Kind == ekText
        && !(in(e.Escapement, U16Max) && in(e.Orientation, U16Max) && in(e.TextHeight, U16Max)
             && in(e.FontWidth, U16Max) && in(e.FontWeight, U16Max) && in(e.Underline, U8Max)
             && in(e.StrikeOut, U8Max) && in(e.Italic, U8Max) && in(e.CharSet, U8Max) && in(e.TextMode, U8Max)))
        return false;
    // Integer bounds within their range hold every point well inside the limit.
    const ElementBounds& b = e.Bounds;
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (b.Left != lo && b.Top != lo && b.Right != hi && b.Bottom != hi)
        return true;
    return std::all_of(e.Points.begin(), e.Points.end(), [&](const DPunkt& p) { return coord(p.x) && coord(p.y); });
}

// ---- style codes

std::uint32_t LineStyleFileCode(int lineStyle)
{
    // File codes swap dash and dot: lsDash writes 2, and the reader maps 2 back to lsDash. A style
    // outside 0..7 writes 0.
    static constexpr std::uint32_t codes[8] = {0, 2, 1, 3, 4, 5, 7, 6};
    return lineStyle >= 0 && lineStyle < 8 ? codes[lineStyle] : 0;
}

int LineStyleFromFileCode(std::int64_t code)
{
    static constexpr int styles[7] = {lsSolid, lsDot, lsDash, lsDashDot, lsDashDotDot, lsInsideFrame, lsClear};
    return code >= 0 && code < 7 ? styles[code] : lsSolid;
}

std::uint32_t FillStyleFileCode(int fillStyle)
{
    // fsClear (1) writes 7, and the reader's table maps 7 back to fsClear. A style outside 0..9
    // writes 0.
    static constexpr std::uint32_t codes[10] = {0, 7, 1, 2, 4, 3, 5, 6, 8, 8};
    return fillStyle >= 0 && fillStyle < 10 ? codes[fillStyle] : 0;
}

int FillStyleFromFileCode(std::int64_t code)
{
    static constexpr int styles[8] = {fsSolid,     fsHorizontal, fsVertical, fsBDiagonal,
                                      fsFDiagonal, fsCross,      fsDiagCross, fsClear};
    return code >= 0 && code < 8 ? styles[code] : fsSolid;
}

// What the painters, hit tests and writers index without checking; polylines
// and polygons of one vertex come from the DXF import and must stay readable.
int MinimumPointsForKind(int kind)
{
    // Texts, labelled rectangles, pies and chords need four points, rectangles four corners, and a
    // dimension seven. An unknown kind needs none.
    switch (kind) {
    case ekPoint: return 1;
    case ekLine: return 2;
    case ekPolyline: return 1;
    case ekRectangle: return 4;
    case ekEllipse: return EllipseOutlinePoints;
    case ekPolygon: return 1;
    case ekRoundRect: return 3;
    case ekArc: return 1;
    case ekPie:
    case ekChord: return 4;
    case ekText: return 4;
    case ekLabelledRect: return 4;
    case ekDimension: return 7;
    case ekRodJoint: return 2;
    default: return 0;
    }
}

void RebuildEllipseOutline(GElement& e)
{
    // Point i lies at 6 i degrees, turned about the centre when the ellipse is.
    PointCurve c;
    c.Centre = e.Centre;
    c.Radii = e.Radii;
    // The angle is in degrees and turns the outline about the centre. Turned stays false at 0, so
    // the outline is left unturned there.
    const double a = e.Angle * std::numbers::pi / 180.0;
    c.Cos = std::cos(a);
    c.Sin = std::sin(a);
    c.Turned = e.Angle != 0;
    // 360 / 60 gives 6 degrees between points.
    c.Sweep = 360.0 / EllipseOutlinePoints;
    c.InDegrees = true;
    e.Points = PointList::fromCurve(c, EllipseOutlinePoints);
}

void WriteElementRecord(LineWriter& out, const GElement& e, ElementRecordLayout layout)
{
    WriteHead(out, e, layout);
    // In the terrain layout every kind carries an arc radius and a layer name, and its points are
    // always written.
    if (layout == ElementRecordLayout::ProjectTerrain) {
        WriteCoord(out, e.ArcRadius);
        out.text(e.LayerName);
        WritePoints(out, e, true);
        return;
    }
    WritePartByKind(out, e);
    // Ellipses are written without points, because the reader rebuilds their outline.
    WritePoints(out, e, e.Kind != ekEllipse);
}

GElement ReadElementRecord(LineReader& in, ElementRecordLayout layout)
{
    GElement e;
    ReadHead(in, e, layout);
    if (layout == ElementRecordLayout::ProjectTerrain) {
        e.ArcRadius = ReadCoord(in);
        e.LayerName = ReadText(in);
    } else {
        ReadPartByKind(in, e);
    }
    ReadPoints(in, e);
    e.UpdateBridges();
    // A joint mark is painted at its centre, which no record holds: the mark's
    // first point is its joint.
    if (e.Kind == ekRodJoint && !e.Points.empty())
        e.Centre = e.Points[0];
    return e;
}

void WriteElementList(LineWriter& out, const std::vector<GElement>& elements, ElementRecordLayout layout)
{
    // An empty list is only the no-elements marker, with no index after it.
    if (elements.empty()) {
        out.line(BlockNoElementsMarker);
        return;
    }
    out.line(BlockElementsMarker);
    // The highest index, so three elements write 2.
    out.integer(std::int64_t(elements.size()) - 1);
    for (const GElement& e : elements)
        WriteElementRecord(out, e, layout);
}

std::vector<GElement> ReadElementRecords(LineReader& in, ElementRecordLayout layout, bool allowEmptyIndex)
{
    const std::size_t n = ReadRecordCount(in, allowEmptyIndex, RecordMinBytes(layout));
    std::vector<GElement> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        list.push_back(ReadElementRecord(in, layout));
    return list;
}

// ---- qgf file and project block

std::string ElementBlockBytes(const GGrafika& g)
{
    LineWriter out;
    WriteElementList(out, g.Elements, ElementRecordLayout::Block);
    return std::move(out.data());
}

bool ZapiszMGF(const GGrafika& g, const QString& fileName, QString* error)
{
    return SaveMadeBytes(fileName, [&g] { return ElementBlockBytes(g); }, error);
}

bool CzytajMGFBytes(GGrafika& g, std::string_view bytes)
{
    LineReader in(bytes, LastLineEnd::Required);
    if (!BlockHasElements(in))
        return false;
    // allowEmptyIndex lets "Elementy" followed by -1 read as an empty list.
    std::vector<GElement> list = ReadElementRecords(in, ElementRecordLayout::Block, true);
    // The drawing changes only after every record has been read, so a throw leaves its elements as
    // they were.
    g.Elements = std::move(list);
    return true;
}

bool CzytajMGF(GGrafika& g, const QString& fileName)
{
    const QByteArray bytes = ReadFileOrThrow(fileName);
    return CzytajMGFBytes(g, AsView(bytes));
}

void DopiszDoPRO(const GGrafika& g, LineWriter& out)
{
    WriteElementList(out, g.Elements, ElementRecordLayout::Block);
}

void OdpiszOdPRO(GGrafika& g, LineReader& in)
{
    // Any head but "Elementy" (normally "Brak elementów") holds no elements.
    std::vector<GElement> list;
    if (in.require() == BlockElementsMarker) {
        // The project dash rule applies only to this layout's reader. The older project reader
        // keeps the dash data of the file.
        list = ReadElementRecords(in, ElementRecordLayout::Block, true);
        for (GElement& e : list)
            ApplyProjectDash(e);
    }
    // The list is assigned after Inicjuj, so no reset Inicjuj does can drop the elements read.
    g.Inicjuj();
    g.Elements = std::move(list);
}

// ---- older layouts

bool CzytajMGFoldBytes(GGrafika& g, std::string_view bytes)
{
    LineReader in(bytes, LastLineEnd::Required);
    if (!BlockHasElements(in))
        return false;
    std::vector<GElement> list = ReadOldRecords(in, false);
    g.Elements = std::move(list);
    return true;
}

bool CzytajMGFold(GGrafika& g, const QString& fileName)
{
    const QByteArray bytes = ReadFileOrThrow(fileName);
    return CzytajMGFoldBytes(g, AsView(bytes));
}

void OdpiszOdPROold(GGrafika& g, LineReader& in)
{
    std::vector<GElement> list;
    if (in.require() == BlockElementsMarker)
        list = ReadOldRecords(in, true);
    g.Inicjuj();
    g.Elements = std::move(list);
}

std::string PodkladMGFBytes(const GGrafika& g)
{
    LineWriter out;
    if (g.Elements.empty()) {
        out.line(BlockNoElementsMarker);
        return std::move(out.data());
    }
    // Labelled rectangles are left out, so the index counts only the kept records. If every
    // element is one, it writes -1, which the older readers accept as empty.
    std::int64_t kept = 0;
    for (const GElement& e : g.Elements)
        kept += e.Kind != ekLabelledRect;
    out.line(BlockElementsMarker);
    out.integer(kept - 1);
    for (const GElement& e : g.Elements) {
        switch (e.Kind) {
        case ekLabelledRect:
            continue;
        case ekRectangle:
        case ekPolygon:
        case ekEllipse:
            // Filled shapes are written here without FillAux, unlike WritePartByKind.
            WriteHead(out, e, ElementRecordLayout::Block);
            WriteColor(out, e.FillColor);
            out.integer(FillStyleFileCode(e.FillStyle));
            WriteU16(out, e.Angle);
            WriteCoord(out, e.Centre.x);
            WriteCoord(out, e.Centre.y);
            if (e.Kind == ekEllipse) {
                WriteCoord(out, e.Radii.x);
                WriteCoord(out, e.Radii.y);
            }
            break;
        case ekRoundRect:
        case ekPie:
        case ekChord:
            WriteHead(out, e, ElementRecordLayout::Block);
            WriteColor(out, e.FillColor);
            out.integer(FillStyleFileCode(e.FillStyle));
            break;
        case ekDimension:
            // A dimension keeps its angle, height, weight, italic, mode, font name and text, and
            // no other text attributes.
            WriteHead(out, e, ElementRecordLayout::Block);
            WriteU16(out, e.Angle);
            WriteU16(out, e.TextHeight);
            WriteU16(out, e.FontWeight);
            WriteU8(out, e.Italic);
            WriteU8(out, e.TextMode);
            out.text(e.FontName);
            out.text(e.Text);
            break;
        default:
            WriteHead(out, e, ElementRecordLayout::Block);
            WritePartByKind(out, e);
            break;
        }
        // Each record ends with its points section, which is empty for ellipses.
        WritePoints(out, e, e.Kind != ekEllipse);
    }
    return std::move(out.data());
}

bool PodkladMGF(const GGrafika& g, const QString& fileName, QString* error)
{
    return SaveMadeBytes(fileName, [&g] { return PodkladMGFBytes(g); }, error);
}

bool CzytajMCFBytes(GGrafika& g, std::string_view bytes)
{
    LineReader in(bytes, LastLineEnd::Required);
    if (!BlockHasElements(in))
        return false;
    const std::size_t n = ReadRecordCount(in, true, McfRecordMinBytes);
    std::vector<GElement> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        GElement e;
        const int code = ReadU8(in);
        // Four codes map to other kinds: 3 to ellipse, 5 to polyline, 11 to none and 12 to text.
        // Any other code is kept, so 2 stays a line.
        e.Kind = code == 3 ? ekEllipse : code == 5 ? ekPolyline : code == 11 ? ekNone : code == 12 ? ekText : code;
        e.LineWidth = ReadU8(in);
        e.LineColor = ReadColor(in);
        e.LineStyle = LineStyleFromFileCode(ReadU32(in));
        e.FillColor = ReadColor(in);
        e.FillStyle = FillStyleFromFileCode(ReadU32(in));
        // Lines whose values this reader does not keep are read and dropped: one after the fill
        // style and four after the bounds.
        in.require();
        e.Escapement = ReadU16(in);
        e.Orientation = ReadU16(in);
        e.TextHeight = ReadU16(in);
        e.FontWidth = ReadU16(in);
        e.FontWeight = ReadU16(in);
        e.Underline = ReadU8(in);
        e.StrikeOut = ReadU8(in);
        e.Italic = ReadU8(in);
        e.CharSet = ReadU8(in);
        e.FontName = ReadText(in);
        e.Text = ReadText(in);
        e.Bounds.Left = ReadI32(in);
        e.Bounds.Top = ReadI32(in);
        e.Bounds.Right = ReadI32(in);
        e.Bounds.Bottom = ReadI32(in);
        for (int k = 0; k < 4; ++k)
            in.require();
        e.ArcRadius = ReadCoord(in);
        // Points are optional here: any line other than the points marker means none, and an index
        // of -1 is allowed.
        if (in.require() == BlockPointsMarker) {
            e.Points = ReadPointList(in, true);
            CheckPointCount(in, e);
        }
        if (in.require() == "Pointy") {
            // Each entry of this list is two lines, which are read and dropped. The count is
            // checked against two text lines of file each.
            const std::size_t m = in.requireCount({.Bias = 1, .FileBytesEach = 2 * MinTextLineBytes});
            for (std::size_t k = 0; k < m; ++k) {
                in.require();
                in.require();
            }
        }
        list.push_back(std::move(e));
    }
    g.Elements = std::move(list);
    return true;
}

bool CzytajMCF(GGrafika& g, const QString& fileName)
{
    const QByteArray bytes = ReadFileOrThrow(fileName);
    return CzytajMCFBytes(g, AsView(bytes));
}
