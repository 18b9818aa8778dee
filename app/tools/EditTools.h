#pragma once
// The edit tools of both views: select with hover, toggle, rectangle and the
// reshaping by handles (mode 100), move (80), scale (81), rotate (82) and
// placing copies (83). The steps are the model's (model/EditTools.h,
// model/HandleDrag.h); these classes run them on the view's drawing, redraw,
// draw the handle square, the snap markers and the texts at the cursor, and
// tell the property windows through the hooks the installer sets.

#include "app/tools/ToolContext.h"
#include "model/EditTools.h"
#include "model/HandleDrag.h"

#include <functional>
#include <memory>

class GGrafika;

// What the edit tools tell the two property windows.
struct EditPanelHooks {
    std::function<void(const GGrafika&)> loadLineAttributes;  // LoadLineAttributePanel
    std::function<void()> resetLineAttributes;                // ResetLineAttributePanel
    std::function<void()> loadTextPanel;                      // LoadTextPanel
    std::function<void()> resetTextPanel;                     // ResetTextPanel
    std::function<void(const QString&)> showSize;             // EDYTGRAF_Rozm
    std::function<void(int)> showTextSize;                    // GRAF_updCzcionka
};

class EditTool : public ViewTool {
public:
    explicit EditTool(std::shared_ptr<EditPanelHooks> hooks) : m_hooks(std::move(hooks)) {}

protected:
    // The drawing when it has elements; null otherwise.
    static GGrafika* elements(ToolContext& c);
    void showSize(ToolContext& c, GGrafika& g, const ElementPlaces* selected = nullptr) const;
    // The places of the selected elements (or of a copy group's elements),
    // taken when the tool lifts them (its press, or its first step without
    // one) and kept until its release, so that a step does not look through
    // the whole drawing. A step asks for them: it is a step made.
    void takeLifted(GGrafika& g, int group = NoGroup);
    const ElementPlaces& lifted(GGrafika& g, int group = NoGroup);
    // The release: the places go. True when a step was made since the press.
    bool dropLifted();
    void resetIndexes() override { dropLifted(); }
    // The release of the move, scale and rotate tools: extents, scroll bars,
    // EditElement from the edited element.
    void endTransform(ToolContext& c, GGrafika& g) const;
    // The blue square over the handle under the cursor, or none.
    static void showHandleSquare(ToolContext& c, bool shown);

    std::shared_ptr<EditPanelHooks> m_hooks;
    static constexpr int NoGroup = -1;
    ElementPlaces m_lifted;
    int m_liftedGroup = NoGroup;
    bool m_liftedTaken = false;
    bool m_stepped = false;
};

class SelectTool : public EditTool {
public:
    using EditTool::EditTool;
    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
    // While a handle is dragged, from its press to the release.
    bool liftsSelection() const override { return m_reshaping; }

private:
    HandleDragWork m_drag;
    bool m_reshaping = false;
};

class MoveTool : public EditTool {
public:
    using EditTool::EditTool;
    // From the press to the release: the release's redraw paints the moved
    // selection with the rest of the drawing, in one pass.
    bool liftsSelection() const override { return m_dragging; }
    bool liftedShift(DPunkt& shift) const override;
    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
    void resetIndexes() override;

private:
    bool m_dragging = false;
    // The bounds of the elements that stay were made at the press.
    bool m_restBounded = false;
    DPunkt m_shift;  // the selection's move since the press
};

class ScaleTool : public EditTool {
public:
    using EditTool::EditTool;
    bool liftsSelection() const override { return true; }
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
    // LiveScaleFactor: 1 at the start, shown at the cursor.
    double LiveScaleFactor = 1.0;

private:
    ArcState m_arc;
};

class RotateTool : public EditTool {
public:
    using EditTool::EditTool;
    bool liftsSelection() const override { return true; }
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
    // LiveRotationAngle: degrees, 0 at the start, shown at the cursor.
    double LiveRotationAngle = 0.0;
};

class InsertCopyTool : public EditTool {
public:
    using EditTool::EditTool;
    bool liftsSelection() const override { return true; }
    // The copies are of the counter's group, not selected.
    int liftedGroup(const Document& d) const override;
    void hover(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;
};
