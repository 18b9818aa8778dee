/*
 * Menu commands and panel wiring for the section view's rod, terrain, reference level and distance
 * zero tools. A command cancels the running tool, opens its panel and sets the section's ToolMode
 * and the map's cursor. The tool that InstallRodTools registered for that mode then handles the
 * clicks, so InstallRodTools must run before any mode is entered. The tools get their panels'
 * values through lambdas that read the panel at call time, and some panels close differently from
 * their title bar and from their button.
 */
#include "app/commands/RodCommands.h"

#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/panels/InclinationPanel.h"
#include "app/panels/PointParametersPanel.h"
#include "app/panels/ReferencePanel.h"
#include "app/panels/TerrainPanel.h"
#include "app/tools/CropTool.h"
#include "app/tools/DistanceZeroTool.h"
#include "app/tools/DynamicZoomTool.h"
#include "app/tools/ReferenceLevelTool.h"
#include "app/tools/RodDrawTool.h"
#include "app/tools/TerrainLineTool.h"
#include "app/views/PaintBox.h"
#include "drawing/Numbers.h"
#include "model/ReferenceTools.h"
#include "model/RodChain.h"
#include "model/TerrainTool.h"

#include <QPushButton>

#include <memory>

// ---------------------------------------------------------------- commands

void MenuOdcinkiWprowadzClick(TFORMA& form)
{
    Document& d = form.doc();
    // In layer 2 the command only shows the message and changes nothing.
    if (d.Settings.CurrentLayer == 2) {
        form.desktop().ShowInformation(&form, Messages::RodsOnlyInDesignLayers);
        return;
    }
    // The running tool is cancelled, the drawing toolbar closed and rods deselected before the new
    // mode is set, so no earlier tool's state carries over.
    CancelTools(form);
    CloseDrawingToolbar(form);
    DeselectAllRods(d);
    form.SetStatusText(0, FixedText(Messages::RodToolHelp));
    PressToolButton(form.Bars.TOLM_btnObiektyOdcinek);
    form.MAPA_pbxMapa->setCursorIndex(RodToolCursor);
    d.Section.ToolMode = TToolMode::DrawRods;
    // The click count starts again at 0, so clicks counted by an earlier tool do not carry into
    // rod drawing.
    form.MAPA->Input().ClickCount = 0;
    ResetCurrentObjects(d);
    form.RedrawSectionView();
    form.OpenPanelAtRight(form.PanelNach);
}

void MenuOdczytRzTClick(TFORMA& form)
{
    Document& d = form.doc();
    // Without a vector background only the message is shown.
    if (!d.Project.Background.HasVector) {
        form.desktop().ShowInformation(&form, Messages::ImportBackgroundFirst);
        return;
    }
    CancelTools(form);
    CloseDrawingToolbar(form);
    DeselectAllRods(d);
    form.RedrawSectionView();
    if (d.Project.TerrainDefined) {
        // A new line only after "Resetuj rzędne terenu".
        ReadTerrainElevations(d);
        // With terrain already defined, the elevations are read at once, and no panel or tool is
        // opened.
        return;
    }
    form.OpenPanelAtRight(form.PanelRzT);
    d.Section.ToolMode = TToolMode::TerrainLine;
    form.MAPA_pbxMapa->setCursorIndex(TerrainToolCursor);
}

void RzT_GotoweClick(TFORMA& form)
{
    // TerrainDone runs before CancelTools, and CancelTools leaves the view with no tool.
    TerrainDone(form.doc());
    CancelTools(form);
    form.RedrawSectionView();
}

// Closing from the title bar only hides the panel; the tool mode stays.
void RzT_Pasek_ZamknijClick(TFORMA& form) { form.PanelRzT->hide(); }

void MenuCofnijRzTClick(TFORMA& form) { TerrainReset(form.doc()); }

void MenuWprRzWejClick(TFORMA& form)
{
    Document& d = form.doc();
    CancelTools(form);
    DeselectAllRods(d);
    form.OpenPanelAtRight(form.PanelRzWej);
    // The field starts at the current reference elevation with two decimals; for example, 123.4
    // shows as "123.40".
    form.PanelRzWej->SetLevelText(FormatFloat("0.00", d.Project.ReferenceElevation));
    // The cursor and help line in force are handed over so that they come back after the single
    // pick.
    StartOnePickTool(d.Section, form.MAPA->Input(), TToolMode::ReferenceLevel, form.MAPA_pbxMapa->cursorIndex(),
                     form.StatusText(0));
    form.MAPA_pbxMapa->setCursorIndex(ReferenceToolCursor);
    form.RedrawSectionView();
}

void MenuEdycja_UstalP0XClick(TFORMA& form)
{
    Document& d = form.doc();
    // The pick has no help line; the tool it returns to gets its own back.
    const QString help = form.StatusText(0);
    // The section view is checked before the profile; with neither visible nothing starts and the
    // status line stays.
    if (form.SectionVisible()) {
        StartOnePickTool(d.Section, form.MAPA->Input(), TToolMode::DistanceZero, form.MAPA_pbxMapa->cursorIndex(), help);
        form.MAPA_pbxMapa->setCursorIndex(DistanceZeroCursor);
    } else if (form.ProfileVisible()) {
        StartOnePickTool(d.Profile, form.PROF->Input(), TToolMode::DistanceZero, form.PROF_pbxProfil->cursorIndex(),
                         help);
        form.PROF_pbxProfil->setCursorIndex(DistanceZeroCursor);
    } else {
        return;
    }
    // The help line is cleared only once a pick tool has started.
    form.SetStatusText(0, QString());
}

void Nach_ZamknijClick(TFORMA& form) { form.PanelNach->hide(); }

void PanelPolacz_Pasek_ZamknijClick(TFORMA& form) { form.PanelPolacz->hide(); }

void PanelPolacz_Pasek_ZamknijContextPopup(TFORMA& form) { form.PanelPolacz->hide(); }

// Unlike the title-bar close, the button also cancels tools, deselects rods and repaints the form.
void PanelPolacz_ZamknijClick(TFORMA& form)
{
    form.PanelPolacz->hide();
    CancelTools(form);
    DeselectAllRods(form.doc());
    form.FormPaint();
}

void PanelRzWej_ZamknijClick(TFORMA& form)
{
    form.PanelRzWej->hide();
    form.doc().Section.ToolMode = TToolMode::None;
    // Closing this panel also ends the reference level tool: no mode, cursor 0.
    form.MAPA_pbxMapa->setCursorIndex(0);
}

void InstallRodTools(TFORMA& form)
{
    // The panels' own buttons.
    form.PanelNach->onClose = [&form] { Nach_ZamknijClick(form); };
    // For this panel the title bar and the button both run the same close.
    QObject::connect(form.PanelNach->CloseButton(), &QPushButton::clicked, form.PanelNach,
                     [&form] { Nach_ZamknijClick(form); });
    form.PanelPolacz->onClose = [&form] { PanelPolacz_Pasek_ZamknijClick(form); };
    // Here the button runs the fuller close and the title bar the plain hide.
    QObject::connect(form.PanelPolacz->CloseButton(), &QPushButton::clicked, form.PanelPolacz,
                     [&form] { PanelPolacz_ZamknijClick(form); });
    form.PanelRzWej->onClose = [&form] { PanelRzWej_ZamknijClick(form); };
    form.PanelRzT->onClose = [&form] { RzT_Pasek_ZamknijClick(form); };
    QObject::connect(form.PanelRzT->DoneButton(), &QPushButton::clicked, form.PanelRzT,
                     [&form] { RzT_GotoweClick(form); });

    // The tools of the section view; each gets its panel's values as plain values.
    DrawingView& view = *form.MAPA;
    view.RegisterTool(TToolMode::Crop, std::make_shared<CropTool>());
    const InclinationPanel* inclination = form.PanelNach;
    view.RegisterTool(TToolMode::DrawRods, std::make_shared<RodDrawTool>([inclination] {
        // The options are built on each call, so the tool sees the panel's current slope settings.
        return RodDrawTool::Options{inclination->ImposeSlope(), inclination->ImposedSlopeText()};
    }));
    view.RegisterTool(TToolMode::DistanceZero, std::make_shared<DistanceZeroTool>());
    view.RegisterTool(TToolMode::TerrainLine, std::make_shared<TerrainLineTool>());
    auto reference = std::make_shared<ReferenceLevelTool>();
    ReferencePanel* panel = form.PanelRzWej;
    // The level text is read when the tool asks; a refused value returns focus to the field, and a
    // successful pick hides the panel.
    reference->LevelText = [panel] { return panel->LevelText(); };
    reference->OnRefused = [panel] { panel->FocusLevel(); };
    reference->OnPicked = [panel] { panel->hide(); };
    view.RegisterTool(TToolMode::ReferenceLevel, reference);
    view.RegisterTool(TToolMode::DynamicZoom, std::make_shared<DynamicZoomTool>());
}
