/*
 * Draws the program's 16×16 icons with QPainter rather than loading image files, and hands them
 * out as QIcons. Draw paints the image-list pictures by numeric index, and DrawTool paints the
 * drawing toolbar pictures by button name. Both start from a transparent, antialiased pixmap and
 * return a null pixmap for a key they do not know. ListImage and DrawingToolImage wrap them with a
 * cache each, so a key is painted at most once and an unknown key becomes a cached empty QIcon.
 * Magnifier and Sheet are shared outlines that several pictures draw first and then mark up.
 */
#include "app/Icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

namespace {

// Draws the lens and handle of the three zoom pictures. The final thin black pen is left set
// because cases 35 to 37 draw their plus, minus or arrow marks with whatever pen this leaves, so
// changing it changes those marks too.
void Magnifier(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(120, 70, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(QPen(Qt::black, 1.2));
}

// Draws a page outline whose top-right corner is cut off diagonally, from (10.5, 1.5) to (13.5,
// 4.5). The coordinates end in .5 so a 1-pixel pen falls on whole pixels instead of being smeared
// over two by antialiasing. The other .5 rectangles in this file rely on the same rule.
void Sheet(QPainter& p)
{
    QPainterPath s;
    s.moveTo(3.5, 1.5); s.lineTo(10.5, 1.5); s.lineTo(13.5, 4.5); s.lineTo(13.5, 14.5);
    s.lineTo(3.5, 14.5); s.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPath(s);
}

// Paints the picture for an image-list index onto a fresh 16×16 pixmap. An index with no case goes
// to the default branch and comes back as a null pixmap, which ListImage turns into an empty icon;
// index 4, for example, gives no picture.
QPixmap Draw(int index)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(30, 80, 200), green(20, 140, 40), red(200, 30, 30);
    switch (index) {
    case 0:  // new project
        Sheet(p);
        break;
    case 1:  // open project
        p.setPen(QPen(QColor(120, 90, 10), 1));
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    case 2: case 3:  // save, save as
        p.setPen(QPen(QColor(20, 40, 110), 1));
        p.setBrush(QColor(60, 100, 200));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        // Save as is the save picture plus a red stroke across its lower-right corner, from (9,
        // 14) to (15, 8).
        if (index == 3) {
            p.setPen(QPen(red, 1.5));
            p.drawLine(QPointF(9, 14), QPointF(15, 8));
        }
        break;
    case 8:  // export to PDF
        Sheet(p);
        p.setPen(red);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 5, QFont::Bold));
        p.drawText(QRectF(3, 6, 11, 7), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    case 9:  // quit
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case 11:  // import background
        Sheet(p);
        p.setPen(QPen(green, 1.5));
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        p.drawLine(QPointF(5, 9), QPointF(8, 12));
        p.drawLine(QPointF(11, 9), QPointF(8, 12));
        break;
    case 27:  // hide / show background
        Sheet(p);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(QPointF(5, 6), QPointF(12, 6));
        p.drawLine(QPointF(5, 9), QPointF(12, 9));
        p.setPen(QPen(red, 1.5));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
        break;
    case 15:  // draw rods
        p.setPen(QPen(blue, 2));
        p.drawLine(QPointF(2, 4), QPointF(8, 9));
        p.drawLine(QPointF(8, 9), QPointF(14, 11));
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, 1));
        for (QPointF c : {QPointF(2, 4), QPointF(8, 9), QPointF(14, 11)})
            p.drawEllipse(c, 1.5, 1.5);
        break;
    case 17:  // connection point
        p.setPen(QPen(blue, 2));
        p.drawLine(QPointF(2, 12), QPointF(14, 4));
        p.setPen(QPen(red, 1));
        p.setBrush(QColor(255, 200, 200));
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        break;
    case 89:  // select rod
        p.setPen(QPen(blue, 2));
        p.drawLine(QPointF(1, 10), QPointF(15, 6));
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 3.5, 15, 10));
        break;
    case 42: {  // inclination at the cursor
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(1, 13.5), QPointF(15, 13.5));
        p.setPen(QPen(blue, 1.5));
        p.drawLine(QPointF(1, 13.5), QPointF(14, 4));
        p.setPen(QPen(red, 1));
        // drawArc takes sixteenths of a degree, so 36 * 16 sweeps 36° counterclockwise from 3
        // o'clock around the centre (2, 13.5). That matches the blue line's slope: a rise of 9.5
        // over a run of 13 is about 36°.
        p.drawArc(QRectF(-5, 7.5, 14, 12), 0, 36 * 16);
        break;
    }
    // One magnifier with three marks. Index 35 gets both the horizontal and the vertical bar,
    // making a plus. 36 gets only the horizontal bar, a minus. 37 gets neither, but a diagonal
    // whose end at (8.5, 3.5) gets two short strokes like an arrowhead.
    case 35: case 36: case 37:  // zoom in, zoom out, dynamic
        Magnifier(p);
        if (index != 37)
            p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        if (index == 35)
            p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
        if (index == 37) {
            p.drawLine(QPointF(3.5, 8.5), QPointF(8.5, 3.5));
            p.drawLine(QPointF(6, 3.5), QPointF(8.5, 3.5));
            p.drawLine(QPointF(8.5, 3.5), QPointF(8.5, 6));
        }
        break;
    case 38: {  // fit to window
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(blue, 1.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    case 74: case 75:  // solid and dashed line style
        // Antialiasing is off so the 2-pixel line covers whole pixel rows and the dashes keep hard
        // edges. The flat cap stops the line from running past x = 0 and x = 16.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2, index == 74 ? Qt::SolidLine : Qt::DashLine, Qt::FlatCap));
        p.drawLine(QPointF(0, 8), QPointF(16, 8));
        break;
    case 39:  // actual size
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 6, QFont::Bold));
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    default:
        return {};
    }
    // Painting is ended here, before the pixmap is returned, rather than when p is destroyed after
    // the return.
    p.end();
    return pm;
}

}  // namespace

namespace {

// The pictures of the drawing toolbar's buttons.
QPixmap DrawTool(const QString& name)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 20, 20), blue(30, 80, 200), red(200, 30, 30);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    // Draws a line with a V-shaped head at `to`. u is the unit direction and n its perpendicular,
    // and each head stroke ends 3.5 back along u and 2.5 to one side. For (8, 8) to (8, 1.5), u =
    // (0, -1) and n = (1, 0), so the strokes end at (10.5, 5) and (5.5, 5).
    auto arrow = [&](QPointF from, QPointF to) {
        p.drawLine(from, to);
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        const QPointF u = d / len, n(-u.y(), u.x());
        p.drawLine(to, to - 3.5 * u + 2.5 * n);
        p.drawLine(to, to - 3.5 * u - 2.5 * n);
    };
    // The branch is chosen by the button's objectName string; a name with no branch returns a null
    // pixmap.
    if (name == QLatin1String("TOLP_TabZaznacz")) {
        QPainterPath a;
        a.moveTo(3, 1); a.lineTo(3, 13); a.lineTo(6, 10); a.lineTo(9, 15); a.lineTo(11, 14);
        a.lineTo(8, 9); a.lineTo(12, 9); a.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(a);
    } else if (name == QLatin1String("TOLP_TabPrzesun")) {
        arrow(QPointF(8, 8), QPointF(8, 1.5));
        arrow(QPointF(8, 8), QPointF(8, 14.5));
        arrow(QPointF(8, 8), QPointF(1.5, 8));
        arrow(QPointF(8, 8), QPointF(14.5, 8));
    } else if (name == QLatin1String("TOLP_TabSkaluj")) {
        p.drawRect(QRectF(1.5, 7.5, 7, 7));
        p.setPen(QPen(blue, 1.2));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        arrow(QPointF(7, 9), QPointF(13, 3));
    } else if (name == QLatin1String("TOLP_Obrot") || name == QLatin1String("TOLP_Obrot90")) {
        p.setPen(QPen(blue, 1.5));
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
        arrow(QPointF(13.5, 8), QPointF(13.5, 9.5));
        if (name == QLatin1String("TOLP_Obrot90")) {
            p.setPen(ink);
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 5, QFont::Bold));
            p.drawText(QRectF(3, 4, 10, 8), Qt::AlignCenter, QStringLiteral("90"));
        }
    } else if (name == QLatin1String("TOLP_TabKopiuj")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 9));
        p.drawRect(QRectF(6.5, 5.5, 8, 9));
    } else if (name == QLatin1String("TOLP_TabUsun")) {
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else if (name == QLatin1String("TB_Cofnij")) {
        p.setPen(QPen(blue, 1.5));
        // Draws the right half of an ellipse, from its bottom (8.5, 13.5) up to its top (8.5,
        // 4.5). The line then extends the bottom end left to x = 5, and the arrow extends the top
        // end left to x = 2.5, forming a hook bent back to the left.
        p.drawArc(QRectF(3.5, 4.5, 10, 9), -90 * 16, 180 * 16);
        p.drawLine(QPointF(8.5, 13.5), QPointF(5, 13.5));
        arrow(QPointF(9, 4.5), QPointF(2.5, 4.5));
    } else if (name == QLatin1String("TB_Linia")) {
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
    } else if (name == QLatin1String("TB_Polilinia")) {
        p.drawPolyline(QPolygonF({QPointF(1.5, 13), QPointF(5, 4), QPointF(10, 11), QPointF(14.5, 2.5)}));
    } else if (name == QLatin1String("TB_Prostokat")) {
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
    } else if (name == QLatin1String("TB_Wielobok")) {
        p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(5, 2.5), QPointF(14, 5), QPointF(11, 14)}));
    } else if (name == QLatin1String("TB_Elipsa")) {
        p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
    } else if (name == QLatin1String("TB_Luk")) {
        // The ellipse rectangle reaches y = 20.5, below the 16-pixel pixmap, but only its upper
        // half (0° to 180°) is drawn. That half runs from (1.5, 12) over (8, 3.5) to (14.5, 12),
        // the three points the dots then mark.
        p.drawArc(QRectF(1.5, 3.5, 13, 17), 0, 180 * 16);
        p.setBrush(ink);
        for (QPointF c : {QPointF(1.5, 12), QPointF(8, 3.5), QPointF(14.5, 12)})
            p.drawEllipse(c, 1.2, 1.2);
    } else if (name == QLatin1String("TOLP_btnEdytorTekstu")) {
        p.setPen(ink);
        p.setFont(QFont(QStringLiteral("Liberation Serif"), 11, QFont::Bold));
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("T"));
    } else if (name == QLatin1String("TOLP_Przyciaganie")) {
        p.setPen(QPen(QColor(0, 128, 0), 1));
        p.setBrush(QColor(0, 255, 0));
        p.drawRect(QRectF(5.5, 5.5, 5, 5));
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(1, 8), QPointF(5, 8));
        p.drawLine(QPointF(8, 11), QPointF(8, 15));
    } else {
        return {};
    }
    p.end();
    return pm;
}

}  // namespace

// Looks the name up in a cache that lives for the whole run. On a miss, the picture is painted
// once and the icon stored. When DrawTool has no picture for the name, an empty icon is stored, so
// repeated lookups of an unknown name do not repaint either.
QIcon DrawingToolImage(const QString& name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return *it;
    const QPixmap pm = DrawTool(name);
    QIcon icon = pm.isNull() ? QIcon() : QIcon(pm);
    cache.insert(name, icon);
    return icon;
}

// Uses the same caching as DrawingToolImage, keyed by image-list index and painted by Draw.
QIcon ListImage(int index)
{
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it != cache.end())
        return *it;
    const QPixmap pm = Draw(index);
    QIcon icon = pm.isNull() ? QIcon() : QIcon(pm);
    cache.insert(index, icon);
    return icon;
}
