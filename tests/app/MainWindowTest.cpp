// The main window under the offscreen platform: start-up state, status text,
// zoom commands, fit, panels, keys and closing.

#include "app/Cursors.h"
#include "app/panels/AboutPanel.h"
#include "app/panels/FloatingPanel.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "app/TFORMA.h"
#include "common/WindowFixture.h"
#include "app/Messages.h"
#include "app/commands/RodCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/tools/ToolContext.h"
#include "drawing/Numbers.h"
#include "model/NodeRodPainting.h"
#include "model/ReferenceTools.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Fixture for the main window: helpers to count full redraws of the section view and to type into
// a combo box's edit field key by key.
class MainWindowTest : public WindowFixture {
protected:
    // Counts full redraws of the section view through the origin-symbol painter.
    int* CountRedraws()
    {
        // The counter is shared by the painter lambda and the keep member, so the pointer handed
        // back stays valid for the whole test, even after another call to CountRedraws replaces
        // the painter.
        auto count = std::make_shared<int>(0);
        // The origin-symbol painter runs once per full redraw, last of the layers (see
        // RedrawPaintsTheLayersBackToFront), so each call counts one redraw. It draws nothing
        // here.
        form->SectionPainters().moveArrows = [count](QPainter&, const ViewPort&, Document&) {
            ++*count;
        };
        keep = count;
        return count.get();
    }
    QString ZoomText() const { return form->TOLM_cmbZoom->currentText(); }

    // Types into a box's field as the user does: the field emptied, every key
    // with the key code a keyboard sends (a completion acts on those), then
    // Enter or the focus leaving. Returns the field's text before that end.
    QString typeIntoBox(QLineEdit* edit, const char* text, bool byEnter)
    {
        // The window is made active and the field focused first, so that the focus-out sent later
        // and the completion act as they do for a user; processEvents lets the focus change take
        // effect.
        QApplication::setActiveWindow(form.get());
        edit->setFocus();
        QApplication::processEvents();
        // Selecting everything and sending Backspace empties the field through the edit itself, so
        // the box sees a user edit and not a setText.
        edit->selectAll();
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        QApplication::sendEvent(edit, &backspace);
        for (QChar ch : QString::fromLatin1(text)) {
            // Letter key codes equal their upper-case code points (Qt::Key_A is 0x41), and digits
            // and punctuation map to their own codes. So upper-casing the character gives the code
            // a keyboard would send, while the event text keeps the character as typed.
            QKeyEvent k(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &k);
        }
        // Read before Enter or focus-out, so a caller can check that no completion changed what
        // was typed before the box acted on it.
        const QString typed = edit->text();
        if (byEnter) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(edit, &enter);
        } else {
            // A focus-out event is sent straight to the field instead of moving the focus
            // elsewhere, so no other control takes part.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &out);
        }
        return typed;
    }

    // Holds the current redraw counter alive; see CountRedraws.
    std::shared_ptr<int> keep;
};

TEST_F(MainWindowTest, StartUpState)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvalinex 1.2"));
    EXPECT_FALSE(form->MAPA->isHidden());
    EXPECT_FALSE(form->TOLM->isHidden());
    EXPECT_FALSE(form->STAN->isHidden());
    EXPECT_TRUE(form->PROF->isHidden());
    EXPECT_TRUE(form->TOLP->isHidden());
    for (const char* name : {"PanelReal", "PanelPolacz", "PanelOpcje", "PanelProfil", "PanelNach",
                             "PanelWlascOb", "PanelWlascTekst", "Panel_WprZ", "EdycOdcinkow",
                             "PSTP", "OPRO", "EDYTGRAF_ToolBar", "MemoDotyczySt",
                             "LB_DodaneDoZest", "Panel_Zestawienie"}) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isHidden()) << name;
    }
    EXPECT_EQ(ZoomText(), QStringLiteral("100%"));
    // Nineteen zoom items, "100%" at index 9, with the lower zooms before it.
    EXPECT_EQ(form->TOLM_cmbZoom->currentIndex(), 9);
    EXPECT_EQ(form->TOLM_cmbZoom->count(), 19);
    EXPECT_EQ(form->TOLM_cmbSkaPoz->currentText(), QStringLiteral("500"));
    EXPECT_EQ(form->TOLM_cmbSkaPio->currentText(), QStringLiteral("100"));
    // At start-up panel 0 shows the program folder, with the platform's separators.
    EXPECT_EQ(form->StatusText(0), QDir::toNativeSeparators(form->doc().ProgramDir));
    EXPECT_DOUBLE_EQ(form->doc().SheetUnitsPerPixel, 2.3516);
    EXPECT_DOUBLE_EQ(form->doc().Settings.HorizontalScale, 500.0);

    // Only two items start checked.
    QStringList checked;
    // Actions with no object name are skipped, so only named menu items and buttons count.
    for (QAction* a : form->findChildren<QAction*>())
        if (a->isChecked() && !a->objectName().isEmpty())
            checked << a->objectName();
    checked.sort();
    EXPECT_EQ(checked, QStringList({QStringLiteral("MenuEdycjaPokazujM"), QStringLiteral("MenuTrybyProj")}));
    EXPECT_TRUE(form->ToolButton(QStringLiteral("TOLM_check_Katy"))->isChecked());

    // Scroll ranges of the section view.
    EXPECT_EQ(form->MAPA_scbPoz->minimum(), -2600);
    EXPECT_EQ(form->MAPA_scbPio->maximum(), 1700);
    EXPECT_EQ(form->MAPA_scbPoz->value(), 0);
}

TEST_F(MainWindowTest, MenuCaptionsHintsAndCommandsWaitingForTheirCode)
{
    struct Item {
        const char* name;
        const char* caption;
        bool enabled;
    };
    const Item items[] = {
        {"MENU_Plik_NowyProjekt", "Nowy projekt", true},
        {"MENU_Plik_OtworzProjekt", "Otwórz projekt ...", true},
        {"MenuPlikImportujMape", "Importuj podkład", true},
        {"MENU_Plik_Zakoncz", "Zakończ", true},
        {"MenuUkryjZerdzieReal", "Ukryj warstwę Realizacja", true},
        {"Menu_Narz_WprZ", "Wprowadzaj żerdzie podając rzędne", true},
        {"MenuGenProfil", "Generuj profil powykonawczy", true},
        {"MENU_Powiekszenie_Powieksz", "Powiększ", true},
        {"MENU_Powiekszenie_Dynamiczne", "Powiększanie dynamiczne", true},
        {"MENU_Powiekszenie_Oryginalne", "Rozmiar oryginalny", true},
        {"MENU_Pomoc_Oprogramie", "O programie", true},
    };
    // Each named item must exist, carry its Polish caption and be enabled as listed.
    for (const Item& it : items) {
        QAction* a = form->MenuItem(QString::fromLatin1(it.name));
        ASSERT_NE(a, nullptr) << it.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(it.caption)) << it.name;
        EXPECT_EQ(a->isEnabled(), it.enabled) << it.name;
    }
    QToolButton* rods = form->ToolButton(QStringLiteral("TOLM_btnObiektyOdcinek"));
    ASSERT_NE(rods, nullptr);
    EXPECT_EQ(rods->toolTip(), QString::fromUtf8("Rysuj żerdzie"));
    // The button is enabled only while a handler is bound to its command: binding an empty
    // function disables it.
    EXPECT_TRUE(rods->isEnabled());  // bound by the rod drawing tool
    form->SetHandler(QStringLiteral("MENU_Obiekty_OdcinekClick"), {});
    EXPECT_FALSE(rods->isEnabled());
    EXPECT_EQ(form->ToolButton(QStringLiteral("TOLP_btnZoomDopasuj"))->toolTip(),
              QStringLiteral("Dopasuj do okna"));

    // Binding a handler enables every item and button that calls it.
    int runs = 0;
    // Binding a real handler enables the button again, and one click runs it once.
    form->SetHandler(QStringLiteral("MENU_Obiekty_OdcinekClick"), [&] { ++runs; });
    EXPECT_TRUE(rods->isEnabled());
    rods->click();
    EXPECT_EQ(runs, 1);
    // Clicking does not check the button by itself; the check mark is left to the handler.
    EXPECT_FALSE(rods->isChecked());  // only the handler presses it
    form->SetHandler(QStringLiteral("MenuUkryjNumeryClick"), [&] { ++runs; });
    QAction* numbers = form->MenuItem(QStringLiteral("MenuUkryjNumery"));
    numbers->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(numbers->isChecked());  // the handler decides the check mark
}

// The members through which the commands reach the menu items and buttons
// hold the items of their names, and the groups hold every item they name.
TEST_F(MainWindowTest, TypedMembersHoldTheItemsOfTheirNames)
{
    // Each pair ties an object name to the pointer kept in the typed member; every pointer must be
    // set and name the object it points to.
    const MainMenuItems& m = form->Menu;
    const ToolBarItems& t = form->Bars;
    const DrawingToolBarItems& g = form->DrawingBar;
    const std::pair<const char*, const QObject*> kept[] = {
        {"Menu_UkryjMape", m.Menu_UkryjMape},
        {"MenuUkryjNumery", m.MenuUkryjNumery},
        {"MenuUkryjZerdzieProj", m.MenuUkryjZerdzieProj},
        {"MenuUkryjZerdzieKor", m.MenuUkryjZerdzieKor},
        {"MenuUkryjZerdzieReal", m.MenuUkryjZerdzieReal},
        {"MenuTrybyProj", m.MenuTrybyProj},
        {"MenuTrybyKor", m.MenuTrybyKor},
        {"MenuTrybyReal", m.MenuTrybyReal},
        {"MenuEdycja_Rys", m.MenuEdycja_Rys},
        {"MenuEdycja_WlascOb", m.MenuEdycja_WlascOb},
        {"MenuEdycja_WlascTekst", m.MenuEdycja_WlascTekst},
        {"MenuEdycjaPokazujM", m.MenuEdycjaPokazujM},
        {"TOLM_btnUkryjMape", t.TOLM_btnUkryjMape},
        {"TOLM_btnObiektyOdcinek", t.TOLM_btnObiektyOdcinek},
        {"TOLM_btnWskaznikiEdycjaOdcinka", t.TOLM_btnWskaznikiEdycjaOdcinka},
        {"TOLM_btnWskaznikiWyborOdcinka", t.TOLM_btnWskaznikiWyborOdcinka},
        {"TOLM_check_Katy", t.TOLM_check_Katy},
        {"TOLM_ZoomDynamiczne", t.TOLM_ZoomDynamiczne},
        {"TOLM_cmbZoom", t.TOLM_cmbZoom},
        {"TOLM_cmbSkaPoz", t.TOLM_cmbSkaPoz},
        {"TOLM_cmbSkaPio", t.TOLM_cmbSkaPio},
        {"TOLP_ZoomDynamiczne", t.TOLP_ZoomDynamiczne},
        {"TOLP_TabZaznacz", g.TOLP_TabZaznacz},
        {"TOLP_TabPrzesun", g.TOLP_TabPrzesun},
        {"TOLP_TabSkaluj", g.TOLP_TabSkaluj},
        {"TOLP_Obrot", g.TOLP_Obrot},
        {"TB_Linia", g.TB_Linia},
        {"TB_Polilinia", g.TB_Polilinia},
        {"TB_Prostokat", g.TB_Prostokat},
        {"TB_Wielobok", g.TB_Wielobok},
        {"TB_Elipsa", g.TB_Elipsa},
        {"TB_Luk", g.TB_Luk},
        {"TOLP_btnEdytorTekstu", g.TOLP_btnEdytorTekstu},
        {"TOLP_Przyciaganie", g.TOLP_Przyciaganie},
    };
    for (const auto& [name, item] : kept) {
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->objectName(), QString::fromLatin1(name));
    }
    // The three menus and twenty items of the section view only.
    EXPECT_EQ(m.SectionOnly.size(), 23u);
    // Each bar's list holds every button that can be pressed.
    const std::pair<const QWidget*, const std::vector<QToolButton*>*> bars[] = {
        {form->TOLM, &t.SectionButtons}, {form->TOLP, &t.ProfileButtons}, {form->EDYTGRAF_ToolBar, &g.Buttons}};
    // Only the bars' direct children and only checkable buttons are checked; each must appear in
    // its list exactly once, which rules out both missing and repeated entries.
    for (const auto& [bar, buttons] : bars)
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->isCheckable())
                EXPECT_EQ(std::count(buttons->begin(), buttons->end(), b), 1) << b->objectName().toStdString();
}

TEST_F(MainWindowTest, StatusTextOfTheCursorPosition)
{
    // At zoom 1 with the start-up settings, pixel column 100 shows X 11.75 m and row 400 shows Y
    // 0.00 m.
    form->MAPA->MouseMove(100, 400, 0);
    EXPECT_EQ(form->StatusText(3), QStringLiteral("X: 11.75 m   Y: 0.00 m"));

    Document& d = form->doc();
    d.Project.ReferenceElevation = 100.0;
    d.Project.ReferenceY = 941.0;  // the top of the view at zoom 1
    d.Settings.AxisZeroX = 235.0;
    // Row 0 now shows the reference elevation, and column 100 lies on the axis zero. Sheet units
    // become metres as units × scale / 10000, so column 100 × 2.3516 ≈ 235 units gives X 0.00 m.
    form->MAPA->MouseMove(100, 0, 0);
    EXPECT_EQ(form->StatusText(3), QStringLiteral("X: 0.00 m   Y: 100.00 m"));
    // Row 400 is 400 × 2.3516 = 940.64 sheet units below the top; at vertical scale 100 that is
    // 9.41 m, so Y = 100 − 9.41 = 90.59 m.
    form->MAPA->MouseMove(100, 400, 0);
    EXPECT_EQ(form->StatusText(3), QStringLiteral("X: 0.00 m   Y: 90.59 m"));

    // With no tool a move clears the help line.
    form->SetStatusText(0, QStringLiteral("POMOC: x"));
    // The tool mode is None at start, so the move clears a help text placed in panel 0.
    form->MAPA->MouseMove(5, 5, 0);
    EXPECT_EQ(form->StatusText(0), QString());
}

TEST_F(MainWindowTest, ZoomCommandsAndTheZoomBox)
{
    int* redraws = CountRedraws();
    // Zoom in from 1 goes to 1.5 and the box shows "150%"; at least one full redraw follows.
    MENU_Powiekszenie_PowiekszClick(*form);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.5);
    EXPECT_EQ(ZoomText(), QStringLiteral("150%"));
    EXPECT_GE(*redraws, 1);

    // "Rozmiar oryginalny" resets the zoom to 1, and zoom out then gives 0.75.
    MENU_Powiekszenie_OryginalneClick(*form);
    MENU_Powiekszenie_PomniejszClick(*form);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 0.75);
    EXPECT_EQ(ZoomText(), QStringLiteral("75%"));

    // "2000%" from the list, then zoom in: 3000 %, which is none of the items.
    form->TOLM_cmbZoom->setCurrentIndex(18);
    TOLM_cmbZoomClick(*form);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 20.0);
    MENU_Powiekszenie_PowiekszClick(*form);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 30.0);
    EXPECT_EQ(ZoomText(), QStringLiteral("3000%"));
    EXPECT_EQ(form->TOLM_cmbZoom->currentIndex(), -1);

    // A typed text that is no item keeps the zoom.
    TOLM_cmbZoomClick(*form);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 30.0);
}

TEST_F(MainWindowTest, EveryZoomRedrawsEvenWhenThePositionsStay)
{
    // Zoom 60 is the top of the ladder: zooming in or a wheel with delta 0 changes nothing, yet
    // each must still count exactly one redraw.
    int* redraws = CountRedraws();
    // At the top of the ladder neither zoom nor positions change.
    form->doc().Section.Zoom = 60.0;
    *redraws = 0;
    MENU_Powiekszenie_PowiekszClick(*form);
    EXPECT_EQ(*redraws, 1);
    *redraws = 0;
    form->FormMouseWheel(0);
    EXPECT_EQ(*redraws, 1);
}

TEST_F(MainWindowTest, WheelZoomsAboutTheCentre)
{
    Document& d = form->doc();
    const ViewSize& size = form->doc().Section.Size;
    d.Section.ScrollX = 100;
    // One wheel notch up (delta 120) takes zoom 1 to 1.1.
    form->FormMouseWheel(120);
    EXPECT_DOUBLE_EQ(d.Section.Zoom, 1.1);
    EXPECT_EQ(ZoomText(), QStringLiteral("110%"));
    const int cx = size.sheetWidth / 2;
    // The offset follows the bar: clamped into its range, which starts at -2600.
    EXPECT_EQ(d.Section.ScrollX, -form->MAPA_scbPoz->value());
    // Zooming about the centre keeps the centre column fixed: the new offset is cx − (cx − 100) ×
    // 11 / 10 in integer arithmetic, capped by the bar's maximum. For a cx of 400 that is 400 −
    // 330 = 70, so the bar would read -70.
    EXPECT_EQ(form->MAPA_scbPoz->value(), std::min(form->MAPA_scbPoz->maximum(),
                                                   -(cx - (cx - 100) * 11 / 10)));
}

TEST_F(MainWindowTest, FitOfAnEmptySectionKeepsZoomAndRedraws)
{
    int* redraws = CountRedraws();
    Document& d = form->doc();
    // An empty section has nothing to fit: zoom 2 and offset 37 must survive, with one redraw
    // still made.
    d.Section.Zoom = 2.0;
    d.Section.ScrollX = 37;
    MENU_Powiekszenie_DopasujClick(*form);
    EXPECT_DOUBLE_EQ(d.Section.Zoom, 2.0);
    EXPECT_EQ(d.Section.ScrollX, 37);
    EXPECT_EQ(*redraws, 1);
}

TEST_F(MainWindowTest, FitOfAWideLowDrawing)
{
    Document& d = form->doc();
    // Projekt rods twice as wide as the view, 10 pixels high.
    auto rod = std::make_unique<TOdcinek>();
    rod->StartNode.X = 0;
    rod->StartNode.Y = 0;
    rod->EndNode.X = int(1600 * d.SheetUnitsPerPixel);
    rod->EndNode.Y = int(10 * d.SheetUnitsPerPixel);
    d.Project.DesignRods.push_back(std::move(rod));
    // The vertical bar is set off its fitted value first, so the test sees the fit write it.
    form->MAPA_scbPio->setValue(-300);
    MENU_Powiekszenie_DopasujClick(*form);
    // The drawing spans the 799 pixels from the first column to the last but
    // a margin of 10 on either side (4 and the 6 of a node mark).
    EXPECT_NEAR(d.Section.Zoom, 779.0 / 1600.0, 0.002);
    // The sheet's bottom edge above the bottom row by the margin.
    EXPECT_EQ(form->MAPA_scbPio->value(), d.Section.ScrollY);
    // Element (0,0) is the sheet's bottom edge; it lands 10 pixels above the last row (height −
    // 1).
    EXPECT_EQ(d.SectionPort().elementToPixel(0, 0).y(), form->MAPA_pbxMapa->height() - 1 - 10);
    // 779 / 1600 ≈ 0.487, shown rounded as "49%".
    EXPECT_EQ(ZoomText(), QStringLiteral("49%"));
    EXPECT_EQ(form->MAPA_scbPoz->value(), -d.Section.ScrollX);

    // A paint box of no size never divides by it nor sets a zoom of 0.
    form->MAPA_pbxMapa->resize(0, 0);
    MENU_Powiekszenie_DopasujClick(*form);
    EXPECT_NEAR(d.Section.Zoom, 779.0 / 1600.0, 0.002);
}

// The fitted drawing lies on seen pixels (not under the tool bar or a scroll
// bar) with its node marks whole and a white margin around them, whatever
// the zoom the fit comes to (here 30 % to 144 %).
TEST_F(MainWindowTest, FitShowsTheWholeDrawingOnTheVisiblePixels)
{
    Document& d = form->doc();
    struct Case {
        const char* name;
        QSize box;     // the paint box now
        int w, h;      // a Projekt rod from the origin, sheet units
        bool byWidth;  // the width limits the zoom
    };
    // Each case sizes the paint box and one Projekt rod so that either the width or the height
    // limits the zoom; the last two give 144%.
    const Case cases[] = {
        {"high", QSize(800, 400), 2000, 4000, false},
        {"wide", QSize(800, 400), 9000, 300, true},
        {"high, window made smaller", QSize(500, 250), 2000, 4000, false},
        {"wide, window made smaller", QSize(640, 300), 9000, 300, true},
        {"wide at 144 %", QSize(800, 400), 1268, 300, true},
        {"high at 144 %", QSize(800, 400), 1250, 568, false},
    };
    // The tool bar's bottom edge, mapped into the paint box's coordinates, since the bar covers
    // the top of the box; the seen rows start one row below it.
    const int toolBarBottom = form->MAPA_pbxMapa->mapFrom(form->TOLM->parentWidget(),
                                                          form->TOLM->geometry().bottomLeft()).y();
    ASSERT_GT(toolBarBottom, 10);
    // reach is the node mark's extent in pixels, rounded up from NodeMarkReach sheet units, so a
    // mark drawn around a node stays inside.
    const int margin = 4, reach = int(std::ceil(NodeMarkReach / d.SheetUnitsPerPixel));
    for (const Case& c : cases) {
        // Each case starts from a single rod, so only that case's drawing is fitted.
        d.Project.DesignRods.clear();
        auto rod = std::make_unique<TOdcinek>();
        rod->EndNode.X = c.w;
        rod->EndNode.Y = c.h;
        rod->LayerClass = 0;
        d.Project.DesignRods.push_back(std::move(rod));
        form->MAPA_pbxMapa->resize(c.box);
        // The fit must read the box's size now, not the size stored at the last activation, so
        // that a resize before it counts.
        MENU_Powiekszenie_DopasujClick(*form);
        // The view's current size, not the one of the last activation.
        EXPECT_EQ(d.Section.Size.width, c.box.width()) << c.name;
        EXPECT_EQ(d.Section.Size.height, c.box.height()) << c.name;
        EXPECT_EQ(form->MAPA->Bitmap().size(), c.box) << c.name;
        // VisibleRect excludes the rows under the tool bar and the columns under the vertical
        // scroll bar.
        const QRect seen = form->MAPA->VisibleRect();
        EXPECT_EQ(seen.top(), toolBarBottom + 1) << c.name;
        EXPECT_EQ(seen.right(), c.box.width() - 1) << c.name;
        const QPoint low = d.SectionPort().elementToPixel(0, 0);
        const QPoint high = d.SectionPort().elementToPixel(c.w, c.h);
        // Both nodes whole, and the margin beyond them.
        const QRect inside = seen.adjusted(margin, margin, -margin, -margin);
        // Both end nodes, grown by the mark's reach, must lie inside the seen area shrunk by the
        // 4-pixel margin.
        for (const QPoint& node : {low, high})
            EXPECT_TRUE(inside.contains(QRect(node - QPoint(reach, reach), node + QPoint(reach, reach))))
                << c.name << " " << node.x() << "," << node.y();
        // Filling the limiting direction but for the margin and the mark.
        if (c.byWidth)
            EXPECT_LE(inside.right() - reach - high.x(), 1) << c.name;
        else
            EXPECT_LE(high.y() - reach - inside.top(), 1) << c.name;
        if (std::string(c.name).find("144") != std::string::npos)
            EXPECT_EQ(ZoomText(), QStringLiteral("144%")) << c.name;
        // On the screen: the margin's pixels are white but for the symbol of
        // the origin (a view mark, not the drawing), the node marks drawn.
        const int originSymbol = int(std::ceil(90 / d.SheetUnitsPerPixel));
        const QImage picture = form->MAPA_pbxMapa->grab().toImage();
        int inked = 0;
        // Every seen pixel outside the inner rectangle, the origin's surroundings excepted, must
        // be white: nothing drawn spills into the margin.
        for (int x = seen.left(); x <= seen.right(); ++x)
            for (int y = seen.top(); y <= seen.bottom(); ++y)
                if (!inside.contains(x, y) && (QPoint(x, y) - low).manhattanLength() > 2 * originSymbol
                    && picture.pixel(x, y) != qRgb(255, 255, 255))
                    ++inked;
        EXPECT_EQ(inked, 0) << c.name;
        // The far node's pixel is not white, so the drawing was really painted and not just
        // placed.
        EXPECT_NE(picture.pixel(high), qRgb(255, 255, 255)) << c.name;
    }
}

// A river section drawn at a 1 m unit fits at 0.14 %: the box says so in two
// digits, and the zoom commands double and halve it from there, out to the
// smallest zoom whose pixels still map within the coordinate range.
TEST_F(MainWindowTest, BelowOnePercentTheZoomButtonsDoubleAndHalve)
{
    Document& d = form->doc();
    // With a comma as the decimal separator the zoom texts below use a comma.
    SetDecimalSeparator(QLatin1Char(','));
    auto rod = std::make_unique<TOdcinek>();
    // 130 m wide and 6 m high at 10000 sheet units a metre: far too large for zoom 1, so the fit
    // lands near 0.14 %.
    rod->EndNode.X = 1300000;  // 130 m at 10000 sheet units a metre
    rod->EndNode.Y = 60000;
    d.Project.DesignRods.push_back(std::move(rod));
    MENU_Powiekszenie_DopasujClick(*form);
    const double fitted = d.Section.Zoom;
    ASSERT_NEAR(fitted, 0.0014, 0.00005);
    EXPECT_EQ(ZoomText(), QStringLiteral("0,14%"));

    QToolButton* in = form->ToolButton(QStringLiteral("TOLM_btnZoomPowieksz"));
    QToolButton* out = form->ToolButton(QStringLiteral("TOLM_btnZoomPomniejsz"));
    // Below 1 % the buttons double and halve instead of stepping along the list.
    in->click();
    EXPECT_DOUBLE_EQ(d.Section.Zoom, 2 * fitted);
    EXPECT_EQ(ZoomText(), QStringLiteral("0,28%"));
    out->click();
    out->click();
    EXPECT_DOUBLE_EQ(d.Section.Zoom, fitted / 2);
    // fitted / 2 ≈ 0.0007 is shown with two significant digits, "0,070%".
    EXPECT_EQ(ZoomText(), QStringLiteral("0,070%"));

    int steps = 0;
    // Zooming out repeats until a click leaves the zoom unchanged; the cap of 40 clicks stops the
    // loop if it never settles, and more than five clicks shows several halvings happened before
    // the floor.
    for (double before = 0; before != d.Section.Zoom; ++steps) {
        before = d.Section.Zoom;
        out->click();
        ASSERT_LT(steps, 40);
    }
    EXPECT_GT(steps, 5);
    const ViewPort port = d.SectionPort();
    // The floor is the view port's smallest zoom: both corner pixels of the 800×400 view still map
    // to sheet coordinates within the 32-bit integer range.
    EXPECT_DOUBLE_EQ(port.zoom(), port.smallestZoom());
    EXPECT_EQ(form->MAPA_scbPoz->value(), -d.Section.ScrollX);
    for (const QPoint& corner : {QPoint(0, 0), QPoint(799, 399)}) {
        const MousePosition m = port.fromPixel(corner.x(), corner.y());
        EXPECT_LE(std::fabs(m.elemX), 2147483647.0);
        EXPECT_LE(std::fabs(m.elemY), 2147483647.0);
    }
    // The wheel out leaves it there; the zoom in climbs back.
    form->FormMouseWheel(-120);
    EXPECT_DOUBLE_EQ(d.Section.Zoom, port.zoom());
    in->click();
    EXPECT_DOUBLE_EQ(d.Section.Zoom, 2 * port.zoom());
    // The separator goes back to a dot so later tests see the usual texts.
    SetDecimalSeparator(QLatin1Char('.'));
}

TEST_F(MainWindowTest, ProfileZoomLeavesTheSectionAlone)
{
    // With the profile view and its tool bar shown, the zoom commands act on the profile's zoom
    // only; the section zoom and the zoom box keep their values.
    form->MAPA->hide();
    form->TOLM->hide();
    form->PROF->show();
    form->TOLP->show();
    form->ToolButton(QStringLiteral("TOLP_btnZoomPowieksz"))->click();
    EXPECT_DOUBLE_EQ(form->doc().Profile.Zoom, 1.5);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.0);
    EXPECT_EQ(ZoomText(), QStringLiteral("100%"));
    // A wheel notch up takes the profile zoom from 1.5 to 1.6.
    form->FormMouseWheel(120);
    EXPECT_DOUBLE_EQ(form->doc().Profile.Zoom, 1.6);
    MENU_Powiekszenie_DopasujClick(*form);  // empty profile: nothing happens
    EXPECT_DOUBLE_EQ(form->doc().Profile.Zoom, 1.6);
}

TEST_F(MainWindowTest, ScaleBoxesRefuseWhatIsNoPositiveNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    // A text that is not a positive number ("abc", "0", empty, "-5") leaves the previous scale of
    // 1000; both "12,5" and "7.5" are read as decimals here.
    const Case cases[] = {{"1000", 1000.0}, {"abc", 1000.0}, {"0", 1000.0}, {"", 1000.0},
                          {"-5", 1000.0},   {"12,5", 12.5},  {"7.5", 7.5}};
    for (const Case& c : cases) {
        form->TOLM_cmbSkaPoz->setEditText(QString::fromLatin1(c.text));
        TOLM_cmbSkaPozChange(*form);
        EXPECT_DOUBLE_EQ(form->doc().Settings.HorizontalScale, c.expected) << c.text;
    }
    // Index 0 of the vertical scale list is 10.
    form->TOLM_cmbSkaPio->setCurrentIndex(0);
    TOLM_cmbSkaPioChange(*form);
    EXPECT_DOUBLE_EQ(form->doc().Settings.VerticalScale, 10.0);
}

// Typing into a scale box as the user does: every key is an edit; Enter or
// leaving the box shows the scale in force when the text is not that scale.
TEST_F(MainWindowTest, ScaleBoxShowsOnlyTheScaleInForce)
{
    // The comma is the decimal separator here, so "250,5" is a number; "1000.0" with a dot is
    // accepted too.
    SetDecimalSeparator(',');
    struct Case {
        const char* typed;
        bool byEnter;  // else the box loses the focus
        double scale;  // in force afterwards
        const char* shown;
    };
    // Cases run in order and each starts from the scale the one before left in force.
    const Case cases[] = {
        // What is typed, never an item it begins ("10", "25", "75").
        {"1", true, 1.0, "1"},          {"2", false, 2.0, "2"},        {"7", true, 7.0, "7"},
        {"500", true, 500.0, "500"},
        {"abc", true, 500.0, "500"},  {"", false, 500.0, "500"},     {"0", true, 500.0, "500"},
        {"-5", false, 500.0, "500"},  {"250,5", true, 250.5, "250,5"}, {"x", false, 250.5, "250,5"},
        // Each key applies what it leaves: "7" is in force when "7x" is not a number.
        {"7x", true, 7.0, "7"},         {"750", false, 750.0, "750"},  {"1000.0", true, 1000.0, "1000.0"},
    };
    QComboBox* box = form->TOLM_cmbSkaPoz;
    QLineEdit* edit = box->lineEdit();
    ASSERT_TRUE(edit);
    ASSERT_EQ(box->currentText(), QStringLiteral("500"));
    for (const Case& c : cases) {
        // The returned text must equal what was typed, so no completion turned "1" into "10" or
        // "7" into "75" along the way.
        EXPECT_EQ(typeIntoBox(edit, c.typed, c.byEnter), QString::fromLatin1(c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ(form->doc().Settings.HorizontalScale, c.scale) << c.typed;
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.shown)) << c.typed;
    }
    SetDecimalSeparator('.');
}

// The zoom box as the scale boxes: a text that is no zoom of its list gives
// way, on Enter or when the box loses the focus, to the zoom in force.
TEST_F(MainWindowTest, ZoomBoxShowsOnlyTheZoomInForce)
{
    struct Case {
        const char* typed;
        bool byEnter;  // else the box loses the focus
        double zoom;   // in force afterwards
        const char* shown;
    };
    // Only texts of list items change the zoom ("150%", "50%"); a bare number such as "2", a zoom
    // not in the list such as "37%", zero, a huge value or an empty text give way to the zoom in
    // force.
    const Case cases[] = {
        {"abc", true, 1.0, "100%"},      {"0", false, 1.0, "100%"},      {"99999999", true, 1.0, "100%"},
        {"150%", true, 1.5, "150%"},     {"2", true, 1.5, "150%"},       {"37%", false, 1.5, "150%"},
        {"", true, 1.5, "150%"},         {"50%", false, 0.5, "50%"},
    };
    QComboBox* box = form->TOLM_cmbZoom;
    QLineEdit* edit = box->lineEdit();
    ASSERT_TRUE(edit);
    for (const Case& c : cases) {
        EXPECT_EQ(typeIntoBox(edit, c.typed, c.byEnter), QString::fromLatin1(c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, c.zoom) << c.typed;
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// Panel 3 holds the cursor position of a large survey map in the font in use.
TEST_F(MainWindowTest, StatusPanelThreeHoldsItsLongestTexts)
{
    SetDecimalSeparator(',');
    // Panel 3 must be wide enough for the longest position and slope texts in the current font:
    // its size hint may not exceed its width.
    auto* panel = form->STAN->findChild<QLabel*>(QStringLiteral("STAN_Panel3"));
    ASSERT_TRUE(panel);
    const Document& d = form->doc();
    const char* texts[] = {
        "X: 10597,44 m   Y: 1539,01 m",
        "X: -10597,44 m   Y: -1539,01 m",
        "Nachylenie żerdzi: -100,0%",
    };
    for (const char* t : texts) {
        form->SetStatusText(3, QString::fromUtf8(t));
        EXPECT_LE(panel->sizeHint().width(), panel->width()) << t;
    }
    // The rod tool's own text at such a position.
    form->doc().Settings.AxisZeroX = 0;
    // Metres become sheet units as metres × 10000 / scale: at the horizontal scale of 500,
    // 10597.44 m is 211948.8 units, and at the vertical scale of 100, 1539.01 m is 153901 units
    // above the reference.
    const double x = 10597.44 * 10000 / d.Settings.HorizontalScale;
    form->SetStatusText(3, PositionText(d, x, d.Project.ReferenceY + 1539.01 * 10000 / d.Settings.VerticalScale));
    EXPECT_EQ(form->StatusText(3), QStringLiteral("X: 10597,44 m   Y: 1539,01 m"));
    EXPECT_LE(panel->sizeHint().width(), panel->width());
    SetDecimalSeparator('.');
}

// The help line takes the room the other panels leave: the longest help texts
// show whole in a wide window; in a narrow one the beginning stays in view
// and the whole text is the panel's hint.
TEST_F(MainWindowTest, LongHelpLinesShowWholeOrFromTheirBeginning)
{
    auto* panel = form->STAN->findChild<QLabel*>(QStringLiteral("STAN_Panel0"));
    ASSERT_TRUE(panel);
    const QString help = QString::fromUtf8(Messages::SelectRodsHelp);

    // In a 1600-pixel window the longest help text fits: it is centred and needs no hint.
    form->resize(1600, 1000);
    QApplication::processEvents();
    form->SetStatusText(0, help);
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(help), panel->contentsRect().width());
    EXPECT_TRUE(panel->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(panel->toolTip().isEmpty());

    // In an 800-pixel window it does not fit: it is aligned left so its beginning shows, the hint
    // carries the whole text, and StatusText still returns it whole.
    form->resize(800, 700);
    QApplication::processEvents();
    form->SetStatusText(0, help);
    EXPECT_GT(panel->fontMetrics().horizontalAdvance(help), panel->contentsRect().width());
    EXPECT_TRUE(panel->alignment() & Qt::AlignLeft);
    EXPECT_EQ(panel->toolTip(), help);
    EXPECT_EQ(form->StatusText(0), help);
}

TEST_F(MainWindowTest, DynamicZoomStartsAndEnds)
{
    QToolButton* button = form->ToolButton(QStringLiteral("TOLM_ZoomDynamiczne"));
    // The dynamic zoom button sets the mode, checks itself, puts up cursor 17 (LUPA) and a help
    // line starting "POMOC: ".
    button->click();
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::DynamicZoom);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 17);
    EXPECT_TRUE(form->StatusText(0).startsWith(QStringLiteral("POMOC: ")));

    // Dragging to the right zooms in.
    form->MAPA->MouseDown(100, 100, Qt::LeftButton, ssLeft);
    form->MAPA->MouseMove(110, 100, ssLeft);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.1);

    // A second click ends the mode: mode None, button unchecked, default cursor, help line
    // cleared.
    button->click();
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::None);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 0);
    EXPECT_EQ(form->StatusText(0), QString());
}

TEST_F(MainWindowTest, PanWithTheRightButtonRestoresTheTool)
{
    Document& d = form->doc();
    d.Section.ToolMode = TToolMode::Polyline;
    form->MAPA_pbxMapa->setCursorIndex(35);
    // A right-button press switches to Pan for the drag and shows cursor 1, keeping the previous
    // mode and cursor for the release.
    form->MAPA->MouseDown(100, 100, Qt::RightButton, ssRight);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::Pan);
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 1);
    // Moving 10 left and 10 down scrolls both offsets below zero.
    form->MAPA->MouseMove(90, 110, ssRight);
    EXPECT_LT(d.Section.ScrollX, 0);
    EXPECT_LT(d.Section.ScrollY, 0);
    // The release puts back the Polyline mode and its cursor 35.
    form->MAPA->MouseUp(90, 110, Qt::RightButton, 0);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::Polyline);
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 35);
}

TEST_F(MainWindowTest, CancelToolsKeepsTheAngleButton)
{
    QToolButton* angles = form->ToolButton(QStringLiteral("TOLM_check_Katy"));
    QToolButton* zoom = form->ToolButton(QStringLiteral("TOLM_ZoomDynamiczne"));
    const char* const toolPanels[] = {"PanelPolacz", "PanelRzT", "PanelRzWej", "PanelOpcje",
                                      "EdycOdcinkow", "PanelPrzesuw", "PanelNach", "PanelReal"};
    // Run with the angle button checked and unchecked: CancelTools must leave it as it was in both
    // cases while it unchecks the dynamic zoom.
    for (bool pressed : {true, false}) {
        angles->setChecked(pressed);
        zoom->setChecked(true);
        for (const char* name : toolPanels)
            form->Panel(QString::fromLatin1(name))->show();
        form->Panel(QStringLiteral("Panel_WprZ"))->show();
        // A rod-drawing mode and cursor are set so the test sees CancelTools reset both.
        form->doc().Section.ToolMode = TToolMode::DrawRods;
        form->MAPA_pbxMapa->setCursorIndex(21);
        CancelTools(*form);
        EXPECT_EQ(angles->isChecked(), pressed);
        EXPECT_FALSE(zoom->isChecked());
        // The eight panels of the tools go; the rod entry by values stays.
        for (const char* name : toolPanels)
            EXPECT_TRUE(form->Panel(QString::fromLatin1(name))->isHidden()) << name;
        EXPECT_FALSE(form->Panel(QStringLiteral("Panel_WprZ"))->isHidden());
        EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::None);
        EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 0);
    }
}

TEST_F(MainWindowTest, CloseDrawingToolbarEndsDrawingWork)
{
    form->EDYTGRAF_ToolBar->show();
    form->MenuItem(QStringLiteral("MenuEdycja_Rys"))->setChecked(true);
    form->MenuItem(QStringLiteral("MenuEdycja_WlascOb"))->setChecked(true);
    form->Panel(QStringLiteral("PanelWlascOb"))->show();
    form->doc().Settings.SnapEnabled = true;
    // Closing the drawing bar turns snapping off and sets the detail reduction back to 6 from 26,
    // but keeps the tool mode.
    form->doc().Settings.DetailReduction = 26;
    form->doc().Section.ToolMode = TToolMode::Rectangle;
    CloseDrawingToolbar(*form);
    EXPECT_TRUE(form->EDYTGRAF_ToolBar->isHidden());
    EXPECT_FALSE(form->MenuItem(QStringLiteral("MenuEdycja_Rys"))->isChecked());
    EXPECT_FALSE(form->MenuItem(QStringLiteral("MenuEdycja_WlascOb"))->isChecked());
    EXPECT_TRUE(form->Panel(QStringLiteral("PanelWlascOb"))->isHidden());
    EXPECT_FALSE(form->doc().Settings.SnapEnabled);
    EXPECT_EQ(form->doc().Settings.DetailReduction, 6);
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::Rectangle);  // the tool modes stay
}

TEST_F(MainWindowTest, PanelsAreDraggedByTheirTitleBars)
{
    FloatingPanel* panel = form->Panel(QStringLiteral("PanelOpcje"));
    // The panel starts at (300, 26); drag moves follow the pointer's global position, so each move
    // shifts the panel by the pointer's offset from the press.
    panel->move(300, 26);
    panel->show();
    QWidget* bar = panel->titleBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("Opcje_Pasek"));
    EXPECT_EQ(bar->height(), 25);

    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(5, 5), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    // The right button drags as the left one does.
    send(QEvent::MouseButtonPress, {500, 500}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(form->TitleBars.PanelDragActive);
    send(QEvent::MouseMove, {530, 490}, Qt::NoButton, Qt::RightButton);
    // The pointer moved by (+30, −10) from (500, 500), so the panel goes from (300, 26) to (330,
    // 16).
    EXPECT_EQ(panel->pos(), QPoint(330, 16));
    send(QEvent::MouseMove, {400, 600}, Qt::NoButton, Qt::RightButton);
    // A move of (−100, +100) from the press gives (200, 126); the position is not clamped to the
    // client area.
    EXPECT_EQ(panel->pos(), QPoint(200, 126));  // no bounds
    send(QEvent::MouseButtonRelease, {400, 600}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(form->TitleBars.PanelDragActive);
    // After the release a move no longer drags.
    send(QEvent::MouseMove, {450, 650}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(panel->pos(), QPoint(200, 126));

    // A release without a press does nothing.
    form->TitleBars.ControlMouseUp(bar);
    EXPECT_FALSE(form->TitleBars.PanelDragActive);

    // The title bars of other panels stay where their command puts them.
    auto* other = new FloatingPanel(QStringLiteral("Inny"), QStringLiteral("Inny_Pasek"),
                                    QStringLiteral("Inny"), form->Client());
    other->move(50, 60);
    other->show();
    bar = other->titleBar();
    send(QEvent::MouseButtonPress, {500, 500}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {530, 490}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {530, 490}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(form->TitleBars.PanelDragActive);
    EXPECT_EQ(other->pos(), QPoint(50, 60));
}

TEST_F(MainWindowTest, PanelCloseButtons)
{
    FloatingPanel* polacz = form->Panel(QStringLiteral("PanelPolacz"));
    polacz->show();
    form->doc().Section.ToolMode = TToolMode::PointParameters;
    // Closing the panel also ends the tool mode that used it, here PointParameters.
    PanelPolacz_ZamknijClick(*form);
    EXPECT_TRUE(polacz->isHidden());
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::None);

    FloatingPanel* rzwej = form->Panel(QStringLiteral("PanelRzWej"));
    rzwej->show();
    form->doc().Section.ToolMode = TToolMode::ReferenceLevel;
    // The close button made by the panel is named after the panel with "_Zamknij" and shows "×";
    // clicking it hides the panel and ends the tool mode.
    rzwej->closeButton()->click();
    EXPECT_TRUE(rzwej->isHidden());
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::None);
    EXPECT_EQ(rzwej->closeButton()->objectName(), QStringLiteral("PanelRzWej_Zamknij"));
    EXPECT_EQ(rzwej->closeButton()->text(), QStringLiteral("×"));
}

TEST_F(MainWindowTest, DeleteKeyLeavesTextFieldsAlone)
{
    int deletes = 0;
    form->SetHandler(QStringLiteral("MENU_Odcinki_UsunClick"), [&] { ++deletes; });
    form->activateWindow();
    // With the paint box focused, Delete runs the delete command and FormKeyDown reports it
    // handled.
    form->MAPA_pbxMapa->setFocus();
    EXPECT_TRUE(form->FormKeyDown(Qt::Key_Delete));
    EXPECT_EQ(deletes, 1);

    FloatingPanel* panel = form->Panel(QStringLiteral("EdycOdcinkow"));
    panel->show();
    auto* field = form->findChild<QLineEdit*>(QStringLiteral("EdycOdc_Numer"));
    ASSERT_NE(field, nullptr);
    QApplication::setActiveWindow(form.get());
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // With a text field focused, FormKeyDown returns false and runs no command, so the key stays
    // with the field.
    EXPECT_FALSE(form->FormKeyDown(Qt::Key_Delete));
    EXPECT_EQ(deletes, 1);
    // Through the key event as the user types it: the field keeps its key.
    field->setText(QStringLiteral("12"));
    field->setCursorPosition(0);
    // The real key event reaches the field: with the caret before "1" in "12", Delete removes it,
    // leaving "2", and the rod delete command does not run.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(field->text(), QStringLiteral("2"));
}

TEST_F(MainWindowTest, EscapeDeselectsAndClosesTheRodPanel)
{
    Document& d = form->doc();
    auto rod = std::make_unique<TOdcinek>();
    rod->Selected = true;
    d.Project.DesignRods.push_back(std::move(rod));
    d.Project.Background.HasVector = true;
    d.Project.Background.Vector.Elements.resize(2);
    // Element 1 is given a non-zero state so the test can see Escape reset it to 0.
    d.Project.Background.Vector.Elements[1].State = 4;
    form->Panel(QStringLiteral("EdycOdcinkow"))->show();
    // One Escape deselects the rods, resets the background elements' states and hides the rod
    // editing panel.
    form->FormKeyDown(Qt::Key_Escape);
    EXPECT_FALSE(d.Project.DesignRods[0]->Selected);
    EXPECT_EQ(d.Project.Background.Vector.Elements[1].State, 0);
    EXPECT_TRUE(form->Panel(QStringLiteral("EdycOdcinkow"))->isHidden());
}

TEST_F(MainWindowTest, RedrawPaintsTheLayersBackToFront)
{
    Document& d = form->doc();
    QStringList order;
    ViewPainters& p = form->SectionPainters();
    // One painter serves both the background drawing and the rod joint marks; they are told apart
    // by comparing the drawing's address with the joint marks' address.
    p.drawing = [&](QPainter&, const ViewPort&, Document& doc, const GGrafika& g, KeptPictureRules*) {
        order << (&g == &doc.Session.RodJointMarks ? QStringLiteral("marks") : QStringLiteral("background"));
        return PaintedElements{};
    };
    p.selectionFrame = [&](QPainter&, const ViewPort&, Document&) { order << QStringLiteral("frame"); };
    p.element = [&](QPainter&, const ViewPort&, Document&, GElement&) { order << QStringLiteral("edit"); };
    p.rod = [&](QPainter&, const ViewPort&, Document&, TOdcinek& r) {
        order << QStringLiteral("rod%1").arg(r.LayerClass);
    };
    p.node = [&](QPainter&, const ViewPort&, Document&, TWezel&) { order << QStringLiteral("node"); };
    p.hoveredNode = [&](QPainter&, const ViewPort&, Document&, TWezel&) { order << QStringLiteral("hover"); };
    p.moveArrows = [&](QPainter&, const ViewPort&, Document&) { order << QStringLiteral("origin"); };

    // Without a background drawing nothing of it is painted.
    form->RedrawSectionView();
    // With no vector background only the joint marks and the origin symbol are painted.
    EXPECT_EQ(order, QStringList({"marks", "origin"}));

    d.Project.Background.HasVector = true;
    d.Project.Background.VectorShown = true;
    d.Scratch.SelectionVisible = true;
    d.Scratch.EditElement.InProgress = 1;
    // One rod in each of the three layers, with its LayerClass set to its layer so the order shows
    // which layer painted.
    for (int layer = 0; layer < 3; ++layer) {
        auto rod = std::make_unique<TOdcinek>();
        rod->LayerClass = std::uint16_t(layer);
        d.Rods(layer).push_back(std::move(rod));
    }
    // The rod being drawn carries class 9 and is painted after the three layers, before the
    // current node and its hover mark.
    d.Scratch.CurrentRod.Active = true;
    d.Scratch.CurrentRod.LayerClass = 9;
    d.Scratch.CurrentNode.Shown = true;
    d.Scratch.CurrentNode.Hovered = true;
    order.clear();
    form->RedrawSectionView();
    EXPECT_EQ(order, QStringList({"background", "marks", "frame", "edit", "rod0", "rod1", "rod2",
                                  "rod9", "node", "hover", "origin"}));

    // Hiding a layer removes exactly its rods; the rod tool's redraw leaves the as-built out.
    form->MenuItem(QStringLiteral("MenuUkryjZerdzieKor"))->trigger();
    ASSERT_TRUE(d.Settings.LayerHidden[1]);
    d.Project.Background.VectorShown = false;
    order.clear();
    form->RedrawSectionView();
    EXPECT_EQ(order, QStringList({"marks", "frame", "edit", "rod0", "rod2", "rod9", "node", "hover",
                                  "origin"}));
    // A move's redraw runs the layers over the drawing twice in that order:
    // once to find where they reach, once to paint them.
    const QStringList aroundRod({"marks", "frame", "edit", "rod0", "rod9", "node", "hover", "origin"});
    order.clear();
    // RedrawSectionAroundRod also leaves out layer 2, and runs the list twice: the first pass
    // finds how far the layers reach, the second paints them.
    form->RedrawSectionAroundRod();
    EXPECT_EQ(order, aroundRod + aroundRod);
    // The rod tool's redraw shows a shown background, and no as-built rods.
    d.Project.Background.VectorShown = true;
    order.clear();
    form->RedrawSectionAroundRod();
    // With the background shown it is painted once, before both passes.
    EXPECT_EQ(order, QStringList({"background"}) + aroundRod + aroundRod);
}

TEST_F(MainWindowTest, EmptyViewIsWhiteAndTheOverlayGoesWithTheNextPicture)
{
    // The section bitmap is 800×400 and an empty view paints it white, corner to corner.
    form->RedrawSectionView();
    const QImage& img = form->MAPA->Bitmap();
    ASSERT_EQ(img.size(), QSize(800, 400));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(799, 399), qRgb(255, 255, 255));

    // An overlay paints over the shown picture until the next redraw, which removes every overlay
    // and shows the plain bitmap again.
    form->MAPA_pbxMapa->addOverlay([](QPainter& p) { p.fillRect(10, 10, 5, 5, Qt::red); });
    EXPECT_EQ(form->MAPA_pbxMapa->grab().toImage().pixel(12, 12), qRgb(255, 0, 0));
    form->RedrawSectionView();
    EXPECT_EQ(form->MAPA_pbxMapa->overlayCount(), 0);
    EXPECT_EQ(form->MAPA_pbxMapa->grab().toImage().pixel(12, 12), qRgb(255, 255, 255));
}

TEST_F(MainWindowTest, CloseAsksAndNoKeepsEverything)
{
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The desktop hook stands in for the message box and records what the program asks; the answer
    // No must leave the window open, the tool mode and an open panel as they were.
    desktop().messageBox = [&](QWidget*, const QString& t, const QString& c, QMessageBox::Icon i,
                               QMessageBox::StandardButtons b) {
        text = t;
        caption = c;
        icon = i;
        buttons = b;
        return QMessageBox::No;
    };
    form->doc().Section.ToolMode = TToolMode::DrawRods;
    form->Panel(QStringLiteral("PanelOpcje"))->show();
    form->MENU_Plik_ZakonczClick();
    EXPECT_EQ(text, QString::fromUtf8("Zamknąć program? Pamiętaj o zapisaniu projektu!"));
    EXPECT_EQ(caption, QStringLiteral("KORVALINEX"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::DrawRods);
    EXPECT_FALSE(form->Panel(QStringLiteral("PanelOpcje"))->isHidden());
}

TEST_F(MainWindowTest, CloseYesEndsToolsAndDeletesTheWorkFiles)
{
    const QDir work(form->WorkDir());
    ASSERT_TRUE(work.exists());
    // Three work files, one in a subfolder; the close is expected to delete the first two and keep
    // the third.
    for (const char* name : {"infoPDF.txt", "SC/out.dxf", "podklad.pdf"}) {
        QFile f(work.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    // Answering Yes closes the window, ends the tool and resets the zoom to 1.
    desktop().messageBox = [](auto&&...) { return QMessageBox::Yes; };
    form->doc().Section.ToolMode = TToolMode::DrawRods;
    form->doc().Section.Zoom = 3.0;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->doc().Section.ToolMode, TToolMode::None);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.0);
    EXPECT_FALSE(work.exists(QStringLiteral("infoPDF.txt")));
    EXPECT_FALSE(work.exists(QStringLiteral("SC/out.dxf")));
    EXPECT_TRUE(work.exists(QStringLiteral("podklad.pdf")));
    // A paint after the answer still finds its objects.
    form->FormPaint();
}

TEST_F(MainWindowTest, ColourBoxesCarryPolishNames)
{
    auto* options = form->findChild<QComboBox*>(QStringLiteral("OPCJE_clbKolor"));
    auto* line = form->findChild<QComboBox*>(QStringLiteral("EDYTGRAF_CB_KolL"));
    auto* text = form->findChild<QComboBox*>(QStringLiteral("GRAF_clbKolorLinii"));
    ASSERT_TRUE(options && line && text);
    // 21 colour names, "Niestandardowy" at index 0; the options list starts on index 13, blue, and
    // both other lists on index 1.
    EXPECT_EQ(options->count(), 21);
    EXPECT_EQ(options->itemText(0), QStringLiteral("Niestandardowy"));
    EXPECT_EQ(options->itemText(2), QString::fromUtf8("Brązowy"));
    EXPECT_EQ(options->itemText(12), QString::fromUtf8("Żółty"));
    EXPECT_EQ(options->itemText(20), QStringLiteral("Szary"));
    EXPECT_EQ(options->currentIndex(), 13);
    EXPECT_EQ(options->currentText(), QStringLiteral("Niebieski"));
    EXPECT_EQ(line->currentIndex(), 1);
    EXPECT_EQ(text->currentIndex(), 1);
    EXPECT_EQ(options->itemData(13).toUInt(), 0xFF0000u);  // blue, 0x00BBGGRR
    EXPECT_EQ(options->itemData(2).toUInt(), 0x000080u);   // maroon
    auto* unit = form->findChild<QComboBox*>(QStringLiteral("Opcje_Jedn"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->currentText(), QStringLiteral("1 mm"));
}

TEST(Cursors, TableOfNamedCursors)
{
    // Cursor names are looked up by index; 0 and 36 have no name.
    EXPECT_EQ(CursorName(1), QStringLiteral("SIZE"));
    EXPECT_EQ(CursorName(17), QStringLiteral("LUPA"));
    EXPECT_EQ(CursorName(35), QStringLiteral("OBLICZENIA"));
    EXPECT_EQ(CursorName(0), QString());
    EXPECT_EQ(CursorName(36), QString());
    // Every named cursor is a bitmap cursor with a picture; precision cursors have their hot spot
    // at (15, 15), and pointing cursors such as 14 at their tip (0, 0).
    for (int i = 1; i <= CursorCount; ++i) {
        const QCursor& c = ToolCursor(i);
        ASSERT_EQ(c.shape(), Qt::BitmapCursor) << i;
        EXPECT_FALSE(c.pixmap().isNull()) << i;
        if (IsPrecisionCursor(i))
            EXPECT_EQ(c.hotSpot(), QPoint(15, 15)) << CursorName(i).toStdString();
    }
    EXPECT_TRUE(IsPrecisionCursor(21));   // ODCINEK
    EXPECT_TRUE(IsPrecisionCursor(2));    // LINIA
    EXPECT_FALSE(IsPrecisionCursor(14));  // WSKAZNIK points with its tip
    EXPECT_EQ(ToolCursor(14).hotSpot(), QPoint(0, 0));
    // Index 0 and an index out of range such as 99 give the standard arrow.
    EXPECT_EQ(ToolCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ToolCursor(99).shape(), Qt::ArrowCursor);
}

}  // namespace

namespace {

// Stands in for a tool: records each call it receives as a word, in order, so a test can compare
// the sequence.
struct RecordingTool : ViewTool {
    QStringList steps;
    void press(ToolContext&, const ViewMouse& m) override
    {
        // A press carrying ssDouble in its shift flags is the press of a double click and is
        // recorded as "press2".
        steps << ((m.shift & ssDouble) ? QStringLiteral("press2") : QStringLiteral("press"));
    }
    void hover(ToolContext&, const ViewMouse&) override { steps << QStringLiteral("hover"); }
    void drag(ToolContext&, const ViewMouse&) override { steps << QStringLiteral("drag"); }
    void release(ToolContext&, const ViewMouse&) override { steps << QStringLiteral("release"); }
    void doubleClick(ToolContext&) override { steps << QStringLiteral("double"); }
};

TEST_F(MainWindowTest, MouseEventsReachTheToolOfTheMode)
{
    auto tool = std::make_shared<RecordingTool>();
    // The tool is registered for Polyline and the mode set to it, so the paint box's mouse events
    // go to it.
    form->MAPA->RegisterTool(TToolMode::Polyline, tool);
    form->doc().Section.ToolMode = TToolMode::Polyline;
    PaintBox* box = form->MAPA_pbxMapa;
    auto send = [&](QEvent::Type type, Qt::MouseButton b, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Every event is at (50, 60) in the box, with the matching global position.
        QMouseEvent e(type, QPointF(50, 60), box->mapToGlobal(QPointF(50, 60)), b, held, mods);
        QApplication::sendEvent(box, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);  // no step
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);  // no step
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    // A drag with Alt and a hover with Shift make no step; the double click gives both a double
    // press and a doubleClick call.
    EXPECT_EQ(tool->steps, QStringList({"press", "drag", "drag", "release", "hover", "hover",
                                        "press2", "double"}));
    // The press position is kept as the down point.
    EXPECT_EQ(form->MAPA->Input().DownX, 50);
    EXPECT_EQ(form->MAPA->Input().DownY, 60);
    // The position display follows every move, with or without a tool step.
    EXPECT_TRUE(form->StatusText(3).startsWith(QStringLiteral("X: ")));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, PanelsOpenAtTheRightEdge)
{
    FloatingPanel* panel = form->Panel(QStringLiteral("PanelNach"));
    panel->resize(200, 120);
    form->OpenPanelAtRight(panel);
    EXPECT_FALSE(panel->isHidden());
    // The panel opens 20 pixels in from the client area's right edge and at y 26, whatever its
    // width.
    EXPECT_EQ(panel->pos(), QPoint(form->Client()->width() - 200 - 20, 26));
    panel->closeButton()->click();
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(MainWindowTest, WheelOverTheViewZooms)
{
    PaintBox* box = form->MAPA_pbxMapa;
    // A wheel notch up over the paint box takes zoom 1 to 1.1.
    QWheelEvent up(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &up);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.1);
    // A wheel sent to the vertical scroll bar zooms too, instead of scrolling it; one notch down
    // from 1.1 gives 0.6, and the bar follows the vertical offset.
    QWheelEvent down(QPointF(5, 5), form->MAPA_scbPio->mapToGlobal(QPointF(5, 5)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->MAPA_scbPio, &down);
    EXPECT_NEAR(form->doc().Section.Zoom, 0.6, 1e-12);  // above 1 the step is 0.5
    EXPECT_EQ(form->MAPA_scbPio->value(), form->doc().Section.ScrollY);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, AKeyReachesTheFormOnceOnItsWayUp)
{
    // A key no control uses travels up the parents; the form acts on it once.
    QApplication::setActiveWindow(form.get());
    form->MAPA_pbxMapa->setFocus();
    QApplication::processEvents();
    int* redraws = CountRedraws();
    int deletes = 0;
    form->SetHandler(QStringLiteral("MENU_Odcinki_UsunClick"), [&] { ++deletes; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form->MAPA_pbxMapa, &esc);
    // Exactly one redraw shows the form acted on Escape once, not once for each parent on the way.
    EXPECT_EQ(*redraws, 1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form->MAPA_pbxMapa, &del);
    EXPECT_EQ(deletes, 1);
    // A command that fails never takes the key handling down with it.
    form->SetHandler(QStringLiteral("MENU_Odcinki_UsunClick"), [&] {
        ++deletes;
        throw std::runtime_error("no rods");
    });
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form->MAPA_pbxMapa, &again);
    EXPECT_EQ(deletes, 2);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TypingInTheBoxesKeepsTheCaret)
{
    QLineEdit* edit = form->TOLM_cmbSkaPoz->lineEdit();
    edit->setFocus();
    // The caret sits after the first "5" of "500", so typed characters go in there.
    edit->setCursorPosition(1);  // "5|00"
    auto type = [&](const char* text) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(edit, &e);
    };
    // Each key applies the text at once: "51200" becomes the scale, no item matches it, and the
    // caret stays after what was typed.
    type("1");
    type("2");
    EXPECT_EQ(edit->text(), QStringLiteral("51200"));
    EXPECT_EQ(edit->cursorPosition(), 3);
    EXPECT_DOUBLE_EQ(form->doc().Settings.HorizontalScale, 51200.0);
    EXPECT_EQ(form->TOLM_cmbSkaPoz->currentIndex(), -1);

    // Typing an item's text selects that item.
    QLineEdit* zoom = form->TOLM_cmbZoom->lineEdit();
    // "150" plus "%" is the text of item 10, so typing the "%" selects that item and applies 1.5.
    zoom->setText(QStringLiteral("150"));
    zoom->setCursorPosition(3);
    edit = zoom;
    type("%");
    EXPECT_EQ(form->TOLM_cmbZoom->currentIndex(), 10);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.5);
    // A further "0" makes a text no item has: the index drops to -1, the text stays as typed and
    // the zoom keeps 1.5.
    type("0");
    EXPECT_EQ(form->TOLM_cmbZoom->currentIndex(), -1);
    EXPECT_EQ(zoom->text(), QStringLiteral("150%0"));
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.5);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ResizeLaysOutBothViewsAndCentresTheAboutPanel)
{
    // The bitmap size before the resize, to show it is not changed by the resize alone.
    const QSize bitmap = form->MAPA->Bitmap().size();
    form->resize(900, 640);
    QApplication::processEvents();
    const QRect client(QPoint(0, 0), form->Client()->size());
    // Both views fill the client area, the hidden profile view too, and both tool bars sit at its
    // top left.
    EXPECT_EQ(form->MAPA->geometry(), client);
    EXPECT_EQ(form->PROF->geometry(), client);  // the hidden view too
    EXPECT_EQ(form->TOLM->pos(), QPoint(0, 0));
    EXPECT_EQ(form->TOLP->pos(), QPoint(0, 0));
    EXPECT_EQ(form->STAN->height(), 23);
    const QSize outer = form->frameGeometry().size();
    // The about panel is centred on the window's outer frame size, not on the client area.
    EXPECT_EQ(form->OPRO->pos(), QPoint(outer.width() / 2 - form->OPRO->width() / 2,
                                        outer.height() / 2 - form->OPRO->height() / 2));
    // The pictures keep their size until the window is activated again.
    EXPECT_EQ(form->MAPA->Bitmap().size(), bitmap);
    // Activating the window resizes the bitmap to the paint box.
    form->FormActivate();
    EXPECT_EQ(form->MAPA->Bitmap().size(), form->MAPA_pbxMapa->size());
}

}  // namespace

namespace {

TEST_F(MainWindowTest, YesEndsTheProgramWhileOtherWindowsAreOpen)
{
    // A second top-level window stays open, so the program must end because of the answer, not
    // because its last window closed.
    QWidget other;
    other.show();
    desktop().messageBox = [](auto&&...) { return QMessageBox::Yes; };
    // The close is posted with zero delay, so it runs inside the event loop started below.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    // A loop that the answer does not end is ended here, with another code.
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop is not ended within 10 seconds the guard ends it with 7, so the check fails
    // instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(7); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    guard.stop();
}

}  // namespace

namespace {

// Object names of a menu's entries or a tool bar's controls, in their order.
QStringList NamesIn(const QList<QAction*>& actions, QWidget* bar = nullptr)
{
    // With a tool bar given, a control's own widget name is used, and separators keep the action's
    // name; without one, the actions' names are used.
    QStringList names;
    for (QAction* a : actions) {
        QWidget* w = bar ? static_cast<QToolBar*>(bar)->widgetForAction(a) : nullptr;
        names << (w && !a->isSeparator() ? w->objectName() : a->objectName());
    }
    return names;
}

TEST_F(MainWindowTest, MenusAndToolBarsInTheirOrder)
{
    // Each menu is its object name, a colon and its entries separated by spaces; menus are joined
    // by "|" in menu bar order.
    const QString menus =
        "MENU_Plik: MENU_Plik_NowyProjekt MENU_Plik_OtworzProjekt MENU_Plik_ZapiszProjekt "
        "MENU_Plik_ZapiszJako MenuExpProjDXF MENU_Plik_Separator3 MenuPlikImportujMape "
        "MenuPlikSeparator MENU_Plik_Zakoncz|"
        "MENU_Widok: MenuWidok_ObrMPrawo MenuWidok_ObrMLewo Menu_UkryjMape MenuSeparatorek "
        "MenuObetnijPodklad MenuCofZmPodk MenuWidokSep1 MenuUkryjNumery MenuUkryjZerdzieProj "
        "MenuUkryjZerdzieKor MenuUkryjZerdzieReal|"
        "MenuTryby: MenuTrybyProj MenuTrybyKor MenuTrybyReal|"
        "MENU_Odcinki: MenuOdcinkiWprowadz Menu_Narz_WprZ MENU_Odcinki_WyborCiagu MenuStudnieParam "
        "SeparatorMenu1 MenuWprRzWej MenuOdczytRzT MenuCofnijRzT SeparatorMenu2 MenuPrzenumZer "
        "MenuPrzesun MenuNarzSep MenuZestZer MenuZestEkspPdf MenuZestEkspExcel Sep MenuRealizacja "
        "MenuSep10 MenuGenProfil Menu_Sep02 MenuOpcje|"
        "MenuEdycja: MenuEdycja_Rys MenuEdycja_WlascOb MenuEdycja_WlascTekst MenuEdycjaPokazujM "
        "MenuEdycja_UstalP0X|"
        "MENU_Powiekszenie: MENU_Powiekszenie_Powieksz MENU_Powiekszenie_Pomniejsz "
        "MENU_Powiekszenie_Dynamiczne MENU_Powiekszenie_Dopasuj MENU_Powiekszenie_Oryginalne|"
        "MENU_Pomoc: PomocObslugaProgramu MENU_Pomoc_Oprogramie";
    QStringList built;
    for (QAction* top : form->menuBar()->actions())
        built << top->objectName() + QStringLiteral(": ") + NamesIn(top->menu()->actions()).join(u' ');
    EXPECT_EQ(built.join(u'|'), menus);
    QStringList captions;
    for (QAction* top : form->menuBar()->actions())
        captions << top->text();
    EXPECT_EQ(captions.join(u'|'),
              QString::fromUtf8("Pliki|Widok|Warstwy|Narzędzia|Edycja|Powiększenie|Pomoc"));
    // No action carries a keyboard shortcut.
    for (QAction* a : form->findChildren<QAction*>())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();

    EXPECT_EQ(NamesIn(form->TOLM->actions(), form->TOLM).join(u' '),
              QStringLiteral(
                  "TOLM_btnPlikNowyProjekt TOLM_btnPlikOtworzProjekt TOLM_btnPlikZapiszProjekt "
                  "TOLM_Separator6 TOLM_ImportujMape TOLM_btnUkryjMape TOLM_Separator0 "
                  "TOLM_btnObiektyOdcinek TOLM_btnWskaznikiEdycjaOdcinka "
                  "TOLM_btnWskaznikiWyborOdcinka ToolButton1 TOLM_check_Katy ToolButton2 "
                  "TOLM_lblZoom TOLM_cmbZoom TOLM_btnZoomPowieksz TOLM_btnZoomPomniejsz "
                  "TOLM_ZoomDynamiczne TOLM_btnZoomDopasuj TOLM_btnZoomOryginal TOLM_Separator5 "
                  "TOLM_lblSkaPoz TOLM_cmbSkaPoz TOLM_lblSkaPio TOLM_cmbSkaPio"));
    EXPECT_EQ(NamesIn(form->TOLP->actions(), form->TOLP).join(u' '),
              QStringLiteral("TOLP_btnZoomPowieksz TOLP_btnZoomPomniejsz TOLP_ZoomDynamiczne "
                             "TOLP_btnZoomDopasuj TOLP_btnZoomOryginal"));
    QToolButton* angles = form->ToolButton(QStringLiteral("TOLM_check_Katy"));
    EXPECT_EQ(angles->size(), QSize(24, 21));
    EXPECT_EQ(angles->toolTip(), QString::fromUtf8("Pokaż nachylenie przy kursorze myszki"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("TOLM_lblSkaPoz"))->text(),
              QStringLiteral("Skala pozioma 1: "));
    // The horizontal scale list has 17 items, the vertical one 11, starting on index 6.
    EXPECT_EQ(form->TOLM_cmbSkaPoz->count(), 17);
    EXPECT_EQ(form->TOLM_cmbSkaPio->count(), 11);
    EXPECT_EQ(form->TOLM_cmbSkaPio->currentIndex(), 6);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, WheelOverAScaleListZoomsUnlessTheListHasTheFocus)
{
    QComboBox* scale = form->TOLM_cmbSkaPoz;
    // As the window system delivers it: to the control under the mouse, the
    // list's edit field, which a wheel focus policy would give the focus.
    auto wheel = [&](int delta) {
        // The event goes to the list's edit field, the control under the pointer, and is marked
        // spontaneous so it is handled as an event coming from the window system.
        QWidget* under = scale->lineEdit();
        QWheelEvent e(QPointF(5, 5), under->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(under, &e);
    };
    QApplication::setActiveWindow(form.get());
    form->MAPA_pbxMapa->setFocus();
    QApplication::processEvents();
    // With the paint box focused, a wheel over the list zooms the section to 1.1 and leaves the
    // list on index 10 (scale 500) and without the focus.
    wheel(120);
    EXPECT_EQ(scale->currentIndex(), 10);
    EXPECT_DOUBLE_EQ(form->doc().Settings.HorizontalScale, 500.0);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.1);
    EXPECT_FALSE(scale->hasFocus());

    scale->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(scale->hasFocus());
    // With the list focused, a notch down steps it to item 11, scale 750, and the zoom stays.
    wheel(-120);
    EXPECT_EQ(scale->currentIndex(), 11);
    EXPECT_DOUBLE_EQ(form->doc().Settings.HorizontalScale, 750.0);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.1);

    // Lists and scroll bars of other windows keep their wheel.
    QComboBox otherList;
    otherList.addItems({QStringLiteral("a"), QStringLiteral("b")});
    otherList.setCurrentIndex(1);
    QScrollBar otherBar(Qt::Vertical);
    otherBar.setRange(0, 10);
    for (QWidget* w : {static_cast<QWidget*>(&otherList), static_cast<QWidget*>(&otherBar)}) {
        // Wheels sent to a list and a scroll bar of other windows: the list moves from index 1 to
        // 0 and the section zoom stays at 1.1.
        QWheelEvent e(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    EXPECT_EQ(otherList.currentIndex(), 0);
    EXPECT_DOUBLE_EQ(form->doc().Section.Zoom, 1.1);
}

}  // namespace
