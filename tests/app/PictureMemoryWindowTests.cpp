// A view picture that cannot be made (the memory ran out) costs the paint
// that needed it and nothing else: the program goes on with its document, the
// box keeps what it showed, and the next redraw paints the view.

#include "app/commands/ProjectCommands.h"
#include "app/views/DrawingView.h"
#include "app/views/PaintBox.h"
#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/WindowFixture.h"
#include "model/ProjectFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictureMemoryWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WindowFixture::SetUp();
        // Every picture of both views is asked for here.
        for (DrawingView* v : {form->MAPA, form->PROF})
            v->MakePicture = [this](const QSize& size, QImage::Format format) {
                if (armed && (++asked == failing || failing == 0))
                    return QImage();
                return QImage(size, format);
            };
        // A project with a thick red line across its background and a rod.
        Document d;
        d.Project.Background.HasVector = true;
        d.Project.Background.VectorShown = true;
        GElement line = MakeElement(ekLine, {{0, 0}, {4000, 2000}});
        line.LineColor = 0x0000FF;
        line.LineWidth = 5;
        d.Project.Background.Vector.Elements = {line};
        d.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 800, 0));
        project = dir.filePath(QStringLiteral("projekt.kvx"));
        ASSERT_TRUE(WriteProjectFile(d, project));
        answer = QMessageBox::No;  // New drops the changes
    }

    // From here, no picture can be made (failing 0), or only the one asked
    // for in that turn (none for a turn that never comes); `asked` counts.
    void arm(int only)
    {
        armed = true;
        failing = only;
        asked = 0;
    }

    // The document as the file holds it.
    void expectOpened(const char* step)
    {
        const Document& d = doc();
        EXPECT_EQ(d.ProjectFileName, QFileInfo(project).absoluteFilePath()) << step;
        ASSERT_EQ(d.Project.Background.Vector.Elements.size(), 1u) << step;
        EXPECT_EQ(d.Project.Background.Vector.Elements[0].Points[1].x, 4000.0) << step;
        EXPECT_EQ(d.Project.DesignRods.size(), 1u) << step;
    }

    QColor shownAt(double x, double y) const
    {
        return box->grab().toImage().pixelColor(form->MAPA->Port().elementToPixel(x, y));
    }

    QTemporaryDir dir;
    QString project;
    bool armed = false;
    int failing = 0;
    int asked = 0;
};

TEST_F(PictureMemoryWindow, APictureThatCannotBeMadeCostsOnlyItsPaint)
{
    // All of them, or one of the pictures a fresh start asks for: the
    // pictures of the two views, the kept one of the drawing, the one shown.
    for (int only = 0; only <= 4; ++only) {
        SCOPED_TRACE(only);
        armed = false;
        ASSERT_TRUE(form->RunHandler(QStringLiteral("MENU_Plik_NowyProjektClick")));
        form->RedrawSectionView();
        const QImage before = box->grab().toImage();

        arm(only);
        form->FormActivate();  // start-up and every activation: new pictures
        ASSERT_TRUE(OpenProjectFile(*form, project));
        expectOpened("open");
        form->MAPA->ZoomAboutCentre(2.0);
        form->RedrawSectionView();
        run("MenuOdcinkiWprowadz");
        hover(300, 200);  // the rod tool's move
        expectOpened("zoom, redraw, rod tool");
        EXPECT_GE(asked, only) << "the picture was not asked for";
        if (only == 0) {
            // The box kept what it showed.
            EXPECT_TRUE(box->grab().toImage() == before);
            EXPECT_EQ(shownAt(2000, 1000), QColor(Qt::white));
        }

        armed = false;
        form->RedrawSectionView();
        const QColor line = shownAt(2000, 1000);
        EXPECT_GT(line.red(), 200);
        EXPECT_LT(line.green(), 80);
        EXPECT_EQ(form->MAPA->Bitmap().size(), box->size());
        expectOpened("painted");
    }
}

// The pictures are made once and serve every redraw and move after.
TEST_F(PictureMemoryWindow, RedrawsAndMovesReuseThePictures)
{
    ASSERT_TRUE(OpenProjectFile(*form, project));
    run("MenuOdcinkiWprowadz");
    click(200, 300);
    hover(300, 200);
    arm(-1);
    for (int k = 0; k < 5; ++k) {
        form->RedrawSectionView();
        hover(300 + 10 * k, 200);  // the stroke's moves
    }
    EXPECT_EQ(asked, 0);
    ASSERT_FALSE(doc().Session.RodJointMarks.Elements.empty());
}

}  // namespace
