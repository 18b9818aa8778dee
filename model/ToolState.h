#pragma once
// Transient state of the tools and the mouse handlers of both views: what the
// last press or move left behind, snap and handle state, indexes of elements
// under the cursor and the working values of the rod drawing tool. Kept apart
// from the Document; the main window owns one next to it. A new ToolState holds
// the start-up values.

#include "drawing/DPunkt.h"
#include "model/NodesRods.h"
#include "model/ToolMode.h"

#include <cstdint>
#include <vector>

struct ToolState {
    // ---- section view mouse
    std::int32_t SectionDownX = 0;       // pixel of the last press
    std::int32_t SectionDownY = 0;
    std::int32_t SectionLastSheetX = 0;  // scaled position of the last press or move
    std::int32_t SectionLastSheetY = 0;
    TToolMode PanSavedMode = TToolMode::None;
    std::uint8_t PanSavedCursor = 0;
    TToolMode SavedToolMode = TToolMode::None;  // restored after a one-pick tool
    int SavedCursor = 0;

    // ---- profile view mouse
    std::int32_t ProfilePressX = 0;
    std::int32_t ProfilePressY = 0;
    std::int32_t ProfileLastSheetX = 0;
    std::int32_t ProfileLastSheetY = 0;
    TToolMode ProfilePanSavedMode = TToolMode::None;
    std::uint8_t ProfilePanSavedCursor = 0;

    // ---- snapping and handles (both views)
    DPunkt SnapPoint;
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
    int ProfileHoverElementIndex = -1;
    int LeaderElementIndex = -1;

    // ---- drawing tools
    int ToolClickCount = 0;
    DPunkt ArcPoint1;
    DPunkt ArcPoint2;
    DPunkt ArcPoint3;
    double LiveScaleFactor = 1.0;
    double LiveRotationAngle = 0.0;

    // ---- level annotation of the profile
    std::uint8_t AnnotationStep = 0;
    std::int32_t AnnotationX = 0;
    double AnnotationLevel = 0.0;

    // ---- rod drawing tool
    double PrevRodSlope = 100000.0;      // a free start has no previous rod
    double PrevRodSpan = 0.0;
    int PrevRodDirection = 1;
    double StrokeSlope = 100000.0;
    double StrokeRise = 0.0;
    double CursorDirection = 0.0;
    double RodAngle = 0.0;
    double BendRadius = 0.0;
    double ImposedSlope = 0.0;
    int PendingRodCount = 0;

    // ---- rod selection: copies of the selected rods for the edit panel
    std::vector<TOdcinek> SelectedRods;

    // Forgets every index kept between events (delete, undo, crop, New, Open).
    void ResetIndexes()
    {
        SnapCandidateIndex = -1;
        HandleUnderCursor = false;
        HandleElementIndex = -1;
        HandleIndex = -1;
        HoverElementIndex = -1;
        EditedElementIndex = -1;
        ProfileHoverElementIndex = -1;
        LeaderElementIndex = -1;
    }
};
