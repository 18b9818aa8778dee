// What a tool shows while it works (a rubber band, a rod stroke, a picked or
// hovered element, a text following the cursor) goes when its work ends: by
// Esc, by another tool, by New, Open or an import. Each case begins the work
// of one tool with a click and a move, ends it one way, and then the view
// shows exactly what a fresh paint of its drawings shows: the picture before
// the tool began, or a fresh window after the same command.

#include "app/panels/ProfilePanel.h"
#include "app/panels/PropertiesPanels.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"
#include "common/ProfileSample.h"
#include "common/WindowFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Written to the file that the "import" ending loads through the background dialog stub.
const char* kDxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n62\n1\n10\n1000\n20\n500\n11\n1200\n21\n700\n"
                   "0\nENDSEC\n0\nEOF\n";

// Pixels in which two pictures of one size differ (all of them when the
// sizes differ): a count tells more than a failed comparison of images.
int DifferingPixels(const QImage& a, const QImage& b)
{
    // When the sizes differ, every pixel of both pictures is counted, so pictures of different
    // sizes never compare as equal.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    // Both pictures are converted to one format, so pixels compare by colour whatever format each
    // grab produced.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

// The shapes that a second press does not finish.
bool MoreThanTwoPresses(const std::string& tool)
{
    // For these shapes a second click adds a vertex and leaves the shape open, so begin() clicks
    // twice before moving, and a shape in progress is on the view.
    return tool == "TB_Polilinia" || tool == "TB_Wielobok" || tool == "TB_Luk";
}

// Clicks a button of the drawing toolbar.
void ToolbarButton(TestWindow& w, const char* name)
{
    // Looks the button up by object name. If it is missing, the assert fails with the button's
    // name and returns from this function without clicking.
    QToolButton* b = w.EDYTGRAF_ToolBar->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// ---------------------------------------------------------------- the section view

struct ToolCase {
    const char* tool;
    const char* ending;
};

// Lets gtest print a case as its tool and ending.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.tool << ", " << c.ending; }

// Each case pairs one tool with one way of ending its work. The fixture gives the section view two
// background lines, saves the project and writes a DXF file, so that every ending has what it
// needs.
class SectionToolEnding : public WindowFixture, public ::testing::WithParamInterface<ToolCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowFixture::SetUp();
        // Two lines of a background: one under the cursor of the picking
        // tools, one to stay as it is.
        Document& d = doc();
        d.Project.Background.HasVector = true;
        d.Project.Background.VectorShown = true;
        // The first line runs along pixel row 200, under the picks at (300, 200). The second
        // stands at pixel column 600 from row 50 to 350, where begin() hovers at (600, 120).
        d.Project.Background.Vector.Elements = {MakeElement(ekLine, {at(100, 200), at(700, 200)}),
                                                MakeElement(ekLine, {at(600, 50), at(600, 350)})};
        // Repainted so that the picture grabbed as "before" already holds both lines.
        form->RedrawSectionView();
        // The project as it is now, for the ending by Open.
        projectFile = dir.filePath(QStringLiteral("before.kvx"));
        // Save As and Open are both answered with before.kvx, so the Open ending reloads the
        // project saved here.
        desktop().projectFile = [this](QWidget*, ProjectDialogKind, const QString&) { return projectFile; };
        ASSERT_TRUE(form->RunHandler(QStringLiteral("MENU_Plik_ZapiszJakoClick")));
        ASSERT_TRUE(QFile::exists(projectFile));
        dxfFile = dir.filePath(QStringLiteral("import.dxf"));
        QFile f(dxfFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDxf);
        // The import ending loads the DXF file written just above.
        desktop().backgroundFile = [this](QWidget*) { return dxfFile; };
    }

    // Converts a pixel of the section view into element coordinates, so the background lines lie
    // exactly under the pixels the tests click.
    DPunkt at(int x, int y) const
    {
        const MousePosition p = form->doc().SectionPort().fromPixel(x, y);
        return DPunkt{p.elemX, p.elemY};
    }
    void button(const char* name) { ToolbarButton(*form, name); }
    // Runs MenuEdycja_Rys only while its item is unchecked, so a second call does not turn the
    // toolbar off.
    void toolbar()
    {
        if (!form->Menu.MenuEdycja_Rys->isChecked())
            run("MenuEdycja_Rys");
    }

    // Starts the tool and begins its work with a click and a move.
    void begin(const std::string& tool)
    {
        // One click fixes the start point, and the hover leaves a rod stroke running to the
        // cursor.
        if (tool == "rods") {
            run("MenuOdcinkiWprowadz");
            click(150, 300);
            hover(450, 280);
        } else if (tool == "terrain line") {
            // Picks the line under (300, 200) and then hovers the second line, so one picked and
            // one hovered element are on the view.
            run("MenuOdczytRzT");
            hover(300, 200);
            click(300, 200);  // picked
            hover(600, 120);  // the other one hovered
        } else if (tool == "select") {
            toolbar();
            button("TOLP_TabZaznacz");
            // The selection tool only hovers, which shows the line under the cursor as hovered.
            hover(300, 200);
        } else if (tool == "text") {
            toolbar();
            button("TOLP_btnEdytorTekstu");
            click(250, 300);
            // The click places the text and the panel's field gets its content; the text is not
            // stored yet.
            form->PanelWlascTekst->TextField()->setPlainText(QStringLiteral("Tekst"));
        } else {
            toolbar();
            button(tool.c_str());
            click(150, 100);
            hover(250, 150);
            if (MoreThanTwoPresses(tool)) {
                click(250, 150);
                hover(350, 120);
            }
        }
    }

    // The picture a fresh window shows after the same command.
    QImage freshPicture(const std::string& ending)
    {
        // The fresh window has its own desktop, answered with the same project and DXF files. It
        // runs the same ending with no tool begun, and its picture is what the view under test
        // must match.
        auto own = std::make_unique<TestDesktop>();
        TestDesktop* desk = own.get();
        auto fresh = MakeWindow(std::move(own));
        const QString project = projectFile;
        const QString dxf = dxfFile;
        // The lambdas capture copies of the paths rather than this, so they hold no reference into
        // the fixture.
        desk->projectFile = [project](QWidget*, ProjectDialogKind, const QString&) { return project; };
        desk->backgroundFile = [dxf](QWidget*) { return dxf; };
        end(*fresh, ending);
        QImage picture = fresh->MAPA_pbxMapa->grab().toImage();
        // From here on, any message box of the fresh desktop is answered Yes, including any shown
        // while the fresh window is destroyed on return.
        desk->messageBox = [](auto&&...) { return QMessageBox::Yes; };
        return picture;
    }

    void end(TestWindow& w, const std::string& ending)
    {
        // Only New, Open and import are run here, by their handler names; any other ending does
        // nothing in this function.
        if (ending == "New")
            ASSERT_TRUE(w.RunHandler(QStringLiteral("MENU_Plik_NowyProjektClick")));
        else if (ending == "Open")
            ASSERT_TRUE(w.RunHandler(QStringLiteral("MENU_Plik_OtworzProjektClick")));
        else if (ending == "import")
            ASSERT_TRUE(w.RunHandler(QStringLiteral("MENU_Funkcje_ZaladujPodkladClick")));
    }

    QTemporaryDir dir;
    QString projectFile;
    QString dxfFile;
};

TEST_P(SectionToolEnding, LeavesOnlyTheDrawingsOnTheView)
{
    const std::string tool = GetParam().tool;
    const std::string ending = GetParam().ending;
    // The picture before the tool begins; after Esc, another tool or a failed import, the view
    // must return to exactly this.
    const QImage before = box->grab().toImage();
    begin(tool);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // If the tool showed nothing, the checks below would pass without testing anything, so such a
    // case fails here.
    ASSERT_GT(DifferingPixels(box->grab().toImage(), before), 0) << "the tool shows nothing to end";
    // Kept so the Esc ending can check that the tool mode stays.
    const TToolMode mode = doc().Section.ToolMode;

    QImage expected = before;
    if (ending == "Esc") {
        form->FormKeyDown(Qt::Key_Escape);
        // Esc gives up the work; the tool stays for the next one.
        EXPECT_EQ(doc().Section.ToolMode, mode);
        // No click of the abandoned work is still counted.
        EXPECT_EQ(form->MAPA->Input().ClickCount, 0);
    } else if (ending == "select tool") {
        toolbar();
        button("TOLP_TabZaznacz");
    } else if (ending == "crop tool") {
        run("MenuObetnijPodklad");
    } else if (ending == "failed import") {
        // A file that cannot be read: its message, the background as it was
        // and no tool.
        const QString bad = dir.filePath(QStringLiteral("bad.dxf"));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n1O\n1000\n0\nENDSEC\n0\nEOF\n");
        f.close();
        desktop().backgroundFile = [bad](QWidget*) { return bad; };
        end(*form, "import");
        // The failed import must give exactly one message. It is cleared so the shared check below
        // can still expect none.
        EXPECT_EQ(messages.size(), 1);
        messages.clear();
        EXPECT_EQ(doc().Section.ToolMode, TToolMode::None);
    } else {
        end(*form, ending);
        // New, Open and import change what is drawn, so the view must match a fresh window after
        // the same command, not the picture from before.
        expected = freshPicture(ending);
    }
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // The view is compared twice: once as the ending left it and once after a full repaint. This
    // catches leftovers that only a repaint would clear and leftovers that only a repaint would
    // bring back.
    EXPECT_EQ(DifferingPixels(box->grab().toImage(), expected), 0) << "as the command left it";
    form->MAPA->Redraw();
    EXPECT_EQ(DifferingPixels(box->grab().toImage(), expected), 0) << "painted again";
    const GElement& shape = doc().Scratch.EditElement;
    // The shape being edited is either finished or holds no points, so nothing of the abandoned
    // work can reappear.
    EXPECT_TRUE(!shape.InProgress || shape.Points.empty());

    // The tool that stayed draws its next shape from nothing.
    if (ending == "Esc" && tool == "TB_Linia") {
        // Two clicks make a line: with the two background lines this gives three elements. The new
        // line's first point is at the click (200, 300), not at the abandoned click (150, 100).
        click(200, 300);
        click(300, 300);
        const auto& elements = doc().Project.Background.Vector.Elements;
        ASSERT_EQ(elements.size(), 3u);
        EXPECT_NEAR(elements.back().Points[0].x, at(200, 300).x, 1e-9);
    }
}

const ToolCase kToolCases[] = {
    {"TB_Linia", "Esc"},        {"TB_Linia", "select tool"},    {"TB_Linia", "crop tool"},
    {"TB_Linia", "New"},        {"TB_Linia", "Open"},           {"TB_Linia", "import"},
    {"TB_Polilinia", "Esc"},    {"TB_Polilinia", "select tool"}, {"TB_Polilinia", "import"},
    {"TB_Prostokat", "Esc"},    {"TB_Prostokat", "select tool"}, {"TB_Prostokat", "import"},
    {"TB_Wielobok", "Esc"},     {"TB_Wielobok", "select tool"},  {"TB_Wielobok", "import"},
    {"TB_Elipsa", "Esc"},       {"TB_Elipsa", "select tool"},    {"TB_Elipsa", "import"},
    {"TB_Luk", "Esc"},          {"TB_Luk", "select tool"},       {"TB_Luk", "crop tool"},
    {"TB_Luk", "import"},       {"text", "select tool"},         {"text", "import"},
    {"select", "crop tool"},    {"select", "Open"},              {"rods", "select tool"},
    {"rods", "crop tool"},      {"rods", "New"},                 {"rods", "Open"},
    {"rods", "import"},         {"terrain line", "Esc"},         {"terrain line", "select tool"},
    {"terrain line", "crop tool"}, {"terrain line", "import"},  {"terrain line", "failed import"},
    {"TB_Linia", "failed import"}, {"rods", "failed import"},
};

// Test names allow only letters, digits and underscores. Every other byte, including each byte of
// a letter beyond ASCII, becomes '_', so "TB_Linia" with "select tool" gives
// "TB_Linia_select_tool".
std::string CaseName(const ToolCase& c)
{
    std::string name = std::string(c.tool) + "_" + c.ending;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// The last argument names each instance through CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, SectionToolEnding, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return CaseName(info.param); });

// ---------------------------------------------------------------- the text window

// A text placed and typed goes with the text tool; the window then offers
// nothing to store. Esc keeps the tool and the text, which "Wprowadź" stores.
class TextWindowEnding : public SectionToolEnding {};

TEST_P(TextWindowEnding, OffersNoTextThatWentWithTheTool)
{
    const std::string ending = GetParam().ending;
    begin("text");
    TextEditorPanel& window = *form->PanelWlascTekst;
    // The typed text must be ready to store before the ending, or the checks after it would prove
    // nothing.
    ASSERT_TRUE(window.EnterButton()->isEnabled());
    const auto& elements = doc().Project.Background.Vector.Elements;
    // The element count is taken before the ending, so Esc followed by Enter must add exactly one
    // element.
    const std::size_t count = elements.size();

    // The two tool buttons, the text tool begun again, the crop command and Esc are handled here;
    // New, Open and import go to end().
    if (ending == "Esc")
        form->FormKeyDown(Qt::Key_Escape);
    else if (ending == "select tool")
        button("TOLP_TabZaznacz");
    else if (ending == "line tool")
        button("TB_Linia");
    else if (ending == "text tool")
        button("TOLP_btnEdytorTekstu");
    else if (ending == "crop tool")
        run("MenuObetnijPodklad");
    else
        end(*form, ending);
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // After Esc the text is still in the field, and Enter stores it as one new element and empties
    // the field.
    if (ending == "Esc") {
        EXPECT_EQ(window.TextField()->toPlainText(), QStringLiteral("Tekst"));
        ASSERT_TRUE(window.EnterButton()->isEnabled());
        window.EnterButton()->click();
        ASSERT_EQ(elements.size(), count + 1);
        EXPECT_EQ(elements.back().Text, QStringLiteral("Tekst"));
        EXPECT_TRUE(window.TextField()->toPlainText().isEmpty());
        return;
    }
    // Any other ending empties the field and disables both storing and changing.
    EXPECT_TRUE(window.TextField()->toPlainText().isEmpty());
    EXPECT_FALSE(window.EnterButton()->isEnabled());
    EXPECT_FALSE(window.ChangeButton()->isEnabled());
    // The text tool begun again waits for its click, which "Anuluj" may end.
    EXPECT_EQ(window.CancelButton()->isEnabled(), ending == "text tool");
}

const ToolCase kTextWindowCases[] = {
    {"text", "Esc"},       {"text", "select tool"}, {"text", "line tool"}, {"text", "text tool"},
    {"text", "crop tool"}, {"text", "New"},         {"text", "Open"},      {"text", "import"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextWindowEnding, ::testing::ValuesIn(kTextWindowCases),
                         [](const auto& info) { return CaseName(info.param); });

// ---------------------------------------------------------------- the profile view

class ProfileToolEnding : public WindowFixture, public ::testing::WithParamInterface<ToolCase> {
protected:
    // The profile of the sample: the leader at x 1300, the rods from x 1000
    // to 1400.
    void SetUp() override
    {
        // Sizes the profile box, places the sample and generates the profile from it. pbox is the
        // box the tests then click and grab.
        WindowFixture::SetUp();
        sizeProfileBox();
        PlaceProfileSample(doc());
        run("MenuGenProfil");
        pbox = form->PROF_pbxProfil;
    }

    // Converts profile element coordinates to pixels of pbox, so sample positions such as the
    // leader at x 1300 can be clicked.
    QPoint pixel(double x, double y) const { return form->PROF->Port().elementToPixel(x, y); }
    void press(const QPoint& p) { click(p.x(), p.y(), pbox); }
    void move(const QPoint& p) { hover(p.x(), p.y(), Qt::NoModifier, pbox); }
    QCheckBox* annotationBox(const std::string& tool) const
    {
        // "Z punktów" gives the level-at-point box; any other name, "Z odnośników" included, gives
        // the level-at-leader box.
        return tool == "Z punktów" ? form->PanelProfil->LevelAtPoint() : form->PanelProfil->LevelAtLeader();
    }
    void button(const char* name) { ToolbarButton(*form, name); }

    void begin(const std::string& tool)
    {
        // Checking a box turns on its tool. The point tool then gets a press and a move, which
        // leaves work in progress on the view.
        if (tool == "Z punktów") {
            annotationBox(tool)->setChecked(true);
            press(pixel(1100, 600));
            move(pixel(1150, 650));
        } else if (tool == "Z odnośników") {
            annotationBox(tool)->setChecked(true);
            move(pixel(1300, 600));  // the leader picked
            // Hovering the leader without pressing marks element 1 of the profile drawing as
            // hovered, and that hover is what this case has to end.
            const bool picked = doc().Project.ProfileDrawing.Elements[1].State == esHovered;
            ASSERT_TRUE(picked);
        } else if (tool == "Z odnośników, text") {
            // This variant presses on the leader and then moves away from it before the ending.
            annotationBox("Z odnośników")->setChecked(true);
            move(pixel(1300, 600));
            press(pixel(1300, 600));
            move(pixel(1250, 650));
        } else {
            // The same drawing shapes as in the section view, pressed and moved at profile
            // coordinates.
            run("MenuEdycja_Rys");
            button(tool.c_str());
            press(pixel(1050, 650));
            move(pixel(1100, 680));
            if (MoreThanTwoPresses(tool)) {
                press(pixel(1100, 680));
                move(pixel(1150, 660));
            }
        }
    }

    PaintBox* pbox = nullptr;
};

TEST_P(ProfileToolEnding, LeavesOnlyTheDrawingOnTheView)
{
    const std::string tool = GetParam().tool;
    const std::string ending = GetParam().ending;
    ASSERT_TRUE(form->ProfileVisible());
    form->RedrawProfileView();
    const QImage before = pbox->grab().toImage();
    // Taken before the tool begins, to show afterwards that no ending stored the work.
    const std::size_t count = doc().Project.ProfileDrawing.Elements.size();
    begin(tool);
    ASSERT_GT(DifferingPixels(pbox->grab().toImage(), before), 0) << "the tool shows nothing to end";
    const TToolMode mode = doc().Profile.ToolMode;

    if (ending == "Esc") {
        form->FormKeyDown(Qt::Key_Escape);
        EXPECT_EQ(doc().Profile.ToolMode, mode);
    } else if (ending == "unchecked") {
        // rfind at position 0 is a prefix test, so both leader cases uncheck the leader box;
        // unchecking a box leaves no tool.
        annotationBox(tool.rfind("Z odnośników", 0) == 0 ? "Z odnośników" : tool)->setChecked(false);
        EXPECT_EQ(doc().Profile.ToolMode, TToolMode::None);
    } else if (ending == "other box") {
        // Checking the other box switches to that box's tool.
        annotationBox(tool == "Z punktów" ? "Z odnośników" : "Z punktów")->setChecked(true);
    } else if (ending == "select tool") {
        if (!form->Menu.MenuEdycja_Rys->isChecked())
            run("MenuEdycja_Rys");
        button("TOLP_TabZaznacz");
    } else if (ending == "dynamic zoom") {
        // Dynamic zoom replaces the tool mode with its own.
        run("MENU_Powiekszenie_Dynamiczne");
        EXPECT_EQ(doc().Profile.ToolMode, TToolMode::DynamicZoom);
    }
    // No ending stored the work that was in progress.
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements.size(), count);
    EXPECT_EQ(DifferingPixels(pbox->grab().toImage(), before), 0) << "as the command left it";
    form->RedrawProfileView();
    EXPECT_EQ(DifferingPixels(pbox->grab().toImage(), before), 0) << "painted again";

    // The tool that stayed begins its next work from nothing.
    if (ending == "Esc" && tool == "Z punktów") {
        // A press, a move and a press complete one point annotation, which adds exactly one
        // element.
        press(pixel(1100, 600));
        move(pixel(1150, 650));
        press(pixel(1150, 650));
        EXPECT_EQ(doc().Project.ProfileDrawing.Elements.size(), count + 1);
    }
}

const ToolCase kProfileCases[] = {
    {"TB_Linia", "Esc"},           {"TB_Linia", "select tool"},        {"TB_Linia", "dynamic zoom"},
    {"TB_Linia", "other box"},     {"TB_Polilinia", "Esc"},            {"TB_Polilinia", "select tool"},
    {"TB_Prostokat", "Esc"},       {"TB_Prostokat", "select tool"},    {"TB_Wielobok", "Esc"},
    {"TB_Wielobok", "select tool"}, {"TB_Elipsa", "Esc"},              {"TB_Elipsa", "select tool"},
    {"TB_Luk", "Esc"},             {"TB_Luk", "select tool"},          {"Z punktów", "Esc"},
    {"Z punktów", "unchecked"},    {"Z punktów", "other box"},         {"Z punktów", "select tool"},
    {"Z punktów", "dynamic zoom"}, {"Z odnośników", "Esc"},            {"Z odnośników", "unchecked"},
    {"Z odnośników", "other box"}, {"Z odnośników", "select tool"},    {"Z odnośników, text", "Esc"},
    {"Z odnośników, text", "unchecked"}, {"Z odnośników, text", "select tool"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileToolEnding, ::testing::ValuesIn(kProfileCases),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
