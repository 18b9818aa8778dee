#include "model/ExecutionTable.h"

#include "drawing/Numbers.h"
#include "model/RodChain.h"

#include <algorithm>
#include <cmath>

namespace {

using F = RealField;

constexpr std::array<const char*, RealFieldCount> FieldNames = {
    "Real_Punkt",
    "Real_Celowa", "Real_Lata", "Real_Sonda", "Real_Wprawo", "Real_Wlewo",
    "Real_RzedTer", "Real_RzZerdzi", "Real_GlOdTer", "Real_GlOdWej", "Real_Odleg",
    "Real_RzedTerPor", "Real_RzZerdziPor", "Real_GlOdTerPor", "Real_GlOdWejPor", "Real_OdlegPor",
    "Real_RzedTerRoz", "Real_RzZerdziRoz", "Real_GlOdTerRoz", "Real_GlOdWejRoz", "Real_OdlegRoz",
    "Real_Nach", "Real_NachPor", "Real_NachRoz",
    "Real_Poprz", "Real_PoprzPor", "Real_PoprzRoz",
};

constexpr std::array<F, 5> Readings = {F::Celowa, F::Lata, F::Sonda, F::Wprawo, F::Wlewo};
constexpr int ColumnSize = 5;
constexpr int OwnToCounterpart = int(F::RzedTerPor) - int(F::RzedTer);
constexpr int OwnToDifference = int(F::RzedTerRoz) - int(F::RzedTer);

F offset(F field, int by) { return F(int(field) + by); }

QString valueText(double v) { return FormatFloat("0.00", v); }
// Inclinations are shown rising-positive, the negated slope.
QString inclinationText(double slope) { return FormatFloat("0.0", -slope); }

// A displayed text as a number (0 when it is none).
double shownValue(const QString& text)
{
    double v = 0.0;
    return TryStrToFloatAnySep(text, v) ? v : 0.0;
}

// Slope in per cent of a rod of the given length that drops by d.
double slopeOfDrop(double d, double rodLength)
{
    return 100.0 * d / std::sqrt(std::fabs(rodLength * rodLength - d * d));
}

const TOdcinek* rodNumbered(const RodLayer& layer, int number)
{
    const int i = FindRodIndexNumbered(layer, number);
    return i < 0 ? nullptr : layer[std::size_t(i)].get();
}

std::unique_ptr<TOdcinek> newAsBuiltRod(int number)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->LayerClass = std::uint16_t(TRodLayer::Realizacja);
    rod->StartNode.LayerClass = std::uint8_t(TRodLayer::Realizacja);
    rod->EndNode.LayerClass = std::uint8_t(TRodLayer::Realizacja);
    rod->PenWidth = 6;
    rod->Number = number;
    return rod;
}

bool onItsStart(const TOdcinek& rod)
{
    return rod.EndNode.X == rod.StartNode.X && rod.EndNode.Y == rod.StartNode.Y;
}

// Rod 1 entered with the entry row only (or undone back to it) still lies on
// the entry point: its row is still to be entered.
bool firstRodPending(const RodLayer& rods)
{
    return rods.size() == 1 && onItsStart(*rods[0]);
}

double comparedEntryElevation(const Document& doc, int layer)
{
    return layer == 1 ? doc.Settings.CorrectionEntryElevation : doc.Settings.DesignEntryElevation;
}

double comparedStartY(const Document& doc, int layer)
{
    return layer == 1 ? doc.Settings.CorrectionStartY : doc.Settings.DesignStartY;
}

// The first opening's choice: Korekta where it has an entry point.
int firstOpeningLayer(const Document& doc)
{
    return rodNumbered(doc.Project.CorrectionRods, 1) ? 1 : 0;
}

// Whether Enter at the entry row, compared with `layer`, would have placed
// the log's entry node where it is: x at the start of the layer's rod 1, y
// from the entry levels. The project file keeps node positions as integers
// and reals to the last bit, so only the rounding of y to a whole sheet unit
// needs room (and a little for the arithmetic).
bool givesEntryNode(const Document& doc, int layer, const TWezel& entry)
{
    const TOdcinek* first = rodNumbered(doc.Rods(layer), 1);
    if (!first)
        return false;
    const double y = (entry.EntryElevation - comparedEntryElevation(doc, layer)) / (doc.Settings.VerticalScale / 10000.0)
        + comparedStartY(doc, layer);
    return first->StartNode.X == entry.X && std::fabs(y - double(entry.Y)) <= 0.5 + 1e-6;
}

// The layer a log without a choice in this run is compared with: the one
// whose rod 1 gives its entry node; the first opening's choice where both
// or neither do (both: the as-built chain is the same either way).
int layerOfTheLog(const Document& doc)
{
    const RodLayer& rods = doc.Project.AsBuiltRods;
    if (rods.empty())
        return firstOpeningLayer(doc);
    const TWezel& entry = rods[0]->StartNode;
    const bool projekt = givesEntryNode(doc, 0, entry);
    const bool korekta = givesEntryNode(doc, 1, entry);
    return projekt == korekta ? firstOpeningLayer(doc) : (korekta ? 1 : 0);
}

// The five readings of a node, in field order.
struct NodeReadings {
    std::array<double, 5> v{};
    void storeIn(TWezel& n) const
    {
        n.SightLine = v[0];
        n.StaffReading = v[1];
        n.ProbeReading = v[2];
        n.DeviationRight = v[3];
        n.DeviationLeft = v[4];
    }
};

// Levels and depths of an as-built node from its readings.
void computeNodeValues(TWezel& n, double layerEntryElevation)
{
    n.TerrainElevation = n.SightLine - n.StaffReading;
    n.EntryElevation = layerEntryElevation;
    n.DepthBelowTerrain = n.ProbeReading;
    n.RodElevation = n.TerrainElevation - n.DepthBelowTerrain;
    n.DepthBelowEntry = (layerEntryElevation - n.TerrainElevation) + n.DepthBelowTerrain;
}

bool valuesFinite(const TWezel& n)
{
    return std::isfinite(n.TerrainElevation) && std::isfinite(n.RodElevation)
        && std::isfinite(n.DepthBelowEntry);
}

RealStep refused(const QString& message)
{
    RealStep step;
    step.message = message;
    return step;
}

RealStep notANumber(const QString& reading)
{
    RealStep step;
    step.badReading = reading;
    return step;
}

RealStep done(bool redraw, RealFocus focus = RealFocus::Keep)
{
    RealStep step;
    step.done = true;
    step.redraw = redraw;
    step.focus = focus;
    return step;
}

} // namespace

const char* RealFieldName(RealField field)
{
    return FieldNames[std::size_t(field)];
}

bool IsRealReading(RealField field)
{
    return std::find(Readings.begin(), Readings.end(), field) != Readings.end();
}

QString RealNoRodsMessage()
{
    return QStringLiteral("Nie znaleziono żerdzi. Należy najpierw na warstwie Projekt lub Korekta "
                          "narysować żerdź numer 1 i wprowadzić Rzędną Odniesienia.");
}

QString RealNoEntryPointMessage(int comparedLayer)
{
    return QStringLiteral("Nie znaleziono Punktu Wejścia dla warstwy ")
        + RealComparedLayerItems[comparedLayer == 1 ? 1 : 0];
}

QString RealLayerLockedMessage()
{
    return QStringLiteral("Zmiany można dokonać tylko w Punkcie Wejścia!");
}

QString RealStepTooLongMessage()
{
    return QStringLiteral("Zmiana głębokości na jednej żerdzi musi być mniejsza od długości żerdzi.");
}

QString RealRowNotReachedMessage(int missingRow)
{
    if (missingRow <= 0)
        return QStringLiteral("Najpierw należy wprowadzić Punkt Wejścia.");
    return QStringLiteral("Najpierw należy wprowadzić żerdź numer %1.").arg(missingRow);
}

ExecutionTable::ExecutionTable()
{
    // Nothing can be entered before the table is opened.
    wprowadz_ = false;
}

int ExecutionTable::ShownRow() const
{
    const QString& punkt = Text(F::Punkt);
    if (punkt == RealEntryRowText)
        return 0;
    bool ok = false;
    const int row = punkt.toInt(&ok);
    return ok && row >= 1 ? row : -1;
}

void ExecutionTable::SetReading(RealField field, const QString& value)
{
    if (IsRealReading(field))
        setText(field, value);
}

RealFocus ExecutionTable::FocusAfterReadingEnter(RealField reading) const
{
    switch (reading) {
    case F::Celowa: return RealFocus::Lata;
    case F::Lata: return RealFocus::Sonda;
    case F::Sonda: return RealFocus::Wprawo;
    case F::Wprawo: return RealFocus::Wlewo;
    case F::Wlewo: return wprowadz_ ? RealFocus::Wprowadz : RealFocus::Keep;
    default: return RealFocus::Keep;
    }
}

void ExecutionTable::clear(std::initializer_list<RealField> fields)
{
    for (F f : fields)
        text(f).clear();
}

void ExecutionTable::clearColumn(RealField first)
{
    for (int i = 0; i < ColumnSize; ++i)
        text(offset(first, i)).clear();
}

void ExecutionTable::showNode(RealField first, const TWezel& node)
{
    const double values[ColumnSize] = {node.TerrainElevation, node.RodElevation, node.DepthBelowTerrain,
                                       node.DepthBelowEntry, node.Distance};
    for (int i = 0; i < ColumnSize; ++i)
        setText(offset(first, i), valueText(values[i]));
}

void ExecutionTable::showReadings(const TWezel& node)
{
    const double values[5] = {node.SightLine, node.StaffReading, node.ProbeReading, node.DeviationRight,
                              node.DeviationLeft};
    for (std::size_t i = 0; i < Readings.size(); ++i)
        setText(Readings[i], valueText(values[i]));
}

void ExecutionTable::difference(RealField own, RealField counterpart, RealField result)
{
    // A field that shows nothing (a row not entered yet, a rod the compared
    // layer does not have) has no difference: counted as 0 it would pass the
    // value itself off as one.
    if (Text(own).isEmpty() || Text(counterpart).isEmpty()) {
        text(result).clear();
        return;
    }
    setText(result, valueText(shownValue(Text(own)) - shownValue(Text(counterpart))));
}

void ExecutionTable::valueDifferences()
{
    for (int i = 0; i < ColumnSize; ++i) {
        const F own = offset(F::RzedTer, i);
        difference(own, offset(own, OwnToCounterpart), offset(own, OwnToDifference));
    }
}

void ExecutionTable::showEnteredRow(const Document& doc, int row)
{
    const RodLayer& rods = doc.Project.AsBuiltRods;
    if (row == 0) {
        const TWezel& entry = rods[0]->StartNode;
        setText(F::Punkt, RealEntryRowText);
        showReadings(entry);
        showNode(F::RzedTer, entry);
        clear({F::Nach, F::Poprz});
        return;
    }
    const TOdcinek& rod = *rods[std::size_t(row - 1)];
    setText(F::Punkt, QString::number(row));
    showReadings(rod.EndNode);
    showNode(F::RzedTer, rod.EndNode);
    setText(F::Nach, inclinationText(rod.Slope));
    setText(F::Poprz, row >= 2 ? inclinationText(rods[std::size_t(row - 2)]->Slope) : QString());
}

bool ExecutionTable::showCounterpart(const Document& doc, int row)
{
    const RodLayer& layer = doc.Rods(compared_);
    const TOdcinek* rod = rodNumbered(layer, std::max(row, 1));
    if (!rod)
        return false;
    if (row == 0) {
        showNode(F::RzedTerPor, rod->StartNode);
        clear({F::NachPor, F::PoprzPor});
        return true;
    }
    showNode(F::RzedTerPor, rod->EndNode);
    setText(F::NachPor, inclinationText(rod->Slope));
    const TOdcinek* previous = row >= 2 ? rodNumbered(layer, row - 1) : nullptr;
    setText(F::PoprzPor, previous ? inclinationText(previous->Slope) : QString());
    return true;
}

RealStep ExecutionTable::Open(Document& doc)
{
    DeselectAllRods(doc);
    if (doc.Project.DesignRods.empty() && doc.Project.CorrectionRods.empty())
        return refused(RealNoRodsMessage());

    // The compared layer is chosen before anything is taken from it: the one
    // chosen in this run at the entry row, which the logged rows were placed
    // against, or kept with the log beside its file; without a choice (the
    // program started, New, Open with nothing kept) the one the log's entry
    // node was placed against, or for an empty log Korekta where it has an
    // entry point.
    int& kept = doc.Session.AsBuiltComparedLayer;
    if (kept != 0 && kept != 1)
        kept = layerOfTheLog(doc);
    compared_ = kept;
    // Whatever the last session left, the shown inclination is an entered one.
    nachColor_ = RealNachColor;
    nachBold_ = false;

    const RodLayer& rods = doc.Project.AsBuiltRods;
    const bool hasRods = !rods.empty();
    int row = 0;
    if (!hasRods) {
        doc.Session.AsBuiltRowIndex = 0;
        doc.Scratch.AsBuiltDistance = 0.0;
        doc.Scratch.LayerEntryElevation = 0.0;
        setText(F::Punkt, RealEntryRowText);
        for (F f : Readings)
            text(f).clear();
        clearColumn(F::RzedTer);
        clear({F::Nach, F::Poprz});
        wprowadz_ = true;
        cofnij_ = false;
    } else {
        // The as-built chain carries its own entry: level and position come
        // from its entry node, whatever the compared layer holds now.
        const TWezel& entry = rods[0]->StartNode;
        row = firstRodPending(rods) ? 0 : int(rods.size());
        doc.Session.AsBuiltRowIndex = row;
        doc.Scratch.LayerEntryElevation = entry.EntryElevation;
        doc.Scratch.AsBuiltEntryX = entry.X;
        doc.Scratch.AsBuiltEntryY = entry.Y;
        doc.Scratch.AsBuiltDistance = row == 0 ? 0.0 : rods[std::size_t(row - 1)]->EndNode.Distance;
        showEnteredRow(doc, row);
        wprowadz_ = false;
    }

    if (!showCounterpart(doc, row)) {
        // What the column still shows is another layer's or another row's.
        clearColumn(F::RzedTerPor);
        clear({F::NachPor, F::PoprzPor});
    }
    // Empty where either side is: no rows entered yet, or nothing to compare with.
    valueDifferences();
    if (row >= 1) {
        difference(F::Nach, F::NachPor, F::NachRoz);
        difference(F::Poprz, F::PoprzPor, F::PoprzRoz);
    } else {
        clear({F::NachRoz, F::PoprzRoz});
    }

    nastepny_ = hasRods;
    cofnij_ = hasRods;
    visible_ = true;
    return done(true, RealFocus::Celowa);
}

RealStep ExecutionTable::Enter(Document& doc)
{
    const int row = ShownRow();
    if (!wprowadz_ || row < 0)
        return {};

    // Everything is checked before anything changes: a refused Enter leaves
    // the layer, the texts and the buttons as they were. The entry row is
    // placed at the compared layer's entry point; the rod rows go on from the
    // as-built entry node and need none.
    const TOdcinek* first = rodNumbered(doc.Rods(compared_), 1);
    if (!first && row == 0)
        return refused(RealNoEntryPointMessage(compared_));

    RodLayer& rods = doc.Project.AsBuiltRods;
    // Row k continues the chain of rod k-1, and row 1 the entered entry point.
    if (row >= 1 && rods.size() < std::size_t(std::max(1, row - 1)))
        return refused(RealRowNotReachedMessage(rods.empty() ? 0 : int(rods.size()) + 1));

    NodeReadings readings;
    for (std::size_t i = 0; i < Readings.size(); ++i) {
        if (!TryStrToFloatAnySep(Text(Readings[i]), readings.v[i]))
            return notANumber(Text(Readings[i]));
    }

    TWezel values;
    readings.storeIn(values);
    const double entryElevation = row == 0 ? values.SightLine - values.StaffReading : doc.Scratch.LayerEntryElevation;
    computeNodeValues(values, entryElevation);
    if (!valuesFinite(values))
        return notANumber(Text(F::Celowa));

    const double rodLength = doc.Settings.RodLength;
    double drop = 0.0;
    if (row >= 1) {
        const TWezel& start = rods.size() >= std::size_t(row) ? rods[std::size_t(row - 1)]->StartNode
                                                               : rods[std::size_t(row - 2)]->EndNode;
        drop = values.DepthBelowEntry - start.DepthBelowEntry;
        if (!(std::fabs(drop) < rodLength))
            return refused(RealStepTooLongMessage());
    }

    doc.Session.AsBuiltRowIndex = row;
    doc.MarkProjectChanged();
    nastepny_ = true;
    nachColor_ = RealNachColor;
    nachBold_ = false;

    if (row == 0) {
        if (rods.empty()) {
            doc.Scratch.AsBuiltDistance = 0.0;
            rods.push_back(newAsBuiltRod(1));
        }
        TOdcinek& rod = *rods[0];
        TWezel& entry = rod.StartNode;
        readings.storeIn(entry);
        entry.Distance = 0.0;
        doc.Scratch.LayerEntryElevation = entryElevation;
        doc.Scratch.AsBuiltEntryX = first->StartNode.X;
        doc.Scratch.AsBuiltEntryY = (entryElevation - comparedEntryElevation(doc, compared_)) / (doc.Settings.VerticalScale / 10000.0)
            + comparedStartY(doc, compared_);
        entry.X = nearest(doc.Scratch.AsBuiltEntryX);
        entry.Y = nearest(doc.Scratch.AsBuiltEntryY);
        computeNodeValues(entry, entryElevation);
        showNode(F::RzedTer, entry);
        // Rod 1 lies on the entry point until its own row is entered.
        rod.EndNode.X = entry.X;
        rod.EndNode.Y = entry.Y;
        valueDifferences();
    } else {
        if (rods.size() < std::size_t(row)) {
            auto rod = newAsBuiltRod(row);
            if (row >= 2)
                rod->StartNode.Odpisz(rods[std::size_t(row - 2)]->EndNode);
            rods.push_back(std::move(rod));
        }
        TOdcinek& rod = *rods[std::size_t(row - 1)];
        TWezel& end = rod.EndNode;
        readings.storeIn(end);
        computeNodeValues(end, entryElevation);
        rod.Slope = slopeOfDrop(drop, rodLength);
        doc.Scratch.AsBuiltDistance += RodHorizontalStep(rodLength, rod.Slope);
        end.Distance = doc.Scratch.AsBuiltDistance;

        // Placed from the as-built entry node, so that a design moved or
        // redrawn in the middle of the log does not tear the chain apart.
        const TOdcinek& firstAsBuilt = *rods[0];
        const TWezel& entry = firstAsBuilt.StartNode;
        const bool leftwards = firstAsBuilt.EndNode.X != entry.X ? firstAsBuilt.EndNode.X < entry.X
                                                                 : first && first->StartNode.X > first->EndNode.X;
        doc.Scratch.AsBuiltEntryX = entry.X;
        doc.Scratch.AsBuiltEntryY = entry.Y;
        const double dx = doc.Scratch.AsBuiltDistance / (doc.Settings.HorizontalScale / 10000.0);
        end.X = nearest(doc.Scratch.AsBuiltEntryX + (leftwards ? -dx : dx));
        end.Y = nearest(doc.Scratch.AsBuiltEntryY - end.DepthBelowEntry / (doc.Settings.VerticalScale / 10000.0));
        showNode(F::RzedTer, end);
        setText(F::Nach, inclinationText(rod.Slope));
        rod.MidX = nearest((double(rod.StartNode.X) + double(end.X)) * 0.5);
        rod.MidY = nearest((double(rod.StartNode.Y) + double(end.Y)) * 0.5);
        valueDifferences();
        difference(F::Nach, F::NachPor, F::NachRoz);
    }

    wprowadz_ = false;
    cofnij_ = true;
    return done(true, RealFocus::Nastepny);
}

RealStep ExecutionTable::Next(Document& doc)
{
    const int previous = ShownRow();
    if (!nastepny_ || previous < 0)
        return {};
    const int row = previous + 1;
    doc.Session.AsBuiltRowIndex = row;
    setText(F::Punkt, QString::number(row));

    const TOdcinek* counterpart = rodNumbered(doc.Rods(compared_), row);
    std::optional<double> target;
    if (counterpart) {
        showNode(F::RzedTerPor, counterpart->EndNode);
        target = counterpart->EndNode.RodElevation;
        setText(F::PoprzPor, Text(F::NachPor));
        setText(F::NachPor, inclinationText(counterpart->Slope));
    } else {
        clearColumn(F::RzedTerPor);
        clear({F::NachPor, F::PoprzPor});
    }

    clear({F::Lata, F::Sonda});
    clearColumn(F::RzedTer);
    nachColor_ = RealNachNeededColor;
    nachBold_ = true;

    // The inclination that brings the new rod to the counterpart's level,
    // from the end of the previous row; nothing when there is no target or
    // no rod can reach it.
    const RodLayer& rods = doc.Project.AsBuiltRods;
    const TWezel* from = nullptr;
    if (row == 1 && !rods.empty())
        from = &rods[0]->StartNode;
    else if (row >= 2 && rods.size() >= std::size_t(row - 1))
        from = &rods[std::size_t(row - 2)]->EndNode;
    text(F::Nach).clear();
    if (target && from) {
        const double d = double(nearest64((*target - from->RodElevation) / 0.01)) * 0.01;
        if (std::fabs(d) < doc.Settings.RodLength)
            setText(F::Nach, FormatFloat("0.0", slopeOfDrop(d, doc.Settings.RodLength)));
    }
    if (row >= 2)
        setText(F::Poprz, from ? inclinationText(rods[std::size_t(row - 2)]->Slope) : QString());

    clearColumn(F::RzedTerRoz);
    if (row >= 2) {
        difference(F::Nach, F::NachPor, F::NachRoz);
        difference(F::Poprz, F::PoprzPor, F::PoprzRoz);
    } else {
        text(F::NachRoz).clear();
    }

    nastepny_ = false;
    wprowadz_ = true;
    cofnij_ = false;
    return done(false, RealFocus::Celowa);
}

RealStep ExecutionTable::Undo(Document& doc)
{
    RodLayer& rods = doc.Project.AsBuiltRods;
    if (!cofnij_ || rods.empty())
        return {};
    const int row = int(rods.size()) - 1;
    doc.Session.AsBuiltRowIndex = row;
    doc.MarkProjectChanged();
    if (row == 0) {
        cofnij_ = false;
        wprowadz_ = true;
        // Rod 1 stays, back on the entry point; its row-1 readings are kept.
        TOdcinek& rod = *rods[0];
        rod.EndNode.X = rod.StartNode.X;
        rod.EndNode.Y = rod.StartNode.Y;
        doc.Scratch.AsBuiltDistance = 0.0;
    } else {
        rods.resize(std::size_t(row));
        doc.Scratch.AsBuiltDistance = rods.back()->EndNode.Distance;
    }
    showEnteredRow(doc, row);

    if (!showCounterpart(doc, row)) {
        clearColumn(F::RzedTerPor);
        clear({F::NachPor, F::PoprzPor});
    }
    valueDifferences();
    if (row >= 1)
        difference(F::Nach, F::NachPor, F::NachRoz);
    else
        text(F::NachRoz).clear();
    if (row >= 2)
        difference(F::Poprz, F::PoprzPor, F::PoprzRoz);
    else
        text(F::PoprzRoz).clear();
    return done(true);
}

RealStep ExecutionTable::Close()
{
    clearColumn(F::RzedTer);
    clearColumn(F::RzedTerPor);
    clearColumn(F::RzedTerRoz);
    clear({F::Nach, F::NachPor, F::NachRoz});
    visible_ = false;
    return done(false);
}

QString ExecutionTable::ClickComparedLayer() const
{
    return locked() ? RealLayerLockedMessage() : QString();
}

bool ExecutionTable::SelectComparedLayer(Document& doc, int item)
{
    if (item < 0 || item >= int(RealComparedLayerItems.size()) || locked())
        return false;
    compared_ = item;
    doc.Session.AsBuiltComparedLayer = item;
    if (ShownRow() != 0)
        return true;
    clear({F::NachPor, F::PoprzPor, F::NachRoz, F::PoprzRoz});
    if (const TOdcinek* rod = rodNumbered(doc.Rods(compared_), 1))
        showNode(F::RzedTerPor, rod->StartNode);
    else
        clearColumn(F::RzedTerPor);  // what it showed is the other layer's
    valueDifferences();
    return true;
}
