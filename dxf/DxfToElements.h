#pragma once
// DXF entities of a parse buffer turned into drawing elements.

#include "drawing/GElement.h"
#include "drawing/GGrafika.h"
#include "drawing/TextMetrics.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"
#include "dxf/Limits.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// No colour: fill colour of the closed shapes the import leaves unfilled.
inline constexpr TColor DxfNoColor = 0x1FFFFFFF;

struct DxfConvertOptions {
    double TextHeightFactor = 0.7; // DxfTextHeightFactor
    double SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    // Each kind's entities are freed once converted when no hatch may look
    // them up (the import, which needs the buffer no more).
    bool ReleaseConverted = false;
    // Characters the conversion may measure in the text font; widths past
    // them are estimated.
    std::size_t MeasuredTextChars = DxfMeasuredTextChars;
    // Work the island search of the file's hatches may take.
    std::size_t HatchIslandWork = DxfMaxHatchIslandWork;
    // The import's text widths, which its take-over asks again; without it
    // the conversion keeps its own of MeasuredTextChars.
    TextWidthCache* TextWidths = nullptr;
};

// The text widths of an import charged to its budget: only what fits is
// kept, and keeping never spends the budget.
TextWidthCache::Charge DxfTextWidthCharge(DxfBudget& budget);

// What the conversion had to simplify on its way, for the import's message.
struct DxfConvertNotes {
    // Hatches with islands filled whole: filled path by path, their islands
    // not sought, because the island search's work for the file was spent
    // or a hatch passed the paths or points it searches.
    std::size_t HatchesWithoutIslands = 0;
    // Points of boundary entities worked out for the hatch paths that name
    // them, kept or not (an entity named by several paths is worked out once).
    std::size_t BoundaryPointsWorkedOut = 0;
    // Shapes of more points than one element holds: lines split into
    // consecutive elements, closed outlines and fills simplified (within
    // DxfSimplifyTolerance unless told below).
    std::size_t ShapesSplit = 0;
    std::size_t ShapesSimplified = 0;
    // The farthest a simplified fill may lie from its points, in pixels at
    // the highest zoom, when some had to go beyond DxfSimplifyPixels to fit;
    // else 0.
    double CoarsestSimplificationPixels = 0;
    // Hatch paths whose boundary entities gave more points than the import
    // strings together (DxfMaxStrungHatchPoints): the rest was left out.
    std::size_t HatchPathsCut = 0;
};
// The messages the import shows of the notes (none when nothing was simplified).
QStringList DxfConvertNotesMessages(const DxfConvertNotes& notes);

// Box of the entities' geometry (scaled coordinates), leaving out entities far
// out of the scale of the rest (drawing/DrawingScale.h); false when there is none.
bool DxfEntityExtents(const DTempDxf& buffer, DPunkt& min, DPunkt& max);
// Keeps the header extents when they are finite, ordered, hold the entities
// and are not absurdly larger than them; otherwise puts the entities' box there.
void ValidateDxfExtents(DTempDxf& buffer);

// Appends the elements of every supported entity to `out` in the import's
// order (LINE ... ARC, then TEXT, MTEXT, HATCH). Writes the results of the
// MTEXT and HATCH conversions and the spline working fields into `buffer`.
// The elements are charged to `budget` when given; false when it is spent.
// `hatchElements`, when given, gets how many elements at the end of `out`
// the hatches made; `notes`, when given, what was simplified.
bool ConvertDxfEntities(DTempDxf& buffer, DxfLinetypes& linetypes, std::vector<GElement>& out,
                        const DxfConvertOptions& options = {}, DxfBudget* budget = nullptr,
                        std::size_t* hatchElements = nullptr, DxfConvertNotes* notes = nullptr);

// Pieces of the conversion, for tests.
// Points of a polyline's vertices with bulged segments replaced by 12 chords.
std::vector<DPunkt> PolylineOutline(const std::vector<DVertex>& vertices);
// The lines of an MTEXT after the format codes are gone (views into
// `text`): cut at "\P" and between words where a line would pass the frame
// width.
// `width` gives the width of a piece of text as it is drawn; a frame of no
// width cuts only at "\P". A line's width is the sum of its words' and
// blanks' widths, taken whole where the sum is within `slack` a piece of the
// frame.
std::vector<std::string_view> SplitMTextLines(std::string_view text, double frameWidth,
                                              const std::function<double(std::string_view)>& width,
                                              double slack = 1.0);
// Rotation in tenths of a degree brought into 0..3599.
int NormalizedTenths(double tenths);
