// Both drawing views, MAPA and PROF, at a zoom and scroll offsets other than
// the start values: what is painted at an element point lies where the
// ViewPort puts it, and the mouse there reaches the tool at that element
// point; the profile pans and dispatches as the section does; no exception of
// a tool or a painter leaves an event handler.

#include "app/TFORMA.h"
#include "app/tools/ToolContext.h"
#include "app/views/SectionLayers.h"
#include "common/WindowFixture.h"
#include "model/ReferenceTools.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Remembers where the mouse steps landed.
struct PositionTool : ViewTool {
    QStringList steps;
    MousePosition last;
    void press(ToolContext&, const ViewMouse& m) override { note("press", m); }
    void hover(ToolContext&, const ViewMouse& m) override { note("hover", m); }
    void drag(ToolContext&, const ViewMouse& m) override { note("drag", m); }
    void release(ToolContext&, const ViewMouse& m) override { note("release", m); }
    void note(const char* step, const ViewMouse& m)
    {
        steps << QString::fromLatin1(step);
        last = m.pos;
    }
};

// Fails in every step.
struct FailingTool : ViewTool {
    int calls = 0;
    void press(ToolContext&, const ViewMouse&) override { fail(); }
    void hover(ToolContext&, const ViewMouse&) override { fail(); }
    void drag(ToolContext&, const ViewMouse&) override { fail(); }
    void release(ToolContext&, const ViewMouse&) override { fail(); }
    void doubleClick(ToolContext&) override { fail(); }
    void fail()
    {
        ++calls;
        throw std::runtime_error("tool step failed");
    }
};

GElement RedLine(double x1, double y1, double x2, double y2)
{
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.LineColor = 0x0000FF;  // red
    e.LineWidth = 3;
    e.Points = {DPunkt{x1, y1}, DPunkt{x2, y2}};
    e.UpdateBounds();
    return e;
}

class DrawingViewTest : public WindowFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool section() const { return GetParam(); }
    DrawingView* view() const { return section() ? form->MAPA : form->PROF; }

    // The view shown at zoom 2.5 with the offsets (-300, 120), its drawing
    // holding a short vertical red line through (x0, y0) and a short
    // horizontal one through (x1, y1).
    void setUpView()
    {
        Document& d = doc();
        if (!section()) {
            form->MAPA->hide();
            form->TOLM->hide();
            form->PROF->show();
            form->TOLP->show();
            d.ProfileMode = true;
        }
        GGrafika& g = section() ? d.Project.Background.Vector : d.Project.ProfileDrawing;
        g.Elements = {RedLine(x0, y0 - 10, x0, y0 + 10), RedLine(x1 - 10, y1, x1 + 10, y1)};
        d.Project.Background.HasVector = section();
        d.Project.Background.VectorShown = section();
        ViewState& s = view()->State();
        s.Zoom = 2.5;
        s.ScrollX = -300;
        s.ScrollY = 120;
        view()->Redraw();
    }
    QColor pixelAt(double ex, double ey) const
    {
        const QPoint px = view()->Port().elementToPixel(ex, ey);
        return view()->Box()->grab().toImage().pixelColor(px);
    }
    const double x0 = 250.0, y0 = 260.0, x1 = 330.0, y1 = 220.0;
};

TEST_P(DrawingViewTest, PaintedAndMouseAtTheSameElementPoint)
{
    setUpView();
    // Painted where the ViewPort puts the element points, nowhere near the
    // places a dropped zoom or a flipped offset would give.
    const QColor vertical = pixelAt(x0, y0), horizontal = pixelAt(x1, y1);
    EXPECT_GT(vertical.red(), 200);
    EXPECT_LT(vertical.green(), 80);
    EXPECT_GT(horizontal.red(), 200);
    EXPECT_LT(horizontal.green(), 80);
    const ViewPort port = view()->Port();
    // By hand: logical (325, 770) -> pixel (138.2, 72.7).
    EXPECT_EQ(port.elementToPixel(x0, y0), QPoint(138, 73));
    EXPECT_EQ(pixelAt(x0 + 20, y0), QColor(Qt::white));

    // The mouse on that pixel reaches the tool at that element point.
    auto tool = std::make_shared<PositionTool>();
    view()->RegisterTool(TToolMode::Polyline, tool);
    view()->State().ToolMode = TToolMode::Polyline;
    const QPoint at = port.elementToPixel(x0, y0);
    hover(at.x(), at.y(), Qt::NoModifier, view()->Box());
    ASSERT_EQ(tool->steps, QStringList({"hover"}));
    EXPECT_NEAR(tool->last.elemX, x0, 1.0);
    EXPECT_NEAR(tool->last.elemY, y0, 1.0);
    // The position display of either view reads the same point.
    EXPECT_EQ(form->StatusText(3), PositionText(doc(), tool->last.elemX, tool->last.elemY));
    click(at.x(), at.y(), view()->Box());
    EXPECT_EQ(tool->steps, QStringList({"hover", "press", "release"}));
    EXPECT_EQ(view()->Input().DownX, at.x());
}

TEST_P(DrawingViewTest, RightButtonPansAndGivesTheToolBack)
{
    setUpView();
    auto tool = std::make_shared<PositionTool>();
    view()->RegisterTool(TToolMode::Polyline, tool);
    view()->State().ToolMode = TToolMode::Polyline;
    view()->Box()->setCursorIndex(35);
    PaintBox* b = view()->Box();
    mouse(QEvent::MouseButtonPress, 100, 100, Qt::RightButton, Qt::RightButton, Qt::NoModifier, b);
    EXPECT_EQ(view()->State().ToolMode, TToolMode::Pan);
    EXPECT_EQ(b->cursorIndex(), 1);
    // 20 px right and 10 px up: the sheet follows the cursor.
    mouse(QEvent::MouseMove, 120, 90, Qt::NoButton, Qt::RightButton, Qt::NoModifier, b);
    EXPECT_EQ(view()->State().ScrollX, -300 + 47);
    EXPECT_EQ(view()->State().ScrollY, 120 + 23);
    EXPECT_EQ(view()->HorizontalBar()->value(), -view()->State().ScrollX);
    EXPECT_EQ(view()->VerticalBar()->value(), view()->State().ScrollY);
    mouse(QEvent::MouseButtonRelease, 120, 90, Qt::RightButton, Qt::NoButton, Qt::NoModifier, b);
    EXPECT_EQ(view()->State().ToolMode, TToolMode::Polyline);
    EXPECT_EQ(b->cursorIndex(), 35);
    EXPECT_TRUE(tool->steps.isEmpty());  // no tool step while panning

    // A left press with Shift held: the section acts, the profile does not.
    mouse(QEvent::MouseButtonPress, 50, 50, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, b);
    EXPECT_EQ(tool->steps.size(), section() ? 1 : 0);
}

TEST_P(DrawingViewTest, NoExceptionOfAToolOrAPainterLeavesAnEvent)
{
    setUpView();
    auto tool = std::make_shared<FailingTool>();
    view()->RegisterTool(TToolMode::Line, tool);
    view()->State().ToolMode = TToolMode::Line;
    PaintBox* b = view()->Box();
    EXPECT_NO_THROW(hover(10, 10, Qt::NoModifier, b));
    EXPECT_NO_THROW(click(20, 30, b));
    EXPECT_NO_THROW(mouse(QEvent::MouseButtonDblClick, 20, 30, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, b));
    // Hover, press, release, then the double click: in the section its press
    // fails and ends the event; the profile ignores that press and its
    // double-click step fails.
    EXPECT_EQ(tool->calls, 4);
    // The view goes on: the press pixel and the position display follow.
    EXPECT_EQ(view()->Input().DownX, 20);
    form->SetStatusText(3, QString());
    EXPECT_NO_THROW(hover(40, 50, Qt::NoModifier, b));
    EXPECT_FALSE(form->StatusText(3).isEmpty());

    // A painter that fails in the key handler's redraw.
    auto failing = [](QPainter&, const ViewPort&, DrawingView::Picture) {
        throw std::runtime_error("painter failed");
    };
    view()->PaintOverDrawing = failing;
    QApplication::setActiveWindow(form.get());
    b->setFocus();
    QApplication::processEvents();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_NO_THROW(QApplication::sendEvent(b, &esc));
    // And in a scroll bar's change handler.
    EXPECT_NO_THROW(view()->HorizontalBar()->setValue(view()->HorizontalBar()->value() + 10));
}

INSTANTIATE_TEST_SUITE_P(BothViews, DrawingViewTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Section" : "Profile"; });

}  // namespace
