/*
 * The text steps work on Scratch.EditElement, a text element held outside any drawing while it is
 * placed, typed and sized, and copied into the view's drawing only when it is stored. BeginText
 * prepares it, PlaceText anchors it, LayOutLiveText and ChangeTextSize lay it out again, and
 * StoreNewText, StoreEditedText or CancelText end the edit by emptying it.
 */
#include "model/TextTool.h"

#include "drawing/TextStyles.h"
#include "model/ShapeTools.h"

void BeginText(Document& doc, GGrafika* drawing, const TextSettings& settings)
{
    if (drawing)
        for (GElement& e : drawing->Elements)
            e.State = esNormal;
    GElement& e = doc.Scratch.EditElement;
    e.Reset();
    e.Kind = ekText;
    e.InProgress = 1;
    e.Points.assign(4, DPunkt{});
    e.LineColor = settings.colour;
    e.TextMode = 1;
    e.FontName = QString::fromLatin1(DefaultElementFontName);
    // The document's own sheet scale is used here, whereas ChangeTextSize takes the scale from its
    // caller.
    SetTextSize(e, settings.size, doc.SheetUnitsPerPixel);
    ApplyFontStyle(e, settings.styleIndex);
}

void PlaceText(Document& doc, double x, double y)
{
    GElement& e = doc.Scratch.EditElement;
    // The window's text field is emptied for the new text.
    e.Text.clear();
    e.State = esMarked;
    e.FillStyle = fsClear;
    e.Angle = 0;
    e.Escapement = 0;
    e.Orientation = 0;
    // Four points are needed before point 0 is set, since the box is laid from it.
    if (e.Points.size() < 4)
        e.Points.resize(4);
    e.Points.set(0, DPunkt{x, y});
    e.SetTextBoxFromTopLeft();
    e.InProgress = 1;
    e.UpdateBounds();
}

namespace {

void LayOut(GElement& e, const QString& text)
{
    e.State = esMarked;
    e.Text = text;
    e.SetTextBoxFromTopLeft();
    TurnTextBox(e);
}

// EditElement after its text was stored or given up: the window's field is empty.
void EmptyEditElement(GElement& e)
{
    e.Text.clear();
    e.InProgress = 0;
    e.State = esNormal;
}

}  // namespace

void LayOutLiveText(Document& doc, const QString& text) { LayOut(doc.Scratch.EditElement, text); }

void ChangeTextSize(Document& doc, int size, const QString& text, double sheetUnitsPerPixel)
{
    GElement& e = doc.Scratch.EditElement;
    SetTextSize(e, size, sheetUnitsPerPixel);
    LayOut(e, text);
}

bool StoreNewText(Document& doc, bool section)
{
    GElement& e = doc.Scratch.EditElement;
    if (e.Kind != ekText || e.Points.empty())
        return false;
    // Without a vector background there is nothing to copy; EnsureSectionDrawing below makes the
    // target.
    if (!section || doc.Project.Background.HasVector)
        TakeUndoCopy(section ? doc.Project.Background.Vector : doc.Project.ProfileDrawing, UndoCopyOf(doc, section));
    GGrafika& drawing = section ? EnsureSectionDrawing(doc) : doc.Project.ProfileDrawing;
    GElement stored;
    stored.CopyFrom(e);
    stored.UpdateBounds();
    stored.State = esNormal;
    drawing.Elements.push_back(std::move(stored));
    MarkDrawingChanged(doc, drawing);
    ComputeViewExtents(doc, section);
    // Turned back only after the copy, so the stored text keeps its orientation while the next one
    // starts unturned.
    e.Angle = 0;
    e.Escapement = 0;
    e.Orientation = 0;
    EmptyEditElement(e);
    return true;
}

GElement* TextAt(GGrafika* drawing, int index)
{
    if (!drawing || index < 0 || index >= int(drawing->Elements.size()))
        return nullptr;
    GElement& e = drawing->Elements[std::size_t(index)];
    return e.Kind == ekText ? &e : nullptr;
}

bool StoreEditedText(Document& doc, GGrafika* drawing, int index, bool section)
{
    GElement& e = doc.Scratch.EditElement;
    e.State = esNormal;
    GElement* target = TextAt(drawing, index);
    // A stale index or a non-text EditElement changes no drawing; the result depends on the target
    // alone.
    if (target && e.Kind == ekText) {
        target->Reset();
        target->CopyFrom(e);
        target->UpdateBounds();
        target->State = esNormal;
        MarkDrawingChanged(doc, *drawing);
        ComputeViewExtents(doc, section);
    }
    EmptyEditElement(e);
    return target != nullptr;
}

void CancelText(Document& doc, GGrafika* drawing, int index)
{
    EmptyEditElement(doc.Scratch.EditElement);
    if (GElement* target = TextAt(drawing, index)) {
        // Only the text and the state are put back from the saved copy.
        target->Text = doc.Scratch.SavedElementText;
        target->State = esNormal;
    }
}

void PickTextForEditing(Document& doc, const GElement& text)
{
    // Kept so that CancelText can restore the text after the editor changed it.
    doc.Scratch.SavedElementText = text.Text;
    doc.Scratch.EditElement.CopyFrom(text);
}
