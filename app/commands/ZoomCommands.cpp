#include "app/commands/ZoomCommands.h"

#include "app/TFORMA.h"
#include "app/commands/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/tools/DynamicZoomTool.h"
#include "app/views/PaintBox.h"
#include "drawing/Numbers.h"
#include "model/ViewExtents.h"
#include "model/ZoomSteps.h"

#include <QComboBox>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>
#include <optional>

namespace {

using RangeOrder = DrawingView::RangeOrder;

// The scale of a scale box's text; nothing for a text that is no positive number.
std::optional<double> ScaleFromText(const QString& text)
{
    double v = 0.0;
    if (!TryStrToFloatAnySep(text, v) || !std::isfinite(v) || v <= 0.0)
        return std::nullopt;
    return v;
}

}  // namespace

void MENU_Powiekszenie_PowiekszClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    if (DrawingView* v = form.VisibleView())
        v->ZoomAboutCentre(ZoomInStep(v->State().Zoom), RangeOrder::First);
}

void MENU_Powiekszenie_PomniejszClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    if (DrawingView* v = form.VisibleView())
        v->ZoomAboutCentre(ZoomOutStep(v->State().Zoom), RangeOrder::Last);
}

void MENU_Powiekszenie_DynamiczneClick(TFORMA& form)
{
    DrawingView* v = form.VisibleView();
    if (!v)
        return;
    const bool section = v->IsSection();
    QToolButton* button = form.ToolButton(section ? QStringLiteral("TOLM_ZoomDynamiczne")
                                                   : QStringLiteral("TOLP_ZoomDynamiczne"));
    if (v->State().ToolMode == TToolMode::DynamicZoom) {
        form.SetStatusText(0, QString());
        button->setChecked(false);
        v->Box()->setCursorIndex(0);
        v->State().ToolMode = TToolMode::None;
        return;
    }
    form.SetStatusText(0, FixedText(Messages::DynamicZoomHelp));
    if (section)
        CancelTools(form);
    ReleaseDrawingButtons(form);
    button->setChecked(true);
    v->Box()->setCursorIndex(DynamicZoomCursor);
    v->State().ToolMode = TToolMode::DynamicZoom;
}

void MENU_Powiekszenie_DopasujClick(TFORMA& form)
{
    Document& d = form.doc();
    auto fitted = [](DrawingView* v) {
        return v->Port().fitted(v->Box()->width(), v->Box()->height(), v->State().WidthPx, v->State().HeightPx);
    };
    if (form.SectionVisible()) {
        RedrawBatch batch(form.Gate());
        ComputeSectionExtents(d);
        if (const auto fit = fitted(form.MAPA)) {
            const double old = d.Section.Zoom;
            d.Section.TakeZoomAndScroll(*fit);
            form.MAPA->SetBars(DrawingView::OrderOfChange(old, d.Section.Zoom));
            form.ShowZoomText(d.Section.Zoom);
        }
    } else if (form.ProfileVisible()) {
        ComputeProfileExtents(d);
        // An empty profile: no redraw either.
        const auto fit = fitted(form.PROF);
        if (!fit)
            return;
        RedrawBatch batch(form.Gate());
        const double old = d.Profile.Zoom;
        d.Profile.TakeZoomAndScroll(*fit);
        form.PROF->SetBars(DrawingView::OrderOfChange(old, d.Profile.Zoom));
    }
}

void MENU_Powiekszenie_OryginalneClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    if (DrawingView* v = form.VisibleView()) {
        v->State().ResetZoomAndScroll();
        form.UpdateScrollBars();
        v->HorizontalBar()->setValue(0);
        v->VerticalBar()->setValue(0);
        if (v->IsSection())
            form.ShowZoomText(1.0);
    }
}

void MENU_Powiekszenie_PoczatekClick(TFORMA& form)
{
    form.MAPA_scbPio->setValue(0);
    form.MAPA_scbPoz->setValue(0);
}

bool ZoomByWheel(TFORMA& form, int delta)
{
    DrawingView* v = form.VisibleView();
    if (!v)
        return false;
    RedrawBatch batch(form.Gate());
    const double old = v->State().Zoom;
    const double z = WheelZoom(old, delta, v->Setup().fineZoomSteps);
    v->ZoomAboutCentre(z, DrawingView::OrderOfChange(old, z));
    return true;
}

void TOLM_cmbZoomClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    ViewState& s = form.doc().Section;
    const double zoom = ZoomListZoom(form.TOLM_cmbZoom->currentIndex()).value_or(s.Zoom);
    form.MAPA_scbPoz->setMaximum(nearest(s.Width * zoom));
    form.MAPA_scbPio->setMinimum(-nearest(s.Height * zoom));
    s.TakeZoomAndScroll(form.MAPA->Port().zoomedAboutCentre(zoom));
    form.MAPA_scbPoz->setValue(-s.ScrollX);
    form.MAPA_scbPio->setValue(s.ScrollY);
}

void TOLM_cmbSkaPozChange(TFORMA& form)
{
    // Later conversions divide by the scale: a value that is no positive number is refused.
    if (const auto v = ScaleFromText(form.TOLM_cmbSkaPoz->currentText()))
        form.doc().HorizontalScale = *v;
    form.RedrawSectionView();
}

void TOLM_cmbSkaPioChange(TFORMA& form)
{
    if (const auto v = ScaleFromText(form.TOLM_cmbSkaPio->currentText()))
        form.doc().VerticalScale = *v;
    form.RedrawSectionView();
}
