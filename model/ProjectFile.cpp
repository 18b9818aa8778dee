/*
 * Reads and writes the line-based project file. The file holds a header, the settings and layer
 * colours, three rod sections, the terrain block, an optional background block and a closing
 * "SKALE" section. The writer emits fields in the same order the parser reads them, so a field
 * added on one side must be added at the same place on the other. Reading fills a separate
 * ProjectFileData, which is moved into the Document only after the whole parse succeeded. A bad or
 * cut file therefore leaves the document as it was; FileFormatError and bad_alloc become a
 * ProjectReadStatus at that boundary.
 */
#include "model/ProjectFile.h"

#include "drawing/ElementBlock.h"
#include "drawing/TextIO.h"
#include "model/Limits.h"

#include <QByteArray>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The bounds ReadI32 and ReadColor enforce, so no read value wraps on its conversion to 32 bits.
constexpr std::int64_t I32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t I32Max = std::numeric_limits<std::int32_t>::max();
// A rod record is 63 lines, each a number.
constexpr std::size_t RodRecordMinBytes = 63 * MinNumberLineBytes;

// Indexed by layer: 0 design, 1 correction, 2 as-built; AsBuiltSectionBytes uses index 2.
constexpr std::string_view RodSectionMarkers[3] = {"Odcinki", "OdcinkiK", "OdcinkiR"};
constexpr std::string_view TerrainMarker = "Teren";
constexpr std::string_view BackgroundMarker = "Podklad";
constexpr std::string_view ScalesMarker = "SKALE";

// ---- writing

// Non-finite values (a vertical rod's slope) are written as the nearest finite
// value so that the file can always be read back.
void WriteReal(LineWriter& out, double v)
{
    // NaN is written as 0 and the infinities as ±DBL_MAX, so requireReal always reads back a
    // finite number.
    if (std::isnan(v))
        v = 0.0;
    out.real8(std::clamp(v, -DBL_MAX, DBL_MAX));
}

// Written as a signed 32-bit integer. ReadColor converts back through uint32, so a colour with its
// top bit set is written negative and read back with the same bits.
void WriteColor(LineWriter& out, TColor c) { out.integer(std::int32_t(c)); }

void WriteNode(LineWriter& out, const TWezel& n)
{
    // The field order here must match ReadNode exactly; each value takes one line.
    out.integer(n.LayerClass);
    WriteColor(out, n.Color);
    out.integer(n.X);
    out.integer(n.Y);
    WriteReal(out, n.TerrainElevation);
    WriteReal(out, n.SpareReal1);
    WriteReal(out, n.SpareReal2);
    WriteReal(out, n.EntryElevation);
    WriteReal(out, n.DepthBelowTerrain);
    WriteReal(out, n.DepthBelowEntry);
    WriteReal(out, n.RodElevation);
    WriteReal(out, n.SightLine);
    WriteReal(out, n.StaffReading);
    WriteReal(out, n.ProbeReading);
    WriteReal(out, n.Distance);
    WriteReal(out, n.DeviationLeft);
    WriteReal(out, n.DeviationRight);
    for (const IntPoint& p : n.InletSquare) {
        out.integer(p.x);
        out.integer(p.y);
    }
}

void WriteRod(LineWriter& out, const TOdcinek& r)
{
    out.integer(r.PenWidth);
    out.integer(r.LabelMode);
    out.integer(r.LayerClass);
    out.integer(r.Number);
    WriteColor(out, r.Color);
    WriteReal(out, r.Length);
    WriteReal(out, r.Slope);
    WriteNode(out, r.StartNode);
    WriteNode(out, r.EndNode);
    out.integer(r.MidX);
    out.integer(r.MidY);
    for (const IntPoint& p : r.ArrowPoints) {
        out.integer(p.x);
        out.integer(p.y);
    }
}

void WriteRodSection(LineWriter& out, std::string_view marker, const RodLayer& rods)
{
    out.line(marker);
    // The count comes first, and ReadRodSection reads exactly that many records.
    out.integer(std::int64_t(rods.size()));
    for (const auto& r : rods)
        WriteRod(out, *r);
}

// ---- reading

[[noreturn]] void Fail(const LineReader& in, const std::string& what)
{
    throw FileFormatError(what + " at line " + std::to_string(in.lineNumber()));
}

// Values outside the int32 range are refused, not truncated.
int ReadI32(LineReader& in) { return int(in.requireIntIn(I32Min, I32Max)); }
TColor ReadColor(LineReader& in) { return TColor(std::uint32_t(std::int32_t(in.requireIntIn(I32Min, I32Max)))); }

double ReadSetting(LineReader& in)
{
    const double v = in.requireReal();
    // The negated test also refuses NaN. The scales read through here are divisors, so zero and
    // negatives must not be loaded.
    if (!(v > 0.0) || v > MaxSetting)
        Fail(in, "setting out of range");
    return v;
}

void ReadNode(LineReader& in, TWezel& n)
{
    // The layer class must be a valid layer index; the next ranges match each field's width, so
    // the narrowing casts keep every value.
    n.LayerClass = std::uint8_t(in.requireIntIn(0, RodLayerCount - 1));
    n.Color = ReadColor(in);
    n.X = ReadI32(in);
    n.Y = ReadI32(in);
    n.TerrainElevation = in.requireReal();
    n.SpareReal1 = in.requireReal();
    n.SpareReal2 = in.requireReal();
    n.EntryElevation = in.requireReal();
    n.DepthBelowTerrain = in.requireReal();
    n.DepthBelowEntry = in.requireReal();
    n.RodElevation = in.requireReal();
    n.SightLine = in.requireReal();
    n.StaffReading = in.requireReal();
    n.ProbeReading = in.requireReal();
    n.Distance = in.requireReal();
    n.DeviationLeft = in.requireReal();
    n.DeviationRight = in.requireReal();
    for (IntPoint& p : n.InletSquare) {
        p.x = ReadI32(in);
        p.y = ReadI32(in);
    }
}

void ReadRod(LineReader& in, TOdcinek& r)
{
    r.PenWidth = std::uint8_t(in.requireIntIn(0, 255));
    r.LabelMode = std::int8_t(in.requireIntIn(-128, 127));
    r.LayerClass = std::uint16_t(in.requireIntIn(0, RodLayerCount - 1));
    r.Number = ReadI32(in);
    r.Color = ReadColor(in);
    r.Length = in.requireReal();
    r.Slope = in.requireReal();
    ReadNode(in, r.StartNode);
    ReadNode(in, r.EndNode);
    r.MidX = ReadI32(in);
    r.MidY = ReadI32(in);
    for (IntPoint& p : r.ArrowPoints) {
        p.x = ReadI32(in);
        p.y = ReadI32(in);
    }
}

RodLayer ReadRodSection(LineReader& in, std::string_view marker)
{
    in.expect(marker);
    // reserve runs only for the count requireCount accepted with these per-record file and memory
    // sizes.
    const std::size_t n = in.requireCount(
        {.FileBytesEach = RodRecordMinBytes, .MemoryBytesEach = sizeof(TOdcinek) + sizeof(RodLayer::value_type)});
    RodLayer rods;
    rods.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto rod = std::make_unique<TOdcinek>();
        ReadRod(in, *rod);
        rods.push_back(std::move(rod));
    }
    return rods;
}

void Parse(LineReader& in, ProjectFileData& d)
{
    // Same order as ProjectFileBytes writes; the header was consumed by the caller.
    d.BackgroundUnitFactor = ReadSetting(in);
    d.RodLength = ReadSetting(in);
    d.DesignColor = ReadColor(in);
    d.CorrectionColor = ReadColor(in);
    d.AsBuiltColor = ReadColor(in);
    d.DesignEntryElevation = in.requireReal();
    d.CorrectionEntryElevation = in.requireReal();
    d.DesignStartY = in.requireReal();
    d.CorrectionStartY = in.requireReal();
    d.DesignRods = ReadRodSection(in, RodSectionMarkers[0]);
    d.CorrectionRods = ReadRodSection(in, RodSectionMarkers[1]);
    d.AsBuiltRods = ReadRodSection(in, RodSectionMarkers[2]);

    // Terrain: the count must agree with the block that follows.
    in.expect(TerrainMarker);
    // A zero count expects the no-elements head instead of a block.
    d.TerrainCount = in.requireIntIn(0, std::numeric_limits<std::int64_t>::max());
    if (d.TerrainCount > 0) {
        in.expect(BlockElementsMarker);
        // Remembers where the elements start, so a mismatch is reported at the block, not at its
        // end.
        const std::size_t first = in.lineNumber() + 1;
        d.TerrainDrawing.Elements = ReadElementRecords(in, ElementRecordLayout::ProjectTerrain, false);
        if (std::int64_t(d.TerrainDrawing.Elements.size()) != d.TerrainCount)
            throw FileFormatError("terrain count does not match its elements at line " + std::to_string(first));
    } else {
        in.expect(BlockNoElementsMarker);
    }

    // Background, then "SKALE"; a file of the older layout may end before either.
    std::string_view line;
    // A file ending after the terrain is accepted: ClosingValues stays 0, and ApplyProjectFileData
    // keeps the current scales.
    if (!in.next(line))
        return;
    if (line == BackgroundMarker) {
        d.HasBackground = true;
        // Any head but "Elementy" (normally "Brak elementów") holds no elements.
        if (in.require() == BlockElementsMarker)
            d.Background.Elements = ReadElementRecords(in, ElementRecordLayout::ProjectBackground, false);
        if (!in.next(line))
            return;
    }
    // After the optional background the next line must be "SKALE"; anything else fails.
    if (line != ScalesMarker)
        Fail(in, "expected \"SKALE\"");
    // The closing values are read while the file lasts; what follows them is
    // not read.
    double* const closing[4] = {&d.HorizontalScale, &d.VerticalScale, &d.ReferenceY, &d.ReferenceElevation};
    for (int i = 0; i < 4 && !in.atEnd(); ++i) {
        *closing[i] = i < 2 ? ReadSetting(in) : in.requireReal();
        d.ClosingValues = i + 1;
    }
}

} // namespace

QString ProjectReadMessage(ProjectReadStatus status)
{
    switch (status) {
    case ProjectReadStatus::Ok:
        return {};
    case ProjectReadStatus::WrongHeader:
        return QStringLiteral("Nie można otworzyć pliku - błąd odczytu!");
    case ProjectReadStatus::OutOfMemory:
        return QString::fromUtf8(OutOfMemoryProjectReadError);
    case ProjectReadStatus::ReadError:
        break;
    }
    // ReadError, and any status the switch does not list, gets the generic message.
    return QStringLiteral("Błąd odczytu pliku!");
}

ProjectReadResult ParseProjectFile(std::string_view bytes, ProjectFileData& out)
{
    // Another kind of file is told by its first line, ended or not; a cut
    // project file is a read error like any other.
    std::string_view header;
    if (LineReader first(bytes); !first.next(header) || header != ProjectFileHeader)
        return {ProjectReadStatus::WrongHeader, QStringLiteral("not a project file")};
    // The main reader starts again at the first byte, and its require() skips the header already
    // checked.
    LineReader in(bytes, LastLineEnd::Required);
    ProjectFileData d;
    try {
        in.require();
        Parse(in, d);
    } catch (const FileFormatError& e) {
        return {ProjectReadStatus::ReadError, QString::fromStdString(e.what())};
    } catch (const std::bad_alloc&) {
        return {ProjectReadStatus::OutOfMemory, QStringLiteral("out of memory")};
    }
    // out changes only after a complete parse.
    out = std::move(d);
    return {};
}

ProjectReadResult ReadProjectFile(const QString& fileName, ProjectFileData& out)
{
    QByteArray bytes;
    // The read is capped at MaxProjectFileBytes.
    if (!ReadWholeFile(fileName, bytes, MaxProjectFileBytes))
        return {ProjectReadStatus::ReadError, QStringLiteral("cannot read ") + fileName};
    return ParseProjectFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), out);
}

void ApplyProjectFileData(ProjectFileData&& d, Document& doc)
{
    doc.Settings.BackgroundUnitFactor = d.BackgroundUnitFactor;
    doc.Settings.RodLength = d.RodLength;
    doc.Paint.DesignColor = d.DesignColor;
    doc.Paint.CorrectionColor = d.CorrectionColor;
    doc.Paint.AsBuiltColor = d.AsBuiltColor;
    doc.Settings.DesignEntryElevation = d.DesignEntryElevation;
    doc.Settings.CorrectionEntryElevation = d.CorrectionEntryElevation;
    doc.Settings.DesignStartY = d.DesignStartY;
    doc.Settings.CorrectionStartY = d.CorrectionStartY;
    doc.Project.DesignRods = std::move(d.DesignRods);
    doc.Project.CorrectionRods = std::move(d.CorrectionRods);
    doc.Project.AsBuiltRods = std::move(d.AsBuiltRods);
    doc.Project.TerrainDefined = d.TerrainCount > 0;
    if (d.TerrainCount > 0)
        doc.Project.TerrainDrawing = std::move(d.TerrainDrawing);
    // A file without a "Podklad" block leaves the document's background as it is.
    if (d.HasBackground) {
        doc.Project.Background.Vector = std::move(d.Background);
        doc.Project.Background.HasVector = true;
        doc.Project.Background.VectorShown = true;
    }
    // Only the closing values the file held are applied; the others keep the document's values.
    if (d.ClosingValues > 0)
        doc.Settings.HorizontalScale = d.HorizontalScale;
    if (d.ClosingValues > 1)
        doc.Settings.VerticalScale = d.VerticalScale;
    if (d.ClosingValues > 2)
        doc.Project.ReferenceY = d.ReferenceY;
    if (d.ClosingValues > 3)
        doc.Project.ReferenceElevation = d.ReferenceElevation;
}

ProjectReadResult ReadProjectFile(const QString& fileName, Document& doc)
{
    ProjectFileData d;
    // The Document is written only when the whole read succeeded.
    ProjectReadResult r = ReadProjectFile(fileName, d);
    if (r.ok())
        ApplyProjectFileData(std::move(d), doc);
    return r;
}

std::string AsBuiltSectionBytes(const RodLayer& rods)
{
    LineWriter out;
    // The as-built section alone, with the same marker and layout it has inside a project file.
    WriteRodSection(out, RodSectionMarkers[2], rods);
    return std::move(out.data());
}

std::string ProjectFileBytes(const Document& doc)
{
    LineWriter out;
    out.line(ProjectFileHeader);
    WriteReal(out, doc.Settings.BackgroundUnitFactor);
    WriteReal(out, doc.Settings.RodLength);
    WriteColor(out, doc.Paint.DesignColor);
    WriteColor(out, doc.Paint.CorrectionColor);
    WriteColor(out, doc.Paint.AsBuiltColor);
    WriteReal(out, doc.Settings.DesignEntryElevation);
    WriteReal(out, doc.Settings.CorrectionEntryElevation);
    WriteReal(out, doc.Settings.DesignStartY);
    WriteReal(out, doc.Settings.CorrectionStartY);
    WriteRodSection(out, RodSectionMarkers[0], doc.Project.DesignRods);
    WriteRodSection(out, RodSectionMarkers[1], doc.Project.CorrectionRods);
    WriteRodSection(out, RodSectionMarkers[2], doc.Project.AsBuiltRods);

    const auto& terrain = doc.Project.TerrainDrawing.Elements;
    out.line(TerrainMarker);
    // The reader compares this count with the number of elements in the block that follows.
    out.integer(std::int64_t(terrain.size()));
    WriteElementList(out, terrain, ElementRecordLayout::ProjectTerrain);

    // "Podklad" is written only with a vector background; reading sets HasBackground from the
    // marker alone.
    if (doc.Project.Background.HasVector) {
        out.line(BackgroundMarker);
        WriteElementList(out, doc.Project.Background.Vector.Elements, ElementRecordLayout::ProjectBackground);
    }

    out.line(ScalesMarker);
    // All four closing values are always written, though the reader also accepts fewer.
    WriteReal(out, doc.Settings.HorizontalScale);
    WriteReal(out, doc.Settings.VerticalScale);
    WriteReal(out, doc.Project.ReferenceY);
    WriteReal(out, doc.Project.ReferenceElevation);
    return std::move(out.data());
}

bool WriteProjectFile(const Document& doc, const QString& fileName, QString* error)
{
    return SaveMadeBytes(fileName, [&doc] { return ProjectFileBytes(doc); }, error);
}
