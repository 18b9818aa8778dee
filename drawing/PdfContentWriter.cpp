/*
 * Turns a drawing's elements into stroked page-content lines. DopiszDoPDF passes each element to a
 * ContentWriter, whose element method first checks that the element has the points its kind reads,
 * then writes a style head and one move-line-stroke triple per segment. Pies and chords are turned
 * into closed polygons on a copy, so the drawing is not changed, while arcs are written from their
 * stored points. ArcToPolyline replaces an element's points by 0.1-radian steps of its ellipse,
 * chosen as the steps nearest the start and end points.
 */
#include "drawing/PdfContentWriter.h"

#include "drawing/Numbers.h"

#include <array>
#include <cmath>

namespace {

// Step 61 lies at 6.1 radians, about 0.18 radians short of a full turn, so the gap from the last
// step back to step 0 is wider than the others.
constexpr int kOutlineSteps = 62;            // 0 .. 6.1 radians in steps of 0.1
constexpr int kFarthestMatch = 50000;        // nearness the outline search starts from

struct ColorLine {
    TColor color;
    const char* line;
};

// PdfStrokeColor searches this table from the front, and a colour with no entry gets the first
// entry's line.
constexpr std::array<ColorLine, 19> kStrokeColors{{
    {0x000000, "0.0 0.0 0.0 RG"},    {0x0000FF, "1.0 0.0 0.0 RG"},     {0x00FFFF, "1.0 1.0 0.0 RG"},
    {0x00FF00, "0.0 1.0 0.0 RG"},    {0xFFFF00, "0.0 1.0 1.0 RG"},     {0xFF0000, "0.0 0.0 1.0 RG"},
    {0xFF00FF, "1.0 0.0 1.0 RG"},    {0x808000, "0.0 0.5 0.5 RG"},     {0xF0CAA6, "0.5 1.0 1.0 RG"},
    {0xA4A0A0, "0.25 0.25 0.25 RG"}, {0x808080, "0.5 0.5 0.5 RG"},     {0xC0C0C0, "0.75 0.75 0.75 RG"},
    {0x000080, "0.5 0.0 0.0 RG"},    {0x008080, "0.5 0.5 0.0 RG"},     {0x008000, "0.0 0.5 0.0 RG"},
    {0x800000, "0.0 0.0 0.5 RG"},    {0x800080, "0.5 0.0 0.5 RG"},     {0xC0DCC0, "0.5 1.0 0.0 RG"},
    {0xF0FBFF, "1.0 1.0 0.5 RG"},
}};

// Fewest points each kind's branch reads; kinds that write nothing are absent.
int PointsWritten(int kind)
{
    switch (kind) {
    case ekText:
        return 1;
    case ekLine:
    case ekPolyline:
    case ekRectangle:
    case ekEllipse:
    case ekPolygon:
    case ekRoundRect:
    case ekArc:
        return 2;
    case ekPie:
    case ekChord:
    case ekLabelledRect:
        return 4;
    case ekDimension:
        return 7;
    default:
        return 0;
    }
}

class ContentWriter {
public:
    explicit ContentWriter(LineWriter& out) : m_out(out) {}

    // The segments of an element take their dash, width and colour from these lines, so the head
    // must come first; a dimension writes a new head before each of its parts.
    void head(std::string_view comment, const GElement& e)
    {
        m_out.line(comment);
        m_out.line(PdfDashLine(e.LineStyle));
        m_out.line(std::to_string(e.LineWidth) + " w");
        m_out.line(PdfStrokeColor(e.LineColor));
    }

    // Each segment is a path of its own, so consecutive segments get no line joins between them.
    void segment(const DPunkt& a, const DPunkt& b)
    {
        m_out.line(coords(a) + " m");
        m_out.line(coords(b) + " l");
        m_out.line("S");
    }

    // Segments between consecutive points, and the closing one when asked.
    void outline(const PointList& list, bool closed)
    {
        // The scratch vector receives the computed points when the list is a curve; stored points
        // are read in place.
        std::vector<DPunkt> scratch;
        const DPunkt* p = list.read(scratch);
        const size_t n = list.size();
        // A one-point list writes nothing; with 3 points and closed set, the segments are 0-1, 1-2
        // and then 2-0.
        for (size_t i = 1; i < n; ++i)
            segment(p[i - 1], p[i]);
        if (closed && n > 1)
            segment(p[n - 1], p[0]);
    }

    void element(const GElement& e);

private:
    static std::string coords(const DPunkt& p)
    {
        return std::to_string(nearest(p.x)) + ' ' + std::to_string(nearest(p.y));
    }

    LineWriter& m_out;
};

void ContentWriter::element(const GElement& e)
{
    // For example, a pie with three points writes not even its head, and a kind missing from
    // PointsWritten is skipped here.
    const int needed = PointsWritten(e.Kind);
    if (needed == 0 || e.Points.size() < size_t(needed))
        return;
    const PointList& p = e.Points;
    switch (e.Kind) {
    case ekLine:
        head(PdfLineComment, e);
        segment(p[0], p[1]);
        break;
    case ekPolyline:
    case ekRectangle:
    case ekPolygon:
    case ekEllipse:
        head(PdfPolylineComment, e);
        // Rectangles, polygons and ellipses get the closing segment back to point 0, and a
        // polyline stays open.
        outline(p, e.Kind != ekPolyline);
        break;
    case ekArc:
        head(PdfPolylineComment, e);
        outline(p, false);
        break;
    case ekRoundRect: {
        head(PdfPolylineComment, e);
        // Points 0 and 1 are opposite corners, and the other two corners each take one coordinate
        // from both: (0,0) and (10,5) give (10,0) and (0,5).
        const DPunkt a = p[0], c = p[1];
        const DPunkt b{c.x, a.y}, d{a.x, c.y};
        segment(a, b);
        segment(b, c);
        segment(c, d);
        segment(d, a);
        break;
    }
    case ekPie:
    case ekChord: {
        head(PdfPolylineComment, e);
        // The copy is converted because e is const. A pie's copy ends at the centre, so the
        // closing segment runs from the centre back to the first step, while a chord's runs from
        // the last step to the first.
        GElement copy;
        copy.CopyFrom(e);
        if (e.Kind == ekPie)
            PieToPolygon(copy);
        else
            ChordToPolygon(copy);
        outline(copy.Points, true);
        break;
    }
    case ekText:
        head(PdfTextComment, e);
        break;
    case ekLabelledRect:
        // The label point only feeds the text routine, which writes nothing,
        // so it is neither computed nor stored.
        head(PdfPolylineComment, e);
        segment(p[0], p[1]);
        segment(p[1], p[2]);
        segment(p[2], p[3]);
        head(PdfTextComment, e);
        break;
    case ekDimension:
        // The segment from point 0 to point 1 comes first; points 2 and 3 then close a triangle at
        // point 0, and points 4 and 5 close one at point 1.
        head(PdfLineComment, e);
        segment(p[0], p[1]);
        head(PdfPolylineComment, e);
        segment(p[0], p[2]);
        segment(p[2], p[3]);
        segment(p[3], p[0]);
        head(PdfPolylineComment, e);
        segment(p[1], p[4]);
        segment(p[4], p[5]);
        segment(p[5], p[1]);
        head(PdfTextComment, e);
        break;
    default:
        break;
    }
}

// Index of the outline step nearest to p; the first of equally near ones.
int NearestStep(const std::array<DPunkt, kOutlineSteps>& steps, const DPunkt& p)
{
    // If every step is at least this far from p, index 0 is returned.
    int best = kFarthestMatch;
    int index = 0;
    for (int i = 0; i < kOutlineSteps; ++i) {
        // The nearness is |dx| + |dy| passed through nearest; because of the strict <, the lower
        // index wins when two steps give the same value.
        const int d = nearest(std::fabs(p.x - steps[size_t(i)].x) + std::fabs(p.y - steps[size_t(i)].y));
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

} // namespace

std::string PdfStrokeColor(TColor color)
{
    // Linear search over the 19 entries.
    for (const ColorLine& c : kStrokeColors)
        if (c.color == color)
            return c.line;
    return kStrokeColors[0].line;
}

std::string_view PdfDashLine(int lineStyle)
{
    switch (lineStyle) {
    case lsSolid:
        return "[] 0 d";
    case lsDash:
        return "[30 10] 0 d";
    case lsDot:
        return "[5 10] 0 d";
    case lsDashDot:
        return "[30 10 5 10] 0 d";
    case lsDashDotDot:
        return "[30 10 5 10 5 10] 0 d";
    default:
        return "[10 10] 0 d";
    }
}

void ArcToPolyline(GElement& e)
{
    if (e.Points.size() < 4)
        return;
    const DPunkt p0 = e.Points[0], p1 = e.Points[1];
    // With corners (0,0) and (100,50), the centre is (50,25) and the radii are (50,25).
    e.Centre = DPunkt{(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0};
    e.Radii = DPunkt{std::fabs(p1.x - e.Centre.x), std::fabs(p1.y - e.Centre.y)};
    std::array<DPunkt, kOutlineSteps> steps;
    for (int i = 0; i < kOutlineSteps; ++i)
        steps[size_t(i)] = DPunkt{e.Centre.x + e.Radii.x * std::cos(i / 10.0),
                                  e.Centre.y + e.Radii.y * std::sin(i / 10.0)};
    const int s = NearestStep(steps, e.Points[2]);
    const int end = NearestStep(steps, e.Points[3]);
    // With s = 5 and end = 60 there are 56 points. With s = 60 and end = 5, count = 62 - 60 + 5 +
    // 1 = 8, giving steps 60, 61, 0, …, 5. When end equals s, count is 63, which is the whole
    // outline plus step s again.
    const int count = end > s ? end - s + 1 : kOutlineSteps - s + end + 1;
    e.Points.clear();
    for (int k = 0; k < count; ++k)
        e.Points.push_back(steps[size_t((s + k) % kOutlineSteps)]);
    e.Kind = ekPolyline;
    e.InProgress = 1;
}

void PieToPolygon(GElement& e)
{
    if (e.Points.size() < 4)
        return;
    // ArcToPolyline sets the kind to polyline, so it is overwritten here. The centre it computed
    // is appended last, so a closed outline returns through it.
    ArcToPolyline(e);
    e.Kind = ekPolygon;
    e.Points.push_back(e.Centre);
}

void ChordToPolygon(GElement& e)
{
    if (e.Points.size() < 4)
        return;
    // Nothing is appended, so a closed outline joins the end step straight back to the start step.
    ArcToPolyline(e);
    e.Kind = ekPolygon;
}

void DopiszDoPDF(const GGrafika& g, LineWriter& out)
{
    // The elements are written in list order, and each one writes nothing or its own complete
    // group of lines.
    ContentWriter w(out);
    for (const GElement& e : g.Elements)
        w.element(e);
}
