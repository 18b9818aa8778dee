#pragma once
// Element blocks: the text form of a drawing's element list, one value per
// line (CR LF, UTF-8). The records are shared with the project file, whose
// "Teren" and "Podklad" sections use the dash-carrying layouts.
//
// Readers build into fresh objects and hand them over only when the whole
// block was read; a failure throws FileFormatError and changes nothing.

#include "drawing/GElement.h"
#include "drawing/Limits.h"
#include "drawing/GGrafika.h"
#include "drawing/TextIO.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// Record layouts.
enum class ElementRecordLayout {
    Block,              // part by kind, no dash data (the qgf file and DopiszDoPRO)
    ProjectBackground,  // dash data, part by kind, no points for ellipses
    ProjectTerrain,     // dash data, arc radius and layer name for every kind
};

// Counts and indices (elements, points, dash entries) are read and written at
// full width; a reader refuses a count the rest of its file cannot hold or
// whose memory would pass the reader's budget (LineReader::requireCount).

inline constexpr std::string_view BlockElementsMarker = "Elementy";
inline constexpr std::string_view BlockNoElementsMarker = "Brak elementów";
inline constexpr std::string_view BlockPointsMarker = "Punkty";
inline constexpr std::string_view BlockNoPointsMarker = "Brak punktów";

// Style codes as stored in the files, and their reading back.
std::uint32_t LineStyleFileCode(int lineStyle);
int LineStyleFromFileCode(std::int64_t code);
std::uint32_t FillStyleFileCode(int fillStyle);
int FillStyleFromFileCode(std::int64_t code);

// Fewest points an element of this kind needs when it has points at all.
int MinimumPointsForKind(int kind);

// The outline of an ellipse (EllipseOutlinePoints points) from its centre, radii and angle.
void RebuildEllipseOutline(GElement& e);

// Whether every value of the element fits the records as they are written:
// coordinates, centre, radii and arc radius within MaxFileCoordinate (beyond
// it the writer would clamp them), byte and 16-bit attributes within their
// range (beyond it the writer refuses them). What is imported must fit, so
// that what is shown is what is saved.
bool FitsElementFiles(const GElement& e);

// One record. Throws FileFormatError when a value does not fit its field (a
// byte or 16-bit attribute out of range); it is never cut to its low bits.
void WriteElementRecord(LineWriter& out, const GElement& e, ElementRecordLayout layout);
// One record into a new element with every field zero (as the file leaves it),
// completed as the layout asks (ellipse outline, text height and fill), a
// joint mark with its centre at its first point.
GElement ReadElementRecord(LineReader& in, ElementRecordLayout layout);

// "Elementy", the highest index and the records, or "Brak elementów".
void WriteElementList(LineWriter& out, const std::vector<GElement>& elements, ElementRecordLayout layout);
// Reads the records after "Elementy" (highest index first). With allowEmptyIndex
// a highest index of -1 gives no elements.
std::vector<GElement> ReadElementRecords(LineReader& in, ElementRecordLayout layout, bool allowEmptyIndex);

// ---- the drawing's operations

// Writes the drawing's block as a file of its own (qgf); false when the file
// cannot be written (the old file then stays as it was).
bool ZapiszMGF(const GGrafika& g, const QString& fileName, QString* error = nullptr);
std::string ElementBlockBytes(const GGrafika& g);
// Reads a qgf file into the drawing's element list. A head other than
// "Elementy" reads nothing and returns false; errors throw FileFormatError.
bool CzytajMGF(GGrafika& g, const QString& fileName);
bool CzytajMGFBytes(GGrafika& g, std::string_view bytes);

// Appends the drawing's block to an open project-type text.
void DopiszDoPRO(const GGrafika& g, LineWriter& out);
// Clears the drawing and reads a block at the reader's position; a dash line
// style gets the pattern 15, 5 with offset 1.
void OdpiszOdPRO(GGrafika& g, LineReader& in);

// ---- the older layouts

// Older qgf record layout (layer name replaced by "Warstwa", centres from points).
bool CzytajMGFold(GGrafika& g, const QString& fileName);
bool CzytajMGFoldBytes(GGrafika& g, std::string_view bytes);
// Older project block layout.
void OdpiszOdPROold(GGrafika& g, LineReader& in);
// The block without labelled rectangles and with the shorter closed-shape parts.
bool PodkladMGF(const GGrafika& g, const QString& fileName, QString* error = nullptr);
std::string PodkladMGFBytes(const GGrafika& g);
// The third record layout.
bool CzytajMCF(GGrafika& g, const QString& fileName);
bool CzytajMCFBytes(GGrafika& g, std::string_view bytes);
