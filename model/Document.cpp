#include "model/Document.h"

Document::Document()
{
    ApplyStartupDefaults();
    CreateProjectObjects(ProgramVariant);
    SetVariantDefaults(ProgramVariant);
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

void Document::ApplyStartupDefaults()
{
    HorizontalScale = 500.0;
    VerticalScale = 100.0;
    RodLength = 4.6;
    MinBendRadius = 33.0;
    BackgroundUnitFactor = 10.0;
    BackgroundScale = 1.0;
    TerrainDefined = false;
    DesignEntryElevation = 0.0;
    CorrectionEntryElevation = 0.0;
    LayerEntryElevation = 0.0;
    ReferenceElevation = 0.0;
    AxisZeroX = 0.0;
    ReferenceY = 0.0;
    DesignStartY = 0.0;
    CorrectionStartY = 0.0;
    AsBuiltEntryY = 0.0;
    StartChainage = 0.0;
    AsBuiltRowIndex = -1;
    AsBuiltDistance = 0.0;
    PipeTopLineIndex = -1;
    PipeBottomLineIndex = -1;
    PipeAxisLineIndex = -1;
    HitTolerance = 4;
    HandleHitSize = 10;
    SnapEnabled = false;
    DetailReduction = 6;
    DetailReductionNormal = 6;
    DetailReductionSnap = 26;
    BackgroundUndo = GGrafika();
    ProfileUndo = GGrafika();
    ProfileMode = false;
    SheetUnitsPerPixel = DefaultSheetUnitsPerPixel;
    CopyGroupCounter = 1;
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
    SelectionVisible = false;
    PolyDrawingActive = false;
    SectionZoom = 1.0;
    ProfileZoom = 1.0;
    SecondPainterColor = 0;
    MarkPenWidth = 1;
    MarkColor = 0xFF00FF;
    SecondPainterBrushStyle = fsBDiagonal;
    DxfTextHeightFactor = 0.7;
    DefaultObjectColor = DefaultObjectColorValue;
    DesignColor = 0xFF0000;
    CorrectionColor = 0x008000;
    AsBuiltColor = 0x0000FF;
    SectionScrollX = 0;
    SectionScrollY = 0;
    ProfileScrollX = 0;
    ProfileScrollY = 0;
    PipeLineWidth = 1;
    InletSize = DefaultInletSize;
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
