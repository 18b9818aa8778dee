#pragma once
// Caps of the DXF library: how much one file may make the import build.

#include "drawing/DrawingTypes.h"
#include "drawing/Limits.h"
#include "model/Limits.h"

#include <algorithm>
#include <cstddef>
#include <string>

// Memory budget of one import: what the import through the window takes
// beyond the program's idle footprint (the file's bytes, the parse buffer,
// the elements with their points and texts, the fit and the first paint) is
// charged to it before it is taken. It is a multiple of the file's size, no
// less than a minimum (a small file may place its blocks many times), and
// never more than the machine's share (drawing/MachineMemory.h).
inline constexpr std::size_t DxfImportBytesPerFileByte = 12;
inline constexpr std::size_t DxfImportMinimumBytes = std::size_t(64) << 20;
inline constexpr std::size_t DxfImportBudgetFor(std::size_t fileBytes, std::size_t machineShare)
{
    const std::size_t own = fileBytes > machineShare / DxfImportBytesPerFileByte
                                ? machineShare
                                : fileBytes * DxfImportBytesPerFileByte;
    return std::min(std::max(own, DxfImportMinimumBytes), machineShare);
}
// What painting the drawing once adds per element: the painter's list of the
// visible elements holds up to two pointers each, and doubles as it grows.
inline constexpr std::size_t DxfPaintBytesPerElement = 4 * sizeof(void*);

// Largest file the import reads into memory.
inline constexpr std::size_t DxfMaxFileBytes = std::size_t(1) << 30;
// Largest PDF the PDF route copies into its work folder.
inline constexpr std::size_t PdfMaxFileBytes = DxfMaxFileBytes;
// What the converters of one page may write into the work folder together
// (PostScript, DXF, their temporary files): the DXF must stay readable.
inline constexpr std::size_t PdfWorkFolderMaxBytes = DxfMaxFileBytes / 2;
// Time limit of the converters of one page together.
inline constexpr int PdfConversionTimeoutMs = 180000;

// Points of one element made by the import. A line of more is split into
// consecutive elements; a closed outline or a fill of more drops the points
// that lie within DxfSimplifyPixels of a pixel at the highest zoom of the
// outline through the points it keeps (a closed line that still has more is
// split, a fill is simplified further; a fill joined with its islands keeps
// the walks between them whole, and all its points when they alone are more).
inline constexpr std::size_t DxfMaxElementPoints = std::size_t(MaxElementPoints);
inline constexpr double DxfSimplifyPixels = 0.25;
// That distance in sheet units.
inline constexpr double DxfSimplifyTolerance(double sheetUnitsPerPixel)
{
    return DxfSimplifyPixels * sheetUnitsPerPixel / MaxZoom;
}

// Levels of blocks inside blocks that are expanded; deeper ones are dropped.
inline constexpr int DxfMaxBlockNesting = 16;
// Different words of entities left out that are told apart; the rest is
// counted together, and so are words longer than DxfMaxLeftOutWord.
inline constexpr std::size_t DxfMaxLeftOutKinds = 16;
inline constexpr std::size_t DxfMaxLeftOutWord = 32;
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
// keeps at most this many source handles (as many as one element has points).
inline constexpr std::size_t DxfMaxHatchPathSources = DxfMaxElementPoints;
// Points the paths of the hatches of one file string together from their
// boundary entities beyond one element's worth each (a path may name one
// large entity many times); past them a path keeps one element's worth.
inline constexpr std::size_t DxfMaxStrungHatchPoints = 16 * DxfMaxElementPoints;

// Work of the island search of all the hatches of one file (edges sorted
// into its grid and met by its rays, points walked to join islands); past
// it, the paths of the hatches left are filled one by one.
inline constexpr std::size_t DxfMaxHatchIslandWork = std::size_t(256) << 20;
// Edges looked at while chaining the edges of hatch paths stored out of
// order, in one file: the chaining looks at every edge for every step.
inline constexpr std::size_t DxfMaxHatchChainWork = std::size_t(64) << 20;

// Pattern lines of a hatch whose directions are kept (they choose its fill).
inline constexpr std::size_t DxfMaxHatchPatternLines = 8;

// Characters of texts one import measures in the text font (a few seconds'
// work); the widths of any more are estimated.
inline constexpr std::size_t DxfMeasuredTextChars = std::size_t(32) << 20;

// What the widths one import keeps of its texts (words, labels, lines) may
// take; past it widths are worked out without being kept. They are charged
// to the import's budget, of which they take a quarter at most, so that the
// elements keep their room.
inline constexpr std::size_t DxfTextWidthCacheBytes = std::size_t(64) << 20;
inline constexpr std::size_t DxfTextWidthCacheBytesFor(std::size_t budgetBytes)
{
    return std::min(DxfTextWidthCacheBytes, budgetBytes / 4);
}

// Pairs of the header looked at for the version and the code page.
inline constexpr int DxfHeaderScanPairs = 20000;

// Line types. A CAD program's line type holds at most a dozen dash
// elements; some writers spell a repeat out, so a few times that is kept.
// A line type with more is no pattern anyone drew: it is dropped whole (its
// lines are drawn solid), never drawn with a pattern cut short.
inline constexpr std::size_t DxfCadLinetypeDashes = 12;
inline constexpr std::size_t DxfMaxLinetypeDashes = 4 * DxfCadLinetypeDashes;
// The table (a name and the dash texts of each line type, each a string of
// its own; a long text takes its bytes of the file once more) keeps within a
// small share of the smallest import budget even when every line type is
// full; the line types beyond that many are dropped.
inline constexpr std::size_t DxfLinetypeTableBytes = DxfImportMinimumBytes / 8;
inline constexpr std::size_t DxfLinetypeEntryBytes = (1 + DxfMaxLinetypeDashes) * sizeof(std::string) + 3 * sizeof(void*);
inline constexpr std::size_t DxfMaxLinetypes = DxfLinetypeTableBytes / DxfLinetypeEntryBytes;
