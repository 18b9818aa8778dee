// The section view paints the background drawing, the rods and their nodes
// through the installed painters.

#include "app/views/PaintBox.h"
#include "app/TFORMA.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "model/RodChain.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class SectionPainting : public WindowFixture {
protected:
    QColor pixelAtElement(double ex, double ey)
    {
        const QPoint px = form->doc().SectionPort().elementToPixel(ex, ey);
        return form->MAPA_pbxMapa->grab().toImage().pixelColor(px);
    }
};

TEST_F(SectionPainting, BackgroundRodsAndNodesAppear)
{
    Document& d = form->doc();
    GElement line;
    line.Reset();
    line.Kind = ekLine;
    line.LineColor = 0x0000FF; // red
    line.LineWidth = 3;
    line.Points = {DPunkt{100, 200}, DPunkt{1500, 200}};
    line.UpdateBounds();
    d.Project.Background.Vector.Elements.push_back(line);
    d.Project.Background.HasVector = true;
    d.Project.Background.VectorShown = true;
    d.Project.Background.Shown = true;

    auto rod = std::make_unique<TOdcinek>();
    rod->Zeruj();
    rod->Active = true;
    rod->LayerClass = 0;
    rod->Number = 1;
    rod->PenWidth = 4;
    rod->StartNode.X = 200;
    rod->StartNode.Y = 600;
    rod->StartNode.LayerClass = 0;
    rod->EndNode.X = 1000;
    rod->EndNode.Y = 600;
    rod->EndNode.LayerClass = 0;
    d.Project.DesignRods.push_back(std::move(rod));
    form->RedrawSectionView();

    const QColor onLine = pixelAtElement(800, 200);
    EXPECT_GT(onLine.red(), 200);
    EXPECT_LT(onLine.green(), 80);
    // The rod line left of its label: blue (design colour) blended at alpha 140 over white.
    const QColor onRod = pixelAtElement(400, 600);
    EXPECT_GT(onRod.blue(), 200);
    EXPECT_LT(onRod.red(), 170);
    // A node: a filled disc in the layer colour.
    const QColor onNode = pixelAtElement(200, 600);
    EXPECT_GT(onNode.blue(), 200);
    EXPECT_LT(onNode.red(), 60);

    // Hiding the background leaves white where the line was.
    d.Project.Background.VectorShown = false;
    form->RedrawSectionView();
    EXPECT_EQ(pixelAtElement(800, 200), QColor(Qt::white));
}

} // namespace
