// The three rod listing items of the menu "Narzędzia" in the main window,
// with the preview, the save dialog and the desktop answered by hooks: the
// main window's wait panel, template folder, repaint and redraw reach them.

#include "app/commands/ReportCommands.h"
#include "app/reports/RodListingWaitPanel.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "reports/RodListingReport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class RodListingWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The templates live beside the program; here in the sources.
        doc().ProgramDir = SourcePath(QStringLiteral("resources"));
        for (int r = 1; r <= 30; ++r) {
            auto rod = std::make_unique<TOdcinek>();
            rod->Number = r;
            rod->Slope = -2.0;
            rod->EndNode.Distance = 4.6 * r;
            doc().DesignRods.push_back(std::move(rod));
        }
        SetRodListingPreviewShower([this](const PreparedReport& report, QWidget* parent) {
            pages = report.PageCount();
            waitShownAtPreview = form->Panel_Zestawienie->isVisible();
            previewParent = parent;
        });
        SetRodListingFileChooser([this](QWidget*, RodListingExport kind) {
            waitShownAtDialog = form->Panel_Zestawienie->isVisible();
            return dir.filePath(kind == RodListingExport::Pdf ? QStringLiteral("z.pdf") : QStringLiteral("z.xlsx"));
        });
        SetRodListingDocumentOpener([this](const QString& file) { opened << file; });
    }
    void TearDown() override
    {
        SetRodListingPreviewShower({});
        SetRodListingFileChooser({});
        SetRodListingDocumentOpener({});
        WindowFixture::TearDown();
    }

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
    ASSERT_NE(form->Panel_Zestawienie, nullptr);
    EXPECT_EQ(form->Panel_Zestawienie->parentWidget(), form->Client());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());

    run("MenuZestZer");
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(waitShownAtPreview);
    EXPECT_EQ(previewParent, form.get());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());

    run("MenuZestEkspPdf");
    EXPECT_FALSE(waitShownAtDialog);
    EXPECT_EQ(head(dir.filePath(QStringLiteral("z.pdf"))), QByteArray("%PDF"));
    run("MenuZestEkspExcel");
    EXPECT_EQ(head(dir.filePath(QStringLiteral("z.xlsx"))), QByteArray("PK\x03\x04"));
    EXPECT_EQ(opened, (QStringList{dir.filePath(QStringLiteral("z.pdf")), dir.filePath(QStringLiteral("z.xlsx"))}));
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());
    EXPECT_TRUE(messages.isEmpty());

    // The layer shown by "Warstwy": Korekta is empty, so nothing happens.
    doc().CurrentLayer = 1;
    pages = 0;
    opened.clear();
    run("MenuZestZer");
    run("MenuZestEkspPdf");
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RodListingWindow, MissingTemplatesAreSaidInTheWindow)
{
    doc().ProgramDir = dir.path();
    run("MenuZestZer");
    run("MenuZestEkspExcel");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_PDF.fr3")));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Nie znaleziono szablonu zestawienia Zestaw_EXCELp.fr3")));
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(form->Panel_Zestawienie->isHidden());
}

} // namespace
