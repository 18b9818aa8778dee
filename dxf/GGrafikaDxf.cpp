// The DXF import steps of the drawing and the import of one file.

#include "dxf/DxfImport.h"

#include "drawing/DrawingScale.h"
#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"
#include "drawing/ParallelRun.h"
#include "dxf/DxfToElements.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace {

DxfReadParams ReadParams(const DxfImport& im)
{
    DxfReadParams params;
    params.BackgroundUnitFactor = im.Options.BackgroundUnitFactor;
    params.DxfWeightUnit = im.Linetypes.DxfWeightUnit;
    params.BudgetBytes = im.Options.BudgetBytes;
    return params;
}

// The read's buffer and what it took, or its message.
void TakeRead(DxfImport& im, DxfReadResult&& r)
{
    im.Warnings = r.Warnings;
    if (!r.Ok || !r.Buffer)
        throw DxfImportError(r.Error.isEmpty() ? QString::fromUtf8("Błąd odczytu grafiki DXF") : r.Error,
                             r.Budget.over());
    im.Budget = r.Budget;
    im.LeftOutKinds = r.Buffer->LeftOut;
    im.Buffer = std::move(r.Buffer);
}

} // namespace

void CzytajDXF(GGrafika&, DxfImport& im, const QString& fileName)
{
    TakeRead(im, ReadDxfFile(fileName, ReadParams(im), im.Options.ReadLinetypes ? &im.Linetypes : nullptr));
}

namespace {

// The buffer's entities become staged elements, or with takeOver the
// drawing's own (taken over on the crew when there is one), its extents set
// and the buffer released.
void ConvertBuffer(GGrafika& g, DxfImport& im, bool takeOver, WorkCrew* crew = nullptr)
{
    if (!im.Buffer)
        return;
    auto overBudget = [&] {
        g.Imported.clear();
        im.Buffer.reset();
        return DxfImportError(DxfBudgetMessage(im.Budget.Limit), true);
    };
    // What painting the drawing once adds, charged before the elements are
    // made: one element an entity, those beyond once they are made.
    const std::size_t entities = im.Buffer->Entities.total();
    if (!im.Budget.take(entities * DxfPaintBytesPerElement))
        throw overBudget();
    ValidateDxfExtents(*im.Buffer);
    DxfConvertOptions o;
    o.TextHeightFactor = im.Options.TextHeightFactor;
    o.SheetUnitsPerPixel = im.Options.SheetUnitsPerPixel;
    o.ReleaseConverted = true;
    // The take-over measures the texts again: it finds their widths there.
    TextWidthCache widths(o.MeasuredTextChars, DxfTextWidthCacheBytesFor(im.Budget.Limit),
                          DxfTextWidthCharge(im.Budget));
    o.TextWidths = &widths;
    const DPunkt extMin = im.Buffer->ExtMin;
    std::size_t hatches = 0;
    DxfConvertNotes notes;
    if (!ConvertDxfEntities(*im.Buffer, im.Linetypes, g.Imported, o, &im.Budget, &hatches, &notes))
        throw overBudget();
    im.LeftOut = im.Buffer->Overflowed;
    im.Warnings << DxfConvertNotesMessages(notes);
    // CAD lays a hatch behind its boundary: the fills go beneath the rest of
    // the drawing, so that no fill hides its line work or texts.
    if (hatches > 0 && hatches < g.Imported.size())
        std::rotate(g.Imported.begin(), g.Imported.end() - std::ptrdiff_t(hatches), g.Imported.end());
    if (const std::size_t made = g.Imported.size(); made > entities
        && !im.Budget.take((made - entities) * DxfPaintBytesPerElement))
        throw overBudget();
    if (takeOver) {
        im.Buffer.reset();
        const TextWidthCache::Use use(widths);
        g.PrzepiszDXF(extMin, im.Options.SheetUnitsPerPixel, crew);
    }
}

} // namespace

void OdpiszOdDXF(GGrafika& g, DxfImport& im) { ConvertBuffer(g, im, false); }

void PrzepiszDXF(GGrafika& g, DxfImport& im)
{
    const DPunkt extMin = im.Buffer ? im.Buffer->ExtMin : DPunkt{};
    // Only the origin is needed from here on; the buffer's memory serves the elements.
    im.Buffer.reset();
    g.PrzepiszDXF(extMin, im.Options.SheetUnitsPerPixel);
}

namespace {

// ObetnijMinimum and the centres in one walk over the elements, each
// element's points shifted, bounded and averaged while they are at hand.
void ShiftToOrigin(GGrafika& g, WorkCrew& crew)
{
    const double dx = g.Min.x > 0 ? g.Min.x : 0.0, dy = g.Min.y > 0 ? g.Min.y : 0.0;
    const bool shift = (dx != 0 || dy != 0) && std::isfinite(dx) && std::isfinite(dy);
    // Each element alone: spread over the crew.
    RunInParts(&crew, g.Elements.size(), 8192, [&](std::size_t from, std::size_t to) {
        std::vector<DPunkt> scratch;
        for (std::size_t i = from; i < to; ++i) {
            GElement& e = g.Elements[i];
            if (shift && !e.Points.empty()) {
                // A rounded rectangle's point 2 is a size, not a position.
                const std::size_t high = e.Points.size() - 1;
                const std::size_t n = e.Kind == ekRoundRect ? std::min<std::size_t>(1, high) : high;
                e.Points.translate(-dx, -dy, n + 1);
                const DPunkt* p = e.Points.read(scratch);
                e.UpdateBounds(p);
                e.UpdateCentre(p);
            } else if (shift || e.Kind == ekEllipse || e.Kind == ekText) {
                e.UpdateCentre();
            }
            // Other unmoved points keep the mean the take-over found of them.
        }
    });
    if (!g.Elements.empty() && (dx != 0 || dy != 0)) {
        // The extents move with the points.
        g.Min.x -= dx; g.Min.y -= dy;
        g.Max.x -= dx; g.Max.y -= dy;
        g.Centre.x -= dx; g.Centre.y -= dy;
        g.Width = nearest(g.Max.x);
        g.Height = nearest(g.Max.y);
    }
}

// Leaves out the elements for which `out` holds, keeping the order of the
// rest, and works the extents out again when any went; how many went.
template <class Out> std::size_t LeaveOut(GGrafika& g, WorkCrew& crew, Out out)
{
    // Mostly none goes: looked for on the crew first.
    std::atomic<bool> any{false};
    RunInParts(&crew, g.Elements.size(), 16384, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && !any.load(std::memory_order_relaxed); ++i)
            if (out(g.Elements[i]))
                any = true;
    });
    if (!any)
        return 0;
    const auto kept = std::remove_if(g.Elements.begin(), g.Elements.end(), out);
    const std::size_t gone = std::size_t(g.Elements.end() - kept);
    if (gone == 0)
        return 0;
    g.Elements.erase(kept, g.Elements.end());
    if (g.Elements.empty()) {
        g.Min = g.Max = g.Centre = DPunkt{};
        g.Width = g.Height = 0;
    } else {
        g.UstalMinMax();
    }
    return gone;
}

// The elements far out of the scale of the rest.
std::size_t LeaveOutFarOutOfScale(GGrafika& g, WorkCrew& crew)
{
    DrawingScale scale(g.Elements.size());
    ScaleBox box;
    for (const GElement& e : g.Elements)
        if (ElementScaleBox(e, box))
            scale.offer(box);
    scale.finish();
    return LeaveOut(g, crew, [&](const GElement& e) {
        ScaleBox b;
        return ElementScaleBox(e, b) && scale.far(b);
    });
}

// A few strays far beyond the spread of the rest (a line at the origin of a
// plan in national grid coordinates) would leave the rest a dot in the fit.
std::size_t LeaveOutStrays(GGrafika& g)
{
    StrayFinder strays(g.Elements.size());
    ScaleBox box;
    for (const GElement& e : g.Elements)
        if (ElementScaleBox(e, box))
            strays.offer(box);
    strays.finish();
    for (std::size_t i = 0; i < g.Elements.size(); ++i)
        if (ElementScaleBox(g.Elements[i], box))
            strays.judge(i, box);
    const std::vector<std::size_t> out = strays.strays();
    if (out.empty())
        return 0;
    std::size_t kept = 0, next = 0;
    for (std::size_t i = 0; i < g.Elements.size(); ++i) {
        if (next < out.size() && out[next] == i) {
            ++next;
            continue;
        }
        if (kept != i)
            g.Elements[kept] = std::move(g.Elements[i]);
        ++kept;
    }
    g.Elements.erase(g.Elements.begin() + std::ptrdiff_t(kept), g.Elements.end());
    g.UstalMinMax();
    return out.size();
}

} // namespace

QString LeftOutElementsMessage(std::size_t count)
{
    return QString::fromUtf8("Pominięto elementy rysunku leżące daleko poza skalą reszty rysunku lub poza zakresem "
                             "współrzędnych pliku projektu (liczba: %1).")
        .arg(qulonglong(count));
}

QString LeftOutKindsMessage(const DxfLeftOut& l)
{
    if (l.empty())
        return {};
    QStringList lines{QString::fromUtf8("Pominięto obiekty rysunku, których import nie obsługuje:")};
    // By name, those without one last.
    std::vector<std::pair<std::string, std::size_t>> kinds = l.Kinds;
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
        return a.first.empty() != b.first.empty() ? b.first.empty() : a.first < b.first;
    });
    for (const auto& [word, n] : kinds)
        lines << QString::fromUtf8("%1 (liczba: %2)")
                     .arg(word.empty() ? QString::fromUtf8("inne obiekty") : QString::fromLatin1(word.c_str()))
                     .arg(qulonglong(n));
    if (l.TooDeep != 0)
        lines << QString::fromUtf8("bloki wstawione w bloki głębiej niż %1 poziomów (liczba wstawień: %2)")
                     .arg(DxfMaxBlockNesting)
                     .arg(qulonglong(l.TooDeep));
    return lines.join(QLatin1Char('\n'));
}

QString DxfImportNotices(const DxfImport& im, bool withWarnings)
{
    QStringList notices;
    if (withWarnings)
        notices << im.Warnings;
    if (im.LeftOut != 0)
        notices << LeftOutElementsMessage(im.LeftOut);
    if (const QString kinds = LeftOutKindsMessage(im.LeftOutKinds); !kinds.isEmpty())
        notices << kinds;
    return notices.join(QStringLiteral("\n\n"));
}

namespace {

// The steps of ReadDxfDrawing after the read.
GGrafika DrawingOfRead(DxfImport& im, bool shiftToOrigin)
{
    GGrafika g;
    g.Inicjuj();
    WorkCrew crew(PaintThreads() - 1);
    // OdpiszOdDXF and PrzepiszDXF, the take-over spread over the cores.
    ConvertBuffer(g, im, true, &crew);
    // An element far out of the scale of the rest would make the drawing a
    // dot in the fit; it is judged before the shift, which the rest decides.
    im.LeftOut += LeaveOutFarOutOfScale(g, crew);
    im.LeftOut += LeaveOutStrays(g);
    if (shiftToOrigin)
        ShiftToOrigin(g, crew);

    // What the project file cannot hold (where it would be saved) is not
    // shown either: what is shown is what is saved.
    if (const std::size_t n = LeaveOut(g, crew, [](const GElement& e) { return !FitsElementFiles(e); })) {
        im.LeftOut += n;
        if (shiftToOrigin)
            ShiftToOrigin(g, crew);
    }
    return g;
}

} // namespace

GGrafika ReadDxfDrawing(const QString& fileName, DxfImport& im, bool shiftToOrigin)
{
    // The points of the drawing come from huge-page chunks.
    const PointList::BulkScope bulk;
    TakeRead(im, ReadDxfFile(fileName, ReadParams(im), im.Options.ReadLinetypes ? &im.Linetypes : nullptr));
    return DrawingOfRead(im, shiftToOrigin);
}

GGrafika ReadDxfDrawingData(std::string_view data, DxfImport& im, bool shiftToOrigin)
{
    const PointList::BulkScope bulk;
    TakeRead(im, ReadDxfBuffer(data, ReadParams(im), im.Options.ReadLinetypes ? &im.Linetypes : nullptr));
    return DrawingOfRead(im, shiftToOrigin);
}
