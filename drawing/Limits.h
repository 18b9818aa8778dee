#pragma once
// The caps of the drawing library: counts, sizes and budgets that bound what
// a file or an input can make it do. Related values are derived here from one
// another.

#include <cstddef>
#include <cstdint>

// ---- elements
// Points of one element the DXF import makes: it splits a longer line into
// consecutive elements and simplifies a closed outline or a fill to fit; only a
// fill joined with its islands keeps more, when the walks between them alone
// are more. No reader refuses more: the project and element-block readers take
// any number within their memory budget, and the painters, the hit tests and
// the bridges of a fill take any number.
inline constexpr int MaxElementPoints = 65536;
// Most segments of one arc or circle outline (even), so that its points fit one element.
inline constexpr std::int64_t MaxOutlineSegments = (std::int64_t(MaxElementPoints) - 1) / 2 * 2;
// Radii beyond this give no arc.
inline constexpr long double MaxArcRadius = 1.0e9L;
// How often RecalcArcs nudges the middle point (0.1 to the right each time)
// before it gives an arc up.
inline constexpr int MaxArcRecalcRetries = 100;

// ---- memory of the machine
// One read or import of an outside file may take at most this share of the
// physical memory (the rest is the system's and the other programs').
inline constexpr std::size_t MachineMemoryShareDivisor = 2;
// The share when the system does not tell its memory.
inline constexpr std::size_t UnknownMachineMemoryShare = std::size_t(1) << 30;

// ---- files the readers open: regular files only, each up to its size
// Element-block (qgf) files.
inline constexpr std::size_t MaxDrawingFileBytes = std::size_t(1) << 30;
// Files the program keeps in its folder: the DXF template, the translations.
inline constexpr std::size_t MaxResourceFileBytes = std::size_t(1) << 20;

// ---- element-block and project files
// Memory the line readers may fill from one input, counted before they
// allocate; never more than the machine's share (LineReader::MemoryLimit).
inline constexpr std::size_t MaxReadMemory = std::size_t(4) << 30;
// Geometry beyond this many sheet units is refused as absurd (doubles stop
// holding whole sheet units exactly not far above it).
inline constexpr double MaxFileCoordinate = 1e15;

// ---- metafiles
// String bytes a staged text reads at most, and the characters it keeps
// (the last byte is the terminator).
inline constexpr int WmfMaxTextBytes = 64;
inline constexpr int WmfMaxTextChars = WmfMaxTextBytes - 1;
// Memory the staged and converted elements of one read may take; a metafile
// that would take more is refused.
inline constexpr std::size_t WmfMemoryBudget = std::size_t(256) << 20;
// Largest metafile read: every record stages at most one element, which
// takes more than the record's bytes.
inline constexpr std::size_t MaxMetafileBytes = WmfMemoryBudget / 4;
// Segments of an arc or a pie: one per 0.1 radian of its span, within these.
inline constexpr int WmfMinArcSegments = 4;
inline constexpr int WmfMaxArcSegments = 64;  // a whole turn at 0.1 radian steps, made even

// ---- scale of a drawing
// An element reaching this many times farther from the centre of a drawing
// than its elements do (the median of their reaches, at least MinScaleReach
// sheet units) is far out of the drawing's scale: a stray coordinate of
// 1e300 or a text 1e30 high, never a site plan's stray point at the origin of
// its grid (some ten thousand times the plan's size).
inline constexpr double FarOutOfScaleFactor = 1e6;
inline constexpr double MinScaleReach = 1e3;
// The scale is judged from at most this many elements, spread over the drawing.
inline constexpr std::size_t MaxScaleSamples = 4096;
// Strays: a few elements lying wholly beyond StrayFactor times the spread of
// the rest, away from all of it (a line at the origin of a plan in national
// grid coordinates, thousands of times the plan's size away); at most
// MaxStrayElements of them and one in StrayShareDivisor of the elements, or
// one in a drawing of at least MinStrayDrawing elements (a plan of 40 parcels
// and a line at its grid's origin). A key plan beside its detail lies a few
// times the detail's size away.
inline constexpr double StrayFactor = 100.0;
inline constexpr std::size_t MaxStrayElements = 16;
inline constexpr std::size_t StrayShareDivisor = 100;
// The spread: of the 5th to the 95th percentile of the boxes' edges, so that
// strays, no more than one in a hundred, cannot widen it.
inline constexpr double StraySpreadQuantile = 0.05;
// The fewest elements whose spread leaves one element out at each side (the
// 5th percentile of 20 edges is the second lowest): below it a lone far
// element widens the spread to take it in, and nothing is a stray.
inline constexpr std::size_t MinStrayDrawing = 20;
static_assert(std::size_t(StraySpreadQuantile * double(MinStrayDrawing)) >= 1);

// ---- texts
// Bytes (UTF-8) of one text that the readers keep; the rest is cut, between
// two characters: the 16 bits the project reader keeps of its counts. A DXF
// value holds at most 2049 bytes, so only an MTEXT beyond 64 KB is cut, and a
// hostile text cannot make the measuring and painting of texts take without end.
inline constexpr std::size_t MaxTextBytes = 65535;

// ---- painting texts
// Memory of the cache of text pictures; one picture takes at most an eighth.
inline constexpr std::ptrdiff_t TextCacheBytes = std::ptrdiff_t(64) * 1024 * 1024;
inline constexpr std::ptrdiff_t MaxTextPictureBytes = TextCacheBytes / 8;
// Largest font size the glyph renderer is trusted with.
inline constexpr double MaxFontPixels = 512.0;

// ---- shapes handed to Qt
// Qt's painting code takes the memory of a shape's path and outline without
// checking it (a failed allocation crashes there): shapes are handed over in
// pieces of bounded memory where they may be cut (solid lines), and before a
// larger shape the memory it may take, these many bytes a point, is asked for
// here, where running out is told by std::bad_alloc.
inline constexpr int QtLinesPerCall = 256;
inline constexpr std::size_t QtBytesPerShapePoint = 128;
inline constexpr int QtShapePointsChecked = 16;
// The same for the layout of a text (measured or painted), a character.
inline constexpr std::size_t QtBytesPerTextChar = 256;
inline constexpr int QtTextCharsChecked = 16;
// The end of a PDF document embeds its fonts, which Qt does in blocks of up
// to some hundred kilobytes taken unchecked: this much is asked for first.
inline constexpr std::size_t QtDocumentEndBytes = std::size_t(2) << 20;

// ---- fills crowded on the pixel rows
// A fill is laid by the scanline fill when Qt's rasterizer would walk more
// than this many cells a device row on average, and more than the floor in
// all (an ordinary fill walks far fewer; a few rows along a long edge are
// below the floor).
inline constexpr double CrowdedRowWork = double(1 << 17);
inline constexpr double CrowdedMinWork = double(1 << 25);
// Pixels of the device one strip of that fill covers at most: its coverage
// and the picture laid with the brush are this big, whatever the device.
inline constexpr std::int64_t CrowdedFillStripPixels = std::int64_t(1) << 21;
