#include "model/Document.h"

Document::Document()
{
    // The member initializers are the start-up and variant defaults.
    CreateProjectObjects(ProgramVariant);
}

RodLayer& Document::Rods(int layer)
{
    switch (layer) {
    case 1:
        return CorrectionRods;
    case 2:
        return AsBuiltRods;
    default:
        return DesignRods;
    }
}

const RodLayer& Document::Rods(int layer) const
{
    return const_cast<Document*>(this)->Rods(layer);
}

TColor Document::LayerColor(int layer) const
{
    switch (layer) {
    case 1:
        return CorrectionColor;
    case 2:
        return AsBuiltColor;
    default:
        return DesignColor;
    }
}

const Document& Document::Defaults()
{
    static const Document defaults;
    return defaults;
}

void ViewState::ResetZoomAndScroll()
{
    const ViewState fresh;
    Zoom = fresh.Zoom;
    ScrollX = fresh.ScrollX;
    ScrollY = fresh.ScrollY;
}

void ViewState::TakeZoomAndScroll(const ViewPort& port)
{
    Zoom = port.zoom();
    ScrollX = port.scrollX();
    ScrollY = port.scrollY();
}

void ViewState::Pan(int fromXs, int fromYs, int toXs, int toYs)
{
    TakeZoomAndScroll(Port(DefaultSheetUnitsPerPixel).panned(fromXs, fromYs, toXs, toYs));
}

void Document::ApplyStartupDefaults()
{
    const Document& z = Defaults();
    HorizontalScale = z.HorizontalScale;
    VerticalScale = z.VerticalScale;
    RodLength = z.RodLength;
    MinBendRadius = z.MinBendRadius;
    BackgroundUnitFactor = z.BackgroundUnitFactor;
    BackgroundScale = z.BackgroundScale;
    TerrainDefined = z.TerrainDefined;
    DesignEntryElevation = z.DesignEntryElevation;
    CorrectionEntryElevation = z.CorrectionEntryElevation;
    LayerEntryElevation = z.LayerEntryElevation;
    ReferenceElevation = z.ReferenceElevation;
    AxisZeroX = z.AxisZeroX;
    ReferenceY = z.ReferenceY;
    DesignStartY = z.DesignStartY;
    CorrectionStartY = z.CorrectionStartY;
    AsBuiltEntryY = z.AsBuiltEntryY;
    StartChainage = z.StartChainage;
    AsBuiltRowIndex = z.AsBuiltRowIndex;
    AsBuiltDistance = z.AsBuiltDistance;
    PipeTopLineIndex = z.PipeTopLineIndex;
    PipeBottomLineIndex = z.PipeBottomLineIndex;
    PipeAxisLineIndex = z.PipeAxisLineIndex;
    HitTolerance = z.HitTolerance;
    HandleHitSize = z.HandleHitSize;
    SnapEnabled = z.SnapEnabled;
    DetailReduction = z.DetailReduction;
    DetailReductionNormal = z.DetailReductionNormal;
    DetailReductionSnap = z.DetailReductionSnap;
    BackgroundUndo = GGrafika();
    ProfileUndo = GGrafika();
    ProfileMode = z.ProfileMode;
    SheetUnitsPerPixel = z.SheetUnitsPerPixel;
    CopyGroupCounter = z.CopyGroupCounter;
}

void Document::ResetToNewProject()
{
    const Document& z = Defaults();
    TerrainDefined = z.TerrainDefined;
    TerrainDrawing.Inicjuj();
    Background.HasVector = false;
    Background.VectorShown = false;
    Background.HasRaster = false;
    CurrentRod.Zeruj(DefaultObjectColor);
    CurrentNode.Zeruj(DefaultObjectColor);
    ConnectionNode.Zeruj(DefaultObjectColor);
    ReferenceElevation = z.ReferenceElevation;
    ReferenceY = z.ReferenceY;
    Section.ResetZoomAndScroll();
    DesignRods.clear();
    CorrectionRods.clear();
    AsBuiltRods.clear();
    ResetDrawingObjects(ProgramVariant);
    SelectionVisible = false;
    // Nothing of the old project may come back through an undo, and no index
    // kept between events may point into the emptied layers and drawings.
    BackgroundUndo.Inicjuj();
    ProfileUndo.Inicjuj();
    RodMoveUndo.clear();
    PipeTopLineIndex = z.PipeTopLineIndex;
    PipeBottomLineIndex = z.PipeBottomLineIndex;
    PipeAxisLineIndex = z.PipeAxisLineIndex;
    AsBuiltRowIndex = z.AsBuiltRowIndex;
    // New keeps the file name and the caption, but Save asks before it
    // writes the empty project over that file.
    SaveAsksForName = true;
}

void Document::CreateDrawingObjects(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    // The DXF reader's line-type name groups are static tables of its own.
    EditElement = GElement();
    AnnotationElement = GElement();
    RodJointMarks = GGrafika();
    TerrainDrawing = GGrafika();
    ProfileDrawing = GGrafika();
}

void Document::ResetDrawingObjects(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    EditElement.Reset();
    AnnotationElement.Reset();
    RodJointMarks.Inicjuj();
    ProfileDrawing.Inicjuj();
}

void Document::CreateProjectObjects(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    CreateDrawingObjects(variant);
    ResetDrawingObjects(variant);
    // The section bitmap belongs to the view and is made with it.
    Background = CPodklad();
    Background.HasBitmap = false;
    CurrentNode = TWezel();
    ConnectionNode = TWezel();
    CurrentRod = TOdcinek();
}

void Document::SetVariantDefaults(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    const Document& z = Defaults();
    SelectionVisible = z.SelectionVisible;
    PolyDrawingActive = z.PolyDrawingActive;
    Section.ResetZoomAndScroll();
    Profile.ResetZoomAndScroll();
    SecondPainterColor = z.SecondPainterColor;
    MarkPenWidth = z.MarkPenWidth;
    MarkColor = z.MarkColor;
    SecondPainterBrushStyle = z.SecondPainterBrushStyle;
    DxfTextHeightFactor = z.DxfTextHeightFactor;
    DefaultObjectColor = z.DefaultObjectColor;
    DesignColor = z.DesignColor;
    CorrectionColor = z.CorrectionColor;
    AsBuiltColor = z.AsBuiltColor;
    PipeLineWidth = z.PipeLineWidth;
    InletSize = z.InletSize;
}

void Document::NormalizeSelection()
{
    if (SelectionStart.x > SelectionEnd.x) {
        SelectionBounds.XMin = SelectionEnd.x;
        SelectionBounds.XMax = SelectionStart.x;
    } else {
        SelectionBounds.XMin = SelectionStart.x;
        SelectionBounds.XMax = SelectionEnd.x;
    }
    if (SelectionStart.y > SelectionEnd.y) {
        SelectionBounds.YMin = SelectionEnd.y;
        SelectionBounds.YMax = SelectionStart.y;
    } else {
        SelectionBounds.YMin = SelectionStart.y;
        SelectionBounds.YMax = SelectionEnd.y;
    }
}
