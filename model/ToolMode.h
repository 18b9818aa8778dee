#pragma once
// The tool modes of the two views, one enum for both; the numbers are fixed
// (the tools and the views are registered by them). A view handles the modes
// its tools are registered for; every other mode has no step there.

#include "drawing/DrawingTypes.h"

#include <cstdint>

enum class TToolMode : std::uint8_t {
    None = 0,
    Pan = 1,              // temporary: right or middle button held
    Line = 2,
    Polyline = 3,
    Rectangle = 4,
    Ellipse = 5,
    Polygon = 6,
    Arc = 8,              // three-point arc
    Text = 11,
    DynamicZoom = 17,
    Crop = 18,            // section
    DrawRods = 21,        // section
    SelectRods = 25,      // section
    PointParameters = 26, // section
    LevelAnnotation = 61, // profile: level at a clicked point
    DepthAnnotation = 62, // profile: level at the x of a picked element
    DistanceZero = 69,
    Move = 80,
    Scale = 81,
    Rotate = 82,
    InsertCopy = 83,
    SelectElements = 100,
    TerrainLine = 101,    // section
    ReferenceLevel = 102, // section
    DeleteElements = 103, // set by the element-deletion panel; no mouse step
};

// The drawing tools use the kind of the element they make as their mode.
static_assert(int(TToolMode::Line) == ekLine);
static_assert(int(TToolMode::Polyline) == ekPolyline);
static_assert(int(TToolMode::Rectangle) == ekRectangle);
static_assert(int(TToolMode::Ellipse) == ekEllipse);
static_assert(int(TToolMode::Polygon) == ekPolygon);
static_assert(int(TToolMode::Arc) == ekArc);
static_assert(int(TToolMode::Text) == ekText);
