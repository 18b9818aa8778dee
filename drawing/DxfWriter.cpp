/*
 * Writes a drawing as DXF text through a LineWriter. ComposeDxfFromTemplate copies a template and
 * replaces its extents corners and its handle seed. It stops at the template's end marker and then
 * opens an ENTITIES section. In that section DopiszDoDXF passes each writable element to
 * WriteEntity, whose Head takes the next handle from the counter passed in. Coordinates leave
 * divided by 10 and shifted by an offset. WriteDxfFromTemplate and ExportProfileDxf add reading
 * the template and an atomic save, and copy the advanced counter back only when the whole file was
 * saved.
 */
#include "drawing/DxfWriter.h"

#include "drawing/Cp1250.h"
#include "drawing/DrawingTypes.h"
#include "drawing/Numbers.h"

#include <QByteArray>
#include <QDir>

#include <cmath>

// The profile export both seeds its header from this value and numbers its entities from it.
std::int32_t DxfHandleCounter = 0;

namespace {

// Colours of the hue ring 10 .. 249 as 0x00BBGGRR; zero cells (10, 50, 90,
// 130, 170, 210) are never produced, their colours give 1 .. 6.
constexpr TColor HueRing[240] = {
    /*  10  */ 0x000000,0x7F7FFF,0x0000A5,0x5252A5,0x00007F,0x3F3F7F,0x00004C,0x26264C,0x000026,0x131326,
    /*  20  */ 0x003FFF,0x7F9FFF,0x0029A5,0x5267A5,0x001F7F,0x3F4F7F,0x00134C,0x262F4C,0x000926,0x131726,
    /*  30  */ 0x007FFF,0x7FBFFF,0x0052A5,0x527CA5,0x003F7F,0x3F5F7F,0x00264C,0x26394C,0x001326,0x131C26,
    /*  40  */ 0x00BFFF,0x7FDFFF,0x007CA5,0x5291A5,0x005F7F,0x3F6F7F,0x00394C,0x26424C,0x001C26,0x132126,
    /*  50  */ 0x000000,0x7FFFFF,0x00A5A5,0x52A5A5,0x007F7F,0x3F7F7F,0x004C4C,0x264C4C,0x002626,0x132626,
    /*  60  */ 0x00FFBF,0x7FFFDF,0x00A57C,0x52A591,0x007F5F,0x3F7F6F,0x004C39,0x264C42,0x00261C,0x132621,
    /*  70  */ 0x00FF7F,0x7FFFBF,0x00A552,0x52A57C,0x007F3F,0x3F7F5F,0x004C26,0x264C39,0x002613,0x13261C,
    /*  80  */ 0x00FF3F,0x7FFF9F,0x00A529,0x52A567,0x007F1F,0x3F7F4F,0x004C13,0x264C2F,0x002609,0x132617,
    /*  90  */ 0x000000,0x7FFF7F,0x00A500,0x52A552,0x007F00,0x3F7F3F,0x004C00,0x264C26,0x002600,0x132613,
    /*  100  */ 0x3FFF00,0x9FFF7F,0x29A500,0x67A552,0x1F7F00,0x4F7F3F,0x134C00,0x2F4C26,0x092600,0x172613,
    /*  110  */ 0x7FFF00,0xBFFF7F,0x52A500,0x7CA552,0x3F7F00,0x5F7F3F,0x264C00,0x394C26,0x132600,0x1C2613,
    /*  120  */ 0xBFFF00,0xDFFF7F,0x7CA500,0x91A552,0x5F7F00,0x6F7F3F,0x394C00,0x424C26,0x1C2600,0x212613,
    /*  130  */ 0x000000,0xFFFF7F,0xA5A500,0xA5A552,0x7F7F00,0x7F7F3F,0x4C4C00,0x4C4C26,0x262600,0x262613,
    /*  140  */ 0xFFBF00,0xFFDF7F,0xA57C00,0xA59152,0x7F5F00,0x7F6F3F,0x4C3900,0x4C4226,0x261C00,0x262113,
    /*  150  */ 0xFF7F00,0xFFBF7F,0xA55200,0xA57C52,0x7F3F00,0x7F5F3F,0x4C2600,0x4C3926,0x261300,0x261C13,
    /*  160  */ 0xFF3F00,0xFF9F7F,0xA52900,0xA56752,0x7F1F00,0x7F4F3F,0x4C1300,0x4C2F26,0x260900,0x261713,
    /*  170  */ 0x000000,0xFF7F7F,0xA50000,0xA55252,0x7F0000,0x7F3F3F,0x4C0000,0x4C2626,0x260000,0x261313,
    /*  180  */ 0xFF003F,0xFF7F9F,0xA50029,0xA55267,0x7F001F,0x7F3F4F,0x4C0013,0x4C262F,0x260009,0x261317,
    /*  190  */ 0xFF007F,0xFF7FBF,0xA50052,0xA5527C,0x7F003F,0x7F3F5F,0x4C0026,0x4C2639,0x260013,0x26131C,
    /*  200  */ 0xFF00BF,0xFF7FDF,0xA5007C,0xA55291,0x7F005F,0x7F3F6F,0x4C0039,0x4C2642,0x26001C,0x261321,
    /*  210  */ 0x000000,0xFF7FFF,0xA500A5,0xA552A5,0x7F007F,0x7F3F7F,0x4C004C,0x4C264C,0x260026,0x261326,
    /*  220  */ 0xBF00FF,0xDF7FFF,0x7C00A5,0x9152A5,0x5F007F,0x6F3F7F,0x39004C,0x42264C,0x1C0026,0x211326,
    /*  230  */ 0x7F00FF,0xBF7FFF,0x5200A5,0x7C52A5,0x3F007F,0x5F3F7F,0x26004C,0x39264C,0x130026,0x1C1326,
    /*  240  */ 0x3F00FF,0x9F7FFF,0x2900A5,0x6752A5,0x1F007F,0x4F3F7F,0x13004C,0x2F264C,0x090026,0x171326,
};

// One exact colour and its number. ColorToAci searches these before the hue ring, so a colour
// found here never takes a ring number.
struct AciEntry {
    TColor color;
    std::uint8_t aci;
};

// Searched in order, and the first match wins.
constexpr AciEntry FixedColors[] = {
    // basic colours
    {0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3}, {0xFFFF00, 4}, {0xFF0000, 5}, {0xFF00FF, 6},
    {0x000000, 7}, {0xC0C0C0, 9},
    // grey ramp
    {0x2D2D2D, 251}, {0x5B5B5B, 252}, {0x898989, 253}, {0xB7B7B7, 254}, {0xB3B3B3, 255},
    // named colours (navy, teal, green, maroon, purple, grey, ...)
    {0x000080, 16}, {0xF0FBFF, 41}, {0x008080, 55}, {0x008000, 86}, {0xC0DCC0, 123}, {0x808000, 134},
    {0xF0CAA6, 141}, {0x800000, 164}, {0x800080, 216}, {0x808080, 251}, {0xA4A0A0, 252},
};

std::string D(double v) { return FormatReal8(v); }
// S narrows to float before formatting, so its values carry float precision only.
std::string S(double v) { return FormatReal4(float(v)); }
std::string E(long double v) { return FormatReal10(v); }

// A DXF group is two lines: the group code, then its value.
void Pair(LineWriter& out, std::string_view code, std::string_view value)
{
    out.line(code);
    out.line(value);
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool PointsFinite(const GElement& e)
{
    for (const DPunkt& p : e.Points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

void Head(LineWriter& out, const GElement& e, std::string_view name, std::int32_t& counter, bool isText)
{
    // Counting in unsigned arithmetic makes the step past INT32_MAX wrap without signed overflow.
    // The handle text is then made from the unsigned value.
    counter = std::int32_t(std::uint32_t(counter) + 1u);
    Pair(out, "  0", name);
    Pair(out, "5", DxfHandleText(std::uint32_t(counter)));
    Pair(out, "330", "1F");
    Pair(out, "100", "AcDbEntity");
    Pair(out, "8", "0");
    // Texts get neither a linetype nor a lineweight group. Every style other than solid is written
    // as the one linetype "PRZERYWANA".
    if (!isText && e.LineStyle != lsSolid)
        Pair(out, "6", "PRZERYWANA");
    Pair(out, "62", std::to_string(ColorToAci(e.LineColor)));
    if (!isText)
        Pair(out, "370", std::to_string(DxfLineweight(e.LineWidth)));
}

// Whether the element yields an entity at all.
bool Writable(const GElement& e)
{
    switch (e.Kind) {
    case ekLine:
        return e.Points.size() >= 2 && PointsFinite(e);
    case ekPolyline:
    case ekRectangle:
    case ekPolygon:
        return e.Points.size() >= 2 && PointsFinite(e);
    case ekEllipse: {
        // At least 16 points are needed because point 15 may be read as the end of the major axis.
        if (e.Points.size() < 16 || !PointsFinite(e) || !Finite({e.Centre.x, e.Centre.y, e.Radii.x, e.Radii.y}))
            return false;
        // No size: a zero half axis gives no ratio, a zero major axis no direction.
        if (e.Radii.x == 0.0 || e.Radii.y == 0.0)
            return false;
        // The outline puts point i at 6 i degrees, so point 0 ends the x half axis and point 15
        // the y half axis. If that end coincides with the centre, the axis has no direction.
        const DPunkt& p = std::fabs(e.Radii.x) > std::fabs(e.Radii.y) ? e.Points[0] : e.Points[15];
        return p.x != e.Centre.x || p.y != e.Centre.y;
    }
    case ekArc:
        // An arc needs no points. Radii.x and Radii.y carry its angles, which WriteEntity writes
        // to groups 50 and 51.
        return Finite({e.Centre.x, e.Centre.y, e.ArcRadius, e.Radii.x, e.Radii.y});
    case ekText:
        return !e.Points.empty() && PointsFinite(e);
    default:
        return false;
    }
}

void WriteEntity(LineWriter& out, const GElement& e, std::int32_t& counter, double xo, double yo)
{
    // Sheet units are divided by 10 and then offset: x 250 with xo 5 gives 30. XE and YE do the
    // same in long double for the values written with E.
    auto X = [xo](double v) { return xo + v / 10.0; };
    auto Y = [yo](double v) { return yo + v / 10.0; };
    auto XE = [xo](double v) { return (long double)xo + (long double)v / 10.0L; };
    auto YE = [yo](double v) { return (long double)yo + (long double)v / 10.0L; };

    switch (e.Kind) {
    case ekLine:
        Head(out, e, "LINE", counter, false);
        Pair(out, "100", "AcDbLine");
        Pair(out, "10", D(X(e.Points[0].x)));
        Pair(out, "20", D(Y(e.Points[0].y)));
        Pair(out, "11", D(X(e.Points[1].x)));
        Pair(out, "21", D(Y(e.Points[1].y)));
        break;
    case ekPolyline:
    case ekRectangle:
    case ekPolygon:
        Head(out, e, "LWPOLYLINE", counter, false);
        Pair(out, "100", "AcDbPolyline");
        Pair(out, "90", std::to_string(e.Points.size()));
        // Group 70 set to 1 marks the polyline closed, so rectangles and polygons return as closed
        // outlines.
        Pair(out, "70", e.Kind == ekPolyline ? "0" : "1");
        for (const DPunkt& p : e.Points) {
            Pair(out, "10", E(XE(nearest(p.x))));
            Pair(out, "20", E(YE(nearest(p.y))));
        }
        break;
    case ekEllipse: {
        // Half axes by their size: a negative radius (only from a file) still
        // gives the longer axis and a ratio of at most 1.
        const double rx = std::fabs(e.Radii.x), ry = std::fabs(e.Radii.y);
        const DPunkt& p = rx > ry ? e.Points[0] : e.Points[15];
        // For rx 20 and ry 50, p is point 15 and the ratio is 0.4.
        const double ratio = rx >= ry ? ry / rx : rx / ry;
        Head(out, e, "ELLIPSE", counter, false);
        Pair(out, "100", "AcDbEllipse");
        Pair(out, "10", D(X(e.Centre.x)));
        Pair(out, "20", D(Y(e.Centre.y)));
        Pair(out, "30", S(0.0));
        // The major axis is a vector from the centre, so it is scaled but not offset.
        Pair(out, "11", D((p.x - e.Centre.x) / 10.0));
        Pair(out, "21", D((p.y - e.Centre.y) / 10.0));
        Pair(out, "31", S(0.0));
        Pair(out, "40", D(ratio));
        // A start parameter of 0 and an end of a full turn give the whole ellipse.
        Pair(out, "41", S(0.0));
        Pair(out, "42", E(6.283185307179586L));
        break;
    }
    case ekArc:
        Head(out, e, "ARC", counter, false);
        Pair(out, "100", "AcDbCircle");
        Pair(out, "10", D(X(e.Centre.x)));
        Pair(out, "20", D(Y(e.Centre.y)));
        Pair(out, "30", S(0.0));
        // The radius is a length, so it is divided by 10 but not offset.
        Pair(out, "40", D(e.ArcRadius / 10.0));
        Pair(out, "100", "AcDbArc");
        Pair(out, "50", D(e.Radii.x));
        Pair(out, "51", D(e.Radii.y));
        break;
    case ekText: {
        // The DXF height is 0.06 of the stored height: a TextHeight of 100 gives 6.
        const long double h = (long double)e.TextHeight * 0.06L;
        Head(out, e, "TEXT", counter, true);
        Pair(out, "100", "AcDbText");
        // A turned text moves left by a third of its height when grouped, else by a quarter. With
        // h 6 that is 2 or 1.5. An unturned text moves up by a third.
        if (e.Orientation != 0) {
            const long double shift = e.GroupId != 0 ? h / 3.0L : h * 0.25L;
            Pair(out, "10", E(XE(e.Points[0].x) - shift));
            Pair(out, "20", D(Y(e.Points[0].y)));
        } else {
            Pair(out, "10", D(X(e.Points[0].x)));
            Pair(out, "20", E(YE(e.Points[0].y) + h / 3.0L));
        }
        Pair(out, "40", E(h));
        // Orientation is kept in tenths of a degree: 900 gives 90.
        Pair(out, "50", E((long double)e.Orientation / 10.0L));
        Pair(out, "1", ToCp1250DxfText(OneLine(e.Text)));
        // Only a weight of exactly 800 counts as bold, and only an Italic of exactly 1 as italic.
        // Any other combination writes no style group.
        if (e.FontWeight == 800 && e.Italic == 0)
            Pair(out, "7", "Pogrubiony");
        else if (e.FontWeight < 800 && e.Italic == 1)
            Pair(out, "7", "Kursywa");
        else if (e.FontWeight == 800 && e.Italic == 1)
            Pair(out, "7", "Pogrubiona kursywa");
        // A DXF TEXT entity carries a second AcDbText subclass marker after its text groups.
        Pair(out, "100", "AcDbText");
        break;
    }
    default:
        break;
    }
}

// Copies template lines up to and including `marker`; the template must hold it.
void CopyThrough(LineReader& in, LineWriter& out, std::string_view marker)
{
    // Throws if the template runs out before the marker, so a truncated template yields no output.
    std::string_view line;
    while (in.next(line)) {
        out.line(line);
        if (line == marker)
            return;
    }
    throw FileFormatError("the DXF template has no line " + std::string(marker));
}

// A header value is a pair of groups for x and for y, so one corner takes four lines.
void SkipTemplateLines(LineReader& in, int count)
{
    std::string_view line;
    for (int i = 0; i < count; ++i)
        if (!in.next(line))
            throw FileFormatError("the DXF template ends inside a replaced header value");
}

} // namespace

std::uint8_t ColorToAci(TColor color)
{
    for (const AciEntry& f : FixedColors)
        if (f.color == color)
            return f.aci;
    for (int i = 0; i < 240; ++i)
        if (HueRing[i] != 0 && HueRing[i] == color)
            return std::uint8_t(10 + i);
    // Colours in neither table get 7.
    return 7;
}

int DxfLineweight(int lineWidth)
{
    // Each pixel is taken as 15 hundredths of a millimetre. 3 px gives 45, which becomes the
    // standard 50. 2 px gives 30, which stays. Anything over 10 px becomes 200, and negative
    // widths become 0.
    const int w = lineWidth * 15;
    if (w > 150)
        return 200;
    switch (w) {
    case 45: return 50;
    case 75: return 70;
    case 105: return 106;
    case 135: return 140;
    case 150: return 158;
    default: return w < 0 ? 0 : w;
    }
}

std::string DxfHandleText(std::uint32_t handle)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    // Digits come from the low nibble up. The do-while writes "0" for handle 0, and 300 gives
    // "12C".
    do {
        s.insert(s.begin(), digits[handle & 0xF]);
        handle >>= 4;
    } while (handle != 0);
    return s;
}

void DopiszDoDXF(const GGrafika& g, LineWriter& out, std::int32_t& handleCounter, double xOffset, double yOffset)
{
    for (const GElement& e : g.Elements)
        if (Writable(e))
            WriteEntity(out, e, handleCounter, xOffset, yOffset);
}

std::string ComposeDxfFromTemplate(std::string_view templateBytes, const GGrafika& g, const DxfExtents& extents,
                                   std::int64_t handleSeed, std::int32_t& handleCounter)
{
    LineReader in(templateBytes);
    LineWriter out;
    auto writeCorner = [&out](double x, double y) {
        out.line("10");
        out.line(E((long double)x / 10.0L));
        out.line("20");
        out.line(E((long double)y / 10.0L));
    };
    // Up to $EXTMAX; a $EXTMIN met on the way takes what lies below 0.
    const bool belowOrigin = extents.MinX < 0.0 || extents.MinY < 0.0;
    std::string_view line;
    bool atMax = false;
    // The loop must reach $EXTMAX. A $EXTMIN met before it is handled on the way, and one after it
    // is copied unchanged.
    while (!atMax && in.next(line)) {
        out.line(line);
        atMax = line == "$EXTMAX";
        if (line == "$EXTMIN" && belowOrigin) {
            SkipTemplateLines(in, 4);
            writeCorner(extents.MinX, extents.MinY);
        }
    }
    if (!atMax)
        throw FileFormatError("the DXF template has no line $EXTMAX");
    SkipTemplateLines(in, 4);
    writeCorner(extents.MaxX, extents.MaxY);
    CopyThrough(in, out, "$HANDSEED");
    // The two template lines after $HANDSEED are its group code and value, replaced by the "  5"
    // code line and the seed.
    SkipTemplateLines(in, 2);
    out.line("  5");
    // The seed is cut to 32 bits before formatting.
    out.line(DxfHandleText(std::uint32_t(handleSeed)));
    bool ended = false;
    while (in.next(line)) {
        // The end marker and everything after it are dropped. The ENTITIES section follows the
        // last template line copied.
        if (line == DxfTemplateEndMarker) {
            ended = true;
            break;
        }
        out.line(line);
    }
    if (!ended)
        throw FileFormatError("the DXF template has no line KONIECPLIKU");
    out.line("  0");
    out.line("SECTION");
    out.line("2");
    out.line("ENTITIES");
    // The caller's counter changes only after every entity is written, so a throw inside leaves it
    // unchanged.
    std::int32_t counter = handleCounter;
    DopiszDoDXF(g, out, counter, 0.0, 0.0);
    out.line("  0");
    out.line("ENDSEC");
    out.line("  0");
    out.line("EOF");
    handleCounter = counter;
    return std::move(out.data());
}

bool WriteDxfFromTemplate(const QString& templatePath, const QString& fileName, const GGrafika& g,
                          const DxfExtents& extents, std::int64_t handleSeed, std::int32_t& handleCounter,
                          QString* error)
{
    QByteArray tmpl;
    if (!ReadWholeFile(templatePath, tmpl, MaxResourceFileBytes)) {
        if (error)
            *error = QStringLiteral("Brak pliku szablonu ") + templatePath;
        return false;
    }
    // A local counter lets every failure path return with the caller's counter untouched.
    std::int32_t counter = handleCounter;
    std::string data;
    try {
        data = ComposeDxfFromTemplate(std::string_view(tmpl.constData(), std::size_t(tmpl.size())), g, extents,
                                      handleSeed, counter);
    } catch (const FileFormatError&) {
        if (error)
            *error = QStringLiteral("Uszkodzony plik szablonu ") + templatePath;
        return false;
    }
    if (!SaveFileAtomically(fileName, data)) {
        if (error)
            *error = FileWriteErrorText();
        return false;
    }
    handleCounter = counter;
    return true;
}

bool ExportProfileDxf(const QString& fileName, const QString& programDir, const GGrafika& profileDrawing,
                      const DxfExtents& profileExtents, QString* error)
{
    // Each element takes at most one handle, so the seed lies above every handle the export gives.
    // From 1300 with 40 elements the seed is 1341 and the last handle at most 1340.
    const std::int64_t seed = std::int64_t(DxfHandleCounter) + std::int64_t(profileDrawing.Elements.size()) + 1;
    return WriteDxfFromTemplate(QDir(programDir).filePath(QString::fromLatin1(DxfTemplateFileName)), fileName,
                                profileDrawing, profileExtents, seed, DxfHandleCounter, error);
}
