// The profile in the window: generation switches to the profile view and
// hides the section's menu items, the panel annotates the profile with levels
// in both modes, the view zooms and sets the distance zero, and closing the
// profile brings everything of the section back.

#include "app/commands/ExportCommands.h"
#include "app/commands/ProfileCommands.h"
#include "app/commands/ProjectCommands.h"
#include "app/panels/ProfilePanel.h"
#include "common/ProfileSample.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "drawing/DxfWriter.h"
#include "drawing/Numbers.h"
#include "model/ProfileGeneration.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

GElement Line(double x1, double y1, double x2, double y2)
{
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.LineColor = 0;
    e.Points = {DPunkt{x1, y1}, DPunkt{x2, y2}};
    e.UpdateBounds();
    return e;
}

// The 23 items of the section view that the profile hides, as the menu names them.
const char* const kHiddenItems[] = {
    "MENU_Plik", "MENU_Widok", "MenuTryby", "MenuOdcinkiWprowadz", "Menu_Narz_WprZ",
    "MENU_Odcinki_WyborCiagu", "MenuStudnieParam", "MenuWprRzWej", "MenuOdczytRzT", "MenuCofnijRzT",
    "MenuPrzenumZer", "MenuPrzesun", "MenuZestZer", "MenuZestEkspPdf", "MenuZestEkspExcel",
    "MenuRealizacja", "MenuGenProfil", "MenuNarzSep", "Menu_Sep02", "MenuSep10", "Sep",
    "SeparatorMenu2", "SeparatorMenu1",
};

class ProfileViewTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        sizeProfileBox();
        PlaceProfileSample(doc());
        pbox = form->PROF_pbxProfil;
        panel = form->PanelProfil;
    }

    // Zoom 1 and the offsets where pixel x 101 is sheet x 1050 and 165 is
    // 1200; pixel y 128 is sheet y 640 and 179 is 520.
    void placeView()
    {
        doc().Profile.Zoom = 1.0;
        form->UpdateScrollBars();
        form->PROF_scbPoz->setValue(812);
        form->PROF_scbPio->setValue(0);
        ASSERT_EQ(doc().Profile.ScrollX, -812);
        form->RedrawProfileView();
    }

    void press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton, mods, pbox);
        mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, mods, pbox);
    }
    void move(int x, int y) { hover(x, y, Qt::NoModifier, pbox); }

    std::size_t elementCount() { return doc().Project.ProfileDrawing.Elements.size(); }
    const GElement& lastElement() { return doc().Project.ProfileDrawing.Elements.back(); }

    PaintBox* pbox = nullptr;
    ProfilePanel* panel = nullptr;
};

TEST_F(ProfileViewTest, TheDiameterIsReadBeforeAnythingChanges)
{
    panel->Diameter()->setText(QStringLiteral("2x"));
    run("MenuGenProfil");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("2x")));
    EXPECT_FALSE(doc().ProfileMode);
    EXPECT_TRUE(form->SectionVisible());
    EXPECT_FALSE(form->ProfileVisible());
    EXPECT_TRUE(doc().Project.ProfileDrawing.Elements.empty());
    EXPECT_TRUE(form->MenuItem(QStringLiteral("MENU_Plik"))->isVisible());
}

TEST_F(ProfileViewTest, GenerationSwitchesToTheProfileAndClosingBringsTheSectionBack)
{
    form->MAPA_pbxMapa->setCursorIndex(33);
    doc().Section.ToolMode = TToolMode::DrawRods;
    run("MenuGenProfil");
    Document& d = doc();
    ASSERT_TRUE(messages.isEmpty());
    EXPECT_TRUE(d.ProfileMode);
    EXPECT_TRUE(form->ProfileVisible());
    EXPECT_FALSE(form->SectionVisible());
    EXPECT_TRUE(form->TOLP->isVisible());
    EXPECT_FALSE(form->TOLM->isVisible());
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::None);
    EXPECT_EQ(pbox->cursorIndex(), 0);
    ASSERT_EQ(pbox->size(), QSize(800, 400));

    // The background's two elements, then the pipe: walls at +-10 (200 mm at
    // 1:100), the dashed axis, in the as-built colour, start nodes in number
    // order and the last end node.
    ASSERT_EQ(elementCount(), 5u);
    const GElement& top = d.Project.ProfileDrawing.Elements[2];
    ASSERT_EQ(top.Points.size(), 3u);
    EXPECT_EQ(top.Points[0].x, 1000);
    EXPECT_EQ(top.Points[0].y, 610);
    EXPECT_EQ(top.Points[2].x, 1400);
    EXPECT_EQ(top.LineColor, d.Paint.AsBuiltColor);
    EXPECT_EQ(d.Project.ProfileDrawing.Elements[4].LineStyle, lsDash);
    EXPECT_EQ(d.Session.ProfileUndo.Imported.size(), 5u);

    // The panel at the right edge, 2 pixels from the top, both boxes off.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->x(), form->Client()->width() - panel->width() - 20);
    EXPECT_EQ(panel->y(), 2);
    EXPECT_FALSE(panel->LevelAtPoint()->isChecked());
    EXPECT_FALSE(panel->LevelAtLeader()->isChecked());
    EXPECT_FALSE(panel->DeleteGroup()->isVisible());
    EXPECT_TRUE(panel->ExportDxfButton()->isEnabled());
    EXPECT_TRUE(panel->ExportPdfButton()->isEnabled());

    // The 23 items hidden, the rest of the menu as it was.
    for (const char* name : kHiddenItems)
        EXPECT_FALSE(form->MenuItem(QString::fromLatin1(name))->isVisible()) << name;
    for (const char* name : {"MenuOpcje", "MENU_Odcinki", "MenuEdycja", "MenuEdycja_UstalP0X", "MENU_Powiekszenie",
                             "MENU_Powiekszenie_Dopasuj", "MENU_Pomoc"})
        EXPECT_TRUE(form->MenuItem(QString::fromLatin1(name))->isVisible()) << name;

    // The fitted view shows the pipe where its wall runs.
    const QImage picture = pbox->grab().toImage();
    const QPoint at = form->PROF->Port().elementToPixel(1100, 600);
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = picture.pixelColor(at + QPoint(dx, dy));
            red = red || (c.red() > 200 && c.green() < 120);
        }
    EXPECT_TRUE(red);

    // "Zamknij": the section back, the undo copy emptied, the profile kept.
    panel->CloseProfileButton()->click();
    EXPECT_FALSE(d.ProfileMode);
    EXPECT_TRUE(form->SectionVisible());
    EXPECT_FALSE(form->ProfileVisible());
    EXPECT_TRUE(form->TOLM->isVisible());
    EXPECT_FALSE(form->TOLP->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(d.Session.ProfileUndo.Imported.empty());
    EXPECT_EQ(elementCount(), 5u);
    EXPECT_EQ(form->MAPA_pbxMapa->cursorIndex(), 0);
    for (const char* name : kHiddenItems)
        EXPECT_TRUE(form->MenuItem(QString::fromLatin1(name))->isVisible()) << name;

    // Generated again: one pipe, not two.
    run("MenuGenProfil");
    EXPECT_EQ(elementCount(), 5u);
    d.Project.Background.HasVector = false;
    panel->CloseProfileButton()->click();
    run("MenuGenProfil");
    EXPECT_EQ(elementCount(), 5u);
}

// The × of the panel's title bar is a way back too: the profile closes as by
// "Zamknij", so the section view, the menu "Pliki" and Save are there again.
TEST_F(ProfileViewTest, ThePanelsCrossClosesTheProfileAndTheProjectCanBeSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("after-profile.kvx"));
    desktop().projectFile = [&](QWidget*, ProjectDialogKind, const QString&) { return file; };
    run("MenuGenProfil");
    ASSERT_TRUE(form->ProfileVisible());
    ASSERT_FALSE(form->MenuItem(QStringLiteral("MENU_Plik"))->isVisible());

    panel->closeButton()->click();
    Document& d = doc();
    EXPECT_FALSE(d.ProfileMode);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(form->SectionVisible());
    EXPECT_FALSE(form->ProfileVisible());
    EXPECT_TRUE(form->TOLM->isVisible());
    EXPECT_FALSE(form->TOLP->isVisible());
    EXPECT_TRUE(d.Session.ProfileUndo.Imported.empty());
    for (const char* name : kHiddenItems)
        EXPECT_TRUE(form->MenuItem(QString::fromLatin1(name))->isVisible()) << name;

    run("MENU_Plik_ZapiszProjekt");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(d.ProjectFileName, file);
    // And the profile can be made again from the section view.
    run("MenuGenProfil");
    EXPECT_TRUE(form->ProfileVisible());
}

TEST_F(ProfileViewTest, ZmienRedrawsThePipeWithTheNewDiameter)
{
    run("MenuGenProfil");
    panel->Diameter()->setText(QStringLiteral("250"));
    panel->ChangeButton()->click();
    // 250 mm at 1:100: 12.5, to the even 12.
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements[2].Points[0].y, 612);
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements[3].Points[0].y, 588);

    panel->Diameter()->setText(QStringLiteral("-"));
    panel->ChangeButton()->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements[2].Points[0].y, 612);
}

TEST_F(ProfileViewTest, LevelAnnotationsAtAPointAndAtALeader)
{
    run("MenuGenProfil");
    placeView();
    Document& d = doc();

    // "Z punktów": mode 61 with its cursor.
    panel->LevelAtPoint()->setChecked(true);
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::LevelAnnotation);
    EXPECT_EQ(pbox->cursorIndex(), 35);

    // A press with Shift and the second press of a double click do nothing.
    press(101, 100, Qt::ShiftModifier);
    EXPECT_FALSE(d.Scratch.AnnotationElement.InProgress);

    // The first press at x 1050 takes the level between 100.00 and 99.00,
    // the text follows the cursor, the second press places it.
    press(101, 100);
    EXPECT_TRUE(d.Scratch.AnnotationElement.InProgress);
    // A right-drag pans and gives the annotation back as it was.
    mouse(QEvent::MouseButtonPress, 400, 200, Qt::RightButton, Qt::RightButton, Qt::NoModifier, pbox);
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::Pan);
    mouse(QEvent::MouseMove, 400, 210, Qt::NoButton, Qt::RightButton, Qt::NoModifier, pbox);
    mouse(QEvent::MouseButtonRelease, 400, 210, Qt::RightButton, Qt::NoButton, Qt::NoModifier, pbox);
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::LevelAnnotation);
    EXPECT_EQ(pbox->cursorIndex(), 35);
    form->PROF_scbPio->setValue(0);
    move(300, 150);
    EXPECT_EQ(d.Scratch.AnnotationElement.Text, QStringLiteral("99.75"));
    const double textX = d.Scratch.AnnotationElement.Points[0].x;
    const std::size_t before = elementCount();
    press(300, 150);
    ASSERT_EQ(elementCount(), before + 1);
    EXPECT_FALSE(d.Scratch.AnnotationElement.InProgress);
    EXPECT_EQ(lastElement().Text, QStringLiteral("99.75"));
    EXPECT_EQ(lastElement().Kind, ekText);
    EXPECT_EQ(lastElement().Orientation, 900);
    EXPECT_EQ(lastElement().FontName, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(lastElement().TextHeight, 40);
    EXPECT_EQ(lastElement().Points[0].x, textX);
    EXPECT_EQ(d.Session.ProfileUndo.Imported.size(), before);

    // At the shared node x 1200 the level is the node's.
    press(165, 100);
    move(320, 150);
    press(320, 150);
    EXPECT_EQ(lastElement().Text, QStringLiteral("99.00"));

    // Left of every rod: nothing is measured, nothing placed.
    press(5, 100);
    EXPECT_FALSE(d.Scratch.AnnotationElement.InProgress);

    // "Z odnośników" takes over: mode 62, the other box off.
    panel->LevelAtLeader()->setChecked(true);
    EXPECT_FALSE(panel->LevelAtPoint()->isChecked());
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::DepthAnnotation);
    EXPECT_EQ(pbox->cursorIndex(), 31);

    // Nothing under the cursor: nothing picked, nothing measured.
    move(30, 380);
    EXPECT_EQ(form->PROF->Input().LeaderElementIndex, -1);
    press(30, 380);
    EXPECT_FALSE(d.Scratch.AnnotationElement.InProgress);

    // The leader at x 1300 is hovered, then measured: 98.50.
    move(208, 128);
    EXPECT_EQ(form->PROF->Input().LeaderElementIndex, 1);
    EXPECT_EQ(d.Project.ProfileDrawing.Elements[1].State, esHovered);
    press(208, 128);
    move(340, 150);
    press(340, 150);
    EXPECT_EQ(lastElement().Text, QStringLiteral("98.50"));

    // Unchecked: no tool.
    panel->LevelAtLeader()->setChecked(false);
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::None);
    EXPECT_EQ(pbox->cursorIndex(), 0);

    // Closing and generating again starts the tools from rest.
    panel->CloseProfileButton()->click();
    run("MenuGenProfil");
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::None);
    EXPECT_FALSE(d.Scratch.AnnotationElement.InProgress);
}

TEST_F(ProfileViewTest, DistanceZeroTakesTheSnapPointAndGivesTheToolBack)
{
    run("MenuGenProfil");
    placeView();
    Document& d = doc();
    panel->LevelAtPoint()->setChecked(true);
    d.Settings.SnapEnabled = true;
    d.Settings.AxisZeroX = 0;
    run("MenuEdycja_UstalP0X");
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::DistanceZero);
    EXPECT_EQ(pbox->cursorIndex(), 10);
    // Hovering near the leader's top end finds the snap point without
    // moving the zero.
    move(208, 179);
    EXPECT_EQ(form->PROF->Input().SnapPoint.x, 1300);
    EXPECT_EQ(d.Settings.AxisZeroX, 0);
    press(208, 179);
    EXPECT_EQ(d.Settings.AxisZeroX, 1300);
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::LevelAnnotation);
    EXPECT_EQ(pbox->cursorIndex(), 35);
    // Without snapping the press's own x.
    d.Settings.SnapEnabled = false;
    run("MenuEdycja_UstalP0X");
    press(101, 300);
    EXPECT_EQ(d.Settings.AxisZeroX, 1050);
}

TEST_F(ProfileViewTest, DynamicZoomHasFinerStepsAndLeavesTheSection)
{
    run("MenuGenProfil");
    Document& d = doc();
    const QString sectionZoomText = form->TOLM_cmbZoom->currentText();
    d.Profile.Zoom = 1.0;
    form->UpdateScrollBars();
    // Near the end of the horizontal range: zooming in moves the position past
    // the old end, which the grown range must take without clamping.
    form->PROF_scbPoz->setValue(1400);
    form->PROF_scbPio->setValue(0);
    form->ToolButton(QStringLiteral("TOLP_ZoomDynamiczne"))->click();
    EXPECT_EQ(d.Profile.ToolMode, TToolMode::DynamicZoom);
    mouse(QEvent::MouseButtonPress, 300, 200, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, pbox);
    mouse(QEvent::MouseMove, 310, 200, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, pbox);
    EXPECT_NEAR(d.Profile.Zoom, 1.05, 1e-12);
    // Centre 940: 940 - round((940 + 1400) x 1.05).
    EXPECT_EQ(d.Profile.ScrollX, 940 - 2457);
    mouse(QEvent::MouseMove, 320, 200, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, pbox);
    EXPECT_NEAR(d.Profile.Zoom, 1.15, 1e-12);
    mouse(QEvent::MouseButtonRelease, 320, 200, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, pbox);
    EXPECT_EQ(d.Section.Zoom, 1.0);
    EXPECT_EQ(form->TOLM_cmbZoom->currentText(), sectionZoomText);

    // The zoom buttons of TOLP act on the profile.
    form->ToolButton(QStringLiteral("TOLP_btnZoomOryginal"))->click();
    EXPECT_EQ(d.Profile.Zoom, 1.0);
    EXPECT_EQ(d.Profile.ScrollX, 0);
}

TEST_F(ProfileViewTest, ThePanelExportsTheProfileAsPdfAndDxfEachWithItsOwnDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<ViewExport> kinds;
    QString chosen;
    desktop().viewExportFile = [&](QWidget*, ViewExport kind) {
        kinds.push_back(kind);
        return chosen;
    };
    run("MenuGenProfil");
    Document& d = doc();
    d.ProgramDir = SourcePath(QStringLiteral("resources"));
    // An arc whose centre is not yet computed.
    GElement arc = Line(1000, 650, 1100, 700);
    arc.Kind = ekArc;
    arc.Points.push_back(DPunkt{1200, 650});
    d.Project.ProfileDrawing.Elements.push_back(arc);
    const std::size_t count = elementCount();

    // PDF: the status text, the drawing untouched.
    chosen = dir.filePath(QStringLiteral("profil.pdf"));
    form->SetStatusText(0, QStringLiteral("przed"));
    panel->ExportPdfButton()->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Plik PDF został zapisany!"));
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(elementCount(), count);
    EXPECT_EQ(lastElement().Centre.x, 0);
    KeepArtifact(chosen, QStringLiteral("profile-export-window.pdf"));

    // DXF cancelled: nothing written, the arcs and the handle counter as they were.
    chosen.clear();
    DxfHandleCounter = 77;
    form->SetStatusText(0, QStringLiteral("przed"));
    panel->ExportDxfButton()->click();
    EXPECT_EQ(form->StatusText(0), QStringLiteral("przed"));
    EXPECT_EQ(lastElement().Centre.x, 0);
    EXPECT_EQ(DxfHandleCounter, 77);

    // DXF chosen: arcs recomputed, handles from 1300, the status text with the name.
    chosen = dir.filePath(QStringLiteral("profil.dxf"));
    panel->ExportDxfButton()->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Plik DXF został zapisany: ") + chosen);
    EXPECT_NEAR(lastElement().Centre.x, 1100, 1e-6);
    EXPECT_EQ(DxfHandleCounter, 1300 + int(count));
    EXPECT_EQ(kinds, (std::vector<ViewExport>{ViewExport::ProfilePdf, ViewExport::ProfileDxf, ViewExport::ProfileDxf}));
    KeepArtifact(chosen, QStringLiteral("profile-export-window.dxf"));
    int exitCode = 0;
    const QString report = RunEzdxf(chosen, exitCode);
    if (EzdxfMissing(report))
        GTEST_SKIP() << "python3-ezdxf missing";
    ASSERT_EQ(exitCode, 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("errors 0\nfixes 0\n"))) << report.toStdString();
    const QString seed = QStringLiteral("seed ") + QString::number(1300 + count + 1, 16).toUpper();
    EXPECT_TRUE(report.contains(seed + QLatin1Char('\n'))) << report.toStdString();
}

TEST_F(ProfileViewTest, AProfileExportThatFailsSaysWhyAndShowsNoStatus)
{
    QTemporaryDir dir;
    QString chosen;
    desktop().viewExportFile = [&](QWidget*, ViewExport) { return chosen; };
    run("MenuGenProfil");
    doc().ProgramDir = dir.path(); // no template there
    form->SetStatusText(0, QStringLiteral("przed"));
    chosen = dir.filePath(QStringLiteral("profil.dxf"));
    panel->ExportDxfButton()->click();
    chosen = dir.filePath(QStringLiteral("brak/profil.pdf"));
    panel->ExportPdfButton()->click();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Brak pliku szablonu "))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], QString::fromUtf8("Błąd zapisu do pliku!"));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("przed"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace
