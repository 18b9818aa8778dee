#pragma once
// The rod selection tool (section, mode 25): hovering shows a rod's slope,
// a click toggles the rod under the cursor, a rectangle adds the rods lying
// wholly inside it; every release hands the selection to the rod edit panel.
// The steps are the model's (model/RodEditing.h).

#include "app/tools/ToolContext.h"
#include "model/RodEditing.h"

#include <functional>
#include <vector>

class RodSelectTool : public ViewTool {
public:
    // What the panel shows after a release (a count of 0 hides it).
    std::function<void(const RodSelectionSummary&)> OnSelection;

    // Copies of the selected rods at the last release.
    const std::vector<TOdcinek>& SelectedRods() const { return m_selected; }

    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
    void drag(ToolContext& c, const ViewMouse& m) override;
    void release(ToolContext& c, const ViewMouse& m) override;

private:
    std::vector<TOdcinek> m_selected;
};
