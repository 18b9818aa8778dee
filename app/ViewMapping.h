#pragma once
// The one mapping between sheet units, the off-screen picture and paint-box
// pixels of a view. Painting and the mouse handlers both use it, so a point
// drawn at a sheet position is found again under the cursor.

#include <QPoint>
#include <QPointF>
#include <QTransform>

// Sizes taken from the paint box when the view pictures are created.
struct ViewSize {
    int width = 0;           // pixels
    int height = 0;          // pixels
    int sheetWidth = 0;      // nearest(width * unitsPerPixel)
    int sheetHeight = 0;     // nearest(height * unitsPerPixel)
    int extraRows = 0;       // nearest(height / unitsPerPixel)

    static ViewSize FromPixels(int width, int height, double unitsPerPixel);
};

// Where a mouse position lands: the scaled pixel (Xs, Ys), the sheet position
// (scroll offsets applied, y upwards) and the element position (zoom removed).
struct MousePosition {
    int xs = 0, ys = 0;
    int sheetX = 0, sheetY = 0;
    double elemX = 0.0, elemY = 0.0;
    int roundedElemX = 0, roundedElemY = 0;
};

class ViewMapping {
public:
    ViewMapping() = default;
    ViewMapping(const ViewSize& size, double unitsPerPixel, double zoom, int scrollX, int scrollY)
        : m_size(size), m_upp(unitsPerPixel), m_zoom(zoom), m_scrollX(scrollX), m_scrollY(scrollY)
    {
    }

    const ViewSize& size() const { return m_size; }
    double unitsPerPixel() const { return m_upp; }
    double zoom() const { return m_zoom; }
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }

    // Logical (canvas) units -> pixels of the paint box: x / upp to the right,
    // y upwards with logical 0 at sheetHeight / upp (the bottom edge).
    QTransform logicalToPixel() const;
    QPointF logicalToPixel(double lx, double ly) const;

    // Element point -> logical point: zoom applied, then the scroll offsets.
    double logicalX(double ex) const;
    double logicalY(double ey) const;
    // The integer logical point the painters use: offset + nearest(zoom * p).
    QPoint logicalPoint(double ex, double ey) const;

    // Mouse pixel -> positions.
    MousePosition fromPixel(int x, int y) const;
    // Element point -> paint-box pixel (rounded).
    QPoint elementToPixel(double ex, double ey) const;

private:
    ViewSize m_size;
    double m_upp = 2.3516;
    double m_zoom = 1.0;
    int m_scrollX = 0;
    int m_scrollY = 0;
};
