// The section view over a drawing that reaches left of and below the sheet
// origin: fit shows all of it and the scroll bars reach it at any zoom.

#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "model/ViewPort.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class SectionExtentsWindow : public WindowFixture {
protected:
    // An imported drawing from the origin, a line drawn in the strip left of
    // it, and a Projekt rod that dips below it.
    void DrawBelowTheOrigin(bool belowToo)
    {
        Document& d = doc();
        d.Project.Background.HasVector = d.Project.Background.VectorShown = d.Project.Background.Shown = true;
        d.Project.Background.Vector.Elements = {MakeElement(ekRectangle, {{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}}),
                                        MakeElement(ekLine, {{-597, 100}, {-20, 300}})};
        if (belowToo)
            d.Project.DesignRods.push_back(PlacedRod(1, 100, -300, 900, 50));
    }
};

} // namespace

TEST_F(SectionExtentsWindow, FitAndTheScrollBarsReachWhatLiesLeftOfAndBelowTheOrigin)
{
    DrawBelowTheOrigin(true);
    run("MENU_Powiekszenie_Dopasuj");
    const QRect seen = form->MAPA->VisibleRect();
    const QPoint low = doc().SectionPort().elementToPixel(-597, -300);
    const QPoint high = doc().SectionPort().elementToPixel(4000, 2000);
    EXPECT_TRUE(seen.contains(low)) << low.x() << "," << low.y();
    EXPECT_TRUE(seen.contains(high)) << high.x() << "," << high.y();
    // The lowest point on the bottom row of the fit, a margin above the view's.
    EXPECT_EQ(low.y(), FitArea(seen, doc().SheetUnitsPerPixel).bottom());

    // Zoomed in, the bars go as far past the line and the rod as they go past
    // the origin of a drawing that starts there.
    const double zoom = 8.0;
    form->MAPA->ZoomAboutCentre(zoom);
    ASSERT_EQ(doc().Section.Zoom, zoom);
    QScrollBar* across = form->MAPA_scbPoz;
    QScrollBar* down = form->MAPA_scbPio;
    EXPECT_EQ(across->minimum(), -2600 + nearest(-597 * zoom));
    EXPECT_EQ(down->maximum(), 1700 + nearest(300 * zoom));
    across->setValue(nearest(-597 * zoom));
    down->setValue(nearest(300 * zoom));
    const ViewPort port = doc().SectionPort();
    EXPECT_EQ(port.elementToPixel(-597, 100).x(), 0);  // the line's end at the left edge
    EXPECT_EQ(port.elementToPixel(100, -300).y(), box->height()); // the rod's start on the bottom edge
}

TEST_F(SectionExtentsWindow, ADrawingFromTheOriginKeepsTheStartRanges)
{
    DrawBelowTheOrigin(false);
    doc().Project.Background.Vector.Elements.pop_back();
    run("MENU_Powiekszenie_Dopasuj");
    form->MAPA->ZoomAboutCentre(8.0);
    EXPECT_EQ(doc().Section.MinX, 0);
    EXPECT_EQ(form->MAPA_scbPoz->minimum(), -2600);
    EXPECT_EQ(form->MAPA_scbPio->maximum(), 1700);
    EXPECT_EQ(form->MAPA_scbPoz->maximum(), nearest(4000 * 8.0));
}
