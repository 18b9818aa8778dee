/*
 * Starts the drawing and edit tools on the visible view and runs the one-shot edits on its
 * drawing. A starter ends or drops the previous tool's work, presses only its own toolbar button,
 * writes its help to the status bar, and sets the cursor and the tool mode on the view's state.
 * The tool objects are registered per view and per TToolMode by InstallDrawingTools, and a starter
 * finds them through ToolOf. When no tool is registered, a shape starter only sets the mode and
 * the cursor. Undo copies are taken when an edit tool starts and when a shape button is released,
 * and TB_CofnijClick restores them.
 */
#include "app/commands/DrawingCommands.h"

#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/PropertiesCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/panels/ProfilePanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/panels/RodEditPanel.h"
#include "app/tools/EditTools.h"
#include "app/tools/ShapeTools.h"
#include "app/views/PaintBox.h"
#include "model/EditTools.h"
#include "model/ReferenceTools.h"
#include "model/RodChain.h"
#include "model/ShapeTools.h"
#include "model/TextTool.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace {

// The view the toolbar acts on: the visible one.
DrawingView* ToolView(TFORMA& form) { return form.VisibleView(); }

// The drawing toolbar's button of a tool.
using DrawingButton = QToolButton* DrawingToolBarItems::*;

// ReleaseDrawingButtons runs first, so the previous tool's button does not stay checked next to
// the new one.
void PressOnly(TFORMA& form, DrawingButton button)
{
    ReleaseDrawingButtons(form);
    (form.DrawingBar.*button)->setChecked(true);
}

// The annotation tools of the profile panel end when drawing starts.
void UncheckAnnotationBoxes(TFORMA& form)
{
    // Both of the profile panel's annotation check boxes are cleared, whichever was on.
    for (QCheckBox* box : {form.PanelProfil->LevelAtPoint(), form.PanelProfil->LevelAtLeader()})
        box->setChecked(false);
}

// ---------------------------------------------------------------- shape tools

struct ShapeStarter {
    // An ek value, which StartShapeTool also converts directly into the TToolMode under which the
    // tool is registered.
    int kind;
    // A member pointer that is applied to form.DrawingBar.
    DrawingButton button;
    // A message key that FixedText turns into the status text.
    const char* help;
};

// Looked up by kind through StarterOf, one entry per shape button.
constexpr ShapeStarter kShapes[] = {
    {ekLine, &DrawingToolBarItems::TB_Linia, Messages::LineToolHelp},
    {ekPolyline, &DrawingToolBarItems::TB_Polilinia, Messages::PolylineToolHelp},
    {ekRectangle, &DrawingToolBarItems::TB_Prostokat, Messages::RectangleToolHelp},
    {ekEllipse, &DrawingToolBarItems::TB_Elipsa, Messages::EllipseToolHelp},
    {ekPolygon, &DrawingToolBarItems::TB_Wielobok, Messages::PolygonToolHelp},
    {ekArc, &DrawingToolBarItems::TB_Luk, Messages::ArcToolHelp},
};

// A linear search. A kind missing from the table gets the first entry, so the line's button and
// help.
const ShapeStarter& StarterOf(int kind)
{
    for (const ShapeStarter& s : kShapes)
        if (s.kind == kind)
            return s;
    return kShapes[0];
}

// The order is: drop the current work, write the help, press the button, ensure the target, start
// the tool, then set the cursor, the mode and the redraw.
void StartShapeTool(TFORMA& form, int kind)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    const ShapeStarter& s = StarterOf(kind);
    Document& d = form.doc();
    // The old tool's unfinished work is dropped before the new tool starts. Unlike EndViewTool,
    // this is the way the edit starters end the old tool.
    v->DropToolWork();
    form.SetStatusText(0, FixedText(s.help));
    PressOnly(form, s.button);
    // The tools always have a target in the section.
    if (v->IsSection())
        EnsureSectionDrawing(d);
    const TToolMode mode = TToolMode(kind);
    // The tool is found only if InstallDrawingTools registered it for this mode. Without it, only
    // the cursor and the mode change.
    if (auto* tool = v->ToolOf<ShapeTool>(mode)) {
        ToolContext c(*v);
        // The tool starts with what ApplyLineAttributes returns for the form's line attribute
        // panel.
        tool->start(c, ApplyLineAttributes(form));
    }
    v->Box()->setCursorIndex(ShapeToolCursor);
    // The mode is set after the tool has started, so the redraw below already runs in the new
    // mode.
    v->State().ToolMode = mode;
    v->Redraw();
}

// ---------------------------------------------------------------- edit tools

// The start of the select, move, scale and rotate tools in the visible view;
// false when the tool needs a selection and there is none (the select tool
// starts instead).
bool StartEditTool(TFORMA& form, TToolMode mode, DrawingButton button, int cursor, const char* help,
                   const char* nothingSelected)
{
    // Returns false when there is no visible view, so nothing changes.
    DrawingView* v = ToolView(form);
    if (!v)
        return false;
    Document& d = form.doc();
    // The tool before ends, whichever starts now.
    EndViewTool(*v);
    // The select tool passes nullptr here, so it never refuses. When another tool is refused,
    // TOLP_TabZaznaczClick reenters this function with nullptr, which cannot refuse again.
    if (nothingSelected && !AnySelected(v->Drawing())) {
        form.desktop().ShowInformation(&form, nothingSelected);
        TOLP_TabZaznaczClick(form);
        return false;
    }
    PressOnly(form, button);
    // Only the profile view has the annotation boxes cleared.
    if (!v->IsSection())
        UncheckAnnotationBoxes(form);
    v->State().ToolMode = mode;
    v->Box()->setCursorIndex(cursor);
    // No undo copy is taken for a missing or empty drawing. UndoCopyOf picks the section's or the
    // profile's copy by the view.
    if (GGrafika* g = v->Drawing(); g && !g->Elements.empty())
        TakeUndoCopy(*g, UndoCopyOf(d, v->IsSection()));
    // Starting the select tool clears the hovered element index to -1.
    if (mode == TToolMode::SelectElements)
        v->Input().HoverElementIndex = -1;
    form.SetStatusText(0, FixedText(help));
    return true;
}

// After a command changed the drawing: the scroll ranges and the picture.
void AfterChange(DrawingView& v)
{
    // The ranges are updated before the redraw, so the picture is drawn against the changed
    // extents.
    v.UpdateBarRanges();
    v.Redraw();
}

}  // namespace

// ---------------------------------------------------------------- toolbar

void MenuEdycja_RysClick(TFORMA& form)
{
    // The rods are deselected on every call, whether the toolbar is shown or hidden.
    Document& d = form.doc();
    DeselectAllRods(d);
    QAction* item = form.Menu.MenuEdycja_Rys;
    // The menu item's check state is the toolbar's shown state, so a checked item hides the
    // toolbar and is then unchecked.
    if (item->isChecked()) {
        form.EDYTGRAF_ToolBar->hide();
        item->setChecked(false);
        return;
    }
    // The toolbar is placed at the fixed point (3, 26) and raised above the other widgets each
    // time it is shown.
    form.EDYTGRAF_ToolBar->move(3, 26);
    form.EDYTGRAF_ToolBar->show();
    form.EDYTGRAF_ToolBar->raise();
    item->setChecked(true);
    // The section's drawing is ensured only while the section is visible, so the tools have a
    // target there.
    if (form.SectionVisible())
        EnsureSectionDrawing(d);
}

// A click anywhere on the toolbar ends the profile panel's annotation tools.
void EDYTGRAF_ToolBarClick(TFORMA& form) { UncheckAnnotationBoxes(form); }

// Each of these six starters differs only in the ek kind it passes to StartShapeTool.
void TB_LiniaClick(TFORMA& form) { StartShapeTool(form, ekLine); }
void TB_PoliliniaClick(TFORMA& form) { StartShapeTool(form, ekPolyline); }
void TB_ProstokatClick(TFORMA& form) { StartShapeTool(form, ekRectangle); }
void TB_WielobokClick(TFORMA& form) { StartShapeTool(form, ekPolygon); }
void TB_ElipsaClick(TFORMA& form) { StartShapeTool(form, ekEllipse); }
void TB_LukClick(TFORMA& form) { StartShapeTool(form, ekArc); }

void TB_ShapeMouseDown(TFORMA& form) { UncheckAnnotationBoxes(form); }

// Unlike StartEditTool, this takes the undo copy even from an empty drawing, so undo can clear the
// first shapes drawn.
void TB_ShapeMouseUp(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    if (GGrafika* g = v->Drawing())
        TakeUndoCopy(*g, UndoCopyOf(form.doc(), v->IsSection()));
}

// ---------------------------------------------------------------- text tool

void TOLP_btnEdytorTekstuClick(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    Document& d = form.doc();
    // The previous tool ends through EndViewTool before the text tool takes over the view.
    EndViewTool(*v);
    form.SetStatusText(0, FixedText(Messages::TextToolHelp));
    PressOnly(form, &DrawingToolBarItems::TOLP_btnEdytorTekstu);
    ShowTextWindow(form);
    v->Box()->setCursorIndex(TextToolCursor);
    v->State().ToolMode = TToolMode::Text;
    if (v->IsSection())
        EnsureSectionDrawing(d);
    // The section's drawing is ensured before BeginText receives the view's drawing and the text
    // panel's settings.
    BeginText(d, v->Drawing(), form.PanelWlascTekst->Settings());
    // "Wprowadź" waits for the click that places the text.
    form.PanelWlascTekst->EnableButtons(true, false, false);
}

void TOLP_btnEdytorTekstuMouseDown(TFORMA& form) { UncheckAnnotationBoxes(form); }

// ---------------------------------------------------------------- edit tools

void TOLP_TabZaznaczClick(TFORMA& form)
{
    StartEditTool(form, TToolMode::SelectElements, &DrawingToolBarItems::TOLP_TabZaznacz, SelectToolCursor,
                  Messages::SelectToolHelp, nullptr);
}

void TOLP_TabPrzesunClick(TFORMA& form)
{
    StartEditTool(form, TToolMode::Move, &DrawingToolBarItems::TOLP_TabPrzesun, MoveToolCursor, Messages::MoveToolHelp,
                  Messages::NothingToMove);
}

void TOLP_TabSkalujClick(TFORMA& form)
{
    // The live factor goes back to 1.0 before the start. This reset happens even when
    // StartEditTool then refuses for want of a selection.
    if (DrawingView* v = ToolView(form))
        if (auto* tool = v->ToolOf<ScaleTool>(TToolMode::Scale))
            tool->LiveScaleFactor = 1.0;
    StartEditTool(form, TToolMode::Scale, &DrawingToolBarItems::TOLP_TabSkaluj, ScaleToolCursor, Messages::ScaleToolHelp,
                  Messages::NothingToScale);
}

void TOLP_ObrotClick(TFORMA& form)
{
    // The live angle goes back to 0.0 for the same reason, whether or not the start succeeds.
    if (DrawingView* v = ToolView(form))
        if (auto* tool = v->ToolOf<RotateTool>(TToolMode::Rotate))
            tool->LiveRotationAngle = 0.0;
    StartEditTool(form, TToolMode::Rotate, &DrawingToolBarItems::TOLP_Obrot, RotateToolCursor,
                  Messages::RotateToolHelp, Messages::NothingToRotate);
}

void TOLP_Obrot90Click(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    GGrafika* g = v->Drawing();
    // With nothing selected, the message is shown and the select tool starts instead of the turn.
    if (!AnySelected(g)) {
        form.desktop().ShowInformation(&form, Messages::NothingToRotate);
        TOLP_TabZaznaczClick(form);
        return;
    }
    // The turn acts on the section's or the profile's data by view, and RefreshEditElement runs
    // before AfterChange, so the redraw shows the result.
    TurnSelectionQuarter(form.doc(), *g, v->IsSection());
    RefreshEditElement(form.doc(), *g, v->Input());
    AfterChange(*v);
}

void TOLP_TabKopiujClick(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    GGrafika* g = v->Drawing();
    // A missing drawing and an empty copy both end with the same message.
    if (!g || !CopySelection(form.doc(), *g, v->IsSection())) {
        form.desktop().ShowInformation(&form, Messages::NothingToCopy);
        return;
    }
    // The copies follow the cursor until a click places them; then the tool
    // before the command resumes.
    StartOnePickTool(v->State(), v->Input(), TToolMode::InsertCopy, v->Box()->cursorIndex(), form.StatusText(0));
    v->Box()->setCursorIndex(SelectToolCursor);
    form.SetStatusText(0, FixedText(Messages::InsertCopyHelp));
    v->Redraw();
}

void TOLP_TabUsunClick(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    GGrafika* g = v ? v->Drawing() : nullptr;
    // A missing or empty drawing returns silently. The message appears only when elements exist
    // but none was deleted.
    if (!g || g->Elements.empty())
        return;
    if (!DeleteSelected(form.doc(), *g, v->IsSection())) {
        form.desktop().ShowInformation(&form, Messages::NothingToDelete);
        return;
    }
    // The view's element indexes are reset because elements were removed.
    v->ResetIndexes();
    AfterChange(*v);
}

void TB_CofnijClick(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    // Without an undo copy (after New, Open or an import) nothing happens.
    if (!RestoreViewFromUndo(form.doc(), v->IsSection()))
        return;
    v->ResetIndexes();
    // In the section any tool is ended. In the profile, the level and depth annotation tools keep
    // running. For example, a profile view in Move gets mode None and cursor 0, while one in
    // DepthAnnotation keeps both.
    const TToolMode mode = v->State().ToolMode;
    const bool annotation = mode == TToolMode::LevelAnnotation || mode == TToolMode::DepthAnnotation;
    if (v->IsSection() || !annotation) {
        v->State().ToolMode = TToolMode::None;
        v->Box()->setCursorIndex(0);
        v->DropToolWork();
    }
    AfterChange(*v);
    // The toolbar buttons are released in either case.
    ReleaseDrawingButtons(form);
}

void TOLP_PrzyciaganieClick(TFORMA& form)
{
    DrawingView* v = ToolView(form);
    // ToggleSnap gets a null drawing when no view is visible. Its result sets the button either
    // way.
    const bool on = ToggleSnap(form.doc(), v ? v->Drawing() : nullptr);
    form.DrawingBar.TOLP_Przyciaganie->setChecked(on);
    // A redraw is needed only when there is a drawing to show the snap state on.
    if (v && v->Drawing())
        v->Redraw();
}

// ---------------------------------------------------------------- installer

void InstallDrawingTools(TFORMA& form)
{
    // The property windows are wired first. Every lambda below captures the form by reference, so
    // the form must outlive both views' tools.
    InstallPropertyWindows(form);

    // A single hooks object is shared by all five edit tools on both views.
    auto hooks = std::make_shared<EditPanelHooks>();
    hooks->loadLineAttributes = [&form](const GGrafika& g) { LoadLineAttributePanel(form, g); };
    hooks->resetLineAttributes = [&form] { ResetLineAttributePanel(form); };
    hooks->loadTextPanel = [&form] { LoadTextPanel(form); };
    hooks->resetTextPanel = [&form] { ResetTextPanel(form); };
    hooks->showSize = [&form](const QString& text) { form.PanelWlascOb->ShowSize(text); };
    hooks->showTextSize = [&form](int size) { form.PanelWlascTekst->ShowSize(size); };

    // The same tools in both views, each on its own view's drawing.
    for (DrawingView* view : {form.MAPA, form.PROF}) {
        // Line, polyline and polygon share PolyTool with their kind. Each tool's Restart starts
        // the same kind again after a finished shape.
        for (int kind : {ekLine, ekPolyline, ekPolygon}) {
            auto tool = std::make_shared<PolyTool>(kind);
            tool->Restart = [&form, kind] { StartShapeTool(form, kind); };
            view->RegisterTool(TToolMode(kind), tool);
        }
        auto rectangle = std::make_shared<RectangleTool>();
        rectangle->Restart = [&form] { TB_ProstokatClick(form); };
        view->RegisterTool(TToolMode::Rectangle, rectangle);
        auto ellipse = std::make_shared<EllipseTool>();
        ellipse->Restart = [&form] { TB_ElipsaClick(form); };
        view->RegisterTool(TToolMode::Ellipse, ellipse);
        auto arc = std::make_shared<ArcTool>();
        arc->Restart = [&form] { TB_LukClick(form); };
        view->RegisterTool(TToolMode::Arc, arc);
        auto text = std::make_shared<TextPlaceTool>();
        text->BeforePlace = [&form] { BeforeTextPlaced(form); };
        text->AfterPlace = [&form] { AfterTextPlaced(form); };
        view->RegisterTool(TToolMode::Text, text);
        // Each view calls this when its tool work is dropped.
        view->OnToolWorkDropped = [&form] { TextWindowFollowsTool(form); };

        view->RegisterTool(TToolMode::SelectElements, std::make_shared<SelectTool>(hooks));
        view->RegisterTool(TToolMode::Move, std::make_shared<MoveTool>(hooks));
        view->RegisterTool(TToolMode::Scale, std::make_shared<ScaleTool>(hooks));
        view->RegisterTool(TToolMode::Rotate, std::make_shared<RotateTool>(hooks));
        view->RegisterTool(TToolMode::InsertCopy, std::make_shared<InsertCopyTool>(hooks));
    }
}

void EscapeKeyDown(TFORMA& form)
{
    // The typed size is cleared before anything else, in any view.
    form.PanelWlascOb->SizeField()->clear();
    Document& doc = form.doc();
    // A shape or an annotation begun is given up; its tool stays.
    if (DrawingView* v = form.VisibleView())
        v->GiveUpToolWork();
    // In the section, the rod panel is hidden and the rods are deselected. Background element
    // states are zeroed only when a vector background exists.
    if (form.SectionVisible()) {
        form.EdycOdcinkow->hide();
        DeselectAllRods(doc);
        if (doc.Project.Background.HasVector)
            for (GElement& e : doc.Project.Background.Vector.Elements)
                e.State = 0;
        form.RedrawSectionView();
        // A rod stroke stays open: it shows again as it followed the cursor.
        form.MAPA->ShowToolAgain();
    }
    // This is not an else branch, so both views are cleared when both are visible.
    if (form.ProfileVisible()) {
        for (GElement& e : doc.Project.ProfileDrawing.Elements)
            e.State = 0;
        form.RedrawProfileView();
    }
}
