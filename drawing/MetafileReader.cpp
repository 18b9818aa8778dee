/*
 * Reads a Windows metafile in two walks over its records and then converts what was staged. The
 * first walk counts the records that draw and adds up RecordCost for each, throwing past
 * WmfMemoryBudget before the drawing is touched. The second walk hands every record to
 * MetafileStager, which keeps the current pen, brush and font (GObiekt), the current position and
 * the window extent, and appends one GElement for each drawing record. Params reads little-endian
 * words and flags a short record, so a truncated record makes no element. PrzepiszWMF later scales
 * each staged element through Converted and puts the results in Elements.
 */
#include "drawing/MetafileReader.h"

#include "drawing/Cp1250.h"
#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

// Set only at the end of CzytajWMFBytes, to the number of staged elements; a read that throws
// leaves it as it was.
std::int32_t WmfElementCount = 0;

namespace {

// Record functions the reader handles.
enum WmfFunction : std::uint16_t {
    fnEnd = 0x0000,
    fnDeleteObject = 496,
    fnSetTextColor = 521,
    fnSetWindowExt = 524,
    fnLineTo = 531,
    fnMoveTo = 532,
    fnCreatePen = 762,
    fnCreateFont = 763,
    fnCreateBrush = 764,
    fnPolygon = 804,
    fnPolyline = 805,
    fnEllipse = 1048,
    fnRectangle = 1051,
    fnSetPixel = 1055,
    fnTextOut = 1313,
    fnRoundRect = 1564,
    fnArc = 2071,
    fnPie = 2074,
    fnChord = 2096,
    fnExtTextOut = 2610,
};

// The size field counts 16-bit words, so a record's byte length is twice it.
constexpr std::size_t kRecordHead = 6;   // size (4 bytes) and function (2)
constexpr std::size_t kFaceNameBytes = 32;
// The face name field is 32 bytes, and FileString keeps at most 31 characters of it.
constexpr int kMaxFaceNameChars = int(kFaceNameBytes) - 1;
// ExtTextOut option bits; when either is set, an 8-byte rectangle comes before the string.
constexpr std::uint16_t kClipped = 4, kOpaque = 2;

// The object kind created last, whose attributes "delete object" resets.
enum class Created { None, Pen, Brush, Font };

// Only records listed here are counted and costed in the first walk; pen, brush, font and extent
// records change state but take no budget. These are the records for which MetafileStager::record
// adds an element.
bool MakesElement(std::uint16_t f)
{
    switch (f) {
    case fnLineTo: case fnPolygon: case fnPolyline: case fnEllipse: case fnRectangle: case fnSetPixel:
    case fnTextOut: case fnRoundRect: case fnArc: case fnPie: case fnChord: case fnExtTextOut:
        return true;
    default:
        return false;
    }
}

struct Record {
    std::uint16_t function = 0;
    std::string_view params;
};

// Walks the records: stops at the end record, at a record shorter than its
// own head and at one that runs past the end of the bytes.
class RecordWalker {
public:
    explicit RecordWalker(std::string_view bytes)
        : m_bytes(bytes)
    {
        // Assembles the first four bytes little-endian; with fewer than four bytes the key stays
        // 0, so the walk starts at the plain offset.
        std::uint32_t key = 0;
        for (int i = 3; i >= 0 && bytes.size() >= 4; --i)
            key = (key << 8) | std::uint8_t(bytes[size_t(i)]);
        m_pos = key == WmfPlaceableKey ? WmfPlaceableRecordStart : WmfPlainRecordStart;
    }

    bool next(Record& r)
    {
        // The first test keeps size minus position from wrapping when the start offset lies past a
        // short input, e.g. a 10-byte file with records expected at 18.
        if (m_pos > m_bytes.size() || m_bytes.size() - m_pos < kRecordHead)
            return false;
        const auto b = [&](size_t i) { return std::uint32_t(std::uint8_t(m_bytes[m_pos + i])); };
        // Held in 64 bits so that doubling the word count cannot overflow; the largest count
        // doubles to just under 2^33 bytes.
        const std::uint64_t words = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
        r.function = std::uint16_t(b(4) | b(5) << 8);
        const std::uint64_t length = words * 2;
        // A record claiming more bytes than remain ends the walk rather than being cut.
        if (r.function == fnEnd || length < kRecordHead || length > m_bytes.size() - m_pos)
            return false;
        // The parameters exclude the six-byte head: a record of 5 words is 10 bytes and has 4
        // parameter bytes.
        r.params = m_bytes.substr(m_pos + kRecordHead, size_t(length) - kRecordHead);
        m_pos += size_t(length);
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// Parameters of one record; a read past its end marks the record as short.
class Params {
public:
    explicit Params(std::string_view b) : m_b(b) {}

    std::uint16_t u16()
    {
        // Once a read has failed, every later read also fails and returns 0 or an empty view, so
        // callers read all their fields and test ok() once.
        if (!take(2))
            return 0;
        return std::uint16_t(byte(m_at - 2) | byte(m_at - 1) << 8);
    }
    std::int16_t s16() { return std::int16_t(u16()); }
    std::uint32_t u32()
    {
        const std::uint32_t lo = u16();
        // The low word is read in its own statement, so it is always taken before the high word.
        return lo | std::uint32_t(u16()) << 16;
    }
    std::string_view bytes(size_t n)
    {
        if (!take(n))
            return {};
        return m_b.substr(m_at - n, n);
    }
    // Up to n bytes, fewer when the record ends first.
    std::string_view upTo(size_t n) { return bytes(std::min(n, m_b.size() - m_at)); }
    void skip(size_t n) { take(n); }
    size_t left() const { return m_b.size() - m_at; }
    bool ok() const { return m_ok; }

private:
    std::uint32_t byte(size_t i) const { return std::uint8_t(m_b[i]); }
    bool take(size_t n)
    {
        // Compares against what is left, not m_at + n, so a huge n cannot overflow the sum.
        if (!m_ok || n > m_b.size() - m_at) {
            m_ok = false;
            return false;
        }
        m_at += n;
        return true;
    }

    std::string_view m_b;
    size_t m_at = 0;
    bool m_ok = true;
};

// A string of the file up to its first NUL, at most maxChars characters.
QString FileString(std::string_view raw, int maxChars)
{
    const size_t nul = raw.find('\0');
    if (nul != std::string_view::npos)
        raw = raw.substr(0, nul);
    // CP1250 is a single-byte encoding, so cutting at maxChars bytes cuts at maxChars characters.
    return FromCp1250(raw.substr(0, std::min(raw.size(), size_t(maxChars))));
}

// Folds any signed value into 0 .. 3599: -900 gives -900 % 3600 = -900, plus 3600 is 2700; 7300
// gives 100.
int Tenths(std::int16_t v) { return ((int(v) % 3600) + 3600) % 3600; }

// Memory an element of this record takes, staged and converted.
size_t RecordCost(const Record& r)
{
    // Four points covers the kinds with a fixed count (text, boxes, radials); polygons take their
    // declared count but no more than the record can hold at 4 bytes a point, so a false count
    // cannot inflate the cost; ellipses and arcs take the size of the outline their conversion
    // builds.
    size_t points = 4;
    switch (r.function) {
    case fnPolygon:
    case fnPolyline: {
        Params p(r.params);
        points = std::min<size_t>(p.u16(), p.left() / 4);
        break;
    }
    case fnEllipse:
        points = EllipseOutlinePoints;
        break;
    case fnArc:
        points = WmfMaxArcSegments + 1;
        break;
    default:
        break;
    }
    // Doubled because the staged element and its converted copy are both held while PrzepiszWMF
    // runs, and each is counted with room for a full text; a 10-point polyline costs 2 ×
    // (sizeof(GElement) + 10 points + 64 QChars).
    return 2 * (sizeof(GElement) + points * sizeof(DPunkt) + size_t(WmfMaxTextBytes) * sizeof(QChar));
}

class MetafileStager {
public:
    MetafileStager(int width, int height) : m_width(width), m_height(height) {}

    void record(const Record& r);

    std::vector<GElement> Elements;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    // Flips y against the height in force when the record is read: with height 1000, y 200 becomes
    // 800. Elements staged before a window extent record keep the old flip.
    DPunkt at(std::int16_t x, std::int16_t y) const { return DPunkt{double(x), double(m_height) - y}; }
    DPunkt readPoint(Params& p) const
    {
        // Point pairs in these records are stored y first, then x.
        const std::int16_t y = p.s16();
        const std::int16_t x = p.s16();
        return at(x, y);
    }
    void pen(GElement& e) const
    {
        // Keeps only the low 8 bits of the pen width: 300 becomes 44.
        e.LineWidth = m_obj.PenWidth & 0xFF;
        e.LineColor = m_obj.PenColor;
        e.LineStyle = m_obj.PenStyle;
    }
    void brush(GElement& e) const
    {
        e.FillColor = m_obj.BrushColor;
        e.FillStyle = m_obj.BrushStyle;
    }
    void add(GElement&& e) { Elements.push_back(std::move(e)); }

    void deleteObject();
    void createPen(Params& p);
    void createBrush(Params& p);
    void createFont(Params& p);
    void points(Params& p, int kind);
    void box(Params& p, int kind);
    void roundRect(Params& p);
    void arc(Params& p, int kind);
    void text(Params& p, bool extended);

    GObiekt m_obj;
    Created m_created = Created::None;
    DPunkt m_position;
    int m_width = 0;
    int m_height = 0;
};

// Each case reads all of its parameters before testing ok(), so a short record changes no state
// and adds nothing.
void MetafileStager::record(const Record& r)
{
    Params p(r.params);
    switch (r.function) {
    case fnDeleteObject:
        // The word is still read so that a record too short to hold it does nothing.
        p.u16(); // the object index is not used
        if (p.ok())
            deleteObject();
        break;
    case fnSetTextColor: {
        const std::uint32_t c = p.u32();
        if (p.ok())
            m_obj.TextColor = c;
        break;
    }
    case fnSetWindowExt: {
        const std::int16_t y = p.s16();
        const std::int16_t x = p.s16();
        if (p.ok()) {
            // Only records after this one flip against the new height; the width and height also
            // become the drawing's at the end of the read.
            m_height = y;
            m_width = x;
        }
        break;
    }
    case fnMoveTo: {
        const DPunkt q = readPoint(p);
        if (p.ok())
            m_position = q;
        break;
    }
    case fnLineTo: {
        const DPunkt q = readPoint(p);
        if (!p.ok())
            break;
        GElement e;
        e.Kind = ekLine;
        e.Points = {m_position, q};
        pen(e);
        // The line starts at the current position and then moves it, so consecutive LineTo records
        // chain into a path.
        m_position = q;
        add(std::move(e));
        break;
    }
    case fnCreatePen:
        createPen(p);
        break;
    case fnCreateFont:
        createFont(p);
        break;
    case fnCreateBrush:
        createBrush(p);
        break;
    case fnPolygon:
        points(p, ekPolygon);
        break;
    case fnPolyline:
        points(p, ekPolyline);
        break;
    case fnEllipse:
        box(p, ekEllipse);
        break;
    case fnRectangle:
        box(p, ekRectangle);
        break;
    case fnSetPixel: {
        // The colour comes before the point here.
        const std::uint32_t c = p.u32();
        const DPunkt q = readPoint(p);
        if (!p.ok())
            break;
        GElement e;
        e.Kind = ekPoint;
        e.LineColor = c;
        e.Points = {q};
        add(std::move(e));
        break;
    }
    case fnTextOut:
        text(p, false);
        break;
    case fnExtTextOut:
        text(p, true);
        break;
    case fnRoundRect:
        roundRect(p);
        break;
    case fnArc:
        arc(p, ekArc);
        break;
    case fnPie:
        arc(p, ekPie);
        break;
    case fnChord:
        arc(p, ekChord);
        break;
    default:
        break;
    }
}

// Resets, whatever the record's index, the attributes of the kind created last, back to the
// initial values of GObiekt; m_created is kept, so another delete resets the same kind again.
void MetafileStager::deleteObject()
{
    switch (m_created) {
    case Created::Pen:
        m_obj.PenWidth = 1;
        m_obj.PenColor = 0;
        m_obj.PenStyle = lsSolid;
        break;
    case Created::Brush:
        m_obj.BrushColor = 0xFFFFFF;
        m_obj.BrushStyle = fsClear;
        break;
    case Created::Font:
        m_obj.FontName.clear();
        m_obj.Escapement = m_obj.Orientation = m_obj.FontHeight = m_obj.FontWidth = m_obj.Weight = 0;
        m_obj.Underline = m_obj.StrikeOut = m_obj.Italic = m_obj.CharSet = 0;
        m_obj.TextColor = 0;
        break;
    case Created::None:
        break;
    }
}

void MetafileStager::createPen(Params& p)
{
    const std::uint16_t style = p.u16();
    const std::int16_t width = p.s16();
    // Only the x of the width pair is used.
    p.s16(); // the y of the width pair is not used
    const std::uint32_t color = p.u32();
    if (!p.ok())
        return;
    static constexpr int styles[] = {lsSolid, lsDash, lsDot, lsDashDot, lsDashDotDot, lsClear, lsInsideFrame};
    // A style beyond the table keeps the current pen style, while width and colour are still
    // taken.
    if (style < std::size(styles))
        m_obj.PenStyle = styles[style];
    m_obj.PenWidth = width;
    m_obj.PenColor = color;
    m_created = Created::Pen;
}

void MetafileStager::createBrush(Params& p)
{
    const std::uint16_t style = p.u16();
    const std::uint32_t color = p.u32();
    const std::uint16_t hatch = p.u16();
    if (!p.ok())
        return;
    static constexpr int hatches[] = {fsHorizontal, fsVertical, fsFDiagonal, fsBDiagonal, fsCross, fsDiagCross};
    // Style 0 is solid and style 2 hatched, its hatch looked up in the table; every other style,
    // and a hatch beyond the table, gives no fill.
    if (style == 0)
        m_obj.BrushStyle = fsSolid;
    else if (style == 2)
        m_obj.BrushStyle = hatch < std::size(hatches) ? hatches[hatch] : fsClear;
    else
        m_obj.BrushStyle = fsClear;
    m_obj.BrushColor = color;
    m_created = Created::Brush;
}

void MetafileStager::createFont(Params& p)
{
    const std::int16_t height = p.s16();
    const std::int16_t width = p.s16();
    const std::int16_t escapement = p.s16();
    const std::int16_t orientation = p.s16();
    const std::uint16_t weight = p.u16();
    const std::string_view flags = p.bytes(4); // italic, underline, strike-out, character set
    // Four further bytes of the font record are skipped unread.
    p.skip(4);
    // upTo lets a face name shorter than 32 bytes end the record without marking it short.
    const std::string_view face = p.upTo(kFaceNameBytes);
    if (!p.ok())
        return;
    // flags is indexed only after ok(), when bytes(4) is sure to have returned four bytes.
    m_obj.FontHeight = WmfFontHeight(height);
    m_obj.FontWidth = std::abs(int(width));
    m_obj.Escapement = Tenths(escapement);
    m_obj.Orientation = Tenths(orientation);
    m_obj.Weight = weight;
    m_obj.Italic = std::uint8_t(flags[0]);
    m_obj.Underline = std::uint8_t(flags[1]);
    m_obj.StrikeOut = std::uint8_t(flags[2]);
    m_obj.CharSet = std::uint8_t(flags[3]);
    m_obj.FontName = FileString(face, kMaxFaceNameChars);
    m_created = Created::Font;
}

void MetafileStager::points(Params& p, int kind)
{
    const std::uint16_t n = p.u16();
    // A record must hold 4 bytes for each declared point: n = 5 needs at least 20 bytes left,
    // otherwise no element.
    if (!p.ok() || p.left() / 4 < n)
        return;
    GElement e;
    e.Kind = kind;
    e.Points.reserve(n);
    // Points in polygon records are x first, unlike the y-first pairs of the other records.
    for (int i = 0; i < n; ++i) {
        const std::int16_t x = p.s16();
        const std::int16_t y = p.s16();
        e.Points.push_back(at(x, y));
    }
    pen(e);
    if (kind == ekPolygon)
        brush(e);
    add(std::move(e));
}

void MetafileStager::box(Params& p, int kind)
{
    // The box is stored in reverse order: bottom, right, top, left.
    const std::int16_t bottom = p.s16(), right = p.s16(), top = p.s16(), left = p.s16();
    if (!p.ok())
        return;
    GElement e;
    e.Kind = kind;
    e.Points = {at(left, top), at(right, bottom)};
    pen(e);
    brush(e);
    add(std::move(e));
}

void MetafileStager::roundRect(Params& p)
{
    const std::int16_t cornerHeight = p.s16(), cornerWidth = p.s16();
    const std::int16_t bottom = p.s16(), right = p.s16(), top = p.s16(), left = p.s16();
    if (!p.ok())
        return;
    GElement e;
    e.Kind = ekRoundRect;
    // The third point holds the corner size, not a position, so it is not flipped; conversion only
    // scales it.
    e.Points = {at(left, top), at(right, bottom), DPunkt{double(cornerWidth), double(cornerHeight)}};
    pen(e);
    brush(e);
    add(std::move(e));
}

void MetafileStager::arc(Params& p, int kind)
{
    // The end point is stored before the start point, and both before the box.
    const DPunkt end = readPoint(p);
    const DPunkt start = readPoint(p);
    const std::int16_t bottom = p.s16(), right = p.s16(), top = p.s16(), left = p.s16();
    if (!p.ok())
        return;
    GElement e;
    e.Kind = kind;
    // Order expected by ArcFromBox and StagedPoints: box corners, then start radial, then end
    // radial.
    e.Points = {at(left, top), at(right, bottom), start, end};
    pen(e);
    if (kind != ekArc)
        brush(e);
    add(std::move(e));
}

void MetafileStager::text(Params& p, bool extended)
{
    std::int16_t x = 0, y = 0;
    std::string_view raw;
    if (extended) {
        y = p.s16();
        x = p.s16();
        const std::uint16_t n = p.u16();
        const std::uint16_t options = p.u16();
        if (options & (kClipped | kOpaque))
            p.skip(8);
        // ExtTextOut stores y, x, count, options, an optional rectangle, then the string; TextOut
        // stores count, string, a pad byte when the count is odd, then y and x.
        raw = p.bytes(n);
    } else {
        const std::uint16_t n = p.u16();
        raw = p.bytes(n);
        // Without the pad byte an odd-length string would shift the position words by one byte.
        p.skip(n % 2);
        y = p.s16();
        x = p.s16();
    }
    if (!p.ok())
        return;
    const int n = int(std::min(raw.size(), size_t(WmfMaxTextBytes)));
    const int h = m_obj.FontHeight;
    const DPunkt p0 = at(x, y);
    // Width guessed from the byte count and height: 9 bytes at height 18 gives 9 × 18 / 1.8 = 90.
    const double w = nearest(double(n) * h / 1.8);
    GElement e;
    e.Kind = ekText;
    // The box corners: position, straight up by the height, the far top corner, then the far
    // bottom corner.
    e.Points = {p0, DPunkt{p0.x, p0.y + h}, DPunkt{p0.x + w, p0.y + h}, DPunkt{p0.x + w, p0.y}};
    e.Text = FileString(raw.substr(0, size_t(n)), WmfMaxTextChars);
    e.LineColor = m_obj.TextColor;
    e.TextHeight = h;
    e.FontWidth = m_obj.FontWidth;
    e.Escapement = m_obj.Escapement;
    e.Orientation = m_obj.Orientation;
    e.FontWeight = m_obj.Weight;
    e.Underline = m_obj.Underline;
    e.StrikeOut = m_obj.StrikeOut;
    e.Italic = m_obj.Italic;
    e.FontName = m_obj.FontName;
    add(std::move(e));
}

// ---- conversion

DPunkt Scaled(const DPunkt& p, double s) { return DPunkt{p.x * s, p.y * s}; }

void ScalePoints(const GElement& from, GElement& to, double s)
{
    to.Points.reserve(from.Points.size());
    for (const DPunkt& p : from.Points)
        to.Points.push_back(Scaled(p, s));
}

// Without fill the style is cleared, so lines, polylines and arcs are never filled.
void CopyStyle(const GElement& from, GElement& to, bool withFill)
{
    to.LineWidth = from.LineWidth;
    to.LineColor = from.LineColor;
    to.LineStyle = from.LineStyle;
    if (withFill) {
        to.FillColor = from.FillColor;
        to.FillStyle = from.FillStyle;
    } else {
        to.FillStyle = fsClear;
    }
}

// Parameter angle of the ellipse point on the radial through p.
double RadialAngle(const DPunkt& c, double rx, double ry, const DPunkt& p)
{
    // Scaling the offsets by the other radius turns a radial direction into the ellipse's
    // parameter angle; for a circle it is plain atan2.
    return std::atan2((p.y - c.y) * rx, (p.x - c.x) * ry);
}

double Degrees0To360(double radians)
{
    double d = radians * 180.0 / std::numbers::pi;
    if (d < 0)
        d += 360.0;
    // atan2 gives -180 .. 180 degrees; adding 360 to negatives yields 0 .. 360, and the final test
    // keeps exactly 360 out.
    return d >= 360.0 ? d - 360.0 : d;
}

// The staged box-and-radials arc as the model's arc: its outline from the
// start radial counter-clockwise to the end radial, an even number of
// segments at most about 0.1 radian apart; a whole turn when the radials meet.
void ArcFromBox(const GElement& staged, GElement& e, double s)
{
    const DPunkt p0 = Scaled(staged.Points[0], s), p1 = Scaled(staged.Points[1], s);
    const DPunkt c{(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0};
    const double rx = std::fabs(p1.x - c.x), ry = std::fabs(p1.y - c.y);
    const double t0 = RadialAngle(c, rx, ry, Scaled(staged.Points[2], s));
    const double t1 = RadialAngle(c, rx, ry, Scaled(staged.Points[3], s));
    // Only equal angles count as a whole turn; their span of 0 becomes a full 2π below.
    const bool whole = t1 == t0;
    double span = t1 - t0;
    if (span <= 0)
        span += 2 * std::numbers::pi;
    // One segment per 0.1 radian, rounded, clamped and made even: a quarter turn of about 1.571
    // gives 16; a span giving 15 becomes 16; a whole turn clamps to 64.
    int n = std::clamp(nearest(span * 10.0), WmfMinArcSegments, WmfMaxArcSegments);
    n += n % 2;
    e.Points.reserve(size_t(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const double t = t0 + span * k / n;
        e.Points.push_back(DPunkt{c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
    e.Centre = c;
    // An elliptical arc gets the mean of its two radii.
    e.ArcRadius = rx == ry ? rx : (rx + ry) / 2.0;
    const double start = Degrees0To360(t0);
    // Radii holds the start and end angles in degrees here; a whole turn ends 360 past its start
    // rather than at it.
    e.Radii = DPunkt{start, whole ? start + 360.0 : Degrees0To360(t0 + span)};
}

// Points each staged kind holds; the stager always gives them.
size_t StagedPoints(int kind)
{
    switch (kind) {
    case ekPoint: return 1;
    case ekLine: case ekRectangle: case ekEllipse: return 2;
    case ekRoundRect: return 3;
    case ekArc: case ekPie: case ekChord: case ekText: return 4;
    default: return 0;
    }
}

GElement Converted(const GElement& st, double s)
{
    GElement e;
    e.Kind = st.Kind;
    // An element with fewer points than its kind needs comes back with only its kind and bounds,
    // so the cases below never index past its points.
    if (st.Points.size() < StagedPoints(st.Kind))
        return e;
    switch (st.Kind) {
    case ekPoint:
        e.LineColor = st.LineColor;
        ScalePoints(st, e, s);
        break;
    case ekLine:
        CopyStyle(st, e, false);
        ScalePoints(st, e, s);
        break;
    case ekPolyline:
        CopyStyle(st, e, false);
        ScalePoints(st, e, s);
        e.UpdateCentre();
        break;
    case ekRectangle: {
        CopyStyle(st, e, true);
        const DPunkt a = Scaled(st.Points[0], s), b = Scaled(st.Points[1], s);
        // The two diagonal corners become four, going round the rectangle.
        e.Points = {a, DPunkt{b.x, a.y}, b, DPunkt{a.x, b.y}};
        e.UpdateCentre();
        break;
    }
    case ekEllipse: {
        CopyStyle(st, e, true);
        const DPunkt a = Scaled(st.Points[0], s), b = Scaled(st.Points[1], s);
        e.Centre = DPunkt{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
        // Radii are the half extents of the box.
        e.Radii = DPunkt{std::fabs(b.x - e.Centre.x), std::fabs(b.y - e.Centre.y)};
        RebuildEllipseOutline(e);
        break;
    }
    case ekPolygon:
        CopyStyle(st, e, true);
        ScalePoints(st, e, s);
        e.UpdateCentre();
        break;
    case ekRoundRect:
    case ekPie:
    case ekChord:
        CopyStyle(st, e, true);
        // These keep their staged points, only scaled; the corner-size point of a round rectangle
        // is scaled the same way.
        ScalePoints(st, e, s);
        break;
    case ekArc:
        CopyStyle(st, e, false);
        ArcFromBox(st, e, s);
        break;
    case ekText: {
        e.LineColor = st.LineColor;
        e.FillStyle = fsClear;
        e.Escapement = st.Escapement;
        e.Orientation = st.Orientation;
        // The unrounded scaled height is kept beside the rounded one: 18 at scale 0.5 gives 9.
        e.TextHeightReal = st.TextHeight * s;
        e.TextHeight = nearest(e.TextHeightReal);
        e.FontWidth = nearest(st.FontWidth * s);
        e.FontWeight = st.FontWeight;
        e.Underline = st.Underline;
        e.StrikeOut = st.StrikeOut;
        e.Italic = st.Italic;
        e.CharSet = st.CharSet;
        e.FontName = st.FontName;
        // Text mode 1 only when the font record named a face.
        e.TextMode = st.FontName.isEmpty() ? 0 : 1;
        e.Text = st.Text;
        ScalePoints(st, e, s);
        // Turns the corners about the first point by Orientation tenths of a degree; 900 turns the
        // far corner at (w, 0) from it to about (0, w). Tenths keeps it in 0 .. 3599, so only 0
        // skips the turn.
        if (e.Orientation > 0) {
            const double a = e.Orientation * std::numbers::pi / 1800.0;
            const double ca = std::cos(a), sa = std::sin(a);
            const DPunkt o = e.Points[0];
            for (size_t i = 1; i < e.Points.size(); ++i) {
                const double dx = e.Points[i].x - o.x, dy = e.Points[i].y - o.y;
                e.Points.set(i, DPunkt{o.x + ca * dx - sa * dy, o.y + sa * dx + ca * dy});
            }
        }
        break;
    }
    default:
        break;
    }
    e.UpdateBounds();
    return e;
}

} // namespace

int WmfFontHeight(std::int16_t heightWord)
{
    // A negative word gives a character height scaled by 1.2: -10 gives 12, -15 gives 18.
    if (heightWord < 0)
        return nearest(-double(heightWord) * 1.2);
    return heightWord;
}

void CzytajWMFBytes(GGrafika& g, std::string_view bytes)
{
    // First pass: the drawing records and what they will take.
    size_t count = 0, cost = 0;
    {
        RecordWalker walk(bytes);
        Record r;
        while (walk.next(r)) {
            if (!MakesElement(r.function))
                continue;
            ++count;
            cost += RecordCost(r);
            // Checked after each record, so an oversized file is refused before the second walk
            // and before g is changed.
            if (cost > WmfMemoryBudget)
                throw FileFormatError("Plik WMF jest zbyt duży do wczytania.");
        }
    }
    // The stager starts from the drawing's own size, which stays when no window extent record
    // comes.
    MetafileStager stager(g.Width, g.Height);
    // The count from the first walk sizes the vector at once.
    stager.Elements.reserve(count);
    RecordWalker walk(bytes);
    Record r;
    while (walk.next(r))
        stager.record(r);

    g.Imported = std::move(stager.Elements);
    g.Width = stager.width();
    g.Height = stager.height();
    WmfElementCount = std::int32_t(g.Imported.size());
}

void CzytajWMF(GGrafika& g, const QString& fileName)
{
    QByteArray bytes;
    // The read is capped at MaxMetafileBytes; a failure throws before the drawing is changed.
    if (!ReadWholeFile(fileName, bytes, MaxMetafileBytes))
        throw FileFormatError("Błąd odczytu pliku WMF!");
    CzytajWMFBytes(g, std::string_view(bytes.constData(), size_t(bytes.size())));
}

void PrzepiszWMF(GGrafika& g, double sheetUnitsPerPixel, double backgroundUnitFactor)
{
    // Sheet units per metafile unit: 5 sheet units per pixel with a factor of 10 gives 0.5, so
    // (200, 100) becomes (100, 50).
    const double s = sheetUnitsPerPixel / backgroundUnitFactor;
    std::vector<GElement> elements;
    elements.reserve(g.Imported.size());
    for (const GElement& st : g.Imported)
        elements.push_back(Converted(st, s));
    g.Elements = std::move(elements);
    g.Imported.clear();
    // The shift needs the extents of the converted elements, so they are computed first.
    g.UstalMinMax();
    // The shift to the origin moves the stored centres along with the points;
    // the extents then describe the result.
    g.ObetnijMinimum();
    g.UstalMinMax();
}
