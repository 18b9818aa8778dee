// The three rod listing items of the menu "Narzędzia" in the main window,
// with the preview, the save dialog and the opener answered by the test
// desktop: the main window's wait panel, template folder, repaint and redraw
// reach them.

#include "app/QtDesktop.h"
#include "app/commands/ReportCommands.h"
#include "app/reports/RodListingPreview.h"
#include "app/reports/RodListingWaitPanel.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "model/RodChain.h"
#include "reports/RodListingReport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

namespace {

// The fixture puts 30 design rods into the main window's document, each at slope -2.0 with its end
// 4.6 m further per number. The preview, file dialog and opener are replaced, so the menu items
// run without a real dialog and write into a temporary folder.
class RodListingWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The templates live beside the program; here in the sources.
        doc().ProgramDir = SourcePath(QStringLiteral("resources"));
        // 30 rods make two pages of the listing.
        for (int r = 1; r <= 30; ++r) {
            auto rod = std::make_unique<TOdcinek>();
            rod->Number = r;
            rod->Slope = -2.0;
            rod->EndNode.Distance = 4.6 * r;
            doc().Project.DesignRods.push_back(std::move(rod));
        }
        // Records the page count, whether Panel_Zestawienie was visible while the preview was up,
        // and the parent the preview was given.
        desktop().rodListingPreview = [this](const PreparedReport& report, QWidget* parent) {
            pages = report.PageCount();
            waitShownAtPreview = form->Panel_Zestawienie->isVisible();
            previewParent = parent;
        };
        desktop().rodListingFile = [this](QWidget*, RodListingExport kind) {
            waitShownAtDialog = form->Panel_Zestawienie->isVisible();
            // Answers each dialog with a fixed name per format in the temporary folder.
            return dir.filePath(kind == RodListingExport::Pdf ? QStringLiteral("z.pdf") : QStringLiteral("z.xlsx"));
        };
        desktop().openDocument = [this](const QString& file) {
            opened << file;
            return true;
        };
    }

    // Returns the first four bytes of a file, or an empty array when the file cannot be opened, so
    // a missing file fails the comparison.
    QByteArray head(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
    }

    QTemporaryDir dir;
    int pages = 0;
    bool waitShownAtPreview = false, waitShownAtDialog = true;
    QWidget* previewParent = nullptr;
    QStringList opened;
};

TEST_F(RodListingWindow, PreviewAndBothExportsFromTheMenu)
{
    // Panel_Zestawienie belongs to the client area and stays hidden until a listing command shows
    // it.
    ASSERT_NE(form->Panel_Zestawienie, nullptr);
    EXPECT_EQ(form->Panel_Zestawienie->parentWidget(), form->Client());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());

    // "MenuZestZer" opens the preview. The wait panel stays shown while the preview is up and is
    // hidden again once the preview returns.
    run("MenuZestZer");
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(waitShownAtPreview);
    EXPECT_EQ(previewParent, form.get());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());

    run("MenuZestEkspPdf");
    // The panel is hidden before the save dialog appears.
    EXPECT_FALSE(waitShownAtDialog);
    EXPECT_EQ(head(dir.filePath(QStringLiteral("z.pdf"))), QByteArray("%PDF"));
    run("MenuZestEkspExcel");
    // An xlsx workbook is a zip archive, and its first local header starts with these four bytes.
    EXPECT_EQ(head(dir.filePath(QStringLiteral("z.xlsx"))), QByteArray("PK\x03\x04"));
    // Each export opened its own file once, in the order the exports were run.
    EXPECT_EQ(opened, (QStringList{dir.filePath(QStringLiteral("z.pdf")), dir.filePath(QStringLiteral("z.xlsx"))}));
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());
    EXPECT_TRUE(messages.isEmpty());

    // The layer shown by "Warstwy": Korekta is empty, so nothing happens.
    doc().Settings.CurrentLayer = 1;
    // Resets the recorders so the check below shows that the empty layer produced neither a
    // preview nor a file.
    pages = 0;
    opened.clear();
    run("MenuZestZer");
    run("MenuZestEkspPdf");
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RodListingWindow, TheWorkbookFromTheMenuOnAPolishDesktopHoldsNumbers)
{
    // Both skips guard what depends on the machine: openpyxl to read the workbook back, and an
    // installed Polish locale.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (RunTool(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    {
        // The locale applies only inside this block, so the export runs under it but the reading
        // afterwards does not.
        const ScopedProcessLocale polish(PolishLocale);
        if (!polish.Active())
            GTEST_SKIP() << PolishLocale << " locale not installed";
        run("MenuZestEkspExcel");
    }
    const QString xlsx = dir.filePath(QStringLiteral("z.xlsx"));
    KeepArtifact(xlsx, QStringLiteral("rod-listing-menu-pl_PL.xlsx"));
    // For two cells, prints whether openpyxl sees a number or text, then the value and its number
    // format; last it prints the width of column A.
    const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
for ref in ("B4", "G51"):
    v = ws[ref].value
    print(ref, "number" if type(v) in (int, float) else "text", float(v), ws[ref].number_format)
print("width", ws.column_dimensions["A"].width)
)";
    QString out;
    ASSERT_EQ(RunTool(python, {QStringLiteral("-c"), QString::fromUtf8(script), xlsx}, &out), 0) << out.toStdString();
    // Rod 1's inclination and the end of rod 24, 24 x 4.6 m from the entry.
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    // Rod 1's slope of -2.0 appears as the number 2.0 with one decimal place, so the Polish comma
    // did not turn it into text.
    EXPECT_EQ(lines[0].toStdString(), "B4 number 2.0 0.0");
    // 24 x 4.6 = 110.4, stored as a number with two decimal places.
    EXPECT_EQ(lines[1].toStdString(), "G51 number 110.4 0.00");
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("width 10.8"))) << lines[2].toStdString();
}

TEST_F(RodListingWindow, MissingTemplatesAreSaidInTheWindow)
{
    // The program folder now points at an empty folder, so neither template is found.
    doc().ProgramDir = dir.path();
    run("MenuZestZer");
    run("MenuZestEkspExcel");
    ASSERT_EQ(messages.size(), 2);
    // The preview names the PDF template and the workbook export names the EXCELp template, each
    // in its own message.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_PDF.fr3")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_EXCELp.fr3")));
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());
}

// A bore of 30 rods as drawn: down at 12 %, level, up again, under a
// gently waving terrain; the chain computed. The real preview window opens
// from the menu and is looked at, then the PDF is written.
TEST_F(RodListingWindow, RealPreviewAndPdfOfADrawnBore)
{
    // Uses the real preview window instead of the stub, so the test has to close that window
    // itself.
    desktop().rodListingPreview = [](const PreparedReport& report, QWidget* parent) {
        QtDesktop().PreviewRodListing(report, parent);
    };
    Document& d = doc();
    d.Project.DesignRods.clear();
    d.Project.ReferenceElevation = 100.0;
    d.Project.ReferenceY = 500.0;
    // The bore starts at pixel (200, 350), and each rod moves 92 pixels right. Vertically it moves
    // lround(slope x 4.6): 55 pixels up per rod at 12, none while level, and 55 down at -12.
    IntPoint at{200, 350};
    for (int r = 1; r <= 30; ++r) {
        const double slope = r <= 8 ? 12.0 : r <= 22 ? 0.0 : -12.0;
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = r;
        rod->Slope = slope;
        rod->StartNode.X = at.x;
        rod->StartNode.Y = at.y;
        // The terrain waves 0.3 either side of 98.5. Each end node gets the value the next rod's
        // start uses, so the terrain is continuous along the bore.
        rod->StartNode.TerrainElevation = 98.5 + 0.3 * std::sin(r * 0.4);
        at = {at.x + 92, at.y - int(std::lround(slope * 4.6))};
        rod->EndNode.X = at.x;
        rod->EndNode.Y = at.y;
        rod->EndNode.TerrainElevation = 98.5 + 0.3 * std::sin((r + 1) * 0.4);
        d.Project.DesignRods.push_back(std::move(rod));
    }
    // Computes the chain from the drawn nodes before the listing reads it.
    RecalcRodChain(d);

    int shownPages = -1, tries = 0;
    QString zoom;
    QImage shot;
    // The preview is modal, so run() does not return while it is open. This timer fires inside the
    // modal loop every 20 ms, looking for the active modal preview, and gives up after 500 tries,
    // about 10 s.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = dynamic_cast<RodListingPreview*>(QApplication::activeModalWidget());
        if (!preview) {
            if (++tries > 500)
                poll.stop();
            return;
        }
        poll.stop();
        // Resized so the grabbed picture has a known size.
        preview->resize(900, 950);
        QApplication::processEvents();
        shownPages = preview->PreviewWidget()->pageCount();
        zoom = preview->ZoomBox()->currentText();
        shot = preview->grab().toImage();
        // Accepting the preview closes it and lets run() return.
        preview->accept();
    });
    poll.start();
    run("MenuZestZer");
    EXPECT_EQ(shownPages, 2);
    EXPECT_EQ(zoom, QStringLiteral("100%"));
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());
    // Saved only when a picture was taken; otherwise the failed expectation above is the only
    // report.
    if (!shot.isNull()) {
        const QString png = dir.filePath(QStringLiteral("preview.png"));
        shot.save(png);
        KeepArtifact(png, QStringLiteral("rod-listing-preview.png"));
    }

    run("MenuZestEkspPdf");
    const QString pdf = dir.filePath(QStringLiteral("z.pdf"));
    EXPECT_EQ(head(pdf), QByteArray("%PDF"));
    KeepArtifact(pdf, QStringLiteral("rod-listing-drawn-bore.pdf"));
}

} // namespace
