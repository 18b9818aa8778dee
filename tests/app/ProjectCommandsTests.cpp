// The project commands in the window: New, Open, Save and Save as, with the
// file dialogs answered by the test desktop and the message boxes recorded.

#include "app/panels/FloatingPanel.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ZoomCommands.h"
#include "app/panels/ExecutionPanel.h"
#include "app/ColorBox.h"
#include "app/panels/OptionsPanel.h"
#include "app/panels/ProfilePanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/TFORMA.h"
#include "common/SiteLogDesign.h"
#include "common/WindowFixture.h"
#include "common/TestSupport.h"
#include "drawing/Limits.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"
#include "model/EditTools.h"
#include "model/ExecutionTable.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each refused open or failed save in the tests below expects exactly one of these texts.
// ReadErrorText covers a missing file, a file that breaks off, or a word where a number belongs.
// WrongHeaderText covers an empty file or a header in the wrong case. WriteErrorText covers any
// save that does not reach its file.
const QString ReadErrorText = QStringLiteral("Błąd odczytu pliku!");
const QString WriteErrorText = QStringLiteral("Błąd zapisu do pliku!");
const QString WrongHeaderText = QStringLiteral("Nie można otworzyć pliku - błąd odczytu!");

// Returns an empty string when the file cannot be opened, so a missing file reads the same as an
// empty one. The callers compare the result with the bytes of a whole project.
std::string ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    // The size is passed explicitly so bytes after an embedded zero byte are kept. A constructor
    // given only the pointer would stop at the first zero.
    return std::string(b.constData(), std::size_t(b.size()));
}

// Truncates any existing file and reports success only when the open succeeded and one write call
// took every byte. An empty string writes zero bytes, which counts as success and leaves an empty
// file, as the empty-file refusal case needs.
bool WriteBytes(const QString& path, const std::string& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// Builds a rod straight from its two end points without the chain computation, so only the fields
// set here carry the test's values. The length is always 4.0, whatever the distance between the
// points.
std::unique_ptr<TOdcinek> MakeRod(int number, int layer, TColor color, IntPoint a, IntPoint b)
{
    auto rod = std::make_unique<TOdcinek>();
    rod->Zeruj(color);
    rod->Number = number;
    rod->LayerClass = std::uint16_t(layer);
    rod->Length = 4.0;
    // Slope in percent, positive when the rod rises to the right on a sheet whose y grows
    // downward. From (100, 800) to (180, 780) it is 100 * (800 - 780) / (180 - 100) = 25. A level
    // rod is given 0 without dividing.
    rod->Slope = b.y == a.y ? 0.0 : 100.0 * (double(a.y) - b.y) / (double(b.x) - a.x);
    rod->StartNode.X = a.x;
    rod->StartNode.Y = a.y;
    rod->EndNode.X = b.x;
    rod->EndNode.Y = b.y;
    // The sum is taken in 64 bits so rods whose ends lie at the ends of the int range do not
    // overflow. For (INT_MAX, INT_MAX) to (INT_MIN, INT_MIN) the sum is -1, and the midpoint
    // truncates to 0.
    rod->MidX = int((std::int64_t(a.x) + b.x) / 2);
    rod->MidY = int((std::int64_t(a.y) + b.y) / 2);
    return rod;
}

// A chain of rods going down and up again, starting at (x0, y0).
void AddChain(RodLayer& rods, int layer, TColor color, int x0, int y0, const std::vector<int>& dys)
{
    // Each rod runs 80 units to the right and dy down (positive) or up (negative) from the end of
    // the one before. Rods are numbered from 1 and appended after any rods already in the layer.
    // With x0 = 100, y0 = 800 and dys {-20, -15}, the rods are (100, 800)-(180, 780) and (180,
    // 780)-(260, 765). An empty list adds nothing.
    IntPoint a{x0, y0};
    int number = 1;
    for (int dy : dys) {
        const IntPoint b{a.x + 80, a.y + dy};
        rods.push_back(MakeRod(number++, layer, color, a, b));
        a = b;
    }
}

GElement Element(int kind, std::vector<DPunkt> points)
{
    GElement e;
    e.Reset();
    e.Kind = kind;
    e.LineWidth = 1;
    e.LineColor = 0x123456;
    e.Points = std::move(points);
    // UpdateBounds runs after the points are moved in, so the bounds it stores are those of the
    // given points.
    e.UpdateBounds();
    return e;
}

// A bore with rods in all three layers, a terrain line, a background drawing
// and settings that differ from the start-up values.
void BuildBore(Document& d)
{
    d.Settings.BackgroundUnitFactor = 100.0;
    d.Settings.RodLength = 3.5;
    d.Paint.DesignColor = 0x00AA00;
    d.Paint.CorrectionColor = 0x0000AA;
    d.Paint.AsBuiltColor = 0xAA0000;
    d.Settings.DesignEntryElevation = 101.0;  // as the chain recomputes it from the reference level
    d.Settings.CorrectionEntryElevation = 100.75;
    d.Settings.DesignStartY = 800.0;
    d.Settings.CorrectionStartY = 790.0;
    // The three layers start at different heights and hold 5, 4 and 3 rods, the counts the open
    // and round-trip tests check layer by layer.
    AddChain(d.Project.DesignRods, 0, d.Paint.DesignColor, 100, 800, {-20, -15, 0, 10, 25});
    AddChain(d.Project.CorrectionRods, 1, d.Paint.CorrectionColor, 100, 790, {-25, -5, 5, 25});
    AddChain(d.Project.AsBuiltRods, 2, d.Paint.AsBuiltColor, 100, 795, {-22, -8, 12});
    // The terrain is one polyline, which BoreSummary records as its kind followed by six
    // coordinates.
    d.Project.TerrainDrawing.Elements.push_back(
        Element(ekPolyline, {{0, 850}, {300, 860}, {700, 840}}));
    d.Project.TerrainDefined = true;
    d.Project.Background.HasVector = true;
    d.Project.Background.VectorShown = true;
    d.Project.Background.Shown = true;
    // Three background elements, the count BoreSummary and the open test expect. The second, a
    // polyline through (0, 500), (450, 520) and (900, 480), is the one the handle-reshape case
    // picks by its points.
    d.Project.Background.Vector.Elements.push_back(Element(ekLine, {{0, 0}, {900, 0}}));
    d.Project.Background.Vector.Elements.push_back(Element(ekPolyline, {{0, 500}, {450, 520}, {900, 480}}));
    d.Project.Background.Vector.Elements.push_back(Element(ekLine, {{450, 0}, {450, 900}}));
    // The open test expects these scales back as the texts 1000 and 250 in the two scale boxes.
    d.Settings.HorizontalScale = 1000.0;
    d.Settings.VerticalScale = 250.0;
    d.Project.ReferenceY = 700.0;
    d.Project.ReferenceElevation = 98.5;
}

// Fixture over the main window. Each test gets its own temporary directory, and the desktop's
// project-file dialog is replaced by a recorder that answers from a queue, so commands run through
// menu items without a real dialog.
class ProjectCommandsTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // The directory is checked before the window is set up; if it could not be made, SetUp
        // stops here.
        ASSERT_TRUE(dir.isValid());
        WindowFixture::SetUp();
        // Each dialog appends its kind and the offered name, then takes the oldest queued answer.
        // An empty queue or a queued null string returns a null string, which the commands treat
        // as a cancelled dialog in the tests below.
        desktop().projectFile = [this](QWidget*, ProjectDialogKind kind, const QString& offered) {
            dialogs.push_back(kind);
            proposed.push_back(offered);
            if (answers.empty())
                return QString();
            const QString a = answers.front();
            answers.pop_front();
            return a;
        };
    }

    // All test files live in the temporary directory, which is removed with the fixture.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Writes the test bore to a file and returns its path.
    QString WriteBore(const QString& name)
    {
        // The bore is written with WriteProjectFile from a separate Document, so the window's
        // document is untouched until a test opens the file. EXPECT is used because gtest's ASSERT
        // macros need a function returning void.
        Document d;
        BuildBore(d);
        const QString path = Path(name);
        EXPECT_TRUE(WriteProjectFile(d, path));
        return path;
    }

    // Runs a command through its menu item, as the user would.
    void Menu(const char* item, const QString& answer = QString())
    {
        // A null answer queues nothing, so a dialog the command opens finds the queue empty and is
        // cancelled; an empty but non-null string would still be queued. The item must exist and
        // be enabled, so a missing or disabled command fails here instead of silently doing
        // nothing.
        if (!answer.isNull())
            answers.push_back(answer);
        QAction* a = form->MenuItem(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    // Opens through the menu with the path queued for the open dialog. Answers already in the
    // queue, such as a save-as name, are taken first.
    void Open(const QString& path) { Menu("MENU_Plik_OtworzProjekt", path); }

    // dialogs and proposed grow over the whole test unless a test clears them. answers is consumed
    // from the front, in the order the dialogs come.
    QTemporaryDir dir;
    std::vector<ProjectDialogKind> dialogs;
    std::vector<QString> proposed;
    std::deque<QString> answers;
};

// What the tests compare between two opened projects.
struct BoreSummary {
    // Each rod is flattened to doubles: seven rod fields, then eight per node for the start and
    // end nodes, 23 values per rod. The defaulted equality compares these exactly, so recomputed
    // chain values must come back bit for bit.
    std::vector<std::vector<std::vector<double>>> layers;  // per layer, per rod: fields
    std::vector<std::vector<double>> terrain;             // per element: kind, points
    std::size_t backgroundElements = 0;
    std::vector<double> settings;

    static BoreSummary Of(const Document& d)
    {
        BoreSummary s;
        // Layers are read through Rods(layer) from 0 up to RodLayerCount - 1, so the order of
        // layers in the summary is fixed.
        for (int layer = 0; layer < RodLayerCount; ++layer) {
            std::vector<std::vector<double>> rods;
            for (const auto& r : d.Rods(layer)) {
                std::vector<double> v{double(r->Number), double(r->LayerClass), double(r->Color),
                                      r->Length, r->Slope, double(r->MidX), double(r->MidY)};
                for (const TWezel* n : {&r->StartNode, &r->EndNode}) {
                    v.insert(v.end(), {double(n->X), double(n->Y), n->Distance, n->RodElevation,
                                       n->EntryElevation, n->DepthBelowEntry, n->TerrainElevation,
                                       n->DepthBelowTerrain});
                }
                rods.push_back(std::move(v));
            }
            s.layers.push_back(std::move(rods));
        }
        for (const GElement& e : d.Project.TerrainDrawing.Elements) {
            // Each terrain element becomes its kind followed by x and y of every point; the test
            // bore's polyline gives 1 + 3 * 2 = 7 values.
            std::vector<double> v{double(e.Kind)};
            for (const DPunkt& p : e.Points)
                v.insert(v.end(), {p.x, p.y});
            s.terrain.push_back(std::move(v));
        }
        // Background elements count only when HasVector is set, so elements left in a document
        // without a vector background count as zero.
        s.backgroundElements = d.Project.Background.HasVector ? d.Project.Background.Vector.Elements.size() : 0;
        // The settings have a fixed order, and TerrainDefined enters as 0 or 1, so any single
        // differing value makes two summaries unequal.
        s.settings = {d.Settings.HorizontalScale, d.Settings.VerticalScale, d.Project.ReferenceY, d.Project.ReferenceElevation,
                      d.Settings.RodLength, d.Settings.BackgroundUnitFactor, double(d.Paint.DesignColor),
                      double(d.Paint.CorrectionColor), double(d.Paint.AsBuiltColor), d.Settings.DesignEntryElevation,
                      d.Settings.CorrectionEntryElevation, double(d.Project.TerrainDefined)};
        return s;
    }
    // Member-wise defaulted equality, which needs C++20; the tests call it inside EXPECT_TRUE.
    bool operator==(const BoreSummary&) const = default;
};

// Checks that the four menu items and three tool buttons are enabled and that the file filter
// names both spellings of the extension. It also checks that the caption holds only the file name,
// with spaces and non-ASCII letters kept and no directory.
TEST_F(ProjectCommandsTest, CommandsAreBoundToTheirItemsAndButtons)
{
    for (const char* item : {"MENU_Plik_NowyProjekt", "MENU_Plik_OtworzProjekt",
                             "MENU_Plik_ZapiszProjekt", "MENU_Plik_ZapiszJako"})
        EXPECT_TRUE(form->MenuItem(QString::fromLatin1(item))->isEnabled()) << item;
    for (const char* button : {"TOLM_btnPlikNowyProjekt", "TOLM_btnPlikOtworzProjekt",
                               "TOLM_btnPlikZapiszProjekt"})
        EXPECT_TRUE(form->ToolButton(QString::fromLatin1(button))->isEnabled()) << button;
    // The filter finds both spellings of the extension.
    const QString filter = ProjectFileFilter();
    EXPECT_TRUE(filter.contains(QStringLiteral("*.kvx")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.KVX")));
    EXPECT_EQ(ProjectCaption(QStringLiteral("/a/b/Przejście 1.kvx")),
              QStringLiteral("Korvalinex  projekt: Przejście 1.kvx"));
}

TEST_F(ProjectCommandsTest, OpenReadsTheBoreAndShowsIt)
{
    // The upper-case extension shows that a .KVX name opens like .kvx and appears unchanged in the
    // caption.
    const QString path = WriteBore(QStringLiteral("bore.KVX"));
    KeepArtifact(path, QStringLiteral("projcmd_bore.kvx"));
    doc().Settings.CurrentLayer = 2;
    Open(path);

    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], ProjectDialogKind::Open);
    // The stored name is the absolute path of the opened file.
    EXPECT_EQ(doc().ProjectFileName, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvalinex  projekt: bore.KVX"));
    EXPECT_EQ(doc().Project.DesignRods.size(), 5u);
    EXPECT_EQ(doc().Project.CorrectionRods.size(), 4u);
    EXPECT_EQ(doc().Project.AsBuiltRods.size(), 3u);
    EXPECT_EQ(doc().Settings.CurrentLayer, 2);  // kept by New, not in the file
    EXPECT_TRUE(doc().Project.TerrainDefined);
    EXPECT_TRUE(doc().Project.Background.HasVector);
    EXPECT_EQ(doc().Project.Background.Vector.Elements.size(), 3u);
    EXPECT_EQ(doc().Session.BackgroundUndo.Imported.size(), 3u);  // the background as opened

    // A project without a background gives no undo copy of the one before.
    Document plain;
    // A project with one level design rod and nothing else, so its background fields keep the
    // values of a new Document.
    plain.Project.DesignRods.push_back(MakeRod(1, 0, 0, {0, 0}, {80, 0}));
    const QString noBackground = Path(QStringLiteral("bez_podkladu.kvx"));
    ASSERT_TRUE(WriteProjectFile(plain, noBackground));
    Open(noBackground);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(doc().Project.Background.HasVector);
    EXPECT_TRUE(doc().Session.BackgroundUndo.Imported.empty());
    // The test bore is opened again so the remaining checks see it, with a project without a
    // background opened in between.
    Open(path);

    // The chain was recomputed: distances grow along Projekt, terrain levels read.
    const auto& last = *doc().Project.DesignRods.back();
    EXPECT_GT(last.EndNode.Distance, 0.0);
    EXPECT_NE(last.EndNode.TerrainElevation, 0.0);
    // The first design rod starts at the design entry elevation BuildBore stored, 101.0.
    EXPECT_DOUBLE_EQ(doc().Project.DesignRods.front()->StartNode.EntryElevation, 101.0);

    // The section view was fitted: extents computed, zoom shown in its box.
    EXPECT_GT(doc().Section.Width, 0);
    EXPECT_EQ(form->TOLM_cmbZoom->currentText(),
              QString::number(nearest(doc().Section.Zoom * 100.0)) + QLatin1Char('%'));

    // Option controls.
    EXPECT_EQ(form->TOLM_cmbSkaPoz->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(form->TOLM_cmbSkaPio->currentText(), QStringLiteral("250"));
    // Index 1 is the selection for the bore's unit factor of 100, as the unit test below also
    // expects.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("Opcje_Jedn"))->currentIndex(), 1);

    // The wait panel is gone again, and it carries its text.
    auto* wait = form->findChild<QFrame*>(QStringLiteral("Panel_OtwPliku"));
    ASSERT_NE(wait, nullptr);
    // The panel is hidden after a successful open; its label text is checked even though it is no
    // longer shown.
    EXPECT_TRUE(wait->isHidden());
    auto* label = wait->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Proszę czekać, trwa otwieranie pliku..."));
}

TEST_F(ProjectCommandsTest, WaitPanelIsCentredWhileReading)
{
    const QString path = WriteBore(QStringLiteral("bore.kvx"));
    auto* wait = form->findChild<QFrame*>(QStringLiteral("Panel_OtwPliku"));
    ASSERT_NE(wait, nullptr);
    // The panel stands in the middle while the file is read, and is gone
    // before the message box of a file that is refused or cannot be read.
    const struct {
        const char* name;
        QString file;
    } refusals[] = {
        {"damaged", path},
        {"missing", Path(QStringLiteral("brak.kvx"))},
    };
    // The file is overwritten with a header and a word where a number belongs. The damaged case
    // reads this content, while the missing case names a file that is never created.
    ASSERT_TRUE(WriteBytes(path, "Korvalinex : Projekt\r\nnie liczba\r\n"));
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        int boxes = 0;
        bool upAtBox = true;
        QPoint at;
        // Replaces the message-box hook for this case. It counts boxes, notes whether the wait
        // panel was still visible and where it stood, and answers Ok. This hook does not add to
        // messages.
        desktop().messageBox = [&](auto&&...) {
            ++boxes;
            upAtBox = !wait->isHidden();
            at = wait->pos();
            return QMessageBox::Ok;
        };
        Open(r.file);
        EXPECT_EQ(boxes, 1);
        EXPECT_FALSE(upAtBox);
        const QWidget* client = form->Client();
        // The expected top-left is half the client size minus half the panel size, in integer
        // division; a client of 800 by 600 and a panel of 300 by 100 give (250, 250).
        EXPECT_EQ(at, QPoint(client->width() / 2 - wait->width() / 2,
                             client->height() / 2 - wait->height() / 2));
        EXPECT_TRUE(wait->isHidden());
    }
}

// Open paints the view once, with the opened project, whether the file is
// read or refused (New and the fit do not paint on their own).
TEST_F(ProjectCommandsTest, OpenPaintsOnce)
{
    // OpenProjectFile is called directly, so no dialog is involved, and its return value tells
    // whether the file was read.
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    const QString bad = Path(QStringLiteral("bad.kvx"));
    ASSERT_TRUE(WriteBytes(bad, "Korvalinex : Projekt\r\nnie liczba\r\n"));
    struct Row {
        const char* name;
        QString file;
        bool opened;
    };
    // The refused file comes after a read one, so its single paint must show the project that
    // stayed open. The last row shows that reading still paints once after a refusal.
    const Row rows[] = {{"read", good, true}, {"refused", bad, false}, {"read again", good, true}};
    for (const Row& r : rows) {
        std::vector<std::size_t> paints;  // background elements at each paint
        // The move-arrows painter serves as a paint counter, recording the number of background
        // elements each time the section view is painted.
        form->SectionPainters().moveArrows = [&paints](QPainter&, const ViewPort&, Document& d) {
            paints.push_back(d.Project.Background.Vector.Elements.size());
        };
        EXPECT_EQ(OpenProjectFile(*form, r.file), r.opened) << r.name;
        // The hook is cleared right after the open because the lambda refers to this iteration's
        // vector, which is destroyed at the end of the loop body. A later paint must not reach it.
        form->SectionPainters().moveArrows = {};
        ASSERT_EQ(paints.size(), 1u) << r.name;
        // The one paint saw as many background elements as the document holds after the call, so
        // it painted the project that ended up open.
        EXPECT_EQ(paints[0], doc().Project.Background.Vector.Elements.size()) << r.name;
    }
}

// A project whose rods lie at the ends of the coordinate range and whose
// terrain reaches the file's limit opens and is painted fitted, zoomed in as
// far as it goes and at zoom 100 % (under the sanitizers no sum of
// the painters overflows).
TEST_F(ProjectCommandsTest, EdgesOfTheCoordinateRangeOpenAndPaint)
{
    constexpr int hi = std::numeric_limits<int>::max();
    constexpr int lo = std::numeric_limits<int>::min();
    Document d;
    // A normal first rod is followed by a design rod corner to corner across the int range and a
    // correction rod across the other diagonal. MakeRod's 64-bit midpoint keeps these ends from
    // overflowing.
    AddChain(d.Project.DesignRods, 0, d.Paint.DesignColor, 0, 0, {-10});
    d.Project.DesignRods.push_back(MakeRod(2, 0, d.Paint.DesignColor, {hi, hi}, {lo, lo}));
    d.Project.CorrectionRods.push_back(MakeRod(1, 1, d.Paint.CorrectionColor, {lo, hi}, {hi, lo}));
    GElement terrain;
    terrain.Kind = ekPolyline;
    // The terrain points sit at negative and positive MaxFileCoordinate, with the origin between
    // them.
    terrain.Points = {{-MaxFileCoordinate, -MaxFileCoordinate}, {0, 0}, {MaxFileCoordinate, MaxFileCoordinate}};
    terrain.UpdateBounds();
    d.Project.TerrainDrawing.Elements.push_back(terrain);
    d.Project.TerrainDefined = true;
    const QString path = Path(QStringLiteral("edges.kvx"));
    ASSERT_TRUE(WriteProjectFile(d, path));
    Open(path);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(doc().Project.DesignRods.size(), 2u);
    EXPECT_EQ(doc().Project.DesignRods[1]->StartNode.X, hi);
    // For the fit handler and then the original-size handler, the view is painted, zoomed in 20
    // times and painted again. The window is then grabbed into a pixmap, which renders it once
    // more.
    for (const char* handler : {"MENU_Powiekszenie_DopasujClick", "MENU_Powiekszenie_OryginalneClick"}) {
        ASSERT_TRUE(form->RunHandler(QString::fromLatin1(handler))) << handler;
        form->RedrawSectionView();
        for (int i = 0; i < 20; ++i)
            MENU_Powiekszenie_PowiekszClick(*form);
        form->RedrawSectionView();
        EXPECT_FALSE(form->grab().isNull());
    }
}

TEST_F(ProjectCommandsTest, RefusedFileLeavesTheOpenProject)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    Open(good);
    ASSERT_TRUE(messages.empty());
    const BoreSummary before = BoreSummary::Of(doc());
    const QString caption = form->windowTitle();
    const double zoom = doc().Section.Zoom;

    // The refused files are cut from the good file's own bytes, so each differs from a readable
    // project only where its case says.
    const std::string whole = ReadBytes(good);
    // The cut keeps 12 bytes from the start of this marker: its 8 letters, the line break and two
    // bytes of the line after it.
    const std::size_t cut = whole.find("OdcinkiK");
    ASSERT_NE(cut, std::string::npos);
    // In the Podklad case, the marker and its line break take 9 bytes, so adding 10 keeps one
    // letter of the next line. The last-value case drops the final 9 bytes. The lower-case case
    // keeps everything after the first line feed behind a changed header.
    const struct {
        const char* name;
        std::string bytes;  // empty name of a file that is never written
        bool write;
        QString message;
    } cases[] = {
        {"missing", {}, false, ReadErrorText},
        {"empty", "", true, WrongHeaderText},
        {"cut inside the rods", whole.substr(0, cut + 12), true, ReadErrorText},
        {"cut after Podklad and a letter", whole.substr(0, whole.find("Podklad\r\n") + 10), true, ReadErrorText},
        {"cut inside the last value", whole.substr(0, whole.size() - 9), true, ReadErrorText},
        {"word for a number", "Korvalinex : Projekt\r\ndziesięć\r\n", true, ReadErrorText},
        {"lower-case header", "Korvalinex : projekt\r\n" + whole.substr(whole.find('\n') + 1), true,
         WrongHeaderText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file named after it, such as missing.kvx; the missing case's file
        // is never written.
        const QString path = Path(QString::fromUtf8(c.name) + QStringLiteral(".kvx"));
        if (c.write)
            ASSERT_TRUE(WriteBytes(path, c.bytes));
        // Messages are cleared before each open, so the one expected text must come from this
        // refusal.
        messages.clear();
        Open(path);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        // After each refusal, the name, caption, summary, zoom and hidden wait panel must all
        // still be those of the good project opened before.
        EXPECT_EQ(doc().ProjectFileName, good);
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_TRUE(BoreSummary::Of(doc()) == before);
        EXPECT_EQ(doc().Section.Zoom, zoom);
        EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("Panel_OtwPliku"))->isHidden());
    }

    // Save still writes the project that stayed open, to its own file.
    messages.clear();
    // Save goes to the stored name without a dialog, and the file must equal what the document now
    // serialises to.
    Menu("MENU_Plik_ZapiszProjekt");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(ReadBytes(good) == ProjectFileBytes(doc()));
}

TEST_F(ProjectCommandsTest, CancelledDialogsChangeNothing)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    Open(good);
    const BoreSummary before = BoreSummary::Of(doc());
    const QString caption = form->windowTitle();
    // The log is cleared after the open, so only the two cancelled dialogs are counted.
    dialogs.clear();
    Menu("MENU_Plik_OtworzProjekt");  // no answer: cancelled
    // Save as also finds the queue empty, so both commands see a cancelled dialog and neither
    // writes nor renames anything.
    Menu("MENU_Plik_ZapiszJako");
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(doc().ProjectFileName, good);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(BoreSummary::Of(doc()) == before);
}

TEST_F(ProjectCommandsTest, SaveWithoutAFileNameAsksForOne)
{
    // The window's own document gets the bore with no file name, so the tool button's save must
    // ask for one with a save dialog.
    BuildBore(doc());
    const QString target = Path(QStringLiteral("nowy.kvx"));
    answers.push_back(target);
    form->ToolButton(QStringLiteral("TOLM_btnPlikZapiszProjekt"))->click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], ProjectDialogKind::Save);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(doc().ProjectFileName, target);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvalinex  projekt: nowy.kvx"));
    // Success shows in status field 0 as the fixed text followed by the full path.
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Projekt został zapisany: ") + target);
    EXPECT_TRUE(ReadBytes(target) == ProjectFileBytes(doc()));

    // With a name, Save writes without asking.
    doc().Project.ReferenceElevation = 12.5;
    form->SetStatusText(0, QString());
    Menu("MENU_Plik_ZapiszProjekt");
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(ReadBytes(target) == ProjectFileBytes(doc()));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Projekt został zapisany: ") + target);
}

TEST_F(ProjectCommandsTest, SaveAsChangesNameAndCaptionOnlyAfterSuccess)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    Open(good);
    const std::string goodBytes = ReadBytes(good);
    const QString caption = form->windowTitle();
    // A directory named like a project file, used as a save target that cannot be opened as a
    // file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.kvx")));

    const struct {
        const char* name;
        QString target;
    } failures[] = {
        {"missing folder", Path(QStringLiteral("brak/nowy.kvx"))},
        {"a folder of that name", Path(QStringLiteral("folder.kvx"))},
        {"below a file", Path(QStringLiteral("good.kvx/nowy.kvx"))},
    };
    // Three targets that cannot be written: a missing parent folder, an existing folder, and a
    // path below a regular file. Each must give one write error and keep the name, the caption and
    // the good file's bytes.
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Menu("MENU_Plik_ZapiszJako", c.target);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], WriteErrorText);
        EXPECT_EQ(doc().ProjectFileName, good);
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_TRUE(ReadBytes(good) == goodBytes);
    }
    // Nothing half-written was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("good.kvx")});
    EXPECT_TRUE(QDir(Path(QStringLiteral("folder.kvx"))).isEmpty());

    // A writable target then succeeds, and only then do the name and the caption change.
    messages.clear();
    const QString renamed = Path(QStringLiteral("kopia.kvx"));
    Menu("MENU_Plik_ZapiszJako", renamed);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(doc().ProjectFileName, renamed);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvalinex  projekt: kopia.kvx"));
    EXPECT_TRUE(ReadBytes(renamed) == ProjectFileBytes(doc()));
}

TEST_F(ProjectCommandsTest, FailedSaveKeepsTheOldFile)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    Open(good);
    const std::string goodBytes = ReadBytes(good);

    // A value its field in the file cannot carry.
    GElement odd;
    // The kind is pushed past what the file's field holds, so the save must fail and leave the
    // good file untouched. The status text is cleared first so any success text would show.
    odd.Kind = 256 + ekLine;
    odd.Points = {{0, 0}, {1, 1}};
    doc().Project.TerrainDrawing.Elements.push_back(odd);
    form->SetStatusText(0, QString());
    Menu("MENU_Plik_ZapiszProjekt");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], WriteErrorText);
    EXPECT_TRUE(ReadBytes(good) == goodBytes);
    EXPECT_TRUE(form->StatusText(0).isEmpty());
    EXPECT_EQ(doc().ProjectFileName, good);

    // A folder that may not be written (not for a user who may write anywhere).
    const QString locked = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString lockedFile = QDir(locked).filePath(QStringLiteral("p.kvx"));
    ASSERT_TRUE(WriteBytes(lockedFile, goodBytes));
    // The folder is made read-and-enter only for its owner, then a probe tries to create a file in
    // it. Where that still succeeds, as for a user allowed to write anywhere, the locked part is
    // skipped.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool reallyLocked = !QFile(QDir(locked).filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (reallyLocked) {
        // The element that cannot be written is removed first, so the permission is the only cause
        // of this failure.
        doc().Project.TerrainDrawing.Elements.pop_back();
        doc().ProjectFileName = lockedFile;
        messages.clear();
        Menu("MENU_Plik_ZapiszProjekt");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], WriteErrorText);
        EXPECT_TRUE(ReadBytes(lockedFile) == goodBytes);
    }
    // Write permission is restored whatever happened, so the temporary directory can be removed
    // afterwards.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A save the disk cannot take (here: the file size limit, 1,024 bytes, of a
// child process) reports the failure, leaves the old file and says nothing of
// a save; the window goes on.
TEST_F(ProjectCommandsTest, SaveStoppedByTheDiskKeepsTheOldFile)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    Open(good);
    const std::string goodBytes = ReadBytes(good);
    // Small enough for one write buffer, larger than the limit.
    doc().Project.DesignRods.resize(1);
    doc().Project.CorrectionRods.clear();
    doc().Project.AsBuiltRods.clear();
    // The one-rod project must serialise to more than 1101 and fewer than 16000 bytes, so its file
    // exceeds the child's 1,024-byte limit.
    const std::size_t size = ProjectFileBytes(doc()).size();
    ASSERT_GT(size, 1101u);
    ASSERT_LT(size, 16000u);
    form->SetStatusText(0, QString());
    messages.clear();
    // The child runs the save and reports through its exit code: 0 only when exactly one write
    // error was recorded and the status text stayed empty.
    const ChildEnd end = RunInChild(1024, [&] {
        LetOversizedWritesFail();
        Menu("MENU_Plik_ZapiszProjekt");
        const bool reported = messages.size() == 1 && messages[0] == WriteErrorText;
        return reported && form->StatusText(0).isEmpty() ? 0 : 1;
    });
    // The child must have exited rather than been stopped by a signal; the parent then checks that
    // the good file still holds its old bytes.
    ASSERT_TRUE(end.Exited) << "signal " << end.Signal;
    EXPECT_EQ(end.Code, 0);
    EXPECT_TRUE(ReadBytes(good) == goodBytes);
}

TEST_F(ProjectCommandsTest, NewEmptiesTheBoreAndKeepsTheSettings)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    Open(good);
    Document& d = doc();
    const QString caption = form->windowTitle();
    // Every value set here differs from what New leaves, so each check below shows whether New
    // reset it or kept it.
    d.Settings.MinBendRadius = 40.0;
    d.Settings.CurrentLayer = 1;
    d.Settings.AxisZeroX = 55.0;
    d.Section.Zoom = 3.0;
    d.Section.ScrollX = -120;
    d.Section.ScrollY = 80;
    d.Project.ProfileDrawing.Elements.push_back(Element(ekLine, {{0, 0}, {10, 10}}));
    d.Session.RodJointMarks.Elements.push_back(Element(ekLine, {{0, 0}, {10, 10}}));
    d.Session.ProfileUndo.Imported.push_back(Element(ekLine, {{0, 0}, {10, 10}}));
    // An empty entry is enough to make the undo list non-empty.
    d.Session.RodMoveUndo.push_back({});
    d.Project.PipeAxisLineIndex = 0;
    d.Project.Background.Shown = true;
    d.Scratch.SelectionVisible = true;
    d.Section.ToolMode = TToolMode::DrawRods;
    d.Scratch.CurrentRod.Active = true;
    // Element indexes held in the input state of MAPA and PROF; New must set all three back to -1.
    form->MAPA->Input().HoverElementIndex = 2;
    form->MAPA->Input().HandleElementIndex = 1;
    form->PROF->Input().LeaderElementIndex = 0;

    form->ToolButton(QStringLiteral("TOLM_btnPlikNowyProjekt"))->click();

    // Emptied and reset.
    EXPECT_TRUE(d.Project.DesignRods.empty());
    EXPECT_TRUE(d.Project.CorrectionRods.empty());
    EXPECT_TRUE(d.Project.AsBuiltRods.empty());
    EXPECT_FALSE(d.Project.TerrainDefined);
    EXPECT_TRUE(d.Project.TerrainDrawing.Elements.empty());
    EXPECT_FALSE(d.Project.Background.HasVector);
    EXPECT_FALSE(d.Project.Background.VectorShown);
    EXPECT_TRUE(d.Project.Background.Shown);  // kept
    EXPECT_TRUE(d.Project.ProfileDrawing.Elements.empty());
    EXPECT_TRUE(d.Session.RodJointMarks.Elements.empty());
    EXPECT_EQ(d.Project.ReferenceElevation, 0.0);
    EXPECT_EQ(d.Project.ReferenceY, 0.0);
    EXPECT_EQ(d.Section.Zoom, 1.0);
    EXPECT_EQ(form->TOLM_cmbZoom->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(d.Section.ScrollX, 0);
    EXPECT_EQ(d.Section.ScrollY, 0);
    EXPECT_EQ(form->MAPA_scbPoz->value(), 0);
    EXPECT_EQ(form->MAPA_scbPio->value(), 0);
    EXPECT_FALSE(d.Scratch.SelectionVisible);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
    EXPECT_FALSE(d.Scratch.CurrentRod.Active);
    // Undo copies and kept indexes of the old project are gone.
    EXPECT_TRUE(d.Session.BackgroundUndo.Imported.empty());
    EXPECT_TRUE(d.Session.ProfileUndo.Imported.empty());
    EXPECT_TRUE(d.Session.RodMoveUndo.empty());
    EXPECT_EQ(d.Project.PipeAxisLineIndex, -1);
    EXPECT_EQ(form->MAPA->Input().HoverElementIndex, -1);
    EXPECT_EQ(form->MAPA->Input().HandleElementIndex, -1);
    EXPECT_EQ(form->PROF->Input().LeaderElementIndex, -1);

    // Kept.
    EXPECT_EQ(d.ProjectFileName, good);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(d.Settings.HorizontalScale, 1000.0);
    EXPECT_EQ(d.Settings.VerticalScale, 250.0);
    EXPECT_EQ(d.Settings.RodLength, 3.5);
    EXPECT_EQ(d.Settings.MinBendRadius, 40.0);
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 100.0);
    EXPECT_EQ(d.Paint.DesignColor, TColor(0x00AA00));
    EXPECT_EQ(d.Paint.CorrectionColor, TColor(0x0000AA));
    EXPECT_EQ(d.Paint.AsBuiltColor, TColor(0xAA0000));
    EXPECT_EQ(d.Settings.DesignEntryElevation, 101.0);
    EXPECT_EQ(d.Settings.AxisZeroX, 55.0);
    EXPECT_EQ(d.Settings.CurrentLayer, 1);

    // Save after New asks for the name as Save as does, the old one proposed:
    // cancelled, the saved project stays; confirmed, the empty bore goes there.
    const std::string before = ReadBytes(good);
    dialogs.clear();
    Menu("MENU_Plik_ZapiszProjekt");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], ProjectDialogKind::Save);
    // The offered name is the old file's, even though the command is Save.
    EXPECT_EQ(proposed.back(), good);
    EXPECT_EQ(ReadBytes(good), before);
    EXPECT_EQ(d.ProjectFileName, good);
    EXPECT_EQ(form->windowTitle(), caption);
    // Confirmed with the same path, the empty bore replaces the file. Each rod layer and the
    // terrain are written with a count of 0, and the background section is absent.
    Menu("MENU_Plik_ZapiszProjekt", good);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(proposed.back(), good);
    EXPECT_TRUE(messages.empty());
    const std::string saved = ReadBytes(good);
    EXPECT_NE(saved.find("Odcinki\r\n0\r\nOdcinkiK\r\n0\r\nOdcinkiR\r\n0\r\nTeren\r\n0\r\n"),
              std::string::npos);
    EXPECT_EQ(saved.find("Podklad"), std::string::npos);
    // Named again: the next Save writes without asking.
    Menu("MENU_Plik_ZapiszProjekt");
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(ProjectCommandsTest, OpenSelectsTheBackgroundUnit)
{
    auto* unit = form->findChild<QComboBox*>(QStringLiteral("Opcje_Jedn"));
    ASSERT_NE(unit, nullptr);
    // Factors 10, 100 and 10000 select indexes 0, 1 and 2, each starting from another index so the
    // result cannot be left over. Factors 25 and 10.5 match none of the three and leave the index
    // selected before, 1 and 2.
    const struct {
        double factor;
        int before;
        int expected;
    } cases[] = {
        {10.0, 2, 0}, {100.0, 0, 1}, {10000.0, 0, 2}, {25.0, 1, 1}, {10.5, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        Document d;
        BuildBore(d);
        d.Settings.BackgroundUnitFactor = c.factor;
        // The same file is overwritten for each case.
        const QString path = Path(QStringLiteral("unit.kvx"));
        ASSERT_TRUE(WriteProjectFile(d, path));
        unit->setCurrentIndex(c.before);
        Open(path);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(doc().Settings.BackgroundUnitFactor, c.factor);
        EXPECT_EQ(unit->currentIndex(), c.expected);
    }
}

// The colour panels and the rod length field of the options panel show the
// opened project's values.
TEST_F(ProjectCommandsTest, OpenFillsTheOptionControls)
{
    // Controls are found inside the options panel's body. The three colour panels are listed in
    // the order design, correction, as-built, matching colors below.
    QWidget* body = form->Panel(QStringLiteral("PanelOpcje"))->body();
    const char* const panelNames[] = {"OPCJE_pnlRurociag", "OPCJE_pnlRuraOslon", "OPCJE_pnlTeren"};
    auto* rodLength = body->findChild<QLineEdit*>(QStringLiteral("Opcje_DlugZerdzi"));
    ASSERT_NE(rodLength, nullptr);

    Document d;
    BuildBore(d);
    d.Settings.RodLength = 4.6;
    const QString path = Path(QStringLiteral("opcje.kvx"));
    ASSERT_TRUE(WriteProjectFile(d, path));
    // The decimal separator is a comma only during the open, so the rod length shows as 4,60 with
    // two decimals. It is restored before the checks.
    SetDecimalSeparator(QLatin1Char(','));
    Open(path);
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(rodLength->text(), QStringLiteral("4,60"));
    const TColor colors[] = {d.Paint.DesignColor, d.Paint.CorrectionColor, d.Paint.AsBuiltColor};
    for (int i = 0; i < 3; ++i) {
        auto* panel = body->findChild<QFrame*>(QString::fromLatin1(panelNames[i]));
        // Each panel's window colour, converted back to TColor, must equal the layer colour of the
        // written project.
        EXPECT_EQ(ColorFromQColor(panel->palette().color(QPalette::Window)), colors[i]) << panelNames[i];
    }
}

TEST_F(ProjectCommandsTest, OlderFileWithoutScalesKeepsTheScalesInUse)
{
    Document d;
    BuildBore(d);
    std::string bytes = ProjectFileBytes(d);
    // The file is cut at the SKALE marker, so it ends before the scales. The scales set beforehand
    // must then stay in the document and in both boxes.
    bytes.resize(bytes.find("SKALE"));
    const QString path = Path(QStringLiteral("stary.kvx"));
    ASSERT_TRUE(WriteBytes(path, bytes));
    doc().Settings.HorizontalScale = 2000.0;
    doc().Settings.VerticalScale = 400.0;
    Open(path);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(doc().Project.DesignRods.size(), 5u);
    EXPECT_EQ(doc().Settings.HorizontalScale, 2000.0);
    EXPECT_EQ(doc().Settings.VerticalScale, 400.0);
    EXPECT_EQ(form->TOLM_cmbSkaPoz->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(form->TOLM_cmbSkaPio->currentText(), QStringLiteral("400"));
}

// Open, save under a new name, New, open again: the same bore comes back.
TEST_F(ProjectCommandsTest, RoundTripThroughTheWindow)
{
    // built stays in memory for comparison with what the window reads back; WriteBore writes the
    // same BuildBore project.
    Document built;
    BuildBore(built);
    const QString first = WriteBore(QStringLiteral("przejscie.kvx"));
    KeepArtifact(first, QStringLiteral("projcmd_roundtrip_first.kvx"));

    Open(first);
    ASSERT_TRUE(messages.empty());
    const BoreSummary opened = BoreSummary::Of(doc());
    // What the file carried is what was built (the chain values are recomputed).
    for (int layer = 0; layer < RodLayerCount; ++layer) {
        ASSERT_EQ(doc().Rods(layer).size(), built.Rods(layer).size());
        for (std::size_t i = 0; i < built.Rods(layer).size(); ++i) {
            const TOdcinek& a = *built.Rods(layer)[i];
            const TOdcinek& b = *doc().Rods(layer)[i];
            EXPECT_EQ(a.StartNode.Position(), b.StartNode.Position());
            EXPECT_EQ(a.EndNode.Position(), b.EndNode.Position());
            EXPECT_EQ(a.Number, b.Number);
            EXPECT_EQ(a.Slope, b.Slope);
        }
    }
    EXPECT_EQ(opened.terrain.size(), 1u);
    EXPECT_EQ(opened.backgroundElements, 3u);
    EXPECT_EQ(doc().Settings.HorizontalScale, 1000.0);
    EXPECT_EQ(doc().Settings.VerticalScale, 250.0);

    // Save as writes the opened project under a new name; New then empties the bore before the
    // copy is opened.
    const QString second = Path(QStringLiteral("przejscie_kopia.kvx"));
    Menu("MENU_Plik_ZapiszJako", second);
    ASSERT_TRUE(messages.empty());
    KeepArtifact(second, QStringLiteral("projcmd_roundtrip_saved.kvx"));

    Menu("MENU_Plik_NowyProjekt");
    EXPECT_TRUE(doc().Project.DesignRods.empty());
    EXPECT_EQ(BoreSummary::Of(doc()).backgroundElements, 0u);

    Open(second);
    ASSERT_TRUE(messages.empty());
    // The copy opens to the same summary as the first file did.
    EXPECT_TRUE(BoreSummary::Of(doc()) == opened);
    EXPECT_EQ(doc().ProjectFileName, second);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvalinex  projekt: przejscie_kopia.kvx"));
    // The second file is the first written back: nothing drifted.
    EXPECT_TRUE(ReadBytes(second) == ProjectFileBytes(doc()));
}

}  // namespace

// ---------------------------------------------------------------- unsaved changes

namespace {

// The question asked before New or Open drops a changed project. It is expected first, with Yes,
// No and Cancel offered.
const QString SaveChangesText = QStringLiteral("Projekt został zmieniony. Czy zapisać zmiany?");

// Where the save of "Tak" goes.
enum class SaveSetup {
    // Decides how the unsaved-changes test prepares the project before the question and which
    // save-dialog answer it queues.
    Named,      // the project's own file
    Unnamed,    // after New: Save as, answered with a new file
    Cancelled,  // after New: Save as, cancelled
    Failing,    // the project's own file, but a value the file cannot carry
};

}  // namespace

// Runs every case once for New and once for Open, 14 runs in all. Each run reopens the good file,
// applies its change and answers the question. It then checks dialogs, messages, files and whether
// the command went on.
TEST_F(ProjectCommandsTest, NewAndOpenAskBeforeDroppingChanges)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    const std::string goodBytes = ReadBytes(good);
    // The file Open goes to: an empty project.
    const QString other = Path(QStringLiteral("inny.kvx"));
    {
        // An empty project is written as the file Open goes to, so after a successful open the
        // design layer is empty, as after New.
        Document empty;
        ASSERT_TRUE(WriteProjectFile(empty, other));
    }
    const QString savedAs = Path(QStringLiteral("zapisany.kvx"));

    QStringList captions;
    std::vector<QMessageBox::StandardButtons> buttons;
    // Records each message box and returns the fixture's answer, which is set per case before the
    // command and reset to Ok after it.
    desktop().messageBox = [&](QWidget*, const QString& text, const QString& caption, QMessageBox::Icon,
                               QMessageBox::StandardButtons offered) {
        messages << text;
        captions << caption;
        buttons.push_back(offered);
        return answer;
    };

    using B = QMessageBox::StandardButton;
    const struct {
        const char* name;
        bool changed;
        B reply;
        SaveSetup save;
        bool goesOn;   // the command empties or opens
        bool written;  // the changed project reached its file
    } cases[] = {
        {"nothing changed", false, B::Cancel, SaveSetup::Named, true, false},
        {"Nie", true, B::No, SaveSetup::Named, true, false},
        {"Anuluj", true, B::Cancel, SaveSetup::Named, false, false},
        {"Tak, saved to its file", true, B::Yes, SaveSetup::Named, true, true},
        {"Tak, saved as", true, B::Yes, SaveSetup::Unnamed, true, true},
        {"Tak, save as cancelled", true, B::Yes, SaveSetup::Cancelled, false, false},
        {"Tak, the save fails", true, B::Yes, SaveSetup::Failing, false, false},
    };
    for (const bool open : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(open ? "Open, " : "New, ") + c.name);
            // The good file is restored and the save-as target removed before each run, so a run
            // sees only what it writes itself.
            ASSERT_TRUE(WriteBytes(good, goodBytes));
            QFile::remove(savedAs);
            // What the case before left.
            doc().MarkProjectSaved();
            answers.clear();
            Open(good);
            ASSERT_FALSE(doc().ProjectChanged());
            // For the two setups that start with New, New runs while the project is unchanged, so
            // it asks nothing. Two design rods are then added so there is something to save.
            if (c.save == SaveSetup::Unnamed || c.save == SaveSetup::Cancelled) {
                Menu("MENU_Plik_NowyProjekt");
                ASSERT_TRUE(doc().Rods(0).empty());
                AddChain(doc().Project.DesignRods, 0, doc().Paint.DesignColor, 100, 800, {-20, 10});
            }
            if (c.save == SaveSetup::Failing) {
                GElement odd;
                odd.Kind = 256 + ekLine;
                odd.Points = {{0, 0}, {1, 1}};
                doc().Project.TerrainDrawing.Elements.push_back(odd);
            }
            if (c.changed) {
                doc().Project.ReferenceElevation = 12.5;
                doc().MarkProjectChanged();
            }
            const std::size_t rods = doc().Rods(0).size();
            // Only projects that can be saved have bytes to compare. For Failing the string stays
            // empty and is never compared, since written is false there.
            const std::string changedBytes = c.save == SaveSetup::Failing ? std::string() : ProjectFileBytes(doc());
            messages.clear();
            captions.clear();
            buttons.clear();
            dialogs.clear();
            answers.clear();
            answer = c.reply;
            // Answers are queued in the order the dialogs come: first the save-as answer following
            // the question's Yes, then the file for the open dialog.
            if (c.save == SaveSetup::Unnamed)
                answers.push_back(savedAs);
            else if (c.save == SaveSetup::Cancelled)
                answers.push_back(QString());
            if (open)
                answers.push_back(other);
            Menu(open ? "MENU_Plik_OtworzProjekt" : "MENU_Plik_NowyProjekt");
            answer = QMessageBox::Ok;

            if (c.changed) {
                ASSERT_FALSE(messages.empty());
                EXPECT_EQ(messages[0], SaveChangesText);
                EXPECT_EQ(captions[0], QStringLiteral("KORVALINEX"));
                EXPECT_EQ(buttons[0], QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            }
            // Messages after the question: none, except the write error when Yes meets the failing
            // save.
            const QStringList others = c.changed ? messages.mid(1) : messages;
            EXPECT_EQ(others, c.save == SaveSetup::Failing && c.reply == B::Yes ? QStringList{WriteErrorText}
                                                                                  : QStringList{});
            // The save dialog comes only for a project without a name, the
            // open dialog only when the command goes on.
            std::vector<ProjectDialogKind> expectedDialogs;
            // A save dialog appears only when Yes saves one of the projects started with New; the
            // open dialog appears only when the command goes on.
            if (c.changed && c.reply == B::Yes && (c.save == SaveSetup::Unnamed || c.save == SaveSetup::Cancelled))
                expectedDialogs.push_back(ProjectDialogKind::Save);
            if (open && c.goesOn)
                expectedDialogs.push_back(ProjectDialogKind::Open);
            EXPECT_EQ(dialogs, expectedDialogs);

            // The changed bytes go to savedAs in the Unnamed case and to the good file otherwise.
            // The good file holds them only when it was the target, and savedAs exists only when
            // it was written.
            const QString target = c.save == SaveSetup::Unnamed ? savedAs : good;
            if (c.written)
                EXPECT_TRUE(ReadBytes(target) == changedBytes);
            EXPECT_TRUE(ReadBytes(good) == (c.written && target == good ? changedBytes : goodBytes));
            EXPECT_EQ(QFileInfo::exists(savedAs), c.written && target == savedAs);

            // A command that went on leaves an empty design layer and no change mark. One that
            // stopped keeps the rods, the changed reference elevation and the mark.
            if (c.goesOn) {
                EXPECT_TRUE(doc().Rods(0).empty());
                EXPECT_FALSE(doc().ProjectChanged());
                if (open) {
                    EXPECT_EQ(doc().ProjectFileName, other);
                    EXPECT_EQ(form->windowTitle(), QStringLiteral("Korvalinex  projekt: inny.kvx"));
                }
            } else {
                // Everything stays, the change and its mark too.
                EXPECT_EQ(doc().Rods(0).size(), rods);
                EXPECT_DOUBLE_EQ(doc().Project.ReferenceElevation, 12.5);
                EXPECT_TRUE(doc().ProjectChanged());
            }
        }
    }
}

namespace {

// A design in the view at zoom 1 for the execution table's entry row.
void SiteLogProject(Document& d)
{
    d.Project.ReferenceElevation = 100.0;
    d.Project.ReferenceY = 500.0;
    AddSiteLogDesign(d.Project.DesignRods, {200, 350});
    // The chain is recomputed after the design rods are added, so its values come from the
    // reference level and position set above.
    RecalcRodChain(d);
}

}  // namespace

// Each case opens the good file fresh, runs its optional preparation and marks the project saved.
// After the action, both the file bytes and the change mark must agree with the case's changes
// flag, so a view-only action must leave both alone.
TEST_F(ProjectCommandsTest, EditsMarkTheProjectAndViewsDoNot)
{
    const QString good = WriteBore(QStringLiteral("good.kvx"));
    // A drag with the current tool, pressed at the first point.
    auto drag = [this](QPoint from, QPoint to) {
        hover(from.x(), from.y());
        mouse(QEvent::MouseButtonPress, from.x(), from.y(), Qt::LeftButton, Qt::LeftButton);
        // Four moves in quarter steps with integer division, with the button held. From (400, 200)
        // to (440, 230) they go to (410, 207), (420, 215), (430, 222) and (440, 230).
        for (int k = 1; k <= 4; ++k)
            mouse(QEvent::MouseMove, from.x() + (to.x() - from.x()) * k / 4, from.y() + (to.y() - from.y()) * k / 4,
                  Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to.x(), to.y(), Qt::LeftButton, Qt::NoButton);
    };
    // Selects everything in the view with the current tool.
    auto dragOverAll = [&] { drag({2, 2}, {786, 394}); };
    // The pixel of a sheet point of the test bore.
    auto pixelOf = [this](double x, double y) { return doc().SectionPort().elementToPixel(x, y); };
    // A panel's field typed in and its button pressed.
    auto fillAndPress = [this](const char* field, const char* text, const char* button) {
        child<QLineEdit>(field)->setText(QString::fromLatin1(text));
        child<QPushButton>(button)->click();
    };
    auto drawingButton = [this](const char* name) {
        // A missing button records a failure and is not clicked, so the case goes on without
        // dereferencing null.
        auto* b = form->EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        if (b)
            b->click();
    };
    // The drawing tool bar with every background element selected.
    auto selectAll = [&] {
        run("MenuEdycja_Rys");
        drawingButton("TOLP_TabZaznacz");
        dragOverAll();
        ASSERT_TRUE(AnySelected(&doc().Project.Background.Vector));
    };
    // The execution table's design, instead of the test bore.
    auto siteLog = [this] {
        // New runs while the freshly opened project is unchanged, so it asks nothing. The site-log
        // design then replaces the test bore, and the view is painted again.
        Menu("MENU_Plik_NowyProjekt");
        SiteLogProject(doc());
        form->RedrawSectionView();
    };
    auto enterRow = [this](std::initializer_list<std::pair<RealField, const char*>> fields) {
        ExecutionPanel& p = *form->PanelReal;
        for (const auto& [f, text] : fields)
            p.Field(f)->setText(QString::fromLatin1(text));
        p.WprowadzButton()->click();
    };
    auto enterEntryRow = [&] {
        run("MenuRealizacja");
        enterRow({{RealField::Celowa, "100.00"}, {RealField::Lata, "1.50"}, {RealField::Sonda, "0.30"},
                  {RealField::Wprawo, "0.10"}, {RealField::Wlewo, "0"}});
    };
    // before runs and is then marked saved, so only act decides the mark. changes says whether act
    // must alter the file bytes and set the mark.
    const struct {
        const char* name;
        std::function<void()> before;  // done, and saved, before the action
        std::function<void()> act;
        bool changes;
    } cases[] = {
        {"rods drawn", nullptr,
         [&] {
             run("MenuTrybyProj");
             run("MenuOdcinkiWprowadz");
             click(600, 380);
             hover(780, 380);
             click(780, 380);
         },
         true},
        {"execution table row entered", siteLog, enterEntryRow, true},
        {"execution table row undone",
         [&] {
             siteLog();
             enterEntryRow();
             form->PanelReal->NastepnyButton()->click();
             enterRow({{RealField::Lata, "1.45"}, {RealField::Sonda, "0.85"}});
             // After a second row is entered, the undo button must be enabled before act presses
             // it.
             ASSERT_TRUE(form->PanelReal->CofnijButton()->isEnabled());
         },
         [&] { form->PanelReal->CofnijButton()->click(); }, true},
        {"rods deleted", nullptr,
         [&] {
             run("MENU_Odcinki_WyborCiagu");
             dragOverAll();
             child<QPushButton>("EdycOdc_Usun")->click();
         },
         true},
        {"rods given a slope in the rod panel", nullptr,
         [&] {
             run("MENU_Odcinki_WyborCiagu");
             dragOverAll();
             fillAndPress("EdycOdc_Nachyl", "2", "EdycOdc_Zmien");
         },
         true},
        {"rods renumbered",
         [this] {
             doc().Settings.CurrentLayer = 0;
             // Two design rods swap numbers so the renumbering has something to change. Layer 0 is
             // chosen so the design rods are the ones affected.
             std::swap(doc().Project.DesignRods[1]->Number, doc().Project.DesignRods[2]->Number);
         },
         [&] { run("MenuPrzenumZer"); }, true},
        {"rods moved", nullptr,
         [&] {
             run("MenuPrzesun");
             fillAndPress("LE_PrzesuwGD", "0,50", "PrzesuwButPrzesunGD");
         },
         true},
        {"rods moved along their trajectory", nullptr,
         [&] {
             run("MenuPrzesun");
             child<QPushButton>("PrzesuwButPrzesun")->click();
         },
         true},
        {"rod move undone",
         [&] {
             run("MenuPrzesun");
             fillAndPress("LE_PrzesuwGD", "0,50", "PrzesuwButPrzesunGD");
         },
         [&] { child<QPushButton>("Przesuw_ButCofnij")->click(); }, true},
        {"reference level picked", nullptr,
         [&] {
             run("MenuWprRzWej");
             child<QLineEdit>("LE_RzedWej")->setText(QStringLiteral("101,00"));
             click(50, 200);
         },
         true},
        {"terrain levels reset", nullptr, [&] { run("MenuCofnijRzT"); }, true},
        {"terrain line picked", [&] { run("MenuCofnijRzT"); },
         [&] {
             // The terrain levels were reset in before and marked saved, so picking the terrain
             // line again changes the file.
             run("MenuOdczytRzT");
             dragOverAll();
             child<QPushButton>("RzT_Gotowe")->click();
         },
         true},
        {"background turned", nullptr, [&] { run("MenuWidok_ObrMPrawo"); }, true},
        {"background cropped", nullptr,
         [&] {
             run("MenuObetnijPodklad");
             dragOverAll();
         },
         true},
        {"line drawn", nullptr,
         [&] {
             run("MenuEdycja_Rys");
             drawingButton("TB_Linia");
             click(100, 100);
             click(300, 150);
         },
         true},
        {"elements deleted", nullptr,
         [&] {
             selectAll();
             drawingButton("TOLP_TabUsun");
         },
         true},
        {"elements moved", selectAll,
         [&] {
             drawingButton("TOLP_TabPrzesun");
             drag({400, 200}, {440, 230});
         },
         true},
        {"elements rotated", selectAll,
         [&] {
             drawingButton("TOLP_Obrot");
             drag({400, 200}, {400, 160});
         },
         true},
        {"elements scaled", selectAll,
         [&] {
             drawingButton("TOLP_TabSkaluj");
             drag({400, 200}, {400, 160});
         },
         true},
        {"element reshaped by a handle", nullptr,
         [&] {
             run("MenuEdycja_Rys");
             drawingButton("TOLP_TabZaznacz");
             // The polyline alone, then its middle point.
             const QPoint onIt = pixelOf(225, 510);
             hover(onIt.x(), onIt.y());
             click(onIt.x(), onIt.y());
             ASSERT_EQ(doc().Project.Background.Vector.Elements[1].State, esSelected);
             drag(pixelOf(450, 520), pixelOf(450, 520) + QPoint(30, 25));
         },
         true},
        {"elements copied and placed", selectAll,
         [&] {
             drawingButton("TOLP_TabKopiuj");
             hover(300, 300);
             click(300, 300);
         },
         true},
        {"elements turned a quarter", selectAll, [&] { drawingButton("TOLP_Obrot90"); }, true},
        {"delete undone",
         [&] {
             selectAll();
             drawingButton("TOLP_TabUsun");
         },
         [&] { drawingButton("TB_Cofnij"); }, true},
        {"text entered", nullptr,
         [&] {
             run("MenuEdycja_Rys");
             drawingButton("TOLP_btnEdytorTekstu");
             click(250, 300);
             form->PanelWlascTekst->TextField()->setPlainText(QStringLiteral("Studnia S1"));
             child<QPushButton>("GRAF_btnWprowadz")->click();
         },
         true},
        {"background unit changed", nullptr,
         [&] {
             run("MenuOpcje");
             child<QComboBox>("Opcje_Jedn")->setCurrentIndex(2);
             child<QPushButton>("Opcje_Zmien")->click();
         },
         true},
        {"line colour of the selected elements changed", nullptr,
         [&] {
             selectAll();
             ColorBox* colour = form->PanelWlascOb->LineColour();
             colour->setCurrentIndex(5);
             // After the index change, the colour signal is emitted directly with the box's
             // selected colour.
             emit colour->colorChosen(colour->selectedColor());
         },
         true},
        {"layer colour changed", nullptr,
         [&] {
             run("MenuOpcje");
             ColorBox* colour = form->PanelOpcje->Colour();
             colour->setCurrentIndex(5);
             emit colour->colorChosen(colour->selectedColor());
         },
         true},
        {"rod length changed", nullptr,
         [&] {
             run("MenuOpcje");
             fillAndPress("Opcje_DlugZerdzi", "4,60", "Opcje_Zmien");
         },
         true},
        // The rods carry the mode of their labels.
        {"rod numbers hidden", nullptr, [&] { run("MenuUkryjNumery"); }, true},
        {"scale typed", nullptr,
         [&] {
             form->TOLM_cmbSkaPoz->setEditText(QStringLiteral("250"));
             // setEditText does not emit textEdited, which Qt emits only for user edits, so the
             // signal is emitted by hand.
             emit form->TOLM_cmbSkaPoz->lineEdit()->textEdited(QStringLiteral("250"));
         },
         true},
        // What the file does not hold.
        {"zoom and fit", nullptr,
         [&] {
             // Zoom, fit, scrolling, visibility and selection are not held in the file, so these
             // cases must leave both the bytes and the mark.
             run("MENU_Powiekszenie_Powieksz");
             run("MENU_Powiekszenie_Dopasuj");
         },
         false},
        {"scrolled", nullptr,
         [&] {
             form->MAPA_scbPoz->setValue(form->MAPA_scbPoz->value() + 150);
             form->MAPA_scbPio->setValue(form->MAPA_scbPio->value() - 150);
         },
         false},
        {"layer chosen, layer and background hidden", nullptr,
         [&] {
             run("MenuTrybyKor");
             run("MenuUkryjZerdzieReal");
             run("Menu_UkryjMape");
         },
         false},
        {"rods selected", nullptr,
         [&] {
             run("MENU_Odcinki_WyborCiagu");
             dragOverAll();
         },
         false},
        // A click of a tool that transforms by dragging does not.
        {"elements selected, edit tools changed and clicked", nullptr,
         [&] {
             selectAll();
             // Each dragging tool is chosen and then only clicked, with no drag, so nothing is
             // transformed.
             for (const char* tool : {"TOLP_TabPrzesun", "TOLP_Obrot", "TOLP_TabSkaluj", "TOLP_TabZaznacz"}) {
                 drawingButton(tool);
                 hover(400, 200);
                 click(400, 200);
             }
         },
         false},
        {"terrain line picked with nothing selected", [&] { run("MenuCofnijRzT"); },
         [&] {
             run("MenuOdczytRzT");
             // Done with nothing selected after the levels were reset and marked saved, so nothing
             // is picked and the file stays the same.
             child<QPushButton>("RzT_Gotowe")->click();
         },
         false},
        {"empty background cropped",
         [&] {
             selectAll();
             drawingButton("TOLP_TabUsun");
             // The background is deleted in before and marked saved, so the crop finds nothing to
             // remove.
             ASSERT_TRUE(doc().Project.Background.Vector.Elements.empty());
         },
         [&] {
             run("MenuObetnijPodklad");
             dragOverAll();
         },
         false},
        {"options applied unchanged", nullptr,
         [&] {
             run("MenuOpcje");
             child<QPushButton>("Opcje_Zmien")->click();
         },
         false},
        {"profile generated", nullptr, [&] { run("MenuGenProfil"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(good);
        CancelTools(*form);
        form->RedrawSectionView();
        if (c.before)
            c.before();
        // Marked saved after before, so its edits count as the saved state and only act can set
        // the mark.
        doc().MarkProjectSaved();
        const std::string before = ProjectFileBytes(doc());
        messages.clear();
        c.act();
        EXPECT_TRUE(messages.empty()) << messages.join(QLatin1Char('\n')).toStdString();
        // The action did (or did not) change what the file holds, and the mark says so.
        EXPECT_EQ(ProjectFileBytes(doc()) != before, c.changes);
        EXPECT_EQ(doc().ProjectChanged(), c.changes);
        // Tools, the drawing tool bar and profile mode are closed and the project is marked saved.
        // The next case's Open therefore starts from a plain window and is not asked about
        // changes.
        CancelTools(*form);
        CloseDrawingToolbar(*form);
        if (doc().ProfileMode)
            form->PanelProfil->CloseProfileButton()->click();
        doc().MarkProjectSaved();
    }
}
