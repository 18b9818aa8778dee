// A painting session whose canvas fails (out of memory) leaves the canvas as
// the failure found it: the painter's destructor neither draws the segments
// it still holds nor restores the canvas, whichever step failed.

#include "common/RecordingCanvas.h"
#include "common/TestElements.h"
#include "drawing/ElementPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

// Solid lines queued over several elements (drawn only at the next other
// step or the end), a dashed line, a selected polyline with its handles, a
// hatched polygon, a text, and the move symbol after them.
GGrafika MixedDrawing()
{
    GGrafika g;
    for (int i = 0; i < 5; ++i)
        g.Elements.push_back(MakeElement(ekLine, {{10.0 * i, 0}, {10.0 * i + 50, 40}}));
    GElement dashed = MakeElement(ekLine, {{0, 100}, {300, 120}});
    dashed.LineStyle = lsDash;
    g.Elements.push_back(dashed);
    GElement selected = MakeElement(ekPolyline, {{0, 200}, {100, 250}, {200, 200}});
    selected.State = esSelected;
    g.Elements.push_back(selected);
    GElement hatched = MakeElement(ekPolygon, {{300, 300}, {500, 300}, {400, 450}});
    hatched.FillStyle = fsCross;
    g.Elements.push_back(hatched);
    GElement text = MakeElement(ekText, {{50, 500}, {50, 560}, {250, 560}, {250, 500}});
    text.Text = QStringLiteral("Rura PE 110");
    text.TextMode = 1;
    text.TextHeightReal = 60;
    text.TextHeight = 60;
    g.Elements.push_back(text);
    for (int i = 0; i < 5; ++i)
        g.Elements.push_back(MakeElement(ekLine, {{600.0 + 10 * i, 0}, {650.0 + 10 * i, 40}}));
    return g;
}

} // namespace

TEST(PaintFailure, APainterThatFailsMakesNoStepOfItsOwnAfterward)
{
    const GGrafika g = MixedDrawing();
    const ElementPaintSettings settings;
    const std::function<void(ElementPainter&)> sessions[] = {
        [&](ElementPainter& p) {
            p.NarysujWidoczne(g, 0, 0, 2000, 2000, 1.0);
            p.DrawMoveArrows(100, 100);
        },
        [&](ElementPainter& p) { p.DrawPage(g.Elements); },
        [&](ElementPainter& p) { p.NarysujWszystko2(g, 0, 0, 1.0); },
    };
    for (std::size_t s = 0; s < std::size(sessions); ++s) {
        SCOPED_TRACE(s);
        RecordingCanvas whole;
        {
            ElementPainter p(whole, settings);
            sessions[s](p);
            p.End();
        }
        ASSERT_EQ(whole.saveDepth(), 0);
        ASSERT_GT(whole.steps(), 10);
        // Every step of the session fails in its turn, End()'s last ones too.
        for (int failing = 1; failing <= whole.steps(); ++failing) {
            SCOPED_TRACE(failing);
            RecordingCanvas canvas;
            canvas.FailAt = failing;
            int stepsAtFailure = -1;
            bool made = false;
            try {
                ElementPainter p(canvas, settings);
                made = true;
                try {
                    sessions[s](p);
                    p.End();
                } catch (const std::bad_alloc&) {
                    stepsAtFailure = canvas.steps();
                    throw;
                }
            } catch (const std::bad_alloc&) {
                if (!made)
                    stepsAtFailure = canvas.steps(); // the canvas's save failed
            }
            EXPECT_EQ(stepsAtFailure, failing) << "the failure did not come out of the session";
            EXPECT_EQ(canvas.steps(), failing) << "the painter's destructor painted or restored";
        }
    }
}
