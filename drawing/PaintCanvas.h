#pragma once
// The thin drawing surface the element, node and rod painters draw on.
//
// Coordinates are canvas units (one sheet unit at zoom 1, y upwards); the
// QPainter implementation expects its painter to carry the view's transform
// from canvas units to pixels already. Pen widths are canvas units too, so
// they keep their size on the screen at every zoom. A recording
// implementation keeps every call for tests.

#include "drawing/Colors.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <vector>

class QPainter;
struct CrowdedFillScratch;

// Pen styles share the codes of TLineStyle; a non-empty dash pattern wins
// over the style (lengths in pen widths, flat caps).
struct PenSpec {
    TColor color = 0;
    int alpha = 255;
    double width = 1.0;
    int style = 0;                 // TLineStyle
    const float* dashes = nullptr; // custom pattern, not owned
    int dashCount = 0;
    double dashOffset = 0.0;
};

// Brush kinds: solid, none, or one of the six hatches drawn in `color` on
// `backColor` (hatch 0 horizontal .. 5 diagonal cross); a hatch whose
// `opaqueBack` is false leaves what lies between its lines.
enum class BrushKind { Solid, None, Hatch };

struct BrushSpec {
    BrushKind kind = BrushKind::Solid;
    TColor color = 0xFFFFFF;
    int alpha = 255;
    int hatch = 0;
    TColor backColor = 0xFFFFFF;
    bool opaqueBack = true;
    // Canvas units per pixel of a hatch pattern; 0: one device pixel (the
    // screen's spacing at every zoom).
    double patternUnit = 0.0;
};

// Where a text's point is: its top-left corner, or the start of its baseline.
enum class TextAnchor { TopLeft, Baseline };

// A text written from its point `topLeft` (see `anchor`); the baseline runs at
// `angleTenths` tenths of a degree counter-clockwise on the sheet. Heights
// are canvas units (the font's cell height, ascent plus descent), unless
// `emSize` gives the font's em size (a size in points, as a page takes it).
struct TextSpec {
    QPointF topLeft;
    TextAnchor anchor = TextAnchor::TopLeft;
    QString text;
    QString fontName;
    int height = 0;
    double emSize = 0.0; // canvas units; 0: `height` is the cell height
    int charWidth = 0;   // 0 = natural
    int weight = 400;    // 100 .. 900
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int angleTenths = 0;
    TColor color = 0;
    bool opaque = false; // background filled with backColor behind the text
    TColor backColor = 0xFFFFFF;
};

// Qt takes some of its memory unchecked (a failed allocation crashes it):
// before a step of Qt that may take that many bytes, they are asked for here
// and given back, so that a shortage comes out as std::bad_alloc. Shapes of
// that many points and texts of that many characters ask what they may take.
void EnsureRoomForQt(std::size_t bytes);
void EnsureRoomForShape(int points);
void EnsureRoomForText(const QString& text);

class PaintCanvas {
public:
    virtual ~PaintCanvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void setAntialiasing(bool on) = 0;
    virtual void setPen(const PenSpec& pen) = 0;
    virtual void setBrush(const BrushSpec& brush) = 0;

    // Outlines with the pen.
    virtual void drawLines(const QLineF* lines, int count) = 0;
    virtual void drawPolyline(const QPointF* points, int count) = 0;
    virtual void strokePolygon(const QPointF* points, int count) = 0;
    virtual void strokeEllipse(const QRectF& box) = 0;
    virtual void strokeRect(const QRectF& box) = 0;
    // Fills with the brush, no outline.
    virtual void fillPolygon(const QPointF* points, int count) = 0;
    virtual void fillEllipse(const QRectF& box) = 0;
    virtual void fillRect(const QRectF& box) = 0;
    // Outline with the pen and fill with the brush in one call.
    virtual void drawRoundedRect(const QRectF& box, double cornerWidth, double cornerHeight) = 0;
    // The elliptic arc, pie or chord inscribed in `box` from the radial through
    // `start` counter-clockwise to the radial through `end`.
    virtual void drawArc(const QRectF& box, const QPointF& start, const QPointF& end) = 0;
    virtual void drawPie(const QRectF& box, const QPointF& start, const QPointF& end) = 0;
    virtual void drawChord(const QRectF& box, const QPointF& start, const QPointF& end) = 0;
    // One device pixel at a canvas point.
    virtual void setPixel(const QPointF& at, TColor color) = 0;
    virtual void drawText(const TextSpec& text) = 0;
    // The device's whole area in canvas units; empty when not known.
    virtual QRectF reach() const { return {}; }

    void drawLine(const QPointF& a, const QPointF& b)
    {
        const QLineF l(a, b);
        drawLines(&l, 1);
    }
};

// Draws on a QPainter whose transform maps canvas units to device pixels.
// The painter's own state is saved on construction and restored by End(), so
// the caller finds it as it left it; a canvas left without End() (a step
// threw) leaves the painter as it is, for a painter out of memory may fail
// again. On a raster target, upright (and very large) texts are drawn from
// pictures kept in a bounded process-wide cache, so repeated redraws do not
// lay them out again.
class QPainterCanvas : public PaintCanvas {
public:
    explicit QPainterCanvas(QPainter& painter);
    ~QPainterCanvas() override;
    QPainterCanvas(const QPainterCanvas&) = delete;
    QPainterCanvas& operator=(const QPainterCanvas&) = delete;

    // Restores the painter's state as it was before the canvas; once.
    void End();

    void save() override;
    void restore() override;
    void setAntialiasing(bool on) override;
    void setPen(const PenSpec& pen) override;
    void setBrush(const BrushSpec& brush) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawPolyline(const QPointF* points, int count) override;
    void strokePolygon(const QPointF* points, int count) override;
    void strokeEllipse(const QRectF& box) override;
    void strokeRect(const QRectF& box) override;
    void fillPolygon(const QPointF* points, int count) override;
    void fillEllipse(const QRectF& box) override;
    void fillRect(const QRectF& box) override;
    void drawRoundedRect(const QRectF& box, double cornerWidth, double cornerHeight) override;
    void drawArc(const QRectF& box, const QPointF& start, const QPointF& end) override;
    void drawPie(const QRectF& box, const QPointF& start, const QPointF& end) override;
    void drawChord(const QRectF& box, const QPointF& start, const QPointF& end) override;
    void setPixel(const QPointF& at, TColor color) override;
    void drawText(const TextSpec& text) override;
    QRectF reach() const override;

    QPainter& painter() { return m_painter; }

private:
    enum class ArcShape { Arc, Pie, Chord };
    void applyPen();
    void applyBrush();
    void shape(ArcShape kind, const QRectF& box, const QPointF& start, const QPointF& end);
    double deviceScale() const;
    void updateDeviceScale();
    // Whether the polygon's edges crowd the device's rows (a raster device).
    bool crowded(const QPointF* points, int count);
    // A crowded outline with a wide pen, stroked as lines; false when not crowded.
    bool strokeCrowded(const QPointF* points, int count, bool closed);
    QImage textImage(const TextSpec& text);
    void buildFont();

    QPainter& m_painter;
    std::unique_ptr<CrowdedFillScratch> m_crowded;
    PenSpec m_pen;
    std::vector<float> m_penDashes;
    BrushSpec m_brush;
    bool m_penDirty = true;
    double m_deviceScale = -1.0;
    struct CachedPen {
        bool valid = false;
        PenSpec spec;
        std::vector<float> dashes;
        QPen pen;
    };
    std::array<CachedPen, 8> m_penCache;
    int m_penCacheNext = 0;
    bool m_brushDirty = true;
    int m_depth = 0;
    bool m_ended = false;
    QHash<QString, double> m_cellRatio; // em size per cell height, by family
    // What a text asks for, exactly as given: texts in a row that ask for
    // the same reuse what was worked out for the first.
    struct TextSize {
        QString name;
        double cellPx = 0, emPx = 0; // one of them is 0
        int charWidthPx = 0, weight = 0;
        bool italic = false, underline = false, strikeOut = false;
        bool operator==(const TextSize&) const = default;
    };
    // What the font and a text's picture are really made with: two sizes that
    // round to one cell can still give fonts of different sizes.
    struct FontKey {
        QString family;
        int pixelSize = 1;
        double scale = 1.0; // drawn at pixelSize, scaled by this
        int charWidthPx = 0, weight = 400;
        bool italic = false, underline = false, strikeOut = false;
        bool operator==(const FontKey&) const = default;
    };
    TextSize m_textSize;
    FontKey m_fontKey;
    QFont m_font;            // built from the fields above on first use
    double m_fontAscent = 0; // of m_font, before m_fontKey.scale
    bool m_fontValid = false;
    bool m_fontBuilt = false;
    bool m_rasterTarget = false;
};

// A painter on a document (a PDF writer): End() ends it, which writes the
// document. One not ended (a step threw) is let go of unwritten: ending it
// would write the document and, out of memory, fail again inside QPainter's
// destructor. Its device then warns that it goes while painted.
class DocumentPainter {
public:
    DocumentPainter() = default;
    ~DocumentPainter();
    DocumentPainter(const DocumentPainter&) = delete;
    DocumentPainter& operator=(const DocumentPainter&) = delete;

    bool begin(QPaintDevice* device) { return m_painter.begin(device); }
    // QPainter::end: false (or a throw) when the document could not be made.
    // Out of memory, std::bad_alloc comes before Qt would crash on it.
    bool End();
    QPainter& painter() { return m_painter; }

private:
    QPainter m_painter;
};
