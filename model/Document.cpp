#include "model/Document.h"

Document::Document()
{
    // The member initializers are the start-up and variant defaults.
    CreateProjectObjects(ProgramVariant);
}

RodLayer& DocumentProject::Rods(int layer)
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

const RodLayer& DocumentProject::Rods(int layer) const
{
    return const_cast<DocumentProject*>(this)->Rods(layer);
}

TColor PaintSettings::LayerColor(int layer) const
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

void Document::ResetToNewProject()
{
    // The background's drawing stays, no longer shown, saved or measured;
    // so do its Shown flag and the bitmap slots.
    Project = {.Background = std::move(Project.Background)};
    Project.Background.HasVector = false;
    Project.Background.VectorShown = false;
    Project.Background.HasRaster = false;
    Section.ResetZoomAndScroll();
    // Nothing of the old project may come back through an undo, and no index
    // kept between events may point into the emptied layers and drawings.
    Session = {};
    const TColor objectColor = Paint.DefaultObjectColor;
    Scratch.CurrentRod.Zeruj(objectColor);
    Scratch.CurrentNode.Zeruj(objectColor);
    Scratch.ConnectionNode.Zeruj(objectColor);
    Scratch.EditElement.Reset();
    Scratch.AnnotationElement.Reset();
    Scratch.SelectionVisible = false;
    // New keeps the file name and the caption, but Save asks before it
    // writes the empty project over that file.
    SaveAsksForName = true;
    // An empty project holds no work to lose.
    MarkProjectSaved();
}

void Document::CreateDrawingObjects(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    // The DXF reader's line-type name groups are static tables of its own.
    Scratch.EditElement = GElement();
    Scratch.AnnotationElement = GElement();
    Session.RodJointMarks = GGrafika();
    Project.TerrainDrawing = GGrafika();
    Project.ProfileDrawing = GGrafika();
}

void Document::ResetDrawingObjects(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    Scratch.EditElement.Reset();
    Scratch.AnnotationElement.Reset();
    Session.RodJointMarks.Inicjuj();
    Project.ProfileDrawing.Inicjuj();
}

void Document::CreateProjectObjects(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    CreateDrawingObjects(variant);
    ResetDrawingObjects(variant);
    // The section bitmap belongs to the view and is made with it.
    Project.Background = CPodklad();
    Project.Background.HasBitmap = false;
    Scratch.CurrentNode = TWezel();
    Scratch.ConnectionNode = TWezel();
    Scratch.CurrentRod = TOdcinek();
}

void Document::SetVariantDefaults(std::uint8_t variant)
{
    if (variant != ProgramVariant)
        return;
    Scratch.SelectionVisible = false;
    Scratch.PolyDrawingActive = false;
    Section.ResetZoomAndScroll();
    Profile.ResetZoomAndScroll();
    Paint = {};
}

void DocumentScratch::NormalizeSelection()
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
