// The rod listing commands with their dialogs, preview and opener answered by
// a test desktop: what each shows, writes and opens, and in which order.

#include "app/commands/ReportCommands.h"
#include "app/reports/RodListingPreview.h"
#include "app/reports/RodListingWaitPanel.h"
#include "common/TestDesktop.h"
#include "common/TestSupport.h"
#include "drawing/Numbers.h"
#include "drawing/TextIO.h"
#include "model/Document.h"
#include "reports/RodListingReport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills a layer with rods numbered 1 to n whose values follow r, so a listed value shows which rod
// it came from: rod 6 has slope 3.0, terrain 106.0 at the start and 107.0 at the end, and entry
// elevation 96.0.
void AddRods(RodLayer& layer, int n)
{
    for (int r = 1; r <= n; ++r) {
        auto rod = std::make_unique<TOdcinek>();
        rod->Number = r;
        rod->Slope = 0.5 * r;
        rod->StartNode.TerrainElevation = 100.0 + r;
        rod->EndNode.TerrainElevation = 101.0 + r;
        rod->StartNode.EntryElevation = 90.0 + r;
        layer.push_back(std::move(rod));
    }
}

// The fixture gives the commands a shown 800 x 600 window with the wait panel as its child. Every
// desktop call is stubbed to record what it was given and what the panel and the counters were at
// that moment. Message boxes are collected and answered Ok.
class RodListingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a comma as the decimal separator, formatted numbers come out as "96,00"; TearDown
        // restores the point so later tests see the usual separator.
        SetDecimalSeparator(QLatin1Char(','));
        ASSERT_TRUE(dir.isValid());
        window.resize(800, 600);
        window.show();
        panel = new RodListingWaitPanel(&window);
        context.Doc = &doc;
        context.Parent = &window;
        context.WaitPanel = panel;
        context.TemplateFolder = SourcePath(QStringLiteral("resources"));
        context.RepaintForm = [this] { ++repaints; };
        context.RedrawSectionView = [this] { ++redraws; };
        context.Desk = &desktop;
        desktop.messageBox = [this](QWidget*, const QString& text, const QString&, QMessageBox::Icon,
                                    QMessageBox::StandardButtons) {
            messages << text;
            return QMessageBox::Ok;
        };
        // Counts the calls and returns answer; an empty answer stands for a cancelled dialog.
        desktop.rodListingFile = [this](QWidget*, RodListingExport kind) {
            ++chosen;
            chosenKind = kind;
            panelAtDialog = panel->isVisible();
            repaintsAtDialog = repaints;
            return answer;
        };
        // Reads the first page, so it relies on being called only with a prepared report that has
        // at least one page.
        desktop.rodListingPreview = [this](const PreparedReport& report, QWidget*) {
            previewPages = report.PageCount();
            panelAtDialog = panel->isVisible();
            previewFirstNumber = report.Pages.front().Variables.find(u"Num1")->Text();
            previewEntry = report.Pages.front().Variables.find(u"RzWej")->Text();
        };
        // Checks at the moment of opening that the file can be read and is not empty, so a file
        // opened before it was written fails openedComplete.
        desktop.openDocument = [this](const QString& file) {
            opened << file;
            QFile f(file);
            openedComplete = f.open(QIODevice::ReadOnly) && f.size() > 0;
            panelAtOpen = panel->isVisible();
            return true;
        };
    }
    void TearDown() override
    {
        SetDecimalSeparator(QLatin1Char('.'));
    }

    // Lists everything in the temporary folder, so a test can prove that no stray or partial file
    // was left behind.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    QTemporaryDir dir;
    QWidget window;
    RodListingWaitPanel* panel = nullptr;
    Document doc;
    RodListingCommandContext context;
    TestDesktop desktop;
    QStringList messages, opened;
    QString answer;
    // repaintsAtDialog starts at -1 and panelAtOpen at true, so a stub that is never called cannot
    // pass a check by its default value.
    int chosen = 0, repaints = 0, redraws = 0, repaintsAtDialog = -1, previewPages = 0;
    RodListingExport chosenKind = RodListingExport::Pdf;
    bool panelAtDialog = false, panelAtOpen = true, openedComplete = false;
    QString previewFirstNumber, previewEntry;
};

} // namespace

TEST_F(RodListingCommandsTest, EmptyLayerDoesNothing)
{
    // The rods go to the design layer while layer 1, which holds none, is current; all three
    // commands must then return before any dialog, repaint, message or panel.
    AddRods(doc.Project.DesignRods, 3);
    doc.Settings.CurrentLayer = 1;
    ShowRodListingPreview(context);
    ExportRodListing(context, RodListingExport::Pdf);
    ExportRodListing(context, RodListingExport::Xlsx);
    EXPECT_EQ(previewPages, 0);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(repaints + redraws, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(RodListingCommandsTest, PreviewUnderTheWaitPanel)
{
    AddRods(doc.Project.AsBuiltRods, 25);
    // The preview still lists number 1 first, so the listing is ordered by Number. The entry
    // elevation of 96.0 is rod 6's, so it is taken from the first rod in stored order.
    std::swap(doc.Project.AsBuiltRods[0], doc.Project.AsBuiltRods[5]); // rod 6 first in stored order
    // Layer 2 is the as-built layer that was filled above.
    doc.Settings.CurrentLayer = 2;
    // The preview must leave the working folder as it found it.
    const QString workingFolder = QDir::currentPath();
    ShowRodListingPreview(context);
    // 25 rods fill two pages.
    EXPECT_EQ(previewPages, 2);
    EXPECT_EQ(previewFirstNumber, QStringLiteral("1"));
    EXPECT_EQ(doc.Scratch.LayerEntryElevation, 96.0);
    EXPECT_EQ(previewEntry, QStringLiteral("96,00"));
    EXPECT_TRUE(panelAtDialog); // the panel goes when the preview closes
    EXPECT_FALSE(panel->isVisible());
    // The preview repaints the form and redraws the section view exactly once each.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(QDir::currentPath(), workingFolder);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RodListingCommandsTest, ExportsAskWriteThenOpen)
{
    AddRods(doc.Project.DesignRods, 30);
    // Both formats follow the same order: ask for the file, write it, then open it.
    for (RodListingExport kind : {RodListingExport::Pdf, RodListingExport::Xlsx}) {
        const bool pdf = kind == RodListingExport::Pdf;
        SCOPED_TRACE(pdf ? "pdf" : "xlsx");
        answer = dir.filePath(pdf ? QStringLiteral("z.pdf") : QStringLiteral("z.xlsx"));
        opened.clear();
        // Reset on each pass, so a repaintsAtDialog of 1 means exactly one repaint between the
        // start of this export and its dialog.
        repaints = 0;
        ExportRodListing(context, kind);
        EXPECT_EQ(chosenKind, kind);
        EXPECT_FALSE(panelAtDialog); // hidden, and the form repainted, before the dialog
        EXPECT_EQ(repaintsAtDialog, 1);
        EXPECT_EQ(opened, QStringList{answer});
        EXPECT_TRUE(openedComplete);
        EXPECT_FALSE(panelAtOpen);
        QFile f(answer);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // A PDF must begin with its header and, after trailing whitespace is trimmed, end with its
        // trailer; an xlsx workbook is a zip archive, which begins with "PK".
        EXPECT_TRUE(pdf ? bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF") : bytes.startsWith("PK"));
    }
    // Unlike the preview, the exports never redraw the section view.
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("z.pdf"), QStringLiteral("z.xlsx")}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(RodListingCommandsTest, CancelFailureAndMissingTemplate)
{
    AddRods(doc.Project.DesignRods, 2);

    // Cancel: nothing written, nothing said.
    answer.clear();
    // With an empty answer both dialogs are still asked, but nothing is written and no message is
    // shown.
    ExportRodListing(context, RodListingExport::Pdf);
    ExportRodListing(context, RodListingExport::Xlsx);
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    // A file that cannot be written: the message, no file, nothing opened.
    answer = dir.filePath(QStringLiteral("brak/z.pdf"));
    // The folder "brak" does not exist inside the temporary folder, so neither file can be
    // created.
    ExportRodListing(context, RodListingExport::Pdf);
    answer = dir.filePath(QStringLiteral("brak/z.xlsx"));
    ExportRodListing(context, RodListingExport::Xlsx);
    EXPECT_EQ(messages, (QStringList{FileWriteErrorText(), FileWriteErrorText()}));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(panel->isVisible());

    // No templates: said plainly, no dialog, no preview.
    messages.clear();
    chosen = 0;
    // An empty folder holds neither template.
    context.TemplateFolder = dir.path();
    ShowRodListingPreview(context);
    ExportRodListing(context, RodListingExport::Pdf);
    ExportRodListing(context, RodListingExport::Xlsx);
    // The preview and each export give one message each; only the first and third are checked by
    // their template names.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_PDF.fr3")));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_EXCELp.fr3")));
    EXPECT_EQ(previewPages, 0);
    // No file dialog was shown, so the template is looked for before the user is asked for a file.
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(redraws, 0);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(RodListingCommandsTest, WaitPanelCentredWithItsText)
{
    panel->ShowCentred();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(284, 68));
    // The 284 x 68 panel is centred on the 800 x 600 window: 400 - 142 = 258 and 300 - 34 = 266.
    EXPECT_EQ(panel->pos(), QPoint(400 - 142, 300 - 34));
    auto* label = panel->findChild<QLabel*>(QStringLiteral("Label_Zestawienie"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Proszę czekać, trwa generowanie zestawienia żerdzi."));
}

TEST_F(RodListingCommandsTest, PreviewWindowShowsThePagesAtHundredPercent)
{
    AddRods(doc.Project.DesignRods, 25);
    PreparedReport report;
    QString error;
    // Prepares the same report the commands use, here for the sheet output, and shows it in the
    // real preview without the desktop stub.
    ASSERT_TRUE(PrepareRodListing(TakeRodListingSource(doc), RodListingOutput::Sheet, context.TemplateFolder, report,
                                  &error));
    RodListingPreview preview(report, &window);
    preview.show();
    // Lets the preview lay out and render its pages before they are read.
    QApplication::processEvents();
    EXPECT_EQ(preview.ZoomBox()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(preview.PreviewWidget()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(preview.PreviewWidget()->zoomFactor(), 1.0);
    EXPECT_EQ(preview.PreviewWidget()->pageCount(), 2);

    // The first page shows: the grey shading of the rod rows and dark text on white.
    const QImage shot = preview.grab().toImage();
    int shaded = 0, dark = 0;
    // Every second pixel in each direction is sampled, so the counts cover a quarter of the image.
    // The 0xF0 grey must match exactly, while any grey level under 80 counts as dark.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb c = shot.pixel(x, y);
            if (qRed(c) == 0xF0 && qGreen(c) == 0xF0 && qBlue(c) == 0xF0)
                ++shaded;
            if (qGray(c) < 80)
                ++dark;
        }
    EXPECT_GT(shaded, 1000);
    EXPECT_GT(dark, 500);
    const QString png = dir.filePath(QStringLiteral("preview.png"));
    ASSERT_TRUE(shot.save(png));
    // Keeps the picture after the temporary folder is removed, so it can be checked by eye.
    KeepArtifact(png, QStringLiteral("rod-listing-preview.png"));
}
