// The rod selection and point-parameters tools, the panel of the selected
// rods, the rod entry by values, the rod mover and the options and layer
// commands, driven through the main window as the user drives them.

#include "app/ColorBox.h"
#include "app/TFORMA.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/PointParametersPanel.h"
#include "app/panels/RadioGroup.h"
#include "app/panels/RodEditPanel.h"
#include "app/panels/RodEntryPanel.h"
#include "app/panels/RodMoverPanel.h"
#include "app/views/PaintBox.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "model/RodChain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct RodSpec {
    int number;
    double slope;
    IntPoint start, end;
};

class RodEditingWindow : public WindowFixture {
protected:
    void addRods(int layer, std::initializer_list<RodSpec> specs)
    {
        for (const RodSpec& s : specs) {
            auto r = std::make_unique<TOdcinek>();
            r->Number = s.number;
            r->Slope = s.slope;
            r->LayerClass = std::uint16_t(layer);
            r->StartNode.X = s.start.x;
            r->StartNode.Y = s.start.y;
            r->EndNode.X = s.end.x;
            r->EndNode.Y = s.end.y;
            r->UpdateMidpoint();
            doc().Rods(layer).push_back(std::move(r));
        }
    }
    // The paint-box pixel of an element point.
    QPoint pixel(int x, int y) const { return form->doc().SectionPort().elementToPixel(x, y); }
    void clickAt(int x, int y)
    {
        const QPoint p = pixel(x, y);
        click(p.x(), p.y());
    }
    void hoverAt(int x, int y)
    {
        const QPoint p = pixel(x, y);
        hover(p.x(), p.y());
    }
    // A rectangle dragged with the left button between two element points.
    void frame(IntPoint a, IntPoint b)
    {
        const QPoint pa = pixel(a.x, a.y), pb = pixel(b.x, b.y);
        mouse(QEvent::MouseButtonPress, pa.x(), pa.y(), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, pb.x(), pb.y(), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, pb.x(), pb.y(), Qt::LeftButton, Qt::NoButton);
    }
    static std::vector<int> nodes(const TOdcinek& r)
    {
        return {r.StartNode.X, r.StartNode.Y, r.EndNode.X, r.EndNode.Y};
    }
    std::vector<std::vector<int>> layerNodes(int layer)
    {
        std::vector<std::vector<int>> v;
        for (const auto& r : doc().Rods(layer))
            v.push_back(nodes(*r));
        return v;
    }
    void pressKey(QWidget* to, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(to, &press);
    }
    // The rod entry panel opened by its menu item, and its three fields.
    struct RodEntryFields {
        RodEntryPanel* panel;
        QLineEdit *startX, *startY, *endY;
    };
    RodEntryFields openRodEntry()
    {
        run("Menu_Narz_WprZ");
        return {form->Panel_WprZ, child<QLineEdit>("LE_PunktW_X"), child<QLineEdit>("LE_PunktW_Y"),
                child<QLineEdit>("LE_RzednKonca")};
    }
    // A chain of four rods numbered left to right, all of different slopes.
    void fourRods()
    {
        addRods(0, {{1, 5.0, {100, 500}, {191, 480}},
                    {2, 2.5, {191, 480}, {283, 470}},
                    {3, 0.0, {283, 470}, {375, 470}},
                    {4, 1.0, {375, 470}, {467, 460}}});
    }
};

// Three rods framed by a rectangle differ in number and slope: the panel says
// so, the number cannot be applied; a slope of 2 rebuilds the three end to
// end from the first one's start, and the fourth rod stays.
TEST_F(RodEditingWindow, ThreeRodsFramedGetOneSlope)
{
    fourRods();
    run("MENU_Odcinki_WyborCiagu");
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::SelectRods);
    EXPECT_EQ(box->cursorIndex(), 29);
    EXPECT_TRUE(form->ToolButton(QStringLiteral("TOLM_btnWskaznikiWyborOdcinka"))->isChecked());
    EXPECT_EQ(form->StatusText(0),
              QString::fromUtf8("POMOC: Umieść kursor nad środkiem żerdzi i kliknij aby ją zaznaczyć. "
                                "Przeciągnij kursor z wciśniętym LPM aby zaznaczyć wiele żerdzi."));

    // Hovering a midpoint shows the rod's slope, as displayed (negated).
    const TOdcinek& first = *doc().Project.DesignRods[0];
    hoverAt(first.MidX, first.MidY);
    EXPECT_TRUE(first.Hovered);
    EXPECT_EQ(form->StatusText(3), QString::fromUtf8("Nachylenie żerdzi: -5.0%"));
    hoverAt(first.MidX, first.MidY + 60);
    EXPECT_FALSE(first.Hovered);
    EXPECT_TRUE(form->StatusText(3).isEmpty());

    RodEditPanel* panel = form->EdycOdcinkow;
    EXPECT_TRUE(panel->isHidden());
    frame({80, 530}, {390, 440});
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(doc().Project.DesignRods[std::size_t(k)]->Selected, k < 3) << k;
    EXPECT_FALSE(doc().Scratch.SelectionVisible);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->x(), form->Client()->width() - panel->width() - 20);
    EXPECT_EQ(panel->NumberText(), QString::fromUtf8("różne"));
    EXPECT_EQ(panel->SlopeText(), QString::fromUtf8("różne"));
    EXPECT_FALSE(child<QLineEdit>("EdycOdc_Numer")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("CB_Numer")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("CB_Numer")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CB_Nach")->isChecked());

    child<QLineEdit>("EdycOdc_Nachyl")->setText(QStringLiteral("2"));
    child<QPushButton>("EdycOdc_Zmien")->click();
    EXPECT_TRUE(panel->isHidden());
    // One rod length (92 x 9.2 sheet units at 1:500 and 1:100) rising 2 %.
    const std::vector<std::vector<int>> expected = {
        {100, 500, 192, 509}, {192, 509, 284, 518}, {284, 518, 376, 527}, {375, 470, 467, 460}};
    EXPECT_EQ(layerNodes(0), expected);
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(doc().Project.DesignRods[std::size_t(k)]->Slope, -2.0) << k;
        EXPECT_FALSE(doc().Project.DesignRods[std::size_t(k)]->Selected) << k;
    }
    EXPECT_DOUBLE_EQ(doc().Project.DesignRods[3]->Slope, 1.0);
    // The chain was recomputed from the new nodes.
    EXPECT_NEAR(doc().Project.DesignRods[1]->StartNode.Distance, doc().Project.DesignRods[0]->EndNode.Distance, 1e-9);

    // A click on one rod selects it alone: its own number can be applied.
    const TOdcinek& fourth = *doc().Project.DesignRods[3];
    clickAt(fourth.MidX, fourth.MidY);
    EXPECT_TRUE(fourth.Selected);
    EXPECT_EQ(panel->NumberText(), QStringLiteral("4"));
    EXPECT_EQ(panel->SlopeText(), QStringLiteral("-1.0"));
    EXPECT_TRUE(child<QLineEdit>("EdycOdc_Numer")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("CB_Numer")->isEnabled());
    // A click beside every rod clears the selection and hides the panel.
    hoverAt(600, 800);
    clickAt(600, 800);
    EXPECT_FALSE(fourth.Selected);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(panel->NumberText().isEmpty());
}

// The two check boxes keep exactly one checked; a number that is no number
// changes nothing; 99 in a layer of four rods gives 4.
TEST_F(RodEditingWindow, NumberOfOneRodAndTheCheckBoxes)
{
    fourRods();
    run("MENU_Odcinki_WyborCiagu");
    auto* byNumber = child<QCheckBox>("CB_Numer");
    auto* bySlope = child<QCheckBox>("CB_Nach");
    EXPECT_TRUE(byNumber->isChecked());
    EXPECT_FALSE(bySlope->isChecked());
    bySlope->click();
    EXPECT_FALSE(byNumber->isChecked());
    bySlope->click();
    EXPECT_TRUE(byNumber->isChecked());
    byNumber->click();
    EXPECT_TRUE(bySlope->isChecked());
    byNumber->click();
    EXPECT_FALSE(bySlope->isChecked());

    const TOdcinek& second = *doc().Project.DesignRods[1];
    clickAt(second.MidX, second.MidY);
    ASSERT_TRUE(second.Selected);
    auto* number = child<QLineEdit>("EdycOdc_Numer");
    number->setText(QStringLiteral("99"));
    child<QPushButton>("EdycOdc_Zmien")->click();
    EXPECT_EQ(second.Number, 4);
    EXPECT_EQ(layerNodes(0)[1], (std::vector<int>{191, 480, 283, 470}));

    // The number field takes digits only.
    number->clear();
    number->setFocus();
    const std::pair<int, const char*> keys[] = {{Qt::Key_1, "1"}, {Qt::Key_Minus, "-"}, {Qt::Key_Period, "."},
                                                {Qt::Key_2, "2"}};
    for (const auto& [key, typed] : keys) {
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(typed));
        QApplication::sendEvent(number, &k);
    }
    EXPECT_EQ(number->text(), QStringLiteral("12"));
}

// Deleting by the button and by the Delete key; the key leaves the panel's
// fields their own Delete; the chain is renumbered from its start.
TEST_F(RodEditingWindow, DeleteByButtonAndKeyThenRenumber)
{
    fourRods();
    run("MENU_Odcinki_WyborCiagu");
    const TOdcinek& fourth = *doc().Project.DesignRods[3];
    clickAt(fourth.MidX, fourth.MidY);
    child<QPushButton>("EdycOdc_Usun")->click();
    ASSERT_EQ(doc().Project.DesignRods.size(), 3u);
    EXPECT_TRUE(form->EdycOdcinkow->isHidden());

    QApplication::setActiveWindow(form.get());
    const TOdcinek& third = *doc().Project.DesignRods[2];
    clickAt(third.MidX, third.MidY);
    auto* slope = child<QLineEdit>("EdycOdc_Nachyl");
    slope->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), slope);
    pressKey(slope, Qt::Key_Delete);
    EXPECT_EQ(doc().Project.DesignRods.size(), 3u);
    box->setFocus();
    QApplication::processEvents();
    pressKey(box, Qt::Key_Delete);
    EXPECT_EQ(doc().Project.DesignRods.size(), 2u);

    // Without a rod numbered 1 the renumbering refuses with the layer's text.
    doc().Project.DesignRods[0]->Number = 2;
    run("MenuPrzenumZer");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8(
                               "Nie znaleziono żerdzi o numerze 1, lub żerdzi o numerze 1 jest więcej niż jedna."));
    doc().Project.DesignRods[0]->Number = 1;
    doc().Project.DesignRods[1]->Number = 7;
    run("MenuPrzenumZer");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(doc().Project.DesignRods[1]->Number, 2);
}

// Mode 26: a press on a node shows its values in PanelPolacz, captioned with
// the working layer; a press beside every node shows nothing.
TEST_F(RodEditingWindow, PointParametersOfAPickedNode)
{
    fourRods();
    RecalcRodChain(doc());
    form->EdycOdcinkow->show();
    run("MenuStudnieParam");
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::PointParameters);
    EXPECT_EQ(box->cursorIndex(), 26);
    EXPECT_EQ(form->StatusText(0),
              QString::fromUtf8("POMOC: Umieść kursor nad punktem - kliknij aby pokazać parametry punktu"));
    EXPECT_TRUE(form->ToolButton(QStringLiteral("TOLM_btnWskaznikiEdycjaOdcinka"))->isChecked());

    hoverAt(283, 470);
    EXPECT_TRUE(doc().Scratch.CurrentNode.Hovered);
    EXPECT_TRUE(form->StatusText(3).isEmpty());
    form->EdycOdcinkow->show();
    clickAt(283, 470);
    PointParametersPanel* panel = form->PanelPolacz;
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(form->EdycOdcinkow->isHidden());
    const TWezel& node = doc().Project.DesignRods[2]->StartNode;
    EXPECT_TRUE(node.Shown);
    EXPECT_EQ(child<QLineEdit>("Projekt_Odleg")->text(), FormatFloat("0.00", node.Distance));
    EXPECT_EQ(child<QLineEdit>("Projekt_RzZerdzi")->text(), FormatFloat("0.00", node.RodElevation));
    EXPECT_EQ(child<QLineEdit>("Projekt_GlOdWej")->text(), FormatFloat("0.00", node.DepthBelowEntry));
    EXPECT_NE(child<QLineEdit>("Projekt_Odleg")->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(child<QLineEdit>("Projekt_Odleg")->isReadOnly());
    EXPECT_EQ(panel->LayerCaption(), QStringLiteral("PROJEKT"));

    clickAt(283, 700);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(node.Shown);

    // The working layer names the group; choosing it again does nothing.
    run("MenuTrybyKor");
    EXPECT_EQ(doc().Settings.CurrentLayer, 1);
    EXPECT_EQ(panel->LayerCaption(), QStringLiteral("KOREKTA"));
    EXPECT_TRUE(form->MenuItem(QStringLiteral("MenuTrybyKor"))->isChecked());
    EXPECT_FALSE(form->MenuItem(QStringLiteral("MenuTrybyProj"))->isChecked());
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::None);
    run("MenuStudnieParam");
    run("MenuTrybyKor");
    EXPECT_TRUE(form->MenuItem(QStringLiteral("MenuTrybyKor"))->isChecked());
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::PointParameters);
}

// The worked example: 10.00 / 100.00 to 99.50 to the right; then the start
// fields read the rounded end, start and direction are fixed, and the next
// rod continues from the texts (Enter on the button enters it too).
TEST_F(RodEditingWindow, RodsEnteredByValues)
{
    Document& d = doc();
    d.Project.ReferenceElevation = 100.0;
    d.Project.ReferenceY = 5000;
    d.Settings.AxisZeroX = 0;
    const auto [panel, startX, startY, endY] = openRodEntry();
    ASSERT_FALSE(panel->isHidden());
    auto* enter = child<QPushButton>("Panel_WprZ_Wprowadz");

    // Enter walks the fields: X to Y to the end level.
    QApplication::setActiveWindow(form.get());
    startX->setFocus();
    QApplication::processEvents();
    pressKey(startX, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), startY);
    pressKey(startY, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), endY);

    startX->setText(QStringLiteral("10.00"));
    startY->setText(QStringLiteral("100.00"));
    endY->setText(QStringLiteral("99.50"));
    child<RadioGroup>("RG_WprZ_Kierunek")->setItemIndex(1);
    enter->click();
    ASSERT_EQ(d.Project.DesignRods.size(), 1u);
    EXPECT_EQ(nodes(*d.Project.DesignRods[0]), (std::vector<int>{200, 5000, 291, 4950}));
    EXPECT_NEAR(d.Project.DesignRods[0]->Slope, 0.5 / std::sqrt(4.6 * 4.6 - 0.25) * 100, 1e-9);
    EXPECT_EQ(startX->text(), QStringLiteral("14.55"));
    EXPECT_EQ(startY->text(), QStringLiteral("99.50"));
    EXPECT_TRUE(endY->text().isEmpty());
    EXPECT_FALSE(child<QGroupBox>("GB_WprZPunktW")->isEnabled());
    EXPECT_FALSE(child<RadioGroup>("RG_WprZ_Kierunek")->isEnabled());

    // The next rod from the shown start, by Enter on the button.
    endY->setText(QStringLiteral("99.50"));
    enter->setFocus();
    QApplication::processEvents();
    pressKey(enter, Qt::Key_Return);
    ASSERT_EQ(d.Project.DesignRods.size(), 2u);
    EXPECT_EQ(d.Project.DesignRods[1]->Number, 2);
    EXPECT_EQ(nodes(*d.Project.DesignRods[1]), (std::vector<int>{291, 4950, 383, 4950}));
    EXPECT_EQ(startX->text(), QStringLiteral("19.15"));

    // A step one rod cannot make changes nothing.
    endY->setText(QStringLiteral("90"));
    enter->click();
    EXPECT_EQ(d.Project.DesignRods.size(), 2u);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8(
                               "Różnica rzędnych początku i końca żerdzi musi być mniejsza niż długość żerdzi!"));
    EXPECT_EQ(endY->text(), QStringLiteral("90"));

    // Opened again: a new chain may start; the start keeps its texts.
    run("Menu_Narz_WprZ");
    EXPECT_TRUE(child<QGroupBox>("GB_WprZPunktW")->isEnabled());
    EXPECT_TRUE(endY->text().isEmpty());
    EXPECT_EQ(startX->text(), QStringLiteral("19.15"));
    // Another tool leaves the panel open; its button closes it.
    run("MENU_Odcinki_WyborCiagu");
    EXPECT_FALSE(panel->isHidden());
    child<QPushButton>("PanelWprZ_BZamknij")->click();
    EXPECT_TRUE(panel->isHidden());
    // Realizacja is refused at opening.
    run("MenuTrybyReal");
    run("Menu_Narz_WprZ");
    EXPECT_TRUE(panel->isHidden());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QString::fromUtf8("Żerdzie można wprowadzać tylko na warstwie Projekt i Korekta. "
                                             "Żerdzie realizacji wprowadzamy w Tabeli Realizacja!"));
}

// Starting a tool leaves the rod entry panel open with what was typed into it.
TEST_F(RodEditingWindow, ToolsLeaveTheRodEntryPanelWithItsValues)
{
    const auto [panel, startX, startY, endY] = openRodEntry();
    ASSERT_FALSE(panel->isHidden());
    startX->setText(QStringLiteral("12.5"));
    startY->setText(QStringLiteral("101.25"));
    endY->setText(QStringLiteral("100.75"));
    for (const char* item : {"MenuOdcinkiWprowadz", "MENU_Odcinki_WyborCiagu", "MenuStudnieParam", "MenuWprRzWej",
                             "MenuPrzesun", "MenuRealizacja", "MENU_Powiekszenie_Dynamiczne", "MenuOpcje"}) {
        run(item);
        EXPECT_FALSE(panel->isHidden()) << item;
        EXPECT_EQ(startX->text(), QStringLiteral("12.5")) << item;
        EXPECT_EQ(startY->text(), QStringLiteral("101.25")) << item;
        EXPECT_EQ(endY->text(), QStringLiteral("100.75")) << item;
    }
    // Its own buttons still close it.
    child<QPushButton>("PanelWprZ_BZamknij")->click();
    EXPECT_TRUE(panel->isHidden());
}

// Three moves and four undos through the panel: along the trajectory by
// 50 cm, the whole layer up and left by 1,0 m; each undo steps back, the last
// keeps the state of the opening.
TEST_F(RodEditingWindow, RodMoverMovesAndUndoes)
{
    addRods(0, {{1, 0.0, {100, 500}, {192, 500}}, {2, 0.0, {192, 500}, {284, 500}}, {3, 0.0, {284, 500}, {376, 500}}});
    const auto opening = layerNodes(0);
    run("MenuPrzesun");
    RodMoverPanel* panel = form->PanelPrzesuw;
    ASSERT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->x(), form->Client()->width() - panel->width() - 20);
    EXPECT_EQ(child<QComboBox>("PrzesuwCBOile")->currentText(), QStringLiteral("100 cm"));
    EXPECT_EQ(child<QLineEdit>("LE_PrzesuwGD")->text(), QStringLiteral("1,0"));

    child<QComboBox>("PrzesuwCBOile")->setCurrentIndex(1);  // "50 cm"
    child<RadioGroup>("PrzesuwRGPrzesuwaj")->setItemIndex(1);  // "w prawo"
    child<QPushButton>("PrzesuwButPrzesun")->click();
    const auto along = layerNodes(0);
    EXPECT_EQ(along, (std::vector<std::vector<int>>{{110, 500, 202, 500}, {202, 500, 294, 500}, {294, 500, 386, 500}}));

    child<QPushButton>("PrzesuwButPrzesunGD")->click();  // "w górę" 1,0 m at 1:100
    const auto up = layerNodes(0);
    EXPECT_EQ(up[0], (std::vector<int>{110, 600, 202, 600}));

    child<RadioGroup>("PrzesuwRGPrzesuwajLP")->setItemIndex(0);  // "w lewo"
    child<QLineEdit>("LE_PrzesuwLP")->setText(QStringLiteral("1.0"));
    child<QPushButton>("PrzesuwButPrzesunLP")->click();  // 1,0 m at 1:500
    EXPECT_EQ(layerNodes(0)[2], (std::vector<int>{274, 600, 366, 600}));
    EXPECT_TRUE(messages.empty());

    auto* undo = child<QPushButton>("Przesuw_ButCofnij");
    undo->click();
    EXPECT_EQ(layerNodes(0), up);
    undo->click();
    EXPECT_EQ(layerNodes(0), along);
    undo->click();
    EXPECT_EQ(layerNodes(0), opening);
    undo->click();
    EXPECT_EQ(layerNodes(0), opening);

    // A text that is no number moves nothing.
    child<QLineEdit>("LE_PrzesuwGD")->setText(QStringLiteral("1,0,0"));
    child<QPushButton>("PrzesuwButPrzesunGD")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(layerNodes(0), opening);

    child<QPushButton>("Przesuw_ButZamknij")->click();
    EXPECT_TRUE(panel->isHidden());
}

// A move that one rod cannot follow is refused with its message and leaves
// the layer as it was.
TEST_F(RodEditingWindow, RodMoverRefusal)
{
    addRods(0, {{2, 0.0, {192, 500}, {284, 500}}, {3, 0.0, {284, 500}, {376, 500}}});
    const auto before = layerNodes(0);
    run("MenuPrzesun");
    child<QPushButton>("PrzesuwButPrzesun")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Nie znaleziono żerdzi o numerze 1. Przenumeruj żerdzie."));
    EXPECT_EQ(layerNodes(0), before);
    EXPECT_EQ(doc().Session.RodMoveUndo.size(), 1u);
}

// A new unit rescales the background like a fresh import, then the extents
// and a fit follow; the detail levels wait for "Zmień", a colour acts at once.
TEST_F(RodEditingWindow, OptionsPanel)
{
    Document& d = doc();
    GElement line;
    line.Reset();
    line.Kind = ekPolyline;
    line.Points = {DPunkt{0, 0}, DPunkt{300, 100}};
    line.UpdateBounds();
    d.Project.Background.Vector.Elements.push_back(line);
    d.Project.Background.Vector.UstalMinMax();
    d.Project.Background.HasVector = d.Project.Background.VectorShown = d.Project.Background.Shown = true;
    run("MENU_Powiekszenie_Dopasuj");
    const double zoomBefore = d.Section.Zoom;

    // The panel opens over a running tool without ending it.
    run("MENU_Odcinki_WyborCiagu");
    run("MenuOpcje");
    OptionsPanel* panel = form->PanelOpcje;
    ASSERT_FALSE(panel->isHidden());
    EXPECT_EQ(d.Section.ToolMode, TToolMode::SelectRods);
    EXPECT_EQ(panel->size(), QSize(280, 376));
    EXPECT_EQ(child<QLineEdit>("Opcje_DlugZerdzi")->text(), QStringLiteral("4,6"));
    EXPECT_EQ(child<QLineEdit>("Opcje_PromZerdzi")->text(), QStringLiteral("33,0"));

    // Sliders: the hint and the level at once, the level in use with "Zmień".
    auto* normal = child<QSlider>("OpcjeTB_wydaj");
    normal->setValue(12);
    EXPECT_EQ(normal->toolTip(), QStringLiteral("12"));
    EXPECT_EQ(d.Settings.DetailReductionNormal, 12);
    EXPECT_EQ(d.Settings.DetailReduction, 6);

    child<QComboBox>("Opcje_Jedn")->setCurrentIndex(1);  // "1 cm"
    child<QLineEdit>("Opcje_PromZerdzi")->clear();
    child<QLineEdit>("Opcje_DlugZerdzi")->setText(QStringLiteral("3.0"));
    child<QPushButton>("Opcje_Zmien")->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 100.0);
    EXPECT_DOUBLE_EQ(d.Settings.RodLength, 3.0);
    EXPECT_DOUBLE_EQ(d.Settings.MinBendRadius, 0.0);
    EXPECT_EQ(d.Settings.DetailReduction, 12);
    const GElement& scaled = d.Project.Background.Vector.Elements[0];
    EXPECT_DOUBLE_EQ(scaled.Points[1].x, 3000.0);
    EXPECT_DOUBLE_EQ(scaled.Points[1].y, 1000.0);
    // Fitted again to the larger drawing, the scroll range following.
    EXPECT_LT(d.Section.Zoom, zoomBefore);
    EXPECT_EQ(form->MAPA_scbPoz->maximum(), nearest(d.Section.Width * d.Section.Zoom));

    // "Zmień" with the unit unchanged leaves the drawing and the zoom.
    const double zoom = d.Section.Zoom;
    child<QPushButton>("Opcje_Zmien")->click();
    EXPECT_DOUBLE_EQ(scaled.Points[1].x, 3000.0);
    EXPECT_DOUBLE_EQ(d.Section.Zoom, zoom);

    // A rod length that is not positive is refused; nothing changes.
    child<QLineEdit>("Opcje_DlugZerdzi")->setText(QStringLiteral("0"));
    child<QComboBox>("Opcje_Jedn")->setCurrentIndex(2);
    child<QPushButton>("Opcje_Zmien")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Długość żerdzi musi być większa od zera!"));
    EXPECT_DOUBLE_EQ(d.Settings.RodLength, 3.0);
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 100.0);

    // A colour for Korekta at once; a custom colour from the dialog too.
    ColorBox* colours = panel->Colour();
    EXPECT_EQ(colours->itemText(10), QStringLiteral("Czerwony"));
    child<QRadioButton>("OPCJE_rdbRuraOslon")->setChecked(true);
    const TColor design = d.Paint.DesignColor;
    colours->setCurrentIndex(10);
    emit colours->activated(10);
    EXPECT_EQ(d.Paint.CorrectionColor, 0x0000FFu);
    EXPECT_EQ(panel->LayerColour(1), 0x0000FFu);
    EXPECT_EQ(d.Paint.DesignColor, design);
    desktop().customColor = [](QWidget*, TColor) { return std::optional<TColor>(0x123456); };
    colours->setCurrentIndex(0);
    emit colours->activated(0);
    EXPECT_EQ(d.Paint.CorrectionColor, 0x123456u);
    desktop().customColor = [](QWidget*, TColor) { return std::optional<TColor>(); };
    colours->setCurrentIndex(0);
    emit colours->activated(0);
    EXPECT_EQ(d.Paint.CorrectionColor, 0x123456u);

    // The title bar's "×" only hides the panel; "Zamknij" ends the tool too.
    panel->closeButton()->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(d.Section.ToolMode, TToolMode::SelectRods);
    run("MenuOpcje");
    child<QPushButton>("Opcje_Zamknij")->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
}

// Hiding numbers needs Projekt or Korekta rods; hiding a layer hides its rods
// from the painting.
TEST_F(RodEditingWindow, HidingNumbersAndLayers)
{
    addRods(2, {{1, 0.0, {100, 500}, {192, 500}}});
    QAction* numbers = form->MenuItem(QStringLiteral("MenuUkryjNumery"));
    run("MenuUkryjNumery");
    EXPECT_FALSE(numbers->isChecked());
    EXPECT_FALSE(doc().Settings.RodNumbersHidden);
    addRods(0, {{1, 0.0, {100, 500}, {192, 500}}});
    run("MenuUkryjNumery");
    EXPECT_TRUE(numbers->isChecked());
    EXPECT_EQ(doc().Project.DesignRods[0]->LabelMode, 0);
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->LabelMode, TOdcinek{}.LabelMode);
    run("MenuUkryjNumery");
    EXPECT_FALSE(numbers->isChecked());
    EXPECT_EQ(doc().Project.DesignRods[0]->LabelMode, 2);

    QAction* hideReal = form->MenuItem(QStringLiteral("MenuUkryjZerdzieReal"));
    run("MenuUkryjZerdzieReal");
    EXPECT_TRUE(hideReal->isChecked());
    EXPECT_TRUE(doc().Settings.LayerHidden[2]);
    run("MenuUkryjZerdzieReal");
    EXPECT_FALSE(hideReal->isChecked());
    EXPECT_FALSE(doc().Settings.LayerHidden[2]);
}

}  // namespace
