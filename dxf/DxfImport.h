#pragma once
// The DXF import as one object: its options, the line types of the file, its
// memory budget and the parse buffer, from the file to the drawing. The
// DXF steps of GGrafika are declared here.

#include "drawing/GGrafika.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfLinetypes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>
#include <stdexcept>

struct DxfImportOptions {
    double BackgroundUnitFactor = 10.0;
    double TextHeightFactor = 0.7; // DxfTextHeightFactor
    double SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    // The DXF route reads the file's LTYPE table; the PDF route does not.
    bool ReadLinetypes = true;
    // Bytes the import may take; 0: DxfImportBudget of the file's size.
    std::size_t BudgetBytes = 0;
};

// A read that cannot go on; Message is the text to show.
class DxfImportError : public std::runtime_error {
public:
    explicit DxfImportError(const QString& message, bool overBudget = false)
        : std::runtime_error(message.toStdString()), Message(message), OverBudget(overBudget) {}
    QString Message;
    bool OverBudget; // the drawing would take more memory than the import may
};

class DxfImport {
public:
    explicit DxfImport(const DxfImportOptions& options = {}) : Options(options) {}

    DxfImportOptions Options;
    DxfLinetypes Linetypes;
    DxfBudget Budget;                 // what the import has taken so far
    QStringList Warnings;             // messages of a read that went on
    std::size_t LeftOut = 0;          // elements ReadDxfDrawing left out (overflowed, far out of scale, strays, or beyond the files)
    DxfLeftOut LeftOutKinds;          // entities the read left out, by kind
    std::unique_ptr<DTempDxf> Buffer; // from CzytajDXF to PrzepiszDXF
};

// Reads the file into the import's buffer (line types
// first when the options say so). Throws DxfImportError.
void CzytajDXF(GGrafika& drawing, DxfImport& import, const QString& fileName);
// The buffer's entities become elements of the
// drawing's staging list. Throws DxfImportError when the budget is spent.
void OdpiszOdDXF(GGrafika& drawing, DxfImport& import);
// The staged elements become the drawing's, shifted by
// the header's minimum; the buffer is released.
void PrzepiszDXF(GGrafika& drawing, DxfImport& import);

// A DXF file through every step into a new drawing. Elements far out of the
// scale of the rest, a few strays far beyond the spread of the rest
// (drawing/DrawingScale.h), and those the project file could not hold, are
// left out (counted in LeftOut). `shiftToOrigin` moves a positive minimum to 0 and
// recomputes the centres (the DXF route). Throws DxfImportError (or std::bad_alloc).
GGrafika ReadDxfDrawing(const QString& fileName, DxfImport& import, bool shiftToOrigin);
// The same over a file's bytes held in memory.
GGrafika ReadDxfDrawingData(std::string_view data, DxfImport& import, bool shiftToOrigin);
// The warning that names how many elements were left out.
QString LeftOutElementsMessage(std::size_t count);
// The warning that names the entities left out, a line a kind with its
// count (empty when none was).
QString LeftOutKindsMessage(const DxfLeftOut& leftOut);
// All an import has to tell of a drawing it made, in one message (empty when
// there is nothing): the read's warnings when asked, then what was left out.
QString DxfImportNotices(const DxfImport& import, bool withWarnings);
