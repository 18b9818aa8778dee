/*
 * Zooms the visible view step by step, by the wheel, to fit, to the original size or to a zoom of
 * the list, toggles the dynamic zoom tool, and takes the section's scale boxes. Each command that
 * changes zoom or scroll runs between a RedrawBatch on the form's Gate and its End. The scale
 * texts pass through ScaleFromText, which accepts only positive finite numbers; ScaleText gives
 * the shortest text reading back as a scale, and ShowScaleInForce uses it to put the scale in
 * force back into a box when editing ends. InstallZoomAndScaleBoxes connects the boxes' line edits
 * for that.
 */
#include "app/commands/ZoomCommands.h"

#include "app/TFORMA.h"
#include "app/EventGuard.h"
#include "app/MenuBuilder.h"
#include "app/Messages.h"
#include "app/commands/ToolCommands.h"
#include "app/tools/DynamicZoomTool.h"
#include "app/views/PaintBox.h"
#include "drawing/Numbers.h"
#include "model/Options.h"
#include "model/ViewExtents.h"
#include "model/ZoomSteps.h"

#include <QComboBox>
#include <QLineEdit>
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
    // NaN, infinities, zero and negative numbers are refused; "0" or "-2" give nothing.
    if (!TryStrToFloatAnySep(text, v) || !std::isfinite(v) || v <= 0.0)
        return std::nullopt;
    return v;
}

// The shortest text of a scale that reads back as that scale.
QString ScaleText(double scale)
{
    // For 2.5, zero decimals give a text that does not read back as 2.5, one decimal gives "2.5",
    // which is returned; six decimals are the fallback when none reads back exactly.
    for (int decimals = 0; decimals < 6; ++decimals) {
        const QString t = FormatFloatDecimals(decimals, scale);
        if (ScaleFromText(t) == scale)
            return t;
    }
    return FormatFloatDecimals(6, scale);
}

// On Enter or when the box loses the focus, a text that is not the scale in
// force gives way to that scale.
void ShowScaleInForce(QComboBox* box, double scale)
{
    // An unreadable text gives an empty optional, which never equals the scale, so it is always
    // replaced; "1.50" for 1.5 reads back equal and stays.
    if (ScaleFromText(box->currentText()) != scale)
        ShowComboText(box, ScaleText(scale));
}

}  // namespace

void MENU_Powiekszenie_PowiekszClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    // With no visible view nothing zooms, but the batch is still ended.
    if (DrawingView* v = form.VisibleView())
        v->ZoomAboutCentre(ZoomInStep(v->State().Zoom), RangeOrder::First);
    batch.End();
}

void MENU_Powiekszenie_PomniejszClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    if (DrawingView* v = form.VisibleView())
        v->ZoomAboutCentre(ZoomOutStep(v->State().Zoom, v->Port().smallestZoom()), RangeOrder::Last);
    batch.End();
}

void MENU_Powiekszenie_DynamiczneClick(TFORMA& form)
{
    DrawingView* v = form.VisibleView();
    if (!v)
        return;
    const bool section = v->IsSection();
    QToolButton* button = section ? form.Bars.TOLM_ZoomDynamiczne : form.Bars.TOLP_ZoomDynamiczne;
    // A second start switches the tool off: help line, button, cursor and mode are reset without
    // CancelTools.
    if (v->State().ToolMode == TToolMode::DynamicZoom) {
        form.SetStatusText(0, QString());
        button->setChecked(false);
        v->Box()->setCursorIndex(0);
        v->State().ToolMode = TToolMode::None;
        return;
    }
    // In the section CancelTools ends every tool and its panels; in the profile only the view's
    // own tool work is dropped.
    if (section)
        CancelTools(form);
    else
        EndViewTool(*v);
    form.SetStatusText(0, FixedText(Messages::DynamicZoomHelp));
    // The snapping switch stays as it is.
    ReleaseDrawingButtons(form);
    button->setChecked(true);
    v->Box()->setCursorIndex(DynamicZoomCursor);
    v->State().ToolMode = TToolMode::DynamicZoom;
}

void MENU_Powiekszenie_DopasujClick(TFORMA& form)
{
    Document& d = form.doc();
    auto fitted = [&form](DrawingView* v) -> std::optional<ViewPort> {
        const ViewState& s = v->State();
        // A view state without size gives no fit.
        if (s.WidthPx == 0 || s.HeightPx == 0)
            return std::nullopt;
        // The view as it is now, also after the window was made smaller.
        if (v->Box()->width() != s.Size.width || v->Box()->height() != s.Size.height)
            form.CreateViewBitmaps();
        return v->Port().fitted(FitArea(v->VisibleRect(), v->Port().unitsPerPixel()), s.MinX, s.MinY, s.Width,
                                s.Height);
    };
    // The section wins when visible; with neither view visible nothing happens.
    if (form.SectionVisible()) {
        RedrawBatch batch(form.Gate());
        ComputeSectionExtents(d);
        if (const auto fit = fitted(form.MAPA)) {
            const double old = d.Section.Zoom;
            d.Section.TakeZoomAndScroll(*fit);
            // The bars are set in the order given by comparing the old and new zoom.
            form.MAPA->SetBars(DrawingView::OrderOfChange(old, d.Section.Zoom));
            form.ShowZoomText(d.Section.Zoom);
        }
        batch.End();
    } else if (form.ProfileVisible()) {
        ComputeProfileExtents(d);
        // An empty profile: no redraw either.
        const auto fit = fitted(form.PROF);
        if (!fit)
            return;
        // Unlike the section, the profile opens its batch only once a fit exists.
        RedrawBatch batch(form.Gate());
        const double old = d.Profile.Zoom;
        d.Profile.TakeZoomAndScroll(*fit);
        form.PROF->SetBars(DrawingView::OrderOfChange(old, d.Profile.Zoom));
        batch.End();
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
        // The zoom box shows the section's zoom only.
        if (v->IsSection())
            form.ShowZoomText(1.0);
    }
    batch.End();
}

void MENU_Powiekszenie_PoczatekClick(TFORMA& form)
{
    // Only the section's bars are set, whichever view is visible, and without a batch.
    form.MAPA_scbPio->setValue(0);
    form.MAPA_scbPoz->setValue(0);
}

bool ZoomByWheel(TFORMA& form, int delta)
{
    DrawingView* v = form.VisibleView();
    // False tells the caller that no view took the wheel.
    if (!v)
        return false;
    RedrawBatch batch(form.Gate());
    const double old = v->State().Zoom;
    const double z = WheelZoom(old, delta, v->Setup().fineZoomSteps);
    v->ZoomAboutCentre(z, DrawingView::OrderOfChange(old, z));
    batch.End();
    return true;
}

void TOLM_cmbZoomClick(TFORMA& form)
{
    RedrawBatch batch(form.Gate());
    ViewState& s = form.doc().Section;
    // An index with no zoom in the list keeps the current zoom.
    const double zoom = ZoomListZoom(form.TOLM_cmbZoom->currentIndex()).value_or(s.Zoom);
    form.MAPA->UpdateBarRanges(zoom);
    s.TakeZoomAndScroll(form.MAPA->Port().zoomedAboutCentre(zoom));
    // The horizontal bar takes the negated ScrollX, the vertical one ScrollY as it is.
    form.MAPA_scbPoz->setValue(-s.ScrollX);
    form.MAPA_scbPio->setValue(s.ScrollY);
    batch.End();
}

namespace {

// A text that is no positive number is refused.
void TakeScale(Document& d, bool vertical, const QString& text)
{
    if (const auto v = ScaleFromText(text))
        SetScale(d, vertical, *v);
}

}  // namespace

void TOLM_cmbSkaPozChange(TFORMA& form)
{
    TakeScale(form.doc(), false, form.TOLM_cmbSkaPoz->currentText());
    // The view is repainted also when the text was refused.
    form.RedrawSectionView();
}

void TOLM_cmbSkaPioChange(TFORMA& form)
{
    TakeScale(form.doc(), true, form.TOLM_cmbSkaPio->currentText());
    form.RedrawSectionView();
}

void InstallZoomAndScaleBoxes(TFORMA& form)
{
    // A text that is no zoom of the list ("abc", "0", "99999999") changed nothing.
    if (QComboBox* zoom = form.TOLM_cmbZoom; zoom && zoom->lineEdit()) {
        QObject::connect(zoom->lineEdit(), &QLineEdit::editingFinished, zoom, [&form, zoom] {
            RunGuarded("zoom box", [&] {
                // The box is rewritten only when its text differs from ZoomText of the zoom in
                // force.
                if (zoom->currentText() != ZoomText(form.doc().Section.Zoom))
                    form.ShowZoomText(form.doc().Section.Zoom);
            });
        });
    }
    const std::pair<QComboBox*, double DocumentSettings::*> boxes[] = {
        {form.TOLM_cmbSkaPoz, &DocumentSettings::HorizontalScale},
        {form.TOLM_cmbSkaPio, &DocumentSettings::VerticalScale},
    };
    for (const auto& entry : boxes) {
        // Named copies: the fuzz targets' compiler cannot capture structured bindings.
        QComboBox* const box = entry.first;
        double DocumentSettings::*const scale = entry.second;
        // A box that is missing or not editable is skipped.
        if (!box || !box->lineEdit())
            continue;
        QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [&form, box, scale] {
            // The scale is read from the settings when editing ends, not when connecting.
            RunGuarded("scale", [&] { ShowScaleInForce(box, form.doc().Settings.*scale); });
        });
    }
}
