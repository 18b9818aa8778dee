/*
 * Lets a tool reach its view without knowing DrawingView: each member forwards to the view, its
 * paint box, status texts, scroll bars or desktop. MakeShiftState packs Qt's buttons and modifiers
 * into the ss flags that the tools compare against.
 */
#include "app/tools/ToolContext.h"

#include "app/Desktop.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"
#include "app/views/StatusTexts.h"

#include <QScrollBar>

// Each button and modifier sets its own bit, so a test such as m.shift != ssLeft refuses a
// Ctrl-click, since Ctrl with the left button gives ssCtrl | ssLeft; a move with nothing held
// gives 0.
unsigned MakeShiftState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    unsigned s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    if (doubleClick) s |= ssDouble;
    return s;
}

Document& ToolContext::Doc() const { return m_view.Doc(); }
ViewState& ToolContext::View() const { return m_view.State(); }
ViewPort ToolContext::Port() const { return m_view.Port(); }
ViewInput& ToolContext::Input() const { return m_view.Input(); }
GGrafika* ToolContext::Drawing() const { return m_view.Drawing(); }
GGrafika& ToolContext::Undo() const { return m_view.Undo(); }
void ToolContext::ComputeExtents() const { m_view.ComputeExtents(); }
bool ToolContext::IsSection() const { return m_view.IsSection(); }
bool ToolContext::EllipseReleaseSnaps() const { return m_view.Setup().ellipseReleaseSnaps; }
bool ToolContext::FineZoomSteps() const { return m_view.Setup().fineZoomSteps; }

void ToolContext::Redraw() const { m_view.Redraw(); }
void ToolContext::RedrawOver() const { m_view.Redraw(DrawingView::Picture::Over); }
void ToolContext::RedrawAroundRod() const { m_view.Redraw(DrawingView::Picture::AroundRod); }
void ToolContext::ShowPicture() const { m_view.ShowBitmapAgain(); }
void ToolContext::AddOverlay(std::function<void(QPainter&)> item) const { m_view.Box()->addOverlay(std::move(item)); }
QFont ToolContext::OverlayFont() const { return m_view.Box()->font(); }

void ToolContext::SetStatus(int panel, const QString& text) const { m_view.Status().Set(panel, text); }

// Returns to the tool saved in the input state: its mode, its cursor, and its help text in status
// panel 0, in that order.
void ToolContext::ResumeSavedTool() const
{
    View().ToolMode = Input().SavedToolMode;
    SetCursor(Input().SavedCursor);
    SetStatus(0, Input().SavedHelp);
}

int ToolContext::Width() const { return m_view.width(); }
int ToolContext::Height() const { return m_view.height(); }
int ToolContext::Cursor() const { return m_view.Box()->cursorIndex(); }
void ToolContext::SetCursor(int index) const { m_view.Box()->setCursorIndex(index); }
void ToolContext::UpdateScrollBars() const { m_view.UpdateBarRanges(); }

WorkCrew& ToolContext::Crew() const { return m_view.Crew(); }

void ToolContext::ScrollBarsBy(int horizontal, int vertical) const
{
    // An axis with a zero step is left untouched; QScrollBar clamps any value outside its range.
    if (horizontal != 0)
        m_view.HorizontalBar()->setValue(m_view.HorizontalBar()->value() + horizontal);
    if (vertical != 0)
        m_view.VerticalBar()->setValue(m_view.VerticalBar()->value() + vertical);
}

// Absolute positions: both bars are set even when unchanged, the vertical one first.
void ToolContext::SetScrollBars(int horizontal, int vertical) const
{
    m_view.VerticalBar()->setValue(vertical);
    m_view.HorizontalBar()->setValue(horizontal);
}

void ToolContext::PreviewZoomAboutCentre(double zoom) const { m_view.PreviewZoomAboutCentre(zoom); }

void ToolContext::EndTool() const
{
    // Without an OnEndTool handler, ending the tool does nothing.
    if (m_view.OnEndTool)
        m_view.OnEndTool();
}

void ToolContext::ResetIndexes() const { m_view.ResetIndexes(); }

void ToolContext::Message(const QString& text) const
{
    m_view.Desk().ShowInformation(&m_view, text);
}

void ToolContext::NotANumber(const QString& text) const { m_view.Desk().ShowNotANumber(&m_view, text); }
