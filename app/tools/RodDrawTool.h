#pragma once
// The rod drawing tool (section, mode 21): a press starts a stroke or continues
// the free end of a chain, moves lay whole rods toward the cursor with the
// inclination and the bend radius at the cursor, a second press turns the
// stroke into rods. The steps themselves are the model's (model/RodTool.h).

#include "app/tools/ToolContext.h"
#include "model/RodTool.h"

#include <functional>

class RodDrawTool : public ViewTool {
public:
    // The inclination panel's values at the event.
    struct Options {
        bool imposeSlope = false;      // "Narzucaj nachylenie"
        QString imposedSlopeText;      // the inclination field
    };
    explicit RodDrawTool(std::function<Options()> options) : m_options(std::move(options)) {}

    const RodStroke& Stroke() const { return m_stroke; }

    void press(ToolContext& c, const ViewMouse& m) override;
    void hover(ToolContext& c, const ViewMouse& m) override;
    // An open stroke follows the cursor again from its sheet position in the
    // view as it is now: its rod, marks, label and status are back over the
    // new picture.
    void showAgain(ToolContext& c) override;
    // The open stroke goes, also when it waits under another tool, and the
    // node marked under the cursor.
    bool dropWork(ToolContext& c, bool inUse) override;

private:
    RodToolInput input(const ViewMouse& m) const;

    std::function<Options()> m_options;
    RodStroke m_stroke;
    bool m_followed = false;  // the open stroke has followed the cursor
};
