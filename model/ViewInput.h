#pragma once
// What the mouse left behind in one view, shared by the view's dispatch and
// its tools: the press and last positions, the presses of the current drawing
// or rod tool, the snap point, the handle and element indexes kept between
// events, and the tool a one-pick tool returns to. Each view owns one; a
// tool's own working values live in the tool.

#include "drawing/DPunkt.h"
#include "drawing/PaintedElements.h"
#include "model/ToolMode.h"

#include <QString>

#include <cstdint>
#include <vector>

struct ViewInput {
    // ---- the last press and move
    std::int32_t DownX = 0;        // paint-box pixel of the last press (any button)
    std::int32_t DownY = 0;
    std::int32_t LastSheetX = 0;   // scaled pixel (Xs, Ys) of the last press or move
    std::int32_t LastSheetY = 0;
    std::int32_t CursorX = 0;      // paint-box pixel of the last press, move or release
    std::int32_t CursorY = 0;
    int ClickCount = 0;            // presses counted by the current drawing or rod tool

    // ---- snapping and handles
    DPunkt SnapPoint;              // element units
    std::int32_t SnapPixelX = 0;
    std::int32_t SnapPixelY = 0;
    int SnapCandidateIndex = -1;
    bool HandleUnderCursor = false;
    int HandleElementIndex = -1;
    int HandleIndex = -1;
    double HandleStartX = 0.0;
    double HandleStartY = 0.0;

    // ---- elements under the cursor or being edited; -1 none
    int HoverElementIndex = -1;
    int EditedElementIndex = -1;
    int LeaderElementIndex = -1;

    // ---- what the view's last pass painted of the drawing its tools edit:
    // the hit tests and the snapping look only at these
    PaintedElements Painted;
    // Elements a hover or the snapping marked (hovered, snap candidate) since
    // that pass, or that it found so marked: the view paints them over its
    // kept picture, and only they may carry a mark to take back. Some may
    // have lost their mark since.
    std::vector<std::uint32_t> Marked;

    // ---- one-pick tools: where they return after the pick
    TToolMode SavedToolMode = TToolMode::None;
    int SavedCursor = 0;
    QString SavedHelp;             // that tool's help line

    // Forgets every index kept between events (delete, undo, crop, New, Open).
    void ResetIndexes()
    {
        SnapCandidateIndex = -1;
        HandleUnderCursor = false;
        HandleElementIndex = -1;
        HandleIndex = -1;
        HoverElementIndex = -1;
        EditedElementIndex = -1;
        LeaderElementIndex = -1;
    }
};
