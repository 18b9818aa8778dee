// The manhole types editor in the main window: the list of types and the
// type details panel, saving, editing and deleting type files in a folder of
// the test's own.

#include "app/MenuTable.h"
#include "app/TFORMA.h"
#include "app/commands/ManholeCommands.h"
#include "app/panels/ManholeTypesPanels.h"
#include "common/ManholeTypeSamples.h"
#include "common/WindowFixture.h"
#include "model/ManholeTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct Asked {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

class ManholePanels : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The assertion stops SetUp before the folder path is handed on, so no test runs without
        // its own folder.
        ASSERT_TRUE(dir.isValid());
        // Every save, listing and delete in these tests reads or writes the temporary folder,
        // which each test gets afresh.
        desktop().manholeTypesFolder = dir.path();
        // Record the captions and buttons too.
        desktop().messageBox = [this](QWidget*, const QString& text, const QString& caption, QMessageBox::Icon icon,
                                      QMessageBox::StandardButtons buttons) {
            // Each call is logged twice: in full in `asked`, and by text in `messages`. It returns
            // the current `answer`, so a test sets `answer` before the click that asks.
            asked.push_back({text, caption, icon, buttons});
            messages << text;
            return answer;
        };
        types = form->TypyStudniPanel;
        spec = form->PanelSpecyfikacja;
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QComboBox* list(const char* name) { return child<QComboBox>(name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // The file that a type of this name is saved to inside the test's folder, built by
    // ManholeTypeFilePath.
    QString path(const QString& name) const { return ManholeTypeFilePath(dir.path(), name); }
    QByteArray bytes(const QString& name) const
    {
        QFile f(path(name));
        // An unreadable or absent file gives an empty array, so a comparison of contents fails
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Selects exactly the list items whose text is in `names`. An empty list leaves nothing
    // selected, which the delete test uses to check the "nothing chosen" message.
    void select(const QStringList& names)
    {
        QListWidget* l = types->TypeList();
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(names.contains(l->item(i)->text()));
    }
    // The panel is opened by handler name, because no menu row or toolbar button carries it (see
    // the first test).
    void openTypes() { ASSERT_TRUE(form->RunHandler(QStringLiteral("MenuStudTypyClick"))); }

    QTemporaryDir dir;
    std::vector<Asked> asked;
    ManholeTypesPanel* types = nullptr;
    ManholeSpecPanel* spec = nullptr;
};

// The plastic sample with a remark, which the memo carries too.
ManholeType PlasticType(int crown)
{
    ManholeType t = PlasticSample(crown);
    t.Plastic.Construction = 0;
    t.Plastic.Remarks = {QStringLiteral("Uwaga")};
    return t;
}

}  // namespace

// The editor is reachable only through its handler. Neither the main menu nor the section toolbar
// names it, and both panels start hidden.
TEST_F(ManholePanels, NoMenuItemOrButtonReachesTheEditor)
{
    // `row.handler` is tested for null first, because rows without a handler must not reach
    // fromLatin1.
    for (const MenuRow& row : MainMenuRows())
        EXPECT_FALSE(row.handler && QString::fromLatin1(row.handler) == QStringLiteral("MenuStudTypyClick"));
    for (const ToolRow& row : SectionToolBarRows())
        EXPECT_FALSE(row.handler && QString::fromLatin1(row.handler) == QStringLiteral("MenuStudTypyClick"));
    EXPECT_TRUE(types->isHidden());
    EXPECT_TRUE(spec->isHidden());
}

TEST_F(ManholePanels, TypesTravelThroughTheFileAndBackIntoTheFields)
{
    struct Case {
        ManholeType type;
        bool otherCrown;
    };
    // Each kind appears twice under one name. Crown indices 1 and 2 take a listed crown, while 4
    // and 15 take the "other" entry that enables the free-text crown field.
    const Case cases[] = {
        {ConcreteSample(1), false}, {ConcreteSample(4), true}, {PlasticType(2), false}, {PlasticType(15), true}};
    answer = QMessageBox::Yes;  // each kind's second case overwrites the first
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.Name().toStdString() + (c.otherCrown ? " other crown" : ""));
        spec->ShowType(c.type);
        // Saving writes exactly the bytes that ManholeTypeFileBytes gives for the shown type,
        // compared in full below.
        button("ButZapiszSpec")->click();
        ASSERT_TRUE(QFile::exists(path(c.type.Name())));
        EXPECT_EQ(bytes(c.type.Name()), QByteArray::fromStdString(ManholeTypeFileBytes(c.type)));

        // Cleared, then read back through the list's "Edytuj".
        button("ButWyczyscSpec")->click();
        openTypes();
        select({c.type.Name()});
        button("ButEdytujTypy")->click();
        EXPECT_FALSE(spec->isHidden());
        // TypeToSave reads the fields back into a type. The round trip holds only if saving and
        // editing map every field both ways.
        const ManholeType back = spec->TypeToSave();
        ASSERT_EQ(back.Kind, c.type.Kind);
        if (c.type.Kind == ManholeKind::Concrete) {
            EXPECT_EQ(back.Concrete, c.type.Concrete);
            // The free-text crown field is enabled only when the loaded crown is the "other"
            // entry, and `otherCrown` marks those cases.
            EXPECT_EQ(edit("LE_Bet_Zwien")->isEnabled(), c.otherCrown);
            EXPECT_TRUE(spec->ConcreteGroup()->isEnabled());
            EXPECT_FALSE(spec->PlasticGroup()->isEnabled());
            EXPECT_TRUE(spec->ConcreteChecked());
            EXPECT_FALSE(spec->PlasticChecked());
        } else {
            EXPECT_EQ(back.Plastic, c.type.Plastic);
            EXPECT_EQ(edit("LE_Tworz_Zwien")->isEnabled(), c.otherCrown);
            EXPECT_TRUE(spec->PlasticGroup()->isEnabled());
            EXPECT_FALSE(spec->ConcreteGroup()->isEnabled());
            EXPECT_TRUE(spec->PlasticChecked());
        }
    }
    // The list shows every saved type, and the selected manholes' type list too.
    openTypes();
    // Two names remain because each kind's second save overwrote its first.
    EXPECT_EQ(types->TypeNames(), (QStringList{QStringLiteral("PP 1000"), QString::fromUtf8("SB-1200 żelbet")}));
    // The manholes' type combo is refilled from the same folder when the list opens.
    EXPECT_EQ(form->EdycStud_CBTypStud->count(), 2);
}

// With neither kind box checked, saving takes the plastic group. Only "Plastikowa" is written,
// with "Tworzywo" as its kind line, and the hatch class list starts at A15.
TEST_F(ManholePanels, NeitherKindCheckedSavesAPlasticType)
{
    EXPECT_FALSE(spec->ConcreteChecked());
    EXPECT_FALSE(spec->PlasticChecked());
    edit("LE_Bet_TypStud")->setText(QStringLiteral("Betonowa"));
    edit("LE_Tworz_TypStud")->setText(QStringLiteral("Plastikowa"));
    EXPECT_EQ(list("CB_Tworz_KlasaWlazu")->currentText(), QStringLiteral("A15"));
    button("ButZapiszSpec")->click();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Betonowa"))));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("Plastikowa"))));
    EXPECT_TRUE(bytes(QStringLiteral("Plastikowa")).contains("\r\nTworzywo\r\nPlastikowa\r\n"));
}

// A name that is empty or contains "/", "\" or ".." gives exactly one message and writes no file.
// The folder stays empty, and the parent folder gains no "studnia.stp" from the "..\studnia" case.
TEST_F(ManholePanels, RefusedNamesWriteNothing)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"", "Nie wpisano typu studni!"},
        {"a/b", "Nazwa typu studni nie może zawierać znaków \"/\", \"\\\" ani \"..\"!"},
        {"..\\studnia", "Nazwa typu studni nie może zawierać znaków \"/\", \"\\\" ani \"..\"!"},
        {"..", "Nazwa typu studni nie może zawierać znaków \"/\", \"\\\" ani \"..\"!"},
    };
    // Checking concrete makes the concrete name field the one that saving reads.
    spec->KindItem(0)->click();  // concrete
    for (const Case& c : cases) {
        messages.clear();
        edit("LE_Bet_TypStud")->setText(QString::fromUtf8(c.name));
        button("ButZapiszSpec")->click();
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_EQ(messages[0], QString::fromUtf8(c.message));
    }
    // NoDotAndDotDot keeps "." and ".." out of the count, so any written file shows up here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    QDir up(dir.path());
    up.cdUp();
    EXPECT_FALSE(QFile::exists(up.filePath(QStringLiteral("studnia.stp"))));
}

// A first save of a new name asks nothing. Saving the same name again asks once, with the KJW
// caption, a warning icon and Yes/No. With No the file keeps its bytes, and with Yes the changed
// material "PE" is written.
TEST_F(ManholePanels, OverwriteIsAskedWithTheKjwCaption)
{
    spec->ShowType(PlasticType(2));
    button("ButZapiszSpec")->click();
    ASSERT_TRUE(asked.empty());
    const QByteArray first = bytes(QStringLiteral("PP 1000"));

    edit("LE_Tworz_Mat")->setText(QStringLiteral("PE"));
    answer = QMessageBox::No;
    button("ButZapiszSpec")->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QString::fromUtf8("Taki typ studni już istnieje. Czy nadpisać istniejący typ?"));
    EXPECT_EQ(asked[0].caption, QStringLiteral("KJW"));
    EXPECT_EQ(asked[0].icon, QMessageBox::Warning);
    EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(bytes(QStringLiteral("PP 1000")), first);

    answer = QMessageBox::Yes;
    button("ButZapiszSpec")->click();
    EXPECT_TRUE(bytes(QStringLiteral("PP 1000")).contains("\r\nPE\r\n"));
}

// Edit with nothing selected says "Nic nie wybrano!" and leaves the details panel hidden. A
// hand-written file whose index line "7" is followed by "?" fails to read, and the fields keep
// what they held before.
TEST_F(ManholePanels, EditNeedsASelectionAndADamagedFileChangesNothing)
{
    openTypes();
    button("ButEdytujTypy")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Nic nie wybrano!"));
    EXPECT_TRUE(spec->isHidden());

    // An index line that is no index of its list.
    QFile f(path(QStringLiteral("zla")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CRLF line ends as in saved files, so only the bad index line makes the read fail.
    f.write("Tovrak KJW : Specyfikacja typu studni\r\nBeton\r\nzla\r\n7\r\n?\r\n");
    f.close();
    // A marker value, so a read that failed halfway through filling the fields would show.
    edit("LE_Bet_TypStud")->setText(QStringLiteral("bez zmian"));
    openTypes();
    select({QStringLiteral("zla")});
    messages.clear();
    button("ButEdytujTypy")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QString::fromUtf8("Błąd odczytu pliku!"));
    EXPECT_TRUE(spec->isHidden());
    EXPECT_EQ(edit("LE_Bet_TypStud")->text(), QStringLiteral("bez zmian"));
}

// Three types are saved, and two of them are selected. Edit loads the last selected in list order.
// Delete asks once; No keeps all three, and Yes removes both files and leaves "Zostaje" in both
// the list and the combo.
TEST_F(ManholePanels, TwoSelectedEditTheLastAndDeleteBoth)
{
    for (const ManholeType& t : {ConcreteSample(0), PlasticType(0)}) {
        spec->ShowType(t);
        button("ButZapiszSpec")->click();
    }
    ManholeType third = PlasticType(1);
    // A different name, so this plastic type gets a file of its own instead of overwriting "PP
    // 1000".
    third.Plastic.TypeName = QStringLiteral("Zostaje");
    spec->ShowType(third);
    button("ButZapiszSpec")->click();
    openTypes();
    ASSERT_EQ(types->TypeNames().size(), 3);

    select({QStringLiteral("PP 1000"), QString::fromUtf8("SB-1200 żelbet")});
    button("ButEdytujTypy")->click();
    EXPECT_TRUE(spec->ConcreteChecked());  // the last of the two in the list
    EXPECT_EQ(edit("LE_Bet_TypStud")->text(), QString::fromUtf8("SB-1200 żelbet"));

    answer = QMessageBox::No;
    button("ButUsunTypy")->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().text, QString::fromUtf8("Wybrany typ studni zostanie trwale usunięty. Czy kontynuować?"));
    EXPECT_EQ(asked.back().caption, QStringLiteral("KJW"));
    EXPECT_EQ(types->TypeNames().size(), 3);

    answer = QMessageBox::Yes;
    button("ButUsunTypy")->click();
    EXPECT_EQ(types->TypeNames(), QStringList{QStringLiteral("Zostaje")});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("PP 1000"))));
    EXPECT_FALSE(QFile::exists(path(QString::fromUtf8("SB-1200 żelbet"))));
    ASSERT_EQ(form->EdycStud_CBTypStud->count(), 1);
    EXPECT_EQ(form->EdycStud_CBTypStud->itemText(0), QStringLiteral("Zostaje"));

    select({});
    messages.clear();
    button("ButUsunTypy")->click();
    // Exactly one message, the "nothing chosen" one, so no confirmation was asked for an empty
    // selection.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nic nie wybrano!")});
}

TEST_F(ManholePanels, KindItemsExcludeEachOtherAndChooseTheGroup)
{
    QCheckBox* concrete = spec->KindItem(0);
    QCheckBox* plastic = spec->KindItem(1);
    // At the start the concrete group is enabled although neither box is checked.
    EXPECT_TRUE(spec->ConcreteGroup()->isEnabled());
    EXPECT_FALSE(spec->PlasticGroup()->isEnabled());

    plastic->click();
    EXPECT_TRUE(plastic->isChecked());
    EXPECT_FALSE(concrete->isChecked());
    EXPECT_TRUE(spec->PlasticGroup()->isEnabled());
    EXPECT_FALSE(spec->ConcreteGroup()->isEnabled());

    // Unchecking the checked box moves the mark to the other box, so exactly one kind stays
    // checked after any click.
    plastic->click();  // unchecked: the other one takes the mark
    EXPECT_FALSE(plastic->isChecked());
    EXPECT_TRUE(concrete->isChecked());
    EXPECT_TRUE(spec->ConcreteGroup()->isEnabled());
    EXPECT_FALSE(spec->PlasticGroup()->isEnabled());
}

TEST_F(ManholePanels, OtherCrownFollowsItsListAndClearEmptiesTheEnabledGroupOnly)
{
    spec->ShowType(PlasticType(15));
    // Showing a concrete type enables the concrete group and leaves the plastic fields as the
    // previous ShowType set them.
    spec->ShowType(ConcreteSample(4));  // concrete enabled, the plastic fields stay
    QComboBox* crown = list("CB_Bet_Zwien");
    EXPECT_TRUE(edit("LE_Bet_Zwien")->isEnabled());
    // Index 0 is a listed crown and disables the free-text field. Index 4 is "other" and enables
    // it again.
    crown->setCurrentIndex(0);
    EXPECT_FALSE(edit("LE_Bet_Zwien")->isEnabled());
    crown->setCurrentIndex(4);
    EXPECT_TRUE(edit("LE_Bet_Zwien")->isEnabled());

    button("ButWyczyscSpec")->click();
    EXPECT_TRUE(edit("LE_Bet_TypStud")->text().isEmpty());
    EXPECT_TRUE(edit("LE_KlasaBetonu")->text().isEmpty());
    EXPECT_EQ(list("CB_Bet_Wykon")->currentIndex(), -1);
    EXPECT_EQ(crown->currentIndex(), -1);
    EXPECT_TRUE(edit("LE_Bet_Zwien")->text().isEmpty());
    EXPECT_FALSE(edit("LE_Bet_Zwien")->isEnabled());
    // Three remark lines, each empty now.
    EXPECT_EQ(RemarkLines(child<QPlainTextEdit>("Mem_Beton_Uwagi")), QStringList(3, QString()));
    // The disabled plastic group keeps its values.
    EXPECT_EQ(edit("LE_Tworz_TypStud")->text(), QStringLiteral("PP 1000"));
    EXPECT_EQ(edit("LE_Tworz_Zwien")->text(), QString::fromUtf8("Właz specjalny"));
}

TEST_F(ManholePanels, PanelsOpenCentredAndClose)
{
    openTypes();
    ASSERT_FALSE(types->isHidden());
    const QWidget* client = form->Client();
    // The panel is centred in the client area. For example, a 400×300 panel in an 800×600 client
    // sits at (200, 150).
    EXPECT_EQ(types->pos(), QPoint(client->width() / 2 - types->width() / 2, client->height() / 2 - types->height() / 2));
    button("ButUtworzTypy")->click();
    EXPECT_FALSE(spec->isHidden());
    button("ButZamknijSpec")->click();
    EXPECT_TRUE(spec->isHidden());
    button("ButZamknijTypy")->click();
    EXPECT_TRUE(types->isHidden());
    openTypes();
    // The title bar's close button hides the panel just as "Zamknij" does.
    child<QToolButton>("TypyStudniPanelPasekZamknij")->click();
    EXPECT_TRUE(types->isHidden());
}
