// Redraw of a large background drawing: 100,000 lines, polylines, arcs and
// texts painted into a 1920 x 1080 picture three ways: the whole drawing fitted
// to the view, a view zoomed in to about 1 % of its area, and a bare QPainter
// drawing the same segments and texts with no model in between (no culling).
// Prints the times and "redraw: fit/bare R1, zoomed/bare R2".
// Then the same drawing under the section view of the main window (offscreen
// unless a display is given): a mouse move of the rod tool during a stroke,
// shown on the paint box, against a full redraw of the view shown the same
// way; prints, last, "move: M ms per move, move/redraw R". Before that, a
// project holding the first 65,536 elements of the drawing is saved and
// opened in the window: "open: ... ms, P paints of the view".

#include "app/TFORMA.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "bench/BenchTiming.h"
#include "drawing/ElementPainter.h"
#include "drawing/Numbers.h"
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
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int ViewW = 1920;
constexpr int ViewH = 1080;
constexpr double S = DefaultSheetUnitsPerPixel;
constexpr int ElementCount = 100000;
constexpr double SheetW = 400000.0;
constexpr double SheetH = 225000.0;
constexpr int LayerRun = 40;

GGrafika makeDrawing()
{
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> ux(0.0, SheetW), uy(0.0, SheetH), unit(0.0, 1.0);
    // Sizes spread over two and a half decades, as in a plan: many small details, few long lines.
    auto size = [&] { return 100.0 * std::pow(200.0, unit(rng)); };
    const TColor palette[] = {0x000000, 0xFF0000, 0x008000, 0x0000FF, 0x808080, 0x800080};
    GGrafika g;
    g.Elements.reserve(ElementCount);
    for (int i = 0; i < ElementCount; ++i) {
        GElement e;
        e.Reset();
        // Entities come in runs of one layer (colour, width, line type), as CAD
        // files and converted PDF pages list them.
        const int layer = (i / LayerRun) % 23;
        e.LineColor = palette[layer % 6];
        e.LineWidth = layer % 7 == 0 ? 2 : 1;
        e.LineStyle = layer % 10 == 0 ? lsDash : lsSolid;
        e.FillAux = 100;
        const double x = ux(rng), y = uy(rng), s = size();
        const int kind = i % 20;
        if (kind < 6) {
            e.Kind = ekLine;
            const double a = unit(rng) * 2 * std::numbers::pi;
            e.Points = {{x, y}, {x + s * std::cos(a), y + s * std::sin(a)}};
        } else if (kind < 11) {
            e.Kind = ekPolyline;
            const int n = 3 + int(unit(rng) * 6);
            double px = x, py = y;
            for (int k = 0; k < n; ++k) {
                e.Points.push_back({px, py});
                px += s / n * (0.5 + unit(rng));
                py += s / n * (unit(rng) - 0.5);
            }
        } else if (kind < 15) {
            e.Kind = ekArc;
            const int n = 9 + int(unit(rng) * 16);
            const double a0 = unit(rng) * 360.0, span = 30.0 + unit(rng) * 300.0, r = s * 0.5;
            for (int k = 0; k < n; ++k) {
                const double a = (a0 + span * k / (n - 1)) * std::numbers::pi / 180.0;
                e.Points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
            }
            e.Centre = {x, y};
            e.ArcRadius = r;
        } else {
            e.Kind = ekText;
            e.Text = QStringLiteral("Ø110 PE  km %1").arg(i % 1000);
            // A drawing uses a handful of text heights (its text styles).
            static const double heights[] = {180, 250, 350, 500, 700, 1000, 1400, 2000};
            e.TextHeightReal = heights[int(unit(rng) * 8) % 8];
            e.TextHeight = nearest(e.TextHeightReal);
            const double w = e.TextHeightReal * 0.45 * e.Text.size();
            e.Points = {{x, y}, {x, y + e.TextHeight}, {x + w, y + e.TextHeight}, {x + w, y}};
        }
        e.UpdateBounds();
        g.Elements.push_back(std::move(e));
    }
    g.UstalMinMax();
    return g;
}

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
    d.Background.Vector = drawing;
    d.Background.HasVector = d.Background.VectorShown = d.Background.Shown = true;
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
            box->repaint();
        }
    };
    sweep(); // the first move may paint the drawing for the stroke
    t.move = BestMs(sweep) / Moves;
    t.moves = Moves;
    t.marks = d.RodJointMarks.Elements.size();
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
        d.Background.Vector.Elements.assign(drawing.Elements.begin(),
                                            drawing.Elements.begin() + std::ptrdiff_t(count));
        d.Background.HasVector = d.Background.VectorShown = d.Background.Shown = true;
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
    const auto arrows = SectionPainters().moveArrows;
    int paints = 0;
    SectionPainters().moveArrows = [&](QPainter& p, const ViewPort& m, Document& d) {
        ++paints;
        arrows(p, m, d);
    };
    t.open = BestMs([&] {
        paints = 0;
        OpenProjectFile(form, file);
        form.MAPA_pbxMapa->repaint();
    });
    t.paints = paints;
    SectionPainters().moveArrows = arrows;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    // The main window needs a display; without one it is drawn offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GGrafika g = makeDrawing();
    const int sheetW = nearest(ViewW * S), sheetH = nearest(ViewH * S);

    // Fitted: the whole drawing in the view; zoomed: ten times closer, about 1 % of the area.
    const double fitZoom = std::min(sheetW / (g.Max.x - g.Min.x), sheetH / (g.Max.y - g.Min.y));
    const View fit{-nearest(fitZoom * g.Min.x), -nearest(fitZoom * g.Min.y), fitZoom};
    const double zz = fitZoom * 10.0;
    const View zoomed{-nearest(zz * g.Centre.x) + sheetW / 2, -nearest(zz * g.Centre.y) + sheetH / 2, zz};

    QImage image(ViewW, ViewH, QImage::Format_ARGB32_Premultiplied);
    ElementPaintSettings settings;

    auto paintModel = [&](const View& v) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(viewTransform());
        NarysujWidoczne(p, g, settings, v.xOffset, v.yOffset, sheetW, sheetH, v.zoom);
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
    int paintedFit = 0;
    for (const GElement& e : g.Elements)
        paintedFit += e.Painted;
    const double tZoomed = BestMs([&] { paintModel(zoomed); });
    int paintedZoomed = 0;
    for (const GElement& e : g.Elements)
        paintedZoomed += e.Painted;
    const double tBare = BestMs(paintBare);

    std::printf("elements: %d, view %dx%d\n", ElementCount, ViewW, ViewH);
    std::printf("fit:    %8.1f ms (%d painted, zoom %.5f)\n", tFit, paintedFit, fit.zoom);
    std::printf("zoomed: %8.1f ms (%d painted, zoom %.5f; first paint %.1f ms)\n", tZoomed, paintedZoomed,
                zoomed.zoom, tZoomedCold);
    std::printf("bare:   %8.1f ms (%zu segment groups, %zu texts)\n", tBare, bare.size(), texts.size());
    std::printf("redraw: fit/bare %.2f, zoomed/bare %.3f\n", tFit / tBare, tZoomed / tBare);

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
