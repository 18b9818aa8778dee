#pragma once
// DXF entities of a parse buffer turned into drawing elements.

#include "drawing/GElement.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

#include <vector>

// No colour: fill colour of the closed shapes the import leaves unfilled.
inline constexpr TColor DxfNoColor = 0x1FFFFFFF;

struct DxfConvertOptions {
    double TextHeightFactor = 0.7; // DxfTextHeightFactor
};

// Module state of the import (one import at a time): the line-type table the
// DXF route reads before the entities, and the conversion options.
DxfLinetypes& DxfImportLinetypes();
DxfConvertOptions& DxfImportOptions();
// Messages of the last CzytajDXF that went on (a malformed value, ...).
QStringList& DxfImportWarnings();

// A read that cannot go on; Message is the text to show.
class DxfImportError : public std::runtime_error {
public:
    explicit DxfImportError(const QString& message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

class GGrafika;
// GGrafika.CzytajDXF that also reads the file's LTYPE table into `linetypes`
// on the way, when given (the table is replaced only when the file has one).
void ReadDxfIntoDrawing(GGrafika& drawing, const QString& fileName, double unitFactor, DxfLinetypes* linetypes);

// Box of the entities' geometry (scaled coordinates); false when there is none.
bool DxfEntityExtents(const DTempDxf& buffer, DPunkt& min, DPunkt& max);
// Keeps the header extents when they are finite, ordered, hold the entities
// and are not absurdly larger than them; otherwise puts the entities' box there.
void ValidateDxfExtents(DTempDxf& buffer);

// Appends the elements of every supported entity to `out` in the import's
// order (LINE ... ARC, then TEXT, MTEXT, HATCH). Writes the results of the
// MTEXT and HATCH conversions and the spline working fields into `buffer`.
void ConvertDxfEntities(DTempDxf& buffer, DxfLinetypes& linetypes, std::vector<GElement>& out,
                        const DxfConvertOptions& options = {});

// Pieces of the conversion, for tests.
// Points of a polyline's vertices with bulged segments replaced by 12 chords.
std::vector<DPunkt> PolylineOutline(const std::vector<DPunkt>& vertices);
// The lines of an MTEXT after the format codes are gone: cut at "\P" and where
// a line runs past the frame width.
std::vector<std::string> SplitMTextLines(const std::string& text, double height, double frameWidth,
                                         double textHeightFactor);
// Rotation in tenths of a degree brought into 0..3599.
int NormalizedTenths(double tenths);
