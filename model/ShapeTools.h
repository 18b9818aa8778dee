#pragma once
// The shape tools of both views (line 2, polyline 3, rectangle 4, ellipse 5,
// polygon 6, three-point arc 8): their start, the press, move, release and
// double-click steps that build the shape in EditElement, and the finish that
// appends it to the view's drawing. The tools in app/tools call these steps
// and do the redraws, markers and measures around them.

#include "drawing/ArcGeometry.h"
#include "model/Document.h"
#include "model/ToolPointer.h"
#include "model/ViewInput.h"

#include <optional>

// ---- the drawing a view's tools edit

// The section's vector background, made (empty, present and shown) when the
// background has none, so that the tools always have a target.
GGrafika& EnsureSectionDrawing(Document& doc);
// The undo copy of the view's drawing: BackgroundUndo or ProfileUndo.
GGrafika& UndoCopyOf(Document& doc, bool section);
// After an edit of `drawing`: the background's drawing is saved with the
// project, the profile's is not.
void MarkDrawingChanged(Document& doc, const GGrafika& drawing);
// ComputeSectionExtents or ComputeProfileExtents.
void ComputeViewExtents(Document& doc, bool section, WorkCrew* crew = nullptr);
// Every element in state `from` gets state `to`; none without a drawing.
// True when one did.
bool ChangeStates(GGrafika* drawing, int from, int to);
// Every element gets state 0 and loses its in-progress mark.
void ClearStatesAndMarks(GGrafika* drawing);
// What the tools of a view show over its drawing, dropped when the tool in use
// ends: the shape or text being made (EditElement is no longer drawn and keeps
// none of its points; a copy of a picked element is left alone), the floating
// annotation text, the drag frame and the hovered and snap-candidate marks.
// The press count is the caller's (the view's input). True when any of it
// was there to be shown.
bool DropToolWork(Document& doc, GGrafika* drawing);

// ---- line attributes ("Właściwości obiektów")

// What the object-properties window holds.
struct LineAttributes {
    int width = 0;       // up-down position, 0 .. 10
    int styleIndex = 0;  // 0 solid, 1 dashed; -1 (no item) or others keep the style
    TColor colour = 0;
};
// ApplyLineAttributes: width (1 for 0), style of items 0 and 1, colour.
void ApplyLineAttributes(GElement& e, const LineAttributes& a);
// LoadLineAttributePanel: the settings of the last selected element (style
// item 0 for a solid line, 1 for any other); none when nothing is selected.
std::optional<LineAttributes> SelectedLineAttributes(const GGrafika& drawing);
// The pending mark of the colour and style boxes: each selected element is
// marked (InProgress 1) and deselected, so that the change that follows
// reaches it.
void MarkSelectedForChange(GGrafika* drawing);
// The change that follows: the colour, or the style of items 0 and 1, to every
// marked element. A background element that changes marks the project.
void ColourMarked(Document& doc, GGrafika* drawing, TColor colour);
void StyleMarked(Document& doc, GGrafika* drawing, int styleIndex);
// The width control: the selected elements are marked, then every marked one
// gets the width (only above 0) and is deselected; the project as above.
void WidenMarked(Document& doc, GGrafika* drawing, int width);

// ---- the shape tools

// What a step asks the tool to do after it.
enum class ShapeStep {
    None,      // the event did not fit the tool's progress
    Changed,   // redraw
    Finished,  // FinishShape, then start the tool again
};

// The values a shape tool keeps between events (the arc's picked points and
// its last outline).
struct ShapeWork {
    ArcState arc;
    // The last move after two arc presses gave an outline; until then the
    // third press is refused.
    bool arcReady = false;
};

// Starting a shape tool of kind 2, 3, 4, 5, 6 or 8 on a view's drawing (may be
// null): every element to state 0 and not in progress, the press count 0,
// EditElement made ready for the kind with the line attributes.
void BeginShape(Document& doc, GGrafika* drawing, ViewInput& input, ShapeWork& work, int kind,
                const LineAttributes& attributes);

// The measures a move step shows at the cursor (element units), when shown.
struct ShapeMeasures {
    bool shown = false;
    double dx = 0.0, dy = 0.0;
};

// Line, polyline and polygon (modes 2, 3, 6). The press fixes the point
// following the cursor (Ctrl: along the longer side of the last segment) and
// appends a new one; the line is finished at its second press.
ShapeStep PolyPress(Document& doc, ViewInput& input, const ToolPointer& p);
// The point following the cursor (Ctrl: axis lock), then the snap point when
// it lies near the cursor.
ShapeMeasures PolyHover(Document& doc, ViewInput& input, const ToolPointer& p);
// The double click that ends a polyline or polygon: the repeated last points
// of the double click's presses go (at most two), then Finished.
ShapeStep PolyDoubleClick(Document& doc);

// Rectangle (mode 4): first corner at the first press, the opposite corner
// follows the cursor, the release after the second press finishes.
ShapeStep RectanglePress(Document& doc, ViewInput& input, const ToolPointer& p);
ShapeMeasures RectangleHover(Document& doc, ViewInput& input, const ToolPointer& p);
ShapeStep RectangleRelease(Document& doc, ViewInput& input, const ToolPointer& p);

// Ellipse (mode 5): centre at the first press, the half axes follow the
// cursor, the release after the second press finishes; with snapAtRelease
// off (the profile view) the release takes the cursor, never the snap point.
ShapeStep EllipsePress(Document& doc, ViewInput& input, const ToolPointer& p);
ShapeMeasures EllipseHover(Document& doc, ViewInput& input, const ToolPointer& p);
ShapeStep EllipseRelease(Document& doc, ViewInput& input, const ToolPointer& p, bool snapAtRelease);

// Three-point arc (mode 8): start, a point on the arc, end. The third press
// finishes with the end points exactly the picked ones; it is refused while
// the three points give no arc.
ShapeStep ArcPress(Document& doc, ViewInput& input, ShapeWork& work, const ToolPointer& p);
ShapeMeasures ArcHover(Document& doc, ViewInput& input, ShapeWork& work, const ToolPointer& p);

// The common tail of a finished shape: a copy of EditElement appended to the
// drawing (group 0, bounds), the view's extents, snap candidates back to 0.
// The arc tool's shape also takes the arc's centre, radius and angles.
void FinishShape(Document& doc, GGrafika& drawing, bool section, const ShapeWork* arc = nullptr);
