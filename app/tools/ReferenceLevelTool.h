#pragma once
// The reference level (section, mode 102): the typed level at the clicked
// sheet height; a one-pick tool that returns to the tool before it
// (model/ReferenceTools.h).

#include "app/tools/ToolContext.h"

#include <functional>

class ReferenceLevelTool : public ViewTool {
public:
    // The level field's text at the press.
    std::function<QString()> LevelText;
    // What the panel does after the pick, and after a text that is no number.
    std::function<void()> OnPicked;
    std::function<void()> OnRefused;

    void hover(ToolContext& c, const ViewMouse& m) override;
    void press(ToolContext& c, const ViewMouse& m) override;
};
