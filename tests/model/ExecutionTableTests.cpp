#include "model/ExecutionTable.h"

#include "common/SiteLogDesign.h"
#include "common/TestSupport.h"
#include "drawing/Numbers.h"
#include "model/KeptComparedLayer.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using F = RealField;

// The design of common/SiteLogDesign.h entering at (1000, 4850), level 98.50
// with the reference 100.00 at y 5000.
class ExecutionLog : public ::testing::Test {
public:
    void SetUp() override
    {
        SetDecimalSeparator('.');
        doc.Project.ReferenceElevation = 100.0;
        doc.Project.ReferenceY = 5000.0;
        addDesign(doc.Project.DesignRods, {0, 0});
        RecalcRodChain(doc);
    }

    static void addDesign(RodLayer& layer, IntPoint shift, bool leftwards = false)
    {
        AddSiteLogDesign(layer, {1000 + shift.x, 4850 + shift.y}, leftwards);
    }

    void type(std::initializer_list<std::pair<F, const char*>> readings)
    {
        for (const auto& [field, value] : readings)
            table.SetReading(field, QString::fromUtf8(value));
    }

    std::string text(F field) const { return table.Text(field).toStdString(); }

    void expectTexts(std::initializer_list<std::pair<F, const char*>> expected, const std::string& when) const
    {
        for (const auto& [field, value] : expected)
            EXPECT_EQ(text(field), value) << RealFieldName(field) << " " << when;
    }

    void expectButtons(bool wprowadz, bool nastepny, bool cofnij, const std::string& when) const
    {
        EXPECT_EQ(table.WprowadzEnabled(), wprowadz) << when;
        EXPECT_EQ(table.NastepnyEnabled(), nastepny) << when;
        EXPECT_EQ(table.CofnijEnabled(), cofnij) << when;
    }

    void expectNachStyle(bool needed, const std::string& when) const
    {
        EXPECT_EQ(table.NachColor(), needed ? TColor(0x0001FF) : TColor(0)) << when;
        EXPECT_EQ(table.NachBold(), needed) << when;
    }

    // Entry row with a probe reading of 0.30 (the entry node still stands at
    // the entry level), then rows 1 and 2.
    void enterEntryRow()
    {
        ASSERT_TRUE(table.Open(doc).done);
        type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0,30"}, {F::Wprawo, "0.10"}, {F::Wlewo, "0"}});
        ASSERT_TRUE(table.Enter(doc).done);
    }
    void enterRow1()
    {
        ASSERT_TRUE(table.Next(doc).done);
        type({{F::Lata, "1.45"}, {F::Sonda, "0.85"}});
        ASSERT_TRUE(table.Enter(doc).done);
    }
    void enterRow2()
    {
        ASSERT_TRUE(table.Next(doc).done);
        type({{F::Lata, "1.60"}, {F::Sonda, "1.20"}});
        ASSERT_TRUE(table.Enter(doc).done);
    }

    // Closes the table and reads the project back from a file, as a later
    // session would: a fresh document, the chain recomputed, the table opened.
    // With keepTable the table is the one of this run (Open in the window),
    // else a fresh one (another run of the program).
    void saveAndReopen(const QString& tellingName, bool keepTable = false)
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("log.kvx"));
        QString error;
        ASSERT_TRUE(WriteProjectFile(doc, file, &error)) << error.toStdString();
        KeepArtifact(file, tellingName);
        Document reopened;
        ASSERT_TRUE(ReadProjectFile(file, reopened).ok());
        RecalcRodChain(reopened);
        doc = std::move(reopened);
        if (!keepTable)
            table = ExecutionTable();
        ASSERT_TRUE(table.Open(doc).done);
    }

    // Every text the table computed (the readings show as typed or as stored).
    std::vector<std::string> computedTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < RealFieldCount; ++i)
            if (!IsRealReading(F(i)))
                texts.push_back(RealFieldName(F(i)) + std::string("=") + text(F(i)));
        return texts;
    }

    Document doc;
    ExecutionTable table;
};

TEST_F(ExecutionLog, WorkedValuesOfEntryAndFirstRow)
{
    ASSERT_TRUE(table.Open(doc).done);
    type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0.00"}});
    ASSERT_TRUE(table.Enter(doc).done);
    expectTexts({{F::RzedTer, "98.50"}, {F::RzZerdzi, "98.50"}, {F::GlOdTer, "0.00"}, {F::GlOdWej, "0.00"},
                 {F::Odleg, "0.00"}},
                "entry");
    EXPECT_DOUBLE_EQ(doc.Scratch.LayerEntryElevation, 98.5);

    ASSERT_TRUE(table.Next(doc).done);
    type({{F::Lata, "1.40"}, {F::Sonda, "1.00"}});
    ASSERT_TRUE(table.Enter(doc).done);
    expectTexts({{F::RzedTer, "98.60"}, {F::RzZerdzi, "97.60"}, {F::GlOdWej, "0.90"}, {F::Nach, "-20.0"}}, "row 1");
    const TOdcinek& rod = *doc.Project.AsBuiltRods[0];
    EXPECT_NEAR(rod.Slope, 100 * 0.9 / std::sqrt(21.16 - 0.81), 1e-9);
    EXPECT_NEAR(rod.EndNode.Distance, 4.511097, 1e-6);
    EXPECT_NEAR(doc.Scratch.AsBuiltDistance, 4.511097, 1e-6);
}

// The whole two-rod log, every field checked against values worked by hand.
TEST_F(ExecutionLog, TwoRodLogComputedByHand)
{
    ASSERT_TRUE(table.Open(doc).done);
    EXPECT_TRUE(table.Visible());
    EXPECT_EQ(table.ComparedLayer(), 0);
    expectButtons(true, false, false, "opened empty");
    expectTexts({{F::Punkt, "Wejście"}, {F::RzedTerPor, "98.50"}, {F::RzZerdziPor, "98.50"}, {F::GlOdTerPor, "0.00"},
                 {F::GlOdWejPor, "0.00"}, {F::OdlegPor, "0.00"}},
                "opened empty");

    type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0,30"}, {F::Wprawo, "0.10"}, {F::Wlewo, "0"}});
    RealStep step = table.Enter(doc);
    ASSERT_TRUE(step.done);
    EXPECT_TRUE(step.redraw);
    EXPECT_EQ(step.focus, RealFocus::Nastepny);
    expectButtons(false, true, true, "entry entered");
    expectTexts({{F::RzedTer, "98.50"}, {F::RzZerdzi, "98.20"}, {F::GlOdTer, "0.30"}, {F::GlOdWej, "0.30"},
                 {F::Odleg, "0.00"}, {F::RzedTerRoz, "0.00"}, {F::RzZerdziRoz, "-0.30"}, {F::GlOdTerRoz, "0.30"},
                 {F::GlOdWejRoz, "0.30"}, {F::OdlegRoz, "0.00"}},
                "entry entered");
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 1u);
    {
        const TOdcinek& rod = *doc.Project.AsBuiltRods[0];
        EXPECT_EQ(rod.Number, 1);
        EXPECT_EQ(rod.LayerClass, 2);
        EXPECT_EQ(rod.StartNode.LayerClass, 2);
        EXPECT_EQ(rod.EndNode.LayerClass, 2);
        EXPECT_EQ(rod.PenWidth, 6);
        // The entry node stands at the entry (terrain) level, not at its rod level.
        EXPECT_EQ(rod.StartNode.Position(), (IntPoint{1000, 4850}));
        EXPECT_EQ(rod.EndNode.Position(), rod.StartNode.Position());
        EXPECT_DOUBLE_EQ(rod.StartNode.SightLine, 100.0);
        EXPECT_DOUBLE_EQ(rod.StartNode.DeviationRight, 0.1);
    }

    step = table.Next(doc);
    ASSERT_TRUE(step.done);
    EXPECT_EQ(step.focus, RealFocus::Celowa);
    expectButtons(true, false, false, "row 1 opened");
    expectNachStyle(true, "row 1 opened");
    // Needed: d = round(98.0423 - 98.20, 0.01) = -0.16; 100 d / sqrt(4.6^2 - d^2).
    expectTexts({{F::Punkt, "1"}, {F::Celowa, "100.00"}, {F::Lata, ""}, {F::Sonda, ""}, {F::Wprawo, "0.10"},
                 {F::Wlewo, "0"}, {F::RzedTer, ""}, {F::Odleg, ""}, {F::RzedTerPor, "98.60"},
                 {F::RzZerdziPor, "98.04"}, {F::GlOdTerPor, "0.56"}, {F::GlOdWejPor, "0.46"}, {F::OdlegPor, "4.58"},
                 {F::RzedTerRoz, ""}, {F::OdlegRoz, ""}, {F::Nach, "-3.5"}, {F::NachPor, "-10.0"}, {F::NachRoz, ""},
                 {F::PoprzPor, ""}},
                "row 1 opened");

    type({{F::Lata, "1.45"}, {F::Sonda, "0.85"}});
    ASSERT_TRUE(table.Enter(doc).done);
    expectNachStyle(false, "row 1 entered");
    expectButtons(false, true, true, "row 1 entered");
    // Terrain 98.55, depth below entry (98.50 - 98.55) + 0.85 = 0.80, drop 0.50,
    // slope 50 / sqrt(20.91) = 10.934, distance 4.6 / sqrt(1 + 0.10934^2) = 4.5727.
    expectTexts({{F::RzedTer, "98.55"}, {F::RzZerdzi, "97.70"}, {F::GlOdTer, "0.85"}, {F::GlOdWej, "0.80"},
                 {F::Odleg, "4.57"}, {F::Nach, "-10.9"}, {F::RzedTerRoz, "-0.05"}, {F::RzZerdziRoz, "-0.34"},
                 {F::GlOdTerRoz, "0.29"}, {F::GlOdWejRoz, "0.34"}, {F::OdlegRoz, "-0.01"}, {F::NachRoz, "-0.90"}},
                "row 1 entered");
    {
        const TOdcinek& rod = *doc.Project.AsBuiltRods[0];
        EXPECT_NEAR(rod.Slope, 10.934350, 1e-6);
        EXPECT_EQ(rod.EndNode.Position(), (IntPoint{1091, 4770}));
        EXPECT_EQ(rod.MidX, 1046);  // 1045.5 to the even neighbour
        EXPECT_EQ(rod.MidY, 4810);
    }

    ASSERT_TRUE(table.Next(doc).done);
    expectNachStyle(true, "row 2 opened");
    // Needed: d = round(97.8126 - 97.70, 0.01) = 0.11, rising: 2.39.
    expectTexts({{F::Punkt, "2"}, {F::RzedTerPor, "98.40"}, {F::RzZerdziPor, "97.81"}, {F::GlOdTerPor, "0.59"},
                 {F::GlOdWejPor, "0.69"}, {F::OdlegPor, "9.17"}, {F::Nach, "2.4"}, {F::NachPor, "-5.0"},
                 {F::Poprz, "-10.9"}, {F::PoprzPor, "-10.0"}, {F::NachRoz, "7.40"}, {F::PoprzRoz, "-0.90"}},
                "row 2 opened");

    type({{F::Lata, "1.60"}, {F::Sonda, "1.20"}});
    ASSERT_TRUE(table.Enter(doc).done);
    expectNachStyle(false, "row 2 entered");
    expectTexts({{F::RzedTer, "98.40"}, {F::RzZerdzi, "97.20"}, {F::GlOdTer, "1.20"}, {F::GlOdWej, "1.30"},
                 {F::Odleg, "9.15"}, {F::Nach, "-10.9"}, {F::RzedTerRoz, "0.00"}, {F::RzZerdziRoz, "-0.61"},
                 {F::GlOdTerRoz, "0.61"}, {F::GlOdWejRoz, "0.61"}, {F::OdlegRoz, "-0.02"}, {F::NachRoz, "-5.90"},
                 {F::PoprzRoz, "-0.90"}},
                "row 2 entered");
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 2u);
    const TOdcinek& rod2 = *doc.Project.AsBuiltRods[1];
    EXPECT_EQ(rod2.Number, 2);
    EXPECT_EQ(rod2.StartNode.Position(), (IntPoint{1091, 4770}));
    EXPECT_DOUBLE_EQ(rod2.StartNode.StaffReading, 1.45);  // a copy of rod 1's end, readings included
    EXPECT_EQ(rod2.EndNode.Position(), (IntPoint{1183, 4720}));
    EXPECT_NEAR(rod2.EndNode.Distance, 9.145491, 1e-6);
    EXPECT_EQ(doc.Session.AsBuiltRowIndex, 2);

    ASSERT_TRUE(table.Close().done);
    EXPECT_FALSE(table.Visible());
    expectTexts({{F::RzedTer, ""}, {F::RzedTerPor, ""}, {F::OdlegRoz, ""}, {F::Nach, ""}, {F::NachPor, ""},
                 {F::NachRoz, ""}, {F::Celowa, "100.00"}, {F::Punkt, "2"}, {F::Poprz, "-10.9"},
                 {F::PoprzPor, "-10.0"}, {F::PoprzRoz, "-0.90"}},
                "closed");
}

TEST_F(ExecutionLog, UndoStepsBackToRowOneAndThenToTheEntryRow)
{
    enterEntryRow();
    enterRow1();
    enterRow2();

    ASSERT_TRUE(table.Undo(doc).done);
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 1u);
    expectButtons(false, true, true, "undo to row 1");
    EXPECT_NEAR(doc.Scratch.AsBuiltDistance, 4.572745, 1e-6);
    expectTexts({{F::Punkt, "1"}, {F::Celowa, "100.00"}, {F::Lata, "1.45"}, {F::Sonda, "0.85"}, {F::RzedTer, "98.55"},
                 {F::Odleg, "4.57"}, {F::RzedTerPor, "98.60"}, {F::Nach, "-10.9"}, {F::NachPor, "-10.0"},
                 {F::NachRoz, "-0.90"}, {F::Poprz, ""}, {F::PoprzPor, ""}, {F::PoprzRoz, ""},
                 {F::RzZerdziRoz, "-0.34"}},
                "undo to row 1");

    // Undo from row 1: rod 1 stays on the entry point with its row-1 readings.
    ASSERT_TRUE(table.Undo(doc).done);
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 1u);
    const TOdcinek& rod = *doc.Project.AsBuiltRods[0];
    EXPECT_EQ(rod.EndNode.Position(), rod.StartNode.Position());
    EXPECT_DOUBLE_EQ(rod.EndNode.StaffReading, 1.45);
    EXPECT_DOUBLE_EQ(doc.Scratch.AsBuiltDistance, 0.0);
    EXPECT_EQ(doc.Session.AsBuiltRowIndex, 0);
    expectButtons(true, true, false, "undo to entry");
    expectTexts({{F::Punkt, "Wejście"}, {F::Lata, "1.50"}, {F::Sonda, "0.30"}, {F::RzedTer, "98.50"},
                 {F::RzZerdzi, "98.20"}, {F::RzedTerPor, "98.50"}, {F::Nach, ""}, {F::Poprz, ""}, {F::NachPor, ""},
                 {F::NachRoz, ""}, {F::PoprzRoz, ""}, {F::RzZerdziRoz, "-0.30"}},
                "undo to entry");

    // Next reopens row 1, and it enters as before.
    ASSERT_TRUE(table.Next(doc).done);
    EXPECT_EQ(text(F::Punkt), "1");
    type({{F::Lata, "1.45"}, {F::Sonda, "0.85"}});
    ASSERT_TRUE(table.Enter(doc).done);
    EXPECT_EQ(doc.Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{1091, 4770}));
    EXPECT_EQ(text(F::Odleg), "4.57");
}

TEST_F(ExecutionLog, ReopeningResumesAfterTheLastRodFromTheSavedProject)
{
    enterEntryRow();
    enterRow1();
    enterRow2();
    ASSERT_TRUE(table.Close().done);
    const std::vector<double> before = {doc.Project.AsBuiltRods[1]->EndNode.Distance, doc.Project.AsBuiltRods[1]->Slope};

    saveAndReopen(QStringLiteral("execution_log_two_rods.kvx"));
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 2u);
    EXPECT_EQ(doc.Project.AsBuiltRods[1]->EndNode.Distance, before[0]);
    EXPECT_EQ(doc.Project.AsBuiltRods[1]->Slope, before[1]);
    EXPECT_EQ(doc.Session.AsBuiltRowIndex, 2);
    EXPECT_DOUBLE_EQ(doc.Scratch.LayerEntryElevation, 98.5);
    EXPECT_NEAR(doc.Scratch.AsBuiltDistance, 9.145491, 1e-6);
    expectButtons(false, true, true, "reopened");
    expectTexts({{F::Punkt, "2"}, {F::Celowa, "100.00"}, {F::Lata, "1.60"}, {F::Sonda, "1.20"}, {F::Wprawo, "0.10"},
                 {F::Wlewo, "0.00"}, {F::RzedTer, "98.40"}, {F::RzZerdzi, "97.20"}, {F::GlOdTer, "1.20"},
                 {F::GlOdWej, "1.30"}, {F::Odleg, "9.15"}, {F::Nach, "-10.9"}, {F::Poprz, "-10.9"},
                 {F::RzedTerPor, "98.40"}, {F::OdlegPor, "9.17"}, {F::NachPor, "-5.0"}, {F::PoprzPor, "-10.0"},
                 {F::RzZerdziRoz, "-0.61"}, {F::NachRoz, "-5.90"}, {F::PoprzRoz, "-0.90"}},
                "reopened");

    // The log goes on at row 3 from the saved chain.
    ASSERT_TRUE(table.Next(doc).done);
    EXPECT_EQ(text(F::Punkt), "3");
    type({{F::Lata, "1.60"}, {F::Sonda, "1.50"}});
    ASSERT_TRUE(table.Enter(doc).done);
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 3u);
    EXPECT_EQ(doc.Project.AsBuiltRods[2]->StartNode.Position(), (IntPoint{1183, 4720}));
    EXPECT_EQ(text(F::GlOdWej), "1.60");
}

// Rod 1 still on the entry point (only the entry row entered, or undone back
// to it) is row 1 to come: reopening shows the entry row, Next opens row 1.
TEST_F(ExecutionLog, ReopeningWithRodOneStillOnTheEntryPoint)
{
    for (bool afterUndo : {false, true}) {
        SCOPED_TRACE(afterUndo ? "after undo" : "after the entry row");
        doc.Project.AsBuiltRods.clear();
        table = ExecutionTable();
        enterEntryRow();
        if (afterUndo) {
            enterRow1();
            ASSERT_TRUE(table.Undo(doc).done);
        }
        ASSERT_TRUE(table.Close().done);
        saveAndReopen(QStringLiteral("execution_log_entry_only.kvx"));

        EXPECT_EQ(doc.Session.AsBuiltRowIndex, 0);
        EXPECT_DOUBLE_EQ(doc.Scratch.LayerEntryElevation, 98.5);
        EXPECT_DOUBLE_EQ(doc.Scratch.AsBuiltDistance, 0.0);
        expectButtons(false, true, true, "reopened");
        expectTexts({{F::Punkt, "Wejście"}, {F::Lata, "1.50"}, {F::Sonda, "0.30"}, {F::RzedTer, "98.50"},
                     {F::RzZerdzi, "98.20"}, {F::GlOdWej, "0.30"}, {F::RzedTerPor, "98.50"}, {F::RzZerdziRoz, "-0.30"},
                     {F::Nach, ""}, {F::NachPor, ""}, {F::NachRoz, ""}},
                    "reopened");

        ASSERT_TRUE(table.Next(doc).done);
        EXPECT_EQ(text(F::Punkt), "1");
        EXPECT_EQ(text(F::Nach), "-3.5");
        type({{F::Lata, "1.45"}, {F::Sonda, "0.85"}});
        ASSERT_TRUE(table.Enter(doc).done);
        ASSERT_EQ(doc.Project.AsBuiltRods.size(), 1u);
        EXPECT_EQ(doc.Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{1091, 4770}));
        expectTexts({{F::GlOdWej, "0.80"}, {F::Odleg, "4.57"}, {F::Nach, "-10.9"}}, "row 1 after reopening");
    }
}

TEST_F(ExecutionLog, OpeningChoosesKorektaWhenItHasRodsAndComparesWithIt)
{
    // Korekta two sheet units higher: its entry level is 98.52.
    addDesign(doc.Project.CorrectionRods, {0, 2});
    RecalcRodChain(doc);
    RealStep step = table.Open(doc);
    ASSERT_TRUE(step.done);
    EXPECT_EQ(table.ComparedLayer(), 1);
    EXPECT_EQ(doc.Session.AsBuiltComparedLayer, 1);
    EXPECT_EQ(text(F::RzZerdziPor), "98.52");

    type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}});
    ASSERT_TRUE(table.Enter(doc).done);
    // Placed against Korekta: (98.50 - 98.52) / 0.01 + 4852.
    EXPECT_NEAR(doc.Scratch.AsBuiltEntryY, 4850.0, 1e-6);
    EXPECT_EQ(text(F::RzZerdziRoz), "-0.02");
}

// The first opening takes Korekta only where it has an entry point (rod 1):
// the table could log nothing against a Korekta without one.
TEST_F(ExecutionLog, FirstOpeningTakesKorektaOnlyWithItsRodOne)
{
    const struct {
        const char* name;
        std::function<void(RodLayer&)> korekta;
        int compared;
    } cases[] = {
        {"Korekta empty", [](RodLayer&) {}, 0},
        {"Korekta with rods 2 and 3 only",
         [](RodLayer& k) {
             k.push_back(MakeLoggedRod(2, 0, {1092, 4804}, {1184, 4804}, 0, 0));
             k.push_back(MakeLoggedRod(3, 0, {1184, 4804}, {1276, 4804}, 0, 0));
         },
         0},
        {"Korekta with rod 1", [](RodLayer& k) { AddSiteLogDesign(k, {1000, 4852}); }, 1},
        {"Korekta with rod 1 last in the array",
         [](RodLayer& k) {
             k.push_back(MakeLoggedRod(2, 5.0, {1092, 4806}, {1184, 4783}, 98.6, 98.4));
             k.push_back(MakeLoggedRod(1, 10.0, {1000, 4852}, {1092, 4806}, 98.5, 98.6));
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Project.CorrectionRods.clear();
        doc.Project.AsBuiltRods.clear();
        doc.Session = {};
        c.korekta(doc.Project.CorrectionRods);
        RecalcRodChain(doc);
        table = ExecutionTable();
        ASSERT_TRUE(table.Open(doc).done);
        EXPECT_EQ(table.ComparedLayer(), c.compared);
        // The entry row enters against it, and the log goes on.
        type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0.30"}});
        ASSERT_TRUE(table.Enter(doc).done);
        EXPECT_EQ(text(F::RzZerdziPor), c.compared == 1 ? "98.52" : "98.50");
        enterRow1();
        EXPECT_EQ(doc.Project.AsBuiltRods.size(), 1u);
        EXPECT_EQ(text(F::Nach), "-10.9");
    }
}

// The layer in force at the entry row, taken at the first opening or chosen
// there, stays however the table is left and opened again: the log goes on
// against it, every text and every as-built node as in a log typed straight
// through. Korekta lies 40 units right of and 20 above Projekt, so that the
// entry point tells the layers apart.
TEST_F(ExecutionLog, ComparedLayerStaysWhenTheTableIsOpenedAgain)
{
    const struct {
        const char* name;
        bool korektaRodOne;  // else Korekta holds a rod 2 alone
        int choose;          // at the entry row; -1 keeps the opening's layer
        int compared;
    } layers[] = {
        {"Korekta without rod 1", false, -1, 0},
        {"Korekta with rod 1", true, -1, 1},
        {"Projekt chosen over Korekta with rod 1", true, 0, 0},
        {"Projekt, then Korekta chosen", true, 1, 1},
    };
    enum class Left { AfterEntryRow, AfterRow1, AfterNextToRow2, AfterRow2, AfterUndoToEntry, Hidden };
    const struct {
        const char* name;
        Left left;
    } reopenings[] = {
        {"after the entry row", Left::AfterEntryRow},   {"after row 1", Left::AfterRow1},
        {"after Next to row 2", Left::AfterNextToRow2}, {"after row 2", Left::AfterRow2},
        {"after undo to the entry row", Left::AfterUndoToEntry}, {"hidden by the title bar", Left::Hidden},
    };
    auto arrange = [&](const auto& layer) {
        doc.Project.AsBuiltRods.clear();
        doc.Project.CorrectionRods.clear();
        doc.Session = {};
        if (layer.korektaRodOne)
            addDesign(doc.Project.CorrectionRods, {40, 20});
        else
            doc.Project.CorrectionRods.push_back(MakeLoggedRod(2, 0, {1132, 4824}, {1224, 4824}, 0, 0));
        RecalcRodChain(doc);
        table = ExecutionTable();
        ASSERT_TRUE(table.Open(doc).done);
        if (layer.choose == 1)
            ASSERT_TRUE(table.SelectComparedLayer(doc, 0));
        if (layer.choose >= 0)
            ASSERT_TRUE(table.SelectComparedLayer(doc, layer.choose));
        ASSERT_EQ(table.ComparedLayer(), layer.compared);
        type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0,30"}, {F::Wprawo, "0.10"}, {F::Wlewo, "0"}});
        ASSERT_TRUE(table.Enter(doc).done);
    };
    auto asBuilt = [&] {
        std::vector<std::string> nodes;
        for (const auto& rod : doc.Project.AsBuiltRods)
            nodes.push_back(std::to_string(rod->StartNode.X) + "," + std::to_string(rod->StartNode.Y) + " "
                            + std::to_string(rod->EndNode.X) + "," + std::to_string(rod->EndNode.Y) + " "
                            + FormatFloat("0.000", rod->Slope).toStdString());
        return nodes;
    };

    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.name);
        arrange(layer);
        enterRow1();
        enterRow2();
        const std::vector<std::string> straightTexts = computedTexts();
        const std::vector<std::string> straightNodes = asBuilt();

        for (const auto& r : reopenings) {
            SCOPED_TRACE(r.name);
            arrange(layer);
            if (r.left != Left::AfterEntryRow && r.left != Left::Hidden)
                enterRow1();
            if (r.left == Left::AfterNextToRow2)
                ASSERT_TRUE(table.Next(doc).done);
            if (r.left == Left::AfterRow2)
                enterRow2();
            if (r.left == Left::AfterUndoToEntry)
                ASSERT_TRUE(table.Undo(doc).done);
            if (r.left == Left::Hidden)
                table.Hide();
            else
                ASSERT_TRUE(table.Close().done);

            ASSERT_TRUE(table.Open(doc).done);
            EXPECT_EQ(table.ComparedLayer(), layer.compared);
            EXPECT_EQ(doc.Session.AsBuiltComparedLayer, layer.compared);
            // On from where the table stands.
            if (r.left == Left::AfterEntryRow || r.left == Left::Hidden || r.left == Left::AfterUndoToEntry)
                enterRow1();
            if (r.left != Left::AfterRow2)
                enterRow2();
            EXPECT_EQ(computedTexts(), straightTexts);
            EXPECT_EQ(asBuilt(), straightNodes);
        }
    }
}

// A compared layer that lost its rod 1 after the entry row was entered
// against it: the rod rows go on from the as-built entry; back at the entry
// row Enter says why it cannot place the entry, and the other layer can be
// chosen there.
TEST_F(ExecutionLog, RodRowsGoOnWhenTheComparedLayerLosesItsRodOne)
{
    addDesign(doc.Project.CorrectionRods, {0, 0});
    RecalcRodChain(doc);
    enterEntryRow();
    ASSERT_EQ(table.ComparedLayer(), 1);
    enterRow1();
    ASSERT_TRUE(table.Close().done);
    // Korekta's rod 1 deleted.
    doc.Project.CorrectionRods.erase(doc.Project.CorrectionRods.begin());
    RecalcRodChain(doc);

    ASSERT_TRUE(table.Open(doc).done);
    EXPECT_EQ(table.ComparedLayer(), 1);
    enterRow2();
    ASSERT_EQ(doc.Project.AsBuiltRods.size(), 2u);
    EXPECT_EQ(doc.Project.AsBuiltRods[1]->EndNode.Position(), (IntPoint{1183, 4720}));
    expectTexts({{F::GlOdWej, "1.30"}, {F::Nach, "-10.9"}, {F::RzZerdziPor, "97.81"}}, "row 2 against Korekta's rod 2");

    ASSERT_TRUE(table.Undo(doc).done);
    ASSERT_TRUE(table.Undo(doc).done);
    ASSERT_EQ(text(F::Punkt), "Wejście");
    const RealStep refusedStep = table.Enter(doc);
    EXPECT_FALSE(refusedStep.done);
    EXPECT_EQ(refusedStep.message.toStdString(), "Nie znaleziono Punktu Wejścia dla warstwy Korekta");
    ASSERT_TRUE(table.SelectComparedLayer(doc, 0));
    ASSERT_TRUE(table.Enter(doc).done);
    enterRow1();
    EXPECT_EQ(doc.Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{1091, 4770}));
}

// The layer chosen in this run is the log's until New or Open: after New
// the first opening chooses again, after Open the log's entry node tells.
TEST_F(ExecutionLog, NewAndOpenChooseTheComparedLayerAfresh)
{
    addDesign(doc.Project.CorrectionRods, {40, 20});
    RecalcRodChain(doc);
    ASSERT_TRUE(table.Open(doc).done);
    ASSERT_TRUE(table.SelectComparedLayer(doc, 0));
    enterEntryRow();
    enterRow1();
    ASSERT_TRUE(table.Close().done);

    // Read back from the file: logged against Projekt, though Korekta has rod 1.
    saveAndReopen(QStringLiteral("execution_log_projekt_chosen.kvx"), true);
    EXPECT_EQ(table.ComparedLayer(), 0);
    EXPECT_EQ(doc.Session.AsBuiltComparedLayer, 0);
    EXPECT_EQ(text(F::Punkt), "1");
    ASSERT_TRUE(table.SelectComparedLayer(doc, 1) == false);  // a rod row: locked

    // New: the design drawn again, Korekta first.
    ASSERT_TRUE(table.Close().done);
    doc.ResetToNewProject();
    EXPECT_EQ(doc.Session.AsBuiltComparedLayer, -1);
    addDesign(doc.Project.DesignRods, {0, 0});
    addDesign(doc.Project.CorrectionRods, {40, 20});
    RecalcRodChain(doc);
    ASSERT_TRUE(table.Open(doc).done);
    EXPECT_EQ(table.ComparedLayer(), 1);
    EXPECT_EQ(text(F::Punkt), "Wejście");
}

// A log opened again compares with the layer chosen for it at its entry row,
// before or after that row's Enter: the table closed and opened in the same
// run, or its file read back where the choice was kept beside it (saved under
// its name or under a new one). A copy opened elsewhere, with nothing kept,
// compares with the layer whose rod 1 gives the log's entry node; where both
// layers have it (the as-built chain is then the same) the first opening's
// rule takes Korekta. The rows entered after it get every value of the same
// readings entered straight through. The layers: Projekt entering at
// (1000, 4850) rightwards; Korekta entering at the same point with other
// slopes, or at (1040, 4870) leftwards.
TEST_F(ExecutionLog, ReopenedLogComparesWithTheLayerChosenForIt)
{
    using namespace ReopenedLog;

    auto drawLayers = [&](const LayerCase& layer) {
        doc.Project.DesignRods.clear();
        doc.Project.CorrectionRods.clear();
        if (layer.projekt)
            addDesign(doc.Project.DesignRods, {0, 0});
        if (layer.korekta == Korekta::OtherRodOne) {
            addDesign(doc.Project.CorrectionRods, {40, 20}, true);
        } else if (layer.korekta == Korekta::SameRodOne) {
            doc.Project.CorrectionRods.push_back(MakeLoggedRod(1, 8.0, {1000, 4850}, {1092, 4813}, 98.5, 98.6));
            doc.Project.CorrectionRods.push_back(MakeLoggedRod(2, 2.0, {1092, 4813}, {1184, 4804}, 98.6, 98.4));
        }
        RecalcRodChain(doc);
    };
    // The entry row entered against `entered`, then `compared` chosen there.
    auto startLog = [&](const LayerCase& layer, int entered, int compared) {
        doc.Project.AsBuiltRods.clear();
        doc.Session = {};
        drawLayers(layer);
        table = ExecutionTable();
        ASSERT_TRUE(table.Open(doc).done);
        ASSERT_TRUE(table.SelectComparedLayer(doc, entered));
        type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0,30"}, {F::Wprawo, "0.10"}, {F::Wlewo, "0"}});
        ASSERT_TRUE(table.Enter(doc).done);
        ASSERT_TRUE(table.SelectComparedLayer(doc, compared));
    };
    auto asBuilt = [&] {
        std::vector<std::string> nodes;
        for (const auto& rod : doc.Project.AsBuiltRods)
            nodes.push_back(std::to_string(rod->StartNode.X) + "," + std::to_string(rod->StartNode.Y) + " "
                            + std::to_string(rod->EndNode.X) + "," + std::to_string(rod->EndNode.Y) + " "
                            + FormatFloat("0.000000", rod->Slope).toStdString() + " "
                            + FormatFloat("0.000000", rod->EndNode.Distance).toStdString());
        return nodes;
    };
    struct Snapshot {
        std::vector<std::string> texts, nodes;
    };
    auto snapshot = [&] { return Snapshot{computedTexts(), asBuilt()}; };

    // Save and Open as the project commands do them, the program's settings
    // in a file of the test's own; New, and another log of this run.
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    QSettings settings(dir.filePath(QStringLiteral("Korvalinex.ini")), QSettings::IniFormat);
    const Files files{dir.filePath(QStringLiteral("log.kvx")), dir.filePath(QStringLiteral("log-copy.kvx")),
                      elsewhere.filePath(QStringLiteral("log.kvx"))};
    const LayerCase* current = nullptr;
    const Steps steps{
        [&](const QString& name) {
            QString error;
            ASSERT_TRUE(WriteProjectFile(doc, name, &error)) << error.toStdString();
            ASSERT_TRUE(KeepComparedLayer(settings, name, doc));
            KeepArtifact(name, QStringLiteral("execution_log_reopened.kvx"));
        },
        [&](const QString& name) {
            Document read;
            ASSERT_TRUE(ReadProjectFile(name, read).ok());
            RecalcRodChain(read);
            read.Session.AsBuiltComparedLayer = KeptComparedLayer(settings, name, read).value_or(-1);
            doc = std::move(read);
        },
        [&] { doc.ResetToNewProject(); },
        [&] {
            // Against the other layer where it can be.
            doc.ResetToNewProject();
            drawLayers(*current);
            const int other = current->projekt && current->korekta != Korekta::None ? 1 - current->chosen
                                                                                     : current->chosen;
            ASSERT_TRUE(table.Open(doc).done);
            ASSERT_TRUE(table.SelectComparedLayer(doc, other));
            type({{F::Celowa, "101.00"}, {F::Lata, "1.00"}});
            ASSERT_TRUE(table.Enter(doc).done);
            ASSERT_TRUE(table.Close().done);
        },
    };

    for (const LayerCase& layer : layers) {
        SCOPED_TRACE(layer.name);
        current = &layer;
        for (const Reopening& r : reopenings) {
            SCOPED_TRACE(r.name);
            const int expected = ComparedAfter(layer, r);
            // The same readings straight through, against the expected layer
            // and against the chosen one: a row entered before the table was
            // left keeps its place, and the chain goes on from it.
            auto straight = [&](int compared) {
                startLog(layer, layer.entered, compared);
                enterRow1();
                const Snapshot row1 = snapshot();
                enterRow2();
                return std::pair{row1, snapshot()};
            };
            const auto [straight1, straight2] = straight(expected);
            const Snapshot chosen2 = straight(layer.chosen).second;

            for (bool afterRow1 : {false, true}) {
                SCOPED_TRACE(afterRow1 ? "left after row 1" : "left after the entry row");
                settings.clear();
                startLog(layer, layer.entered, layer.chosen);
                if (afterRow1)
                    enterRow1();
                ASSERT_TRUE(table.Close().done);
                ASSERT_NO_FATAL_FAILURE(ReopenLog(r.how, files, steps));

                ASSERT_TRUE(table.Open(doc).done);
                EXPECT_EQ(table.ComparedLayer(), expected);
                EXPECT_EQ(doc.Session.AsBuiltComparedLayer, expected);
                if (!afterRow1) {
                    enterRow1();
                    EXPECT_EQ(computedTexts(), straight1.texts);
                    EXPECT_EQ(asBuilt(), straight1.nodes);
                }
                enterRow2();
                EXPECT_EQ(computedTexts(), straight2.texts);
                EXPECT_EQ(asBuilt(), afterRow1 ? chosen2.nodes : straight2.nodes);
            }
        }
    }
}

// The entry node's y counts too: a layer whose rod 1 starts at the entry's x
// but whose entry level would have put the entry elsewhere did not give it.
// Where neither layer gives it, the first opening's rule decides.
TEST_F(ExecutionLog, EntryNodeYAndXBothTellTheLayer)
{
    const struct {
        const char* name;
        int korektaShiftX;         // sheet units, Korekta's rod 1 moved after the log
        double korektaLevelShift;  // m, added to the layers' entry levels
        double projektLevelShift;
        int compared;
    } cases[] = {
        {"both give it", 0, 0.0, 0.0, 1},
        {"Korekta's level 0.02 m off", 0, 0.02, 0.0, 0},
        {"Korekta's level 0.004 m off, within the rounding", 0, 0.004, 0.0, 1},
        {"Korekta's level 0.004 m off the other way", 0, -0.004, 0.0, 1},
        {"Korekta moved one unit", 1, 0.0, 0.0, 0},
        {"Korekta moved, Projekt's level off: neither", 1, 0.0, -0.02, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Project.DesignRods.clear();
        doc.Project.CorrectionRods.clear();
        doc.Project.AsBuiltRods.clear();
        doc.Session = {};
        addDesign(doc.Project.DesignRods, {0, 0});
        addDesign(doc.Project.CorrectionRods, {0, 0});
        RecalcRodChain(doc);
        table = ExecutionTable();
        enterEntryRow();
        enterRow1();
        ASSERT_TRUE(table.Close().done);

        for (auto& rod : doc.Project.CorrectionRods) {
            rod->StartNode.Przesun(c.korektaShiftX, 0);
            rod->EndNode.Przesun(c.korektaShiftX, 0);
        }
        RecalcRodChain(doc);
        doc.Settings.CorrectionEntryElevation += c.korektaLevelShift;
        doc.Settings.DesignEntryElevation += c.projektLevelShift;
        doc.Session = {};  // as in a later run
        table = ExecutionTable();
        ASSERT_TRUE(table.Open(doc).done);
        EXPECT_EQ(table.ComparedLayer(), c.compared);
    }
}

TEST_F(ExecutionLog, OpeningWithoutDesignOrCorrectionRodsOnlyShowsTheMessage)
{
    doc.Project.DesignRods.clear();
    const RealStep step = table.Open(doc);
    EXPECT_FALSE(step.done);
    EXPECT_EQ(step.message.toStdString(),
              "Nie znaleziono żerdzi. Należy najpierw na warstwie Projekt lub Korekta narysować żerdź numer 1 i "
              "wprowadzić Rzędną Odniesienia.");
    EXPECT_FALSE(table.Visible());
}

TEST_F(ExecutionLog, ComparedLayerChangesOnlyAtTheEntryRow)
{
    addDesign(doc.Project.CorrectionRods, {0, 2});
    RecalcRodChain(doc);
    ASSERT_TRUE(table.Open(doc).done);
    type({{F::Celowa, "100.00"}, {F::Lata, "1.50"}});
    ASSERT_TRUE(table.Enter(doc).done);
    EXPECT_EQ(table.ClickComparedLayer(), QString());
    ASSERT_TRUE(table.SelectComparedLayer(doc, 0));
    EXPECT_EQ(table.ComparedLayer(), 0);
    expectTexts({{F::RzZerdziPor, "98.50"}, {F::RzZerdziRoz, "0.00"}}, "entry row, Projekt");

    ASSERT_TRUE(table.Next(doc).done);
    EXPECT_EQ(table.ClickComparedLayer().toStdString(), "Zmiany można dokonać tylko w Punkcie Wejścia!");
    const std::string counterpart = text(F::RzZerdziPor);
    EXPECT_FALSE(table.SelectComparedLayer(doc, 1));
    EXPECT_EQ(table.ComparedLayer(), 0);
    EXPECT_EQ(text(F::RzZerdziPor), counterpart);
}

// At the entry row, a compared layer without rod 1 (empty, or without that
// number) has nothing to show: its column and the differences are emptied,
// not left with Projekt's values under its name.
TEST_F(ExecutionLog, ChoosingALayerWithoutTheEntryRodEmptiesItsColumn)
{
    const struct {
        const char* name;
        bool rod2;  // Korekta holds a rod 2 alone; else it is empty
    } cases[] = {{"Korekta empty", false}, {"Korekta without rod 1", true}};
    const std::initializer_list<F> column = {F::RzedTerPor, F::RzZerdziPor, F::GlOdTerPor, F::GlOdWejPor,
                                             F::OdlegPor,   F::RzedTerRoz,  F::RzZerdziRoz, F::GlOdTerRoz,
                                             F::GlOdWejRoz, F::OdlegRoz,    F::NachPor,     F::NachRoz};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Project.AsBuiltRods.clear();
        doc.Project.CorrectionRods.clear();
        if (c.rod2)
            doc.Project.CorrectionRods.push_back(MakeLoggedRod(2, 0, {0, 0}, {90, 0}, 0, 0));
        table = ExecutionTable();
        ASSERT_TRUE(table.Open(doc).done);
        ASSERT_TRUE(table.SelectComparedLayer(doc, 0));
        type({{F::Celowa, "100.00"}, {F::Lata, "1.40"}, {F::Sonda, "0.30"}});
        ASSERT_TRUE(table.Enter(doc).done);
        expectTexts({{F::RzedTerPor, "98.50"}, {F::RzedTerRoz, "0.10"}, {F::RzZerdziRoz, "-0.20"}},
                    "against Projekt");

        ASSERT_TRUE(table.SelectComparedLayer(doc, 1));
        for (F f : column)
            EXPECT_EQ(text(f), "") << RealFieldName(f) << " against Korekta";
        expectTexts({{F::RzedTer, "98.60"}, {F::RzZerdzi, "98.30"}}, "own values kept");

        ASSERT_TRUE(table.SelectComparedLayer(doc, 0));
        expectTexts({{F::RzedTerPor, "98.50"}, {F::RzedTerRoz, "0.10"}, {F::RzZerdziRoz, "-0.20"}},
                    "back to Projekt");
    }
}

// Opened again at a row whose rod the compared layer lacks, the counterpart
// column holds nothing of the row the table showed before, however the panel
// was left.
TEST_F(ExecutionLog, ReopeningAtARowTheComparedLayerLacksShowsNoCounterpart)
{
    for (const char* leftBy : {"Zamknij", "title bar"}) {
        SCOPED_TRACE(leftBy);
        doc.Project.AsBuiltRods.clear();
        doc.Project.CorrectionRods.clear();
        doc.Session = {};
        table = ExecutionTable();
        enterEntryRow();
        enterRow1();
        enterRow2();
        expectTexts({{F::RzedTerPor, "98.40"}, {F::NachPor, "-5.0"}, {F::PoprzPor, "-10.0"}}, "row 2 entered");
        if (std::string(leftBy) == "Zamknij")
            ASSERT_TRUE(table.Close().done);
        else
            table.Hide();
        // Korekta drawn with rod 1 alone; the project saved and opened again
        // in this run, whose first opening compares with Korekta.
        doc.Project.CorrectionRods.push_back(MakeLoggedRod(1, 10.0, {1000, 4850}, {1092, 4804}, 98.5, 98.6));
        RecalcRodChain(doc);
        saveAndReopen(QStringLiteral("execution_log_korekta_rod1.kvx"), true);

        ASSERT_EQ(table.ComparedLayer(), 1);
        ASSERT_EQ(text(F::Punkt), "2");
        for (F f : {F::RzedTerPor, F::RzZerdziPor, F::GlOdTerPor, F::GlOdWejPor, F::OdlegPor, F::NachPor, F::PoprzPor,
                    F::RzedTerRoz, F::RzZerdziRoz, F::GlOdTerRoz, F::GlOdWejRoz, F::OdlegRoz, F::NachRoz,
                    F::PoprzRoz})
            EXPECT_EQ(text(f), "") << RealFieldName(f);
        expectTexts({{F::RzedTer, "98.40"}, {F::Nach, "-10.9"}}, "own values");

        // Undo to row 1, which Korekta has.
        ASSERT_TRUE(table.Undo(doc).done);
        expectTexts({{F::Punkt, "1"}, {F::NachPor, "-10.0"}, {F::PoprzPor, ""}}, "undo to row 1");
        EXPECT_NE(text(F::RzedTerPor), "");
        EXPECT_NE(text(F::RzedTerRoz), "");
    }
}

TEST_F(ExecutionLog, RefusedEnterChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(ExecutionLog&)> arrange;
        std::string message;
        std::optional<std::string> badReading;
    };
    const std::vector<Case> cases = {
        {"no entry point in Korekta",
         [](ExecutionLog& t) {
             // Korekta holds rods but none numbered 1, and is chosen.
             t.doc.Project.CorrectionRods.push_back(MakeLoggedRod(2, 0, {0, 0}, {90, 0}, 0, 0));
             ASSERT_TRUE(t.table.Open(t.doc).done);
             ASSERT_TRUE(t.table.SelectComparedLayer(t.doc, 1));
             t.type({{F::Celowa, "100"}, {F::Lata, "1.5"}});
         },
         "Nie znaleziono Punktu Wejścia dla warstwy Korekta", std::nullopt},
        {"reading that is not a number",
         [](ExecutionLog& t) {
             ASSERT_TRUE(t.table.Open(t.doc).done);
             t.type({{F::Celowa, "100"}, {F::Lata, "1-5"}});
         },
         "", std::string("1-5")},
        {"depth step as long as the rod",
         [](ExecutionLog& t) {
             t.enterEntryRow();
             ASSERT_TRUE(t.table.Next(t.doc).done);
             // 0.30 + 4.60 below the entry point.
             t.type({{F::Lata, "1.50"}, {F::Sonda, "4.90"}});
         },
         "Zmiana głębokości na jednej żerdzi musi być mniejsza od długości żerdzi.", std::nullopt},
        {"row 2 after the layer was emptied",
         [](ExecutionLog& t) {
             t.enterEntryRow();
             t.enterRow1();
             ASSERT_TRUE(t.table.Next(t.doc).done);
             t.doc.Project.AsBuiltRods.clear();
         },
         "Najpierw należy wprowadzić Punkt Wejścia.", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Project.AsBuiltRods.clear();
        doc.Project.CorrectionRods.clear();
        doc.Session = {};
        table = ExecutionTable();
        c.arrange(*this);
        const std::string before = ProjectFileBytes(doc);
        std::vector<std::string> texts;
        for (int i = 0; i < RealFieldCount; ++i)
            texts.push_back(text(F(i)));
        const bool w = table.WprowadzEnabled(), n = table.NastepnyEnabled(), u = table.CofnijEnabled();
        const TColor colour = table.NachColor();

        const RealStep step = table.Enter(doc);
        EXPECT_FALSE(step.done);
        EXPECT_EQ(step.message.toStdString(), c.message);
        EXPECT_EQ(step.badReading.has_value(), c.badReading.has_value());
        if (step.badReading && c.badReading)
            EXPECT_EQ(step.badReading->toStdString(), *c.badReading);
        EXPECT_EQ(step.focus, RealFocus::Keep);
        EXPECT_EQ(ProjectFileBytes(doc), before);
        for (int i = 0; i < RealFieldCount; ++i)
            EXPECT_EQ(text(F(i)), texts[std::size_t(i)]) << RealFieldName(F(i));
        expectButtons(w, n, u, "after the refusal");
        EXPECT_EQ(table.NachColor(), colour);
    }
}

TEST_F(ExecutionLog, LaterRowsArePlacedFromTheAsBuiltEntryNode)
{
    enterEntryRow();
    enterRow1();
    // The design is moved in the middle of the log; the as-built chain goes on.
    for (auto& rod : doc.Project.DesignRods) {
        rod->StartNode.Przesun(300, 40);
        rod->EndNode.Przesun(300, 40);
    }
    RecalcRodChain(doc);
    enterRow2();
    EXPECT_EQ(doc.Project.AsBuiltRods[1]->EndNode.Position(), (IntPoint{1183, 4720}));
    EXPECT_EQ(doc.Project.AsBuiltRods[0]->StartNode.Position(), (IntPoint{1000, 4850}));
}

// Korekta drawn after rows were logged against Projekt: reopening keeps
// Projekt; once the project is opened again the table compares with
// Korekta, but the entry level and point stay those of the as-built chain.
TEST_F(ExecutionLog, ReopeningKeepsTheAsBuiltEntryWhenKorektaAppears)
{
    enterEntryRow();
    enterRow1();
    ASSERT_TRUE(table.Next(doc).done);  // row 2 opened, never entered
    ASSERT_TRUE(table.Close().done);
    addDesign(doc.Project.CorrectionRods, {0, 20});  // entry level 98.70
    RecalcRodChain(doc);

    ASSERT_TRUE(table.Open(doc).done);
    EXPECT_EQ(table.ComparedLayer(), 0);
    expectTexts({{F::Punkt, "1"}, {F::RzZerdziPor, "98.04"}}, "reopened against Projekt");

    ASSERT_TRUE(table.Close().done);
    saveAndReopen(QStringLiteral("execution_log_korekta_later.kvx"), true);
    EXPECT_EQ(table.ComparedLayer(), 1);
    EXPECT_EQ(text(F::Punkt), "1");
    expectNachStyle(false, "reopened at rod 1");
    EXPECT_DOUBLE_EQ(doc.Scratch.LayerEntryElevation, 98.5);
    EXPECT_DOUBLE_EQ(doc.Scratch.AsBuiltEntryY, 4850.0);
    expectTexts({{F::RzZerdziPor, "98.24"}, {F::RzZerdziRoz, "-0.54"}}, "reopened against Korekta");
    enterRow2();
    EXPECT_EQ(doc.Project.AsBuiltRods[1]->EndNode.Position(), (IntPoint{1183, 4720}));
}

TEST_F(ExecutionLog, ChainFollowsALeftwardsDesign)
{
    doc.Project.DesignRods.clear();
    addDesign(doc.Project.DesignRods, {0, 0}, true);
    RecalcRodChain(doc);
    enterEntryRow();
    enterRow1();
    enterRow2();
    EXPECT_EQ(doc.Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{909, 4770}));
    EXPECT_EQ(doc.Project.AsBuiltRods[1]->EndNode.Position(), (IntPoint{817, 4720}));
}

TEST_F(ExecutionLog, NeededInclinationIsEmptyWithoutATargetWithinReach)
{
    // Row 3 has no counterpart: the column and the inclination are emptied.
    enterEntryRow();
    enterRow1();
    enterRow2();
    ASSERT_TRUE(table.Next(doc).done);
    expectTexts({{F::Punkt, "3"}, {F::RzedTerPor, ""}, {F::OdlegPor, ""}, {F::NachPor, ""}, {F::PoprzPor, ""},
                 {F::Nach, ""}, {F::Poprz, "-10.9"}},
                "row 3");
    expectNachStyle(true, "row 3");

    // A counterpart 4.70 m below the entry row's rod level is out of reach.
    doc.Project.AsBuiltRods.clear();
    table = ExecutionTable();
    doc.Project.DesignRods[0]->EndNode.RodElevation = 98.20 - 4.70;
    enterEntryRow();
    ASSERT_TRUE(table.Next(doc).done);
    EXPECT_EQ(text(F::Nach), "");
    EXPECT_EQ(text(F::RzZerdziPor), "93.50");
}

TEST_F(ExecutionLog, FocusWalksThroughTheReadingsToTheEnabledButton)
{
    ASSERT_TRUE(table.Open(doc).done);
    EXPECT_EQ(table.FocusAfterReadingEnter(F::Celowa), RealFocus::Lata);
    EXPECT_EQ(table.FocusAfterReadingEnter(F::Lata), RealFocus::Sonda);
    EXPECT_EQ(table.FocusAfterReadingEnter(F::Sonda), RealFocus::Wprawo);
    EXPECT_EQ(table.FocusAfterReadingEnter(F::Wprawo), RealFocus::Wlewo);
    EXPECT_EQ(table.FocusAfterReadingEnter(F::Wlewo), RealFocus::Wprowadz);
    ASSERT_TRUE(table.Enter(doc).done);
    EXPECT_EQ(table.FocusAfterReadingEnter(F::Wlewo), RealFocus::Keep);

    // Only the readings take typed text.
    table.SetReading(F::RzedTer, QStringLiteral("1"));
    EXPECT_EQ(text(F::RzedTer), "0.00");
}

} // namespace
