#pragma once
// DXF output: one entity per element, and whole files made from the template
// "DXF.txt" (copied up to its line "KONIECPLIKU", with $EXTMAX and $HANDSEED
// replaced), then the ENTITIES section. Output is code page 1250 with CR LF.

#include "drawing/Colors.h"
#include "drawing/GGrafika.h"
#include "drawing/TextIO.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* DxfTemplateFileName = "DXF.txt";
inline constexpr std::string_view DxfTemplateEndMarker = "KONIECPLIKU";
// Handle counters the exports start from.
inline constexpr std::int32_t ProfileDxfHandleStart = 1300;
inline constexpr std::int32_t SelectionDxfHandleStart = 2000;

// The last entity handle given out; each entity takes the next value.
extern std::int32_t DxfHandleCounter;

// DXF colour number of a 0x00BBGGRR colour by exact match; 7 when not in the table.
std::uint8_t ColorToAci(TColor color);
// Pixels of line width as a standard DXF lineweight (hundredths of a millimetre).
int DxfLineweight(int lineWidth);
// Upper-case hexadecimal without leading zeros.
std::string DxfHandleText(std::uint32_t handle);

// Appends one entity per element of the drawing, in list order; kinds without
// an entity, elements without the points their kind needs and ellipses of no
// size are skipped and use no handle. Texts are written in code page 1250,
// characters outside it as the escape \U+XXXX.
void DopiszDoDXF(const GGrafika& g, LineWriter& out, std::int32_t& handleCounter,
                 double xOffset = 0.0, double yOffset = 0.0);

// The extents a file's header gives, sheet units: $EXTMAX the largest x and
// y, $EXTMIN the smallest when one of them lies below 0 (otherwise the
// template's own $EXTMIN stays as it is).
struct DxfExtents {
    double MaxX = 0.0;
    double MaxY = 0.0;
    double MinX = 0.0;
    double MinY = 0.0;
};

// The whole file from template bytes: $EXTMAX becomes (MaxX / 10, MaxY / 10),
// $EXTMIN (MinX / 10, MinY / 10) when either is below 0, $HANDSEED handleSeed,
// then ENTITIES, ENDSEC and EOF. Throws FileFormatError when the template
// lacks a marker (nothing is produced).
std::string ComposeDxfFromTemplate(std::string_view templateBytes, const GGrafika& g, const DxfExtents& extents,
                                   std::int64_t handleSeed, std::int32_t& handleCounter);

// The same from the template file to a file written safely. On failure
// (false) the output is not created or left as it was, the counter keeps its
// value and `error` tells why.
bool WriteDxfFromTemplate(const QString& templatePath, const QString& fileName, const GGrafika& g,
                          const DxfExtents& extents, std::int64_t handleSeed, std::int32_t& handleCounter,
                          QString* error = nullptr);

// The profile DXF export: template from programDir, the profile extents
// (ComputeProfileExtents first), seed DxfHandleCounter + element count + 1.
// The caller sets DxfHandleCounter (ProfileDxfHandleStart) before; on return
// it holds the last handle written.
bool ExportProfileDxf(const QString& fileName, const QString& programDir, const GGrafika& profileDrawing,
                      const DxfExtents& profileExtents, QString* error = nullptr);
