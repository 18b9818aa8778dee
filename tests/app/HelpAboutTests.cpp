// The menu "Pomoc": the user's guide opened through the desktop's opener, the
// guide itself as built next to the program, and the about panel.

#include "app/MenuTable.h"
#include "app/Messages.h"
#include "app/TFORMA.h"
#include "app/commands/HelpCommands.h"
#include "app/panels/AboutPanel.h"
#include "app/panels/OptionsPanel.h"
#include "common/TestElements.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "dxf/BackgroundImport.h"
#include "model/ExecutionTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class HelpAbout : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        desktop().openDocument = [this](const QString& path) {
            opened << path;
            return viewerPresent;
        };
        // Count the pictures of the section view: every one paints what lies
        // over its drawing.
        auto over = form->MAPA->PaintOverDrawing;
        ASSERT_TRUE(over);
        form->MAPA->PaintOverDrawing = [this, over](QPainter& p, const ViewPort& port, DrawingView::Picture kind) {
            ++pictures;
            over(p, port, kind);
        };
    }
    QStringList opened;
    bool viewerPresent = true;
    int pictures = 0;
};

QString GuidePdf() { return QStringLiteral(KORVALINEX_BINARY_DIR "/app/Pomoc.pdf"); }

QString Output(const char* program, const QStringList& args, bool& found)
{
    const ToolRun r = RunTool(QString::fromLatin1(program), args, QString(), 60000);
    found = r.Found;
    return r.Finished && r.ExitCode == 0 ? QString::fromUtf8(r.Output) : QString();
}

}  // namespace

TEST_F(HelpAbout, TheGuideIsOpenedFromTheProgramFolderThroughTheOpener)
{
    run("PomocObslugaProgramu");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QDir(doc().ProgramDir).filePath(QStringLiteral("Pomoc.pdf")));
    EXPECT_TRUE(messages.isEmpty());

    // No file or no viewer: said in a message naming the file, nothing else changes.
    viewerPresent = false;
    run("PomocObslugaProgramu");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8("Nie można otworzyć pliku "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Pomoc.pdf")));
}

TEST_F(HelpAbout, TheBuiltGuideIsAPolishPdfNamingEveryMenuItem)
{
    ASSERT_TRUE(QFileInfo(GuidePdf()).isFile()) << GuidePdf().toStdString();
    KeepArtifact(GuidePdf(), QStringLiteral("Pomoc.pdf"));
    bool found = false;
    const QString info = Output("pdfinfo", {GuidePdf()}, found);
    if (!found)
        GTEST_SKIP() << "poppler-utils is not installed";
    const int pages = info.section(QStringLiteral("Pages:"), 1).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    EXPECT_GE(pages, 4) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("PDF version: +1\\.6\\n")))) << info.toStdString();

    // Every font embedded.
    const QStringList fonts = Output("pdffonts", {GuidePdf()}, found).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 6);
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }

    // The text is there with its Polish letters, and it names every menu
    // item by its caption.
    const QString words = Output("pdftotext", {GuidePdf(), QStringLiteral("-")}, found).simplified();
    EXPECT_TRUE(words.contains(QString::fromUtf8("Program wspomagający realizację Horyzontalnych Przewiertów Sterowanych")));
    EXPECT_TRUE(words.contains(QString::fromUtf8("Rzędna odniesienia")));
    for (const MenuRow& row : MainMenuRows())
        if (row.caption)
            EXPECT_TRUE(words.contains(QString::fromUtf8(row.caption))) << row.caption;
}

// What the guide quotes the program by is what the program shows: every
// menu path "A → B" leads from a menu to one of its items, and every text in
// „...” is (part of) a caption, item, hint or help line of the window.
TEST_F(HelpAbout, TheGuideQuotesOnlyWhatTheProgramShows)
{
    QFile file(QStringLiteral(KORVALINEX_SOURCE_DIR "/resources/Pomoc.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(file.readAll()).simplified();

    // Menu paths: each step an item of the menu before it.
    QMap<QString, QStringList> itemsOf;
    QString menu;
    for (const MenuRow& row : MainMenuRows()) {
        if (!row.caption)
            continue;
        if (row.level == 0)
            menu = QString::fromUtf8(row.caption);
        else
            itemsOf[menu] << QString::fromUtf8(row.caption);
    }
    const QRegularExpression path(QString::fromUtf8("\\*\\*([^*]+→[^*]+)\\*\\*"));
    int paths = 0;
    for (auto it = path.globalMatch(guide); it.hasNext(); ++paths) {
        const QStringList steps = it.next().captured(1).split(QString::fromUtf8("→"));
        ASSERT_EQ(steps.size(), 2) << steps.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(itemsOf.value(steps[0].trimmed()).contains(steps[1].trimmed()))
            << steps.join(QString::fromUtf8("→")).toStdString();
    }
    EXPECT_GT(paths, 0);

    // Everything the window shows, its panels and lists included, and the
    // texts it shows in passing (help lines, the entry row of the table).
    QStringList shown = {FixedText(Messages::RodToolHelp), RealEntryRowText};
    for (const QAction* a : form->findChildren<QAction*>())
        shown << a->text() << a->toolTip();
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        shown << w->toolTip();
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            shown << b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w))
            shown << l->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            shown << g->title();
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                shown << c->itemText(i);
        else if (auto* e = qobject_cast<const QLineEdit*>(w))
            shown << e->text();
    }
    const QString all = shown.join(QLatin1Char('\n')).simplified();
    const QRegularExpression quoted(QString::fromUtf8("„([^”]+)”"));
    int quotes = 0;
    for (auto it = quoted.globalMatch(guide); it.hasNext(); ++quotes) {
        const QString q = it.next().captured(1);
        EXPECT_TRUE(all.contains(q)) << q.toStdString();
    }
    EXPECT_GT(quotes, 0);
}

// The guide's word on Esc holds in the program: a copy being placed and a rod
// stroke begun outlast Esc and end as the guide says.
TEST_F(HelpAbout, TheGuideSaysWhatEscLeavesAndHowItEnds)
{
    QFile file(QStringLiteral(KORVALINEX_SOURCE_DIR "/resources/Pomoc.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(file.readAll()).simplified();
    const int from = guide.indexOf(QStringLiteral("Klawisz Esc"));
    ASSERT_GE(from, 0);
    const QString esc = guide.mid(from, guide.indexOf(QStringLiteral("Menu **Powiększenie**"), from) - from);
    for (const char* named : {"„Kopiuj”", "„Cofnij”", "„Rysuj żerdzie”", "następne kliknięcie ją wstawia",
                              "drugie kliknięcie wstawia żerdzie", "wybranie innego narzędzia"})
        EXPECT_TRUE(esc.contains(QString::fromUtf8(named))) << named;

    Document& d = doc();
    auto at = [&](int x, int y) {
        const MousePosition p = d.SectionPort().fromPixel(x, y);
        return DPunkt{p.elemX, p.elemY};
    };
    auto& elements = d.Project.Background.Vector.Elements;
    d.Project.Background.HasVector = true;
    d.Project.Background.VectorShown = true;
    elements = {MakeElement(ekLine, {at(100, 200), at(300, 200)})};
    form->RedrawSectionView();
    auto drawingButton = [&](const char* name) {
        QToolButton* b = form->EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };

    // The copy goes on following the cursor after Esc; the click places it
    // and "Cofnij" right after takes it back.
    run("MenuEdycja_Rys");
    drawingButton("TOLP_TabZaznacz");
    hover(200, 200);
    click(200, 200);
    ASSERT_EQ(elements[0].State, esSelected);
    drawingButton("TOLP_TabKopiuj");
    ASSERT_EQ(d.Section.ToolMode, TToolMode::InsertCopy);
    hover(400, 300);
    form->FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::InsertCopy);
    hover(500, 350);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_NEAR((elements[1].Points[0].x + elements[1].Points[1].x) / 2, at(500, 350).x, 1.0);
    click(500, 350);
    EXPECT_EQ(d.Section.ToolMode, TToolMode::SelectElements);
    EXPECT_EQ(elements[1].GroupId, 0);
    drawingButton("TB_Cofnij");
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_NEAR(elements[0].Points[0].x, at(100, 200).x, 1e-9);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // The rod stroke stays open and following after Esc; the second click
    // lays the rods, another tool or the rod tool chosen again ends it
    // without rods.
    for (const char* ending : {"second click", "another tool", "rod tool again"}) {
        SCOPED_TRACE(ending);
        d.Project.DesignRods.clear();
        run("MenuOdcinkiWprowadz");
        click(150, 300);
        hover(450, 280);
        ASSERT_TRUE(d.Scratch.CurrentRod.Active);
        form->FormKeyDown(Qt::Key_Escape);
        EXPECT_EQ(form->MAPA->Input().ClickCount, 1);
        const std::size_t marks = d.Session.RodJointMarks.Elements.size();
        hover(600, 280);
        EXPECT_TRUE(d.Scratch.CurrentRod.Active);
        EXPECT_GT(d.Session.RodJointMarks.Elements.size(), marks);
        const std::string how = ending;
        if (how == "second click") {
            click(600, 280);
            EXPECT_FALSE(d.Project.DesignRods.empty());
        } else {
            run(how == "another tool" ? "MENU_Odcinki_WyborCiagu" : "MenuOdcinkiWprowadz");
            EXPECT_TRUE(d.Project.DesignRods.empty());
            EXPECT_TRUE(d.Session.RodJointMarks.Elements.empty());
        }
        EXPECT_FALSE(d.Scratch.CurrentRod.Active);
        EXPECT_EQ(form->MAPA->Input().ClickCount, 0);
        if (how == "rod tool again")
            EXPECT_EQ(d.Section.ToolMode, TToolMode::DrawRods);
    }
}

TEST_F(HelpAbout, AboutPanelIsCentredInFrontAndClosesTwoWays)
{
    AboutPanel* about = form->OPRO;
    EXPECT_TRUE(about->isHidden());
    EXPECT_EQ(about->size(), QSize(560, 249));
    run("MENU_Pomoc_Oprogramie");
    ASSERT_FALSE(about->isHidden());
    const QWidget* client = form->Client();
    EXPECT_EQ(about->pos(), QPoint(nearest(client->width() * 0.5 - 280), nearest(client->height() * 0.5 - 124.5)));
    EXPECT_EQ(child<QLabel>("L_Oprogramie_Tytul")->text(), QStringLiteral("O programie"));
    EXPECT_EQ(child<QLabel>("Label20")->text(), QStringLiteral("Korvalinex 1.2"));
    EXPECT_EQ(child<QToolButton>("L_ZamknijOprog")->toolTip(), QStringLiteral("Zamknij"));

    // Shown again over another panel: in front again.
    form->OpenPanelAt(form->PanelOpcje, about->x() + 10, about->y() + 10);
    run("MENU_Pomoc_Oprogramie");
    const QWidget* top = client->childAt(about->x() + 100, about->y() + 100);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == about || about->isAncestorOf(top));

    // "×" leaves the view as it is; "Przejdź do programu" redraws it.
    pictures = 0;
    child<QToolButton>("L_ZamknijOprog")->click();
    EXPECT_TRUE(about->isHidden());
    EXPECT_EQ(pictures, 0);
    run("MENU_Pomoc_Oprogramie");
    child<QPushButton>("Button1")->click();
    EXPECT_TRUE(about->isHidden());
    EXPECT_EQ(pictures, 1);
}

TEST_F(HelpAbout, AboutPictureIsOurOwnDrawing)
{
    const QLabel* image = child<QLabel>("Image2");
    ASSERT_NE(image, nullptr);
    const QImage picture = image->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(170, 120));
    // Sky, ground, river and bore: a picture, not a blank.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
}

TEST_F(HelpAbout, GhostscriptNoticeClosesWithBothButtons)
{
    for (const char* button : {"GhostS_btnZamknij", "But_Zamknij_GhostS"}) {
        form->Panel_GhostS->show();
        auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
        EXPECT_TRUE(form->Panel_GhostS->isHidden()) << button;
    }
}
