#pragma once
// The DXF parse buffer: what the reader takes from one file before anything
// becomes a drawing element. Plain data; every object starts zeroed.

#include "drawing/DPunkt.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Strings below hold UTF-8; coordinates marked "scaled" are already
// multiplied by BackgroundUnitFactor.

struct DPoint {
    std::string Handle, Layer;
    DPunkt Position;
    std::int32_t Color = 0;
};

struct DLine {
    std::string Handle, LineType, Layer;
    DPunkt Start, End;
    double LineWeight = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
};

// XLINE and RAY: BasePoint scaled, Direction as read.
struct DXLine {
    std::string Handle, LineType, Layer;
    DPunkt BasePoint, Direction;
    double LineWeight = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
};
struct DRay : DXLine {};

// Points: z of a vertex holds its bulge. A POLYLINE's point 0 is the
// POLYLINE record's own point; its vertices follow.
struct DPolyline {
    std::string Handle, LineType, Layer;
    std::vector<DPunkt> Points;
    double LineWeight = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
    std::uint8_t Flags = 0;
};
struct DLWPolyline : DPolyline {};

struct DLeader {
    std::string Handle, LineType, Layer;
    std::vector<DPunkt> Points;
    double LineWeight = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
    std::uint8_t ArrowHead = 0;
};

// Corners in the order they were read.
struct DSolid {
    std::string Handle, LineType, Layer;
    std::vector<DPunkt> Points;
    double LineWeight = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
    std::uint8_t Flags = 0;
};

struct DMLine {
    std::string Handle, LineType, Layer;
    std::vector<DPunkt> Points;          // scaled
    std::vector<DPunkt> MiterDirections; // as read, parallel to Points (may be shorter)
    double LineWeight = 0;
    double Scale = 0; // scaled width
    double LineTypeScale = 0;
    std::int32_t Color = 0;
};

struct DSpline {
    std::string Handle, LineType, Layer;
    std::vector<DPunkt> ControlPoints, FitPoints;
    double LineWeight = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
    std::uint8_t Flags = 0;
    // Never above FitPoints.size() once read.
    std::int32_t FitPointCount = 0;
    // Working fields of PrepareSpline.
    std::int32_t WorkIndex = 0;
    std::vector<DPunkt> Coefficients;
};

struct DCircle {
    std::string Handle, LineType, Layer;
    DPunkt Centre;
    double LineWeight = 0, Radius = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
};

// Angles in degrees as read.
struct DArc {
    std::string Handle, LineType, Layer;
    DPunkt Centre;
    double LineWeight = 0, Radius = 0, LineTypeScale = 0;
    double StartAngle = 0, EndAngle = 0;
    std::int32_t Color = 0;
};

struct DEllipse {
    std::string Handle, LineType, Layer;
    DPunkt MajorAxis; // scaled, relative to Centre
    DPunkt Centre;
    double LineWeight = 0, AxisRatio = 0, StartParam = 0, EndParam = 0, LineTypeScale = 0;
    std::int32_t Color = 0;
};

// Rotation in tenths of a degree.
struct DText {
    std::string Text, Handle, Style, Layer;
    DPunkt Position, AlignPoint;
    double Height = 0, Rotation = 0;
    std::int32_t Color = 0;
    std::int16_t HorizontalAlign = 0, VerticalAlign = 0;
    double Oblique = 0;
};

struct DMText {
    std::string Text, Handle, Style, Layer;
    DPunkt Position, Direction; // Direction as read
    double Height = 0, RectWidth = 0, Rotation = 0;
    // Colour index as read; a colour (0x00BBGGRR) after Konwertuj.
    std::int32_t Color = 0;
    std::uint8_t Attachment = 0;

    // Strips the MTEXT format codes (keeps "\P" breaks), turns Color into a
    // colour and Rotation from Direction. Run once per entity.
    void Konwertuj();
};

// One boundary path of a hatch: references to other entities by handle.
struct DGranica {
    std::int32_t SourceCount = 0; // equals SourceHandles.size() once read
    std::vector<std::string> SourceHandles;
};

struct DHatch {
    std::string Handle, Layer;
    std::int32_t Color = 0;
    std::string PatternName;
    std::int32_t PathCount = 0; // equals Paths.size() once read
    std::uint8_t Style = 0;
    std::vector<DGranica> Paths;
    std::uint8_t PatternCode = 0; // set by Konwertuj

    void Konwertuj();
};

// TDxfEntityType codes.
enum TDxfEntityType : std::uint8_t {
    dxPoint = 0, dxLine, dxXLine, dxRay, dxPolyline, dxLWPolyline, dxLeader, dxSolid, dxMLine,
    dxSpline, dxArc, dxCircle, dxEllipse, dxText, dxMText, dxHatch,
    dxDimension = 16, dxInsert = 17, dxLayer = 18, dxBlock = 19, dxExtMin = 20, dxExtMax = 21,
    dxIgnored = 22
};

// One set of entities; the array in place k holds entity type k.
struct DEntities {
    std::vector<DPoint> Points;
    std::vector<DLine> Lines;
    std::vector<DXLine> XLines;
    std::vector<DRay> Rays;
    std::vector<DPolyline> Polylines;
    std::vector<DLWPolyline> LWPolylines;
    std::vector<DLeader> Leaders;
    std::vector<DSolid> Solids;
    std::vector<DMLine> MLines;
    std::vector<DSpline> Splines;
    std::vector<DArc> Arcs;
    std::vector<DCircle> Circles;
    std::vector<DEllipse> Ellipses;
    std::vector<DText> Texts;
    std::vector<DMText> MTexts;
    std::vector<DHatch> Hatches;

    // Number of entities of type k (0..15), or of all types.
    std::size_t count(int type) const;
    std::size_t total() const;
    // Vertices held in point lists (for the reading budget).
    std::size_t pointCount() const;
    // Sizes array k to n zeroed entities.
    void resize(int type, std::size_t n);
};

struct DLayer {
    std::string Name;
    std::int32_t Color = 0; // negative: layer switched off
};

struct DBlock {
    std::string Name, Layer;
    DPunkt BasePoint;
    std::int32_t Color = 0;
    DEntities Entities;
};

struct DDimension {
    std::string Text, BlockName, Layer;
    std::vector<DPunkt> Points;
    std::int32_t Color = 0;
    std::unique_ptr<DEntities> Entities; // the private copy of its block, once bound
};

struct DInsert {
    std::string BlockName, Layer;
    DPunkt Position;
    double ScaleX = 1.0, ScaleY = 1.0, Rotation = 0.0; // rotation in degrees
    std::int32_t Color = 0;
    // A placed copy of its block; block expansion now places copies straight
    // into the top-level lists, so this stays empty unless a caller fills it.
    std::unique_ptr<DEntities> Entities;
};

// Values the reader takes from the bore model, and the bounds on what one
// file may make the reader allocate.
struct DxfReadParams {
    double BackgroundUnitFactor = 10.0;
    double DxfWeightUnit = 15.0;
    // Entities (blocks and references included) and vertices, counted after
    // block expansion; a file over either gives "Błąd odczytu grafiki DXF".
    std::size_t MaxEntities = 4'000'000;
    std::size_t MaxPoints = 16'000'000;
    // Bytes of the objects the counting pass creates (point lists aside).
    std::size_t MaxBytes = std::size_t(1) << 30;
};

// How the strings of one file are decoded.
enum class DxfCodec : std::uint8_t { Utf8, Cp1250, Latin1, Other };

class DxfReadContext;

class DTempDxf {
public:
    DPunkt ExtMin, ExtMax;
    DEntities Entities;
    std::vector<DDimension> Dimensions;
    std::vector<DInsert> Inserts;
    std::vector<DLayer> Layers;
    std::vector<DBlock> Blocks;

    // Counting pass: creates every container at its final size. False when
    // the file cannot be read as ASCII DXF or is over budget (ctx.Error).
    bool ZliczObiekty(DxfReadContext& ctx);
    // Reading pass: stores the values. False on a malformed value: the pass
    // stops, what was read stays, ctx.Warnings gets "Błąd odczytu pliku .dxf!".
    // ctx.Fatal is set when the point budget is exceeded.
    bool OdczytajObiekty(DxfReadContext& ctx);
    // Binds references to their blocks (last block of the name); references
    // to a missing block are dropped. False, with nothing changed, when the
    // expansion would exceed the budget.
    bool PrzepiszZBlokow(const DxfReadParams& limits = {});
    // Appends the bound copies to the top-level arrays.
    void PrzepiszDoObiektow();
};

// Reader state shared by the passes and the group-code handlers.
class DxfReadContext {
public:
    DxfReadContext(std::string_view data, const DxfReadParams& params);

    std::string_view Data; // whole file, without a byte-order mark
    DxfReadParams Params;
    DxfCodec Codec = DxfCodec::Cp1250;
    QString CodecName; // for DxfCodec::Other

    std::uint8_t DxfEntityType = dxIgnored;
    bool InBlock = false;
    bool InVertex = false; // pairs of a VERTEX record
    std::int32_t DxfBlockIndex = -1;
    std::array<std::int32_t, 19> DxfTypeCounters{};
    std::vector<std::array<std::int32_t, 16>> DxfBlockCounters;
    std::int32_t DxfBlockWordCount = 0;
    std::int32_t DxfVertexIndex = -1, DxfFitPointIndex = -1, DxfPathIndex = -1, DxfSourceIndex = -1;
    void* Current = nullptr; // the object the pairs describe, of DxfEntityType
    std::size_t PointsRead = 0;
    std::size_t PairsLeft = 0; // pairs after the current one (bounds file counts)

    bool BadValue = false; // a value that does not fit once scaled
    bool Fatal = false;
    QString Error;        // why the read failed
    QStringList Warnings; // messages of a read that goes on

    // Decodes a value line into UTF-8 by the file's code page.
    std::string decode(std::string_view raw) const;
};

// Result of one read: the bound and expanded buffer, or the message to show.
struct DxfReadResult {
    std::unique_ptr<DTempDxf> Buffer;
    bool Ok = false;
    QString Error;
    QStringList Warnings;
};

struct DxfLinetypes;

// Whole reader: both passes, block binding and expansion. When linetypes is
// given, the LTYPE table of the same data is read into it first.
DxfReadResult ReadDxfBuffer(std::string_view data, const DxfReadParams& params = {},
                            DxfLinetypes* linetypes = nullptr);
DxfReadResult ReadDxfFile(const QString& fileName, const DxfReadParams& params = {},
                          DxfLinetypes* linetypes = nullptr);

// Decodes "\U+XXXX" escapes of a UTF-8 text.
std::string DecodeDxfUnicodeEscapes(std::string_view text);
