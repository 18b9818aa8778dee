// The background commands of the menu "Widok" run from the menu and the tool
// bar of the main window: quarter turns, hiding, the crop tool and its undo,
// and the switch "Miary przy kursorze".

#include "app/TFORMA.h"
#include "app/Messages.h"
#include "app/commands/ProjectCommands.h"
#include "app/views/PaintBox.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "model/ProjectFile.h"
#include "model/ViewExtents.h"

#include <QAction>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

GElement Polyline(std::vector<DPunkt> points, int state = esNormal)
{
    GElement e;
    e.Reset();
    e.Kind = ekPolyline;
    e.Points = std::move(points);
    e.State = state;
    e.UpdateBounds();
    e.UpdateCentre();
    return e;
}

class BackgroundViewCommands : public WindowFixture {
protected:
    // A wide background, 3000 x 800 sheet units from (200, 100), and one
    // Projekt rod well inside it.
    void addBackground()
    {
        Document& d = doc();
        auto& el = d.Project.Background.Vector.Elements;
        el.push_back(Polyline({{200, 100}, {3200, 100}, {3200, 900}}));
        el.push_back(Polyline({{400, 300}, {900, 600}}));
        el.push_back(Polyline({{2000, 200}, {2600, 700}}, esSelected));
        d.Project.Background.HasVector = true;
        d.Project.Background.VectorShown = true;
        d.Project.Background.Shown = true;
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = 1;
        rod->StartNode.X = 500;
        rod->StartNode.Y = 400;
        rod->EndNode.X = 592;
        rod->EndNode.Y = 420;
        d.Project.DesignRods.push_back(std::move(rod));
        ComputeSectionExtents(d);
        form->UpdateScrollBars();
    }
    std::vector<std::vector<DPunkt>> points() const
    {
        std::vector<std::vector<DPunkt>> out;
        for (const GElement& e : form->doc().Project.Background.Vector.Elements)
            out.push_back(e.Points.toVector());
        return out;
    }
    QAction* hideItem() const { return form->MenuItem(QStringLiteral("Menu_UkryjMape")); }
    QToolButton* hideButton() const { return form->ToolButton(QStringLiteral("TOLM_btnUkryjMape")); }
};

}  // namespace

TEST_F(BackgroundViewCommands, LeftThenRightRestoresTheShapeAndTheBarsFollowTheTurns)
{
    addBackground();
    const auto before = points();
    const int wideMaximum = form->MAPA_scbPoz->maximum();

    run("MenuWidok_ObrMLewo");
    // A quarter turn to the left: what ran along x now runs up, the
    // lower-left corner at (x0, x0) = (200, 200); the selected element turned too.
    const auto& el = doc().Project.Background.Vector.Elements;
    EXPECT_NEAR(el[0].Points[0].x, 1000.0, 1e-9);
    EXPECT_NEAR(el[0].Points[0].y, 200.0, 1e-9);
    EXPECT_NEAR(el[0].Points[1].x, 1000.0, 1e-9);
    EXPECT_NEAR(el[0].Points[1].y, 3200.0, 1e-9);
    EXPECT_NEAR(el[2].Points[0].x, 900.0, 1e-9);
    EXPECT_EQ(doc().Section.Height, 3200);
    // The bars follow the new extents: the drawing is now tall and narrow.
    EXPECT_LT(form->MAPA_scbPoz->maximum(), wideMaximum);
    EXPECT_EQ(form->MAPA_scbPio->minimum(), -nearest(doc().Section.Height * doc().Section.Zoom));

    run("MenuWidok_ObrMPrawo");
    // The shape is back, shifted so that its lower-left corner lies at (x0, x0).
    const auto after = points();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        for (std::size_t k = 0; k < before[i].size(); ++k) {
            EXPECT_NEAR(after[i][k].x, before[i][k].x, 1e-9) << i << "/" << k;
            EXPECT_NEAR(after[i][k].y, before[i][k].y + 100.0, 1e-9) << i << "/" << k;
        }
    EXPECT_EQ(el[2].State, esSelected);
}

TEST_F(BackgroundViewCommands, NoTurnWithoutABackground)
{
    const int maximum = form->MAPA_scbPoz->maximum();
    run("MenuWidok_ObrMLewo");
    run("MenuWidok_ObrMPrawo");
    EXPECT_FALSE(doc().Project.Background.HasVector);
    EXPECT_EQ(form->MAPA_scbPoz->maximum(), maximum);
}

TEST_F(BackgroundViewCommands, HidingChecksTheItemPressesTheButtonAndLeavesTheBackgroundOutOfTheExtents)
{
    addBackground();
    EXPECT_FALSE(hideItem()->isChecked());
    EXPECT_FALSE(hideButton()->isChecked());
    const int wideMaximum = form->MAPA_scbPoz->maximum();

    run("Menu_UkryjMape");
    EXPECT_FALSE(doc().Project.Background.VectorShown);
    EXPECT_FALSE(doc().Project.Background.Shown);
    EXPECT_TRUE(hideItem()->isChecked());
    EXPECT_TRUE(hideButton()->isChecked());
    EXPECT_EQ(hideItem()->text(), QString::fromUtf8("Ukryj podkład"));
    // The rod alone makes the extents now, and the bars follow.
    EXPECT_EQ(doc().Section.Width, 592);
    EXPECT_EQ(doc().Section.Height, 420);
    EXPECT_LT(form->MAPA_scbPoz->maximum(), wideMaximum);
    // Fitting fits the rod: a much larger zoom than the background allowed.
    run("MENU_Powiekszenie_Dopasuj");
    const double rodZoom = doc().Section.Zoom;

    // Another tool leaves the button pressed while the background stays hidden.
    run("MenuObetnijPodklad");
    EXPECT_TRUE(hideButton()->isChecked());

    // The button does what the item does.
    hideButton()->click();
    EXPECT_TRUE(doc().Project.Background.VectorShown);
    EXPECT_TRUE(doc().Project.Background.Shown);
    EXPECT_FALSE(hideItem()->isChecked());
    EXPECT_FALSE(hideButton()->isChecked());
    EXPECT_EQ(doc().Section.Width, 3200);
    run("MENU_Powiekszenie_Dopasuj");
    EXPECT_LT(doc().Section.Zoom, rodZoom / 2);
}

TEST_F(BackgroundViewCommands, OpeningAProjectWithABackgroundShowsItUnchecked)
{
    addBackground();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("z_podkladem.kvx"));
    ASSERT_TRUE(WriteProjectFile(doc(), path));
    run("Menu_UkryjMape");
    ASSERT_TRUE(hideItem()->isChecked());

    ASSERT_TRUE(OpenProjectFile(*form, path));
    EXPECT_TRUE(doc().Project.Background.VectorShown);
    EXPECT_FALSE(hideItem()->isChecked());
    EXPECT_FALSE(hideButton()->isChecked());
    // The next click hides it again and marks it so.
    run("Menu_UkryjMape");
    EXPECT_FALSE(doc().Project.Background.VectorShown);
    EXPECT_TRUE(hideItem()->isChecked());
    EXPECT_TRUE(hideButton()->isChecked());
}

TEST_F(BackgroundViewCommands, CropStartsTheToolAndItsUndoRestoresFitsAndRepeats)
{
    addBackground();
    run("MenuObetnijPodklad");
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::Crop);
    EXPECT_EQ(box->cursorIndex(), 16);
    EXPECT_EQ(form->StatusText(0), FixedText(Messages::CropHelp));

    // Drag a rectangle around the left part only.
    mouse(QEvent::MouseButtonPress, 20, 20, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, 400, 390, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 400, 390, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(doc().Project.Background.Vector.Elements.size(), 1u);
    EXPECT_EQ(doc().Section.ToolMode, TToolMode::None);

    doc().Section.Zoom = 7.5;
    run("MenuCofZmPodk");
    const auto& el = doc().Project.Background.Vector.Elements;
    ASSERT_EQ(el.size(), 3u);
    EXPECT_EQ(el[0].Points[0].x, 200.0);
    for (const GElement& e : el)
        EXPECT_EQ(e.State, esNormal);
    // Fitted to the whole background again.
    EXPECT_LT(doc().Section.Zoom, 1.0);
    const double fitted = doc().Section.Zoom;

    // Repeatable: the copy stays.
    doc().Project.Background.Vector.Elements.pop_back();
    doc().Section.Zoom = 7.5;
    run("MenuCofZmPodk");
    EXPECT_EQ(el.size(), 3u);
    EXPECT_DOUBLE_EQ(doc().Section.Zoom, fitted);
}

TEST_F(BackgroundViewCommands, CropUndoOfAFreshProjectDoesNothing)
{
    addBackground();
    run("MENU_Plik_NowyProjekt");
    doc().Project.Background.HasVector = true;  // the old drawing, not shown
    doc().Section.Zoom = 2.0;
    run("MenuCofZmPodk");
    EXPECT_EQ(doc().Project.Background.Vector.Elements.size(), 3u);
    EXPECT_EQ(doc().Project.Background.Vector.Elements[2].State, esSelected);
    EXPECT_DOUBLE_EQ(doc().Section.Zoom, 2.0);
}

TEST_F(BackgroundViewCommands, MeasuresAtTheCursorToggle)
{
    QAction* item = form->MenuItem(QStringLiteral("MenuEdycjaPokazujM"));
    ASSERT_TRUE(item->isChecked());
    run("MenuEdycjaPokazujM");
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(doc().Settings.MeasuresShown);
    run("MenuEdycjaPokazujM");
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(doc().Settings.MeasuresShown);
}
