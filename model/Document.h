#pragma once
// The document: every shared value of the bore, its settings and the run-long
// objects. The main window owns one; tests build one without a window. A new
// Document is in the state the main window's creation leaves: start-up
// defaults, CreateProjectObjects(5) and SetVariantDefaults(5). The defaults are
// the member initializers below, written once.
//
// The values live in parts, each one type that resets by assignment:
//   Project   what the project file holds, and the profile drawing; New empties it
//   Settings  the bore's scales and values, the hit tests, the view options
//   Paint     the painters' colours, pens and sizes
//   Session   undo copies and what else points into the project; New empties it
//   Scratch   the run-long objects and what the tools share; New resets the
//             objects with their own resets and keeps the rest
//
// Where each field lives:
//
//   Project   DesignRods, CorrectionRods, AsBuiltRods (Rods(layer) on the
//             Document), TerrainDefined, TerrainDrawing, Background,
//             ReferenceElevation, ReferenceY, ProfileDrawing, PipeTopLineIndex,
//             PipeBottomLineIndex, PipeAxisLineIndex
//   Settings  HorizontalScale, VerticalScale, RodLength, MinBendRadius,
//             BackgroundUnitFactor, BackgroundScale, ScaleDenominator, AxisZeroX,
//             StartChainage, DesignStartY, CorrectionStartY, DesignEntryElevation,
//             CorrectionEntryElevation, CurrentLayer, LayerHidden,
//             RodNumbersHidden, MeasuresShown, InclinationShown, HitTolerance,
//             HandleHitSize, SnapEnabled, DetailReduction, DetailReductionNormal,
//             DetailReductionSnap (the hit tests take their band width, the
//             tolerance over the zoom, as a parameter)
//   Paint     SecondPainterColor, MarkPenWidth, MarkColor, SecondPainterBrushStyle,
//             DxfTextHeightFactor, DefaultObjectColor, DesignColor,
//             CorrectionColor, AsBuiltColor (LayerColor(layer) on both),
//             PipeLineWidth, InletSize
//   Session   BackgroundUndo, ProfileUndo, RodMoveUndo, RodJointMarks,
//             AsBuiltRowIndex, AsBuiltComparedLayer
//   Scratch   CurrentNode, ConnectionNode, CurrentRod, EditElement,
//             AnnotationElement, SavedElementText, PolyDrawingActive,
//             SelectionVisible, SelectionStart, SelectionEnd, SelectionBounds,
//             CopyGroupCounter, ProfileRods, LayerEntryElevation, AsBuiltEntryX,
//             AsBuiltEntryY, AsBuiltDistance
//   Document  ProfileMode, SheetUnitsPerPixel, ProgramDir, ProjectFileName,
//             BackgroundFileName
//
// Each view keeps its tool mode, zoom, scroll offsets, extents (sheet units and
// pixels at zoom 1) and paint box size in a ViewState of its own: Section and
// Profile.

#include "drawing/Colors.h"
#include "drawing/DrawingTypes.h"
#include "drawing/GElement.h"
#include "drawing/GGrafika.h"
#include "model/Distances.h"
#include "model/NodesRods.h"
#include "model/ToolMode.h"
#include "model/ViewPort.h"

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

// What the Document keeps of one view: its tool, zoom, scroll offsets, the
// extents of what it shows and the size of its paint box.
struct ViewState {
    TToolMode ToolMode = TToolMode::None;
    double Zoom = 1.0;
    std::int32_t ScrollX = 0;     // sheet units
    std::int32_t ScrollY = 0;
    std::int32_t Width = 0;       // extents, sheet units: the largest x and y, from 0
    std::int32_t Height = 0;
    std::int32_t MinX = 0;        // the smallest x and y when below 0, else 0
    std::int32_t MinY = 0;
    std::int32_t WidthPx = 0;     // MinX .. Width and MinY .. Height, pixels at zoom 1
    std::int32_t HeightPx = 0;
    ViewSize Size;                // paint box, fixed when the view pictures are made

    // Zoom 1, no scrolling.
    void ResetZoomAndScroll();
    // The mapping of the view at sheet units per pixel `upp`.
    ViewPort Port(double upp) const { return ViewPort(Size, upp, Zoom, ScrollX, ScrollY); }
    // Takes the zoom and the offsets of a changed port.
    void TakeZoomAndScroll(const ViewPort& port);
    // Moves the offsets with the cursor from the scaled pixel (fromXs, fromYs) to (toXs, toYs).
    void Pan(int fromXs, int fromYs, int toXs, int toYs);
};

// The only program variant the start-up passes.
constexpr std::uint8_t ProgramVariant = 5;

// The project: what the project file holds of the bore and its drawings, and
// the profile drawing made from it. New empties it but for the background's
// drawing, which is only no longer shown, saved or measured.
struct DocumentProject {
    RodLayer DesignRods;       // Projekt
    RodLayer CorrectionRods;   // Korekta
    RodLayer AsBuiltRods;      // Realizacja
    bool TerrainDefined = false;
    GGrafika TerrainDrawing;
    CPodklad Background;
    double ReferenceElevation = 0.0;    // m
    double ReferenceY = 0.0;            // sheet units
    GGrafika ProfileDrawing;
    // Indexes of the profile's pipe lines in ProfileDrawing; -1 none.
    int PipeTopLineIndex = -1;
    int PipeBottomLineIndex = -1;
    int PipeAxisLineIndex = -1;

    // The layer of a TRodLayer code; a code outside 0 .. 2 gives Projekt.
    RodLayer& Rods(int layer);
    const RodLayer& Rods(int layer) const;
};

// The settings of the bore, the hit tests and the views. The project file
// carries the scales, the rod length, the unit factor, the entry elevations
// and the start y values; New keeps them all.
struct DocumentSettings {
    double HorizontalScale = 500.0;     // denominators
    double VerticalScale = 100.0;
    double RodLength = 4.6;             // m
    double MinBendRadius = 33.0;        // m
    double BackgroundUnitFactor = 10.0; // sheet units per background unit
    double BackgroundScale = 1.0;
    double ScaleDenominator = 0.0;      // no command sets it
    double AxisZeroX = 0.0;             // sheet units
    double StartChainage = 0.0;         // m
    double DesignStartY = 0.0;
    double CorrectionStartY = 0.0;
    double DesignEntryElevation = 0.0;
    double CorrectionEntryElevation = 0.0;
    int CurrentLayer = 0;               // TRodLayer code 0 .. 2
    // "Ukryj warstwę ..." and "Ukryj numery żerdzi" of the menu "Widok".
    std::array<bool, RodLayerCount> LayerHidden{};
    bool RodNumbersHidden = false;
    // View options; the menu check marks and toggle buttons show them.
    bool MeasuresShown = true;          // "Miary przy kursorze"
    bool InclinationShown = true;       // TOLM_check_Katy: inclination at the cursor
    // Hit tests, handles and snapping.
    int HitTolerance = 4;               // pixels
    int HandleHitSize = 10;             // pixels
    bool SnapEnabled = false;
    int DetailReduction = 6;
    int DetailReductionNormal = 6;
    int DetailReductionSnap = 26;
};

// The painters' colours, pens and sizes. The project file carries the layer
// colours; New keeps them all.
struct PaintSettings {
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

    // Colour of a layer (DesignColor, CorrectionColor, AsBuiltColor).
    TColor LayerColor(int layer) const;
};

// What the editing of the open project leaves behind that points into it:
// the undo copies, the rod tool's joint marks and the execution table's row
// and compared layer. New (and so Open) clears it, so that nothing of the old
// project comes back.
struct DocumentSession {
    GGrafika BackgroundUndo;                    // elements kept in Imported
    GGrafika ProfileUndo;                       // elements kept in Imported
    RodMoveUndoStack RodMoveUndo;               // one layer snapshot per move
    GGrafika RodJointMarks;
    int AsBuiltRowIndex = -1;
    // The layer the execution table compares with (TRodLayer code, Projekt or
    // Korekta), chosen at its first opening and at the entry row; -1 before.
    // The as-built rows are placed against it, so it stays while the project
    // is open. Open takes the one kept beside the file with the same log
    // (model/KeptComparedLayer); without one the table finds it again from
    // the log's entry node.
    int AsBuiltComparedLayer = -1;
};

// Scratch the tools share and no tool owns, and the run-long objects. New
// resets the run-long objects with their own resets (a node keeps its rod
// elevation and hover mark, an element its dash data and layer name; the
// current rod and nodes take DefaultObjectColor, which new rods copy) and
// hides the drag rectangle; the rest outlives it.
struct DocumentScratch {
    TWezel CurrentNode;
    TWezel ConnectionNode;
    TOdcinek CurrentRod;
    GElement EditElement;
    QString SavedElementText;   // the picked text's own text, for "Anuluj"
    GElement AnnotationElement;
    bool PolyDrawingActive = false;
    // The drag rectangle (element units).
    bool SelectionVisible = false;
    IntPoint SelectionStart;
    IntPoint SelectionEnd;
    TSelectionBounds SelectionBounds;
    // The group the copy tool gave last; its groups outlive New in the kept
    // background drawing.
    int CopyGroupCounter = 1;
    // Copies of the current layer's rods at the last profile generation, in
    // number order; PipeDiameter holds the pipe diameter in millimetres.
    std::vector<TOdcinek> ProfileRods;
    // The execution table's entry of the as-built layer.
    double LayerEntryElevation = 0.0;
    double AsBuiltEntryX = 0.0;
    double AsBuiltEntryY = 0.0;
    double AsBuiltDistance = 0.0;

    // Orders SelectionStart and SelectionEnd into SelectionBounds.
    void NormalizeSelection();
};

class Document {
public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

    DocumentProject Project;
    DocumentSettings Settings;
    PaintSettings Paint;
    DocumentSession Session;
    DocumentScratch Scratch;

    RodLayer& Rods(int layer) { return Project.Rods(layer); }
    const RodLayer& Rods(int layer) const { return Project.Rods(layer); }
    RodLayer& Rods(TRodLayer layer) { return Rods(int(layer)); }
    const RodLayer& Rods(TRodLayer layer) const { return Rods(int(layer)); }
    RodLayer& CurrentRods() { return Rods(Settings.CurrentLayer); }
    TColor LayerColor(int layer) const { return Paint.LayerColor(layer); }

    // ---- views
    ViewState Section;         // the section view MAPA
    ViewState Profile;         // the profile view PROF
    bool ProfileMode = false;  // the profile view is shown instead of the section view
    double SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    ViewPort SectionPort() const { return Section.Port(SheetUnitsPerPixel); }
    ViewPort ProfilePort() const { return Profile.Port(SheetUnitsPerPixel); }
    // The drawing the tools of the section view edit: the background's vector
    // drawing; none without one.
    GGrafika* SectionDrawing()
    {
        return Project.Background.HasVector ? &Project.Background.Vector : nullptr;
    }

    // ---- files
    QString ProgramDir;
    QString ProjectFileName;
    // After New the project is not the file's any more: Save asks for a name.
    bool SaveAsksForName = false;
    QString BackgroundFileName;

    // ---- unsaved work
    // Every step that changes what the project file would hold marks the
    // project; a save, Open and New take the mark away. New and Open ask
    // before they drop a marked project. A revision rather than a comparison
    // with the file: a large background would take too long to compare.
    void MarkProjectChanged() { ++m_projectRevision; }
    void MarkProjectSaved() { m_savedRevision = m_projectRevision; }
    bool ProjectChanged() const { return m_projectRevision != m_savedRevision; }

    // "Nowy projekt": the project and the session emptied, the run-long
    // objects reset, the drag rectangle hidden, the section's zoom and scroll
    // reset; the settings, the paint settings, the rest of the scratch, the
    // profile view, the file name and the tool modes stay.
    void ResetToNewProject();
    // Creates (here: resets to their fresh state) the run-long objects.
    void CreateProjectObjects(std::uint8_t variant = ProgramVariant);
    void CreateDrawingObjects(std::uint8_t variant = ProgramVariant);
    // Resets the two scratch elements, the rod-joint marks and the profile
    // drawing; the terrain drawing is left as it is.
    void ResetDrawingObjects(std::uint8_t variant = ProgramVariant);
    // Zooms, scroll offsets, colours, marks and the other painting settings.
    void SetVariantDefaults(std::uint8_t variant = ProgramVariant);
    void NormalizeSelection() { Scratch.NormalizeSelection(); }

private:
    std::uint64_t m_projectRevision = 0;
    std::uint64_t m_savedRevision = 0;
};
