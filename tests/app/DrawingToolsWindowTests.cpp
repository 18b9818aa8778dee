// The drawing toolbar and its two windows driven as the user drives them:
// every kind of element drawn by mouse, the undo of the shape buttons, the
// text window, the object-properties window, and selecting, moving and
// undoing with the edit tools, in the section and in the profile view.

#include "app/ColorBox.h"
#include "app/TFORMA.h"
#include "app/commands/ProjectCommands.h"
#include "app/panels/FloatingPanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/views/PaintBox.h"
#include "common/WindowFixture.h"
#include "drawing/ElementBlock.h"
#include "drawing/Numbers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture that drives the drawing toolbar, the text window and the object-properties window with
// simulated input; its helpers build on the fixture's mouse, click, hover and run, and they send
// events to the section paint box unless a target is given.
class DrawingToolsWindow : public WindowFixture {
protected:
    // Looks the button up by object name among the toolbar's children, so it returns null for an
    // unknown name; press checks for that before clicking.
    QToolButton* button(const char* name) const
    {
        return form->EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // A failed ASSERT here returns from press only, not from the calling test, which keeps running
    // and reports its later expectations too. The enabled check matters because clicking a
    // disabled button does nothing, which would otherwise show up further on as some unrelated
    // failure.
    void press(const char* name)
    {
        QToolButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // Sends the same four events Qt sends for a real double click: press, release, double-click,
    // release. The polyline and polygon tools finish on it, and the tests then expect no extra
    // point from the second press.
    void doubleClick(int x, int y, PaintBox* target = nullptr)
    {
        mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, target);
        mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, target);
        mouse(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, target);
        mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, target);
    }
    // Hovers first so the press lands where the cursor already is, then moves in quarter steps
    // using integer division. For example, (300, 300) to (340, 280) moves through (310, 295),
    // (320, 290), (330, 285) and (340, 280) before the release. Every event carries the same
    // modifiers.
    void drag(int x0, int y0, int x1, int y1, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        hover(x0, y0);
        mouse(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton, mods);
        for (int k = 1; k <= 4; ++k)
            mouse(QEvent::MouseMove, x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4, Qt::NoButton, Qt::LeftButton,
                  mods);
        mouse(QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton, mods);
    }
    // The element position of a section pixel.
    DPunkt at(int x, int y) const
    {
        // Tests compare drawn points against this instead of fixed numbers, so the expected
        // positions follow the current zoom and scroll. It reads the section port only, so it says
        // nothing about points drawn in the profile.
        const MousePosition p = form->doc().SectionPort().fromPixel(x, y);
        return DPunkt{p.elemX, p.elemY};
    }
    // A reference to the live element vector, not a copy. Assigning to it or pushing into it
    // changes the document at once.
    std::vector<GElement>& background() { return doc().Project.Background.Vector.Elements; }
    TextEditorPanel& textWindow() { return *form->PanelWlascTekst; }
    ObjectPropertiesPanel& propertiesWindow() { return *form->PanelWlascOb; }

    // Switches views by hand: the MAPA widget is hidden, PROF is shown and ProfileMode is set. No
    // menu command runs, so nothing else changes.
    void showProfile()
    {
        form->MAPA->hide();
        form->PROF->show();
        doc().ProfileMode = true;
    }

    // Every kind of element, drawn by mouse over the given paint box.
    void drawOneOfEach(PaintBox* target)
    {
        // Each shape begins with its button press. A hover before the final click puts the cursor
        // at the end point first, as a user's mouse would.
        press("TB_Linia");
        click(60, 60, target);
        hover(200, 90, {}, target);
        click(200, 90, target);

        // The polyline ends on a double-click at its third position, and EveryKindIsDrawnByMouse
        // expects exactly three points from it.
        press("TB_Polilinia");
        click(60, 120, target);
        hover(130, 160, {}, target);
        click(130, 160, target);
        hover(200, 120, {}, target);
        doubleClick(200, 120, target);

        press("TB_Prostokat");
        click(240, 60, target);
        hover(330, 120, {}, target);
        click(330, 120, target);

        // Two clicks and a closing double-click give the polygon three points.
        press("TB_Wielobok");
        click(380, 60, target);
        click(470, 70, target);
        hover(430, 140, {}, target);
        doubleClick(430, 140, target);

        // Two clicks make the ellipse, which EveryKindIsDrawnByMouse finds stored as 60 points.
        press("TB_Elipsa");
        click(580, 100, target);
        hover(640, 130, {}, target);
        click(640, 130, target);

        // Three clicks: the first and last become the arc's ends, though the stored order may run
        // either way.
        press("TB_Luk");
        click(60, 300, target);
        hover(130, 240, {}, target);
        click(130, 240, target);
        hover(200, 300, {}, target);
        click(200, 300, target);

        // The Enter button stays disabled until a place is clicked. The text typed after that is
        // stored only when Enter is pressed.
        press("TOLP_btnEdytorTekstu");
        EXPECT_FALSE(textWindow().EnterButton()->isEnabled());  // nothing placed yet
        click(260, 300, target);
        EXPECT_TRUE(textWindow().EnterButton()->isEnabled());
        textWindow().TextField()->setPlainText(QString::fromUtf8("Rzędna 12,50"));
        textWindow().EnterButton()->click();
    }
};

}  // namespace

// Checks that the toolbar starts hidden, shows at (3, 26) with its sixteen buttons in a fixed
// order, all enabled, and hides again on a second run of the same command.
TEST_F(DrawingToolsWindow, ToolbarButtonsAndTheirHints)
{
    ASSERT_TRUE(form->EDYTGRAF_ToolBar->isHidden());
    run("MenuEdycja_Rys");
    EXPECT_FALSE(form->EDYTGRAF_ToolBar->isHidden());
    EXPECT_EQ(form->EDYTGRAF_ToolBar->pos(), QPoint(3, 26));
    EXPECT_TRUE(form->MenuItem(QStringLiteral("MenuEdycja_Rys"))->isChecked());
    // Showing it gives the section an empty drawing to draw on.
    EXPECT_TRUE(doc().Project.Background.HasVector);
    EXPECT_TRUE(doc().Project.Background.VectorShown);
    const char* names[] = {"TOLP_TabZaznacz", "TOLP_TabPrzesun", "TOLP_TabSkaluj", "TOLP_Obrot",
                           "TOLP_Obrot90", "TOLP_TabKopiuj", "TOLP_TabUsun", "TB_Cofnij",
                           "TB_Linia", "TB_Polilinia", "TB_Prostokat", "TB_Wielobok",
                           "TB_Elipsa", "TB_Luk", "TOLP_btnEdytorTekstu", "TOLP_Przyciaganie"};
    const auto buttons = form->EDYTGRAF_ToolBar->findChildren<QToolButton*>();
    // The names list and this count must change together with the toolbar's buttons.
    ASSERT_EQ(buttons.size(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(buttons[i]->objectName(), QString::fromLatin1(names[i]));
        EXPECT_TRUE(buttons[i]->isEnabled()) << names[i];
    }
    EXPECT_EQ(button("TB_Luk")->toolTip(), QString::fromUtf8("Rysuj łuk z 3 punktów"));
    EXPECT_EQ(button("TOLP_Obrot90")->toolTip(), QString::fromUtf8("Obróć o 90° "));
    run("MenuEdycja_Rys");
    EXPECT_TRUE(form->EDYTGRAF_ToolBar->isHidden());
}

// The seven elements appear in the order drawOneOfEach draws them, each normal and ungrouped.
TEST_F(DrawingToolsWindow, EveryKindIsDrawnByMouse)
{
    run("MenuEdycja_Rys");
    drawOneOfEach(box);
    auto& g = background();
    ASSERT_EQ(g.size(), 7u);
    const int kinds[] = {ekLine, ekPolyline, ekRectangle, ekPolygon, ekEllipse, ekArc, ekText};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(g[i].Kind, kinds[i]) << i;
        EXPECT_EQ(g[i].State, esNormal) << i;
        EXPECT_EQ(g[i].GroupId, 0) << i;
    }
    // The points where the mouse put them.
    auto expectAt = [&](const DPunkt& p, int x, int y) {
        const DPunkt want = at(x, y);
        EXPECT_NEAR(p.x, want.x, 1e-9);
        EXPECT_NEAR(p.y, want.y, 1e-9);
    };
    ASSERT_EQ(g[0].Points.size(), 2u);
    expectAt(g[0].Points[1], 200, 90);
    ASSERT_EQ(g[1].Points.size(), 3u);
    expectAt(g[1].Points[2], 200, 120);
    expectAt(g[2].Points[2], 330, 120);
    EXPECT_EQ(g[3].Points.size(), 3u);
    EXPECT_EQ(g[4].Points.size(), 60u);
    const DPunkt a1 = at(60, 300), a3 = at(200, 300);
    // The arc may be stored in either direction, so forward picks which click each end is compared
    // with. The ends are compared after rounding with nearest.
    const bool forward = g[5].Points.front().x == nearest(a1.x);
    EXPECT_EQ(g[5].Points.front().x, forward ? nearest(a1.x) : nearest(a3.x));
    EXPECT_EQ(g[5].Points.back().x, forward ? nearest(a3.x) : nearest(a1.x));
    EXPECT_EQ(g[6].Text, QString::fromUtf8("Rzędna 12,50"));
    // The arc tool is ready for the next arc; the text window waits.
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Text);
    EXPECT_FALSE(textWindow().EnterButton()->isEnabled());
    EXPECT_EQ(doc().Scratch.EditElement.InProgress, 0);
}

TEST_F(DrawingToolsWindow, ShapeToolsRestartAfterEachShapeAndOneUndoTakesThemAll)
{
    run("MenuEdycja_Rys");
    press("TB_Linia");
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Line);
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 35);
    EXPECT_TRUE(button("TB_Linia")->isChecked());
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("POMOC: Kliknij aby ustalić początek i koniec linii"));
    // Three vertical lines at x = 100, 120 and 140. After the second click of each, the edit
    // element's points are already empty, ready for the next line.
    for (int i = 0; i < 3; ++i) {
        click(100 + 20 * i, 100);
        click(100 + 20 * i, 200);
        EXPECT_TRUE(doc().Scratch.EditElement.Points.empty());  // restarted at once
    }
    ASSERT_EQ(background().size(), 3u);
    // One undo removes all three lines, because the copy it restores was taken when TB_Linia was
    // pressed, before any line was drawn. Undo also clears the tool and the button's checked
    // state.
    press("TB_Cofnij");
    EXPECT_TRUE(background().empty());  // the copy of the empty drawing came back
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::None);
    EXPECT_FALSE(button("TB_Linia")->isChecked());

    // A right-button pan in the middle of a polyline keeps it.
    press("TB_Polilinia");
    click(100, 100);
    // The right-button press switches to Pan only while held. On release the polyline tool returns
    // with its two points intact, the same count a single press gives in the profile test.
    mouse(QEvent::MouseButtonPress, 300, 300, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Pan);
    mouse(QEvent::MouseButtonRelease, 300, 300, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Polyline);
    EXPECT_EQ(doc().Scratch.EditElement.Points.size(), 2u);
}

// The line is pushed and the tool mode set directly, so no button press took a copy. Undo must
// then leave both the drawing and the tool as they are.
TEST_F(DrawingToolsWindow, UndoWithoutACopyDoesNothing)
{
    run("MENU_Plik_NowyProjekt");
    run("MenuEdycja_Rys");
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.Points = {DPunkt{0, 0}, DPunkt{100, 100}};
    background().push_back(e);
    doc().Section.ToolMode = TToolMode::Rectangle;
    press("TB_Cofnij");
    EXPECT_EQ(background().size(), 1u);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Rectangle);
}

// Draws every kind into the profile view. The section drawing and section tool must stay untouched
// while the profile drawing gets the seven elements.
TEST_F(DrawingToolsWindow, TheProfileViewDrawsIntoTheProfileDrawing)
{
    run("MenuEdycja_Rys");
    showProfile();
    PaintBox* profile = form->PROF_pbxProfil;
    drawOneOfEach(profile);
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements.size(), 7u);
    EXPECT_TRUE(background().empty());
    EXPECT_EQ(doc().Profile.ToolMode, TToolMode::Text);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::None);
    // Six shapes were copied; the text is not counted among them.
    EXPECT_EQ(doc().Session.ProfileUndo.Imported.size(), 6u);  // "Wprowadź" copied the six shapes
    EXPECT_GT(doc().Profile.Width, 0);

    // A press with Shift does nothing in the profile; Ctrl acts.
    press("TB_Linia");
    // With Shift the press adds no point in the profile, while the Ctrl press starts a line with
    // two points.
    mouse(QEvent::MouseButtonPress, 100, 100, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, profile);
    EXPECT_TRUE(doc().Scratch.EditElement.Points.empty());
    mouse(QEvent::MouseButtonPress, 100, 100, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, profile);
    EXPECT_EQ(doc().Scratch.EditElement.Points.size(), 2u);

    // Undo restores the copy taken at the last TB_Linia press, when the profile drawing already
    // held seven elements, so the count stays 7.
    press("TB_Cofnij");
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements.size(), 7u);  // the line button's copy
    EXPECT_EQ(doc().Profile.ToolMode, TToolMode::None);
}

// Covers the text window's whole cycle: placing a text, entering it, loading it through the select
// tool, changing it with "Zmień", and deleting it before "Anuluj" is pressed.
TEST_F(DrawingToolsWindow, TextWindowPlacesEditsAndCancels)
{
    run("MenuEdycja_Rys");
    press("TOLP_btnEdytorTekstu");
    EXPECT_FALSE(textWindow().isHidden());
    EXPECT_EQ(textWindow().pos(), QPoint(37, 26));
    EXPECT_TRUE(form->MenuItem(QStringLiteral("MenuEdycja_WlascTekst"))->isChecked());
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Text);
    EXPECT_TRUE(textWindow().CancelButton()->isEnabled());
    EXPECT_FALSE(textWindow().ChangeButton()->isEnabled());
    EXPECT_FALSE(textWindow().EnterButton()->isEnabled());

    click(100, 100);
    SingleLineMemo* field = textWindow().TextField();
    EXPECT_TRUE(field->toPlainText().isEmpty());
    // Typed and pasted line breaks do not come in.
    field->setFocus();
    // The Return key is sent straight to the field. It must add nothing, and the empty result is
    // then checked together with the paste below.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field, &enter);
    QApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc"));
    // The pasted "a\nb\r\nc" arrives as "a b c": each break, the two-character CRLF included,
    // becomes a single space. The edit element follows the field and is marked.
    field->paste();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a b c"));
    EXPECT_EQ(doc().Scratch.EditElement.Text, QStringLiteral("a b c"));
    EXPECT_EQ(doc().Scratch.EditElement.State, esMarked);
    // The test ties this spin value of 20 to a TextHeight of 47 on the edit element, and ties the
    // same 20 back to the spin box when the text is selected again.
    textWindow().Size()->stepBy(3);  // 20
    EXPECT_EQ(doc().Scratch.EditElement.TextHeight, 47);
    textWindow().EnterButton()->click();
    ASSERT_EQ(background().size(), 1u);
    EXPECT_EQ(background()[0].Text, QStringLiteral("a b c"));
    EXPECT_TRUE(field->toPlainText().isEmpty());

    // Picked by the select tool: the window shows it, "Zmień" stores the change.
    press("TOLP_TabZaznacz");
    // The middle of the text's bounds is turned into a pixel, so the click hits the text whatever
    // the zoom.
    const ElementBounds b = background()[0].Bounds;
    const QPoint inside = doc().SectionPort().elementToPixel((b.Left + b.Right) / 2.0, (b.Top + b.Bottom) / 2.0);
    hover(inside.x(), inside.y());
    click(inside.x(), inside.y());
    ASSERT_EQ(background()[0].State, esSelected);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a b c"));
    EXPECT_EQ(textWindow().Size()->value(), 20);
    EXPECT_TRUE(textWindow().ChangeButton()->isEnabled());
    field->setPlainText(QStringLiteral("nowy"));
    textWindow().ChangeButton()->click();
    EXPECT_EQ(background()[0].Text, QStringLiteral("nowy"));
    EXPECT_EQ(background().size(), 1u);

    // "Anuluj" after the text was deleted writes nowhere.
    hover(inside.x(), inside.y());
    click(inside.x(), inside.y());
    ASSERT_EQ(background()[0].State, esSelected);
    // The field is changed after the text is deleted. Neither Zmień nor Anuluj may then add an
    // element back or show a message.
    field->setPlainText(QStringLiteral("gone"));
    press("TOLP_TabUsun");
    EXPECT_TRUE(background().empty());
    textWindow().ChangeButton()->click();
    textWindow().CancelButton()->click();
    EXPECT_TRUE(background().empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DrawingToolsWindow, PropertiesWindowGivesTheNextElementItsAttributes)
{
    run("MenuEdycja_Rys");
    run("MenuEdycja_WlascOb");
    EXPECT_FALSE(propertiesWindow().isHidden());
    EXPECT_EQ(propertiesWindow().pos(), QPoint(37, 26));
    ColorBox* colour = propertiesWindow().LineColour();
    // setCurrentIndex alone does not emit activated, which QComboBox emits only for a user's
    // choice, so the test emits it itself to reach the window's handler. The same holds for the
    // style box.
    colour->setCurrentIndex(10);
    emit colour->activated(10);
    propertiesWindow().Style()->setCurrentIndex(1);
    emit propertiesWindow().Style()->activated(1);
    press("TB_Linia");
    click(100, 100);
    click(300, 100);
    ASSERT_EQ(background().size(), 1u);
    // The window's width of 0 is stored on the new line as 1.
    EXPECT_EQ(background()[0].LineWidth, 1);  // width 0 draws 1
    EXPECT_EQ(background()[0].LineColor, 0x0000FFu);
    EXPECT_EQ(background()[0].LineStyle, lsDash);

    // 0 becomes 1 when the mouse is let go over the width.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    // A release event sent straight to the width spin box turns its 0 into 1. The following
    // stepBy(2) then gives 3, the width of the next line.
    QApplication::sendEvent(propertiesWindow().Width(), &up);
    EXPECT_EQ(propertiesWindow().Width()->value(), 1);
    propertiesWindow().Width()->stepBy(2);
    press("TB_Linia");
    click(100, 200);
    click(300, 200);
    EXPECT_EQ(background()[1].LineWidth, 3);
}

TEST_F(DrawingToolsWindow, PropertiesWindowChangesTheSelectionAndTheNextElement)
{
    run("MenuEdycja_Rys");
    run("MenuEdycja_WlascOb");
    EXPECT_FALSE(propertiesWindow().isHidden());
    EXPECT_EQ(propertiesWindow().pos(), QPoint(37, 26));
    for (int i = 0; i < 2; ++i) {
        press("TB_Linia");
        // The width is set after the tool is pressed and before the clicks, so each line takes the
        // value current when it is drawn: 2, then 5.
        propertiesWindow().Width()->setValue(i == 0 ? 2 : 5);
        click(100, 100 + 50 * i);
        click(300, 100 + 50 * i);
    }
    auto& g = background();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].LineWidth, 2);
    EXPECT_EQ(g[1].LineWidth, 5);

    // Both selected by a rectangle: the later one fills the window.
    press("TOLP_TabZaznacz");
    // The signals are blocked so that setting 0 reaches no handler. The 0 seen after the
    // two-element selection therefore comes from the window being reset.
    propertiesWindow().Width()->blockSignals(true);
    propertiesWindow().Width()->setValue(0);
    propertiesWindow().Width()->blockSignals(false);
    drag(50, 50, 400, 250);
    ASSERT_EQ(g[0].State, esSelected);
    ASSERT_EQ(g[1].State, esSelected);
    EXPECT_EQ(propertiesWindow().Width()->value(), 0);  // two: the window is reset
    EXPECT_FALSE(propertiesWindow().SizeField()->text().isEmpty());
    hover(200, 150);
    // The second line was drawn at y = 150, so this click lands on it and deselects it, leaving
    // only the first line selected.
    click(200, 150);  // deselects the lower line, one left
    ASSERT_EQ(g[1].State, esNormal);
    hover(10, 10);
    // The empty rectangle keeps the selection as it is. The window then loads the remaining line's
    // width of 2 without changing any element.
    drag(10, 10, 20, 20);  // an empty rectangle: one still selected
    EXPECT_EQ(propertiesWindow().Width()->value(), 2);
    EXPECT_EQ(g[1].LineWidth, 5);  // loading changed no element

    // The colour box: its click marks the selection, its change applies and deselects.
    ColorBox* colour = propertiesWindow().LineColour();
    // Activating the colour gives the selected line the colour and deselects it. The other line
    // keeps colour 0, and the edit element takes the colour for the next line drawn.
    const int red = 10;
    colour->setCurrentIndex(red);
    emit colour->activated(red);
    EXPECT_EQ(g[0].LineColor, 0x0000FFu);
    EXPECT_EQ(g[0].State, esNormal);
    EXPECT_EQ(g[1].LineColor, 0u);
    EXPECT_EQ(doc().Scratch.EditElement.LineColor, 0x0000FFu);

    // The width: a step applies to the marked elements; 0 changes none and
    // becomes 1 when the mouse is let go.
    propertiesWindow().Width()->stepBy(2);  // 4
    EXPECT_EQ(g[0].LineWidth, 4);
    // Setting 0, and the release that turns it into 1, both leave the line's width at 4.
    propertiesWindow().Width()->setValue(0);
    EXPECT_EQ(g[0].LineWidth, 4);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(propertiesWindow().Width(), &up);
    EXPECT_EQ(propertiesWindow().Width()->value(), 1);
    EXPECT_EQ(g[0].LineWidth, 4);

    // Placed below the text window when that is shown.
    run("MenuEdycja_WlascOb");
    EXPECT_TRUE(propertiesWindow().isHidden());
    run("MenuEdycja_WlascTekst");
    run("MenuEdycja_WlascOb");
    EXPECT_EQ(propertiesWindow().pos(), QPoint(37, textWindow().height() + 26));

    // Esc empties the size field.
    propertiesWindow().ShowSize(QStringLiteral("dX:1.00  dY:1.00"));
    form->FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(propertiesWindow().SizeField()->text().isEmpty());
}

TEST_F(DrawingToolsWindow, SelectMoveAndUndo)
{
    run("MenuEdycja_Rys");
    press("TB_Prostokat");
    click(100, 100);
    hover(200, 160);
    click(200, 160);
    ASSERT_EQ(background().size(), 1u);
    // The rectangle spans the clicks (100, 100) and (200, 160), so (150, 100) below lies on its
    // top edge.
    const DPunkt corner = background()[0].Points[0];

    // Move needs a selection: the message, then the select tool.
    press("TOLP_TabPrzesun");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Nie zaznaczono obiektów do przesunięcia!"));
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::SelectElements);
    EXPECT_TRUE(button("TOLP_TabZaznacz")->isChecked());

    hover(150, 100);  // on the top edge
    EXPECT_EQ(background()[0].State, esHovered);
    click(150, 100);
    EXPECT_EQ(background()[0].State, esSelected);
    EXPECT_FALSE(propertiesWindow().SizeField()->text().isEmpty());

    press("TOLP_TabPrzesun");
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Move);
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 27);
    // A move of 40 px right and 20 px up. The expected shift rounds each end with nearest
    // separately, for example nearest(340·upp) − nearest(300·upp). The y shift is positive: y
    // grows as the pixel row falls.
    drag(300, 300, 340, 280);
    const double upp = doc().SheetUnitsPerPixel;
    EXPECT_NEAR(background()[0].Points[0].x - corner.x, nearest(340 * upp) - nearest(300 * upp), 1e-9);
    EXPECT_NEAR(background()[0].Points[0].y - corner.y, nearest(300 * upp) - nearest(280 * upp), 1e-9);

    // Undo brings the corner back and also clears the selection, the tool and the cursor.
    press("TB_Cofnij");
    EXPECT_DOUBLE_EQ(background()[0].Points[0].x, corner.x);
    EXPECT_EQ(background()[0].State, esNormal);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::None);
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 0);
}

TEST_F(DrawingToolsWindow, CopyFollowsTheCursorAndTheToolBeforeResumes)
{
    run("MenuEdycja_Rys");
    press("TB_Linia");
    click(100, 100);
    click(200, 100);
    // With nothing selected the copy tool shows its message, and the line tool stays active.
    press("TOLP_TabKopiuj");
    EXPECT_EQ(messages.size(), 1);  // nothing selected: no tool
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Line);

    press("TOLP_TabZaznacz");
    hover(150, 100);
    click(150, 100);
    // Pressing copy with a selection adds the copy at once, which makes two elements before any
    // click.
    press("TOLP_TabKopiuj");
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::InsertCopy);
    ASSERT_EQ(background().size(), 2u);
    hover(400, 300);
    // The click drops the copy with its midpoint within 1 unit of the click, selects only the
    // copy, and returns to the select tool.
    click(400, 300);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::SelectElements);
    EXPECT_EQ(background()[0].State, esNormal);
    EXPECT_EQ(background()[1].State, esSelected);
    EXPECT_EQ(background()[1].GroupId, 0);
    const DPunkt c = at(400, 300);
    EXPECT_NEAR((background()[1].Points[0].x + background()[1].Points[1].x) / 2, c.x, 1.0);

    // Rotate by 90 degrees and delete act on the copy only.
    press("TOLP_Obrot90");
    // After the quarter turn both ends of the copy share x, so the line is vertical.
    EXPECT_NEAR(background()[1].Points[0].x, background()[1].Points[1].x, 1e-9);
    press("TOLP_TabUsun");
    EXPECT_EQ(background().size(), 1u);
    // Undo brings back the deleted copy.
    press("TB_Cofnij");
    EXPECT_EQ(background().size(), 2u);
}

TEST_F(DrawingToolsWindow, AMovedEllipseAndItsPlacedCopyAreSavedWhereTheyAreDrawn)
{
    run("MenuEdycja_Rys");
    press("TB_Elipsa");
    click(300, 200);
    hover(360, 230);
    click(360, 230);
    ASSERT_EQ(background().size(), 1u);

    press("TOLP_TabZaznacz");
    hover(360, 200);  // on the outline, at its point 0
    click(360, 200);
    ASSERT_EQ(background()[0].State, esSelected);
    press("TOLP_TabPrzesun");
    // The selected ellipse moves 120 px right and 50 px up. Copy then places a duplicate about
    // (600, 120).
    drag(300, 300, 420, 250);
    press("TOLP_TabKopiuj");
    hover(600, 120);
    click(600, 120);
    ASSERT_EQ(background().size(), 2u);

    // The moved element lies right of where it was drawn, its copy about the click.
    EXPECT_NEAR(background()[0].Points[0].x - at(360, 200).x, at(420, 0).x - at(300, 0).x, 1.0);
    // Points 0 and 30, half of the 60 points apart, average to the centre's x.
    EXPECT_NEAR((background()[1].Points[0].x + background()[1].Points[30].x) / 2, at(600, 120).x, 1.0);

    // Saved, then opened by the project commands; and through an element block.
    const std::vector<GElement> drawn = background();
    GGrafika block;
    ASSERT_TRUE(CzytajMGFBytes(block, ElementBlockBytes(doc().Project.Background.Vector)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elipsa.kvx"));
    ASSERT_TRUE(SaveProjectFile(*form, path));
    ASSERT_TRUE(OpenProjectFile(*form, path));
    // The reopened drawing and the read-back block must both match the drawn points within 1 unit.
    for (const std::vector<GElement>* read : {&background(), &block.Elements}) {
        ASSERT_EQ(read->size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const GElement& back = (*read)[i];
            ASSERT_EQ(back.Points.size(), drawn[i].Points.size());
            for (std::size_t k = 0; k < back.Points.size(); ++k) {
                EXPECT_NEAR(back.Points[k].x, drawn[i].Points[k].x, 1.0) << i << " " << k;
                EXPECT_NEAR(back.Points[k].y, drawn[i].Points[k].y, 1.0) << i << " " << k;
            }
        }
    }
}

TEST_F(DrawingToolsWindow, SnapSwitchKeepsThePolylineAndSnapsToAHandle)
{
    run("MenuEdycja_Rys");
    press("TB_Prostokat");
    click(100, 100);
    hover(200, 160);
    click(200, 160);
    // Points[2] is the rectangle's corner made by the click at (200, 160).
    const DPunkt corner = background()[0].Points[2];
    press("TB_Polilinia");
    click(400, 300);
    // Switching snap on in the middle of a polyline keeps the polyline tool and its two points.
    press("TOLP_Przyciaganie");
    EXPECT_TRUE(doc().Settings.SnapEnabled);
    EXPECT_TRUE(button("TOLP_Przyciaganie")->isChecked());
    EXPECT_TRUE(button("TB_Polilinia")->isChecked());
    EXPECT_EQ(doc().Scratch.EditElement.Points.size(), 2u);
    const QPoint px = doc().SectionPort().elementToPixel(corner.x, corner.y);
    hover(px.x() + 2, px.y() + 1);  // the snap search finds the corner
    doubleClick(px.x() + 2, px.y() + 1);
    // The closing double-click leaves a two-point polyline whose last point equals the corner
    // exactly, not the pixel 2 px right and 1 px below it.
    ASSERT_EQ(background().size(), 2u);
    const GElement& poly = background()[1];
    ASSERT_EQ(poly.Points.size(), 2u);
    EXPECT_DOUBLE_EQ(poly.Points[1].x, corner.x);
    EXPECT_DOUBLE_EQ(poly.Points[1].y, corner.y);
    press("TOLP_Przyciaganie");
    EXPECT_FALSE(doc().Settings.SnapEnabled);
}

// An imported hatch joined with its island, reshaped by the select tool's
// handle drags: the island's entry dragged away breaks the bridge; the exit
// dragged to the very pixel where the entry went joins it again. After each
// drag the hatch's bridges are the ones its points have.
TEST_F(DrawingToolsWindow, HandleDragsBreakAndRejoinAHatchBridge)
{
    // The points run along the outer path and the island in one loop. Points 1 and 5 share pixel
    // (300, 250) and points 0 and 6 share (100, 350), and UpdateBridges finds two bridges in this
    // shape.
    GElement hatch;
    hatch.Reset();
    hatch.Kind = ekPolygon;
    hatch.Points = {at(100, 350), at(300, 250), at(500, 250), at(500, 150), at(300, 150), at(300, 250),
                    at(100, 350), at(700, 350), at(700, 50),  at(100, 50)};
    hatch.FillAux = ImportedFillAux;
    hatch.FillStyle = fsSolid;
    hatch.FillColor = 0x00FF00;
    hatch.UpdateBounds();
    hatch.UpdateBridges();
    ASSERT_EQ(hatch.Bridges.size(), 2u);
    background() = {hatch};
    doc().Project.Background.HasVector = doc().Project.Background.VectorShown = doc().Project.Background.Shown = true;
    doc().Project.Background.Vector.UstalMinMax();
    form->RedrawSectionView();

    // bridges reads the stored list. freshBridges recomputes the list on a copy, so the document
    // is untouched while the test checks that each drag keeps Bridges in step with the points.
    auto bridges = [&] {
        const GElement& e = background()[0];
        return std::vector<std::uint32_t>(e.Bridges.begin(), e.Bridges.end());
    };
    auto freshBridges = [&] {
        GElement c = background()[0];
        c.UpdateBridges();
        return std::vector<std::uint32_t>(c.Bridges.begin(), c.Bridges.end());
    };
    run("MenuEdycja_Rys");
    press("TOLP_TabZaznacz");
    // A click on the lower edge selects the whole hatch.
    hover(400, 350);  // on the outer path's lower edge
    click(400, 350);
    ASSERT_EQ(background()[0].State, esSelected);
    // Two points lie under (300, 250). The drag takes the first, point 1, and after the move no
    // bridge is left.
    drag(300, 250, 340, 280);  // the entry, the first handle there
    EXPECT_EQ(bridges(), std::vector<std::uint32_t>{});
    EXPECT_EQ(bridges(), freshBridges());

    ASSERT_EQ(background()[0].State, esSelected);  // still, after its drag
    // The same drag now takes point 5 and drops it on the pixel where point 1 went. The two points
    // coincide again, and the bridges become {0, 5}.
    drag(300, 250, 340, 280);  // the exit
    EXPECT_EQ(background()[0].Points[5].x, background()[0].Points[1].x);
    EXPECT_EQ(background()[0].Points[5].y, background()[0].Points[1].y);
    EXPECT_EQ(bridges(), (std::vector<std::uint32_t>{0, 5}));
    EXPECT_EQ(bridges(), freshBridges());
}
