#pragma once
// The document: every shared value of the bore, its settings and the run-long
// objects, under the names the rest of the program uses. The main window owns
// one; tests build one without a window. A new Document is in the state the
// main window's creation leaves: start-up defaults, CreateProjectObjects(5) and
// SetVariantDefaults(5).

#include "drawing/Colors.h"
#include "drawing/DrawingTypes.h"
#include "drawing/GElement.h"
#include "drawing/GGrafika.h"
#include "model/Distances.h"
#include "model/NodesRods.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One rod layer: owns its rods; array order is drawing order, numbers give the chain.
using RodLayer = std::vector<std::unique_ptr<TOdcinek>>;
// A snapshot of a layer's rods (undo of the rod mover).
using RodLayerSnapshot = std::vector<TOdcinek>;
// The rod mover's undo stack; all its snapshots are of the layer Layer (-1:
// of none, so undo restores nothing).
struct RodMoveUndoStack : std::vector<RodLayerSnapshot> {
    int Layer = -1;
};

// The ordered drag rectangle: x minimum, x maximum, y minimum, y maximum.
struct TSelectionBounds {
    std::int32_t XMin = 0;
    std::int32_t XMax = 0;
    std::int32_t YMin = 0;
    std::int32_t YMax = 0;
    friend bool operator==(const TSelectionBounds&, const TSelectionBounds&) = default;
    // Half-open: minimum inclusive, maximum exclusive.
    bool Contains(std::int32_t x, std::int32_t y) const { return XMin <= x && x < XMax && YMin <= y && y < YMax; }
};
// SelectionEnd (both coordinates) until the mouse is dragged.
constexpr std::int32_t SelectionNotDragged = -100000;

// The only program variant the start-up passes.
constexpr std::uint8_t ProgramVariant = 5;

class Document {
public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    // ---- rod layers
    RodLayer DesignRods;       // Projekt
    RodLayer CorrectionRods;   // Korekta
    RodLayer AsBuiltRods;      // Realizacja
    int CurrentLayer = 0;      // TRodLayer code 0 .. 2

    // The layer of a TRodLayer code; a code outside 0 .. 2 gives Projekt.
    RodLayer& Rods(int layer);
    const RodLayer& Rods(int layer) const;
    RodLayer& Rods(TRodLayer layer) { return Rods(int(layer)); }
    const RodLayer& Rods(TRodLayer layer) const { return Rods(int(layer)); }
    RodLayer& CurrentRods() { return Rods(CurrentLayer); }
    // Colour of a layer (DesignColor, CorrectionColor, AsBuiltColor).
    TColor LayerColor(int layer) const;
    // "Ukryj warstwę ..." and "Ukryj numery żerdzi" of the menu "Widok".
    std::array<bool, RodLayerCount> LayerHidden{};
    bool RodNumbersHidden = false;

    // ---- views
    int SectionToolMode = 0;   // TSectionToolMode
    int ProfileToolMode = 0;   // TProfileToolMode
    bool ProfileMode = false;  // the profile view is shown instead of the section view
    double SectionZoom = 1.0;
    double ProfileZoom = 1.0;
    std::int32_t SectionScrollX = 0;
    std::int32_t SectionScrollY = 0;
    std::int32_t ProfileScrollX = 0;
    std::int32_t ProfileScrollY = 0;
    double SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;

    // ---- scales and bore settings
    double HorizontalScale = 500.0;     // denominators
    double VerticalScale = 100.0;
    double RodLength = 4.6;             // m
    double MinBendRadius = 33.0;        // m
    double BackgroundUnitFactor = 10.0; // sheet units per background unit
    double BackgroundScale = 1.0;
    double ScaleDenominator = 0.0;      // no command sets it
    double ReferenceElevation = 0.0;    // m
    double ReferenceY = 0.0;            // sheet units
    double AxisZeroX = 0.0;             // sheet units
    double StartChainage = 0.0;         // m
    double DesignStartY = 0.0;
    double CorrectionStartY = 0.0;
    double DesignEntryElevation = 0.0;
    double CorrectionEntryElevation = 0.0;
    double LayerEntryElevation = 0.0;
    double AsBuiltEntryX = 0.0;
    double AsBuiltEntryY = 0.0;
    int AsBuiltRowIndex = -1;
    double AsBuiltDistance = 0.0;
    bool TerrainDefined = false;

    // ---- painting settings
    TColor SecondPainterColor = 0;                // black
    std::uint8_t MarkPenWidth = 1;
    TColor MarkColor = 0xFF00FF;                  // magenta
    std::int32_t SecondPainterBrushStyle = fsBDiagonal;
    double DxfTextHeightFactor = 0.7;
    TColor DefaultObjectColor = DefaultObjectColorValue; // red
    TColor DesignColor = 0xFF0000;                // blue
    TColor CorrectionColor = 0x008000;            // green
    TColor AsBuiltColor = 0x0000FF;               // red
    std::uint8_t PipeLineWidth = 1;
    double InletSize = DefaultInletSize;

    // ---- hit tests, handles and snapping
    int HitTolerance = 4;         // pixels
    int HitBandWidth = 0;         // HitTolerance / zoom, set before outline hit tests
    int HandleHitSize = 10;       // pixels
    bool SnapEnabled = false;
    int DetailReduction = 6;
    int DetailReductionNormal = 6;
    int DetailReductionSnap = 26;
    int CopyGroupCounter = 1;

    // ---- drag rectangle (element units)
    bool SelectionVisible = false;
    bool PolyDrawingActive = false;
    IntPoint SelectionStart;
    IntPoint SelectionEnd;
    TSelectionBounds SelectionBounds;

    // ---- extents (sheet units and pixels at zoom 1)
    std::int32_t SectionWidth = 0;
    std::int32_t SectionHeight = 0;
    std::int32_t SectionWidthPx = 0;
    std::int32_t SectionHeightPx = 0;
    std::int32_t ProfileWidth = 0;
    std::int32_t ProfileHeight = 0;
    std::int32_t ProfileWidthPx = 0;
    std::int32_t ProfileHeightPx = 0;

    // ---- drawings and run-long objects
    CPodklad Background;
    GGrafika TerrainDrawing;
    GGrafika ProfileDrawing;
    GGrafika RodJointMarks;
    GElement EditElement;
    GElement AnnotationElement;
    TWezel CurrentNode;
    TWezel ConnectionNode;
    TOdcinek CurrentRod;
    // Indexes of the profile's pipe lines in ProfileDrawing; -1 none.
    int PipeTopLineIndex = -1;
    int PipeBottomLineIndex = -1;
    int PipeAxisLineIndex = -1;
    // Copies of the current layer's rods at the last profile generation, in
    // number order; PipeDiameter holds the pipe diameter in millimetres.
    std::vector<TOdcinek> ProfileRods;

    // ---- undo copies
    GGrafika BackgroundUndo;                    // elements kept in Imported
    GGrafika ProfileUndo;                       // elements kept in Imported
    RodMoveUndoStack RodMoveUndo;               // one layer snapshot per move

    // ---- files
    QString ProgramDir;
    QString ProjectFileName;
    QString BackgroundFileName;

    // The start-up values of the settings and the document state.
    void ApplyStartupDefaults();
    // Creates (here: resets to their fresh state) the run-long objects.
    void CreateProjectObjects(std::uint8_t variant = ProgramVariant);
    void CreateDrawingObjects(std::uint8_t variant = ProgramVariant);
    // Resets the two scratch elements, the rod-joint marks and the profile
    // drawing; the terrain drawing is left as it is.
    void ResetDrawingObjects(std::uint8_t variant = ProgramVariant);
    // Zooms, scroll offsets, colours, marks and the other painting settings.
    void SetVariantDefaults(std::uint8_t variant = ProgramVariant);
    // Orders SelectionStart and SelectionEnd into SelectionBounds.
    void NormalizeSelection();
};
