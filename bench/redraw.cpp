// Redraw of a large background drawing: 100,000 and 300,000 lines, polylines,
// arcs and texts painted into a 1920 x 1080 picture three ways: the whole
// drawing fitted to the view, a view zoomed in to about 1 % of its area (both
// by the views' pass, in bands on every core, on threads kept between the
// redraws as a view keeps them), and a bare QPainter drawing the
// same segments and texts one by one on one thread with no model in between
// (no culling). Prints the times and "redraw N: fit/bare R1, zoomed/bare R2".
// Then the same drawing under the section view of the main window (offscreen
// unless a display is given): a mouse move of the rod tool during a stroke,
// shown on the paint box by the event loop (the part the move changed),
// against a full redraw of the view shown whole; prints, last, "move: M ms
// per move, move/redraw R". Before that, a project holding the first 65,536
// elements of the drawing is saved and opened in the window: "open: ... ms,
// P paints of the view".

#include "BenchDrawing.h"

#include "app/TFORMA.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "bench/BenchTiming.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"
#include "drawing/ParallelRun.h"
#include "drawing/TextMetrics.h"
#include "model/ProjectFile.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int ViewW = 1920;
constexpr int ViewH = 1080;
constexpr double S = DefaultSheetUnitsPerPixel;
constexpr int ElementCount = 100000;
constexpr double SheetW = 400000.0;
constexpr double SheetH = 225000.0;

QTransform viewTransform()
{
    return QTransform(1.0 / S, 0, 0, -1.0 / S, 0, nearest(ViewH * S) / S);
}

struct View {
    int xOffset, yOffset;
    double zoom;
};

// The primitives the bare painter draws, computed before the clock starts.
struct BareItem {
    QPen pen;
    std::vector<QLineF> lines;
    int text = -1; // index into the text list
};
struct BareText {
    QPointF topLeft;
    QFont font;
    QString text;
    QColor color;
    QColor back;
    double ascent, width, cell;
};

// The rod tool's move over the drawing in the main window, and a full redraw
// of the same view, each shown on the paint box: milliseconds per step.
struct MoveTimes {
    double move = 0.0;
    double redraw = 0.0;
    int moves = 0;
    std::size_t marks = 0;
};

MoveTimes measureRodToolMove(const GGrafika& drawing)
{
    TFORMA form;
    form.resize(ViewW + 80, ViewH + 160);
    form.show();
    QApplication::processEvents();
    PaintBox* box = form.MAPA_pbxMapa;
    box->resize(ViewW, ViewH);
    form.CreateViewBitmaps();
    Document& d = form.doc();
    d.Project.Background.Vector = drawing;
    d.Project.Background.HasVector = d.Project.Background.VectorShown = d.Project.Background.Shown = true;
    MENU_Powiekszenie_DopasujClick(form);
    auto send = [box](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    form.RunHandler(QStringLiteral("MenuOdcinkiWprowadzClick"));
    const QPoint start(300, ViewH - 300);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

    MoveTimes t;
    // A full redraw, shown: the drawing or the view changed.
    t.redraw = BestMs([&] {
        form.RedrawSectionView();
        box->repaint();
    });
    // The cursor sweeps right and up during the stroke.
    constexpr int Moves = 200;
    auto sweep = [&] {
        for (int i = 0; i < Moves; ++i) {
            send(QEvent::MouseMove, start + QPoint(400 + 3 * i, -2 * i), Qt::NoButton, Qt::NoButton);
            // Shown as the event loop shows it: the pixels the move asked for.
            QApplication::processEvents();
        }
    };
    sweep(); // the first move may paint the drawing for the stroke
    t.move = BestMs(sweep) / Moves;
    t.moves = Moves;
    t.marks = d.Session.RodJointMarks.Elements.size();
    return t;
}

// Opening a saved project of `count` background elements in the window.
struct OpenTimes {
    double open = 0.0;
    int paints = 0;
    qint64 bytes = 0;
};

OpenTimes measureOpen(const GGrafika& drawing, std::size_t count)
{
    OpenTimes t;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.kvx"));
    {
        Document d;
        d.Project.Background.Vector.Elements.assign(drawing.Elements.begin(),
                                            drawing.Elements.begin() + std::ptrdiff_t(count));
        d.Project.Background.HasVector = d.Project.Background.VectorShown = d.Project.Background.Shown = true;
        if (!WriteProjectFile(d, file))
            return t;
    }
    t.bytes = QFileInfo(file).size();
    TFORMA form;
    form.resize(ViewW + 80, ViewH + 160);
    form.show();
    QApplication::processEvents();
    form.MAPA_pbxMapa->resize(ViewW, ViewH);
    form.CreateViewBitmaps();
    const auto arrows = form.SectionPainters().moveArrows;
    int paints = 0;
    form.SectionPainters().moveArrows = [&](QPainter& p, const ViewPort& m, Document& d) {
        ++paints;
        arrows(p, m, d);
    };
    t.open = BestMs([&] {
        paints = 0;
        OpenProjectFile(form, file);
        form.MAPA_pbxMapa->repaint();
    });
    t.paints = paints;
    form.SectionPainters().moveArrows = arrows;
    return t;
}

// The model's redraws of the drawing, fitted and zoomed, against the bare
// single-threaded painter of the same segments and texts; prints the figures.
void measureRedraw(const GGrafika& g)
{
    const int sheetW = nearest(ViewW * S), sheetH = nearest(ViewH * S);

    // Fitted: the whole drawing in the view; zoomed: ten times closer, about 1 % of the area.
    const double fitZoom = std::min(sheetW / (g.Max.x - g.Min.x), sheetH / (g.Max.y - g.Min.y));
    const View fit{-nearest(fitZoom * g.Min.x), -nearest(fitZoom * g.Min.y), fitZoom};
    const double zz = fitZoom * 10.0;
    const View zoomed{-nearest(zz * g.Centre.x) + sheetW / 2, -nearest(zz * g.Centre.y) + sheetH / 2, zz};

    QImage image(ViewW, ViewH, QImage::Format_ARGB32_Premultiplied);
    ElementPaintSettings settings;

    // As a view paints: with its kept-picture rules and its threads, which
    // stay between its redraws.
    WorkCrew crew(PaintThreads() - 1);
    KeptPictureRules rules;
    rules.Crew = &crew;
    auto paintModel = [&](const View& v) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(viewTransform());
        return NarysujWidoczne(p, g, settings, v.xOffset, v.yOffset, sheetW, sheetH, v.zoom, &rules);
    };

    // Bare: the same segments and texts at the fitted mapping, pens and fonts ready.
    std::vector<BareItem> bare;
    std::vector<BareText> texts;
    bare.reserve(g.Elements.size());
    const CanvasMapping m{fit.xOffset, fit.yOffset, fit.zoom};
    QHash<QString, double> ratio;
    for (const GElement& e : g.Elements) {
        BareItem item;
        item.pen = QPen(ColorToGdiPlusColor(e.LineColor), nearest(e.LineWidth * S));
        item.pen.setCapStyle(Qt::FlatCap);
        if (e.LineStyle != lsSolid)
            item.pen.setDashPattern({15, 5});
        if (e.Kind == ekText) {
            const int h = nearest(fit.zoom * e.TextHeightReal);
            if (h > 10) {
                BareText t;
                t.topLeft = viewTransform().map(QPointF(m.map(e.Points[1])));
                t.font = QFont(SubstituteFontFamily(e.FontName));
                t.font.setPixelSize(std::max(1, nearest(h / S * 0.87)));
                const QFontMetricsF fm(t.font);
                t.text = e.Text;
                t.color = ColorToGdiPlusColor(e.LineColor);
                t.back = Qt::white;
                t.ascent = fm.ascent();
                t.cell = fm.ascent() + fm.descent();
                t.width = fm.horizontalAdvance(e.Text);
                item.text = int(texts.size());
                texts.push_back(t);
            }
        } else {
            for (size_t k = 1; k < e.Points.size(); ++k)
                item.lines.emplace_back(QPointF(m.map(e.Points[k - 1])), QPointF(m.map(e.Points[k])));
        }
        bare.push_back(std::move(item));
    }
    // Segments under the view transform set once, then the texts on the device.
    auto paintBare = [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(viewTransform());
        for (const BareItem& item : bare) {
            if (item.text < 0) {
                p.setPen(item.pen);
                p.drawLines(item.lines.data(), int(item.lines.size()));
            }
        }
        p.resetTransform();
        for (const BareText& t : texts) {
            p.fillRect(QRectF(t.topLeft, QSizeF(t.width, t.cell)), t.back);
            p.setFont(t.font);
            p.setPen(t.color);
            p.drawText(t.topLeft + QPointF(0, t.ascent), t.text);
        }
    };

    // The first zoomed paint renders the text pictures the later ones reuse.
    const double tZoomedCold = BestMs([&] { paintModel(zoomed); }, 1);
    paintModel(fit); // warm the font caches
    paintBare();
    const double tFit = BestMs([&] { paintModel(fit); });
    const int paintedFit = int(paintModel(fit).size());
    const double tZoomed = BestMs([&] { paintModel(zoomed); });
    const int paintedZoomed = int(paintModel(zoomed).size());
    const double tBare = BestMs(paintBare);

    std::printf("elements: %zu, view %dx%d, %d paint threads\n", g.Elements.size(), ViewW, ViewH, PaintThreads());
    std::printf("fit:    %8.1f ms (%d painted, zoom %.5f)\n", tFit, paintedFit, fit.zoom);
    std::printf("zoomed: %8.1f ms (%d painted, zoom %.5f; first paint %.1f ms)\n", tZoomed, paintedZoomed,
                zoomed.zoom, tZoomedCold);
    std::printf("bare:   %8.1f ms (%zu segment groups, %zu texts)\n", tBare, bare.size(), texts.size());
    std::printf("redraw %zu: fit/bare %.2f, zoomed/bare %.3f\n", g.Elements.size(), tFit / tBare, tZoomed / tBare);

}

} // namespace

int main(int argc, char** argv)
{
    // The main window needs a display; without one it is drawn offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GGrafika g = MakePlanDrawing(ElementCount, SheetW, SheetH, true);
    measureRedraw(g);
    measureRedraw(MakePlanDrawing(3 * ElementCount, SheetW, SheetH, true));

    constexpr std::size_t OpenCount = 65536;
    const OpenTimes ot = measureOpen(g, OpenCount);
    std::printf("open: %zu elements (%.1f MB project), %.0f ms, %d paints of the view\n", OpenCount,
                ot.bytes / 1e6, ot.open, ot.paints);

    const MoveTimes mt = measureRodToolMove(g);
    std::printf("window: full redraw shown %.1f ms; %d moves of the rod tool, %zu joint marks at the last\n",
                mt.redraw, mt.moves, mt.marks);
    std::printf("move: %.2f ms per move, move/redraw %.3f\n", mt.move, mt.move / mt.redraw);
    return 0;
}
