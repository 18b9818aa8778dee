// The execution table in the main window: a whole site log typed at the
// keyboard (the readings' filter, Enter walking the focus, Enter on the
// buttons), the panel's texts, colours and buttons, the as-built rods placed
// and painted, undo, close and re-open, the compared-layer list, and the log
// saved and read back with the project.

#include "app/commands/ProjectCommands.h"
#include "app/panels/ExecutionPanel.h"
#include "common/SiteLogDesign.h"
#include "common/TestSupport.h"
#include "common/WindowFixture.h"
#include "drawing/Numbers.h"
#include "model/ProjectFile.h"
#include "model/RodChain.h"
#include "reports/RodListing.h"

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using F = RealField;

// The design of common/SiteLogDesign.h entering at (200, 350 + dy): level
// 98.50 with the reference 100.00 at y 500; within the view at zoom 1.
void addDesign(RodLayer& layer, int dy = 0) { AddSiteLogDesign(layer, {200, 350 + dy}); }

class ExecutionTableWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        QApplication::setActiveWindow(form.get());
        Document& d = doc();
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 500.0;
        addDesign(d.Project.DesignRods);
        RecalcRodChain(d);
        panel = form->PanelReal;
        ASSERT_NE(panel, nullptr);
    }

    QLineEdit* field(F f) const { return panel->Field(f); }
    std::string text(F f) const { return field(f)->text().toStdString(); }

    // Keys as the keyboard sends them to the focused control; '\r' is Enter.
    void type(const char* keys)
    {
        for (const QChar c : QString::fromUtf8(keys)) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "no focus for " << c.toLatin1();
            const bool enter = c == QLatin1Char('\r');
            const int key = enter ? int(Qt::Key_Return) : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
            QApplication::processEvents();
        }
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    void expectTexts(std::initializer_list<std::pair<F, const char*>> expected, const char* when) const
    {
        for (const auto& [f, value] : expected)
            EXPECT_EQ(text(f), value) << RealFieldName(f) << " " << when;
    }

    void expectButtons(bool wprowadz, bool nastepny, bool cofnij, const char* when) const
    {
        EXPECT_EQ(panel->WprowadzButton()->isEnabled(), wprowadz) << when;
        EXPECT_EQ(panel->NastepnyButton()->isEnabled(), nastepny) << when;
        EXPECT_EQ(panel->CofnijButton()->isEnabled(), cofnij) << when;
    }

    // Real_Nach as the user sees it: red bold for the inclination needed
    // next, black plain for an entered rod.
    void expectNachStyle(bool needed, const char* when) const
    {
        const QColor colour = field(F::Nach)->palette().color(QPalette::Text);
        EXPECT_EQ(colour, needed ? QColor(0xFF, 0x01, 0x00) : QColor(Qt::black)) << when;
        EXPECT_EQ(field(F::Nach)->font().bold(), needed) << when;
    }

    QColor pixelAt(IntPoint p) const
    {
        const QPoint px = form->doc().SectionPort().elementToPixel(p.x, p.y);
        return box->grab().toImage().pixelColor(px);
    }

    void clickCombo()
    {
        QComboBox* combo = panel->ComparedLayer();
        const QPoint at = combo->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, combo->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(combo, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, combo->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(combo, &release);
        combo->hidePopup();
        // The list's popup took the activation.
        QApplication::processEvents();
        QApplication::setActiveWindow(form.get());
    }

    // The entry row and rows 1 and 2 as in the site log of the first test.
    void typeWholeLog()
    {
        run("MenuRealizacja");
        type("100.00\r1.50\r0,30\r0.10\r0\r\r");  // entry row, Enter on "Wprowadź"
        type("\r\r1.45\r0.85\r\r\r\r");           // "Następna", row 1
        type("\r\r1.60\r1.20\r\r\r\r");           // "Następna", row 2
    }

    ExecutionPanel* panel = nullptr;
};

TEST_F(ExecutionTableWindow, WholeSiteLogTypedAtTheKeyboard)
{
    run("MenuRealizacja");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), QPoint(form->Client()->width() - panel->width() - 20, 26));
    EXPECT_EQ(focused(), field(F::Celowa));
    EXPECT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Projekt"));
    expectButtons(true, false, false, "opened");
    expectTexts({{F::Punkt, "Wejście"}, {F::Celowa, ""}, {F::RzedTerPor, "98.50"}, {F::RzZerdziPor, "98.50"},
                 {F::GlOdTerPor, "0.00"}, {F::GlOdWejPor, "0.00"}, {F::OdlegPor, "0.00"}},
                "opened");

    // The entry row; the filter drops letters and a second separator, and
    // turns ',' into the program's separator.
    type("100.00\r");
    EXPECT_EQ(focused(), field(F::Lata));
    type("1.5.x0\r0,30\r0.10\r0\r");
    EXPECT_EQ(focused(), panel->WprowadzButton());
    expectTexts({{F::Lata, "1.50"}, {F::Sonda, "0.30"}}, "typed");
    type("\r");
    EXPECT_EQ(focused(), panel->NastepnyButton());
    expectButtons(false, true, true, "entry entered");
    expectNachStyle(false, "entry entered");
    expectTexts({{F::RzedTer, "98.50"}, {F::RzZerdzi, "98.20"}, {F::GlOdTer, "0.30"}, {F::GlOdWej, "0.30"},
                 {F::Odleg, "0.00"}, {F::RzedTerRoz, "0.00"}, {F::RzZerdziRoz, "-0.30"}, {F::GlOdTerRoz, "0.30"},
                 {F::GlOdWejRoz, "0.30"}, {F::OdlegRoz, "0.00"}},
                "entry entered");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 1u);
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->StartNode.Position(), (IntPoint{200, 350}));
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{200, 350}));

    // Row 1: Enter on "Następna"; the needed inclination in red bold.
    type("\r");
    EXPECT_EQ(focused(), field(F::Celowa));
    expectButtons(true, false, false, "row 1 opened");
    expectNachStyle(true, "row 1 opened");
    expectTexts({{F::Punkt, "1"}, {F::Celowa, "100.00"}, {F::Lata, ""}, {F::Sonda, ""}, {F::Wprawo, "0.10"},
                 {F::Wlewo, "0"}, {F::RzedTer, ""}, {F::RzedTerPor, "98.60"}, {F::RzZerdziPor, "98.04"},
                 {F::OdlegPor, "4.58"}, {F::Nach, "-3.5"}, {F::NachPor, "-10.0"}, {F::RzedTerRoz, ""}},
                "row 1 opened");
    type("\r1.45\r0.85\r\r\r");
    EXPECT_EQ(focused(), panel->WprowadzButton());
    type("\r");
    expectNachStyle(false, "row 1 entered");
    expectTexts({{F::RzedTer, "98.55"}, {F::RzZerdzi, "97.70"}, {F::GlOdTer, "0.85"}, {F::GlOdWej, "0.80"},
                 {F::Odleg, "4.57"}, {F::Nach, "-10.9"}, {F::RzedTerRoz, "-0.05"}, {F::RzZerdziRoz, "-0.34"},
                 {F::GlOdTerRoz, "0.29"}, {F::GlOdWejRoz, "0.34"}, {F::OdlegRoz, "-0.01"}, {F::NachRoz, "-0.90"}},
                "row 1 entered");
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{291, 270}));

    // Row 2: the needed inclination rises.
    type("\r");
    expectNachStyle(true, "row 2 opened");
    expectTexts({{F::Punkt, "2"}, {F::Nach, "2.4"}, {F::NachPor, "-5.0"}, {F::Poprz, "-10.9"},
                 {F::PoprzPor, "-10.0"}, {F::NachRoz, "7.40"}, {F::PoprzRoz, "-0.90"}},
                "row 2 opened");
    if (!qEnvironmentVariableIsEmpty("KORVALINEX_TEST_ARTIFACTS")) {
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        form->grab().save(shot);
        KeepArtifact(shot, QStringLiteral("execution-table-row2.png"));
    }
    type("\r1.60\r1.20\r\r\r\r");
    expectButtons(false, true, true, "row 2 entered");
    expectTexts({{F::RzedTer, "98.40"}, {F::RzZerdzi, "97.20"}, {F::GlOdTer, "1.20"}, {F::GlOdWej, "1.30"},
                 {F::Odleg, "9.15"}, {F::Nach, "-10.9"}, {F::RzedTerRoz, "0.00"}, {F::RzZerdziRoz, "-0.61"},
                 {F::GlOdTerRoz, "0.61"}, {F::GlOdWejRoz, "0.61"}, {F::OdlegRoz, "-0.02"}, {F::NachRoz, "-5.90"},
                 {F::PoprzRoz, "-0.90"}},
                "row 2 entered");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 2u);
    EXPECT_EQ(doc().Project.AsBuiltRods[1]->StartNode.Position(), (IntPoint{291, 270}));
    EXPECT_EQ(doc().Project.AsBuiltRods[1]->EndNode.Position(), (IntPoint{383, 220}));
    // The as-built end node painted in the layer's red.
    const QColor node = pixelAt({383, 220});
    EXPECT_GT(node.red(), 200);
    EXPECT_LT(node.blue(), 80);

    // The compared layer is locked at rod rows.
    clickCombo();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Zmiany można dokonać tylko w Punkcie Wejścia!")});
    EXPECT_EQ(panel->ComparedLayer()->currentIndex(), 0);

    // Undo to row 1, then to the entry row; rod 1 stays on the entry point.
    panel->CofnijButton()->click();
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 1u);
    expectTexts({{F::Punkt, "1"}, {F::Lata, "1.45"}, {F::RzedTer, "98.55"}, {F::Nach, "-10.9"}}, "undo to row 1");
    expectButtons(false, true, true, "undo to row 1");
    panel->CofnijButton()->click();
    expectTexts({{F::Punkt, "Wejście"}, {F::Lata, "1.50"}, {F::RzedTer, "98.50"}, {F::Nach, ""}}, "undo to entry");
    expectButtons(true, true, false, "undo to entry");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 1u);
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->EndNode.Position(), (IntPoint{200, 350}));

    // Closing empties the computed fields and ends the tool; re-opening
    // resumes at the entry row, whose rod still lies on the entry point.
    panel->ZamknijButton()->click();
    EXPECT_FALSE(panel->isVisible());
    expectTexts({{F::RzedTer, ""}, {F::RzedTerPor, ""}, {F::Celowa, "100.00"}}, "closed");
    run("MenuRealizacja");
    EXPECT_TRUE(panel->isVisible());
    expectButtons(false, true, true, "re-opened");
    expectTexts({{F::Punkt, "Wejście"}, {F::RzedTer, "98.50"}, {F::RzZerdzi, "98.20"}, {F::RzZerdziPor, "98.50"},
                 {F::RzZerdziRoz, "-0.30"}},
                "re-opened");
    panel->NastepnyButton()->click();
    EXPECT_EQ(text(F::Punkt), "1");

    // The title bar's "×" only hides.
    panel->closeButton()->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(text(F::Punkt), "1");
    EXPECT_EQ(panel->closeButton()->objectName(), QStringLiteral("PanelReal_Pasek_Zamknij"));
    EXPECT_EQ(panel->closeButton()->toolTip(), QStringLiteral("Zamknij panel"));
}

TEST_F(ExecutionTableWindow, PanelLayoutAndFieldRoles)
{
    run("MenuRealizacja");
    auto* group = panel->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("REALIZACJA"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("PanelReal_Pasek_Tytul"))->text(),
              QStringLiteral("Tabela Realizacja"));
    // Only the readings are editable and take the tab key, in their order.
    for (int i = 0; i < RealFieldCount; ++i) {
        QLineEdit* f = field(F(i));
        EXPECT_EQ(f->objectName(), QString::fromLatin1(RealFieldName(F(i))));
        EXPECT_EQ(f->isReadOnly(), !IsRealReading(F(i))) << RealFieldName(F(i));
        EXPECT_EQ(bool(f->focusPolicy() & Qt::TabFocus), IsRealReading(F(i))) << RealFieldName(F(i));
        EXPECT_TRUE(f->isVisible()) << RealFieldName(F(i));
    }
    EXPECT_EQ(field(F::Celowa)->nextInFocusChain(), field(F::Lata));
    EXPECT_EQ(field(F::Wprawo)->nextInFocusChain(), field(F::Wlewo));
    EXPECT_TRUE(field(F::Punkt)->font().bold());
    EXPECT_FALSE(panel->ComparedLayer()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("Nag_Roznica"))->text(), QStringLiteral(" Różnica"));
    QStringList buttons;
    for (QPushButton* b : {panel->WprowadzButton(), panel->NastepnyButton(), panel->CofnijButton(),
                           panel->ZamknijButton()})
        buttons << b->objectName() + QLatin1Char('=') + b->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("PanelReal_Wprowadz=Wprowadź"),
                                    QStringLiteral("PanelReal_Nastepny=Następna"),
                                    QStringLiteral("PanelReal_Cofnij=Cofnij"),
                                    QStringLiteral("PanelReal_Zamknij=Zamknij")}));
    // Every control lies inside the panel, the counterpart column under the
    // list and the differences under their heading.
    EXPECT_EQ(field(F::RzedTerPor)->mapTo(panel, QPoint()).x(), panel->ComparedLayer()->mapTo(panel, QPoint()).x());
    EXPECT_EQ(field(F::RzedTerRoz)->mapTo(panel, QPoint()).x(),
              panel->findChild<QLineEdit*>(QStringLiteral("Nag_Roznica"))->mapTo(panel, QPoint()).x());
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect r(w->mapTo(panel, QPoint()), w->size());
        EXPECT_TRUE(panel->rect().contains(r)) << w->objectName().toStdString();
    }

    // Enter on the last reading moves on only to an enabled "Wprowadź".
    type("\r\r\r\r");
    EXPECT_EQ(focused(), field(F::Wlewo));
    type("\r");
    EXPECT_EQ(focused(), panel->WprowadzButton());
    panel->WprowadzButton()->click();
    field(F::Wlewo)->setFocus();
    type("\r");
    EXPECT_EQ(focused(), field(F::Wlewo));
}

TEST_F(ExecutionTableWindow, OpeningRefusedWithoutDesignOrCorrection)
{
    doc().Project.DesignRods.clear();
    run("MenuRealizacja");
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Nie znaleziono żerdzi.")));
}

TEST_F(ExecutionTableWindow, ComparedLayerListAtTheEntryRowAndAfter)
{
    // Korekta starts 20 units further on in y: its entry level is 98.70.
    addDesign(doc().Project.CorrectionRods, 20);
    RecalcRodChain(doc());
    run("MenuRealizacja");
    EXPECT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Korekta"));
    EXPECT_EQ(text(F::RzZerdziPor), "98.70");

    // At the entry row the user's choice is taken: no message, new column.
    clickCombo();
    panel->ComparedLayer()->setCurrentIndex(0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(text(F::RzZerdziPor), "98.50");
    field(F::Celowa)->setFocus();
    type("100.00\r1.50\r0\r0\r0\r\r");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 1u);
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->StartNode.Position(), (IntPoint{200, 350}));
    type("\r");
    EXPECT_EQ(text(F::Punkt), "1");

    // At a rod row a change (keys or wheel) is refused and the list goes back.
    panel->ComparedLayer()->setCurrentIndex(1);
    EXPECT_EQ(panel->ComparedLayer()->currentIndex(), 0);
    EXPECT_EQ(text(F::RzZerdziPor), "98.04");
}

// Back at the entry row of a logged bore, the user picks the empty Korekta in
// the list: its column and the differences go blank (not Projekt's entry
// under Korekta's name), Enter says why it cannot compare, and Projekt
// picked again shows its values.
TEST_F(ExecutionTableWindow, ChoosingAnEmptyKorektaBlanksItsColumn)
{
    typeWholeLog();
    panel->CofnijButton()->click();
    panel->CofnijButton()->click();
    ASSERT_EQ(text(F::Punkt), "Wejście");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 1u);
    expectTexts({{F::RzedTerPor, "98.50"}, {F::RzZerdziPor, "98.50"}, {F::RzZerdziRoz, "-0.30"}}, "against Projekt");
    const std::initializer_list<F> column = {F::RzedTerPor, F::RzZerdziPor, F::GlOdTerPor, F::GlOdWejPor,
                                             F::OdlegPor,   F::RzedTerRoz,  F::RzZerdziRoz, F::GlOdTerRoz,
                                             F::GlOdWejRoz, F::OdlegRoz,    F::NachPor,     F::NachRoz};

    clickCombo();
    panel->ComparedLayer()->setCurrentIndex(1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Korekta"));
    for (F f : column)
        EXPECT_EQ(text(f), "") << RealFieldName(f) << " against Korekta";
    expectTexts({{F::RzedTer, "98.50"}, {F::RzZerdzi, "98.20"}}, "own values kept");
    if (!qEnvironmentVariableIsEmpty("KORVALINEX_TEST_ARTIFACTS")) {
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        panel->grab().save(shot);
        KeepArtifact(shot, QStringLiteral("execution-table-empty-korekta.png"));
    }

    panel->WprowadzButton()->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nie znaleziono Punktu Wejścia dla warstwy Korekta")});
    for (F f : column)
        EXPECT_EQ(text(f), "") << RealFieldName(f) << " after the refusal";

    clickCombo();
    panel->ComparedLayer()->setCurrentIndex(0);
    expectTexts({{F::RzedTerPor, "98.50"}, {F::RzZerdziPor, "98.50"}, {F::RzZerdziRoz, "-0.30"}}, "Projekt again");
}

// Korekta holds rods 1 to 3; the log goes on to row 6. Where the compared
// layer has the row's rod, the differences are computed; where it has none,
// and at the entry row before its readings are entered, they are empty (not
// the own values against an empty field taken as 0). What the project file
// and the listing hold of the rows is the own values alone.
TEST_F(ExecutionTableWindow, DifferencesOnlyAgainstARodOfTheComparedLayer)
{
    Document& d = doc();
    addDesign(d.Project.CorrectionRods);
    d.Project.CorrectionRods.push_back(MakeLoggedRod(3, 5.0, {384, 281}, {476, 258}, 98.4, 98.3));
    RecalcRodChain(d);
    const std::initializer_list<F> differences = {F::RzedTerRoz, F::RzZerdziRoz, F::GlOdTerRoz, F::GlOdWejRoz,
                                                  F::OdlegRoz,   F::NachRoz,     F::PoprzRoz};
    auto expectNoDifferences = [&](const char* when) {
        for (F f : differences)
            EXPECT_EQ(text(f), "") << RealFieldName(f) << " " << when;
    };

    run("MenuRealizacja");
    ASSERT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Korekta"));
    EXPECT_EQ(text(F::RzZerdziPor), "98.50");
    expectNoDifferences("entry row opened");
    panel->ComparedLayer()->setCurrentIndex(0);
    panel->ComparedLayer()->setCurrentIndex(1);
    expectNoDifferences("entry row, layer chosen again");
    field(F::Celowa)->setFocus();
    type("100.00\r1.50\r0\r0\r0\r\r");
    expectTexts({{F::RzedTerRoz, "0.00"}, {F::RzZerdziRoz, "0.00"}, {F::GlOdWejRoz, "0.00"}}, "entry entered");

    // Row by row: Lata and Sonda; Celowa stays 100.00.
    const struct {
        const char* keys;
        bool counterpart;
        std::initializer_list<std::pair<F, const char*>> own;
    } rows[] = {
        {"\r\r1.45\r0.85\r\r\r\r", true, {{F::RzedTer, "98.55"}, {F::RzedTerRoz, "-0.05"}}},
        {"\r\r1.60\r1.20\r\r\r\r", true, {{F::RzedTer, "98.40"}, {F::RzedTerRoz, "0.00"}}},
        {"\r\r1.50\r1.60\r\r\r\r", true, {{F::RzedTer, "98.50"}, {F::RzedTerRoz, "0.20"}}},
        {"\r\r1.20\r2.10\r\r\r\r", false, {{F::RzedTer, "98.80"}, {F::GlOdWej, "1.80"}}},
        {"\r\r0.50\r3.00\r\r\r\r", false, {{F::RzedTer, "99.50"}, {F::GlOdWej, "2.00"}}},
        {"\r\r0.10\r4.70\r\r\r\r", false,
         {{F::RzedTer, "99.90"}, {F::RzZerdzi, "95.20"}, {F::GlOdTer, "4.70"}, {F::GlOdWej, "3.30"}}},
    };
    int row = 0;
    for (const auto& r : rows) {
        ++row;
        const std::string when = "row " + std::to_string(row);
        SCOPED_TRACE(when);
        // "Następna" first, alone.
        type("\r");
        ASSERT_EQ(text(F::Punkt), std::to_string(row));
        if (!r.counterpart) {
            expectTexts({{F::RzedTerPor, ""}, {F::NachPor, ""}, {F::PoprzPor, ""}}, "opened");
            expectNoDifferences("opened");
        } else if (row >= 2) {
            EXPECT_NE(text(F::NachRoz), "");
        }
        type(r.keys + 1);
        ASSERT_EQ(d.Project.AsBuiltRods.size(), std::size_t(row));
        expectTexts(r.own, "entered");
        if (r.counterpart) {
            for (F f : {F::RzZerdziRoz, F::GlOdTerRoz, F::GlOdWejRoz, F::OdlegRoz, F::NachRoz})
                EXPECT_NE(text(f), "") << RealFieldName(f);
        } else {
            expectNoDifferences("entered");
        }
    }

    // Undo to row 5 and opening the table again: still nothing to compare with.
    panel->CofnijButton()->click();
    ASSERT_EQ(text(F::Punkt), "5");
    EXPECT_EQ(text(F::RzedTer), "99.50");
    expectNoDifferences("undo to row 5");
    panel->ZamknijButton()->click();
    run("MenuRealizacja");
    ASSERT_EQ(text(F::Punkt), "5");
    EXPECT_EQ(text(F::RzedTer), "99.50");
    expectNoDifferences("opened again at row 5");
    // Row 6 once more, then what is saved.
    field(F::Celowa)->setFocus();
    type("\r");
    panel->NastepnyButton()->click();
    field(F::Lata)->setFocus();
    type("0.10\r4.70\r\r\r\r");
    ASSERT_EQ(d.Project.AsBuiltRods.size(), 6u);
    expectTexts({{F::RzedTer, "99.90"}, {F::RzZerdzi, "95.20"}, {F::GlOdTer, "4.70"}, {F::GlOdWej, "3.30"}},
                "row 6 again");
    expectNoDifferences("row 6 again");

    ProjectFileData saved;
    ASSERT_TRUE(ParseProjectFile(ProjectFileBytes(d), saved).ok());
    ASSERT_EQ(saved.AsBuiltRods.size(), 6u);
    d.Settings.CurrentLayer = int(TRodLayer::Realizacja);
    const RodListingSource source = TakeRodListingSource(d);
    const RodListingVariables listing = RodListingPageVariables(source, MakeRodListingRows(*source.Rods), 1);
    const struct {
        int row;
        double terrain, rod, belowTerrain, belowEntry;
    } expected[] = {{3, 98.50, 96.90, 1.60, 1.60}, {6, 99.90, 95.20, 4.70, 3.30}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        const TWezel& node = saved.AsBuiltRods[std::size_t(e.row - 1)]->EndNode;
        EXPECT_NEAR(node.TerrainElevation, e.terrain, 1e-9);
        EXPECT_NEAR(node.RodElevation, e.rod, 1e-9);
        EXPECT_NEAR(node.DepthBelowTerrain, e.belowTerrain, 1e-9);
        EXPECT_NEAR(node.DepthBelowEntry, e.belowEntry, 1e-9);
        const double shown[] = {e.terrain, e.rod, e.belowTerrain, e.belowEntry};
        for (int prefix = 0; prefix < 4; ++prefix) {
            const ReportValue& v = listing.at(RodListingVariables::JointIndex(prefix, e.row));
            ASSERT_TRUE(v.IsNumber()) << prefix;
            EXPECT_NEAR(v.Value, shown[prefix], 1e-9) << prefix;
        }
    }
}

// The layer the log is compared with, as the first opening takes it or as
// chosen at the entry row, stays while the program runs: the panel closed
// (either way) at every kind of row and opened again keeps it, and the
// site's readings go on to the texts and nodes of a log typed straight
// through. New chooses afresh: Korekta only where it has rod 1; Open takes
// the layer the log's entry node was placed against.
// Korekta lies 40 units right of and 20 above Projekt.
TEST_F(ExecutionTableWindow, ComparedLayerStaysUntilNewOrOpen)
{
    enum class Korekta { None, WithoutRodOne, WithRodOne };
    const struct {
        const char* name;
        Korekta korekta;
        std::vector<int> choices;  // items picked in the list at the entry row
        const char* compared;
    } cases[] = {
        {"Projekt alone", Korekta::None, {}, "Projekt"},
        {"Korekta without rod 1", Korekta::WithoutRodOne, {}, "Projekt"},
        {"Korekta with rod 1", Korekta::WithRodOne, {}, "Korekta"},
        {"Projekt chosen over Korekta with rod 1", Korekta::WithRodOne, {0}, "Projekt"},
        {"Projekt, then Korekta chosen", Korekta::WithRodOne, {0, 1}, "Korekta"},
    };
    // Where the panel is left: after a whole row, or after "Następna".
    enum class Left { EntryRow, Row1, NextToRow2, Row2 };
    const struct {
        const char* name;
        Left left;
        bool titleBar;  // left by its "×", else by "Zamknij"
    } reopenings[] = {
        {"entry row, Zamknij", Left::EntryRow, false}, {"row 1, ×", Left::Row1, true},
        {"Next to row 2, Zamknij", Left::NextToRow2, false}, {"row 2, ×", Left::Row2, true},
    };
    Document& d = doc();
    answer = QMessageBox::No;  // New drops the log unsaved
    auto arrange = [&](const auto& c) {
        run("MENU_Plik_NowyProjekt");
        ASSERT_TRUE(d.Project.AsBuiltRods.empty());
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 500.0;
        addDesign(d.Project.DesignRods);
        if (c.korekta == Korekta::WithRodOne)
            AddSiteLogDesign(d.Project.CorrectionRods, {240, 370});
        else if (c.korekta == Korekta::WithoutRodOne)
            d.Project.CorrectionRods.push_back(MakeLoggedRod(2, 5.0, {332, 324}, {424, 301}, 98.6, 98.4));
        RecalcRodChain(d);
        messages.clear();
        run("MenuRealizacja");
        ASSERT_TRUE(panel->isVisible());
        for (int item : c.choices) {
            clickCombo();
            panel->ComparedLayer()->setCurrentIndex(item);
        }
        ASSERT_EQ(panel->ComparedLayer()->currentText(), QString::fromUtf8(c.compared));
        field(F::Celowa)->setFocus();
        type("100.00\r1.50\r0,30\r0.10\r0\r\r");  // entry row, Enter on "Wprowadź"
    };
    auto nodes = [&] {
        std::vector<std::string> n;
        for (const auto& rod : d.Project.AsBuiltRods)
            n.push_back(std::to_string(rod->EndNode.X) + "," + std::to_string(rod->EndNode.Y));
        return n;
    };
    // What the table computed (the readings show as typed or as stored).
    auto texts = [&] {
        std::vector<std::string> t;
        for (int i = 0; i < RealFieldCount; ++i)
            if (!IsRealReading(F(i)))
                t.push_back(RealFieldName(F(i)) + std::string("=") + text(F(i)));
        return t;
    };
    const char* row1 = "\r\r1.45\r0.85\r\r\r\r";  // "Następna", row 1 on the keyboard
    const char* row2 = "\r\r1.60\r1.20\r\r\r\r";

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrange(c);
        type(row1);
        type(row2);
        ASSERT_EQ(d.Project.AsBuiltRods.size(), 2u);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        const std::vector<std::string> straightTexts = texts();
        const std::vector<std::string> straightNodes = nodes();

        for (const auto& r : reopenings) {
            SCOPED_TRACE(r.name);
            arrange(c);
            if (r.left != Left::EntryRow)
                type(row1);
            if (r.left == Left::NextToRow2)
                type("\r");
            if (r.left == Left::Row2)
                type(row2);
            if (r.titleBar)
                panel->closeButton()->click();
            else
                panel->ZamknijButton()->click();
            ASSERT_FALSE(panel->isVisible());

            run("MenuRealizacja");
            EXPECT_EQ(panel->ComparedLayer()->currentText(), QString::fromUtf8(c.compared));
            // On from the row shown, as the user goes on: Enter on Real_Celowa
            // moves through the readings to "Następna".
            panel->NastepnyButton()->setFocus();
            if (r.left == Left::EntryRow)
                type(row1);
            if (r.left != Left::Row2)
                type(row2);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(nodes(), straightNodes);
            EXPECT_EQ(texts(), straightTexts);
        }
    }

    // Saved with Projekt chosen over Korekta: opened again, the table takes
    // Projekt, which gave the log its entry; New with both layers drawn
    // again takes Korekta, which has rod 1.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("projekt.kvx"));
    desktop().projectFile = [&](QWidget*, ProjectDialogKind, const QString&) { return file; };
    arrange(cases[3]);
    type(row1);
    run("MENU_Plik_ZapiszJako");
    run("MENU_Plik_OtworzProjekt");
    ASSERT_EQ(d.Project.AsBuiltRods.size(), 1u);
    ASSERT_FALSE(panel->isVisible());
    run("MenuRealizacja");
    EXPECT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Projekt"));
    EXPECT_EQ(text(F::Punkt), "1");
    run("MENU_Plik_NowyProjekt");
    addDesign(d.Project.DesignRods);
    AddSiteLogDesign(d.Project.CorrectionRods, {240, 370});
    RecalcRodChain(d);
    run("MenuRealizacja");
    EXPECT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Korekta"));
    EXPECT_EQ(text(F::Punkt), "Wejście");
}

// A log saved in the evening and opened the next morning compares with the
// layer chosen for it at its entry row, before or after that row's Enter, as
// the panel closed and opened again does: Save and Open, New with another log
// and Open, the file opened and saved under a new name and that one opened.
// The choice is kept in the program's settings beside the file. A copy opened
// elsewhere, with nothing kept, compares with the layer that gave the log its
// entry node (Korekta where both layers have it). The rows typed after it get
// every text of the same readings typed straight through, and the rows typed
// before the table was left keep their places. Projekt enters at (200, 350)
// rightwards; Korekta at the same point with other slopes, or at (240, 370)
// leftwards.
TEST_F(ExecutionTableWindow, LogOpenedAgainComparesWithTheLayerChosenForIt)
{
    using namespace ReopenedLog;
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(dir.isValid() && elsewhere.isValid());
    const Files files{dir.filePath(QStringLiteral("dziennik.kvx")), dir.filePath(QStringLiteral("dziennik-2.kvx")),
                      elsewhere.filePath(QStringLiteral("dziennik.kvx"))};
    QString chosenFile;
    desktop().projectFile = [&](QWidget*, ProjectDialogKind, const QString&) { return chosenFile; };
    answer = QMessageBox::No;  // New and Open drop the other log unsaved
    Document& d = doc();
    auto saveAs = [&](const QString& name) {
        chosenFile = name;
        run("MENU_Plik_ZapiszJako");
        ASSERT_FALSE(d.ProjectChanged());
    };
    auto open = [&](const QString& name) {
        chosenFile = name;
        run("MENU_Plik_OtworzProjekt");
        ASSERT_EQ(d.ProjectFileName, name);
        ASSERT_EQ(d.Project.AsBuiltRods.size(), 1u);
        ASSERT_EQ(d.Project.AsBuiltRods[0]->StartNode.SightLine, 100.0);
        messages.clear();  // the question before another log is dropped
    };

    // A new project with the layers drawn and the table opened on it.
    auto drawAndOpenTable = [&](const LayerCase& layer, int compared) {
        run("MENU_Plik_NowyProjekt");
        ASSERT_TRUE(d.Project.AsBuiltRods.empty());
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 500.0;
        if (layer.projekt)
            addDesign(d.Project.DesignRods);
        if (layer.korekta == Korekta::OtherRodOne) {
            AddSiteLogDesign(d.Project.CorrectionRods, {240, 370}, true);
        } else if (layer.korekta == Korekta::SameRodOne) {
            d.Project.CorrectionRods.push_back(MakeLoggedRod(1, 8.0, {200, 350}, {292, 313}, 98.5, 98.6));
            d.Project.CorrectionRods.push_back(MakeLoggedRod(2, 2.0, {292, 313}, {384, 304}, 98.6, 98.4));
        }
        RecalcRodChain(d);
        messages.clear();
        run("MenuRealizacja");
        ASSERT_TRUE(panel->isVisible());
        clickCombo();
        panel->ComparedLayer()->setCurrentIndex(compared);
        ASSERT_EQ(panel->ComparedLayer()->currentIndex(), compared);
        field(F::Celowa)->setFocus();
    };
    // The entry row typed against `entered`, then `compared` chosen at it.
    auto startLog = [&](const LayerCase& layer, int entered, int compared) {
        drawAndOpenTable(layer, entered);
        type("100.00\r1.50\r0,30\r0.10\r0\r\r");  // entry row, Enter on "Wprowadź"
        clickCombo();
        panel->ComparedLayer()->setCurrentIndex(compared);
        ASSERT_EQ(panel->ComparedLayer()->currentIndex(), compared);
        panel->NastepnyButton()->setFocus();
    };
    const char* row1 = "\r\r1.45\r0.85\r\r\r\r";  // "Następna", row 1 on the keyboard
    const char* row2 = "\r\r1.60\r1.20\r\r\r\r";
    auto nodes = [&] {
        std::vector<std::string> n;
        for (const auto& rod : d.Project.AsBuiltRods)
            n.push_back(std::to_string(rod->StartNode.X) + "," + std::to_string(rod->StartNode.Y) + " "
                        + std::to_string(rod->EndNode.X) + "," + std::to_string(rod->EndNode.Y) + " "
                        + FormatFloat("0.000000", rod->Slope).toStdString() + " "
                        + FormatFloat("0.000000", rod->EndNode.Distance).toStdString());
        return n;
    };
    // What the table computed (the readings show as typed or as stored).
    auto texts = [&] {
        std::vector<std::string> t;
        for (int i = 0; i < RealFieldCount; ++i)
            if (!IsRealReading(F(i)))
                t.push_back(RealFieldName(F(i)) + std::string("=") + text(F(i)));
        return t;
    };
    struct Snapshot {
        std::vector<std::string> texts, nodes;
    };
    const LayerCase* current = nullptr;
    const Steps steps{saveAs, open, [&] { run("MENU_Plik_NowyProjekt"); },
                      [&] {
                          // Against the other layer where it can be.
                          const int other = current->projekt && current->korekta != Korekta::None
                              ? 1 - current->chosen
                              : current->chosen;
                          drawAndOpenTable(*current, other);
                          type("101.00\r1.00\r\r\r\r\r");
                          ASSERT_EQ(d.Project.AsBuiltRods.size(), 1u);
                          panel->ZamknijButton()->click();
                      }};

    for (const LayerCase& layer : layers) {
        SCOPED_TRACE(layer.name);
        current = &layer;
        for (const Reopening& r : reopenings) {
            SCOPED_TRACE(r.name);
            const int expected = ComparedAfter(layer, r);
            // The same readings straight through, against the expected layer
            // and against the chosen one.
            auto straight = [&](int compared) {
                startLog(layer, layer.entered, compared);
                type(row1);
                const Snapshot first{texts(), nodes()};
                type(row2);
                EXPECT_EQ(d.Project.AsBuiltRods.size(), 2u);
                EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
                return std::pair{first, Snapshot{texts(), nodes()}};
            };
            const auto [straight1, straight2] = straight(expected);
            const Snapshot chosen2 = straight(layer.chosen).second;

            for (bool afterRow1 : {false, true}) {
                SCOPED_TRACE(afterRow1 ? "left after row 1" : "left after the entry row");
                startLog(layer, layer.entered, layer.chosen);
                if (afterRow1)
                    type(row1);
                panel->ZamknijButton()->click();
                ASSERT_NO_FATAL_FAILURE(ReopenLog(r.how, files, steps));

                run("MenuRealizacja");
                EXPECT_EQ(panel->ComparedLayer()->currentIndex(), expected);
                panel->NastepnyButton()->setFocus();
                if (!afterRow1) {
                    type(row1);
                    EXPECT_EQ(texts(), straight1.texts);
                    EXPECT_EQ(nodes(), straight1.nodes);
                }
                type(row2);
                EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(texts(), straight2.texts);
                EXPECT_EQ(nodes(), afterRow1 ? chosen2.nodes : straight2.nodes);
            }
        }
    }
}

// The site engineer's log: the entry row typed while the table offers
// Korekta, then Projekt chosen at that row and rods 1 and 2 logged against
// it, saved, the program closed. The next run on the same settings opens the
// file comparing with Projekt, its differences included, and refuses a change
// at the rod row as ever; a copy opened on another machine (settings of its
// own, nothing kept) compares with Korekta, which gave the log its entry.
// Korekta enters 40 units right of and 20 above Projekt: its rod 2 ends at
// the level 98.01, Projekt's at 97.81.
TEST_F(ExecutionTableWindow, ChosenLayerOutlivesTheRunBesideTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dziennik.kvx"));
    desktop().settingsFile = dir.filePath(QStringLiteral("Korvalinex.ini"));
    desktop().projectFile = [&](QWidget*, ProjectDialogKind, const QString&) { return file; };
    AddSiteLogDesign(doc().Project.CorrectionRods, {240, 370});
    RecalcRodChain(doc());
    run("MenuRealizacja");
    ASSERT_EQ(panel->ComparedLayer()->currentText(), QStringLiteral("Korekta"));
    type("100.00\r1.50\r0,30\r0.10\r0\r\r");
    clickCombo();
    panel->ComparedLayer()->setCurrentIndex(0);
    panel->NastepnyButton()->setFocus();
    type("\r\r1.45\r0.85\r\r\r\r");
    type("\r\r1.60\r1.20\r\r\r\r");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 2u);
    expectTexts({{F::RzZerdziPor, "97.81"}, {F::RzZerdziRoz, "-0.61"}}, "logged");
    run("MENU_Plik_ZapiszJako");
    ASSERT_FALSE(doc().ProjectChanged());
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    const struct {
        const char* name;
        bool sameSettings;
        const char* compared;
        const char* levelPor;
        const char* levelRoz;
    } mornings[] = {
        {"the next run", true, "Projekt", "97.81", "-0.61"},
        {"a copy on another machine", false, "Korekta", "98.01", "-0.81"},
    };
    for (const auto& m : mornings) {
        SCOPED_TRACE(m.name);
        QTemporaryDir machine;
        ASSERT_TRUE(machine.isValid());
        const QString opened = m.sameSettings ? file : machine.filePath(QStringLiteral("dziennik.kvx"));
        if (!m.sameSettings)
            ASSERT_TRUE(QFile::copy(file, opened));
        auto own = std::make_unique<TestDesktop>();
        TestDesktop* desk = own.get();
        QStringList shown;
        desk->messageBox = [&shown](QWidget*, const QString& text, auto&&...) {
            shown << text;
            return QMessageBox::Yes;
        };
        if (m.sameSettings)
            desk->settingsFile = desktop().settingsFile;
        desk->projectFile = [opened](QWidget*, ProjectDialogKind, const QString&) { return opened; };
        auto morning = MakeWindow(std::move(own));
        morning->MenuItem(QStringLiteral("MENU_Plik_OtworzProjekt"))->trigger();
        ASSERT_EQ(morning->doc().Project.AsBuiltRods.size(), 2u);
        morning->MenuItem(QStringLiteral("MenuRealizacja"))->trigger();
        ExecutionPanel& table = *morning->PanelReal;
        ASSERT_TRUE(table.isVisible());
        EXPECT_EQ(table.ComparedLayer()->currentText(), QString::fromUtf8(m.compared));
        EXPECT_EQ(table.Field(F::Punkt)->text(), QStringLiteral("2"));
        EXPECT_EQ(table.Field(F::RzZerdziPor)->text(), QString::fromUtf8(m.levelPor));
        EXPECT_EQ(table.Field(F::RzZerdziRoz)->text(), QString::fromUtf8(m.levelRoz));
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
        // At the rod row the choice stays locked.
        ASSERT_FALSE(table.OnComparedLayerClick());
        EXPECT_EQ(shown, QStringList{QStringLiteral("Zmiany można dokonać tylko w Punkcie Wejścia!")});
    }
}

// Settings that cannot be written or read cost only the kept layer: Save
// writes the project and says so, Open opens it, and the table goes by the
// log's entry node (Korekta here) where nothing could be kept.
TEST_F(ExecutionTableWindow, UnusableSettingsNeverStopSaveOrOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dziennik.kvx"));
    desktop().projectFile = [&](QWidget*, ProjectDialogKind, const QString&) { return file; };
    const QString garbage = dir.filePath(QStringLiteral("garbage.ini"));
    const struct {
        const char* name;
        QString settings;
        const char* compared;
    } cases[] = {
        {"a folder in place of the file", dir.path(), "Korekta"},
        {"under a regular file", dir.filePath(QStringLiteral("dziennik.kvx/Korvalinex.ini")), "Korekta"},
        {"a damaged file, written anew", garbage, "Projekt"},
    };
    Document& d = doc();
    answer = QMessageBox::No;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile damaged(garbage);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        static const char bytes[] = "\x00\xff[SiteLogComparedLayers]\nsize=99999999\n1\\Layer=x\n";
        damaged.write(bytes, sizeof bytes - 1);
        damaged.close();
        desktop().settingsFile = c.settings;
        run("MENU_Plik_NowyProjekt");
        d.Project.ReferenceElevation = 100.0;
        d.Project.ReferenceY = 500.0;
        addDesign(d.Project.DesignRods);
        AddSiteLogDesign(d.Project.CorrectionRods, {240, 370});
        RecalcRodChain(d);
        run("MenuRealizacja");
        type("100.00\r1.50\r0,30\r0.10\r0\r\r");  // against Korekta
        clickCombo();
        panel->ComparedLayer()->setCurrentIndex(0);
        panel->NastepnyButton()->setFocus();
        type("\r\r1.45\r0.85\r\r\r\r");
        panel->ZamknijButton()->click();
        messages.clear();

        QFile::remove(file);
        run("MENU_Plik_ZapiszJako");
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(d.ProjectChanged());
        EXPECT_TRUE(form->StatusText(0).endsWith(QStringLiteral("dziennik.kvx"))) << form->StatusText(0).toStdString();
        if (c.settings == garbage) {
            ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
            EXPECT_TRUE(damaged.readAll().contains("Layer=0"));  // for the next run
            damaged.close();
        }

        run("MENU_Plik_NowyProjekt");
        run("MENU_Plik_OtworzProjekt");
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(d.Project.AsBuiltRods.size(), 1u);
        EXPECT_EQ(d.ProjectFileName, file);
        run("MenuRealizacja");
        EXPECT_EQ(panel->ComparedLayer()->currentText(), QString::fromUtf8(c.compared));
        panel->ZamknijButton()->click();
    }
}

namespace {

// Warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() { previous_ = qInstallMessageHandler(&LoggedWarnings::note); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;
    QStringList& lines() { return lines_; }

private:
    static void note(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            lines_ << text;
    }
    static inline QStringList lines_;
    QtMessageHandler previous_;
};

} // namespace

// A typed reading whose way to the table fails, whatever is thrown, ends
// neither the program nor the key's event: the failure stays in the field's
// slot and is logged with the field's name, the field keeps what was typed,
// and with the way back the whole row is entered from the fields.
TEST_F(ExecutionTableWindow, AReadingThatFailsStaysInItsSlot)
{
    run("MenuRealizacja");
    ASSERT_TRUE(panel->isVisible());
    const auto real = panel->OnReadingEdited;
    ASSERT_TRUE(bool(real));
    const struct {
        const char* name;
        std::function<void()> fail;
    } failures[] = {
        {"out of memory", [] { throw std::bad_alloc(); }},
        {"a standard exception", [] { throw std::runtime_error("reading lost"); }},
        {"something else", [] { throw 7; }},
    };
    const std::pair<F, const char*> readings[] = {
        {F::Celowa, "100.00"}, {F::Lata, "1.50"}, {F::Sonda, "0.30"}, {F::Wprawo, "0.10"}, {F::Wlewo, "0"}};
    LoggedWarnings warnings;
    for (const auto& [reading, value] : readings) {
        SCOPED_TRACE(RealFieldName(reading));
        for (const auto& failure : failures) {
            SCOPED_TRACE(failure.name);
            field(reading)->clear();
            field(reading)->setFocus();
            warnings.lines().clear();
            panel->OnReadingEdited = [&](F, const QString&) { failure.fail(); };
            EXPECT_NO_THROW(type(value));
            EXPECT_EQ(text(reading), value);
            EXPECT_EQ(focused(), field(reading));
            ASSERT_EQ(warnings.lines().size(), qsizetype(std::strlen(value)));
            EXPECT_TRUE(warnings.lines().front().startsWith(QString::fromLatin1(RealFieldName(reading))))
                << warnings.lines().front().toStdString();
        }
    }
    // With the way back, the row typed again is entered.
    panel->OnReadingEdited = real;
    warnings.lines().clear();
    for (const auto& [reading, value] : readings) {
        field(reading)->clear();
        field(reading)->setFocus();
        type(value);
    }
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('|')).toStdString();
    panel->WprowadzButton()->click();
    expectTexts({{F::RzedTer, "98.50"}, {F::RzZerdzi, "98.20"}, {F::GlOdWej, "0.30"}}, "entry row");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 1u);
    EXPECT_EQ(doc().Project.AsBuiltRods[0]->StartNode.DeviationRight, 0.10);
}

TEST_F(ExecutionTableWindow, LogSavedAndReopenedWithTheProject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("log.kvx"));
    desktop().projectFile = [&](QWidget*, ProjectDialogKind, const QString&) { return file; };
    typeWholeLog();
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 2u);
    run("MENU_Plik_ZapiszJako");
    KeepArtifact(file, QStringLiteral("execution-table-log.kvx"));
    panel->ZamknijButton()->click();

    answer = QMessageBox::Yes;
    run("MENU_Plik_NowyProjekt");
    EXPECT_TRUE(doc().Project.AsBuiltRods.empty());
    run("MENU_Plik_OtworzProjekt");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 2u);

    run("MenuRealizacja");
    ASSERT_TRUE(panel->isVisible());
    expectButtons(false, true, true, "re-opened");
    expectNachStyle(false, "re-opened");
    expectTexts({{F::Punkt, "2"}, {F::Celowa, "100.00"}, {F::Lata, "1.60"}, {F::Sonda, "1.20"}, {F::Wprawo, "0.10"},
                 {F::Wlewo, "0.00"}, {F::RzedTer, "98.40"}, {F::RzZerdzi, "97.20"}, {F::GlOdWej, "1.30"},
                 {F::Odleg, "9.15"}, {F::Nach, "-10.9"}, {F::Poprz, "-10.9"}, {F::RzZerdziPor, "97.81"},
                 {F::RzZerdziRoz, "-0.61"}, {F::NachPor, "-5.0"}, {F::NachRoz, "-5.90"}},
                "re-opened");

    // The log goes on with row 3 from the stored chain.
    type("\r");  // the focus is on Real_Celowa after opening
    panel->NastepnyButton()->click();
    EXPECT_EQ(text(F::Punkt), "3");
    field(F::Lata)->setFocus();
    type("1.50\r1.40\r\r\r\r");
    ASSERT_EQ(doc().Project.AsBuiltRods.size(), 3u);
    EXPECT_EQ(doc().Project.AsBuiltRods[2]->StartNode.Position(), (IntPoint{383, 220}));
    EXPECT_EQ(text(F::GlOdWej), "1.40");
}

} // namespace
