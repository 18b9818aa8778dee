#include "app/commands/ProfileCommands.h"

#include "app/ColorBox.h"
#include "app/EventGuard.h"
#include "app/Desktop.h"
#include "app/TFORMA.h"
#include "app/commands/ExportCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/panels/ProfilePanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/tools/DistanceZeroTool.h"
#include "app/tools/DynamicZoomTool.h"
#include "app/tools/LevelAnnotationTool.h"
#include "app/views/PaintBox.h"
#include "app/views/ViewPainting.h"
#include "model/ProfileGeneration.h"
#include "model/RodChain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

LevelAnnotationTool* AnnotationTool(TFORMA& form)
{
    return form.PROF->ToolOf<LevelAnnotationTool>(TToolMode::LevelAnnotation);
}

void ShowSectionMenus(TFORMA& form, bool shown)
{
    // Whole menus ("Pliki", "Widok", "Warstwy") and "Narzędzia" but "Opcje".
    for (QAction* a : form.Menu.SectionOnly)
        a->setVisible(shown);
}

// The drawing toolbar and the property windows stay above the view shown.
void RaiseFloatingWindows(TFORMA& form)
{
    for (QWidget* w : {static_cast<QWidget*>(form.EDYTGRAF_ToolBar), static_cast<QWidget*>(form.PanelWlascOb),
                       static_cast<QWidget*>(form.PanelWlascTekst)})
        if (w && w->isVisible())
            w->raise();
}

// The text window's colour, size and style for the annotation text.
AnnotationTextStyle TextWindowStyle(TFORMA& form)
{
    TextEditorPanel* panel = form.PanelWlascTekst;
    AnnotationTextStyle style;
    style.Color = panel->TextColour()->selectedColor();
    style.FontSize = panel->Size()->value();
    style.StyleIndex = panel->FontStyle()->currentIndex();
    return style;
}

// One annotation check box changed: checked starts its mode (the other box
// unchecked first, which runs its own unchecked branch); unchecked ends it.
void AnnotationSwitch(TFORMA& form, QCheckBox* self, QCheckBox* other, TToolMode mode, int cursor)
{
    Document& d = form.doc();
    // Neither annotation tool has a help line: the one of the tool before goes.
    form.SetStatusText(0, QString());
    // The tool before ends with what it showed: a shape being drawn, the
    // element picked under the cursor, the text following it.
    const bool shown = form.PROF->DropToolWork();
    if (!self->isChecked()) {
        d.Profile.ToolMode = TToolMode::None;
        form.PROF_pbxProfil->setCursorIndex(0);
        if (shown)
            form.RedrawProfileView();
        return;
    }
    other->setChecked(false);
    ReleaseDrawingButtons(form);
    d.Profile.ToolMode = mode;
    form.PROF_pbxProfil->setCursorIndex(cursor);
    if (LevelAnnotationTool* tool = AnnotationTool(form))
        tool->Restart();
    DeselectAndRedrawProfile(form);
}

}  // namespace

void DeselectAndRedrawProfile(TFORMA& form)
{
    if (form.ProfileVisible())
        for (GElement& e : form.doc().Project.ProfileDrawing.Elements)
            e.State = esNormal;
    form.RedrawProfileView();
}

void MenuGenProfilClick(TFORMA& form)
{
    Document& d = form.doc();
    // The diameter is read before anything changes.
    const QString text = form.PanelProfil->DiameterText();
    double diameter = 0.0;
    if (!ParsePipeDiameter(text, diameter)) {
        form.desktop().ShowNotANumber(&form, text);
        return;
    }
    GenerateProfile(d, diameter);

    form.SetStatusText(0, QString());
    d.ProfileMode = true;
    CancelTools(form);
    CloseDrawingToolbar(form);
    DeselectAllRods(d);
    ShowSectionMenus(form, false);

    form.MAPA->hide();
    form.PROF->show();
    form.TOLM->hide();
    form.TOLP->show();
    form.TOLP->raise();
    for (QToolButton* b : form.Bars.ProfileButtons)
        b->setChecked(false);
    form.PROF_pbxProfil->setCursorIndex(0);
    d.Profile.ToolMode = TToolMode::None;
    ResetCurrentObjects(d);
    form.PROF->ResetIndexes();
    form.PROF->Input().ClickCount = 0;
    if (LevelAnnotationTool* tool = AnnotationTool(form))
        tool->Restart();

    MENU_Powiekszenie_DopasujClick(form);
    // An empty profile is not fitted; it is shown all the same.
    form.RedrawProfileView();

    form.OpenPanelAt(form.PanelProfil, form.Client()->width() - form.PanelProfil->width() - 20, 2);
    form.PanelProfil->LevelAtPoint()->setChecked(false);
    form.PanelProfil->LevelAtLeader()->setChecked(false);
    RaiseFloatingWindows(form);
}

void Profil_ZmienSrClick(TFORMA& form)
{
    const QString text = form.PanelProfil->DiameterText();
    double diameter = 0.0;
    if (!ParsePipeDiameter(text, diameter)) {
        form.desktop().ShowNotANumber(&form, text);
        return;
    }
    ChangePipeDiameter(form.doc(), diameter);
    form.RedrawProfileView();
}

void Profil_ChBRzedOsiChange(TFORMA& form)
{
    ProfilePanel* p = form.PanelProfil;
    AnnotationSwitch(form, p->LevelAtPoint(), p->LevelAtLeader(), TToolMode::LevelAnnotation, LevelAtPointCursor);
}

void Profil_ChBzaglChange(TFORMA& form)
{
    ProfilePanel* p = form.PanelProfil;
    AnnotationSwitch(form, p->LevelAtLeader(), p->LevelAtPoint(), TToolMode::DepthAnnotation, LevelAtLeaderCursor);
}

void Profil_ZamknijClick(TFORMA& form)
{
    Document& d = form.doc();
    CloseProfile(d);
    d.ProfileMode = false;
    // No tool is left in either view, nor its help line.
    form.SetStatusText(0, QString());
    form.PROF->DropToolWork();
    form.PROF->hide();
    form.MAPA->show();
    d.Profile.ToolMode = TToolMode::None;
    d.Section.ToolMode = TToolMode::None;
    form.MAPA_pbxMapa->setCursorIndex(0);
    form.TOLP->hide();
    form.TOLM->show();
    form.TOLM->raise();
    form.PanelProfil->hide();
    RaiseFloatingWindows(form);
    ShowSectionMenus(form, true);
    CloseDrawingToolbar(form);
    form.RedrawSectionView();
}

void Profil_UsunClick(TFORMA& form)
{
    DeleteMarkedProfileElements(form.doc());
    form.PROF->ResetIndexes();
    form.UpdateScrollBars();
    form.RedrawProfileView();
}

void Profil_CofnijClick(TFORMA& form)
{
    if (!RestoreProfileFromUndo(form.doc()))
        return;
    form.PROF->ResetIndexes();
    form.RedrawProfileView();
}

void Profil_Pasek_ZamknijClick(TFORMA& form) { form.PanelProfil->hide(); }

void InstallProfileTools(TFORMA& form)
{
    DrawingView& view = *form.PROF;
    view.PaintDrawing = [&form](QPainter& p, const ViewPort& port, KeptPictureRules& kept) {
        return PaintProfileDrawing(p, port, form.doc(), kept);
    };
    view.PaintOverDrawing = [&form](QPainter& p, const ViewPort& port, DrawingView::Picture) {
        PaintProfileOverDrawing(p, port, form.doc());
    };
    auto annotation = std::make_shared<LevelAnnotationTool>([&form] { return TextWindowStyle(form); });
    view.RegisterTool(TToolMode::LevelAnnotation, annotation);
    view.RegisterTool(TToolMode::DepthAnnotation, annotation);
    view.RegisterTool(TToolMode::DistanceZero, std::make_shared<DistanceZeroTool>());
    view.RegisterTool(TToolMode::DynamicZoom, std::make_shared<DynamicZoomTool>());

    ProfilePanel* panel = form.PanelProfil;
    // The title bar's "×" closes the profile as "Zamknij" does: the panel
    // alone hidden would leave no way back to the section view, and with it
    // no way to the menu "Pliki" and Save.
    panel->onClose = [&form] { RunGuarded("profile panel", [&] { Profil_ZamknijClick(form); }); };
    auto wire = [&form, panel](QAbstractButton* b, auto signal, void (*handler)(TFORMA&)) {
        QObject::connect(b, signal, panel, [&form, handler] { RunGuarded("profile panel", [&] { handler(form); }); });
    };
    wire(panel->ChangeButton(), &QAbstractButton::clicked, Profil_ZmienSrClick);
    wire(panel->CloseProfileButton(), &QAbstractButton::clicked, Profil_ZamknijClick);
    wire(panel->ExportDxfButton(), &QAbstractButton::clicked, Profil_EksportDXFClick);
    wire(panel->ExportPdfButton(), &QAbstractButton::clicked, Profil_EksportPDFClick);
    wire(panel->DeleteButton(), &QAbstractButton::clicked, Profil_UsunClick);
    wire(panel->UndoButton(), &QAbstractButton::clicked, Profil_CofnijClick);
    wire(panel->LevelAtPoint(), &QAbstractButton::toggled, Profil_ChBRzedOsiChange);
    wire(panel->LevelAtLeader(), &QAbstractButton::toggled, Profil_ChBzaglChange);
}
