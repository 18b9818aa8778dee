#pragma once
// Painting of drawing elements and drawings onto a view's canvas.
//
// Canvas units: a sheet point p is drawn at (x offset + nearest(scale * p.x),
// y offset + nearest(scale * p.y)), y upwards; SheetUnitsPerPixel canvas
// units make one screen pixel. The caller sets up the painter's transform
// from canvas units to pixels (the views' mapping); everything here stays in
// canvas units.

#include "drawing/Colors.h"
#include "drawing/DrawingTypes.h"
#include "drawing/GElement.h"
#include "drawing/GGrafika.h"
#include "drawing/IntRegions.h"
#include "drawing/PaintCanvas.h"
#include "drawing/PaintedElements.h"

#include <QPoint>
#include <QPointF>

#include <cstdint>
#include <span>
#include <vector>

class QPainter;
class WorkCrew;

// How a page (the PDF sheets) takes the elements, where the screen's rules
// differ. A page draws every element in its normal look, whatever its display
// state, at its exact sheet position (one canvas unit is one sheet unit), with
// no handles; lines are LineWidth x LineWidthUnit wide (as wide as the window
// shows them at zoom 1, where the page's scale is), a dashed element takes
// the dash style its pattern's length names, closed shapes are filled (solid or
// hatched) under their outline, and a text is written from the start of its
// baseline at its first point in one of the narrow faces, sized in points from
// TextHeight. Kinds the screen draws otherwise (points, rounded rectangles,
// pies, chords, dimensions, rod-joint marks) are drawn as on the screen.
struct PageRules {
    double LineWidthUnit = DefaultSheetUnitsPerPixel; // canvas units per unit of LineWidth (a pixel at zoom 1)
    double TextLift = 0.0;                 // added to the y of every text
    double TurnedTextShift = 6.0;          // a turned text starts this much to the left
    double PointsPerTextHeight = 0.24;     // font size per unit of TextHeight, rounded
    double CanvasUnitsPerPoint = 254.0 / 72.0;
    const char* FontName = "Arial Narrow";
};

// The settings the painters read (the Document holds them).
struct ElementPaintSettings {
    double SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    TColor MarkColor = 0xFF00FF;
    int MarkPenWidth = 1;
    // Colours of rod layers 0, 1, 2 (DesignColor, CorrectionColor, AsBuiltColor).
    TColor LayerColors[3] = {0xFF0000, 0x008000, 0x0000FF};
    int DetailReduction = 6;
    TColor SecondPainterColor = 0;
    int SecondPainterBrushStyle = fsBDiagonal;
    // Rod-joint marks: the circle's diameter and the width of its black rim,
    // canvas units.
    double JointMarkDiameter = 20.0;
    double JointMarkRim = 2.0;
    PageRules Page;
};

// Colour of a rod layer; a layer outside 0 .. 2 gets this fixed colour.
inline constexpr TColor FallbackLayerColor = 0x000000;
TColor LayerColorOf(const TColor (&colors)[3], int layer);

// The canvas settings the display state gives: brush, pen and font colour.
// Styles are TFillStyle / TLineStyle codes; widths canvas units.
struct CanvasLook {
    TColor BrushColor = 0xFFFFFF;
    int BrushStyle = fsSolid;
    int PenWidth = 1;
    TColor PenColor = 0;
    int PenStyle = lsSolid;
    TColor FontColor = 0;
    friend bool operator==(const CanvasLook&, const CanvasLook&) = default;
};

// Colour of "no colour" (a brush that is never shown).
inline constexpr TColor NoneColor = 0x1FFFFFFF;

// Sets `look` from the element's state (states 9 and above leave it as it
// is). Returns false when the state left the look unchanged.
bool ApplyStateLook(const GElement& e, const ElementPaintSettings& s, double scale, CanvasLook& look);
// The same for the element shown in another state.
bool ApplyStateLook(const GElement& e, int state, const ElementPaintSettings& s, double scale, CanvasLook& look);
// The dash pattern a pen of the state's look takes when its style is not
// solid: the element's own line type or 15, 5 in the normal look, the
// selection's dashes in states 4 and 5, else the pattern the element carries
// (15, 5 when it carries none). Painting never stores it in the element.
const DashList& StateDashes(const GElement& e);
const DashList& StateDashes(const GElement& e, int state);

// How a view's kept picture of a drawing takes the marks that the tools
// change while the mouse moves; the view paints those over the picture
// instead, so that no mark stays in it when it goes. Hovered elements and
// snap candidates are painted in the normal look; while a tool moves the
// selection (LiftSelected), the selected elements, and those of LiftedGroup
// (the copies that follow the cursor; 0: none), are not painted at all: all
// of them, seen or not, are listed in Lifted (they count as painted where
// they meet the view, as the view paints them).
// Marked lists the painted ones that are hovered or snap candidates. Crew:
// the view's threads, which stay between its redraws (none: each pass starts
// threads of its own). OnlyLifted turns the rule round: the pass paints the
// lifted elements alone (a picture of what a tool moves).
struct KeptPictureRules {
    WorkCrew* Crew = nullptr;
    bool LiftSelected = false;
    bool OnlyLifted = false;
    int LiftedGroup = 0;
    std::vector<std::uint32_t> Lifted;
    std::vector<std::uint32_t> Marked;
};

// The painter's mapping of sheet points to integer canvas points; an exact
// mapping (a page's) keeps the fractions in point().
struct CanvasMapping {
    int XOffset = 0;
    int YOffset = 0;
    double Scale = 1.0;
    bool Exact = false;
    QPoint map(double x, double y) const;
    QPoint map(const DPunkt& p) const { return map(p.x, p.y); }
    QPointF point(const DPunkt& p) const;
};

// The dash style (TLineStyle) of an element's line on a page: a dashed
// element's pattern in its normal look has 2, 4 or 6 entries for dash,
// dash-dot and dash-dot-dot (any other length dashes); every other style is solid.
int PageDashStyle(const GElement& e);

// One painting session on a canvas. The canvas state (look of the last
// element) carries over between the elements of one session; the canvas
// itself is saved on construction and restored by End(), which also draws
// what is still queued. A session that ends without End() (a step threw)
// leaves the canvas as it is: its destructor only frees memory, since a
// canvas out of memory may fail again.
class ElementPainter {
public:
    ElementPainter(PaintCanvas& canvas, const ElementPaintSettings& settings);
    ~ElementPainter();
    ElementPainter(const ElementPainter&) = delete;
    ElementPainter& operator=(const ElementPainter&) = delete;

    // Draws the queued segments and restores the canvas; once.
    void End();

    // One element, anti-aliased, with its state's look and handles.
    void Paint(const GElement& e, int xOffset, int yOffset, double scale);
    // The elements that meet the view and are not smaller than
    // DetailReduction in both directions; returns which those were, for the
    // hit tests and the snapping. View width and height are canvas units.
    PaintedElements NarysujWidoczne(const GGrafika& g, int xOffset, int yOffset, int viewWidth, int viewHeight,
                                    double zoom, KeptPictureRules* kept = nullptr);
    // Paint for the listed elements of the drawing that meet the view, in
    // the order listed.
    void PaintListed(const GGrafika& g, std::span<const std::uint32_t> indices, int xOffset, int yOffset,
                     int viewWidth, int viewHeight, double zoom);
    // Paint for every element, no culling.
    void NarysujWszystko(const GGrafika& g, int xOffset, int yOffset, double scale);
    // PaintOnCanvas for every element.
    void NarysujWszystko2(const GGrafika& g, int xOffset, int yOffset, double scale);
    // PaintOnCanvas (offsets 0, scale 1) for every
    // element whose bounds meet the rectangle.
    void NarysujWidoczne2(const GGrafika& g, int left, int top, int right, int bottom);
    // The plain second painter (no anti-aliasing, no handles).
    void PaintOnCanvas(const GElement& e, int xOffset, int yOffset, double scale);

    // A page: every element of the list in order under the Page rules, no
    // culling; the elements are only read.
    void DrawPage(const std::vector<GElement>& elements);

    // The move symbol at (x, y): four arrows 90 canvas units long and a cross.
    void DrawMoveArrows(int x, int y);
    // The drag rectangle between two element points.
    void DrawSelectionFrame(const QPoint& start, const QPoint& end, int xOffset, int yOffset, double scale);

    const CanvasLook& look() const { return m_look; }

private:
    // One element in its own state, or in `state` when that is not negative.
    void paintOne(const GElement& e, int xOffset, int yOffset, double scale, int state = -1);
    // The visible-elements pass in two steps: the elements to paint, in
    // order from `start` on, into m_visible (returns what counts as painted),
    // then the painting of some of them. The scan of a large drawing is
    // spread over `crew`, or over threads of its own without one.
    PaintedElements gather(const GGrafika& g, int xOffset, int yOffset, int viewWidth, int viewHeight, double zoom,
                           KeptPictureRules* kept, size_t& start, WorkCrew* crew = nullptr);
    // The first and last band each item reaches; with `rows`, only the items
    // that reach `band` are painted.
    struct BandRows {
        std::uint16_t first, last;
    };
    void paintVisible(std::span<const GElement* const> items, const QRectF& clip, bool kept, int xOffset,
                      int yOffset, double zoom, const BandRows* rows = nullptr, int band = 0);
    QRectF fillClip(int viewWidth, int viewHeight) const;
    friend PaintedElements NarysujWidoczne(QPainter&, const GGrafika&, const ElementPaintSettings&, int, int, int,
                                           int, double, KeptPictureRules*);
    // Draws the element's kind; true when the kind has handles.
    bool paintKind(const GElement& e, const CanvasMapping& m);
    void paintText(const GElement& e, const CanvasMapping& m);
    void pageElement(const GElement& e);
    void pageText(const GElement& e, const CanvasMapping& m);
    void jointMark(const GElement& e, const CanvasMapping& m);
    void paintHandles(const GElement& e, const CanvasMapping& m);
    void dimensionLines(const GElement& e, const CanvasMapping& m);
    void paintSecond(const GElement& e, const CanvasMapping& m);
    void secondText(const GElement& e, const CanvasMapping& m, int cornerIndex, int escapementSign);
    void handleSquare(double x, double y, TColor penColor);
    void usePlusPen(double width, TColor color, int alpha, bool solid, const DashList& dashes);
    PenSpec plusPen(double width, TColor color, bool solid, const DashList& dashes) const;
    // Every canvas call but the queued segments goes through canvas(), which
    // first draws what is queued, so the drawing order stays the list order.
    PaintCanvas& canvas();
    void flush();
    void queueLines(const PenSpec& pen); // the segments in m_lines
    void useCanvasPen();
    void useCanvasBrush();
    void useElementBrush(bool clearGaps); // the closed-shape brush: hatch or solid
    double hatchUnit() const;
    // How far past its bounds (sheet units) an element may be painted at a zoom.
    double paintReach(const GElement& e, double zoom) const;
    void mapPoints(const GElement& e, const CanvasMapping& m, int count);
    // The outline of the closed shape in m_points with the pen set; a
    // filled shape leaves out the bridges that join its islands (its Bridges).
    void strokeOutline(const GElement& e, int count, bool filled);
    // Fills the polygon, cut to m_fillClip when it reaches out of it.
    void fillPolygon(const QPointF* points, int count);
    // True when the element, painted next, leaves every pixel of `area`
    // (integer canvas units) in its own opaque fill.
    bool coversArea(const GElement& e, const CanvasMapping& m, const QRect& area);

    PaintCanvas& m_canvas;
    const ElementPaintSettings m_settings; // a copy: callers may pass a temporary
    CanvasLook m_look;
    // Fills reaching out of this rectangle (canvas units) are cut to it
    // first; empty: nothing is cut. Set while the visible elements are painted.
    QRectF m_fillClip;
    std::vector<QPointF> m_clipped; // a fill cut to m_fillClip
    std::vector<DPunkt> m_read;     // points worked out from an outline curve
    std::vector<QPointF> m_points; // reused point buffer
    std::vector<QLineF> m_lines;   // reused segment buffer
    std::vector<QLineF> m_batch;   // queued solid segments of one pen
    std::vector<const GElement*> m_visible; // the elements a view paints, in order
    std::vector<size_t> m_spanning;   // places in m_visible of those whose bounds hold the view
    std::vector<IntPoint> m_corners;    // a fill's mapped points, while tested for cover
    std::vector<DPunkt> m_handles;      // an element's handles, worked out to be drawn
    std::vector<std::uint8_t> m_skipped; // per edge: a bridge, left unstroked
    const DashList* m_dashes = nullptr; // the dash pattern of the element being painted
    int m_state = 0;                    // the state it is painted in
    PenSpec m_batchPen;
    bool m_onPage = false;         // within DrawPage
    bool m_ended = false;
};

// Convenience for callers holding a QPainter under the view's transform.
void PaintElement(QPainter& painter, const GElement& e, const ElementPaintSettings& s, int xOffset,
                  int yOffset, double scale);
PaintedElements NarysujWidoczne(QPainter& painter, const GGrafika& g, const ElementPaintSettings& s, int xOffset,
                                int yOffset, int viewWidth, int viewHeight, double zoom,
                                KeptPictureRules* kept = nullptr);
void DrawMoveArrows(QPainter& painter, int x, int y);
void DrawSelectionFrame(QPainter& painter, const QPoint& start, const QPoint& end, int xOffset,
                        int yOffset, double scale);

// The vector-text routines; they draw nothing (dimension texts never appear).
void DrawVectorText(PaintCanvas& canvas, const QString& text, const QPointF& anchor, double angle, int height);
void WriteVectorText(const QString& text, const QPointF& anchor, double angle, int height);
