#include "app/SectionTools.h"

#include "app/FloatingPanel.h"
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

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void Message(TFORMA& form, const char* text)
{
    ShowMessageBox(&form, S(text), QStringLiteral("Korvalinex"), QMessageBox::Information, QMessageBox::Ok);
}

template <class T>
T* Find(TFORMA& form, const char* name)
{
    return form.findChild<T*>(QString::fromLatin1(name));
}

// ---------------------------------------------------------------- panels

void FillInclinationPanel(TFORMA& form)
{
    FloatingPanel* panel = form.Panel(QStringLiteral("PanelNach"));
    auto* lay = new QVBoxLayout(panel->body());
    auto* check = new QCheckBox(S("Narzucaj nachylenie"), panel->body());
    check->setObjectName(QStringLiteral("ChB_NarzNach"));
    auto* label = new QLabel(S("Nachylenie [%]:"), panel->body());
    label->setObjectName(QStringLiteral("LE_NachNarz_Etykieta"));
    auto* field = new QLineEdit(panel->body());
    field->setObjectName(QStringLiteral("LE_NachNarz"));
    InstallNumericKeyFilter(field, true);
    label->setBuddy(field);
    auto* close = new QPushButton(S("Zamknij"), panel->body());
    close->setObjectName(QStringLiteral("Profil_Zamknij1"));
    QObject::connect(close, &QPushButton::clicked, panel, [&form] { form.Nach_ZamknijClick(); });
    lay->addWidget(check);
    lay->addWidget(label);
    lay->addWidget(field);
    lay->addWidget(close);
    panel->resize(200, 150);
}

void FillReferencePanel(TFORMA& form)
{
    FloatingPanel* panel = form.Panel(QStringLiteral("PanelRzWej"));
    auto* lay = new QVBoxLayout(panel->body());
    auto* label = new QLabel(S("Rzędna odniesienia [m]:"), panel->body());
    label->setObjectName(QStringLiteral("LE_RzedWej_Etykieta"));
    auto* field = new QLineEdit(panel->body());
    field->setObjectName(QStringLiteral("LE_RzedWej"));
    InstallNumericKeyFilter(field, true);
    label->setBuddy(field);
    auto* help = new QLabel(S("Wpisz rzędną odniesienia.\n"
                              "Następnie kliknij na rysunku w punkcie znajdującym się na tej rzędnej."),
                            panel->body());
    help->setObjectName(QStringLiteral("PanelRzWej_Opis"));
    help->setWordWrap(true);
    lay->addWidget(label);
    lay->addWidget(field);
    lay->addWidget(help);
    panel->resize(260, 160);
}

void FillTerrainPanel(TFORMA& form)
{
    FloatingPanel* panel = form.Panel(QStringLiteral("PanelRzT"));
    panel->closeButton()->setObjectName(QStringLiteral("RzT_Pasek_Zamknij"));
    panel->onClose = [&form] { RzT_Pasek_ZamknijClick(form); };
    auto* lay = new QVBoxLayout(panel->body());
    auto* text = new QLabel(S("Zaznacz na podkładzie linie terenu\n"
                              "znajdujące się nad przewiertem.\n"
                              "Po zaznaczeniu wszystkich,\n"
                              "kliknij przycisk \"Gotowe\"\n"
                              "Program obliczy rzędne terenu\n"
                              "dla poszczególnych żerdzi\n"
                              "na podstawie \"Rzędnej odniesienia\"."),
                            panel->body());
    text->setObjectName(QStringLiteral("RzT_Opis"));
    auto* done = new QPushButton(S("Gotowe"), panel->body());
    done->setObjectName(QStringLiteral("RzT_Gotowe"));
    QObject::connect(done, &QPushButton::clicked, panel, [&form] { RzT_GotoweClick(form); });
    lay->addWidget(text);
    lay->addWidget(done);
    panel->resize(250, 200);
}

} // namespace

// ---------------------------------------------------------------- commands

void MenuOdcinkiWprowadzClick(TFORMA& form)
{
    Document& d = form.doc();
    if (d.CurrentLayer == 2) {
        Message(form, "Żerdzie można rysować tylko na warstwie Projekt i Korekta. "
                      "Żerdzie realizacji wprowadzamy w Tabeli Realizacja!");
        return;
    }
    form.CancelTools();
    form.CloseDrawingToolbar();
    DeselectAllRods(d);
    form.SetStatusText(0, S("POMOC: Kliknij aby wprowadzić początek i koniec żerdzi"));
    if (QToolButton* b = form.ToolButton(QStringLiteral("TOLM_btnObiektyOdcinek"))) {
        b->setCheckable(true);
        b->setChecked(true);
    }
    form.MAPA_pbxMapa->setCursorIndex(RodToolCursor);
    d.Section.ToolMode = TToolMode::DrawRods;
    form.MAPA->Input().ClickCount = 0;
    ResetCurrentObjects(d);
    form.RedrawSectionView();
    form.OpenPanelAtRight(form.Panel(QStringLiteral("PanelNach")));
}

void MenuOdczytRzTClick(TFORMA& form)
{
    Document& d = form.doc();
    if (!d.Background.HasVector) {
        Message(form, "Najpierw importuj podkład!");
        return;
    }
    form.CancelTools();
    form.CloseDrawingToolbar();
    DeselectAllRods(d);
    form.RedrawSectionView();
    if (d.TerrainDefined) {
        // A new line only after "Resetuj rzędne terenu".
        ReadTerrainElevations(d);
        return;
    }
    form.OpenPanelAtRight(form.Panel(QStringLiteral("PanelRzT")));
    d.Section.ToolMode = TToolMode::TerrainLine;
    form.MAPA_pbxMapa->setCursorIndex(TerrainToolCursor);
}

void RzT_GotoweClick(TFORMA& form)
{
    TerrainDone(form.doc());
    form.CancelTools();
    form.RedrawSectionView();
}

void RzT_Pasek_ZamknijClick(TFORMA& form) { form.Panel(QStringLiteral("PanelRzT"))->hide(); }

void MenuCofnijRzTClick(TFORMA& form) { TerrainReset(form.doc()); }

void MenuWprRzWejClick(TFORMA& form)
{
    Document& d = form.doc();
    form.CancelTools();
    DeselectAllRods(d);
    form.OpenPanelAtRight(form.Panel(QStringLiteral("PanelRzWej")));
    if (auto* field = Find<QLineEdit>(form, "LE_RzedWej"))
        field->setText(FormatFloat("0.00", d.ReferenceElevation));
    StartOnePickTool(d.Section, form.MAPA->Input(), TToolMode::ReferenceLevel, form.MAPA_pbxMapa->cursorIndex());
    form.MAPA_pbxMapa->setCursorIndex(ReferenceToolCursor);
    form.RedrawSectionView();
}

void MenuEdycja_UstalP0XClick(TFORMA& form)
{
    Document& d = form.doc();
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
    FillInclinationPanel(form);
    FillReferencePanel(form);
    FillTerrainPanel(form);

    DrawingView& view = *form.MAPA;
    view.RegisterTool(TToolMode::Crop, std::make_shared<CropTool>());
    view.RegisterTool(TToolMode::DrawRods, std::make_shared<RodDrawTool>([&form] {
        auto* check = Find<QCheckBox>(form, "ChB_NarzNach");
        auto* field = Find<QLineEdit>(form, "LE_NachNarz");
        return RodDrawTool::Options{check && check->isChecked(), field ? field->text() : QString()};
    }));
    view.RegisterTool(TToolMode::DistanceZero, std::make_shared<DistanceZeroTool>());
    view.RegisterTool(TToolMode::TerrainLine, std::make_shared<TerrainLineTool>());
    auto reference = std::make_shared<ReferenceLevelTool>();
    reference->LevelText = [&form] {
        auto* field = Find<QLineEdit>(form, "LE_RzedWej");
        return field ? field->text() : QString();
    };
    reference->OnRefused = [&form] {
        if (auto* field = Find<QLineEdit>(form, "LE_RzedWej")) {
            field->setFocus();
            field->selectAll();
        }
    };
    reference->OnPicked = [&form] { form.Panel(QStringLiteral("PanelRzWej"))->hide(); };
    view.RegisterTool(TToolMode::ReferenceLevel, reference);
    view.RegisterTool(TToolMode::DynamicZoom, std::make_shared<DynamicZoomTool>());

    TFORMA* f = &form;
    form.SetHandler(QStringLiteral("MenuOdcinkiWprowadzClick"), [f] { MenuOdcinkiWprowadzClick(*f); });
    form.SetHandler(QStringLiteral("MENU_Obiekty_OdcinekClick"), [f] { MenuOdcinkiWprowadzClick(*f); });
    form.SetHandler(QStringLiteral("MenuOdczytRzTClick"), [f] { MenuOdczytRzTClick(*f); });
    form.SetHandler(QStringLiteral("RzT_GotoweClick"), [f] { RzT_GotoweClick(*f); });
    form.SetHandler(QStringLiteral("MenuCofnijRzTClick"), [f] { MenuCofnijRzTClick(*f); });
    form.SetHandler(QStringLiteral("MenuWprRzWejClick"), [f] { MenuWprRzWejClick(*f); });
    form.SetHandler(QStringLiteral("MenuEdycja_UstalP0XClick"), [f] { MenuEdycja_UstalP0XClick(*f); });
}
