// The mouse moves of every tool over a background: each paints only what
// moves over the kept picture of the drawing (the drawing's own pass never
// runs for a move), and what a move marks goes with the next move, leaving
// the picture a full redraw shows.

#include "app/TFORMA.h"
#include "app/commands/ToolCommands.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "common/WindowFixture.h"
#include "model/ViewExtents.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <new>
#include <utility>

namespace {

class ToolMovesWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Two lines crossing and a rectangle over the middle of the view.
        Document& d = doc();
        auto add = [&](int kind, std::vector<DPunkt> points) {
            GElement e;
            e.Reset();
            e.Kind = kind;
            e.Points = std::move(points);
            e.UpdateBounds();
            d.Project.Background.Vector.Elements.push_back(e);
        };
        add(ekLine, {at(100, 200), at(700, 200)});
        add(ekLine, {at(400, 50), at(400, 350)});
        add(ekRectangle, {at(200, 100), at(300, 100), at(300, 150), at(200, 150)});
        d.Project.Background.HasVector = d.Project.Background.VectorShown = d.Project.Background.Shown = true;
        d.Project.Background.Vector.UstalMinMax();
        drawn = d.Project.Background.Vector.Elements;
        form->RedrawSectionView();
        real = form->SectionPainters().drawing;
        form->SectionPainters().drawing = [this](QPainter& p, const ViewPort& m, Document& doc, const GGrafika& g,
                                                 KeptPictureRules* kept) {
            if (&g == &doc.Project.Background.Vector)
                ++passes;
            return real(p, m, doc, g, kept);
        };
    }

    DPunkt at(int x, int y)
    {
        const MousePosition p = doc().SectionPort().fromPixel(x, y);
        return DPunkt{p.elemX, p.elemY};
    }
    void tool(const char* name)
    {
        if (!form->EDYTGRAF_ToolBar->isVisible())
            run("MenuEdycja_Rys");
        QToolButton* b = form->EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    void press(int x, int y) { mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    void release(int x, int y) { mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    void dragTo(int x, int y) { mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void selectFirstLine()
    {
        tool("TOLP_TabZaznacz");
        hover(150, 200);
        click(150, 200);
        ASSERT_EQ(doc().Project.Background.Vector.Elements[0].State, esSelected);
    }

    int passes = 0;
    decltype(ViewPainters::drawing) real;
    std::vector<GElement> drawn;
};

TEST_F(ToolMovesWindow, EveryToolsMovesPaintOverTheKeptPicture)
{
    struct Case {
        const char* name;
        std::function<void()> begin;  // starts the tool (may redraw in full)
        std::function<void(int)> move; // the k-th move
        std::function<void()> end;    // may redraw in full
    };
    const auto hoverAt = [this](int k) { hover(120 + 7 * k, 190 + 3 * k); };
    const auto dragAt = [this](int k) { dragTo(430 + 5 * k, 260 - 4 * k); };
    const auto releaseAt = [this] { release(470, 230); };
    const Case cases[] = {
        {"line", [&] { doc().Settings.SnapEnabled = true; tool("TB_Linia"); click(60, 60); }, hoverAt, [&] { click(500, 300); }},
        {"polyline", [&] { tool("TB_Polilinia"); click(60, 60); click(90, 80); }, hoverAt, [&] { click(500, 300); }},
        {"rectangle", [&] { tool("TB_Prostokat"); press(60, 60); }, hoverAt, [&] { release(500, 300); }},
        {"ellipse", [&] { tool("TB_Elipsa"); press(60, 60); }, hoverAt, [&] { release(500, 300); }},
        {"polygon", [&] { tool("TB_Wielobok"); click(60, 60); click(90, 80); }, hoverAt, [&] { click(500, 300); }},
        {"arc", [&] { tool("TB_Luk"); click(60, 60); }, hoverAt, [&] { click(500, 300); click(520, 250); }},
        {"select hover", [&] { tool("TOLP_TabZaznacz"); }, hoverAt, [] {}},
        {"select rectangle", [&] { tool("TOLP_TabZaznacz"); press(420, 280); }, dragAt, releaseAt},
        {"handle drag", [&] { selectFirstLine(); hover(700, 200); press(700, 200); }, dragAt, releaseAt},
        {"move", [&] { selectFirstLine(); tool("TOLP_TabPrzesun"); press(420, 280); }, dragAt, releaseAt},
        {"scale", [&] { selectFirstLine(); tool("TOLP_TabSkaluj"); press(420, 280); }, dragAt, releaseAt},
        {"rotate", [&] { selectFirstLine(); tool("TOLP_Obrot"); press(420, 280); }, dragAt, releaseAt},
        {"copy", [&] { selectFirstLine(); tool("TOLP_TabKopiuj"); }, hoverAt, [&] { click(470, 230); }},
        {"reference level", [&] { doc().Settings.SnapEnabled = true; run("MenuWprRzWej"); }, hoverAt, [] {}},
        {"terrain line", [&] { run("MenuOdczytRzT"); }, hoverAt, [] {}},
        {"terrain frame", [&] { run("MenuOdczytRzT"); press(420, 280); }, dragAt, releaseAt},
        {"distance zero", [&] { doc().Settings.SnapEnabled = true; run("MenuEdycja_UstalP0X"); }, hoverAt, [] {}},
        {"crop", [&] { run("MenuObetnijPodklad"); press(420, 280); }, dragAt, [] {}},
        {"dynamic zoom", [&] { run("MENU_Powiekszenie_Dynamiczne"); press(420, 280); }, dragAt, releaseAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.begin();
        passes = 0;
        for (int k = 0; k < 6; ++k)
            c.move(k);
        EXPECT_EQ(passes, 0) << "a move painted the drawing";
        c.end();
        // What the moves left shown is what a full redraw shows.
        const QImage shown = form->MAPA->Bitmap().copy();
        form->RedrawSectionView();
        EXPECT_TRUE(shown == form->MAPA->Bitmap());
        // The next tool starts on the same drawing at the same view.
        CancelTools(*form);
        doc().Project.Background.Vector.Elements = drawn;
        doc().Project.Background.HasVector = doc().Project.Background.VectorShown = true;
        doc().Section.Zoom = 1.0;
        doc().Section.ScrollX = doc().Section.ScrollY = 0;
        doc().Settings.SnapEnabled = false;
        form->MAPA->ResetIndexes();
        form->RedrawSectionView();
    }
}

TEST_F(ToolMovesWindow, AHoverMarkLeavesNoTraceAndAMovedSelectionNoGhost)
{
    tool("TOLP_TabZaznacz");
    hover(600, 330);  // over nothing
    const QImage before = form->MAPA->Bitmap().copy();
    hover(150, 200);  // over the first line: silver dashes over it
    ASSERT_EQ(doc().Project.Background.Vector.Elements[0].State, esHovered);
    EXPECT_FALSE(before == form->MAPA->Bitmap());
    hover(600, 330);
    EXPECT_TRUE(before == form->MAPA->Bitmap());

    // The selected line dragged away leaves nothing where it lay.
    hover(150, 200);
    click(150, 200);
    tool("TOLP_TabPrzesun");
    press(150, 200);
    for (int k = 1; k <= 5; ++k)
        dragTo(150, 200 + 20 * k);
    const QImage moved = form->MAPA->Bitmap().copy();
    EXPECT_EQ(moved.pixel(150, 200), qRgb(255, 255, 255));
    EXPECT_EQ(moved.pixel(650, 200), qRgb(255, 255, 255));
    release(150, 300);
    // The release paints the drawing anew, the line in its place in the
    // list: under the vertical line it crosses now, elsewhere as dragged.
    const QImage released = form->MAPA->Bitmap().copy();
    const QRect crossing(400 - 4, 300 - 4, 9, 9);
    for (int y = 0; y < released.height(); ++y)
        for (int x = 0; x < released.width(); ++x)
            if (!crossing.contains(x, y))
                ASSERT_EQ(moved.pixel(x, y), released.pixel(x, y)) << x << ", " << y;
    form->RedrawSectionView();
    EXPECT_TRUE(released == form->MAPA->Bitmap());
}

TEST_F(ToolMovesWindow, TheCopiesFollowTheCursorAndNothingStaysWhereTheyWere)
{
    // In both views the copy of a line follows the hover moves. A full redraw
    // between moves (a scroll, say) paints the copy where it is then; the
    // next moves take it away from there.
    for (const bool section : {true, false}) {
        SCOPED_TRACE(section ? "section" : "profile");
        DrawingView* view = section ? form->MAPA : form->PROF;
        PaintBox* target = section ? box : form->PROF_pbxProfil;
        if (!section) {
            CancelTools(*form);
            form->MAPA->hide();
            form->PROF->show();
            doc().ProfileMode = true;
            tool("TB_Linia");
            click(100, 200, target);
            hover(700, 200, {}, target);
            click(700, 200, target);
        }
        tool("TOLP_TabZaznacz");
        hover(150, 200, {}, target);
        click(150, 200, target);
        tool("TOLP_TabKopiuj");
        ASSERT_EQ(view->State().ToolMode, TToolMode::InsertCopy);
        hover(400, 320, {}, target);
        view->Redraw();
        for (int k = 1; k <= 4; ++k)
            hover(400 + 10 * k, 320 - 50 * k, {}, target);
        const QImage shown = view->Bitmap().copy();
        const QRgb white = qRgb(255, 255, 255);
        EXPECT_EQ(shown.pixel(150, 320), white) << "the copy stayed where it was";
        EXPECT_NE(shown.pixel(600, 120), white) << "the copy is not at the cursor";
        view->Redraw();
        EXPECT_TRUE(shown == view->Bitmap());
        click(440, 120, target);
        EXPECT_EQ(view->State().ToolMode, TToolMode::SelectElements);
    }
}

TEST_F(ToolMovesWindow, ADragStepsOverWhatItMovesAndTheReleaseMakesUpBoundsAndExtents)
{
    // The moves touch only what moves; after the release the elements have
    // the bounds and the view the extents they had when every move went over
    // the whole drawing. The rectangle's bounds are stale to begin with: a
    // move or scale of the selection recomputes them, a handle drag does not.
    struct Drag {
        const char* name;
        std::function<void()> begin;
        bool allBounds;
    };
    const Drag drags[] = {
        {"move", [&] { tool("TOLP_TabPrzesun"); press(420, 280); }, true},
        {"scale", [&] { tool("TOLP_TabSkaluj"); press(420, 280); }, true},
        {"handle drag", [&] { hover(700, 200); press(700, 200); }, false},
    };
    for (const auto& [name, begin, allBounds] : drags) {
        SCOPED_TRACE(name);
        GGrafika& g = doc().Project.Background.Vector;
        g.Elements[2].Bounds = ElementBounds{1, 2, 3, 4};
        selectFirstLine();
        begin();
        for (int k = 1; k <= 6; ++k)
            dragTo(430 + 40 * k, 260 - 30 * k);
        EXPECT_NE(g.Elements[0].Points[1].x, drawn[0].Points[1].x);
        release(700, 80);
        GGrafika fresh = g;
        fresh.UpdateAllBounds();
        const ElementBounds stale{1, 2, 3, 4};
        for (std::size_t i = 0; i < g.Elements.size(); ++i)
            EXPECT_EQ(g.Elements[i].Bounds, allBounds || i != 2 ? fresh.Elements[i].Bounds : stale) << i;
        const ViewState shown = doc().Section;
        ComputeSectionExtents(doc());
        EXPECT_EQ(shown.Width, doc().Section.Width);
        EXPECT_EQ(shown.Height, doc().Section.Height);
        EXPECT_EQ(shown.MinX, doc().Section.MinX);
        CancelTools(*form);
        g.Elements = drawn;
        form->MAPA->ResetIndexes();
        form->RedrawSectionView();
    }
}

TEST_F(ToolMovesWindow, TheDynamicZoomShowsThePictureScaledAndPaintsAtTheRelease)
{
    run("MENU_Powiekszenie_Dynamiczne");
    press(400, 200);
    passes = 0;
    dragTo(440, 200);
    const double zoom = doc().Section.Zoom;
    EXPECT_GT(zoom, 1.0);
    EXPECT_EQ(passes, 0);
    // The vertical line at the centre stays there; the horizontal one grows.
    const QImage preview = form->MAPA->Bitmap().copy();
    release(440, 200);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(doc().Section.Zoom, zoom);
    const QImage painted = form->MAPA->Bitmap();
    int differ = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differ += (qGray(preview.pixel(x, y)) < 128) != (qGray(painted.pixel(x, y)) < 128);
    EXPECT_LT(differ, painted.width() * painted.height() / 200) << "the preview is the picture, scaled";
}

} // namespace

namespace {

TEST_F(ToolMovesWindow, ZoomScrollAndFitEachPaintTheDrawingOnce)
{
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"zoom in", [&] { run("MENU_Powiekszenie_Powieksz"); }},
        {"zoom out", [&] { run("MENU_Powiekszenie_Pomniejsz"); }},
        {"fit", [&] { run("MENU_Powiekszenie_Dopasuj"); }},
        {"zoom 100 %", [&] { run("MENU_Powiekszenie_Oryginalne"); }},
        {"horizontal bar", [&] { form->MAPA_scbPoz->setValue(form->MAPA_scbPoz->value() + 100); }},
        {"vertical bar", [&] { form->MAPA_scbPio->setValue(form->MAPA_scbPio->value() - 100); }},
        {"wheel", [&] {
             QWheelEvent e(QPointF(400, 200), box->mapToGlobal(QPointF(400, 200)), QPoint(), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(box, &e);
         }},
        {"zoom list", [&] {
             QComboBox* zoom = form->TOLM_cmbZoom;
             zoom->setCurrentIndex(3);
             emit zoom->activated(3);
         }},
    };
    for (const auto& [name, step] : steps) {
        passes = 0;
        const double zoom = doc().Section.Zoom;
        const int x = doc().Section.ScrollX, y = doc().Section.ScrollY;
        step();
        EXPECT_TRUE(zoom != doc().Section.Zoom || x != doc().Section.ScrollX || y != doc().Section.ScrollY) << name;
        EXPECT_EQ(passes, 1) << name;
    }
}

} // namespace

TEST_F(ToolMovesWindow, TheDynamicZoomShowsThePictureScaledOnWhite)
{
    // A fill over the whole view: the picture has no white, so what the
    // preview shows white lies outside the scaled picture. Zoomed in, the
    // picture covers the view; zoomed out, it is a block amid white, and
    // nothing of a zoomed-in frame may stay around it. The origin's arrows
    // (left of x = 160 here) are painted over the preview and left out.
    GElement fill;
    fill.Reset();
    fill.Kind = ekRectangle;
    fill.FillStyle = fsSolid;
    fill.FillColor = 0x00C08040;
    fill.Points = {at(-40, -40), at(box->width() + 40, -40), at(box->width() + 40, box->height() + 40),
                   at(-40, box->height() + 40)};
    fill.UpdateBounds();
    doc().Project.Background.Vector.Elements = {fill};
    doc().Project.Background.Vector.UstalMinMax();
    form->RedrawSectionView();
    const QRgb white = qRgb(255, 255, 255);
    constexpr int Left = 160;
    // The non-white pixels right of Left form one solid block.
    auto blockOnWhite = [&](const QImage& shown, int* whites) {
        QRect block;
        *whites = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = Left; x < shown.width(); ++x) {
                if (shown.pixel(x, y) == white)
                    ++*whites;
                else
                    block |= QRect(x, y, 1, 1);
            }
        int holes = 0;
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                holes += shown.pixel(x, y) == white;
        return holes == 0;
    };
    int whites = 0;
    ASSERT_TRUE(blockOnWhite(form->MAPA->Bitmap(), &whites));
    ASSERT_EQ(whites, 0);

    run("MENU_Powiekszenie_Dynamiczne");
    press(400, 200);
    int mostWhite = 0;
    for (const int x : {440, 480, 380, 330, 300, 350, 420}) {
        SCOPED_TRACE(x);
        dragTo(x, 200);
        EXPECT_TRUE(blockOnWhite(form->MAPA->Bitmap(), &whites));
        mostWhite = std::max(mostWhite, whites);
    }
    EXPECT_GT(mostWhite, 0) << "no move zoomed out";
    release(420, 200);
}

TEST_F(ToolMovesWindow, APassThatFailsLeavesNoPictureForTheMovesToReuse)
{
    // The drawing's pass of a full redraw runs out of memory before it is
    // done: the redraw leaves its paint out, and the next move paints the
    // drawing whole, as a full redraw does.
    bool fail = false;
    form->SectionPainters().drawing = [this, &fail](QPainter& p, const ViewPort& m, Document& doc,
                                                    const GGrafika& g, KeptPictureRules* kept) {
        if (&g == &doc.Project.Background.Vector) {
            ++passes;
            if (std::exchange(fail, false))
                throw std::bad_alloc();
        }
        return real(p, m, doc, g, kept);
    };
    tool("TOLP_TabZaznacz");
    hover(600, 330);
    fail = true;
    passes = 0;
    EXPECT_NO_THROW(form->RedrawSectionView());
    hover(610, 330);
    EXPECT_EQ(passes, 2) << "the move kept what the failed pass left";
    const QImage shown = form->MAPA->Bitmap().copy();
    form->RedrawSectionView();
    EXPECT_TRUE(shown == form->MAPA->Bitmap());
}

namespace {

// A thousand short lines in a block right of the middle, selected.
class LargeSelectionWindow : public ToolMovesWindow {
protected:
    void SetUp() override
    {
        ToolMovesWindow::SetUp();
        auto& elements = doc().Project.Background.Vector.Elements;
        first = elements.size();
        for (int k = 0; k < 1000; ++k) {
            const int x = block.left() + (k % 40) * 6, y = block.top() + (k / 40) * 5;
            GElement e;
            e.Reset();
            e.Kind = ekLine;
            e.Points = {at(x, y), at(x + 3, y)};
            e.UpdateBounds();
            e.State = esSelected;
            elements.push_back(e);
        }
        doc().Project.Background.Vector.UstalMinMax();
    }

    static int count(const QImage& image, const QRect& r, bool (*which)(QRgb))
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += which(image.pixel(x, y));
        return n;
    }
    static bool red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100; }

    const QRect block{440, 230, 40 * 6, 25 * 5};
    std::size_t first = 0;
};

} // namespace

TEST_F(LargeSelectionWindow, ALargeSelectionDragsAsItsPictureAndTheReleasePaintsItAnew)
{
    auto& elements = doc().Project.Background.Vector.Elements;
    const std::vector<GElement> before = elements;
    form->RedrawSectionView();
    tool("TOLP_TabPrzesun");
    press(560, 290);
    const QImage pressed = form->MAPA->Bitmap().copy();
    // From here a paint of the selection would show it with wide lines.
    for (std::size_t i = first; i < elements.size(); ++i)
        elements[i].LineWidth = 6;
    passes = 0;
    constexpr int Shift = -320;
    for (int k = 1; k <= 5; ++k)
        dragTo(560 + Shift * k / 5, 290);
    EXPECT_EQ(passes, 0);
    const QImage dragged = form->MAPA->Bitmap().copy();
    const QRect moved = block.translated(Shift, 0);
    // Nothing where the block lay; where the hand took it, the block as the
    // press showed it, pixel for pixel.
    EXPECT_EQ(count(dragged, block, red), 0);
    EXPECT_GT(count(dragged, moved, red), block.width() * block.height() / 10);
    auto sameAsPressed = [&](const QImage& shown) {
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                if (shown.pixel(x + Shift, y) != pressed.pixel(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(sameAsPressed(dragged)) << "the drag painted the lines anew";

    release(560 + Shift, 290);
    // Every line moved by the hand's way in sheet units, and painted as a
    // full redraw paints it: with its wide lines now.
    const ViewPort port = doc().SectionPort();
    const double dx = (port.fromPixel(560 + Shift, 290).xs - port.fromPixel(560, 290).xs) / port.zoom();
    for (std::size_t i = first; i < elements.size(); ++i) {
        const DPunkt expected{before[i].Points[0].x + dx, before[i].Points[0].y};
        ASSERT_EQ(elements[i].Points[0], expected) << i;
    }
    const QImage released = form->MAPA->Bitmap().copy();
    EXPECT_FALSE(sameAsPressed(released));
    form->RedrawSectionView();
    EXPECT_TRUE(released == form->MAPA->Bitmap());
}

TEST_F(LargeSelectionWindow, WithoutMemoryForItsPictureALargeSelectionIsPaintedAtEveryMove)
{
    // No picture of the lifted selection can be made; the view's own are.
    form->MAPA->MakePicture = [](const QSize& size, QImage::Format format) {
        return format == QImage::Format_ARGB32_Premultiplied ? QImage() : QImage(size, format);
    };
    form->RedrawSectionView();
    tool("TOLP_TabPrzesun");
    press(560, 290);
    constexpr int Shift = -320;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        dragTo(560 + Shift * k / 5, 290);
        const QImage dragged = form->MAPA->Bitmap();
        const QRect moved = block.translated(Shift * k / 5, 0);
        // Where the block lay (but for a pixel of rounding at its new edge).
        EXPECT_EQ(count(dragged, block.intersected(QRect(moved.right() + 3, 0, 800, 400)), red), 0);
        EXPECT_GT(count(dragged, moved, red), block.width() * block.height() / 10);
    }
    release(560 + Shift, 290);
    const QImage released = form->MAPA->Bitmap().copy();
    EXPECT_GT(count(released, block.translated(Shift, 0), red), block.width() * block.height() / 10);
    form->RedrawSectionView();
    EXPECT_TRUE(released == form->MAPA->Bitmap());
}
