#include "app/views/DrawingView.h"

#include "app/EventGuard.h"
#include "app/tools/SnapSteps.h"
#include "app/tools/ToolContext.h"
#include "app/views/PaintBox.h"
#include "app/views/StatusTexts.h"
#include "app/views/ViewPainting.h"
#include "drawing/IntRegions.h"
#include "drawing/Numbers.h"
#include "model/ReferenceTools.h"
#include "model/ShapeTools.h"
#include "model/ViewExtents.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// From this many lifted elements on, a selection moved as one piece shows as
// its picture shifted: painting that many again at every move would lag
// behind the hand.
constexpr std::size_t LiftedPictureFrom = 1000;

// The smallest rectangle holding every pixel the picture covers.
QRect CoveredRect(const QImage& picture)
{
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = 0;
        while (x < picture.width() && qAlpha(row[x]) == 0)
            ++x;
        if (x == picture.width())
            continue;
        int last = picture.width() - 1;
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

RedrawBatch::~RedrawBatch()
{
    if (m_open)
        --m_gate.depth;
}

void RedrawBatch::End()
{
    if (!m_open)
        return;
    m_open = false;
    if (--m_gate.depth == 0 && m_gate.redrawVisible)
        m_gate.redrawVisible();
}

DrawingViewSetup SectionViewSetup()
{
    using enum TToolMode;
    return {"MAPA", "MAPA_pbxMapa", "MAPA_scbPoz", "MAPA_scbPio", -2600, 5000, -5000, 1700, 100, 1000,
            &Document::Section, [](Document& d) { return d.SectionDrawing(); },
            &DocumentSession::BackgroundUndo, ComputeSectionExtents,
            true, true, true, true, true, false,
            {Line, Polyline, Rectangle, Ellipse, Polygon, Arc, DistanceZero, Move, InsertCopy, ReferenceLevel}};
}

DrawingViewSetup ProfileViewSetup()
{
    using enum TToolMode;
    return {"PROF", "PROF_pbxProfil", "PROF_scbPoz", "PROF_scbPio", -1100, 100000, -100000, 1100, 50, 0,
            &Document::Profile, [](Document& d) { return &d.Project.ProfileDrawing; },
            &DocumentSession::ProfileUndo, ComputeProfileExtents,
            false, false, false, false, false, true,
            {Line, Polyline, Rectangle, Ellipse, Polygon, Arc, DistanceZero, Move, InsertCopy}};
}

DrawingView::DrawingView(DrawingViewSetup setup, Document& doc, Desktop& desktop, StatusTexts& status,
                         RedrawGate& gate, QWidget* parent)
    : QFrame(parent), m_setup(std::move(setup)), m_doc(doc), m_desktop(desktop), m_status(status), m_gate(gate)
{
    setObjectName(QString::fromLatin1(m_setup.name));
    m_kept.Crew = &m_crew;
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    m_box = new PaintBox(this);
    m_box->setObjectName(QString::fromLatin1(m_setup.boxName));
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QString::fromLatin1(m_setup.horizontalBarName));
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QString::fromLatin1(m_setup.verticalBarName));
    grid->addWidget(m_box, 0, 0);
    grid->addWidget(m_vertical, 0, 1);
    grid->addWidget(m_horizontal, 1, 0);

    m_horizontal->setRange(m_setup.horizontalMin, m_setup.horizontalMax);
    m_vertical->setRange(m_setup.verticalMin, m_setup.verticalMax);
    for (QScrollBar* b : {m_horizontal, m_vertical}) {
        b->setSingleStep(m_setup.singleStep);
        if (m_setup.pageStep > 0)
            b->setPageStep(m_setup.pageStep);
        // Positions start at 0, the offsets' start values.
        b->setValue(0);
    }
    connect(m_horizontal, &QScrollBar::valueChanged, this,
            [this] { Dispatch("scroll", [this] { HorizontalBarChange(); }); });
    connect(m_vertical, &QScrollBar::valueChanged, this,
            [this] { Dispatch("scroll", [this] { VerticalBarChange(); }); });

    auto at = [](QMouseEvent* e) { return e->position().toPoint(); };
    auto shift = [](QMouseEvent* e, bool doubleClick = false) {
        return MakeShiftState(e->buttons(), e->modifiers(), doubleClick);
    };
    m_box->onPress = [=, this](QMouseEvent* e) {
        Dispatch("press", [&] { MouseDown(at(e).x(), at(e).y(), e->button(), shift(e)); });
    };
    m_box->onMove = [=, this](QMouseEvent* e) {
        Dispatch("move", [&] { MouseMove(at(e).x(), at(e).y(), shift(e)); });
    };
    m_box->onRelease = [=, this](QMouseEvent* e) {
        Dispatch("release", [&] { MouseUp(at(e).x(), at(e).y(), e->button(), shift(e)); });
    };
    // Qt replaces the second press by the double click; the tools expect that
    // press (with the double-click flag) first, then the double click itself.
    m_box->onDoubleClick = [=, this](QMouseEvent* e) {
        Dispatch("double click", [&] {
            MouseDown(at(e).x(), at(e).y(), e->button(), shift(e, true));
            DblClick();
        });
    };
}

DrawingView::~DrawingView() = default;

template <class Work>
void DrawingView::Dispatch(const char* what, Work&& work)
{
    // No exception of a tool or a redraw leaves the event handler.
    RunGuarded(what, std::forward<Work>(work));
}

// ---------------------------------------------------------------- picture

void DrawingView::CreateBitmap(const ViewSize& size)
{
    State().Size = size;
    m_pictureSize = QSize(std::max(1, size.width), std::max(1, size.height));
    // The old pictures' memory goes before the new one is asked for; the box
    // shows the old picture until the next redraw.
    m_bitmap = QImage();
    m_spareBitmap = QImage();
    m_drawingPicture = QImage();
    m_bitmap = NewPicture(m_pictureSize);
    if (!m_bitmap.isNull())
        m_bitmap.fill(Qt::white);
    m_drawingKey = DrawingKey{};
    m_liftedPicture = LiftedPicture{};
    m_overReachKnown = false;
}

QImage DrawingView::NewPicture(const QSize& size, QImage::Format format) const
{
    return MakePicture ? MakePicture(size, format) : QImage(size, format);
}

DrawingView::DrawingKey DrawingView::KeyOfDrawing(const ViewPort& port) const
{
    DrawingKey k;
    k.size = port.size();
    k.zoom = port.zoom();
    k.unitsPerPixel = port.unitsPerPixel();
    k.scrollX = port.scrollX();
    k.scrollY = port.scrollY();
    if (const GGrafika* g = Drawing()) {
        k.elements = g->Elements.data();
        k.count = g->Elements.size();
    }
    k.shown = !DrawingShown || DrawingShown();
    k.lifted = LiftsSelection();
    if (k.lifted)
        k.liftedGroup = Tool(State().ToolMode)->liftedGroup(m_doc);
    k.painted = true;
    return k;
}

bool DrawingView::LiftsSelection() const
{
    const ViewTool* tool = Tool(State().ToolMode);
    return tool && tool->liftsSelection();
}

void DrawingView::MarksOverPicture(std::vector<std::uint32_t>& marks)
{
    marks.clear();
    auto& marked = m_input.Marked;
    const GGrafika* g = Drawing();
    if (!g || !m_drawingKey.shown) {
        marked.clear();
        return;
    }
    const auto& elements = g->Elements;
    const auto& lifted = m_kept.Lifted;
    // The marked ones that still carry their mark (the list keeps no others),
    // and every lifted one, in list order.
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    std::erase_if(marked, [&](std::uint32_t i) {
        if (i >= elements.size())
            return true;
        const int state = elements[i].State;
        return (state != esHovered && state != esSnapCandidate) || !m_input.Painted.Contains(i);
    });
    const auto end = std::lower_bound(lifted.begin(), lifted.end(), std::uint32_t(elements.size()));
    // A lifted selection shown as its picture is not painted again.
    if (m_liftedPicture.shown)
        std::set_difference(marked.begin(), marked.end(), lifted.begin(), end, std::back_inserter(marks));
    else
        std::set_union(marked.begin(), marked.end(), lifted.begin(), end, std::back_inserter(marks));
}

void DrawingView::PrepareLiftedPicture(const ViewPort& port)
{
    LiftedPicture& lp = m_liftedPicture;
    const ViewTool* tool = Tool(State().ToolMode);
    const GGrafika* g = Drawing();
    DPunkt shift;
    if (!m_drawingKey.lifted || !m_drawingKey.shown || !g || !tool || !tool->liftedShift(shift)
        || m_kept.Lifted.size() < LiftedPictureFrom) {
        lp = LiftedPicture{};
        return;
    }
    const QTransform pixels = port.logicalToPixel();
    if (!lp.taken) {
        // The lifted elements where they are now, on a clear picture, which
        // keeps only the pixels they cover. Without the memory for it they
        // are painted at every move, as a small selection is.
        QImage picture = NewPicture(m_drawingPicture.size(), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull()) {
            lp = LiftedPicture{};
            return;
        }
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setTransform(pixels);
            KeptPictureRules rules;
            rules.Crew = &m_crew;
            rules.LiftSelected = rules.OnlyLifted = true;
            rules.LiftedGroup = m_drawingKey.liftedGroup;
            PaintVisibleElements(p, port, m_doc, *g, &rules);
        }
        const QRect covered = CoveredRect(picture);
        lp.image = covered.isEmpty() ? QImage() : picture.copy(covered);
        if (!covered.isEmpty() && lp.image.isNull()) {
            lp = LiftedPicture{};
            return;
        }
        lp.at = covered.topLeft();
        lp.shift = shift;
        lp.taken = true;
    }
    // The tool's move since the picture was taken, in whole pixels.
    const double zoom = port.zoom();
    const QPointF moved = pixels.map(QPointF(zoom * (shift.x - lp.shift.x), zoom * (shift.y - lp.shift.y)))
        - pixels.map(QPointF(0.0, 0.0));
    lp.offset = QPoint(nearest(moved.x()), nearest(moved.y()));
    lp.shown = true;
}

void DrawingView::Redraw(Picture kind)
{
    try {
        Repaint(kind);
    } catch (const std::bad_alloc&) {
        LeaveOutPaint();
    }
}

void DrawingView::LeaveOutPaint() noexcept
{
    m_drawingKey = DrawingKey{};
    m_liftedPicture = LiftedPicture{};
    m_overReachKnown = false;
    m_input.Painted = PaintedElements{};
    m_input.Marked.clear();
    // A tool's move paints into the picture the box let go of: the box
    // shows what was painted, not nothing.
    if (m_box->showsNothing() && !m_bitmap.isNull()) {
        try {
            m_box->showPicture(m_bitmap);
        } catch (const std::bad_alloc&) {
            // Blank until the next redraw.
        }
    }
}

void DrawingView::Repaint(Picture kind)
{
    // The batch redraws the visible view at its end; the tools' redraws
    // never wait.
    if (kind == Picture::Full && m_gate.depth > 0)
        return;
    if (m_closing || m_pictureSize.isEmpty())
        return;
    const ViewPort port = Port();
    if (m_zoomPreview && kind == Picture::Full && m_drawingKey.painted && m_drawingKey.zoom > 0
        && m_drawingKey.size == port.size()) {
        ShowPreview(port);
        return;
    }
    // A tool's move leaves the drawing as it was, but for what it marks or
    // moves, which is painted over the picture: the kept picture serves while
    // the view has not moved either.
    const DrawingKey key = KeyOfDrawing(port);
    const bool keep = kind != Picture::Full && key == m_drawingKey && m_drawingPicture.size() == m_pictureSize;
    if (!keep) {
        // The bitmap shown holds the old drawing until the whole picture is
        // copied into it below.
        m_overReachKnown = false;
        // The picture of a lifted selection serves while the view is the
        // same: the tool's move since it was taken places it.
        if (!(key == m_drawingKey))
            m_liftedPicture = LiftedPicture{};
        m_drawingKey = DrawingKey{};
        // The old picture's memory serves the new one (fresh pages are dear);
        // a copy held elsewhere keeps the old picture.
        if (m_drawingPicture.size() != m_pictureSize || m_drawingPicture.format() != PictureFormat
            || !m_drawingPicture.isDetached()) {
            m_drawingPicture = QImage();
            m_drawingPicture = NewPicture(m_pictureSize);
        }
        if (m_drawingPicture.isNull()) {
            // No memory for the picture: this paint is left out and the box
            // keeps what it shows; the next redraw tries again. Nothing
            // painted is there for the hit tests to find.
            m_input.Painted = PaintedElements{};
            m_input.Marked.clear();
            return;
        }
        m_drawingPicture.fill(Qt::white);
        QPainter p(&m_drawingPicture);
        p.setTransform(port.logicalToPixel());
        m_kept.LiftSelected = key.lifted;
        m_kept.LiftedGroup = key.liftedGroup;
        m_kept.Lifted.clear();
        m_input.Painted = PaintDrawing ? PaintDrawing(p, port, m_kept) : PaintedElements{};
        m_input.Painted.FileByPlace();
        m_input.Marked = m_kept.Marked;
        m_drawingKey = key;
    }
    PrepareLiftedPicture(port);
    MarksOverPicture(m_marks);
    if (kind == Picture::Full) {
        m_overReachKnown = false;
        // Without the memory for the picture shown, the box keeps the last one.
        QImage* shown = NextBitmap();
        if (!shown)
            return;
        std::memcpy(shown->bits(), m_drawingPicture.constBits(), std::size_t(m_drawingPicture.sizeInBytes()));
        QPainter p(shown);
        PaintOver(p, port, kind);
        p.end();
        m_box->showPicture(m_bitmap);
        // A zoom, a fit or a scroll under an open rod stroke: the stroke, its
        // label and the status follow the cursor's new sheet position.
        if (!(port == m_toolShownPort)) {
            m_toolShownPort = port;
            ShowToolAgain();
        }
        return;
    }
    // A tool's move: where its marks and layers reach, found without painting.
    PaintedTiles reach;
    {
        ReachRecorder recorder(m_drawingPicture, reach);
        QPainter p(&recorder);
        PaintOver(p, port, kind);
    }
    // The picture shown is the kept one but where the last move painted: it
    // is restored there only, and the box shows again only what changed.
    bool inPlace = keep && m_overReachKnown && m_box->shows(m_bitmap)
        && m_bitmap.size() == m_drawingPicture.size() && m_bitmap.format() == m_drawingPicture.format()
        && m_bitmap.bytesPerLine() == m_drawingPicture.bytesPerLine() && m_overReach.size() == reach.size();
    if (inPlace) {
        m_box->letGoOfPicture();  // painting into a shared picture would copy it
        inPlace = m_bitmap.isDetached();
    }
    if (inPlace) {
        CopyTiles(m_overReach, m_drawingPicture, m_bitmap);
    } else if (QImage* shown = NextBitmap()) {
        std::memcpy(shown->bits(), m_drawingPicture.constBits(), std::size_t(m_drawingPicture.sizeInBytes()));
    } else {
        // Without the memory for the picture shown, the box keeps the last one.
        m_overReachKnown = false;
        if (!m_box->shows(m_bitmap))
            m_box->showPicture(m_bitmap);
        return;
    }
    try {
        QPainter p(&m_bitmap);
        PaintOver(p, port, kind);
    } catch (...) {
        // The box shows what was painted; the next move restores it all.
        m_overReachKnown = false;
        m_box->showPicture(m_bitmap);
        throw;
    }
    if (inPlace) {
        PaintedTiles changed = m_overReach;
        changed.unite(reach);
        m_box->showPicture(m_bitmap, changed.region());
    } else {
        m_box->showPicture(m_bitmap);
    }
    m_overReach = std::move(reach);
    m_overReachKnown = true;
}

void DrawingView::PaintOver(QPainter& p, const ViewPort& port, Picture kind)
{
    if (m_liftedPicture.shown && !m_liftedPicture.image.isNull()) {
        p.resetTransform();
        p.drawImage(m_liftedPicture.at + m_liftedPicture.offset, m_liftedPicture.image);
    }
    p.setTransform(port.logicalToPixel());
    if (const GGrafika* g = Drawing(); g && !m_marks.empty())
        PaintListedElements(p, port, m_doc, *g, m_marks);
    if (PaintOverDrawing)
        PaintOverDrawing(p, port, kind);
}

void DrawingView::ShowBitmapAgain()
{
    // Only the overlay goes when the box shows this picture already.
    if (m_box->shows(m_bitmap))
        m_box->clearOverlay();
    else
        m_box->showPicture(m_bitmap);
}

QImage* DrawingView::NextBitmap()
{
    // Into the picture shown before the one on the box now: the box lets go
    // of it when it takes a new one, so no new image is made. One held
    // elsewhere too would be copied by the first write: a new one serves.
    std::swap(m_bitmap, m_spareBitmap);
    if (m_bitmap.size() != m_drawingPicture.size() || m_bitmap.format() != m_drawingPicture.format()
        || m_bitmap.bytesPerLine() != m_drawingPicture.bytesPerLine() || !m_bitmap.isDetached()) {
        m_bitmap = QImage();
        m_bitmap = NewPicture(m_drawingPicture.size(), m_drawingPicture.format());
    }
    if (m_bitmap.isNull() || m_bitmap.bytesPerLine() != m_drawingPicture.bytesPerLine()) {
        m_bitmap = QImage();
        std::swap(m_bitmap, m_spareBitmap);
        return nullptr;
    }
    return &m_bitmap;
}

void DrawingView::ShowPreview(const ViewPort& port)
{
    // Logical units of the kept view to those of this one, both under the
    // same pixel mapping: X' = scroll' + k (X - scroll), k the zoom's ratio.
    const double k = port.zoom() / m_drawingKey.zoom;
    const QTransform pixels = port.logicalToPixel();
    const QTransform change(k, 0, 0, k, port.scrollX() - k * m_drawingKey.scrollX,
                            port.scrollY() - k * m_drawingKey.scrollY);
    m_overReachKnown = false;
    const QTransform scaled = pixels.inverted() * change * pixels;
    QImage* next = NextBitmap();
    if (!next)
        return;  // the box keeps the last picture
    QImage& bitmap = *next;
    QPainter p(&bitmap);
    // White only where the scaled picture leaves whole pixels uncovered: a
    // move of the dynamic zoom spares filling what it paints over at once.
    const QRectF covers = scaled.mapRect(QRectF(m_drawingPicture.rect())).intersected(QRectF(bitmap.rect()));
    const QRect inner(QPoint(int(std::ceil(covers.left())), int(std::ceil(covers.top()))),
                      QPoint(int(std::floor(covers.right())) - 1, int(std::floor(covers.bottom())) - 1));
    for (const QRect& r : QRegion(bitmap.rect()).subtracted(QRegion(inner)))
        p.fillRect(r, Qt::white);
    p.setTransform(scaled);
    p.drawImage(0, 0, m_drawingPicture);
    p.setTransform(pixels);
    if (PaintOverDrawing)
        PaintOverDrawing(p, port, Picture::Over);
    p.end();
    m_box->showPicture(m_bitmap);
}

// ---------------------------------------------------------------- scroll bars and zoom

QRect DrawingView::VisibleRect() const
{
    QRect r = m_box->rect();
    QWidget* cover = m_topCover;
    if (cover && cover->isVisible() && cover->parentWidget() && cover->parentWidget()->isAncestorOf(m_box)) {
        const QRect over(m_box->mapFrom(cover->parentWidget(), cover->geometry().topLeft()), cover->size());
        if (over.intersects(r) && over.top() <= r.top())
            r.setTop(over.bottom() + 1);
    }
    return r;
}

DrawingView::RangeOrder DrawingView::OrderOfChange(double oldZoom, double newZoom)
{
    return newZoom > oldZoom ? RangeOrder::First : newZoom < oldZoom ? RangeOrder::Last : RangeOrder::None;
}

void DrawingView::UpdateBarRanges() { UpdateBarRanges(State().Zoom); }

void DrawingView::UpdateBarRanges(double zoom)
{
    const ViewState& s = State();
    m_horizontal->setMinimum(AddSaturated(m_setup.horizontalMin, nearest64(s.MinX * zoom)));
    m_vertical->setMaximum(AddSaturated(m_setup.verticalMax, -nearest64(s.MinY * zoom)));
    m_horizontal->setMaximum(std::max(m_horizontal->minimum(), nearest(s.Width * zoom)));
    m_vertical->setMinimum(std::min(m_vertical->maximum(), -nearest(s.Height * zoom)));
}

void DrawingView::SetBars(RangeOrder order)
{
    if (order == RangeOrder::First)
        UpdateBarRanges();
    m_horizontal->setValue(-State().ScrollX);
    m_vertical->setValue(State().ScrollY);
    if (order == RangeOrder::Last)
        UpdateBarRanges();
}

void DrawingView::HorizontalBarChange()
{
    State().ScrollX = -m_horizontal->value();
    Redraw();
}

void DrawingView::VerticalBarChange()
{
    State().ScrollY = m_vertical->value();
    Redraw();
}

void DrawingView::ZoomAboutCentre(double newZoom, RangeOrder order)
{
    State().TakeZoomAndScroll(Port().zoomedAboutCentre(newZoom));
    SetBars(order);
    if (OnZoomShown)
        OnZoomShown(State().Zoom);
}

void DrawingView::ZoomAboutCentre(double newZoom)
{
    RedrawBatch batch(m_gate);
    ZoomAboutCentre(newZoom, OrderOfChange(State().Zoom, newZoom));
    batch.End();
}

void DrawingView::PreviewZoomAboutCentre(double newZoom)
{
    m_zoomPreview = true;
    try {
        ZoomAboutCentre(newZoom);
    } catch (...) {
        m_zoomPreview = false;
        throw;
    }
    m_zoomPreview = false;
}

// ---------------------------------------------------------------- tools

void DrawingView::RegisterTool(TToolMode mode, std::shared_ptr<ViewTool> tool)
{
    m_tools[mode] = std::move(tool);
}

ViewTool* DrawingView::Tool(TToolMode mode) const
{
    auto it = m_tools.find(mode);
    return it == m_tools.end() ? nullptr : it->second.get();
}

void DrawingView::ResetIndexes()
{
    m_input.ResetIndexes();
    for (auto& [mode, tool] : m_tools)
        if (tool)
            tool->resetIndexes();
}

bool DrawingView::DropToolWork()
{
    bool shown = false;
    // Each tool once, also one registered for several modes.
    ToolContext c(*this);
    const ViewTool* inUse = Tool(State().ToolMode);
    std::vector<ViewTool*> told;
    for (const auto& [mode, tool] : m_tools) {
        if (!tool || std::find(told.begin(), told.end(), tool.get()) != told.end())
            continue;
        told.push_back(tool.get());
        shown |= tool->dropWork(c, tool.get() == inUse);
    }
    shown |= ::DropToolWork(m_doc, Drawing());
    m_input.ClickCount = 0;
    if (OnToolWorkDropped)
        OnToolWorkDropped();
    // What a tool drew straight on the box (markers, measures) goes with the
    // next picture.
    return shown || m_box->overlayCount() > 0;
}

void DrawingView::GiveUpToolWork()
{
    if (ViewTool* tool = Tool(State().ToolMode)) {
        ToolContext c(*this);
        tool->giveUp(c);
    }
}

bool DrawingView::SnapsIn(TToolMode mode) const
{
    return std::find(m_setup.snapModes.begin(), m_setup.snapModes.end(), mode) != m_setup.snapModes.end();
}

// ---------------------------------------------------------------- mouse

void DrawingView::MouseDown(int x, int y, Qt::MouseButton button, unsigned shift)
{
    const ViewMouse m{x, y, button, shift, Port().fromPixel(x, y)};
    m_input.DownX = x;
    m_input.DownY = y;
    m_input.CursorX = x;
    m_input.CursorY = y;
    m_input.LastSheetX = m.pos.xs;
    m_input.LastSheetY = m.pos.ys;
    if (button == Qt::LeftButton) {
        if (!m_setup.anyLeftPress && shift != ssLeft && shift != (ssLeft | ssCtrl))
            return;
        // A press lifts anew: a picture of what the last drag moved is of no use.
        m_liftedPicture = LiftedPicture{};
        if (GGrafika* g = Drawing())
            for (GElement& e : g->Elements)
                e.InProgress = 0;
        if (ViewTool* tool = Tool(State().ToolMode)) {
            ToolContext c(*this);
            tool->press(c, m);
        }
        // A tool that moves the selection from this press on has the picture
        // made without it now, not at its first move.
        if (LiftsSelection() != m_drawingKey.lifted)
            Redraw(Picture::Over);
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        // Pan while the button is held, then back to the tool.
        m_box->setCursorIndex(PanPress(State(), m_pan, m_box->cursorIndex()));
    }
}

void DrawingView::MouseMove(int x, int y, unsigned shift)
{
    const ViewMouse m{x, y, Qt::NoButton, shift, Port().fromPixel(x, y)};
    m_input.CursorX = x;
    m_input.CursorY = y;
    m_status.Set(3, PositionText(m_doc, m.pos.elemX, m.pos.elemY));
    if (m_setup.clearsStrokeStatus && m_input.ClickCount != 1)
        m_status.Set(4, QString());
    const TToolMode mode = State().ToolMode;
    ToolContext c(*this);
    if (m.noButton()) {
        if (mode == TToolMode::None) {
            m_status.Set(0, QString());
        } else {
            if (m_doc.Settings.SnapEnabled && SnapsIn(mode))
                SnapSearchStep(c, m);
            if (ViewTool* tool = Tool(mode))
                tool->hover(c, m);
        }
    } else if (m.leftHeld()) {
        if (ViewTool* tool = Tool(mode))
            tool->drag(c, m);
    }
    const bool panning = m_setup.panWithOtherButtons ? ShiftPanButton(shift)
                                                      : shift == ssRight || shift == ssMiddle;
    if (panning && State().ToolMode == TToolMode::Pan) {
        PanStep(State(), m_input, m.pos.xs, m.pos.ys);
        RedrawBatch batch(m_gate);
        m_horizontal->setValue(-State().ScrollX);
        m_vertical->setValue(State().ScrollY);
        batch.End();
    }
    m_input.LastSheetX = m.pos.xs;
    m_input.LastSheetY = m.pos.ys;
}

void DrawingView::MouseUp(int x, int y, Qt::MouseButton button, unsigned shift)
{
    const ViewMouse m{x, y, button, shift, Port().fromPixel(x, y)};
    m_input.CursorX = x;
    m_input.CursorY = y;
    if (button == Qt::LeftButton) {
        if (ViewTool* tool = Tool(State().ToolMode)) {
            ToolContext c(*this);
            tool->release(c, m);
        }
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        const int cursor = PanRelease(State(), m_pan);
        if (cursor >= 0) {
            m_box->setCursorIndex(cursor);
            // The tool is back where the pan left the cursor.
            ShowToolAgain();
        }
    }
}

void DrawingView::ShowToolAgain()
{
    if (ViewTool* tool = Tool(State().ToolMode)) {
        ToolContext c(*this);
        tool->showAgain(c);
    }
}

void DrawingView::DblClick()
{
    if (ViewTool* tool = Tool(State().ToolMode)) {
        ToolContext c(*this);
        tool->doubleClick(c);
    }
}
