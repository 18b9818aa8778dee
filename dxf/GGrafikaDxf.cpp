// The DXF import steps of the drawing.

#include "drawing/GGrafika.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfToElements.h"

void GGrafika::CzytajDXF(const QString& fileName, double backgroundUnitFactor)
{
    DxfReadParams params;
    params.BackgroundUnitFactor = backgroundUnitFactor;
    params.DxfWeightUnit = DxfImportLinetypes().DxfWeightUnit;
    DxfReadResult r = ReadDxfFile(fileName, params);
    DxfImportWarnings() = r.Warnings;
    if (!r.Ok || !r.Buffer)
        throw DxfImportError(r.Error.isEmpty() ? QString::fromUtf8("Błąd odczytu grafiki DXF") : r.Error);
    DxfBuffer = std::shared_ptr<DTempDxf>(std::move(r.Buffer));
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
    PrzepiszDXF(extMin, sheetUnitsPerPixel);
}
