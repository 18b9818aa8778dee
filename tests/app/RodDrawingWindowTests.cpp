// The rod drawing, terrain, reference-level, distance-zero and crop tools
// driven by mouse events over the section view of the main window.

#include "app/panels/FloatingPanel.h"
#include "app/panels/ProfilePanel.h"
#include "app/NumericFieldFilter.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "app/commands/ImportCommands.h"
#include "app/Messages.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/RodCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/tools/RodDrawTool.h"
#include "app/tools/SnapSteps.h"
#include "app/TFORMA.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "model/RodChain.h"
#include "model/RodTool.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the paints of the background drawing while it lives.
struct BackgroundPaints {
    int count = 0;
    ViewPainters& painters;
    decltype(ViewPainters::drawing) real = painters.drawing;
    explicit BackgroundPaints(ViewPainters& p) : painters(p)
    {
        painters.drawing = [this](QPainter& p, const ViewPort& m, Document& doc, const GGrafika& g,
                                  KeptPictureRules* kept) {
            if (&g == &doc.Project.Background.Vector)
                ++count;
            return real(p, m, doc, g, kept);
        };
    }
    ~BackgroundPaints() { painters.drawing = real; }
    BackgroundPaints(const BackgroundPaints&) = delete;
    BackgroundPaints& operator=(const BackgroundPaints&) = delete;
};

class RodDrawingWindow : public WindowFixture {
protected:
    // A background with one horizontal terrain line at sheet y 700 and a text.
    void addBackground()
    {
        Document& d = form->doc();
        GElement line;
        line.Reset();
        line.Kind = ekPolyline;
        line.Points = {DPunkt{0, 700}, DPunkt{900, 700}, DPunkt{1800, 700}};
        line.UpdateBounds();
        d.Project.Background.Vector.Elements.push_back(line);
        d.Project.Background.HasVector = true;
        d.Project.Background.VectorShown = true;
        d.Project.Background.Shown = true;
    }

    // Rods drawn by the rod tool from one pixel to another; the tool stays.
    void drawRods(QPoint from, QPoint to)
    {
        run("MenuOdcinkiWprowadz");
        click(from.x(), from.y());
        hover(to.x(), to.y());
        click(to.x(), to.y());
    }

    // The rod tool's own values.
    const RodStroke& stroke() const
    {
        return form->MAPA->ToolOf<RodDrawTool>(TToolMode::DrawRods)->Stroke();
    }
    // Sheet y of a pixel row and sheet x of a pixel column at zoom 1 without scrolling.
    int sheetY(int py) const { return form->doc().SectionPort().fromPixel(0, py).sheetY; }
    int sheetX(int px) const { return form->doc().SectionPort().fromPixel(px, 0).sheetX; }

};

} // namespace

TEST_F(RodDrawingWindow, ReferenceTerrainAndThreeRodsByMouse)
{
    addBackground();
    Document& d = form->doc();

    // Reference level 100.00 at the row of pixel 200.
    run("MenuWprRzWej");
    EXPECT_EQ(d.Section.ToolMode, TToolMode::ReferenceLevel);
    FloatingPanel* refPanel = form->Panel(QStringLiteral("PanelRzWej"));
    EXPECT_FALSE(refPanel->isHidden());
    auto* level = child<QLineEdit>("LE_RzedWej");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text(), QStringLiteral("0.00"));
    level->setText(QStringLiteral("100,00"));
    click(50, 200);
    EXPECT_DOUBLE_EQ(d.Project.ReferenceElevation, 100.0);
    EXPECT_DOUBLE_EQ(d.Project.ReferenceY, double(sheetY(200)));
    EXPECT_TRUE(refPanel->isHidden());
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);

    // The terrain line: hover, click, "Gotowe".
    run("MenuOdczytRzT");
    EXPECT_EQ(d.Section.ToolMode, TToolMode::TerrainLine);
    EXPECT_FALSE(form->Panel(QStringLiteral("PanelRzT"))->isHidden());
    const int lineRow = 102;  // sheet y 701, within the band of the line
    ASSERT_LE(std::abs(sheetY(lineRow) - 700), 2);
    hover(400, lineRow);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].State, esHovered);
    click(400, lineRow);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].State, esSelected);
    child<QPushButton>("RzT_Gotowe")->click();
    EXPECT_TRUE(d.Project.TerrainDefined);
    ASSERT_EQ(d.Project.TerrainDrawing.Elements.size(), 1u);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].State, esNormal);

    // Three rods: press, move 128 px right and 9 px up, press.
    run("MenuOdcinkiWprowadz");
    EXPECT_EQ(d.Section.ToolMode, TToolMode::DrawRods);
    EXPECT_EQ(box->cursorIndex(), RodToolCursor);
    EXPECT_FALSE(form->Panel(QStringLiteral("PanelNach"))->isHidden());
    EXPECT_TRUE(form->StatusText(0).startsWith(QStringLiteral("POMOC: ")));
    click(100, 250);
    hover(228, 241);
    EXPECT_EQ(stroke().PendingRodCount, 3);
    EXPECT_EQ(d.Session.RodJointMarks.Elements.size(), 4u);
    EXPECT_GT(box->overlayCount(), 0);  // the inclination label at the cursor
    EXPECT_TRUE(form->StatusText(4).isEmpty());
    click(228, 241);
    ASSERT_EQ(d.Project.DesignRods.size(), 3u);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::DrawRods);
    EXPECT_TRUE(d.Session.RodJointMarks.Elements.empty());

    // By hand: the entry at sheet y 353 lies (471 - 353) sheet units below the
    // reference; each rod of slope -1.4 % rises v and advances h.
    const int x0 = sheetX(100), y0 = sheetY(250);
    ASSERT_EQ(y0, 353);
    const double E = 100.0 - (sheetY(200) - y0) * 100 / 10000.0;
    const double t = 0.014;
    const double h = 4.6 / std::sqrt(1 + t * t), v = 4.6 / std::sqrt(1 + 1 / (t * t));
    const double terrain = (700 - y0) * 100 / 10000.0 + E;
    EXPECT_NEAR(d.Settings.DesignEntryElevation, 98.82, 1e-9);
    const int dxs[] = {0, 92, 184, 276}, dys[] = {0, 6, 13, 19};
    for (int k = 0; k < 3; ++k) {
        const TOdcinek& rod = *d.Project.DesignRods[k];
        EXPECT_EQ(rod.Number, k + 1);
        EXPECT_DOUBLE_EQ(rod.Slope, -1.4);
        EXPECT_EQ(rod.StartNode.X, x0 + dxs[k]);
        EXPECT_EQ(rod.EndNode.X, x0 + dxs[k + 1]);
        EXPECT_EQ(rod.EndNode.Y, y0 + dys[k + 1]);
        for (int end : {0, 1}) {
            const TWezel& n = end ? rod.EndNode : rod.StartNode;
            const int j = k + end;
            EXPECT_NEAR(n.Distance, j * h, 1e-9) << k << end;
            EXPECT_NEAR(n.RodElevation, E + j * v, 1e-9) << k << end;
            EXPECT_NEAR(n.DepthBelowEntry, -j * v, 1e-9) << k << end;
            EXPECT_NEAR(n.TerrainElevation, terrain, 1e-9) << k << end;
            EXPECT_NEAR(n.DepthBelowTerrain, terrain - E - j * v, 1e-9) << k << end;
        }
    }
}

TEST_F(RodDrawingWindow, PanSuspendsTheStrokeAndGivesTheToolBack)
{
    run("MenuOdcinkiWprowadz");
    Document& d = form->doc();
    click(100, 250);
    hover(228, 241);
    mouse(QEvent::MouseButtonPress, 300, 300, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::Pan);
    EXPECT_EQ(box->cursorIndex(), 1);
    mouse(QEvent::MouseMove, 320, 290, Qt::NoButton, Qt::RightButton);
    EXPECT_NE(d.Section.ScrollX, 0);
    // No hover step while panning: the stroke keeps its marks.
    EXPECT_EQ(d.Session.RodJointMarks.Elements.size(), 4u);
    mouse(QEvent::MouseButtonRelease, 320, 290, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::DrawRods);
    EXPECT_EQ(box->cursorIndex(), RodToolCursor);
    EXPECT_EQ(form->MAPA->Input().ClickCount, 1);
    EXPECT_TRUE(d.Scratch.CurrentRod.Active);
}

// Whatever the view does between the two presses, a stroke follows the
// cursor in sheet units. A stroke continued from a chain's end and moved to
// one pixel, then the view changed: at once (no move) it lies as a stroke
// begun after the change would toward the cursor's pixel, with the same
// inclination, bend radius, label and status; so after the next move; and
// the second press lays the rods on that stroke's joints, toward the cursor.
TEST_F(RodDrawingWindow, AStrokeFollowsTheCursorWhateverTheViewDoes)
{
    Document& d = form->doc();
    drawRods(QPoint(330, 230), QPoint(372, 228));
    ASSERT_EQ(d.Project.DesignRods.size(), 1u);
    const IntPoint chainEnd = d.Project.DesignRods.back()->EndNode.Position();
    const QPoint q(470, 214), c(600, 170);
    const QPoint panTo(340, 280);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(q), box->mapToGlobal(QPointF(q)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
    };
    auto pan = [&](Qt::MouseButton button) {
        mouse(QEvent::MouseButtonPress, 300, 300, button, button);
        mouse(QEvent::MouseMove, 320, 290, Qt::NoButton, button);
        mouse(QEvent::MouseMove, panTo.x(), panTo.y(), Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, panTo.x(), panTo.y(), button, Qt::NoButton);
    };
    const struct {
        const char* name;
        std::function<void()> change;
        QPoint cursorAfter;  // where the cursor is once the view has changed
    } cases[] = {
        {"wheel in", [&] { wheel(120); }, q},
        {"wheel out", [&] { wheel(-120); }, q},
        {"Powiększ", [&] { run("MENU_Powiekszenie_Powieksz"); }, q},
        {"Pomniejsz", [&] { run("MENU_Powiekszenie_Pomniejsz"); }, q},
        {"zoom list, 200%",
         [&] {
             form->TOLM_cmbZoom->setCurrentIndex(11);
             ASSERT_TRUE(form->RunHandler(QStringLiteral("TOLM_cmbZoomClick")));
         },
         q},
        {"Dopasuj do okna", [&] { run("MENU_Powiekszenie_Dopasuj"); }, q},
        {"pan, right button", [&] { pan(Qt::RightButton); }, panTo},
        {"pan, middle button", [&] { pan(Qt::MiddleButton); }, panTo},
        {"Powiększ, then a pan", [&] { run("MENU_Powiekszenie_Powieksz"); pan(Qt::RightButton); }, panTo},
        {"horizontal scroll bar", [&] { form->MAPA_scbPoz->setValue(form->MAPA_scbPoz->value() + 60); }, q},
        {"vertical scroll bar", [&] { form->MAPA_scbPio->setValue(form->MAPA_scbPio->value() + 60); }, q},
    };
    // What the stroke shows: its joints, inclination, bend radius, label and status.
    auto shown = [&] {
        std::string t = "N=" + std::to_string(stroke().PendingRodCount) + " joints";
        for (const GElement& mark : d.Session.RodJointMarks.Elements)
            t += " " + std::to_string(nearest(mark.Centre.x)) + "," + std::to_string(nearest(mark.Centre.y));
        t += " slope=" + QString::number(d.Scratch.CurrentRod.Slope, 'g', 17).toStdString();
        t += " stroke=" + QString::number(stroke().StrokeSlope, 'g', 17).toStdString();
        t += " R=" + QString::number(stroke().BendRadius, 'g', 17).toStdString();
        t += " label=" + std::to_string(box->overlayCount());
        t += " status3=" + form->StatusText(3).toStdString() + " status4=" + form->StatusText(4).toStdString();
        return t;
    };
    // The view as at the start, the tool anew, then a stroke from the chain's end.
    auto restart = [&] {
        d.Project.DesignRods.resize(1);
        RecalcRodChain(d);
        run("MENU_Powiekszenie_Oryginalne");
        run("MenuOdcinkiWprowadz");
    };
    auto startStroke = [&] {
        const QPoint e = d.SectionPort().elementToPixel(chainEnd.x, chainEnd.y);
        click(e.x(), e.y());
        ASSERT_EQ(form->MAPA->Input().ClickCount, 1);
        ASSERT_EQ(d.Scratch.CurrentRod.StartNode.Position(), chainEnd);
    };

    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A stroke begun before the change.
        restart();
        startStroke();
        hover(q.x(), q.y());
        const std::string before = shown();
        k.change();
        const ViewPort changed = d.SectionPort();
        const std::string atOnce = shown();
        EXPECT_NE(atOnce, before);
        hover(c.x(), c.y());
        const std::string afterMove = shown();
        click(c.x(), c.y());
        ASSERT_EQ(form->MAPA->Input().ClickCount, 0);
        const int added = int(d.Project.DesignRods.size()) - 1;
        std::vector<IntPoint> laid;
        for (int i = 1; i <= added; ++i) {
            const TOdcinek& rod = *d.Project.DesignRods[std::size_t(i)];
            if (i == 1)
                laid.push_back(rod.StartNode.Position());
            else
                EXPECT_EQ(rod.StartNode.Position(), laid.back());
            laid.push_back(rod.EndNode.Position());
        }
        const IntPoint end = d.Project.DesignRods.back()->EndNode.Position();

        // A stroke begun in the view as the change left it.
        restart();
        d.Section.TakeZoomAndScroll(changed);
        form->RedrawSectionView();
        ASSERT_TRUE(d.SectionPort() == changed);
        startStroke();
        hover(k.cursorAfter.x(), k.cursorAfter.y());
        EXPECT_EQ(shown(), atOnce);
        hover(c.x(), c.y());
        EXPECT_EQ(shown(), afterMove);
        std::vector<IntPoint> joints;
        for (const GElement& mark : d.Session.RodJointMarks.Elements)
            joints.push_back({nearest(mark.Centre.x), nearest(mark.Centre.y)});
        EXPECT_EQ(laid, joints);

        // The rods run toward the cursor's sheet point, in real proportions,
        // as many whole rods as reach it.
        const MousePosition cursor = changed.fromPixel(c.x(), c.y());
        const double h = d.Settings.HorizontalScale / 10000, v = d.Settings.VerticalScale / 10000;
        const double toCursor = std::atan2((cursor.elemY - chainEnd.y) * v, (cursor.elemX - chainEnd.x) * h);
        const double laidAngle = std::atan2((end.y - chainEnd.y) * v, (end.x - chainEnd.x) * h);
        EXPECT_NEAR(laidAngle, toCursor, 0.01);
        const double reach = std::hypot((cursor.elemY - chainEnd.y) * v, (cursor.elemX - chainEnd.x) * h);
        const double rod = d.Settings.RodLength;
        EXPECT_LT(reach, (added + 1) * rod);
        EXPECT_TRUE(added == 1 || added * rod <= reach) << added << " rods for " << reach << " m";
    }
}

TEST_F(RodDrawingWindow, RefusalsAndTheBendRadiusPanel)
{
    Document& d = form->doc();
    d.Settings.CurrentLayer = 2;
    run("MenuOdcinkiWprowadz");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("Żerdzie można rysować tylko na warstwie Projekt i Korekta.")));
    EXPECT_NE(d.Section.ToolMode, TToolMode::DrawRods);

    d.Settings.CurrentLayer = 0;
    run("MenuOdcinkiWprowadz");
    auto* impose = child<QCheckBox>("ChB_NarzNach");
    auto* slope = child<QLineEdit>("LE_NachNarz");
    ASSERT_TRUE(impose && slope);
    impose->setChecked(true);
    slope->setText(QStringLiteral("0"));
    click(100, 250);
    hover(200, 240);
    click(200, 240);
    ASSERT_EQ(d.Project.DesignRods.size(), 2u);

    // An imposed inclination that is not a number: reported, and the press does nothing.
    slope->setText(QStringLiteral("1-2"));
    click(300, 240);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QString::fromUtf8("\"1-2\" nie jest poprawną liczbą."));
    EXPECT_EQ(form->MAPA->Input().ClickCount, 0);
    EXPECT_EQ(d.Project.DesignRods.size(), 2u);
    messages.removeLast();
    slope->setText(QStringLiteral("0"));

    // A click on the joint is refused with its message.
    const TWezel& joint = d.Project.DesignRods[1]->StartNode;
    const QPoint jp = form->doc().SectionPort().elementToPixel(joint.X, joint.Y);
    click(jp.x(), jp.y());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QString::fromUtf8("Żerdź można połączyć tylko z końcem innej żerdzi!"));
    EXPECT_EQ(form->MAPA->Input().ClickCount, 0);

    // Continuing the free end 30 % down: too small a bend radius.
    const TWezel& end = d.Project.DesignRods[1]->EndNode;
    const QPoint ep = form->doc().SectionPort().elementToPixel(end.X, end.Y);
    slope->setText(QStringLiteral("-30"));
    click(ep.x(), ep.y());
    hover(ep.x() + 100, ep.y() + 40);
    EXPECT_EQ(form->StatusText(4), QString::fromUtf8("Zbyt mały promień gięcia!"));
    slope->setText(QStringLiteral("0"));
    // A straight continuation shows that the rod runs straight, never "inf", never red.
    click(ep.x() + 100, ep.y() + 40);
    const TWezel& end2 = d.Project.DesignRods.back()->EndNode;
    const QPoint ep2 = form->doc().SectionPort().elementToPixel(end2.X, end2.Y);
    d.Project.DesignRods.back()->Slope = 0.0;
    click(ep2.x(), ep2.y());
    hover(ep2.x() + 100, ep2.y() - 1);
    EXPECT_EQ(form->StatusText(4), QString::fromUtf8("Promień gięcia żerdzi: ∞"));
    EXPECT_TRUE(std::isinf(stroke().BendRadius));
}

// The help line names the tool in use: each start shows its own help or
// empties the line, and panel 4's bend radius goes with the stroke or the
// rod tool. Every case starts from a rod stroke under way after a first rod,
// so that both panels hold the rod tool's texts.
TEST_F(RodDrawingWindow, TheHelpLineBelongsToTheToolInUse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString project = dir.filePath(QStringLiteral("help.kvx"));
    ASSERT_TRUE(SaveProjectFile(*form, project));
    const QString rodHelp = FixedText(Messages::RodToolHelp);
    struct Case {
        const char* name;
        std::function<void()> act;
        QString help;  // panel 0 afterwards
        bool stroke;   // the stroke is still open (panel 4 may hold its radius)
    };
    auto runItem = [this](const char* item) { return [this, item] { run(item); }; };
    const Case cases[] = {
        {"reference level", runItem("MenuWprRzWej"), QString(), false},
        {"rod mover", runItem("MenuPrzesun"), QString(), false},
        {"terrain line", runItem("MenuOdczytRzT"), QString(), false},
        {"execution table", runItem("MenuRealizacja"), QString(), false},
        {"rod selection", runItem("MENU_Odcinki_WyborCiagu"), FixedText(Messages::SelectRodsHelp), false},
        {"point parameters", runItem("MenuStudnieParam"), FixedText(Messages::PointParametersHelp), false},
        {"dynamic zoom", runItem("MENU_Powiekszenie_Dynamiczne"), FixedText(Messages::DynamicZoomHelp), false},
        {"crop", runItem("MenuObetnijPodklad"), FixedText(Messages::CropHelp), false},
        {"New", runItem("MENU_Plik_NowyProjekt"), QString(), false},
        {"Open", [&] { ASSERT_TRUE(OpenProjectFile(*form, project)); }, QString(), false},
        {"the stroke ends", [this] { click(500, 260); }, rodHelp, false},
        // The zero of the distance axis has no help; after its pick the rod tool's is back.
        {"distance zero", runItem("MenuEdycja_UstalP0X"), QString(), true},
        {"distance zero picked", [this] { run("MenuEdycja_UstalP0X"); click(20, 20); }, rodHelp, true},
        {"profile", runItem("MenuGenProfil"), QString(), false},
        {"profile closed", [this] {
             run("MenuGenProfil");
             run("MENU_Powiekszenie_Dynamiczne");
             ASSERT_EQ(form->StatusText(0), FixedText(Messages::DynamicZoomHelp));
             form->PanelProfil->CloseProfileButton()->click();
         }, QString(), false},
        {"Z punktów", [this] {
             run("MenuGenProfil");
             run("MENU_Powiekszenie_Dynamiczne");
             form->PanelProfil->LevelAtPoint()->setChecked(true);
         }, QString(), false},
    };
    Document& d = form->doc();
    // New drops the rods of the case before without saving them.
    answer = QMessageBox::No;
    for (const Case& c : cases) {
        if (d.ProfileMode)
            form->PanelProfil->CloseProfileButton()->click();
        addBackground();
        run("MENU_Plik_NowyProjekt");
        addBackground();
        drawRods(QPoint(100, 300), QPoint(200, 290));
        const TWezel& end = d.Project.DesignRods.back()->EndNode;
        const QPoint ep = d.SectionPort().elementToPixel(end.X, end.Y);
        click(ep.x(), ep.y());
        hover(500, 260);
        ASSERT_EQ(form->StatusText(0), rodHelp) << c.name;
        ASSERT_TRUE(form->StatusText(4).startsWith(QString::fromUtf8("Promień gięcia żerdzi: "))) << c.name;
        c.act();
        EXPECT_EQ(form->StatusText(0), c.help) << c.name;
        if (!c.stroke)
            EXPECT_EQ(form->StatusText(4), QString()) << c.name;
    }
}

// Esc during a stroke deselects but leaves the stroke open: the screen goes
// on showing it, rod, joint marks and label as before, and it follows the
// cursor after. With no stroke open, Esc shows no rod tool marks at all.
TEST_F(RodDrawingWindow, EscDuringAStrokeLeavesItShownAndFollowing)
{
    addBackground();
    Document& d = form->doc();
    drawRods(QPoint(100, 300), QPoint(200, 290));
    const std::size_t chain = d.Project.DesignRods.size();
    const TWezel& end = d.Project.DesignRods.back()->EndNode;
    const QPoint ep = d.SectionPort().elementToPixel(end.X, end.Y);
    struct Case {
        const char* name;
        bool strokeOpen;
        bool rodSelected;  // a rod selected before Esc: the Esc deselects it
    };
    const Case cases[] = {{"stroke open", true, false},
                          {"stroke open, a rod selected", true, true},
                          {"no stroke", false, false}};
    for (const Case& c : cases) {
        if (c.strokeOpen) {
            click(ep.x(), ep.y());
            hover(450, 330);
            ASSERT_EQ(box->overlayCount(), 1) << c.name;  // the label
        }
        const QImage before = box->grab().toImage();
        const std::size_t marks = d.Session.RodJointMarks.Elements.size();
        const QString status4 = form->StatusText(4);
        d.Project.DesignRods.front()->Selected = c.rodSelected;
        form->FormKeyDown(Qt::Key_Escape);
        EXPECT_FALSE(d.Project.DesignRods.front()->Selected) << c.name;
        EXPECT_EQ(form->MAPA->Input().ClickCount, c.strokeOpen ? 1 : 0) << c.name;
        EXPECT_EQ(d.Scratch.CurrentRod.Active, c.strokeOpen) << c.name;
        EXPECT_EQ(d.Session.RodJointMarks.Elements.size(), marks) << c.name;
        EXPECT_EQ(box->overlayCount(), c.strokeOpen ? 1 : 0) << c.name;
        EXPECT_EQ(form->StatusText(4), status4) << c.name;
        if (!c.rodSelected)
            EXPECT_TRUE(box->grab().toImage() == before) << c.name;
        if (!c.strokeOpen)
            continue;
        // And it goes on following the cursor.
        hover(600, 340);
        EXPECT_GT(d.Session.RodJointMarks.Elements.size(), marks) << c.name;
        EXPECT_TRUE(d.Scratch.CurrentRod.Active) << c.name;
        EXPECT_EQ(box->overlayCount(), 1) << c.name;
        click(600, 340);  // ends the stroke
        d.Project.DesignRods.resize(chain);
        form->RedrawSectionView();
    }
}

TEST_F(RodDrawingWindow, DistanceZeroAndSnapPreviewsLeaveTheValuesAlone)
{
    addBackground();
    form->RedrawSectionView();  // what the hit tests see is what the view painted
    Document& d = form->doc();
    d.Settings.SnapEnabled = true;
    d.Project.ReferenceY = 5;
    run("MenuEdycja_UstalP0X");
    EXPECT_EQ(d.Section.ToolMode, TToolMode::DistanceZero);
    EXPECT_EQ(box->cursorIndex(), DistanceZeroCursor);
    // Resting on the line's middle vertex marks it, but moves nothing yet.
    const QPoint vp = form->doc().SectionPort().elementToPixel(900, 700);
    hover(vp.x(), vp.y());
    EXPECT_DOUBLE_EQ(form->MAPA->Input().SnapPoint.x, 900.0);
    EXPECT_DOUBLE_EQ(d.Settings.AxisZeroX, 0.0);
    EXPECT_GT(box->overlayCount(), 0);
    click(vp.x() + 2, vp.y());
    EXPECT_DOUBLE_EQ(d.Settings.AxisZeroX, 900.0);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);

    run("MenuWprRzWej");
    hover(vp.x(), vp.y());
    EXPECT_DOUBLE_EQ(d.Project.ReferenceY, 5.0);
    // A level that is not a number is reported, changes nothing and keeps the tool.
    child<QLineEdit>("LE_RzedWej")->setText(QStringLiteral("-"));
    const qsizetype before = messages.size();
    click(vp.x(), vp.y());
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), QString::fromUtf8("\"-\" nie jest poprawną liczbą."));
    EXPECT_DOUBLE_EQ(d.Project.ReferenceY, 5.0);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::ReferenceLevel);
    child<QLineEdit>("LE_RzedWej")->setText(QStringLiteral("12.5"));
    click(vp.x(), vp.y());
    EXPECT_DOUBLE_EQ(d.Project.ReferenceY, 700.0);
    EXPECT_DOUBLE_EQ(d.Project.ReferenceElevation, 12.5);
}

TEST_F(RodDrawingWindow, SnapSearchShowsTheHandlesOfTheLastElementUnderTheCursor)
{
    addBackground();
    Document& d = form->doc();
    // A second line crossing the first at (600, 700), away from every handle.
    GElement cross;
    cross.Reset();
    cross.Kind = ekLine;
    cross.Points = {DPunkt{600, 400}, DPunkt{600, 900}};
    cross.UpdateBounds();
    d.Project.Background.Vector.Elements.push_back(cross);
    d.Settings.SnapEnabled = true;
    form->RedrawSectionView();
    auto greenAround = [&](double x, double y) {
        const QImage shot = box->grab().toImage();
        const QPoint c = form->doc().SectionPort().elementToPixel(x, y);
        for (int py = c.y() - 6; py <= c.y() + 6; ++py)
            for (int px = c.x() - 6; px <= c.x() + 6; ++px)
                if (shot.valid(px, py) && shot.pixelColor(px, py) == QColor(0x00, 0x80, 0x00))
                    return true;
        return false;
    };
    ViewMouse m;
    const QPoint at = form->doc().SectionPort().elementToPixel(600, 700);
    m.x = at.x();
    m.y = at.y();
    m.pos = form->doc().SectionPort().fromPixel(m.x, m.y);
    ToolContext c(*form->MAPA);
    SnapSearchStep(c, m);
    // The crossing line's end handles show; the first line's middle handle does not.
    EXPECT_TRUE(greenAround(600, 900));
    EXPECT_FALSE(greenAround(900, 700));
}

TEST_F(RodDrawingWindow, CropNeedsADragAndScrollsAtTheEdges)
{
    addBackground();
    Document& d = form->doc();
    d.Section.ToolMode = TToolMode::Crop;
    // A release without a drag crops nothing.
    click(100, 100);
    EXPECT_EQ(d.Project.Background.Vector.Elements.size(), 1u);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::Crop);
    EXPECT_TRUE(d.Session.BackgroundUndo.Imported.empty());

    // Dragging to the right edge scrolls 50 positions per move.
    mouse(QEvent::MouseButtonPress, 10, 10, Qt::LeftButton, Qt::LeftButton);
    const int before = form->MAPA_scbPoz->value();
    mouse(QEvent::MouseMove, form->MAPA->width() - 10, 200, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(form->MAPA_scbPoz->value(), before + 50);
    EXPECT_EQ(form->MAPA_scbPio->value(), 0);
    mouse(QEvent::MouseMove, 400, 300, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 400, 300, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(d.Session.BackgroundUndo.Imported.size(), 1u);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
    EXPECT_EQ(d.Section.ScrollX, 0);
    EXPECT_FALSE(d.Scratch.SelectionVisible);
}

TEST_F(RodDrawingWindow, TerrainCommandsWithoutAndWithALine)
{
    Document& d = form->doc();
    run("MenuOdczytRzT");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Najpierw importuj podkład!"));
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);

    addBackground();
    run("MenuOdczytRzT");
    // The terrain pick hovers only with no key held; Ctrl is for the one-pick tools.
    hover(400, 102, Qt::ControlModifier);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].State, esNormal);
    hover(400, 102);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].State, esHovered);
    click(400, 102);
    // "×" hides the panel only; the pick goes on.
    form->findChild<QToolButton*>(QStringLiteral("RzT_Pasek_Zamknij"))->click();
    EXPECT_TRUE(form->Panel(QStringLiteral("PanelRzT"))->isHidden());
    EXPECT_EQ(d.Section.ToolMode, TToolMode::TerrainLine);
    child<QPushButton>("RzT_Gotowe")->click();
    ASSERT_TRUE(d.Project.TerrainDefined);

    // With a line the command only re-reads the elevations.
    auto rod = std::make_unique<TOdcinek>();
    rod->Number = 1;
    rod->StartNode.X = 100;
    rod->StartNode.Y = 600;
    rod->EndNode.X = 192;
    rod->EndNode.Y = 600;
    d.Project.DesignRods.push_back(std::move(rod));
    RecalcRodChain(d);
    run("MenuOdczytRzT");
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
    EXPECT_TRUE(form->Panel(QStringLiteral("PanelRzT"))->isHidden());
    // The entry at sheet y 600 lies at 6 m, the line 100 sheet units above it.
    EXPECT_NEAR(d.Project.DesignRods[0]->EndNode.TerrainElevation, 6.0 + 100 * 100 / 10000.0, 1e-12);

    run("MenuCofnijRzT");
    EXPECT_FALSE(d.Project.TerrainDefined);
    EXPECT_TRUE(d.Project.TerrainDrawing.Elements.empty());
    EXPECT_EQ(d.Project.DesignRods[0]->EndNode.TerrainElevation, 0.0);
}

TEST_F(RodDrawingWindow, DynamicZoomKeepsTheCentreAndMeasuresFollowTheCheck)
{
    Document& d = form->doc();
    d.Section.ToolMode = TToolMode::DynamicZoom;
    const int cx = d.Section.Size.sheetWidth / 2, cy = d.Section.Size.sheetHeight / 2;
    mouse(QEvent::MouseButtonPress, 400, 200, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, 410, 200, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(d.Section.Zoom, 1.1);
    EXPECT_EQ(d.Section.ScrollX, cx - nearest(cx * 1.1));
    EXPECT_EQ(d.Section.ScrollY, cy - nearest(cy * 1.1));
    mouse(QEvent::MouseMove, 400, 200, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(d.Section.Zoom, 0.85, 1e-12);  // the step above 1 is 0.25
    mouse(QEvent::MouseButtonRelease, 400, 200, Qt::LeftButton, Qt::NoButton);

    ViewMouse m;
    m.x = 100;
    m.y = 100;
    box->showPicture(form->MAPA->Bitmap());
    ToolContext c(*form->MAPA);
    DrawCursorMeasures(c, m, 200, 100, MeasureSide::Left);
    EXPECT_EQ(box->overlayCount(), 2);
    run("MenuEdycjaPokazujM");
    box->showPicture(form->MAPA->Bitmap());
    DrawCursorMeasures(c, m, 200, 100, MeasureSide::Left);
    EXPECT_EQ(box->overlayCount(), 0);
}

TEST_F(RodDrawingWindow, ShiftOrAltMovesRunNoHoverStep)
{
    run("MenuOdcinkiWprowadz");
    Document& d = form->doc();
    click(100, 250);
    hover(228, 241);
    ASSERT_EQ(stroke().PendingRodCount, 3);
    hover(400, 200, Qt::ShiftModifier);
    hover(400, 200, Qt::AltModifier);
    // The rod tool also ignores Ctrl; the stroke stays where it was.
    hover(400, 200, Qt::ControlModifier);
    EXPECT_EQ(stroke().PendingRodCount, 3);
    EXPECT_EQ(d.Session.RodJointMarks.Elements.size(), 4u);
    // The position display follows every move.
    EXPECT_TRUE(form->StatusText(3).startsWith(QStringLiteral("X: ")));
}

TEST_F(RodDrawingWindow, NumericFieldsOfTheTools)
{
    struct Row {
        const char* typed;
        const char* text;
        NumericKey expected;
    };
    const Row rows[] = {
        {"7", "", NumericKey::Accept},   {",", "1", NumericKey::Separator}, {".", "1", NumericKey::Separator},
        {",", "1.5", NumericKey::Drop},  {"-", "", NumericKey::Accept},     {"a", "", NumericKey::Drop},
        {"\r", "", NumericKey::Enter},   {"\b", "", NumericKey::Accept},    {"\x16", "", NumericKey::Drop},
        {"", "", NumericKey::Accept},    {"e", "1", NumericKey::Drop},      {"\t", "1", NumericKey::Accept},
        {"\x1b", "", NumericKey::Drop},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ClassifyNumericKey(QString::fromLatin1(r.typed), QString::fromLatin1(r.text), true), r.expected)
            << r.typed;
    EXPECT_EQ(ClassifyNumericKey(QStringLiteral("-"), QString(), false), NumericKey::Drop);

    run("MenuWprRzWej");
    auto* field = child<QLineEdit>("LE_RzedWej");
    field->clear();
    field->setFocus();
    for (QChar c : QStringLiteral("12,5x,6-")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->text(), QStringLiteral("12.56-"));
}

// The joint marks of a stroke never finished go when the rod tool is left,
// and with New and an import, also while the stroke waits under the pick of
// the distance zero; a small drawing imported after them is fitted by its own
// extents.
TEST_F(RodDrawingWindow, AnUnfinishedStrokeGoesWithTheTool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath(QStringLiteral("small.dxf"));
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n4\n21\n3\n0\nENDSEC\n0\nEOF\n");
    }
    desktop().backgroundFile = [small](QWidget*) { return small; };
    // An empty project to open.
    const QString project = dir.filePath(QStringLiteral("empty.kvx"));
    ASSERT_TRUE(SaveProjectFile(*form, project));
    struct Way {
        const char* name;
        const char* item;  // menu item run after the stroke was begun; null: Open
        bool overPick = false;  // the zero's pick begun first, the rod tool waiting
    };
    const Way ways[] = {
        {"another tool", "MenuWprRzWej"},
        {"dynamic zoom", "MENU_Powiekszenie_Dynamiczne"},
        {"New", "MENU_Plik_NowyProjekt"},
        {"Open", nullptr},
        {"import", "MenuPlikImportujMape"},
        {"another tool over a pick", "MenuWprRzWej", true},
        {"import over a pick", "MenuPlikImportujMape", true},
    };
    Document& d = form->doc();
    for (const Way& w : ways) {
        run("MenuOdcinkiWprowadz");
        click(50, 350);
        hover(700, 60);  // a long stroke, its marks far beyond the small drawing
        ASSERT_GT(d.Session.RodJointMarks.Elements.size(), 2u) << w.name;
        ASSERT_TRUE(d.Scratch.CurrentRod.Active) << w.name;
        if (w.overPick) {
            run("MenuEdycja_UstalP0X");
            ASSERT_EQ(d.Section.ToolMode, TToolMode::DistanceZero) << w.name;
        }
        if (w.item)
            run(w.item);
        else
            ASSERT_TRUE(OpenProjectFile(*form, project));
        EXPECT_TRUE(d.Session.RodJointMarks.Elements.empty()) << w.name;
        EXPECT_FALSE(d.Scratch.CurrentRod.Active) << w.name;
        EXPECT_EQ(form->MAPA->Input().ClickCount, 0) << w.name;
        EXPECT_EQ(d.Section.ToolMode == TToolMode::DrawRods, false) << w.name;
        if (w.item && std::string(w.item) == "MenuPlikImportujMape") {
            // 4 x 3 drawing units at 1 mm: 40 x 30 sheet units, fitted by themselves.
            EXPECT_EQ(d.Section.Width, 40) << w.name;
            EXPECT_EQ(d.Section.Height, 30) << w.name;
            EXPECT_GT(d.Section.Zoom, 5.0) << w.name;
        }
        // Back in the rod tool, the first press starts a fresh stroke.
        run("MenuOdcinkiWprowadz");
        click(100, 300);
        EXPECT_EQ(form->MAPA->Input().ClickCount, 1) << w.name;
        // The next way from an empty project, an imported drawing dropped.
        answer = QMessageBox::No;
        run("MENU_Plik_NowyProjekt");
        answer = QMessageBox::Ok;
    }
}

// Keys in the number fields of the window edit the field: Delete deletes a
// character there and no rod.
TEST_F(RodDrawingWindow, DeleteInANumberFieldEditsIt)
{
    Document& d = form->doc();
    drawRods(QPoint(100, 300), QPoint(300, 300));
    ASSERT_FALSE(d.Project.DesignRods.empty());
    for (auto& rod : d.Project.DesignRods)
        rod->Selected = true;
    const std::size_t rods = d.Project.DesignRods.size();
    for (const char* name : {"LE_NachNarz", "LE_RzedWej"}) {
        if (std::string(name) == "LE_RzedWej")
            run("MenuWprRzWej");
        auto* field = child<QLineEdit>(name);
        ASSERT_TRUE(field) << name;
        field->setText(QStringLiteral("12.5"));
        field->setFocus();
        field->setCursorPosition(0);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(field, &del);
        EXPECT_EQ(field->text(), QStringLiteral("2.5")) << name;
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(field, &end);
        EXPECT_EQ(field->cursorPosition(), 3) << name;
        EXPECT_EQ(d.Project.DesignRods.size(), rods) << name;
    }
}

// A move of the rod tool paints only what moves: the picture of the drawing
// is kept and painted again only when it or the view changed.
TEST_F(RodDrawingWindow, AMoveRepaintsOnlyWhatMoves)
{
    addBackground();
    BackgroundPaints counter(form->SectionPainters());
    int& paints = counter.count;
    run("MenuOdcinkiWprowadz");
    struct Step {
        const char* name;
        std::function<void()> act;
        int backgroundPaints;
    };
    const Step steps[] = {
        {"hover before the stroke", [&] { hover(120, 300); hover(130, 310); }, 0},
        {"press", [&] { click(100, 300); }, 1},
        {"moves of the stroke", [&] { hover(300, 250); hover(400, 240); hover(500, 230); }, 0},
        {"scroll", [&] { form->MAPA_scbPoz->setValue(form->MAPA_scbPoz->value() + 40); }, 1},
        {"move after the scroll", [&] { hover(520, 230); }, 0},
        {"zoom", [&] { form->ToolButton(QStringLiteral("TOLM_btnZoomPowieksz"))->click(); }, 1},
        {"moves after the zoom", [&] { hover(540, 220); hover(560, 210); }, 0},
        {"full redraw", [&] { form->RedrawSectionView(); }, 1},
        {"move after it", [&] { hover(580, 200); }, 0},
    };
    for (const Step& s : steps) {
        paints = 0;
        s.act();
        EXPECT_EQ(paints, s.backgroundPaints) << s.name;
    }
    // The picture shows the kept background and the stroke over it, as a
    // full redraw paints them.
    const QImage afterMove = form->MAPA->Bitmap().copy();
    form->RedrawSectionView();
    EXPECT_TRUE(afterMove == form->MAPA->Bitmap());
    const ViewPort port = form->doc().SectionPort();
    const QPoint onLine = port.elementToPixel(port.fromPixel(700, 0).elemX, 700);
    ASSERT_TRUE(afterMove.rect().adjusted(0, 2, 0, -2).contains(onLine));
    int dark = 0;
    for (int dy = -2; dy <= 2; ++dy)
        dark += qGray(afterMove.pixel(onLine.x(), onLine.y() + dy)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_TRUE(form->doc().Scratch.CurrentRod.Active);
}

// A move restores from the kept picture only what the move before it painted
// and shows again only what changed: after strokes that grow and shrink, a
// node hovered and left, the inclination label and the snap marks moving,
// the picture and the screen show exactly what a fresh paint shows, with no
// mark of an earlier move left anywhere.
TEST_F(RodDrawingWindow, MovesLeaveNoMarkOfEarlierMovesInThePictureOrOnScreen)
{
    addBackground();
    drawRods(QPoint(100, 300), QPoint(300, 280));
    ASSERT_FALSE(form->doc().Project.DesignRods.empty());
    // The box as the screen shows it, after the paints the moves asked for.
    auto onScreen = [this] {
        QApplication::processEvents();
        const QPoint at = box->mapTo(form.get(), QPoint(0, 0));
        return form->screen()
            ->grabWindow(form->winId(), at.x(), at.y(), box->width(), box->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(onScreen().size(), box->size());
    // Equal where no tool bar lies over the box.
    auto sameWhereSeen = [this](const QImage& a, const QImage& b) {
        for (const QRect& r : box->visibleRegion())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return false;
        return true;
    };
    ASSERT_GT(box->visibleRegion().boundingRect().height(), box->height() / 2);
    struct Row {
        const char* name;
        std::function<void()> begin;
        std::vector<QPoint> moves;
        bool showAgain;  // the tool shows its marks again after a redraw
    };
    const Row rows[] = {
        // Long and short strokes, back over the rods and their end node.
        {"rod stroke", [&] { run("MenuOdcinkiWprowadz"); click(300, 280); },
         {{700, 100}, {320, 270}, {650, 380}, {301, 281}, {500, 150}, {120, 60}, {302, 279}, {420, 240}},
         true},
        // Snap marks over the terrain line's points, the hovered line, then nothing.
        {"line with snap", [&] {
             form->doc().Settings.SnapEnabled = true;
             if (!form->EDYTGRAF_ToolBar->isVisible())
                 run("MenuEdycja_Rys");
             form->EDYTGRAF_ToolBar->findChild<QToolButton*>(QStringLiteral("TB_Linia"))->click();
             click(60, 60);
         },
         {{400, 102}, {402, 101}, {700, 380}, {100, 300}, {301, 281}, {640, 60}}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.begin();
        for (const QPoint& at : r.moves) {
            hover(at.x(), at.y());
            EXPECT_TRUE(sameWhereSeen(onScreen(), box->grab().toImage())) << at.x() << "," << at.y();
        }
        const QImage picture = form->MAPA->Bitmap().copy();
        const QImage shown = box->grab().toImage();
        // Fresh: the kept picture painted anew, the marks of the last move over it.
        form->RedrawSectionView();
        if (r.showAgain)
            form->MAPA->ShowToolAgain();
        EXPECT_TRUE(picture == form->MAPA->Bitmap());
        if (r.showAgain)
            EXPECT_TRUE(shown == box->grab().toImage());
        EXPECT_TRUE(sameWhereSeen(onScreen(), box->grab().toImage()));
        CancelTools(*form);
        form->RedrawSectionView();
    }
}

// The other tools' moves paint only their marks too: hovering over rods and
// nodes, and the frames of the rod selection and the crop, keep the picture
// of the drawing, and the view shows what a full redraw shows.
TEST_F(RodDrawingWindow, OtherToolsMovesKeepThePictureOfTheDrawing)
{
    addBackground();
    Document& d = form->doc();
    drawRods(QPoint(100, 300), QPoint(300, 280));
    ASSERT_FALSE(d.Project.DesignRods.empty());
    BackgroundPaints counter(form->SectionPainters());
    int& paints = counter.count;
    struct Row {
        const char* name;
        const char* item;  // menu item of the tool; null: the crop, set directly
        bool drag;
    };
    const Row rows[] = {
        {"rod selection, hover", "MENU_Odcinki_WyborCiagu", false},
        {"rod selection, frame", "MENU_Odcinki_WyborCiagu", true},
        {"joint point, hover", "MenuStudnieParam", false},
        {"crop frame", nullptr, true},
    };
    for (const Row& r : rows) {
        if (r.item) {
            run(r.item);
        } else {
            run("MenuOdcinkiWprowadz");  // leaves the tool before
            d.Section.ToolMode = TToolMode::Crop;
        }
        if (r.drag)
            mouse(QEvent::MouseButtonPress, 150, 150, Qt::LeftButton, Qt::LeftButton);
        paints = 0;
        // Across the rods and their nodes.
        for (const QPoint at : {QPoint(100, 300), QPoint(200, 290), QPoint(300, 280), QPoint(320, 320)}) {
            if (r.drag)
                mouse(QEvent::MouseMove, at.x(), at.y(), Qt::NoButton, Qt::LeftButton);
            else
                hover(at.x(), at.y());
        }
        EXPECT_EQ(paints, 0) << r.name;
        const QImage afterMoves = form->MAPA->Bitmap().copy();
        form->RedrawSectionView();
        EXPECT_GT(paints, 0) << r.name;
        EXPECT_TRUE(afterMoves == form->MAPA->Bitmap()) << r.name;
        if (r.drag)
            mouse(QEvent::MouseButtonRelease, 320, 320, Qt::LeftButton, Qt::NoButton);
    }
}
