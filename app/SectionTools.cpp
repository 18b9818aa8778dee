#include "app/SectionTools.h"

#include "app/FloatingPanel.h"
#include "app/MessageBox.h"
#include "app/NumericFieldFilter.h"
#include "app/PaintBox.h"
#include "app/TFORMA.h"
#include "drawing/Numbers.h"
#include "model/ReferenceTools.h"
#include "model/RodChain.h"
#include "model/RodTool.h"
#include "model/SnapSearch.h"
#include "model/TerrainTool.h"
#include "model/ViewExtents.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void Message(TFORMA& form, const char* text)
{
    ShowMessageBox(&form, S(text), QStringLiteral("Korvalinex"), QMessageBox::Information, QMessageBox::Ok);
}

template <class T>
T* Find(TFORMA& form, const char* name)
{
    return form.findChild<T*>(QString::fromLatin1(name));
}

// ---------------------------------------------------------------- snap drawing

const QColor SnapPen(0x00, 0x80, 0x00);

void ShowHandles(TFORMA& form, const std::vector<int>& elements)
{
    Document& d = form.doc();
    const ViewPort map = form.SectionPort();
    std::vector<QPointF> squares, circles;
    for (int i : elements) {
        GElement& e = d.Background.Vector.Elements[std::size_t(i)];
        e.BuildVertexHandles();
        e.BuildMidpointHandles();
        auto pixel = [&](const DPunkt& h) { return map.elementToPixelF(h.x, h.y); };
        for (const DPunkt& h : e.MidpointHandles)
            circles.push_back(pixel(h));
        for (const DPunkt& h : e.VertexHandles)
            squares.push_back(pixel(h));
    }
    if (squares.empty() && circles.empty())
        return;
    form.MAPA_pbxMapa->addOverlay([squares, circles](QPainter& p) {
        p.setPen(QPen(SnapPen, 1));
        p.setBrush(Qt::white);
        auto box = [](const QPointF& h) {
            return QRect(QPoint(nearest(h.x() - 5), nearest(h.y() - 5)),
                         QPoint(nearest(h.x() + 5) - 1, nearest(h.y() + 5) - 1));
        };
        for (const QPointF& h : circles)
            p.drawEllipse(box(h));
        for (const QPointF& h : squares)
            p.drawRect(box(h));
    });
}

void AddMarker(TFORMA& form, int x, int y, bool circle)
{
    form.MAPA_pbxMapa->addOverlay([x, y, circle](QPainter& p) {
        p.setPen(QPen(SnapPen, 1));
        p.setBrush(QColor(0x00, 0xFF, 0x00));
        if (circle)
            p.drawEllipse(QRect(QPoint(x - 6, y - 6), QPoint(x + 5, y + 5)));
        else
            p.drawRect(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
    });
}

// ---------------------------------------------------------------- rod drawing (21)

class RodDrawTool : public ViewTool {
public:
    void press(TFORMA& form, const ViewMouse& m) override
    {
        const RodToolInput in = input(form, m);
        double imposed = 0.0;
        if (in.imposeSlope && !TryStrToFloatAnySep(in.imposedSlopeText, imposed)) {
            // A press with an unreadable imposed inclination changes nothing.
            ShowNotANumber(&form, in.imposedSlopeText);
            return;
        }
        const RodPressResult r = RodToolPress(form.doc(), form.tools(), in);
        switch (r) {
        case RodPressResult::Ignored:
            return;
        case RodPressResult::Refused:
            Message(form, "Żerdź można połączyć tylko z końcem innej żerdzi!");
            return;
        case RodPressResult::StrokeFinished:
            form.SetStatusText(3, QString());
            form.UpdateScrollBars();
            break;
        default:
            break;
        }
        form.RedrawSectionView();
    }

    void hover(TFORMA& form, const ViewMouse& m) override
    {
        // Only with no modifier key at all.
        if (m.shift != 0)
            return;
        const RodMoveFeedback fb = RodToolMove(form.doc(), form.tools(), input(form, m));
        if (fb.hover) {
            form.RedrawSectionView();
            return;
        }
        form.RedrawSectionAroundRod();
        if (!fb.label.isEmpty() && form.doc().InclinationShown) {
            const QFontMetrics fm(form.MAPA_pbxMapa->font());
            const int w = fm.horizontalAdvance(fb.label);
            const int x = fb.labelLeft ? m.x - w - 12 : m.x + 12;
            const int y = m.y - 17;
            const QString text = fb.label;
            const QColor colour = fb.labelRed ? QColor(255, 0, 0) : QColor(0, 0, 0);
            form.MAPA_pbxMapa->addOverlay([=](QPainter& p) {
                const QRect cell(x, y, w, fm.height());
                p.fillRect(cell, Qt::white);
                p.setPen(colour);
                p.drawText(QPoint(x, y + fm.ascent()), text);
            });
        }
        form.SetStatusText(3, fb.status3);
        form.SetStatusText(4, fb.status4);
    }

private:
    static RodToolInput input(TFORMA& form, const ViewMouse& m)
    {
        RodToolInput in;
        in.pixelX = m.x;
        in.pixelY = m.y;
        in.elemX = m.pos.elemX;
        in.elemY = m.pos.elemY;
        in.roundedX = m.pos.roundedElemX;
        in.roundedY = m.pos.roundedElemY;
        if (auto* check = Find<QCheckBox>(form, "ChB_NarzNach"))
            in.imposeSlope = check->isChecked();
        if (auto* field = Find<QLineEdit>(form, "LE_NachNarz"))
            in.imposedSlopeText = field->text();
        return in;
    }
};

// ---------------------------------------------------------------- terrain line (101)

class TerrainLineTool : public ViewTool {
public:
    void hover(TFORMA& form, const ViewMouse& m) override
    {
        // Unlike the one-pick tools, not with Ctrl held.
        if (m.shift != 0 || !TerrainPickPossible(form.doc()))
            return;
        TerrainHover(form.doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        form.RedrawSectionView();
    }
    void press(TFORMA& form, const ViewMouse& m) override
    {
        if (!TerrainPickPossible(form.doc()))
            return;
        TerrainPress(form.doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        form.RedrawSectionView();
    }
    void drag(TFORMA& form, const ViewMouse& m) override
    {
        if (!TerrainPickPossible(form.doc()))
            return;
        TerrainDrag(form.doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        form.RedrawSectionView();
    }
    void release(TFORMA& form, const ViewMouse&) override
    {
        if (!TerrainPickPossible(form.doc()))
            return;
        TerrainRelease(form.doc());
        form.RedrawSectionView();
    }
};

// Snap-candidate marking and markers of the one-pick tools; they never move
// the reference or the zero before the press.
void OnePickSnapHover(TFORMA& form, const ViewMouse& m)
{
    Document& d = form.doc();
    if (!d.SnapEnabled)
        return;
    MarkSnapCandidate(d, form.tools(), m.pos.roundedElemX, m.pos.roundedElemY);
    form.RedrawSectionView();
    DrawSnapMarkers(form, m);
}

// ---------------------------------------------------------------- reference level (102)

class ReferenceLevelTool : public ViewTool {
public:
    void hover(TFORMA& form, const ViewMouse& m) override { OnePickSnapHover(form, m); }
    void press(TFORMA& form, const ViewMouse& m) override
    {
        auto* field = Find<QLineEdit>(form, "LE_RzedWej");
        const QString text = field ? field->text() : QString();
        if (!ReferenceLevelPress(form.doc(), form.tools(), m.x, m.y, m.pos.roundedElemY, text)) {
            // Not a number: nothing changed; say so and go back to the field.
            ShowNotANumber(&form, text);
            if (field) {
                field->setFocus();
                field->selectAll();
            }
            return;
        }
        form.Panel(QStringLiteral("PanelRzWej"))->hide();
        form.RedrawSectionView();
        form.MAPA_pbxMapa->setCursorIndex(form.tools().SavedCursor);
    }
};

// ---------------------------------------------------------------- distance zero (69)

class DistanceZeroTool : public ViewTool {
public:
    void hover(TFORMA& form, const ViewMouse& m) override
    {
        HoverLayerNode(form.doc(), m.pos.roundedElemX, m.pos.roundedElemY);
        form.RedrawSectionView();
        OnePickSnapHover(form, m);
    }
    void press(TFORMA& form, const ViewMouse& m) override
    {
        DistanceZeroPress(form.doc(), form.tools(), m.x, m.y, m.pos.elemX);
        form.RedrawSectionView();
        form.MAPA_pbxMapa->setCursorIndex(form.tools().SavedCursor);
    }
};

// ---------------------------------------------------------------- crop (18)

constexpr std::int32_t NotDragged = -100000;

class CropTool : public ViewTool {
public:
    void press(TFORMA& form, const ViewMouse& m) override
    {
        Document& d = form.doc();
        d.SelectionStart = {m.pos.roundedElemX, m.pos.roundedElemY};
        // A release without a drag since this press crops nothing.
        d.SelectionEnd = {NotDragged, NotDragged};
        d.SelectionVisible = true;
    }
    void drag(TFORMA& form, const ViewMouse& m) override
    {
        Document& d = form.doc();
        d.SelectionEnd = {m.pos.roundedElemX, m.pos.roundedElemY};
        if (m.x > form.MAPA->width() - 25)
            form.MAPA_scbPoz->setValue(form.MAPA_scbPoz->value() + 50);
        else if (m.x < 25)
            form.MAPA_scbPoz->setValue(form.MAPA_scbPoz->value() - 50);
        else if (m.y > form.MAPA->height() - 25)
            form.MAPA_scbPio->setValue(form.MAPA_scbPio->value() + 50);
        else if (m.y < 25)
            form.MAPA_scbPio->setValue(form.MAPA_scbPio->value() - 50);
        else
            form.RedrawSectionView();
    }
    void release(TFORMA& form, const ViewMouse&) override
    {
        Document& d = form.doc();
        if (!d.Background.HasVector)
            return;
        if (d.SelectionEnd == IntPoint{NotDragged, NotDragged}) {
            d.SelectionVisible = false;
            form.RedrawSectionView();
            return;
        }
        d.BackgroundUndo.Inicjuj();
        d.BackgroundUndo.Imported = d.Background.Vector.Elements;
        d.NormalizeSelection();
        CropSectionToSelection(d);
        form.tools().ResetIndexes();
        form.MAPA_scbPio->setValue(0);
        d.Section.ScrollY = 0;
        form.MAPA_scbPoz->setValue(0);
        d.Section.ScrollX = 0;
        d.SelectionVisible = false;
        form.RedrawSectionView();
        form.CancelTools();
    }
};

// ---------------------------------------------------------------- panels

void FillInclinationPanel(TFORMA& form)
{
    FloatingPanel* panel = form.Panel(QStringLiteral("PanelNach"));
    auto* lay = new QVBoxLayout(panel->body());
    auto* check = new QCheckBox(S("Narzucaj nachylenie"), panel->body());
    check->setObjectName(QStringLiteral("ChB_NarzNach"));
    auto* label = new QLabel(S("Nachylenie [%]:"), panel->body());
    label->setObjectName(QStringLiteral("LE_NachNarz_Etykieta"));
    auto* field = new QLineEdit(panel->body());
    field->setObjectName(QStringLiteral("LE_NachNarz"));
    InstallNumericKeyFilter(field, true);
    label->setBuddy(field);
    auto* close = new QPushButton(S("Zamknij"), panel->body());
    close->setObjectName(QStringLiteral("Profil_Zamknij1"));
    QObject::connect(close, &QPushButton::clicked, panel, [&form] { form.Nach_ZamknijClick(); });
    lay->addWidget(check);
    lay->addWidget(label);
    lay->addWidget(field);
    lay->addWidget(close);
    panel->resize(200, 150);
}

void FillReferencePanel(TFORMA& form)
{
    FloatingPanel* panel = form.Panel(QStringLiteral("PanelRzWej"));
    auto* lay = new QVBoxLayout(panel->body());
    auto* label = new QLabel(S("Rzędna odniesienia [m]:"), panel->body());
    label->setObjectName(QStringLiteral("LE_RzedWej_Etykieta"));
    auto* field = new QLineEdit(panel->body());
    field->setObjectName(QStringLiteral("LE_RzedWej"));
    InstallNumericKeyFilter(field, true);
    label->setBuddy(field);
    auto* help = new QLabel(S("Wpisz rzędną odniesienia.\n"
                              "Następnie kliknij na rysunku w punkcie znajdującym się na tej rzędnej."),
                            panel->body());
    help->setObjectName(QStringLiteral("PanelRzWej_Opis"));
    help->setWordWrap(true);
    lay->addWidget(label);
    lay->addWidget(field);
    lay->addWidget(help);
    panel->resize(260, 160);
}

void FillTerrainPanel(TFORMA& form)
{
    FloatingPanel* panel = form.Panel(QStringLiteral("PanelRzT"));
    panel->closeButton()->setObjectName(QStringLiteral("RzT_Pasek_Zamknij"));
    panel->onClose = [&form] { RzT_Pasek_ZamknijClick(form); };
    auto* lay = new QVBoxLayout(panel->body());
    auto* text = new QLabel(S("Zaznacz na podkładzie linie terenu\n"
                              "znajdujące się nad przewiertem.\n"
                              "Po zaznaczeniu wszystkich,\n"
                              "kliknij przycisk \"Gotowe\"\n"
                              "Program obliczy rzędne terenu\n"
                              "dla poszczególnych żerdzi\n"
                              "na podstawie \"Rzędnej odniesienia\"."),
                            panel->body());
    text->setObjectName(QStringLiteral("RzT_Opis"));
    auto* done = new QPushButton(S("Gotowe"), panel->body());
    done->setObjectName(QStringLiteral("RzT_Gotowe"));
    QObject::connect(done, &QPushButton::clicked, panel, [&form] { RzT_GotoweClick(form); });
    lay->addWidget(text);
    lay->addWidget(done);
    panel->resize(250, 200);
}

} // namespace

// ---------------------------------------------------------------- shared snap steps

bool ModeRunsSnapSearch(TToolMode mode)
{
    using enum TToolMode;
    switch (mode) {
    case Line: case Polyline: case Rectangle: case Ellipse: case Polygon: case Arc: case DistanceZero:
    case Move: case InsertCopy: case ReferenceLevel:
        return true;
    default:
        return false;
    }
}

void SectionSnapSearch(TFORMA& form, const ViewMouse& m)
{
    ToolState& t = form.tools();
    const SnapSearchResult r = SnapSearch(form.doc(), t, m.pos.roundedElemX, m.pos.roundedElemY, m.pos.elemX,
                                          m.pos.elemY);
    if (r.handleElements.empty() && r.marker == SnapMarker::None)
        return;
    // Every drawing on the box starts from a fresh copy of the picture, so of
    // several elements under the cursor only the last one's handles stay.
    form.MAPA_pbxMapa->showPicture(form.SectionBitmap());
    if (!r.handleElements.empty())
        ShowHandles(form, {r.handleElements.back()});
    if (r.marker != SnapMarker::None) {
        form.MAPA_pbxMapa->showPicture(form.SectionBitmap());
        AddMarker(form, t.SnapPixelX, t.SnapPixelY, r.marker == SnapMarker::Circle);
    }
}

void DrawSnapMarkers(TFORMA& form, const ViewMouse& m, bool excludeCopyGroup)
{
    const ToolState& t = form.tools();
    const SnapMarkers k = SnapMarkersAt(form.doc(), t, m.x, m.y, m.pos.roundedElemX, m.pos.roundedElemY,
                                        excludeCopyGroup);
    if (k.square)
        AddMarker(form, t.SnapPixelX, t.SnapPixelY, false);
    if (k.circle)
        AddMarker(form, t.SnapPixelX, t.SnapPixelY, true);
}

void MarkSnapCandidateStep(TFORMA& form, const ViewMouse& m, bool excludeCopyGroup)
{
    if (!form.doc().SnapEnabled)
        return;
    MarkSnapCandidate(form.doc(), form.tools(), m.pos.roundedElemX, m.pos.roundedElemY, excludeCopyGroup);
    form.RedrawSectionView();
}

namespace {

// A text with its cell's top-left corner at (x, y) on a white ground.
void AddBoxText(TFORMA& form, int x, int y, const QString& text)
{
    const QFontMetrics fm(form.MAPA_pbxMapa->font());
    form.MAPA_pbxMapa->addOverlay([=](QPainter& p) {
        p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), Qt::white);
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + fm.ascent()), text);
    });
}

} // namespace

void DrawCursorMeasures(TFORMA& form, const ViewMouse& m, double dx, double dy, MeasureSide side)
{
    if (!form.doc().MeasuresShown)
        return;
    const Document& d = form.doc();
    const bool left = side == MeasureSide::Left || m.x - form.tools().SectionDownX < 0;
    const int x = left ? m.x - 53 : m.x + 14;
    AddBoxText(form, x, m.y - 30, QStringLiteral("dX:") + FormatFloat("0.00", dx * d.HorizontalScale / 10000.0));
    AddBoxText(form, x, m.y - 17, QStringLiteral("dY:") + FormatFloat("0.00", dy * d.VerticalScale / 10000.0));
}

void DrawCursorText(TFORMA& form, const ViewMouse& m, const QString& text)
{
    if (form.doc().MeasuresShown)
        AddBoxText(form, m.x + 14, m.y - 17, text);
}

// ---------------------------------------------------------------- commands

void MenuOdcinkiWprowadzClick(TFORMA& form)
{
    Document& d = form.doc();
    if (d.CurrentLayer == 2) {
        Message(form, "Żerdzie można rysować tylko na warstwie Projekt i Korekta. "
                      "Żerdzie realizacji wprowadzamy w Tabeli Realizacja!");
        return;
    }
    form.CancelTools();
    form.CloseDrawingToolbar();
    DeselectAllRods(d);
    form.SetStatusText(0, S("POMOC: Kliknij aby wprowadzić początek i koniec żerdzi"));
    if (QToolButton* b = form.ToolButton(QStringLiteral("TOLM_btnObiektyOdcinek"))) {
        b->setCheckable(true);
        b->setChecked(true);
    }
    form.MAPA_pbxMapa->setCursorIndex(RodToolCursor);
    d.Section.ToolMode = TToolMode::DrawRods;
    form.tools().ToolClickCount = 0;
    ResetCurrentObjects(d);
    form.RedrawSectionView();
    form.OpenPanelAtRight(form.Panel(QStringLiteral("PanelNach")));
}

void MenuOdczytRzTClick(TFORMA& form)
{
    Document& d = form.doc();
    if (!d.Background.HasVector) {
        Message(form, "Najpierw importuj podkład!");
        return;
    }
    form.CancelTools();
    form.CloseDrawingToolbar();
    DeselectAllRods(d);
    form.RedrawSectionView();
    if (d.TerrainDefined) {
        // A new line only after "Resetuj rzędne terenu".
        ReadTerrainElevations(d);
        return;
    }
    form.OpenPanelAtRight(form.Panel(QStringLiteral("PanelRzT")));
    d.Section.ToolMode = TToolMode::TerrainLine;
    form.MAPA_pbxMapa->setCursorIndex(TerrainToolCursor);
}

void RzT_GotoweClick(TFORMA& form)
{
    TerrainDone(form.doc());
    form.CancelTools();
    form.RedrawSectionView();
}

void RzT_Pasek_ZamknijClick(TFORMA& form) { form.Panel(QStringLiteral("PanelRzT"))->hide(); }

void MenuCofnijRzTClick(TFORMA& form) { TerrainReset(form.doc()); }

void MenuWprRzWejClick(TFORMA& form)
{
    Document& d = form.doc();
    form.CancelTools();
    DeselectAllRods(d);
    form.OpenPanelAtRight(form.Panel(QStringLiteral("PanelRzWej")));
    if (auto* field = Find<QLineEdit>(form, "LE_RzedWej"))
        field->setText(FormatFloat("0.00", d.ReferenceElevation));
    StartOnePickTool(d, form.tools(), TToolMode::ReferenceLevel, form.MAPA_pbxMapa->cursorIndex());
    form.MAPA_pbxMapa->setCursorIndex(ReferenceToolCursor);
    form.RedrawSectionView();
}

void MenuEdycja_UstalP0XClick(TFORMA& form)
{
    Document& d = form.doc();
    ToolState& t = form.tools();
    if (form.SectionVisible()) {
        StartOnePickTool(d, t, TToolMode::DistanceZero, form.MAPA_pbxMapa->cursorIndex());
        form.MAPA_pbxMapa->setCursorIndex(DistanceZeroCursor);
    } else if (form.ProfileVisible()) {
        if (d.Profile.ToolMode != TToolMode::DistanceZero) {
            t.SavedCursor = form.PROF_pbxProfil->cursorIndex();
            t.SavedToolMode = d.Profile.ToolMode;
        }
        d.Profile.ToolMode = TToolMode::DistanceZero;
        form.PROF_pbxProfil->setCursorIndex(DistanceZeroCursor);
    }
}

void InstallSectionTools(TFORMA& form)
{
    FillInclinationPanel(form);
    FillReferencePanel(form);
    FillTerrainPanel(form);

    form.RegisterSectionTool(TToolMode::Crop, std::make_shared<CropTool>());
    form.RegisterSectionTool(TToolMode::DrawRods, std::make_shared<RodDrawTool>());
    form.RegisterSectionTool(TToolMode::DistanceZero, std::make_shared<DistanceZeroTool>());
    form.RegisterSectionTool(TToolMode::TerrainLine, std::make_shared<TerrainLineTool>());
    form.RegisterSectionTool(TToolMode::ReferenceLevel, std::make_shared<ReferenceLevelTool>());

    TFORMA* f = &form;
    form.SetHandler(QStringLiteral("MenuOdcinkiWprowadzClick"), [f] { MenuOdcinkiWprowadzClick(*f); });
    form.SetHandler(QStringLiteral("MENU_Obiekty_OdcinekClick"), [f] { MenuOdcinkiWprowadzClick(*f); });
    form.SetHandler(QStringLiteral("MenuOdczytRzTClick"), [f] { MenuOdczytRzTClick(*f); });
    form.SetHandler(QStringLiteral("RzT_GotoweClick"), [f] { RzT_GotoweClick(*f); });
    form.SetHandler(QStringLiteral("MenuCofnijRzTClick"), [f] { MenuCofnijRzTClick(*f); });
    form.SetHandler(QStringLiteral("MenuWprRzWejClick"), [f] { MenuWprRzWejClick(*f); });
    form.SetHandler(QStringLiteral("MenuEdycja_UstalP0XClick"), [f] { MenuEdycja_UstalP0XClick(*f); });
}
