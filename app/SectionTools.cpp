/*
 * Holds the menu commands that start the section view's tools and the registration of those tools
 * with the section's DrawingView. Each command cancels the running tools, clears the rod selection
 * where needed, sets the document's tool mode and the view's cursor, and opens the tool's floating
 * panel at the right edge. InstallSectionTools dereferences the form's panels and views, so it
 * must run after they are built. The lambdas it installs hold raw pointers to the form and its
 * panels, which must outlive the view and the handler table.
 */
#include "app/SectionTools.h"

#include "app/panels/InclinationPanel.h"
#include "app/panels/ReferencePanel.h"
#include "app/panels/TerrainPanel.h"
#include "app/MessageBox.h"
#include "app/NumericFieldFilter.h"
#include "app/tools/CropTool.h"
#include "app/tools/DistanceZeroTool.h"
#include "app/tools/DynamicZoomTool.h"
#include "app/tools/ReferenceLevelTool.h"
#include "app/tools/RodDrawTool.h"
#include "app/tools/TerrainLineTool.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"
#include "app/TFORMA.h"
#include "drawing/Numbers.h"
#include "model/ReferenceTools.h"
#include "model/RodChain.h"
#include "model/RodTool.h"
#include "model/SnapSearch.h"
#include "model/TerrainTool.h"
#include "model/ViewExtents.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <tuple>
#include <utility>

namespace {

// Turns a UTF-8 literal holding Polish text into a QString.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void Message(TFORMA& form, const char* text)
{
    // An information box with only an OK button; its answer is ignored.
    ShowMessageBox(&form, S(text), QStringLiteral("Korvalinex"), QMessageBox::Information, QMessageBox::Ok);
}


} // namespace

// ---------------------------------------------------------------- commands

void MenuOdcinkiWprowadzClick(TFORMA& form)
{
    Document& d = form.doc();
    // Layer 2 is refused with this message, and no tool state is touched. Drawing starts on any
    // other layer.
    if (d.CurrentLayer == 2) {
        Message(form, "Żerdzie można rysować tylko na warstwie Projekt i Korekta. "
                      "Żerdzie realizacji wprowadzamy w Tabeli Realizacja!");
        return;
    }
    // Any running tool and the rod selection are cleared before the rod tool takes over.
    form.CancelTools();
    form.CloseDrawingToolbar();
    DeselectAllRods(d);
    form.SetStatusText(0, S("POMOC: Kliknij aby wprowadzić początek i koniec żerdzi"));
    // The button may be missing, in which case nothing is done. It is made checkable so that it
    // can show as pressed while the tool is active.
    if (QToolButton* b = form.ToolButton(QStringLiteral("TOLM_btnObiektyOdcinek"))) {
        b->setCheckable(true);
        b->setChecked(true);
    }
    form.MAPA_pbxMapa->setCursorIndex(RodToolCursor);
    d.Section.ToolMode = TToolMode::DrawRods;
    // Resetting the click count makes the next click the start of a new rod.
    form.MAPA->Input().ClickCount = 0;
    ResetCurrentObjects(d);
    form.RedrawSectionView();
    form.OpenPanelAtRight(form.PanelNach);
}

void MenuOdczytRzTClick(TFORMA& form)
{
    Document& d = form.doc();
    // Reading terrain needs a vector background; without one only the message appears.
    if (!d.Background.HasVector) {
        Message(form, "Najpierw importuj podkład!");
        return;
    }
    form.CancelTools();
    form.CloseDrawingToolbar();
    DeselectAllRods(d);
    form.RedrawSectionView();
    // The elevations are read again and the command returns without opening the panel or changing
    // the tool mode.
    if (d.TerrainDefined) {
        // A new line only after "Resetuj rzędne terenu".
        ReadTerrainElevations(d);
        return;
    }
    form.OpenPanelAtRight(form.PanelRzT);
    d.Section.ToolMode = TToolMode::TerrainLine;
    form.MAPA_pbxMapa->setCursorIndex(TerrainToolCursor);
}

void RzT_GotoweClick(TFORMA& form)
{
    TerrainDone(form.doc());
    form.CancelTools();
    form.RedrawSectionView();
}

// Closing the panel only hides it; the tool mode is left unchanged.
void RzT_Pasek_ZamknijClick(TFORMA& form) { form.PanelRzT->hide(); }

void MenuCofnijRzTClick(TFORMA& form) { TerrainReset(form.doc()); }

void MenuWprRzWejClick(TFORMA& form)
{
    Document& d = form.doc();
    form.CancelTools();
    DeselectAllRods(d);
    form.OpenPanelAtRight(form.PanelRzWej);
    // The field is prefilled with the current elevation to two decimals, so 123.4 shows as
    // "123.40".
    form.PanelRzWej->SetLevelText(FormatFloat("0.00", d.ReferenceElevation));
    // The view's current cursor index is handed over before the next line replaces it.
    StartOnePickTool(d.Section, form.MAPA->Input(), TToolMode::ReferenceLevel, form.MAPA_pbxMapa->cursorIndex());
    form.MAPA_pbxMapa->setCursorIndex(ReferenceToolCursor);
    form.RedrawSectionView();
}

void MenuEdycja_UstalP0XClick(TFORMA& form)
{
    Document& d = form.doc();
    // The section view takes precedence when both are visible; when neither is, nothing happens.
    if (form.SectionVisible()) {
        StartOnePickTool(d.Section, form.MAPA->Input(), TToolMode::DistanceZero, form.MAPA_pbxMapa->cursorIndex());
        form.MAPA_pbxMapa->setCursorIndex(DistanceZeroCursor);
    } else if (form.ProfileVisible()) {
        StartOnePickTool(d.Profile, form.PROF->Input(), TToolMode::DistanceZero, form.PROF_pbxProfil->cursorIndex());
        form.PROF_pbxProfil->setCursorIndex(DistanceZeroCursor);
    }
}

void InstallSectionTools(TFORMA& form)
{
    form.PanelRzT->onClose = [&form] { RzT_Pasek_ZamknijClick(form); };
    QObject::connect(form.PanelRzT->DoneButton(), &QPushButton::clicked, form.PanelRzT,
                     [&form] { RzT_GotoweClick(form); });

    DrawingView& view = *form.MAPA;
    view.RegisterTool(TToolMode::Crop, std::make_shared<CropTool>());
    const InclinationPanel* inclination = form.PanelNach;
    // The options are read from the panel each time the tool asks, so they follow the panel's
    // current checkbox and text.
    view.RegisterTool(TToolMode::DrawRods, std::make_shared<RodDrawTool>([inclination] {
        return RodDrawTool::Options{inclination->ImposeSlope(), inclination->ImposedSlopeText()};
    }));
    view.RegisterTool(TToolMode::DistanceZero, std::make_shared<DistanceZeroTool>());
    view.RegisterTool(TToolMode::TerrainLine, std::make_shared<TerrainLineTool>());
    auto reference = std::make_shared<ReferenceLevelTool>();
    ReferencePanel* panel = form.PanelRzWej;
    // The reference tool reads the typed level from the panel, refocuses the field when it refuses
    // a pick, and hides the panel once a level is picked.
    reference->LevelText = [panel] { return panel->LevelText(); };
    reference->OnRefused = [panel] { panel->FocusLevel(); };
    reference->OnPicked = [panel] { panel->hide(); };
    view.RegisterTool(TToolMode::ReferenceLevel, reference);
    view.RegisterTool(TToolMode::DynamicZoom, std::make_shared<DynamicZoomTool>());

    // Handlers capture the form's address, so they are valid only while the form exists.
    TFORMA* f = &form;
    form.SetHandler(QStringLiteral("MenuOdcinkiWprowadzClick"), [f] { MenuOdcinkiWprowadzClick(*f); });
    form.SetHandler(QStringLiteral("MENU_Obiekty_OdcinekClick"), [f] { MenuOdcinkiWprowadzClick(*f); });
    form.SetHandler(QStringLiteral("MenuOdczytRzTClick"), [f] { MenuOdczytRzTClick(*f); });
    form.SetHandler(QStringLiteral("RzT_GotoweClick"), [f] { RzT_GotoweClick(*f); });
    form.SetHandler(QStringLiteral("MenuCofnijRzTClick"), [f] { MenuCofnijRzTClick(*f); });
    form.SetHandler(QStringLiteral("MenuWprRzWejClick"), [f] { MenuWprRzWejClick(*f); });
    form.SetHandler(QStringLiteral("MenuEdycja_UstalP0XClick"), [f] { MenuEdycja_UstalP0XClick(*f); });
}
