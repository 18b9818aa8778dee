// "Eksportuj projekt do PDF" in the window: its own save dialog, the status
// text and the page; a cancelled dialog, a refused page and a failed write.

#include "app/QtDesktop.h"
#include "app/commands/ExportCommands.h"
#include "common/RodFixtures.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test starts with two rods placed and the desktop's export-file chooser replaced by a
// lambda. The lambda logs the kind it was asked for and returns `chosen`. The status text starts
// as "przed".
class SectionExportTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        doc().Project.DesignRods.push_back(PlacedRod(1, 100, 100, 500, 100));
        doc().Project.DesignRods.push_back(PlacedRod(2, 500, 100, 900, 200));
        // Logging every request lets a test assert the dialog was asked exactly once, and for
        // SectionPdf. Returning an empty `chosen` acts as a cancelled dialog.
        desktop().viewExportFile = [this](QWidget*, ViewExport kind) {
            kinds.push_back(kind);
            return chosen;
        };
        // If a test finds "przed" still there, it knows the export did not write to the status
        // bar.
        form->SetStatusText(0, QStringLiteral("przed"));
    }

    // Each test writes into its own temporary directory; SetUp asserts that it was created.
    QTemporaryDir dir;
    QString chosen;
    std::vector<ViewExport> kinds;
};

} // namespace

// Running "MenuExpProjDXF" must ask for one SectionPdf file, show no message, set the status and
// write a file that starts with the PDF signature "%PDF-".
TEST_F(SectionExportTest, WritesThePageAndSaysSoWithoutOpeningIt)
{
    // Three placeholder elements let the test check afterwards that the export left the profile
    // drawing's contents untouched.
    doc().Project.ProfileDrawing.Elements.resize(3);
    chosen = dir.filePath(QStringLiteral("projekt.pdf"));
    run("MenuExpProjDXF");
    ASSERT_EQ(kinds, std::vector<ViewExport>{ViewExport::SectionPdf});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Plik PDF został zapisany!"));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // The profile drawing is no staging list.
    EXPECT_EQ(doc().Project.ProfileDrawing.Elements.size(), 3u);
    KeepArtifact(chosen, QStringLiteral("section-export-window.pdf"));
}

TEST_F(SectionExportTest, ACancelledDialogExportsNothing)
{
    // An empty path from the chooser must stop the export after the one request: no message,
    // unchanged status and an empty directory.
    chosen.clear();
    run("MenuExpProjDXF");
    EXPECT_EQ(kinds.size(), 1u);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->StatusText(0), QStringLiteral("przed"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SectionExportTest, ATooLongProjectIsRefusedWithItsLength)
{
    // 60000 sheet units are 25514 pixels: a page of 6767 mm.
    doc().Project.DesignRods.push_back(PlacedRod(3, 900, 200, 60000, 200));
    chosen = dir.filePath(QStringLiteral("projekt.pdf"));
    // With ',' as the separator, the length in the refusal reads "676,7 cm".
    SetDecimalSeparator(QLatin1Char(','));
    run("MenuExpProjDXF");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              QString::fromUtf8("Długość projektu wynosi 676,7 cm. Maksymalna szerokość strony w pliku PDF wynosi 508 cm."));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("przed"));
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(SectionExportTest, AFailedWriteIsReportedAndLeavesNoFile)
{
    // The subfolder "brak" is never created, so the write fails. The command must report the write
    // error, leave the status and leave no file at that path.
    chosen = dir.filePath(QStringLiteral("brak/projekt.pdf"));
    run("MenuExpProjDXF");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Błąd zapisu do pliku!"));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("przed"));
    EXPECT_FALSE(QFile::exists(chosen));
}

// The refusal text names the view (project or profile) and the side that is too large, and gives
// the page size in millimetres as centimetres with one decimal and the current separator. So 5081
// mm reads "508,1 cm" and 6000 mm reads "600,0 cm"; the quoted limit is 508 cm in every case.
TEST(ViewExportMessages, RefusalsNameTheSideTheViewAndTheLength)
{
    struct Case {
        ViewExport kind;
        PdfSheetProblem problem;
        QChar separator;
        const char* text;
    };
    const Case cases[] = {
        {ViewExport::SectionPdf, PdfSheetProblem::TooWide, QLatin1Char(','),
         "Długość projektu wynosi 508,1 cm. Maksymalna szerokość strony w pliku PDF wynosi 508 cm."},
        {ViewExport::ProfilePdf, PdfSheetProblem::TooWide, QLatin1Char('.'),
         "Długość profilu wynosi 508.1 cm. Maksymalna szerokość strony w pliku PDF wynosi 508 cm."},
        {ViewExport::SectionPdf, PdfSheetProblem::TooHigh, QLatin1Char(','),
         "Wysokość projektu wynosi 600,0 cm. Maksymalna wysokość strony w pliku PDF wynosi 508 cm."},
        {ViewExport::ProfilePdf, PdfSheetProblem::TooHigh, QLatin1Char(','),
         "Wysokość profilu wynosi 600,0 cm. Maksymalna wysokość strony w pliku PDF wynosi 508 cm."},
    };
    PdfPageSize page;
    page.WidthMm = 5081;
    page.HeightMm = 6000;
    for (const Case& c : cases) {
        SetDecimalSeparator(c.separator);
        EXPECT_EQ(PdfRefusalText(c.kind, c.problem, page), QString::fromUtf8(c.text));
    }
    // Puts the separator back to '.' so that tests run later do not inherit the ',' of the last
    // case.
    SetDecimalSeparator(QLatin1Char('.'));
}

// ChooseViewExportFile blocks in a modal QFileDialog. A zero-delay timer, queued before the call,
// runs inside the dialog's event loop. It reads the dialog's title, filters and default suffix,
// checks save mode, and accepts the bare name "rysunek". The returned name must then carry the
// kind's suffix.
TEST(ViewExportDialog, EachExportHasItsOwnDialogThatAddsItsSuffix)
{
    QTemporaryDir dir;
    struct Case {
        ViewExport kind;
        const char* title;
        const char* filter;
        const char* suffix;
    };
    const Case cases[] = {
        {ViewExport::SectionPdf, "Eksportuj projekt do PDF", "Dokument PDF (*.pdf)", "pdf"},
        {ViewExport::ProfilePdf, "Eksport do PDF", "Dokument PDF (*.pdf)", "pdf"},
        {ViewExport::ProfileDxf, "Eksport do DXF", "AutoCAD Drawing Interchange (*.dxf)", "dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QString title, filter, suffix;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT here returns only from the lambda, not from the test. The dialog is
            // then never accepted, and the empty title fails the checks below.
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filter = dialog->nameFilters().join(QLatin1Char(';'));
            suffix = dialog->defaultSuffix();
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            dialog->setDirectory(dir.path());
            dialog->selectFile(dir.filePath(QStringLiteral("rysunek")));
            static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
        });
        const QString file = QtDesktop().ChooseViewExportFile(nullptr, c.kind);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(suffix, QString::fromLatin1(c.suffix));
        EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("rysunek.") + QString::fromLatin1(c.suffix));
    }
}
