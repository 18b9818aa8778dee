// The export of the selected elements of the profile drawing, run as the main
// window's command (no menu item reaches it).

#include "app/TFORMA.h"
#include "app/commands/ElementExportCommands.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "drawing/ElementBlock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Resets the element before filling it in and refreshes its bounds from the two points afterwards,
// so the bounds match the line; `state` decides whether the export counts it as selected.
GElement Line(double x0, double y0, double x1, double y1, int state)
{
    GElement e;
    e.Reset();
    e.Kind = ekLine;
    e.LineWidth = 1;
    e.Points = {{x0, y0}, {x1, y1}};
    e.State = state;
    e.UpdateBounds();
    return e;
}

// Each test starts with three profile lines, the first and third selected. The file dialog is
// stubbed to count its calls and return `choice`; a default `choice` acts as a cancelled dialog.
class ElementExportCommand : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        doc().ProgramDir = SourcePath(QStringLiteral("resources"));
        auto& el = doc().Project.ProfileDrawing.Elements;
        el.push_back(Line(100, 100, 400, 300, esSelected));
        el.push_back(Line(0, 0, 50, 70, esNormal));
        el.push_back(Line(500, 200, 900, 250, esSelected));
        // Captures `this`, so `choice` is read when the dialog is called; a test may change it
        // before every `exportNow()`.
        desktop().elementExportFile = [this](QWidget*) {
            ++dialogs;
            return choice;
        };
    }
    // An ASSERT inside a void helper returns only from the helper, so a missing handler fails the
    // test but the test body goes on.
    void exportNow() { ASSERT_TRUE(form->RunHandler(QStringLiteral("MENU_Edycja_EksportClick"))); }
    int selected() const
    {
        // The comparison adds 1 per selected element; 2 right after SetUp.
        int n = 0;
        for (const GElement& e : form->doc().Project.ProfileDrawing.Elements)
            n += e.State == esSelected;
        return n;
    }

    QTemporaryDir dir;
    ExportFileChoice choice;
    int dialogs = 0;
};

}  // namespace

TEST_F(ElementExportCommand, WithTheSectionViewShownNothingHappens)
{
    // With the section view shown, the command returns early: no dialog, no message, and both
    // selections kept.
    doc().ProfileMode = false;
    exportNow();
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(selected(), 2);
}

TEST_F(ElementExportCommand, NothingSelectedIsSaid)
{
    doc().ProfileMode = true;
    for (GElement& e : doc().Project.ProfileDrawing.Elements)
        e.State = esNormal;
    exportNow();
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Nie zaznaczono obiektów do eksportu!")});
    EXPECT_EQ(dialogs, 0);
}

TEST_F(ElementExportCommand, ACancelledDialogLeavesTheElementsUnselected)
{
    doc().ProfileMode = true;
    const QString status = form->StatusText(0);
    // Even a cancelled dialog clears the selection (2 to 0), while the status text stays as it
    // was.
    exportNow();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(form->StatusText(0), status);
}

TEST_F(ElementExportCommand, ElementBlockAndDxfFilesOfTheSelection)
{
    doc().ProfileMode = true;
    choice = {dir.filePath(QStringLiteral("wybrane.qgf")), ExportFileKind::ElementBlock};
    exportNow();
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Plik został zapisany"));
    GGrafika back;
    ASSERT_TRUE(CzytajMGF(back, choice.fileName));
    // Only the first and third lines are saved, so element 1 of the file is the line ending at
    // (900, 250).
    ASSERT_EQ(back.Elements.size(), 2u);
    EXPECT_EQ(back.Elements[1].Points[1].x, 900.0);
    EXPECT_EQ(selected(), 0);

    // The first export cleared the selection, so the same two lines are selected again before the
    // DXF export.
    for (int i : {0, 2})
        doc().Project.ProfileDrawing.Elements[std::size_t(i)].State = esSelected;
    form->SetStatusText(0, QString());
    choice = {dir.filePath(QStringLiteral("wybrane.dxf")), ExportFileKind::Dxf};
    exportNow();
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Plik został zapisany"));
    KeepArtifact(choice.fileName, QStringLiteral("element-export.dxf"));
    int exitCode = -1;
    const QString report = RunEzdxf(choice.fileName, exitCode);
    // The DXF check needs ezdxf; without it the test is skipped, not failed.
    if (EzdxfMissing(report))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(exitCode, 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("errors 0"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("fixes 0"))) << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral("entity LINE")), 2) << report.toStdString();
}

TEST_F(ElementExportCommand, AFailedWriteIsReported)
{
    doc().ProfileMode = true;
    for (ExportFileKind kind : {ExportFileKind::ElementBlock, ExportFileKind::Dxf}) {
        // Everything is selected again for each kind, since an earlier run may have cleared the
        // selection.
        for (GElement& e : doc().Project.ProfileDrawing.Elements)
            e.State = esSelected;
        messages.clear();
        form->SetStatusText(0, QString());
        // The subfolder "brak" does not exist, so the write fails.
        choice = {dir.filePath(QStringLiteral("brak/plik")), kind};
        exportNow();
        EXPECT_EQ(messages, QStringList{QString::fromUtf8("Błąd zapisu do pliku!")});
        EXPECT_TRUE(form->StatusText(0).isEmpty());
    }
}
