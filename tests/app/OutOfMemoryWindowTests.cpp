// The window out of memory: whatever allocation size is the first to fail,
// no command, redraw or mouse step ends the program. A redraw leaves its
// paint out, an export or a save says the memory ran out and leaves the old
// file, an import says so and keeps the background, an Open says so and keeps
// the open project; the document stays as it was, and with the memory back
// the view paints as before.

#include "app/EventGuard.h"
#include "app/Messages.h"
#include "app/commands/ProjectCommands.h"
#include "app/views/DrawingView.h"
#include "common/FailingAllocations.h"
#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "model/ProjectFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>

#include <cstring>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The smallest allocation that fails, from `from` to 16 MB, each `step` times
// the one before.
std::vector<std::size_t> FailingSizes(std::size_t from, std::size_t step)
{
    std::vector<std::size_t> sizes;
    for (std::size_t size = from; size <= (std::size_t(16) << 20); size *= step)
        sizes.push_back(size);
    return sizes;
}

// Something but white.
bool Painted(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

// What the document holds, in one number: every point of both drawings, the
// rods, the settings a command might touch.
std::uint64_t Fingerprint(const Document& d)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    std::vector<DPunkt> scratch;
    for (const GGrafika* g : {&d.Project.Background.Vector, &d.Project.ProfileDrawing}) {
        mix(double(g->Elements.size()));
        for (const GElement& e : g->Elements) {
            mix(e.Kind);
            const DPunkt* points = e.Points.read(scratch);
            for (std::size_t i = 0; i < e.Points.size(); ++i) {
                mix(points[i].x);
                mix(points[i].y);
            }
        }
    }
    for (const auto& rod : d.Project.DesignRods) {
        mix(rod->StartNode.X);
        mix(rod->EndNode.Y);
    }
    mix(d.Project.Background.HasVector);
    mix(d.Settings.BackgroundUnitFactor);
    mix(double(d.ProjectFileName.size()));
    return h;
}

class OutOfMemoryWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowFixture::SetUp();
        Document& d = doc();
        d.ProgramDir = SourcePath(QStringLiteral("resources"));
        // A background of long lines, all of them painted when fitted, and
        // a profile drawing of a few thousand.
        auto& bg = d.Project.Background;
        bg.HasVector = bg.VectorShown = bg.Shown = true;
        for (int i = 0; i < BackgroundLines; ++i) {
            const double x = (i % 200) * 20.0, y = (i / 200) * 20.0;
            bg.Vector.Elements.push_back(
                MakeElement(ekLine, {{x, y}, {x + 1500 + (i % 7) * 100, y + 1200 - (i % 5) * 300}}));
        }
        bg.Vector.UstalMinMax();
        for (int i = 0; i < 3000; ++i) {
            const double x = (i % 100) * 30.0, y = (i / 100) * 30.0;
            d.Project.ProfileDrawing.Elements.push_back(MakeElement(ekLine, {{x, y}, {x + 400, y + 200}}));
        }
        d.Project.DesignRods.push_back(LevelledRod(1, 100, 100, 10.0, 800, 150, 9.5));
        d.Project.DesignRods.push_back(LevelledRod(2, 800, 150, 9.5, 1500, 300, 9.0));
        d.Settings.RodLength = 4.6;
        answer = QMessageBox::No;
    }

    // The section view fitted and painted, as the picture to compare with.
    QImage fittedPicture()
    {
        run("MENU_Powiekszenie_Dopasuj");
        form->RedrawSectionView();
        return box->grab().toImage();
    }

    void wheel(int delta)
    {
        QWheelEvent w(QPointF(400, 200), box->mapToGlobal(QPointF(400, 200)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &w);
    }

    void selectTool()
    {
        if (!form->EDYTGRAF_ToolBar->isVisible())
            run("MenuEdycja_Rys");
        form->EDYTGRAF_ToolBar->findChild<QAbstractButton*>(QStringLiteral("TOLP_TabZaznacz"))->click();
    }

    static constexpr int BackgroundLines = 8000;
    QTemporaryDir dir;
};

} // namespace

TEST(RedrawBatch, RedrawsOnlyAtTheEndOfTheOutermostBatchNeverInADestructor)
{
    RedrawGate gate;
    int redraws = 0;
    gate.redrawVisible = [&] { ++redraws; };
    {
        RedrawBatch outer(gate);
        {
            RedrawBatch inner(gate);
            inner.End();
        }
        EXPECT_EQ(redraws, 0);
        outer.End();
        EXPECT_EQ(redraws, 1);
        outer.End(); // once
    }
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(gate.depth, 0);
    // Work that throws closes its batches without a redraw; the gate is open
    // again for the next one.
    try {
        RedrawBatch outer(gate);
        RedrawBatch inner(gate);
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(gate.depth, 0);
    RedrawBatch next(gate);
    next.End();
    EXPECT_EQ(redraws, 2);
}

TEST_F(OutOfMemoryWindow, ViewCommandsAndMovesLeaveTheirPaintOut)
{
    // The select tool's hover marks the element under the cursor.
    selectTool();
    fittedPicture();
    hover(310, 210);
    const QImage reference = box->grab().toImage();
    const std::uint64_t before = Fingerprint(doc());
    std::size_t refused = 0;
    for (const std::size_t size : FailingSizes(1024, 2)) {
        SCOPED_TRACE(size);
        {
            AllocationsFail fail({.MinBytes = size});
            run("MENU_Powiekszenie_Powieksz");
            run("MENU_Powiekszenie_Pomniejsz");
            wheel(120);
            wheel(-120);
            form->MAPA_scbPoz->setValue(form->MAPA_scbPoz->value() + 40);
            form->MAPA_scbPio->setValue(form->MAPA_scbPio->value() - 40);
            run("MENU_Powiekszenie_Oryginalne");
            run("MENU_Powiekszenie_Dopasuj");
            form->RedrawSectionView();
            form->PROF->Redraw();
            hover(300, 200);
            hover(320, 220);
            // The dynamic zoom's drag shows the kept picture scaled.
            run("MENU_Powiekszenie_Dynamiczne");
            mouse(QEvent::MouseButtonPress, 400, 200, Qt::LeftButton, Qt::LeftButton);
            mouse(QEvent::MouseMove, 440, 200, Qt::NoButton, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, 440, 200, Qt::LeftButton, Qt::NoButton);
            fail.end();
            refused += FailingAllocations::Refused();
        }
        EXPECT_EQ(Fingerprint(doc()), before);
        // With the memory back, a move paints what a full redraw paints: no
        // picture left half painted serves it.
        selectTool();
        hover(310, 210);
        const QImage moved = box->grab().toImage();
        form->RedrawSectionView();
        EXPECT_TRUE(box->grab().toImage() == moved) << "a move took a picture left half painted";
        fittedPicture();
        hover(310, 210);
        EXPECT_TRUE(box->grab().toImage() == reference);
    }
    EXPECT_GT(refused, 0u);
}

TEST_F(OutOfMemoryWindow, SavesAndExportsSayTheMemoryRanOutAndKeepTheOldFile)
{
    const QString ok = FixedText(Messages::OutOfMemoryWrite);
    struct Command {
        const char* name;
        const char* file;
        std::function<void()> run;
    };
    const QString project = dir.filePath(QStringLiteral("projekt.kvx"));
    QString chosen;
    desktop().viewExportFile = [&](QWidget*, ViewExport) { return chosen; };
    desktop().rodListingFile = [&](QWidget*, RodListingExport) { return chosen; };
    desktop().openDocument = [](const QString&) { return true; };
    desktop().elementExportFile = [&](QWidget*) {
        return ExportFileChoice{chosen, chosen.endsWith(QStringLiteral(".dxf")) ? ExportFileKind::Dxf
                                                                                : ExportFileKind::ElementBlock};
    };
    auto click = [this](const char* button) {
        RunGuarded(button, [&] { child<QAbstractButton>(button)->click(); });
    };
    auto exportSelection = [this] {
        doc().ProfileMode = true;
        for (GElement& e : doc().Project.ProfileDrawing.Elements)
            e.State = esSelected;
        RunGuarded("export", [&] { form->RunHandler(QStringLiteral("MENU_Edycja_EksportClick")); });
        for (GElement& e : doc().Project.ProfileDrawing.Elements)
            e.State = esNormal;
        doc().ProfileMode = false;
    };
    const Command commands[] = {
        {"Zapisz projekt", "projekt.kvx",
         [&] {
             doc().ProjectFileName = project;
             doc().SaveAsksForName = false;
             run("MENU_Plik_ZapiszProjekt");
         }},
        {"Eksportuj projekt do PDF", "przekroj.pdf", [&] { run("MenuExpProjDXF"); }},
        {"Eksport do PDF", "profil.pdf", [&] { click("Profil_EksportPDF"); }},
        {"Eksport do DXF", "profil.dxf", [&] { click("Profil_EksportDXF"); }},
        {"Eksportuj zestawienie do PDF", "zestawienie.pdf", [&] { run("MenuZestEkspPdf"); }},
        {"Eksportuj zestawienie do EXCEL", "zestawienie.xlsx", [&] { run("MenuZestEkspExcel"); }},
        {"eksport elementów", "elementy.qgf", exportSelection},
        {"eksport elementów do DXF", "elementy.dxf", exportSelection},
    };
    const QByteArray old("stara zawartość\r\n");
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        chosen = dir.filePath(QString::fromLatin1(c.file));
        // With the memory there, the command writes its file.
        messages.clear();
        c.run();
        ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        ASSERT_NE(FileContents(chosen), old);
        ASSERT_TRUE(SetFileContents(chosen, old));
        const std::uint64_t before = Fingerprint(doc());
        int failed = 0;
        for (const std::size_t size : FailingSizes(1024, 4)) {
            SCOPED_TRACE(size);
            messages.clear();
            {
                AllocationsFail fail({.MinBytes = size});
                c.run();
            }
            EXPECT_EQ(Fingerprint(doc()), before);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.file)});
            if (FileContents(chosen) == old) {
                ++failed;
                EXPECT_EQ(messages, QStringList{ok});
            } else {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
                ASSERT_TRUE(SetFileContents(chosen, old));
            }
        }
        EXPECT_GT(failed, 0) << "no size failed the command";
        QFile::remove(chosen);
    }
    // The view paints with the memory back.
    EXPECT_TRUE(Painted(fittedPicture()));
}

TEST_F(OutOfMemoryWindow, AnImportSaysTheMemoryRanOutAndKeepsTheBackground)
{
    // A DXF file of many lines.
    constexpr std::size_t Lines = 20000;
    QByteArray dxf("0\nSECTION\n2\nENTITIES\n");
    for (std::size_t i = 0; i < Lines; ++i) {
        const int x = int(i % 150) * 10, y = int(i / 150) * 10;
        dxf += QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
                   .arg(x).arg(y).arg(x + 300).arg(y + 90).toLatin1();
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    const QString file = dir.filePath(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(SetFileContents(file, dxf));
    desktop().backgroundFile = [&](QWidget*) { return file; };
    // The message comes with the wait panel gone.
    QWidget* const wait = child<QWidget>("Panel_ImportDXF");
    int waitUp = 0;
    desktop().messageBox = [&](QWidget*, const QString& text, auto&&...) {
        messages << text;
        waitUp += wait->isVisible();
        return QMessageBox::Ok;
    };
    const QString ok = FixedText(Messages::OutOfMemoryImport);
    int failed = 0;
    // The import paints the window itself (its wait panel comes on the
    // screen at once), and Qt paints widgets with clip and span buffers of
    // tens of kilobytes taken unchecked: from 64 KB on, as for the PDF export.
    for (const std::size_t size : FailingSizes(std::size_t(64) << 10, 2)) {
        SCOPED_TRACE(size);
        const std::uint64_t before = Fingerprint(doc());
        messages.clear();
        {
            AllocationsFail fail({.MinBytes = size});
            run("MenuPlikImportujMape");
        }
        EXPECT_TRUE(child<QWidget>("Panel_ImportDXF")->isHidden());
        if (messages.isEmpty()) {
            EXPECT_EQ(doc().Project.Background.Vector.Elements.size(), Lines);
        } else {
            ++failed;
            EXPECT_EQ(messages, QStringList{ok});
            EXPECT_EQ(Fingerprint(doc()), before);
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(waitUp, 0);
    messages.clear();
    run("MenuPlikImportujMape");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(doc().Project.Background.Vector.Elements.size(), Lines);
    EXPECT_TRUE(Painted(fittedPicture()));
}

TEST_F(OutOfMemoryWindow, AnOpenThatRunsOutOfMemorySaysSoAndKeepsTheOpenProject)
{
    // What an Open replaces, beyond the drawings: settings, rods, name, state.
    auto state = [this] {
        const Document& d = doc();
        return std::tuple(Fingerprint(d), d.Settings.RodLength, d.Project.DesignRods.size(),
                          d.Project.Background.VectorShown, d.Session.BackgroundUndo.Imported.size(),
                          d.ProjectFileName, d.ProjectChanged(), form->windowTitle());
    };
    // The project to open: the fixture's, with its large background.
    const QString opened = dir.filePath(QStringLiteral("nowy projekt.kvx"));
    ASSERT_TRUE(WriteProjectFile(doc(), opened));
    // The open project: a smaller one, read from its file and then changed.
    const QString kept = dir.filePath(QStringLiteral("stary.kvx"));
    doc().Project.Background.Vector.Elements.resize(50);
    doc().Project.DesignRods.pop_back();
    doc().Settings.RodLength = 3.0;
    ASSERT_TRUE(WriteProjectFile(doc(), kept));
    auto openKept = [&] {
        ASSERT_TRUE(OpenProjectFile(*form, kept));
        doc().Project.DesignRods.push_back(LevelledRod(2, 800, 150, 9.5, 1200, 250, 9.2));
        doc().MarkProjectChanged();
        ASSERT_TRUE(messages.isEmpty());
    };
    ASSERT_TRUE(OpenProjectFile(*form, opened));
    const auto whole = state();
    openKept();
    const auto before = state();
    ASSERT_NE(before, whole);

    // Every allocation of the Open from 64 KB up fails in turn (Qt paints the
    // window with buffers below that taken unchecked), alone or with every
    // one after it.
    constexpr std::size_t MinBytes = std::size_t(64) << 10;
    std::size_t count = 0;
    {
        AllocationsFail counting({.MinBytes = MinBytes, .Skip = std::size_t(1) << 40});
        ASSERT_TRUE(OpenProjectFile(*form, opened));
        count = FailingAllocations::Counted();
    }
    ASSERT_GT(count, 4u);
    const QString noMemory = FixedText(Messages::OutOfMemoryOpen);
    int failed = 0;
    for (std::size_t skip = 0; skip <= 2 * count + 1; ++skip) {
        const bool once = skip > count;
        SCOPED_TRACE(testing::Message() << (skip % (count + 1)) << (once ? " alone" : " and after"));
        messages.clear();
        openKept();
        bool read = false;
        {
            AllocationsFail fail({.MinBytes = MinBytes, .Skip = skip % (count + 1), .Once = once});
            read = OpenProjectFile(*form, opened);
        }
        EXPECT_TRUE(child<QWidget>("Panel_OtwPliku")->isHidden());
        if (read) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(state(), whole);
        } else {
            ++failed;
            EXPECT_EQ(messages, QStringList{noMemory});
            EXPECT_EQ(state(), before);
        }
    }
    EXPECT_GT(failed, 0);
    // With the memory back the kept project is as it was: it opens and paints.
    messages.clear();
    openKept();
    ASSERT_TRUE(OpenProjectFile(*form, opened));
    EXPECT_EQ(state(), whole);
    EXPECT_TRUE(Painted(fittedPicture()));
}
