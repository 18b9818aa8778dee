#pragma once
// The DXF parse buffer: what the reader takes from one file before anything
// becomes a drawing element. Plain data; every object starts zeroed.

#include "drawing/DPunkt.h"
#include "drawing/TextIO.h"
#include "dxf/DxfMemory.h"
#include "dxf/HatchBoundary.h"
#include "dxf/Limits.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Names and texts are views (DxfStr) into the buffer's own storage: the file's
// bytes, or a decoded copy kept in DTempDxf::Strings; they hold UTF-8.
// Coordinates marked "scaled" are already multiplied by BackgroundUnitFactor.
using DxfStr = std::string_view;

// The colour (group 62) of an entity or insert that gives 0, by block: it
// shows in the colour of the insert that places it. An absent colour stays
// 0 and, as 256, means by layer.
inline constexpr std::int32_t DxfColorByBlock = 0x40000000;

// A polyline vertex and the bulge of the segment that starts at it.
struct DVertex {
    double x = 0.0;
    double y = 0.0;
    double Bulge = 0.0;
};

// The entity kinds, each with its array in DEntities. The order of the kinds
// is the order of the arrays (DxfKindArrays below) and the import's order.
// A new kind: its code before dxDimension, its struct (naming its Kind), its
// array in DEntities and DxfKindArrays; the compiler then names what else it
// needs (copies and costs in DxfBlocks.cpp, box and conversion in
// DxfToElements.cpp). The reader needs its word and its own groups.
// The codes after the kinds: DIMSTYLE entries, $MEASUREMENT and block
// attributes follow the given ones. An attribute is read by its own group
// rules into a text (dxText's arrays and counters).
enum TDxfEntityType : std::uint8_t {
    dxPoint = 0, dxLine, dxXLine, dxRay, dxPolyline, dxLWPolyline, dxLeader, dxSolid, dxMLine,
    dxSpline, dxArc, dxCircle, dxEllipse, dxText, dxMText, dxHatch,
    dxDimension, // the first code that is no entity kind
    dxInsert, dxLayer, dxBlock, dxExtMin, dxExtMax, dxIgnored, dxDimStyle, dxMeasurement, dxAttrib
};
inline constexpr int DxfKindCount = dxDimension;
constexpr bool DxfIsKind(int type) { return type >= 0 && type < DxfKindCount; }
// The array and counter an entity type is kept in.
constexpr std::uint8_t DxfStoredType(std::uint8_t type) { return type == dxAttrib ? std::uint8_t(dxText) : type; }

// The fields every entity kind has. A kind's struct names its own code
// (Kind), which ties it to its place in DxfKindArrays.
struct DEntity {
    DxfStr Handle, Layer;
    std::int32_t Color = 0;
};
// ...and those of the kinds drawn as lines of a line type (LINE to ELLIPSE).
// The line style comes first in memory, so that a kind's small fields, put
// first, pack after Color.
struct DLineStyle {
    DxfStr LineType;
    double LineWeight = 0, LineTypeScale = 0;
};
struct DLinedEntity : DLineStyle, DEntity {};

struct DPoint : DEntity {
    static constexpr TDxfEntityType Kind = dxPoint;
    DPunkt Position;
};

struct DLine : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxLine;
    DPunkt Start, End;
};

// XLINE and RAY: BasePoint scaled, Direction as read.
struct DXLine : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxXLine;
    DPunkt BasePoint, Direction;
};
struct DRay : DXLine {
    static constexpr TDxfEntityType Kind = dxRay;
};

// A POLYLINE's point 0 is the POLYLINE record's own point; its vertices follow.
// A polyface mesh (flag 64) keeps its faces apart: the 1-based numbers of up
// to four vertices each, negative where the edge from that vertex is hidden,
// 0 for none.
using DFace = std::array<std::int32_t, 4>;
struct DPolyline : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxPolyline;
    std::uint8_t Flags = 0;
    std::vector<DVertex> Points;
    std::vector<DFace> Faces;
};
struct DLWPolyline : DPolyline {
    static constexpr TDxfEntityType Kind = dxLWPolyline;
};

struct DLeader : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxLeader;
    std::uint8_t ArrowHead = 1; // group 71; CAD draws the arrow when the group is absent
    std::vector<DPunkt> Points;
    DxfStr DimStyle; // group 3: the dimension style giving the arrow's size
};

// Corners in the order they were read (TRACE too).
struct DSolid : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxSolid;
    std::uint8_t Flags = 0;
    std::vector<DPunkt> Points;
};

struct DMLine : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxMLine;
    std::vector<DPunkt> Points;          // scaled
    std::vector<DPunkt> MiterDirections; // as read, parallel to Points (may be shorter)
    double Scale = 0; // scaled width
};

struct DSpline : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxSpline;
    std::uint8_t Flags = 0;
    std::vector<DPunkt> ControlPoints, FitPoints;
    // Never above FitPoints.size() once read.
    std::int32_t FitPointCount = 0;
    // The curve of the control points: degree (71), knots (40), weights (41).
    std::int32_t Degree = 0;
    std::vector<double> Knots, Weights;
    // Working fields of PrepareSpline.
    std::int32_t WorkIndex = 0;
    std::vector<DPunkt> Coefficients;
};

// Angles in degrees as read.
struct DArc : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxArc;
    DPunkt Centre;
    double Radius = 0;
    double StartAngle = 0, EndAngle = 0;
};

struct DCircle : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxCircle;
    DPunkt Centre;
    double Radius = 0;
};

struct DEllipse : DLinedEntity {
    static constexpr TDxfEntityType Kind = dxEllipse;
    DPunkt MajorAxis; // scaled, relative to Centre
    DPunkt Centre;
    double AxisRatio = 0, StartParam = 0, EndParam = 0;
};

// Rotation in tenths of a degree. A block attribute (ATTRIB) is a text too;
// Hidden: its invisible flag is set.
struct DText : DEntity {
    static constexpr TDxfEntityType Kind = dxText;
    std::int16_t HorizontalAlign = 0, VerticalAlign = 0;
    DxfStr Text, Style;
    DPunkt Position, AlignPoint;
    double Height = 0, Rotation = 0;
    double Oblique = 0;
    bool Hidden = false;
};

struct DMText : DEntity {
    static constexpr TDxfEntityType Kind = dxMText;
    // Color: the index as read; a colour (0x00BBGGRR) after Konwertuj.
    std::uint8_t Attachment = 0;
    // The whole text: the chunks of group 3 followed by group 1.
    std::string Text;
    DxfStr Style;
    DPunkt Position, Direction; // Direction as read
    double Height = 0, RectWidth = 0, Rotation = 0;
    double LineSpacing = 1; // group 44: a factor of CAD's line pitch

    // Strips the MTEXT format codes (keeps "\P" breaks), turns Color into a
    // colour and Rotation from Direction. Run once per entity.
    void Konwertuj();
};

// One boundary path of a hatch: references to other entities by handle, and
// the path's own geometry (polyline or edges) as a flattened outline. An
// edge path may hold several closed loops, one after another in the outline.
struct DGranica {
    std::int32_t SourceCount = 0; // equals SourceHandles.size() once read
    std::vector<DxfStr> SourceHandles;
    std::vector<DPunkt> Outline;        // scaled, z 0
    std::vector<std::size_t> LoopStarts; // where each loop after the first begins in Outline
};

struct DHatch : DEntity {
    static constexpr TDxfEntityType Kind = dxHatch;
    DxfStr PatternName;
    std::int32_t PathCount = 0; // equals Paths.size() once read
    std::uint8_t Style = 0;
    std::uint8_t Associative = 0; // group 71: the boundary follows its source entities
    std::uint8_t SolidFill = 0;   // group 70: 1 solid, 0 a pattern of lines
    std::vector<DGranica> Paths;
    // Directions (degrees) of the pattern's lines, at most DxfMaxHatchPatternLines.
    std::vector<double> PatternAngles;
    std::uint8_t PatternCode = 0; // set by Konwertuj

    void Konwertuj();
};

// Removes the entries at the given places (ascending) from a list, keeping
// the order of the rest.
template <class V> void DropMarked(V& v, const std::vector<std::int32_t>& marked)
{
    std::size_t w = 0, m = 0;
    for (std::size_t r = 0; r < v.size(); ++r) {
        while (m < marked.size() && marked[m] < std::int32_t(r))
            ++m;
        if (m < marked.size() && marked[m] == std::int32_t(r))
            continue;
        if (w != r)
            v[w] = std::move(v[r]);
        ++w;
    }
    v.erase(v.begin() + std::ptrdiff_t(w), v.end());
}

// One set of entities: an array of each kind.
struct DEntities {
    DxfArray<DPoint> Points;
    DxfArray<DLine> Lines;
    DxfArray<DXLine> XLines;
    DxfArray<DRay> Rays;
    DxfArray<DPolyline> Polylines;
    DxfArray<DLWPolyline> LWPolylines;
    DxfArray<DLeader> Leaders;
    DxfArray<DSolid> Solids;
    DxfArray<DMLine> MLines;
    DxfArray<DSpline> Splines;
    DxfArray<DArc> Arcs;
    DxfArray<DCircle> Circles;
    DxfArray<DEllipse> Ellipses;
    DxfArray<DText> Texts;
    DxfArray<DMText> MTexts;
    DxfArray<DHatch> Hatches;

    // The array of kind K.
    template <int K> auto& of();
    template <int K> const auto& of() const;

    // Number of entities of kind k, or of all kinds.
    std::size_t count(int kind) const;
    std::size_t total() const;
    // Sizes the array of kind k to n zeroed entities.
    void resize(int kind, std::size_t n);
    // Removes the entities of kind k at the given places (ascending).
    void drop(int kind, const std::vector<std::int32_t>& places);
};

// The arrays of the kinds, in the order of their codes: the one list of
// kinds that every walk over them goes through.
inline constexpr std::tuple DxfKindArrays{
    &DEntities::Points, &DEntities::Lines, &DEntities::XLines, &DEntities::Rays, &DEntities::Polylines,
    &DEntities::LWPolylines, &DEntities::Leaders, &DEntities::Solids, &DEntities::MLines, &DEntities::Splines,
    &DEntities::Arcs, &DEntities::Circles, &DEntities::Ellipses, &DEntities::Texts, &DEntities::MTexts,
    &DEntities::Hatches};
static_assert(std::tuple_size_v<decltype(DxfKindArrays)> == DxfKindCount, "an array for every kind");

template <int K> auto& DEntities::of() { return this->*std::get<K>(DxfKindArrays); }
template <int K> const auto& DEntities::of() const { return this->*std::get<K>(DxfKindArrays); }

// The struct of kind K.
template <int K> using DxfKindType = typename std::remove_cvref_t<decltype(std::declval<DEntities&>().of<K>())>::value_type;

// A set of kinds, bit k for kind k.
using DxfKindMask = std::uint32_t;
constexpr DxfKindMask DxfKinds(std::initializer_list<int> kinds)
{
    DxfKindMask m = 0;
    for (int k : kinds)
        if (DxfIsKind(k))
            m |= DxfKindMask(1) << k;
    return m;
}
inline constexpr DxfKindMask DxfAllKinds = (DxfKindMask(1) << DxfKindCount) - 1;
constexpr bool DxfHasKind(DxfKindMask mask, int kind) { return DxfIsKind(kind) && ((mask >> kind) & 1) != 0; }
static_assert(DxfKindCount < 32, "kinds fit a mask");
// The kinds read in a plane of their own (extrusion, groups 210/220/230) and
// brought into the drawing's plane.
inline constexpr DxfKindMask DxfPlanarKinds =
    DxfKinds({dxPolyline, dxLWPolyline, dxSolid, dxArc, dxCircle, dxEllipse, dxText, dxMText, dxHatch});

// Calls f(std::integral_constant<int, K>) for every kind K of Mask, in the
// order of the kinds; f reaches the array as e.of<k>(). Only the kinds of
// Mask make f compile, so f may use what those kinds have.
template <DxfKindMask Mask = DxfAllKinds, class F> constexpr void forEachKind(F&& f)
{
    [&]<int... K>(std::integer_sequence<int, K...>) {
        static_assert(((DxfKindType<K>::Kind == K) && ...), "each kind's struct is in its own place of DxfKindArrays");
        auto one = [&]<int k>(std::integral_constant<int, k> tag) {
            if constexpr ((Mask & (DxfKindMask(1) << k)) != 0)
                f(tag);
        };
        (one(std::integral_constant<int, K>{}), ...);
    }(std::make_integer_sequence<int, DxfKindCount>{});
}
// f for the one kind `kind` when Mask holds it.
template <DxfKindMask Mask = DxfAllKinds, class F> constexpr void withKind(int kind, F&& f)
{
    forEachKind<Mask>([&](auto k) {
        if (k == kind)
            f(k);
    });
}

struct DLayer {
    DxfStr Name;
    std::int32_t Color = 0; // negative: layer switched off
    DxfStr LineType;        // what its entities drawn by layer are drawn with
};

// A DIMSTYLE table entry: what a LEADER's arrowhead takes from it.
struct DDimStyle {
    DxfStr Name;
    double ArrowSize = -1; // DIMASZ (41), scaled; negative: not given
    double Scale = 0;      // DIMSCALE (40)
};

// The plane of an entity's own coordinates (its OCS, by the arbitrary axis
// rule from its extrusion direction, groups 210/220/230) as the drawing sees
// it from above: where the plane's x and y axes and its elevation (scaled)
// land in the drawing's x and y.
struct DxfPlane {
    DPunkt X{1.0, 0.0}, Y{0.0, 1.0}, Shift;
    bool identity() const { return X == DPunkt{1.0, 0.0} && Y == DPunkt{0.0, 1.0} && Shift == DPunkt{}; }
    // The plane of an extrusion direction and elevation; identity for a
    // direction that has no length or is not finite.
    static DxfPlane OfExtrusion(double nx, double ny, double nz, double elevation);
};

// Rows and columns: an array of copies (70, 71, 44, 45); spacings scaled.
// Position, rotation and spacings are in the insert's own plane.
struct DInsert {
    DxfStr BlockName, Layer;
    DPunkt Position;
    double ScaleX = 1.0, ScaleY = 1.0, Rotation = 0.0; // rotation in degrees
    std::int32_t Color = 0;
    std::int32_t Columns = 1, Rows = 1;
    double ColumnSpacing = 0, RowSpacing = 0;
    DxfPlane Plane;
};

// An object whose coordinates are in a plane of its own: where it is kept
// (block -1 at the top level, stored type, index) and its plane.
struct DxfPlaneMark {
    std::int32_t Block = -1;
    std::uint8_t Type = 0;
    std::int32_t Index = 0;
    DxfPlane Plane;
};

// The entities the import does not draw, by their DXF word (a word no DXF
// entity could have, and those past DxfMaxLeftOutKinds different words,
// counted under the empty word), and the references to blocks nested deeper
// than the import follows (DxfMaxBlockNesting). Paper space, viewports,
// attribute definitions (their inserts carry the values) and the end marks
// of sequences are no part of it.
struct DxfLeftOut {
    std::vector<std::pair<std::string, std::size_t>> Kinds; // in the order first met
    std::size_t TooDeep = 0;

    bool empty() const { return Kinds.empty() && TooDeep == 0; }
    void add(std::string_view word, std::size_t count);
    // What `other` holds.
    void add(const DxfLeftOut& other);
};

struct DBlock {
    DxfStr Name, Layer;
    DPunkt BasePoint;
    std::int32_t Color = 0;
    DEntities Entities;
    DxfArray<DInsert> Inserts; // blocks placed inside this one
    DxfLeftOut LeftOut;        // what a copy of it leaves out
};

struct DDimension {
    DxfStr Text, BlockName, Layer;
    std::vector<DPunkt> Points;
    std::int32_t Color = 0;
    std::unique_ptr<DEntities> Entities; // the private copy of its block, once bound
};

// Memory one import may take (dxf/Limits.h). Every part of the import that
// makes something the file asks for charges it here first.
class DxfBudget {
public:
    explicit DxfBudget(std::size_t limit = DxfImportMinimumBytes) : Limit(limit) {}
    // False, and the budget is spent, when the bytes do not fit.
    bool take(std::size_t bytes)
    {
        if (!fits(bytes)) {
            spend();
            return false;
        }
        Used += bytes;
        return true;
    }
    // Whether the bytes would fit, without taking them.
    bool fits(std::size_t bytes) const { return bytes <= Limit - std::min(Used, Limit); }
    // The import is refused: nothing more fits.
    void spend()
    {
        Used = Limit;
        Over = true;
    }
    bool over() const { return Over; }
    // Working memory of one kind that is let go before the next of its kind
    // is taken (a curve's solver, a hatch's strung loops, a growing list's
    // old room while it moves, the work on a hatch's crossing paths):
    // charged at its largest, not at each use. False, and the budget is
    // spent, when it does not fit.
    enum Scratch { CurveWork, HatchLoops, ListMove, HatchArea, ScratchKinds };
    bool scratch(Scratch kind, std::size_t bytes)
    {
        std::size_t& high = ScratchHigh[kind];
        if (bytes <= high)
            return !Over;
        if (!take(bytes - high))
            return false;
        high = bytes;
        return true;
    }
    // The same for work that can be done without (a hatch then filled a
    // simpler way): false when it does not fit, the budget left as it was.
    bool scratchIfFits(Scratch kind, std::size_t bytes)
    {
        const std::size_t high = ScratchHigh[kind];
        return !Over && (bytes <= high || fits(bytes - high)) && scratch(kind, bytes);
    }

    std::size_t Limit = 0, Used = 0;
    std::size_t ScratchHigh[ScratchKinds] = {};
    bool Over = false;
};

// The budget of importing a file of this size on this machine.
std::size_t DxfImportBudget(std::size_t fileBytes);

// Values the reader takes from the bore model and the memory it may use.
struct DxfReadParams {
    double BackgroundUnitFactor = 10.0;
    double DxfWeightUnit = 15.0;
    // Bytes the import may take; 0: DxfImportBudget of the data's size.
    std::size_t BudgetBytes = 0;
};

// How the strings of one file are decoded.
enum class DxfCodec : std::uint8_t { Utf8, Cp1250, Latin1, Other };

class DxfReadContext;

class DTempDxf {
public:
    DPunkt ExtMin, ExtMax;
    std::int32_t Measurement = 0; // $MEASUREMENT: 0 imperial, 1 metric
    double UnitFactor = 1.0;      // the BackgroundUnitFactor the coordinates were scaled by
    DEntities Entities;
    std::vector<DDimension> Dimensions;
    DxfArray<DInsert> Inserts; // many in a plan of symbols: in large pages like the entities
    std::vector<DLayer> Layers;
    std::vector<DBlock> Blocks;
    std::vector<DDimStyle> DimStyles;
    // What the drawing leaves out: the entities outside the blocks, and
    // those of the blocks as often as they are placed.
    DxfLeftOut LeftOut;
    // Copies placed and elements made whose geometry overflowed a real (a
    // text 1e308 high, a block scaled 1e308 times): left out, and told as
    // elements lying beyond the drawing are.
    std::size_t Overflowed = 0;
    // What the views point into: the file's bytes, and texts that had to be
    // decoded. Neither moves while the buffer lives.
    DxfBytes Data;
    std::deque<std::string> Strings;

    // A text kept in the buffer, as a view.
    DxfStr keep(std::string text);

    // Counting pass: creates every container at its final size. False when
    // the file cannot be read as ASCII DXF or is over budget (ctx.Error).
    bool ZliczObiekty(DxfReadContext& ctx);
    // Reading pass: stores the values. False on a malformed value, or when
    // the file ends without 0/EOF: the pass stops, the objects read whole
    // stay (the one it stopped in goes), ctx.Warnings gets "Błąd odczytu
    // pliku .dxf!".
    // ctx.Fatal is set when the budget is exceeded.
    bool OdczytajObiekty(DxfReadContext& ctx);
    // Binds references to their blocks (last block of the name), blocks inside
    // blocks and insert arrays included, and places the copies into the
    // top-level arrays; references to a missing block are dropped. False, with
    // nothing changed, when the expansion does not fit the budget.
    bool PrzepiszZBlokow(DxfBudget& budget);
    bool PrzepiszZBlokow();
    // Appends the dimensions' copies to the top-level arrays.
    void PrzepiszDoObiektow();
    // Brings the objects read in planes of their own into the drawing's x
    // and y (inserts keep their plane for the expansion). False when what
    // the change makes (circles seen aslant become ellipses) does not fit
    // the budget.
    bool ToDrawingPlane(const std::vector<DxfPlaneMark>& marks, DxfBudget& budget);
};

// Reader state shared by the passes and the group-code handlers.
class DxfReadContext {
public:
    DxfReadContext(std::string_view data, const DxfReadParams& params, DTempDxf* buffer = nullptr);

    std::string_view Data; // whole file, without a byte-order mark
    DxfReadParams Params;
    DxfBudget Budget;
    DTempDxf* Buffer = nullptr; // where decoded texts are kept
    DxfCodec Codec = DxfCodec::Cp1250;
    QString CodecName; // for DxfCodec::Other

    std::uint8_t DxfEntityType = dxIgnored;
    bool InBlock = false;
    bool InVertex = false; // pairs of a VERTEX record
    // The VERTEX being read: its flags (70), face numbers (71..74) and the
    // polyline's point count before it.
    struct VertexState {
        std::int64_t Flags = 0;
        DFace Face{};
        std::size_t PointsBefore = 0;
    } Vertex;
    std::int32_t DxfBlockIndex = -1;
    std::array<std::int32_t, dxLayer + 1> DxfTypeCounters{};
    std::vector<std::array<std::int32_t, dxInsert + 1>> DxfBlockCounters; // the kinds, and inserts
    std::int32_t DxfBlockWordCount = 0;
    std::int32_t DxfVertexIndex = -1, DxfFitPointIndex = -1, DxfPathIndex = -1, DxfSourceIndex = -1;
    void* Current = nullptr; // the object the pairs describe, of DxfEntityType
    // The object whose pairs are being read (its stored type; a POLYLINE
    // stays open through its VERTEX records), or dxIgnored: it is whole only
    // when the next group 0 arrives.
    std::uint8_t OpenType = dxIgnored;
    std::size_t PairsLeft = 0; // pairs after the current one (bounds file counts)
    bool SawEntitiesSection = false;
    // Top-level objects of paper space (group 67 = 1): type and index.
    std::vector<std::pair<std::uint8_t, std::int32_t>> PaperSpace;
    // The extrusion direction and elevation of the object being read, and
    // the objects read in planes of their own.
    struct Extrusion {
        double X = 0, Y = 0, Z = 1, Elevation = 0;
    } Ocs;
    std::vector<DxfPlaneMark> Planes;
    // State of the hatch boundary being read.
    struct HatchState {
        std::int64_t PathsAnnounced = 0, SourcesAnnounced = 0;
        int Phase = 0; // before, inside or after the paths
        bool PolylinePath = false, Closed = false;
        int EdgeType = 0;    // 1 line, 2 arc, 3 elliptic arc, 4 spline
        double Edge[8] = {}; // the values of the edge read so far
        std::vector<DVertex> Vertices; // polyline path
        std::vector<HatchEdgeRun> Edges; // where each edge of an edge path lies in its outline
        DSpline Spline;               // spline edge
    } Hatch;
    // The MTEXT being read was cut at its byte cap: later parts are dropped.
    bool MTextCut = false;
    // Edges the chaining of hatch edges may still look at in this file.
    std::size_t HatchChainWorkLeft = DxfMaxHatchChainWork;

    bool Fatal = false;
    QString Error;        // why the read failed
    QStringList Warnings; // messages of a read that goes on

    // Decodes a value line into UTF-8 by the file's code page.
    std::string decode(std::string_view raw) const;
    // A value line as a view: into the data when it needs no decoding, else
    // decoded and kept in the buffer.
    DxfStr text(std::string_view raw);
};

// Result of one read: the bound and expanded buffer, or the message to show.
struct DxfReadResult {
    std::unique_ptr<DTempDxf> Buffer;
    bool Ok = false;
    QString Error;
    QStringList Warnings;
    DxfBudget Budget; // what the read took of the import's budget
};

struct DxfLinetypes;

// Whole reader: both passes, block binding and expansion. When linetypes is
// given, the LTYPE table of the same data is read into it first. The buffer
// keeps its own copy of the data.
DxfReadResult ReadDxfBuffer(std::string_view data, const DxfReadParams& params = {},
                            DxfLinetypes* linetypes = nullptr);
// The same over data the buffer takes over.
DxfReadResult ReadDxfData(DxfBytes data, const DxfReadParams& params = {},
                          DxfLinetypes* linetypes = nullptr);
DxfReadResult ReadDxfFile(const QString& fileName, const DxfReadParams& params = {},
                          DxfLinetypes* linetypes = nullptr);
// A regular file of at most maxBytes read whole into memory; ReadFailed when
// it changed while it was read. A file whose first chunk shows a format the
// reader does not take (binary DXF, DWG) is not read on: `unsupported` gets
// its message and `out` stays empty. Tests change the file in afterFirstChunk.
FileReadStatus ReadDxfFileBytes(const QString& fileName, DxfBytes& out, std::size_t maxBytes, const char** unsupported,
                                const std::function<void()>& afterFirstChunk = {});

// The "drawing too large" message of a spent budget.
QString DxfBudgetMessage(std::size_t limitBytes);

// A name as CAD compares the names of blocks: without regard to letter
// case, also beyond ASCII (names are UTF-8 whatever the file's code page).
std::string DxfFoldedName(DxfStr name);

// Decodes "\U+XXXX" escapes of a UTF-8 text.
std::string DecodeDxfUnicodeEscapes(std::string_view text);
// The same in place, when the text holds any.
void DecodeDxfUnicodeEscapesIn(std::string& text);
