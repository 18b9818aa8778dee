#pragma once
// The one mapping of a view between element units, logical (sheet) units and
// paint-box pixels, and the zoom and scroll changes that keep a point in place.
// Painting, the mouse, the snap search, the tools and the tests all map
// through it; no other code writes the formula.
//
//   element (x, y), y upwards  ->  logical: (zoom * x + scrollX, zoom * y + scrollY)
//   logical (lx, ly)           ->  pixel:   (lx / upp, (sheetHeight - ly) / upp)
//   pixel (X, Y)               ->  scaled:  (nearest(X * upp), nearest(Y * upp)),
//                                  then the inverse of the two steps above.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTransform>

#include <optional>

// Sizes taken from the paint box when the view pictures are created.
struct ViewSize {
    int width = 0;           // pixels
    int height = 0;          // pixels
    int sheetWidth = 0;      // nearest(width * unitsPerPixel)
    int sheetHeight = 0;     // nearest(height * unitsPerPixel)
    int extraRows = 0;       // nearest(height / unitsPerPixel)

    static ViewSize FromPixels(int width, int height, double unitsPerPixel);
    friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

// Where a mouse position lands: the scaled pixel (Xs, Ys), the sheet position
// (scroll offsets applied, y upwards) and the element position (zoom removed).
struct MousePosition {
    int xs = 0, ys = 0;
    int sheetX = 0, sheetY = 0;
    double elemX = 0.0, elemY = 0.0;
    int roundedElemX = 0, roundedElemY = 0;
};

// Zoom and scroll offsets that fit extents into a view.
struct FitResult {
    double zoom = 1.0;
    int scrollX = 0;
    int scrollY = 0;
};

// The pixels a fit fills: the visible ones less, on every side, a small
// margin and the reach of the node marks (which keep their pixel size at any
// zoom, so a node on the extents' edge would be cut in half); the visible
// pixels themselves when the view is too small to spare that.
QRect FitArea(const QRect& visible, double unitsPerPixel);

class ViewPort {
public:
    ViewPort() = default;
    ViewPort(const ViewSize& size, double unitsPerPixel, double zoom, int scrollX, int scrollY)
        : m_size(size), m_upp(unitsPerPixel), m_zoom(zoom), m_scrollX(scrollX), m_scrollY(scrollY)
    {
    }

    const ViewSize& size() const { return m_size; }
    double unitsPerPixel() const { return m_upp; }
    double zoom() const { return m_zoom; }
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }

    // Logical (canvas) units -> pixels of the paint box, as a painter transform
    // and for one point.
    QTransform logicalToPixel() const;
    QPointF logicalToPixel(double lx, double ly) const;

    // Element point -> logical point: zoom applied, then the scroll offsets.
    double logicalX(double ex) const;
    double logicalY(double ey) const;
    // The integer logical point the painters use: offset + nearest(zoom * p).
    QPoint logicalPoint(double ex, double ey) const;

    // A pixel length in sheet units, rounded (Xs = nearest(X * upp)).
    int scaled(int pixels) const;
    // Mouse pixel -> positions.
    MousePosition fromPixel(int x, int y) const;
    // Element point -> paint-box pixel, before and after rounding.
    QPointF elementToPixelF(double ex, double ey) const;
    QPoint elementToPixel(double ex, double ey) const;

    // The port at another zoom with the sheet point at the view centre kept in place.
    ViewPort zoomedAboutCentre(double newZoom) const;
    // The smallest zoom at which the view, zoomed about its centre, still maps
    // every pixel within the coordinate range (32-bit element units); the
    // zoom itself when the view is there already.
    double smallestZoom() const;
    // The port moved with the cursor from the scaled pixel (fromXs, fromYs) to (toXs, toYs).
    ViewPort panned(int fromXs, int fromYs, int toXs, int toYs) const;
    // The port whose zoom and offsets fit extents (sheet units at zoom 1,
    // from the origin) into the visible pixels of the paint box; nothing when
    // either has no size. The port's size must be the paint box's current one.
    std::optional<ViewPort> fitted(const QRect& visible, int extentWidth, int extentHeight) const;
    // The same for extents from (minX, minY), neither above 0, to (maxX,
    // maxY): what lies left of or below the origin is fitted too.
    std::optional<ViewPort> fitted(const QRect& visible, int minX, int minY, int maxX, int maxY) const;

    friend bool operator==(const ViewPort&, const ViewPort&) = default;

private:
    ViewSize m_size;
    double m_upp = 2.3516;
    double m_zoom = 1.0;
    int m_scrollX = 0;
    int m_scrollY = 0;
};

// Keeps the sheet point at the view centre `centre` in place when the zoom
// changes by `ratio`: centre - nearest((centre - offset) * ratio).
int RecentreOffset(int centre, int offset, double ratio);

// Fit of extents (sheet units at zoom 1, from the origin) into the visible
// pixels of a view whose sheet is sheetHeight units high: both edges of the
// extents on seen pixels, centred across, the bottom edge on the bottom row,
// the zoom within MinFitZoom .. MaxZoom. Nothing when either has no size.
std::optional<FitResult> FitToView(const QRect& visible, int sheetHeight, int extentWidth, int extentHeight,
                                   double unitsPerPixel);
