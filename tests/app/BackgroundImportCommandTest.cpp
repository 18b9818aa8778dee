// The command "Importuj podkład" in the main window under the offscreen platform.

#include "app/commands/ImportCommands.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"
#include "app/views/SectionLayers.h"
#include "app/QtDesktop.h"
#include "app/TFORMA.h"
#include "common/DrawingsWithoutElements.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "dxf/DxfImport.h"
#include "model/ProjectFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QPainter>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kDxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n1\n10\n1000\n20\n500\n11\n1200\n21\n700\n"
                   "0\nCIRCLE\n8\n0\n10\n1100\n20\n600\n40\n50\n0\nENDSEC\n0\nEOF\n";

// The first outside program of the PDF route that is not installed, if any.
const char* MissingPdfTool()
{
    for (const char* tool : {"pdfinfo", "pdftops", "pstoedit"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return tool;
    return nullptr;
}

class BackgroundImportCommand : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowFixture::SetUp();
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    void choose(const QString& file)
    {
        desktop().backgroundFile = [file](QWidget*) { return file; };
    }
    void run() { ASSERT_TRUE(form->RunHandler(QStringLiteral("MENU_Funkcje_ZaladujPodkladClick"))); }
    QComboBox* unit() const { return form->findChild<QComboBox*>(QStringLiteral("Opcje_Jedn")); }

    QTemporaryDir dir;
};

TEST_F(BackgroundImportCommand, MenuItemAndButtonRunIt)
{
    QAction* item = form->MenuItem(QStringLiteral("MenuPlikImportujMape"));
    QToolButton* button = form->ToolButton(QStringLiteral("TOLM_ImportujMape"));
    ASSERT_TRUE(item && button);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    int asked = 0;
    desktop().backgroundFile = [&](QWidget*) { ++asked; return QString(); };
    button->click();
    item->trigger();
    EXPECT_EQ(asked, 2);
    auto* panel = form->findChild<QFrame*>(QStringLiteral("Panel_ImportDXF"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(BackgroundImportCommand, DxfImportFitsTheView)
{
    unit()->setCurrentIndex(2);
    form->doc().Settings.BackgroundUnitFactor = 10000;
    form->doc().Section.ToolMode = TToolMode::DrawRods;
    const QString file = write("Plan.DXF", kDxf);
    choose(file);
    // One redraw after reading paints the new background drawing.
    std::vector<std::size_t> painted;
    auto keep = form->SectionPainters().drawing;
    form->SectionPainters().drawing = [&](QPainter&, const ViewPort&, Document& doc, const GGrafika& g,
                                          KeptPictureRules*) {
        if (&g == &doc.Project.Background.Vector)
            painted.push_back(g.Elements.size());
        return PaintedElements{};
    };
    run();
    form->SectionPainters().drawing = keep;
    const Document& d = form->doc();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d.Project.Background.HasVector && d.Project.Background.Shown && d.Project.Background.VectorShown);
    EXPECT_EQ(d.Project.Background.Vector.Elements.size(), 2u);
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 10);
    EXPECT_EQ(unit()->currentIndex(), 0);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::None);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("KORVALINEX  importowany podkład: Plan.DXF"));
    EXPECT_GT(d.Section.Width, 0);
    EXPECT_NE(d.Section.Zoom, 1.0); // fitted
    EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("Panel_ImportDXF"))->isHidden());
    EXPECT_EQ(painted, std::vector<std::size_t>{2u});
}

// A cancelled or refused import changes nothing: the background, its unit
// (a later change of the unit rescales from the unit in use), the caption
// and the view stay as they were.
TEST_F(BackgroundImportCommand, CancelAndFailureChangeNothing)
{
    choose(write("a.dxf", kDxf));
    run();
    Document& d = form->doc();
    ASSERT_EQ(d.Project.Background.Vector.Elements.size(), 2u);
    const DPunkt imported = d.Project.Background.Vector.Elements[0].Points[1];
    // The unit "1 cm" in use: the drawing ten times larger.
    unit()->setCurrentIndex(1);
    form->findChild<QPushButton*>(QStringLiteral("Opcje_Zmien"))->click();
    ASSERT_EQ(d.Settings.BackgroundUnitFactor, 100);
    ASSERT_DOUBLE_EQ(d.Project.Background.Vector.Elements[0].Points[1].x, 10 * imported.x);
    const QString caption = form->windowTitle();
    const double zoom = d.Section.Zoom;
    const int scrollX = d.Section.ScrollX;

    const std::vector<HostileFile> hostile =
        MakeHostileFiles(dir.filePath(QStringLiteral("hostile")), QStringLiteral("c.dxf"), 1 << 20);
    struct Case {
        const char* what;
        QString file;
        bool message;
    };
    std::vector<Case> cases = {
        {"dialog cancelled", QString(), false},
        {"binary DXF", write("b.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0junk", 26)), true},
        {"FIFO", hostile[0].path, true},
        {"neither DXF nor PDF", write("c.txt", kDxf), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        choose(c.file);
        run();
        EXPECT_EQ(messages.size(), c.message ? 1 : 0);
        EXPECT_TRUE(d.Project.Background.HasVector);
        ASSERT_EQ(d.Project.Background.Vector.Elements.size(), 2u);
        EXPECT_DOUBLE_EQ(d.Project.Background.Vector.Elements[0].Points[1].x, 10 * imported.x);
        EXPECT_EQ(d.Settings.BackgroundUnitFactor, 100);
        EXPECT_EQ(unit()->currentIndex(), 1);
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_EQ(d.Section.Zoom, zoom);
        EXPECT_EQ(d.Section.ScrollX, scrollX);
    }
    // Back to "1 mm": the drawing as it was imported.
    unit()->setCurrentIndex(0);
    form->findChild<QPushButton*>(QStringLiteral("Opcje_Zmien"))->click();
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 10);
    EXPECT_DOUBLE_EQ(d.Project.Background.Vector.Elements[0].Points[1].x, imported.x);
}

// DXF text from fields separated by '|', one field a line.
QByteArray DxfLines(const std::string& fields)
{
    QByteArray b = QByteArray::fromStdString(fields);
    b.replace('|', '\n');
    return b + '\n';
}

// A good import, a crop (so that the crop's undo copy holds the whole
// drawing) and the unit "1 cm", then files that fail at each step of the
// read. A failure that leaves nothing to show refuses the import: the
// drawing, its undo copy, the unit, the caption and the view stay. A failure
// after an entity was read puts that part in place after the message.
TEST_F(BackgroundImportCommand, FailedReadKeepsTheBackgroundUnlessSomethingWasRead)
{
    choose(write("a.dxf", kDxf));
    run();
    Document& d = form->doc();
    ASSERT_EQ(d.Project.Background.Vector.Elements.size(), 2u);
    {
        // A rectangle around the circle only.
        const GElement& circle = d.Project.Background.Vector.Elements[1];
        const ViewPort port = form->MAPA->Port();
        const double r = std::max(circle.Radii.x, circle.Radii.y) + 20;
        const QPoint a = port.elementToPixel(circle.Centre.x - r, circle.Centre.y - r);
        const QPoint b = port.elementToPixel(circle.Centre.x + r, circle.Centre.y + r);
        WindowFixture::run("MenuObetnijPodklad");
        mouse(QEvent::MouseButtonPress, a.x(), a.y(), Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, b.x(), b.y(), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, b.x(), b.y(), Qt::LeftButton, Qt::NoButton);
    }
    const auto& shown = d.Project.Background.Vector.Elements;
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].Kind, ekEllipse);
    ASSERT_EQ(d.Session.BackgroundUndo.Imported.size(), 2u);
    unit()->setCurrentIndex(1);
    form->findChild<QPushButton*>(QStringLiteral("Opcje_Zmien"))->click();
    ASSERT_EQ(d.Settings.BackgroundUnitFactor, 100);
    const DPunkt centre = shown[0].Centre;
    const QString caption = form->windowTitle();
    const double zoom = d.Section.Zoom;
    const int scrollX = d.Section.ScrollX;

    const std::string line = "0|LINE|8|0|10|1000|20|500|11|1200|21|700|";
    const std::string entities = "0|SECTION|2|ENTITIES|";
    const std::string end = "0|ENDSEC|0|EOF";
    const QString readError = QString::fromUtf8("Błąd odczytu pliku .dxf!");
    const QString noElements = QString::fromUtf8("Plik DXF nie zawiera żadnego elementu rysunku, który można "
                                                 "zaimportować. Dotychczasowy podkład pozostaje bez zmian.");
    struct Refused {
        std::string what;
        QString file;
        QString message; // empty: the budget's
        bool nothingRead = false; // the read went on but left nothing: the no-element message follows
    };
    std::vector<Refused> refused = {
        {"counting: no such file", dir.filePath(QStringLiteral("gone.dxf")),
         QString::fromUtf8("Błąd przy zliczaniu bloków!")},
        {"counting: a group code that is no number",
         write("code.dxf", DxfLines(entities + "0|LINE|1O|1000|20|500|11|1200|21|700|" + end)),
         QString::fromUtf8("Błąd odczytu grafiki DXF")},
        {"header: a decimal comma",
         write("header.dxf", DxfLines("0|SECTION|2|HEADER|9|$EXTMIN|10|1,5|20|0|0|ENDSEC|" + entities + line + line + end)),
         readError, true},
        {"conversion: nothing the project file can hold",
         write("far.dxf", DxfLines(entities + "0|LINE|8|0|10|0|20|0|11|1e300|21|0|" + end)),
         LeftOutElementsMessage(1), true},
        {"budget: an array of copies too large",
         write("array.dxf", DxfLines("0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|10|0|20|0|11|1|21|1|0|ENDBLK|"
                                     "0|ENDSEC|" + entities + "0|INSERT|2|B|70|32767|71|32767|44|1|45|1|" + end)),
         QString()},
    };
    // Valid drawings that yield no element: refused with their own message.
    for (const DrawingWithoutElements& e : DrawingsWithoutElements())
        refused.push_back(
            {std::string("no element: ") + e.what, write(e.fileName, QByteArray::fromStdString(e.bytes)), noElements});
    // Saved: a refused import leaves nothing to save, and what a save
    // writes is the project as it was.
    d.MarkProjectSaved();
    const std::string saved = ProjectFileBytes(d);
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        messages.clear();
        choose(c.file);
        run();
        ASSERT_EQ(messages.size(), c.nothingRead ? 2 : 1) << messages.join(QLatin1Char('|')).toStdString();
        if (c.nothingRead)
            EXPECT_EQ(messages[1], noElements);
        if (c.message.isEmpty())
            EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("Rysunek DXF jest zbyt duży")));
        else
            EXPECT_EQ(messages[0], c.message);
        EXPECT_TRUE(d.Project.Background.HasVector && d.Project.Background.Shown);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Kind, ekEllipse);
        EXPECT_DOUBLE_EQ(shown[0].Centre.x, centre.x);
        EXPECT_DOUBLE_EQ(shown[0].Centre.y, centre.y);
        EXPECT_EQ(d.Session.BackgroundUndo.Imported.size(), 2u);
        EXPECT_EQ(d.Settings.BackgroundUnitFactor, 100);
        EXPECT_EQ(unit()->currentIndex(), 1);
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_EQ(d.Section.Zoom, zoom);
        EXPECT_EQ(d.Section.ScrollX, scrollX);
        EXPECT_FALSE(d.ProjectChanged());
        EXPECT_TRUE(ProjectFileBytes(d) == saved);
    }
    // "Cofnij obcięcie" still brings back the drawing before the crop.
    WindowFixture::run("MenuCofZmPodk");
    EXPECT_EQ(shown.size(), 2u);

    // A failure after a whole line: the line, after the message, in the unit
    // "1 mm", and no undo back to the drawing before.
    messages.clear();
    choose(write("second.dxf", DxfLines(entities + line + "0|CIRCLE|8|0|10|1100|20|600|40|5,0|" + end)));
    run();
    EXPECT_EQ(messages, QStringList{readError});
    ASSERT_GE(shown.size(), 1u);
    EXPECT_EQ(shown[0].Kind, ekLine);
    EXPECT_TRUE(d.Session.BackgroundUndo.Imported.empty());
    EXPECT_EQ(d.Settings.BackgroundUnitFactor, 10);
    EXPECT_EQ(unit()->currentIndex(), 0);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("KORVALINEX  importowany podkład: second.dxf"));
}

// Every path of the import that ends in a message box, of either route (a
// refusal, a read error, a notice of elements left out, an empty drawing,
// the PDF route's failures), takes the wait panel down before the first box:
// it never stays up behind one.
TEST_F(BackgroundImportCommand, TheWaitPanelIsGoneBeforeEveryMessage)
{
    auto* panel = form->findChild<QFrame*>(QStringLiteral("Panel_ImportDXF"));
    ASSERT_TRUE(panel);
    QList<bool> panelUp;
    desktop().messageBox = [&](QWidget*, const QString& text, auto&&...) {
        messages << text;
        panelUp << panel->isVisible();
        return QMessageBox::Ok;
    };
    const std::string line = "0|LINE|8|0|10|1000|20|500|11|1200|21|700|";
    const std::string far = "0|LINE|8|0|10|0|20|0|11|1e300|21|0|";
    const std::string entities = "0|SECTION|2|ENTITIES|";
    const std::string end = "0|ENDSEC|0|EOF";
    const QString blankPdf = dir.filePath(QStringLiteral("blank.pdf"));
    {
        QPdfWriter w(blankPdf);
        QPainter p(&w);
    }
    const std::vector<HostileFile> hostile =
        MakeHostileFiles(dir.filePath(QStringLiteral("hostile")), QStringLiteral("h.pdf"), 1 << 20);
    auto hostileFile = [&](const char* what) {
        for (const HostileFile& h : hostile)
            if (std::string(h.what) == what)
                return h.path;
        ADD_FAILURE() << "no " << what;
        return QString();
    };
    const struct {
        const char* what;
        QString file;
        bool imported;
    } cases[] = {
        {"binary DXF", write("b.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0junk", 26)), false},
        {"no such file", dir.filePath(QStringLiteral("gone.dxf")), false},
        {"a group code that is no number",
         write("code.dxf", DxfLines(entities + "0|LINE|1O|1000|20|500|11|1200|21|700|" + end)), false},
        {"a read error after a whole line", write("cut.dxf", DxfLines(entities + line + "0|CIRCLE|40|5,0|" + end)),
         true},
        {"an element left out beside one kept", write("some.dxf", DxfLines(entities + line + far + end)), true},
        {"only elements left out", write("far.dxf", DxfLines(entities + far + end)), false},
        {"an empty drawing", write("empty.dxf", DxfLines(entities + end)), false},
        {"over the budget",
         write("array.dxf", DxfLines("0|SECTION|2|BLOCKS|0|BLOCK|2|B|10|0|20|0|0|LINE|10|0|20|0|11|1|21|1|0|ENDBLK|"
                                     "0|ENDSEC|" + entities + "0|INSERT|2|B|70|32767|71|32767|44|1|45|1|" + end)),
         false},
        {"a PDF that is none", write("none.pdf", "not a PDF\n"), false},
        {"a PDF without vector drawing", blankPdf, false},
        {"a PDF that is a FIFO", hostileFile("FIFO"), false},
        {"a PDF too large", hostileFile("too large"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        panelUp.clear();
        form->doc().Project.Background.Vector.Elements.clear();
        choose(c.file);
        run();
        EXPECT_FALSE(messages.isEmpty());
        EXPECT_FALSE(panelUp.contains(true)) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(!form->doc().Project.Background.Vector.Elements.empty(), c.imported);
    }
}

// A file cut short after its first entity (a download that stopped before
// the rest of the drawing): the message box says that the read failed, and
// the entity read is put in place, as any read that failed after an entity.
TEST_F(BackgroundImportCommand, CutFileShowsTheReadMessageAndPutsWhatItHolds)
{
    const QByteArray whole(kDxf);
    // The LINE is whole: the group 0 after it arrived.
    const QByteArray cut = whole.left(whole.indexOf("CIRCLE\n"));
    ASSERT_TRUE(cut.endsWith("21\n700\n0\n"));
    choose(write("cut.dxf", cut));
    run();
    const Document& d = form->doc();
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Błąd odczytu pliku .dxf!")});
    EXPECT_TRUE(d.Project.Background.HasVector && d.Project.Background.Shown);
    ASSERT_EQ(d.Project.Background.Vector.Elements.size(), 1u);
    EXPECT_EQ(d.Project.Background.Vector.Elements[0].Kind, ekLine);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("KORVALINEX  importowany podkład: cut.dxf"));
}

TEST_F(BackgroundImportCommand, PdfPageChoiceCancelledImportsNothing)
{
    if (const char* tool = MissingPdfTool())
        GTEST_SKIP() << tool << " is not installed";
    const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
    {
        QPdfWriter w(pdf);
        QPainter p(&w);
        p.drawLine(0, 0, 2000, 2000);
        w.newPage();
        p.drawLine(0, 2000, 2000, 0);
    }
    int offered = 0;
    desktop().backgroundPage = [&](QWidget*, int pages) -> std::optional<int> {
        offered = pages;
        return std::nullopt;
    };
    choose(pdf);
    run();
    EXPECT_EQ(offered, 2);
    EXPECT_FALSE(form->doc().Project.Background.HasVector);
    EXPECT_TRUE(messages.isEmpty());

    desktop().backgroundPage = [&](QWidget*, int) -> std::optional<int> { return 2; };
    run();
    EXPECT_TRUE(form->doc().Project.Background.HasVector);
    EXPECT_FALSE(form->doc().Project.Background.Vector.Elements.empty());
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("KORVALINEX  importowany podkład: two.pdf"));
}

TEST_F(BackgroundImportCommand, PdfPageDialogCancelledImportsNothing)
{
    if (const char* tool = MissingPdfTool())
        GTEST_SKIP() << tool << " is not installed";
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    {
        QPdfWriter w(pdf);
        QPainter p(&w);
        p.drawLine(0, 0, 2000, 2000); // page 1 only has a line
        w.newPage();
        w.newPage();
    }
    choose(pdf);
    // The real page dialog, answered below.
    desktop().backgroundPage = [](QWidget* parent, int pages) { return QtDesktop().ChooseBackgroundPage(parent, pages); };
    QString caption;
    QStringList items;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QDialog*>(w);
                dlg && dlg->isVisible() && dlg->objectName() == QLatin1String("ComboInputForm")) {
                caption = dlg->windowTitle();
                if (auto* list = dlg->findChild<QComboBox*>(QStringLiteral("ComboInput_Lista")))
                    for (int i = 0; i < list->count(); ++i)
                        items << list->itemText(i);
                dlg->reject();
            }
    });
    poll.start(20);
    run();
    poll.stop();
    EXPECT_EQ(caption, QStringLiteral("PDF wielostronicowy - stron 3"));
    EXPECT_EQ(items, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(form->doc().Project.Background.HasVector);
    EXPECT_TRUE(form->doc().Project.Background.Vector.Elements.empty());
}

// "Anuluj" on the wait panel ends a conversion that never finishes: the window
// goes on meanwhile (only the panel takes input), the old background stays and
// the converter's child process ends with it.
TEST_F(BackgroundImportCommand, AnulujEndsTheConversionAndKeepsTheOldBackground)
{
    for (const char* tool : {"pdfinfo", "pdftops"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    choose(write("old.dxf", kDxf));
    run();
    ASSERT_EQ(form->doc().Project.Background.Vector.Elements.size(), 2u);
    const QString caption = form->windowTitle();

    // A pstoedit that never finishes, first on the path; its child is "Ghostscript".
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString pids = bin.filePath(QStringLiteral("pids"));
    {
        QFile f(bin.filePath(QStringLiteral("pstoedit")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nsleep 1000 &\necho $! > '%1'\necho $$ >> '%1'\nwait\n").arg(pids).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    {
        QPdfWriter w(pdf);
        QPainter p(&w);
        p.drawLine(0, 0, 2000, 2000);
    }
    auto* button = form->findChild<QPushButton*>(QStringLiteral("ImportDXF_Anuluj"));
    ASSERT_TRUE(button);
    int ticks = 0;
    bool wasShown = false;
    bool zoomUnchanged = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        if (!button->isVisible() || PidsInFile(pids).size() < 2)
            return;
        wasShown = form->findChild<QFrame*>(QStringLiteral("Panel_ImportDXF"))->isVisible();
        // A click elsewhere in the window runs no command meanwhile.
        QToolButton* zoomIn = form->ToolButton(QStringLiteral("TOLM_btnZoomPowieksz"));
        const double zoom = form->doc().Section.Zoom;
        const QPointF at = QRectF(zoomIn->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, zoomIn->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, zoomIn->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(zoomIn, &press);
        QApplication::sendEvent(zoomIn, &release);
        zoomUnchanged = form->doc().Section.Zoom == zoom;
        button->click();
    });
    poll.start(30);
    choose(pdf);
    run();
    poll.stop();
    qputenv("PATH", path);

    EXPECT_TRUE(wasShown);
    EXPECT_TRUE(zoomUnchanged);
    // The poll ran while the converters did (how often depends on how soon
    // they start: on a quick machine the second tick finds them).
    EXPECT_GE(ticks, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->doc().Project.Background.Vector.Elements.size(), 2u);
    EXPECT_TRUE(form->doc().Project.Background.HasVector);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("Panel_ImportDXF"))->isHidden());
    const QList<qint64> started = PidsInFile(pids);
    EXPECT_EQ(started.size(), 2);
    for (qint64 pid : started)
        EXPECT_TRUE(ProcessEndsSoon(pid)) << pid << " still runs";
    // The work copy and the converters' files are gone.
    const QDir work(form->WorkDir());
    EXPECT_FALSE(work.exists(QStringLiteral("podklad.pdf")));
    EXPECT_FALSE(work.exists(QStringLiteral("podklad.ps")));
    EXPECT_FALSE(work.exists(QStringLiteral("SC/out.dxf")));
    EXPECT_TRUE(work.entryList({QStringLiteral("tmp-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

} // namespace
