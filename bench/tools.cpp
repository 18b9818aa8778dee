// The mouse moves of every tool over a large background, in the main window
// (offscreen unless a display is given): 300,000 lines, polylines and arcs
// fitted into a 1920 x 1080 view. For each tool, the median time of a mouse
// move shown on the paint box (the move's event and the paint of what it
// changed, by the event loop)
// against the median full redraw of the same view, shown whole.
// Prints one line per tool, "TOOL: move M ms, redraw R ms, move/redraw Q"
// (a drag whose release is timed adds "release L ms, release/redraw P", P
// against the median full redraw of the view as the release left it),
// and last "tools: worst move/redraw Q (TOOL)". An argument keeps the tools
// whose name holds it (for a profiler).

#include "BenchDrawing.h"

#include "app/TFORMA.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/views/PaintBox.h"
#include "bench/BenchTiming.h"
#include "drawing/Numbers.h"
#include "model/EditTools.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int ViewW = 1920;
constexpr int ViewH = 1080;
constexpr int ElementCount = 300000;
constexpr int Moves = 31;
constexpr int Redraws = 5;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

template <class F> double Ms(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

class Bench {
public:
    explicit Bench(const GGrafika& drawing) : m_drawing(drawing)
    {
        form.resize(ViewW + 80, ViewH + 160);
        form.show();
        QApplication::processEvents();
    }

    // A fresh start: the drawing as made, fitted into the view, no tool.
    void reset(bool profile)
    {
        CancelTools(form);
        Document& d = form.doc();
        d.Settings.SnapEnabled = false;
        d.Settings.DetailReduction = d.Settings.DetailReductionNormal;
        d.ProfileMode = profile;
        form.MAPA->setVisible(!profile);
        form.PROF->setVisible(profile);
        QApplication::processEvents();
        box = profile ? form.PROF_pbxProfil : form.MAPA_pbxMapa;
        box->resize(ViewW, ViewH);
        form.CreateViewBitmaps();
        if (profile) {
            d.Project.ProfileDrawing = m_drawing;
        } else {
            d.Project.Background.Vector = m_drawing;
            d.Project.Background.HasVector = d.Project.Background.VectorShown = d.Project.Background.Shown = true;
        }
        MENU_Powiekszenie_DopasujClick(form);
        box->repaint();
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
    void hover(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void click(QPoint at)
    {
        press(at);
        release(at);
    }
    void button(const char* name)
    {
        if (!form.EDYTGRAF_ToolBar->isVisible())
            form.findChild<QAction*>(QStringLiteral("MenuEdycja_Rys"))->trigger();
        if (QToolButton* b = form.EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name)))
            b->click();
    }
    void menu(const char* name) { form.findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
    void snapOn()
    {
        Document& d = form.doc();
        if (!d.Settings.SnapEnabled)
            ToggleSnap(d, d.ProfileMode ? &d.Project.ProfileDrawing : &d.Project.Background.Vector);
    }
    // A few elements near the middle of the view become the selection.
    void selectSome()
    {
        Document& d = form.doc();
        GGrafika& g = d.ProfileMode ? d.Project.ProfileDrawing : d.Project.Background.Vector;
        int picked = 0;
        for (GElement& e : g.Elements) {
            const QPoint p = (d.ProfileMode ? d.ProfilePort() : d.SectionPort())
                                 .elementToPixel(e.Bounds.Left, e.Bounds.Top);
            if (e.Kind == ekLine && std::abs(p.x() - ViewW / 2) < 200 && std::abs(p.y() - ViewH / 2) < 200) {
                e.State = esSelected;
                if (++picked == 8)
                    break;
            }
        }
    }
    // Every third element becomes the selection: a third of the plan.
    void selectThird()
    {
        Document& d = form.doc();
        GGrafika& g = d.ProfileMode ? d.Project.ProfileDrawing : d.Project.Background.Vector;
        for (std::size_t i = 0; i < g.Elements.size(); i += 3)
            g.Elements[i].State = esSelected;
    }
    // The pixel of the end of the first selected line (its handle).
    QPoint selectedHandle()
    {
        Document& d = form.doc();
        for (const GElement& e : d.Project.Background.Vector.Elements)
            if (e.State == esSelected)
                return d.SectionPort().elementToPixel(e.Points[1].x, e.Points[1].y);
        return {ViewW / 2, ViewH / 2};
    }

    // The k-th point of the cursor's path: over the drawing, across the middle.
    static QPoint path(int k) { return QPoint(ViewW / 2 - 300 + 9 * k, ViewH / 2 + 150 - 5 * k); }

    // The median full redraw of the view as it is, shown whole.
    double redraw()
    {
        std::vector<double> redraws;
        for (int k = 0; k < Redraws; ++k)
            redraws.push_back(Ms([&] {
                if (form.doc().ProfileMode)
                    form.RedrawProfileView();
                else
                    form.RedrawSectionView();
                box->repaint();
            }));
        return Median(redraws);
    }

    struct Result {
        double move = 0, redraw = 0;
    };
    Result measure(bool held)
    {
        Result r;
        std::vector<double> moves;
        // The view as the tool found it, then the moves from there.
        r.redraw = redraw();
        for (int k = 0; k < Moves; ++k) {
            const QPoint at = path(k);
            moves.push_back(Ms([&] {
                send(QEvent::MouseMove, at, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
                // Shown as the event loop shows it: the pixels the move asked for.
                QApplication::processEvents();
            }));
        }
        r.move = Median(moves);
        return r;
    }

    TFORMA form;
    PaintBox* box = nullptr;

private:
    const GGrafika& m_drawing;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const GGrafika drawing = MakePlanDrawing(ElementCount, 400000.0, 225000.0, false);
    Bench b(drawing);
    const QPoint start = Bench::path(0) - QPoint(60, -40);

    struct Tool {
        const char* name;
        bool profile;
        bool held; // the moves drag with the left button
        std::function<void()> begin;
        bool timedRelease = false;
    };
    const Tool tools[] = {
        {"rod tool", false, false, [&] { b.menu("MenuOdcinkiWprowadz"); b.click(start); }},
        {"rod selection", false, false, [&] { b.menu("MENU_Odcinki_WyborCiagu"); }},
        {"line", false, false, [&] { b.snapOn(); b.button("TB_Linia"); b.click(start); }},
        {"polyline", false, false, [&] { b.snapOn(); b.button("TB_Polilinia"); b.click(start); }},
        {"rectangle", false, false, [&] { b.snapOn(); b.button("TB_Prostokat"); b.click(start); }},
        {"ellipse", false, false, [&] { b.snapOn(); b.button("TB_Elipsa"); b.click(start); }},
        {"polygon", false, false, [&] { b.snapOn(); b.button("TB_Wielobok"); b.click(start); }},
        {"arc", false, false, [&] { b.snapOn(); b.button("TB_Luk"); b.click(start); }},
        {"select hover", false, false, [&] { b.button("TOLP_TabZaznacz"); }},
        {"select frame", false, true, [&] { b.button("TOLP_TabZaznacz"); b.press(start); }},
        {"handle drag", false, true, [&] {
             b.button("TOLP_TabZaznacz");
             b.selectSome();
             b.form.RedrawSectionView();
             b.hover(b.selectedHandle());
             b.press(b.selectedHandle());
         }},
        {"move", false, true, [&] { b.selectSome(); b.button("TOLP_TabPrzesun"); b.press(start); }},
        {"move 100,000 selected", false, true,
         [&] { b.selectThird(); b.form.RedrawSectionView(); b.button("TOLP_TabPrzesun"); b.press(start); }, true},
        {"scale", false, true, [&] { b.selectSome(); b.button("TOLP_TabSkaluj"); b.press(start); }},
        {"rotate", false, true, [&] { b.selectSome(); b.button("TOLP_Obrot"); b.press(start); }},
        {"copy", false, false, [&] { b.selectSome(); b.form.RedrawSectionView(); b.button("TOLP_TabKopiuj"); }},
        {"reference level", false, false, [&] { b.snapOn(); b.menu("MenuWprRzWej"); }},
        {"terrain line", false, false, [&] { b.menu("MenuOdczytRzT"); }},
        {"distance zero", false, false, [&] { b.snapOn(); b.menu("MenuEdycja_UstalP0X"); }},
        {"crop", false, true, [&] { b.menu("MenuObetnijPodklad"); b.press(start); }},
        {"dynamic zoom", false, true, [&] { b.menu("MENU_Powiekszenie_Dynamiczne"); b.press(start); }},
        {"profile line", true, false, [&] { b.snapOn(); b.button("TB_Linia"); b.click(start); }},
        {"profile level annotation", true, false, [&] { b.form.doc().Profile.ToolMode = TToolMode::DepthAnnotation; }},
    };
    std::printf("background: %d elements, view %dx%d, fitted; medians of %d moves and %d redraws\n", ElementCount,
                ViewW, ViewH, Moves, Redraws);
    double worst = 0.0;
    std::string worstName;
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Tool& t : tools) {
        if (!QString::fromLatin1(t.name).contains(only))
            continue;
        b.reset(t.profile);
        t.begin();
        const Bench::Result r = b.measure(t.held);
        const double ratio = r.redraw > 0 ? r.move / r.redraw : 0.0;
        std::printf("%-26s move %7.2f ms, redraw %7.1f ms, move/redraw %.3f", (std::string(t.name) + ":").c_str(),
                    r.move, r.redraw, ratio);
        if (ratio > worst) {
            worst = ratio;
            worstName = t.name;
        }
        if (t.held) {
            const double release = Ms([&] {
                b.release(Bench::path(Moves - 1));
                QApplication::processEvents();
            });
            if (t.timedRelease) {
                const double after = b.redraw();
                std::printf(", release %7.1f ms, redraw after %7.1f ms, release/redraw %.3f", release, after,
                            after > 0 ? release / after : 0.0);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("tools: worst move/redraw %.3f (%s)\n", worst, worstName.c_str());
    return 0;
}
