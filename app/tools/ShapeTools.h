#pragma once
// The shape tools of both views: line, polyline and polygon (modes 2, 3, 6),
// rectangle (4), ellipse (5), three-point arc (8), and the placing of a text
// (11). The steps are the model's (model/ShapeTools.h, model/TextTool.h);
// these classes run them on the view's drawing, redraw, and draw the snap
// markers and the measures at the cursor. After a finished shape the tool's
// starter runs again (Restart, set by the installer).

#include "app/tools/ToolContext.h"
#include "model/ShapeTools.h"

#include <functional>

class ShapeTool : public ViewTool {
public:
    explicit ShapeTool(int kind) : m_kind(kind) {}
    // The start of the tool on a view with the object-properties window's settings.
    void start(ToolContext& c, const LineAttributes& attributes);
    const ShapeWork& Work() const { return m_work; }
    // A shape begun starts again from nothing, with the attributes it has.
    void giveUp(ToolContext& c) override;
    // The tool's starter, run after each finished shape.
    std::function<void()> Restart;

protected:
    // The common tail of a finished shape, then the restart.
    void finish(ToolContext& c, bool arc = false);
    // After a move step: the candidate marking before it, the redraw, the
    // measures and the snap markers.
    static void markCandidate(ToolContext& c, const ViewMouse& m);
    static void showHover(ToolContext& c, const ViewMouse& m, const ShapeMeasures& measures);

    int m_kind;
    ShapeWork m_work;
};

// Modes 2, 3 and 6.
class PolyTool : public ShapeTool {
public:
    using ShapeTool::ShapeTool;
    void press(ToolContext& c, const ViewMouse& m) override;
    void hover(ToolContext& c, const ViewMouse& m) override;
    void doubleClick(ToolContext& c) override;
};

class RectangleTool : public ShapeTool {
public:
    RectangleTool() : ShapeTool(ekRectangle) {}
    void press(ToolContext& c, const ViewMouse& m) override;
    void hover(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
};

class EllipseTool : public ShapeTool {
public:
    EllipseTool() : ShapeTool(ekEllipse) {}
    void press(ToolContext& c, const ViewMouse& m) override;
    void hover(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
};

class ArcTool : public ShapeTool {
public:
    ArcTool() : ShapeTool(ekArc) {}
    void press(ToolContext& c, const ViewMouse& m) override;
    void hover(ToolContext& c, const ViewMouse& m) override;
};

// Mode 11: the release anchors the new text; the text window is prepared
// before (BeforePlace) and after (AfterPlace) it.
class TextPlaceTool : public ViewTool {
public:
    void release(ToolContext& c, const ViewMouse& m) override;
    std::function<void()> BeforePlace;
    std::function<void()> AfterPlace;
};
