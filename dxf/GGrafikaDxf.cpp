// The DXF import steps of the drawing.

#include "drawing/GGrafika.h"
#include "dxf/DTempDxf.h"
#include "dxf/DxfToElements.h"

#include <system_error>
#include <thread>

namespace {

// Entities from which on the buffer is freed on a helper thread.
constexpr std::size_t kFreeOnHelper = 20000;

} // namespace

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
    // Only the origin is needed from here on. Freeing a large buffer takes a
    // while and the take-over allocates next to nothing, so a helper thread
    // frees it meanwhile.
    std::shared_ptr<DTempDxf> buffer = std::move(DxfBuffer);
    std::thread freeing;
    if (buffer && buffer->Entities.total() >= kFreeOnHelper) {
        try {
            freeing = std::thread([b = std::move(buffer)]() mutable { b.reset(); });
        } catch (const std::system_error&) {
            // No thread: freed right here.
        }
    }
    buffer.reset();
    struct Join {
        std::thread& t;
        ~Join()
        {
            if (t.joinable())
                t.join();
        }
    } join{freeing};
    PrzepiszDXF(extMin, sheetUnitsPerPixel);
}
