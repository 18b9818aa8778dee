#pragma once
// Caps of the DXF library: how much one file may make the import build.

#include "drawing/DrawingTypes.h"

#include <cstddef>

// Memory budget of one import. What a drawing of the file's own content takes
// grows with the file; expansions (blocks in blocks, insert arrays, hatch
// outlines) may add this much beyond it.
inline constexpr std::size_t DxfOwnBytesPerFileByte = 64;
inline constexpr std::size_t DxfImportAllowanceBytes = std::size_t(320) << 20;
inline constexpr std::size_t DxfImportBudgetFor(std::size_t fileBytes)
{
    return fileBytes > (std::size_t(1) << 40) / DxfOwnBytesPerFileByte
               ? std::size_t(1) << 40
               : fileBytes * DxfOwnBytesPerFileByte + DxfImportAllowanceBytes;
}

// Largest file the import reads into memory.
inline constexpr std::size_t DxfMaxFileBytes = std::size_t(1) << 30;

// Points of one element made by the import.
inline constexpr std::size_t DxfMaxElementPoints = std::size_t(MaxElementPoints);

// Levels of blocks inside blocks that are expanded; deeper ones are dropped.
inline constexpr int DxfMaxBlockNesting = 16;
// What placing one copy of a block costs the budget even when the block is
// empty, so that arrays of empty blocks stay bounded in time.
inline constexpr std::size_t DxfBlockCopyBytes = 64;

// Outline steps: a whole turn of a circle or an ellipse, one bulged segment,
// and the points per fit or control point of a spline.
inline constexpr int DxfCurveSteps = 60;
inline constexpr int DxfBulgeSteps = 12;
inline constexpr int DxfSplineDensity = 10;
// Highest spline degree evaluated; a higher one is drawn through its control points.
inline constexpr int DxfMaxSplineDegree = 15;

// A hatch path takes points from at most this many boundary entities, and
// keeps at most this many source handles: each contributes at least one
// point, so more could not fit in one element anyway.
inline constexpr std::size_t DxfMaxHatchPathSources = DxfMaxElementPoints;

// Pattern lines of a hatch whose directions are kept (they choose its fill).
inline constexpr std::size_t DxfMaxHatchPatternLines = 8;

// Pairs of the header looked at for the version and the code page.
inline constexpr int DxfHeaderScanPairs = 20000;
