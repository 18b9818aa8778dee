#pragma once
// The items of the main menu and of the tool bars as data: one row per item,
// in display order, with the handler each one calls.

#include <span>

struct MenuRow {
    int level;            // 0 top-level menu, 1 item of the last top-level menu
    const char* name;     // objectName
    const char* caption;  // nullptr for a separator line
    const char* handler;  // handler name, nullptr for none
    int image;            // image-list index, -1 for none
    bool checkable;       // the item can carry a check mark
    bool checked;         // checked at start
};

enum class ToolKind { Button, Toggle, Separator, Label, Combo };

struct ToolRow {
    const char* name;
    ToolKind kind;
    const char* text;     // hint of a button, caption of a label, nothing else
    const char* handler;  // handler name, nullptr for none
    int image;
    const char* items;    // combo items separated by '|'
    int selected;         // combo item selected at start
};

// A button of the drawing toolbar EDYTGRAF_ToolBar, top to bottom.
struct DrawingToolRow {
    const char* name;
    const char* hint;
    const char* handler;    // its click
    const char* mouseDown;  // nullptr for none
    const char* mouseUp;    // nullptr for none
    bool dividerAfter;
};

std::span<const MenuRow> MainMenuRows();
std::span<const ToolRow> SectionToolBarRows();
std::span<const ToolRow> ProfileToolBarRows();
std::span<const DrawingToolRow> DrawingToolBarRows();
