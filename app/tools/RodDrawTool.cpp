/*
 * Forwards the view's mouse events to the model's rod stroke (RodToolPress, RodToolMove) and turns
 * their results into redraws, messages, status texts and the inclination label beside the cursor.
 * m_followed ties press and showAgain together: a press clears it, a move sets it, and only a set
 * flag lets showAgain replay a move.
 */
#include "app/tools/RodDrawTool.h"

#include "app/Messages.h"
#include "drawing/Numbers.h"

#include <QFontMetrics>
#include <QPainter>

void RodDrawTool::press(ToolContext& c, const ViewMouse& m)
{
    const RodToolInput in = input(m);
    double imposed = 0.0;
    if (in.imposeSlope && !TryStrToFloatAnySep(in.imposedSlopeText, imposed)) {
        // A press with an unreadable imposed inclination changes nothing.
        c.NotANumber(in.imposedSlopeText);
        return;
    }
    // Cleared before the press, so showAgain has nothing to replay until a move follows.
    m_followed = false;
    switch (RodToolPress(c.Doc(), c.Input(), m_stroke, in)) {
    case RodPressResult::Ignored:
        return;
    case RodPressResult::Refused:
        c.Message(FixedText(Messages::RodJoinsOnlyAnEnd));
        return;
    case RodPressResult::StrokeFinished:
        c.SetStatus(3, QString());
        c.SetStatus(4, QString());
        c.UpdateScrollBars();
        break;
    default:
        break;
    }
    c.Redraw();
}

void RodDrawTool::hover(ToolContext& c, const ViewMouse& m)
{
    // Only with no modifier key at all.
    if (m.shift != 0)
        return;
    m_followed = true;
    const RodMoveFeedback fb = RodToolMove(c.Doc(), c.Input(), m_stroke, input(m));
    // Moves change the stroke and the hovered node, never the drawing.
    if (fb.hover) {
        c.RedrawOver();
        return;
    }
    c.RedrawAroundRod();
    if (!fb.label.isEmpty() && c.Doc().Settings.InclinationShown) {
        const QFontMetrics fm(c.OverlayFont());
        const int w = fm.horizontalAdvance(fb.label);
        // The label sits 12 pixels clear of the cursor on either side: with m.x = 300 and a
        // 40-pixel text it starts at 248 on the left, or at 312 on the right.
        const int x = fb.labelLeft ? m.x - w - 12 : m.x + 12;
        const int y = m.y - 17;
        const QString text = fb.label;
        const QColor colour = fb.labelRed ? QColor(255, 0, 0) : QColor(0, 0, 0);
        c.AddOverlay([=](QPainter& p) {
            p.fillRect(QRect(x, y, w, fm.height()), Qt::white);
            p.setPen(colour);
            p.drawText(QPoint(x, y + fm.ascent()), text);
        });
    }
    c.SetStatus(3, fb.status3);
    c.SetStatus(4, fb.status4);
}

void RodDrawTool::showAgain(ToolContext& c)
{
    // Only a stroke that has followed the cursor: right after the first
    // press there is nothing to lay yet.
    if (c.Input().ClickCount != 1 || !m_followed)
        return;
    const int x = c.Input().CursorX, y = c.Input().CursorY;
    // Shift is 0, so the synthetic move passes hover's modifier check; the sheet position comes
    // from the current port, so after a scroll or zoom the stroke follows the same pixel.
    hover(c, ViewMouse{x, y, Qt::NoButton, 0, c.Port().fromPixel(x, y)});
}

bool RodDrawTool::dropWork(ToolContext& c, bool)
{
    Document& d = c.Doc();
    DocumentScratch& s = d.Scratch;
    // Read before the stroke is abandoned, so the result reports what was on the screen
    // beforehand; inUse is not consulted.
    const bool shown = s.CurrentRod.Active || !d.Session.RodJointMarks.Elements.empty() || s.CurrentNode.Hovered;
    AbandonRodStroke(d, c.Input());
    s.CurrentNode.Hovered = false;
    return shown;
}

RodToolInput RodDrawTool::input(const ViewMouse& m) const
{
    RodToolInput in;
    in.elemX = m.pos.elemX;
    in.elemY = m.pos.elemY;
    in.roundedX = m.pos.roundedElemX;
    in.roundedY = m.pos.roundedElemY;
    if (m_options) {
        const Options o = m_options();
        in.imposeSlope = o.imposeSlope;
        in.imposedSlopeText = o.imposedSlopeText;
    }
    return in;
}
