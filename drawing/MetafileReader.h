#pragma once
// Windows metafiles (placeable or plain) read into a drawing: CzytajWMF stages
// one element per drawing record in GGrafika::Imported, drawn with the pen,
// brush and font the records before it created; PrzepiszWMF turns the staged
// elements into the drawing's own, in sheet units.
//
// Words are little-endian; coordinates and heights are signed. The metafile's
// y axis points down, so every y is stored as the drawing's Height (the window
// extent's y) minus the value read. Reading stops at the end record, at a
// record of fewer than three words and at one that runs past the end of the
// file; a record whose counts or strings do not fit its own size makes no
// element. The window origin is not applied.

#include "drawing/GGrafika.h"
#include "drawing/Limits.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Start of a placeable metafile, little-endian.
inline constexpr std::uint32_t WmfPlaceableKey = 0x9AC6CDD7;
// Where the records begin after the placeable header plus the metafile
// header, and after the metafile header alone.
inline constexpr std::size_t WmfPlaceableRecordStart = 40;
inline constexpr std::size_t WmfPlainRecordStart = 18;

// Elements made by the last read.
extern std::int32_t WmfElementCount;

// Attributes the records select, in force for the elements that follow.
struct GObiekt {
    int PenStyle = lsSolid;       // TLineStyle
    int PenWidth = 1;
    TColor PenColor = 0;
    int BrushStyle = fsClear;     // TFillStyle
    TColor BrushColor = 0xFFFFFF;
    QString FontName;
    int Escapement = 0;           // tenths of a degree, 0 .. 3599
    int Orientation = 0;
    int FontHeight = 0;           // cell height, metafile units
    int FontWidth = 0;
    int Weight = 0;
    int Underline = 0;
    int StrikeOut = 0;
    int Italic = 0;
    int CharSet = 0;
    TColor TextColor = 0;
};

// The text height of a font record's height word. A negative word gives a
// character height, enlarged by 1.2 to the cell height; a positive word is the
// cell height itself; 0 stays 0.
int WmfFontHeight(std::int16_t heightWord);

// Reads the metafile into Imported (replacing what it held) and sets
// WmfElementCount, and Width and Height from a window extent record. Throws
// FileFormatError, with the drawing unchanged, when the file cannot be read or
// would pass WmfMemoryBudget.
void CzytajWMF(GGrafika& g, const QString& fileName);
void CzytajWMFBytes(GGrafika& g, std::string_view bytes);

// Replaces Elements by the staged elements converted with the scale
// sheetUnitsPerPixel / backgroundUnitFactor: rectangles get four corners,
// ellipses their outline (EllipseOutlinePoints), arcs the outline from the start radial
// counter-clockwise to the end radial (a whole turn when the two meet), texts
// turn with their orientation. Then Imported is emptied and a positive
// minimum of the extents is shifted to 0 (points and the centres of the
// shapes that keep one); the extents are those of the shifted drawing.
void PrzepiszWMF(GGrafika& g, double sheetUnitsPerPixel = DefaultSheetUnitsPerPixel,
                 double backgroundUnitFactor = 10.0);
