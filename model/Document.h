#pragma once
// The document: every shared value of the bore, its settings and the run-long
// objects, under the names the rest of the program uses. The main window owns
// one; tests build one without a window. A new Document is in the state the
// main window's creation leaves: start-up defaults, CreateProjectObjects(5) and
// SetVariantDefaults(5). The defaults are the member initializers below, written
// once; the resets copy them from Defaults().
//
// The per-view values live in two ViewState objects, Section and Profile:
//
//   SectionToolMode            -> Section.ToolMode    ProfileToolMode   -> Profile.ToolMode
//   SectionZoom                -> Section.Zoom        ProfileZoom       -> Profile.Zoom
//   SectionScrollX, ...ScrollY -> Section.ScrollX/Y   ProfileScrollX/Y  -> Profile.ScrollX/Y
//   SectionWidth, ...Height    -> Section.Width/Height    (sheet units)   Profile likewise
//   SectionWidthPx, ...HeightPx-> Section.WidthPx/HeightPx (pixels at zoom 1)
//   SectionViewSheetWidth/Height -> Section.Size.sheetWidth/sheetHeight (fixed with the
//                                   view pictures; Size also keeps the pixel size)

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
    ViewState Section;         // the section view MAPA
    ViewState Profile;         // the profile view PROF
    bool ProfileMode = false;  // the profile view is shown instead of the section view
    double SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    ViewPort SectionPort() const { return Section.Port(SheetUnitsPerPixel); }
    ViewPort ProfilePort() const { return Profile.Port(SheetUnitsPerPixel); }
    // The drawing the tools of the section view edit: the background's vector
    // drawing; none without one.
    GGrafika* SectionDrawing() { return Background.HasVector ? &Background.Vector : nullptr; }

    // ---- view options; the menu check marks and toggle buttons show them
    bool MeasuresShown = true;       // "Miary przy kursorze"
    bool InclinationShown = true;    // TOLM_check_Katy: inclination at the cursor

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

    // ---- drawings and run-long objects
    CPodklad Background;
    GGrafika TerrainDrawing;
    GGrafika ProfileDrawing;
    GGrafika RodJointMarks;
    GElement EditElement;
    QString SavedElementText;   // the picked text's own text, for "Anuluj"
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
    // After New the project is not the file's any more: Save asks for a name.
    bool SaveAsksForName = false;
    QString BackgroundFileName;

    // The values of a new Document, the source of every reset below.
    static const Document& Defaults();
    // The start-up values of the settings and the document state.
    void ApplyStartupDefaults();
    // The project part emptied for "Nowy projekt": rods, terrain, background,
    // current objects, reference level, section zoom and scroll, undo copies
    // and kept indexes; the settings, the file name and the tool modes stay.
    void ResetToNewProject();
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
