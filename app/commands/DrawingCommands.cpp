#include "app/commands/DrawingCommands.h"

#include "app/TFORMA.h"
#include "app/commands/Messages.h"
#include "app/commands/PropertiesCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/panels/PropertiesPanels.h"
#include "app/tools/ShapeTools.h"
#include "app/views/PaintBox.h"
#include "model/RodChain.h"
#include "model/ShapeTools.h"
#include "model/TextTool.h"

#include <QAction>
#include <QCheckBox>
#include <QToolButton>

#include <memory>

namespace {

// The view the toolbar acts on: the visible one.
DrawingView* ToolView(TFORMA& form) { return form.VisibleView(); }

QToolButton* DrawingButton(TFORMA& form, const char* name)
{
    return form.EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name));
}

void PressOnly(TFORMA& form, const char* name)
{
    ReleaseDrawingButtons(form);
    if (QToolButton* b = DrawingButton(form, name))
        b->setChecked(true);
}

// The annotation tools of the profile panel end when drawing starts.
void UncheckAnnotationBoxes(TFORMA& form)
{
    for (const char* name : {"Profil_ChBRzedOsi", "Profil_ChBzagl"})
        if (auto* box = form.findChild<QCheckBox*>(QString::fromLatin1(name)))
            box->setChecked(false);
}

// ---------------------------------------------------------------- shape tools

struct ShapeStarter {
    int kind;
    const char* button;
    const char* help;
};

constexpr ShapeStarter kShapes[] = {
    {ekLine, "TB_Linia", Messages::LineToolHelp},
    {ekPolyline, "TB_Polilinia", Messages::PolylineToolHelp},
    {ekRectangle, "TB_Prostokat", Messages::RectangleToolHelp},
    {ekEllipse, "TB_Elipsa", Messages::EllipseToolHelp},
    {ekPolygon, "TB_Wielobok", Messages::PolygonToolHelp},
    {ekArc, "TB_Luk", Messages::ArcToolHelp},
};

const ShapeStarter& StarterOf(int kind)
{
    for (const ShapeStarter& s : kShapes)
        if (s.kind == kind)
            return s;
    return kShapes[0];
}

void StartShapeTool(TFORMA& form, int kind)
{
    DrawingView* v = ToolView(form);
    if (!v)
        return;
    const ShapeStarter& s = StarterOf(kind);
    Document& d = form.doc();
    form.SetStatusText(0, FixedText(s.help));
    PressOnly(form, s.button);
    // The tools always have a target in the section.
    if (v->IsSection())
        EnsureSectionDrawing(d);
    const TToolMode mode = TToolMode(kind);
    if (auto* tool = v->ToolOf<ShapeTool>(mode)) {
        ToolContext c(*v);
        tool->start(c, ApplyLineAttributes(form));
    }
    v->Box()->setCursorIndex(ShapeToolCursor);
    v->State().ToolMode = mode;
    v->Redraw();
}

}  // namespace

// ---------------------------------------------------------------- toolbar

void MenuEdycja_RysClick(TFORMA& form)
{
    Document& d = form.doc();
    DeselectAllRods(d);
    QAction* item = form.MenuItem(QStringLiteral("MenuEdycja_Rys"));
    if (item->isChecked()) {
        form.EDYTGRAF_ToolBar->hide();
        item->setChecked(false);
        return;
    }
    form.EDYTGRAF_ToolBar->move(3, 26);
    form.EDYTGRAF_ToolBar->show();
    form.EDYTGRAF_ToolBar->raise();
    item->setChecked(true);
    if (form.SectionVisible())
        EnsureSectionDrawing(d);
}

void EDYTGRAF_ToolBarClick(TFORMA& form) { UncheckAnnotationBoxes(form); }

void TB_LiniaClick(TFORMA& form) { StartShapeTool(form, ekLine); }
void TB_PoliliniaClick(TFORMA& form) { StartShapeTool(form, ekPolyline); }
void TB_ProstokatClick(TFORMA& form) { StartShapeTool(form, ekRectangle); }
void TB_WielobokClick(TFORMA& form) { StartShapeTool(form, ekPolygon); }
void TB_ElipsaClick(TFORMA& form) { StartShapeTool(form, ekEllipse); }
void TB_LukClick(TFORMA& form) { StartShapeTool(form, ekArc); }

void TB_ShapeMouseDown(TFORMA& form) { UncheckAnnotationBoxes(form); }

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
    form.SetStatusText(0, FixedText(Messages::TextToolHelp));
    PressOnly(form, "TOLP_btnEdytorTekstu");
    ShowTextWindow(form);
    v->Box()->setCursorIndex(TextToolCursor);
    v->State().ToolMode = TToolMode::Text;
    if (v->IsSection())
        EnsureSectionDrawing(d);
    BeginText(d, v->Drawing(), form.PanelWlascTekst->Settings());
    // "Wprowadź" waits for the click that places the text.
    form.PanelWlascTekst->EnableButtons(true, false, false);
}

void TOLP_btnEdytorTekstuMouseDown(TFORMA& form) { UncheckAnnotationBoxes(form); }

// ---------------------------------------------------------------- installer

void InstallDrawingTools(TFORMA& form)
{
    InstallPropertyWindows(form);

    // The same tools in both views, each on its own view's drawing.
    for (DrawingView* view : {form.MAPA, form.PROF}) {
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
    }
}
