// The DXF import steps of the drawing.

#include "drawing/GGrafika.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfToElements.h"

void ReadDxfIntoDrawing(GGrafika& g, const QString& fileName, double unitFactor, DxfLinetypes* linetypes)
{
    DxfReadParams params;
    params.BackgroundUnitFactor = unitFactor;
    params.DxfWeightUnit = linetypes ? linetypes->DxfWeightUnit : DxfImportLinetypes().DxfWeightUnit;
    DxfReadResult r = ReadDxfFile(fileName, params, linetypes);
    DxfImportWarnings() = r.Warnings;
    if (!r.Ok || !r.Buffer)
        throw DxfImportError(r.Error.isEmpty() ? QString::fromUtf8("Błąd odczytu grafiki DXF") : r.Error);
    g.DxfBuffer = std::shared_ptr<DTempDxf>(std::move(r.Buffer));
}

void GGrafika::CzytajDXF(const QString& fileName, double backgroundUnitFactor)
{
    ReadDxfIntoDrawing(*this, fileName, backgroundUnitFactor, nullptr);
}

void GGrafika::OdpiszOdDXF()
{
    if (!DxfBuffer)
        return;
    ValidateDxfExtents(*DxfBuffer);
    ConvertDxfEntities(*DxfBuffer, DxfImportLinetypes(), Imported, DxfImportOptions());
}

void GGrafika::PrzepiszDXF(double sheetUnitsPerPixel)
{
    const DPunkt extMin = DxfBuffer ? DxfBuffer->ExtMin : DPunkt{};
    // Only the origin is needed from here on; the buffer's memory serves the elements.
    DxfBuffer.reset();
    PrzepiszDXF(extMin, sheetUnitsPerPixel);
}
