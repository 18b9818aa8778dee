/*
 * Draws the program's 35 tool cursors at run time as 32x32 images, each a black path with a white
 * halo. Arrow cursors have their hotspot at the top-left tip and add a small sign. A few indexes
 * get shapes of their own, and every other index gets a centred cross with a badge from Badge.
 * ToolCursor builds the whole table on its first valid request and returns references into it.
 * CursorName and IsPrecisionCursor use the same 1..35 range.
 */
#include "app/Cursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <vector>

namespace {

// Entry 0 is empty, so the array lines up with the 1-based indexes.
const char* const kNames[CursorCount + 1] = {
    "",          "SIZE",      "LINIA",    "LAMANA",   "PROSTOKAT", "ELIPSA",  "WIELOBOK",
    "ROUNDRECT", "LUK",       "PIE",      "CHORD",    "TEKST",     "GROB",    "WYMIAR",
    "WSKAZNIK",  "IMPORT",    "SKALOWANIE", "LUPA",   "FRAGMENT",  "LAPA",    "OBCINANIE",
    "ODCINEK",   "RZEDNA",    "KOLIZJA",  "OPIS",     "KURSOR",    "EDYCJA",  "PRZESUW",
    "ROZMIAR",   "STRZ1",     "STRZW",    "ZAZNACZ",  "OBROT",     "CELOWNIK", "BUDYNEK",
    "OBLICZENIA"};

// Cursors pointing with an arrow tip; all others are precision crosses or
// symmetric shapes with the hotspot in the middle.
bool IsArrowCursor(int index)
{
    switch (index) {
    // These seven indexes get the arrow shape and a hotspot of 0,0 in MakeCursor.
    case 14: case 15: case 24: case 26: case 29: case 30: case 31:
        return true;
    default:
        return false;
    }
}

// Black strokes with a white halo, readable on any background.
void Stroke(QPainter& p, const QPainterPath& path)
{
    p.setBrush(Qt::NoBrush);
    // The 3-pixel white pen under the 1-pixel black pen leaves a 1-pixel halo on each side of
    // every line.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
}

QPainterPath Cross()
{
    QPainterPath c;
    // The .5 coordinates put 1-pixel lines on pixel centres with antialiasing off; the gap from
    // 11.5 to 19.5 leaves the hotspot 15,15 uncovered.
    c.moveTo(15.5, 1.5); c.lineTo(15.5, 11.5);
    c.moveTo(15.5, 19.5); c.lineTo(15.5, 29.5);
    c.moveTo(1.5, 15.5); c.lineTo(11.5, 15.5);
    c.moveTo(19.5, 15.5); c.lineTo(29.5, 15.5);
    return c;
}

QPainterPath Arrow()
{
    QPainterPath a;
    a.moveTo(0.5, 0.5); a.lineTo(0.5, 15.5); a.lineTo(4.5, 11.5); a.lineTo(7.5, 18.5);
    a.lineTo(9.5, 17.5); a.lineTo(6.5, 10.5); a.lineTo(11.5, 10.5); a.closeSubpath();
    return a;
}

QPainterPath FourArrows(double c, double r)
{
    QPainterPath p;
    p.moveTo(c - r, c); p.lineTo(c + r, c);
    p.moveTo(c, c - r); p.lineTo(c, c + r);
    // h is the arrowhead length, 3 pixels back and 3 to each side from each tip.
    const double h = 3;
    p.moveTo(c - r + h, c - h); p.lineTo(c - r, c); p.lineTo(c - r + h, c + h);
    p.moveTo(c + r - h, c - h); p.lineTo(c + r, c); p.lineTo(c + r - h, c + h);
    p.moveTo(c - h, c - r + h); p.lineTo(c, c - r); p.lineTo(c + h, c - r + h);
    p.moveTo(c - h, c + r - h); p.lineTo(c, c + r); p.lineTo(c + h, c + r - h);
    return p;
}

// Small badge in the lower right quadrant telling the tool apart.
QPainterPath Badge(int index)
{
    // The badge box spans x 20.5 to 30.5 and y 20.5 to 28.5, clear of the cross arms that end at
    // 11.5 and start at 19.5.
    const QRectF r(20.5, 20.5, 10, 8);
    QPainterPath p;
    switch (index) {
    case 2: p.moveTo(20.5, 29.5); p.lineTo(30.5, 20.5); break;
    // Index 35 shares the badge of index 3.
    case 3: case 35:
        p.moveTo(20.5, 29.5); p.lineTo(24.5, 21.5); p.lineTo(27.5, 27.5); p.lineTo(30.5, 20.5);
        break;
    case 4: p.addRect(r); break;
    case 5: p.addEllipse(r); break;
    case 6:
        p.moveTo(22.5, 29.5); p.lineTo(20.5, 24.5); p.lineTo(25.5, 20.5); p.lineTo(30.5, 24.5);
        p.lineTo(28.5, 29.5); p.closeSubpath();
        break;
    case 7: p.addRoundedRect(r, 3, 3); break;
    case 8: p.arcMoveTo(r, 0); p.arcTo(r, 0, 180); break;
    case 9: p.moveTo(r.center()); p.arcTo(r, 0, 270); p.closeSubpath(); break;
    case 10: p.arcMoveTo(r, 30); p.arcTo(r, 30, 240); p.closeSubpath(); break;
    case 11: p.moveTo(21.5, 21.5); p.lineTo(29.5, 21.5); p.moveTo(25.5, 21.5); p.lineTo(25.5, 30.5); break;
    case 12: p.addRect(22.5, 21.5, 6, 9); p.moveTo(25.5, 23.5); p.lineTo(25.5, 28.5); break;
    case 13:
        p.moveTo(20.5, 25.5); p.lineTo(30.5, 25.5); p.moveTo(20.5, 21.5); p.lineTo(20.5, 29.5);
        p.moveTo(30.5, 21.5); p.lineTo(30.5, 29.5);
        break;
    case 16: p.addRect(20.5, 24.5, 5, 5); p.addRect(20.5, 20.5, 10, 9); break;
    case 18: p.addRect(r); p.moveTo(23.5, 20.5); p.lineTo(23.5, 28.5); break;
    case 20:
        p.addEllipse(20.5, 25.5, 4, 4); p.addEllipse(26.5, 25.5, 4, 4);
        p.moveTo(23.5, 25.5); p.lineTo(29.5, 19.5); p.moveTo(27.5, 25.5); p.lineTo(21.5, 19.5);
        break;
    case 21:
        p.moveTo(20.5, 28.5); p.lineTo(30.5, 22.5);
        p.addEllipse(19.5, 27.5, 2, 2); p.addEllipse(29.5, 21.5, 2, 2);
        break;
    case 22: p.moveTo(20.5, 21.5); p.lineTo(30.5, 21.5); p.lineTo(25.5, 28.5); p.closeSubpath(); break;
    case 23:
        p.addEllipse(r); p.moveTo(22.5, 22.5); p.lineTo(28.5, 28.5); p.moveTo(28.5, 22.5);
        p.lineTo(22.5, 28.5);
        break;
    // Index 25, like every index without a case, gets the plain cross.
    case 25: break;
    // This circle is centred at 15.5, inside the cross gap, rather than in the lower-right
    // quadrant.
    case 33: p.addEllipse(QRectF(9.5, 9.5, 12, 12)); break;
    case 34:
        p.moveTo(21.5, 30.5); p.lineTo(21.5, 24.5); p.lineTo(25.5, 20.5); p.lineTo(29.5, 24.5);
        p.lineTo(29.5, 30.5); p.closeSubpath();
        break;
    default: break;
    }
    return p;
}

QCursor MakeCursor(int index)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The default hotspot 15,15 is the centre of the cross.
    int hx = 15, hy = 15;
    QPainterPath path;
    if (IsArrowCursor(index)) {
        hx = 0;
        hy = 0;
        path = Arrow();
        QPainterPath extra;
        switch (index) {
        case 15: extra.addRect(17.5, 18.5, 12, 10); extra.moveTo(23.5, 14.5); extra.lineTo(23.5, 24.5); break;
        case 24: extra.moveTo(17.5, 29.5); extra.lineTo(22.5, 17.5); extra.lineTo(27.5, 29.5);
                 extra.moveTo(19.5, 25.5); extra.lineTo(25.5, 25.5); break;
        case 26: extra.moveTo(18.5, 29.5); extra.lineTo(29.5, 18.5); extra.moveTo(18.5, 29.5);
                 extra.lineTo(18.5, 26.5); break;
        case 29: break;
        case 30: extra.moveTo(16.5, 20.5); extra.lineTo(19.5, 29.5); extra.lineTo(22.5, 23.5);
                 extra.lineTo(25.5, 29.5); extra.lineTo(28.5, 20.5); break;
        case 31: extra.addRect(16.5, 19.5, 13, 10); break;
        default: break;
        }
        path.addPath(extra);
        // Only the arrow is filled white before stroking; the extra sign is drawn as outlines
        // only.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(Arrow());
    } else if (index == 1 || index == 27) {
        path = FourArrows(15.5, 13);
    } else if (index == 28) {
        path.moveTo(5.5, 5.5); path.lineTo(25.5, 25.5);
        path.moveTo(5.5, 11.5); path.lineTo(5.5, 5.5); path.lineTo(11.5, 5.5);
        path.moveTo(19.5, 25.5); path.lineTo(25.5, 25.5); path.lineTo(25.5, 19.5);
    } else if (index == 17) {
        // 12,12 is the centre of the circle spanning 4.5 to 19.5.
        hx = 12;
        hy = 12;
        path.addEllipse(QRectF(4.5, 4.5, 15, 15));
        path.moveTo(18.5, 18.5); path.lineTo(28.5, 28.5);
        path.moveTo(8.5, 12.5); path.lineTo(15.5, 12.5); path.moveTo(12.5, 8.5); path.lineTo(12.5, 15.5);
    } else if (index == 19) {
        path.addRoundedRect(QRectF(8.5, 12.5, 15, 14), 4, 4);
        for (int f = 0; f < 4; ++f) {
            path.moveTo(10.5 + f * 4, 12.5);
            // The strokes stand at x 10.5, 14.5, 18.5 and 22.5; the outer two stop at y 7.5, the
            // inner two at 4.5.
            path.lineTo(10.5 + f * 4, 4.5 + (f == 0 || f == 3 ? 3 : 0));
        }
    } else if (index == 32) {
        // The arc starts at 60 degrees and runs 280 degrees, leaving an 80-degree gap where the
        // arrowhead is drawn.
        path.arcMoveTo(QRectF(5.5, 5.5, 20, 20), 60);
        path.arcTo(QRectF(5.5, 5.5, 20, 20), 60, 280);
        path.moveTo(20.5, 3.5); path.lineTo(21.5, 8.5); path.lineTo(16.5, 9.5);
        path.moveTo(14.5, 15.5); path.lineTo(16.5, 15.5);
    } else {
        path = Cross();
        path.addPath(Badge(index));
    }
    Stroke(p, path);
    p.end();
    return QCursor(QPixmap::fromImage(img), hx, hy);
}

}  // namespace

QString CursorName(int index)
{
    // Index 0 and anything outside 1..35 give an empty name.
    if (index < 1 || index > CursorCount)
        return {};
    return QString::fromLatin1(kNames[index]);
}

bool IsPrecisionCursor(int index)
{
    // Arrow cursors and the six shapes listed below are not precision cursors; every other valid
    // index is.
    if (index < 1 || index > CursorCount || IsArrowCursor(index))
        return false;
    switch (index) {
    case 1: case 17: case 19: case 27: case 28: case 32:
        return false;  // pan, zoom, move, size and rotate shapes
    default:
        return true;
    }
}

const QCursor& ToolCursor(int index)
{
    static const QCursor arrow(Qt::ArrowCursor);
    // Built once on the first valid request; after filling, the vector never grows, so the
    // returned references stay valid.
    static std::vector<QCursor> table;
    if (index < 1 || index > CursorCount)
        return arrow;
    if (table.empty()) {
        table.reserve(CursorCount + 1);
        // Slot 0 is a placeholder, so table[index] needs no offset.
        table.emplace_back(Qt::ArrowCursor);
        for (int i = 1; i <= CursorCount; ++i)
            table.push_back(MakeCursor(i));
    }
    return table[std::size_t(index)];
}
