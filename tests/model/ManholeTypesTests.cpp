/*
 * Tests the manhole type file and its folder: writing and parsing both kinds, restoring list
 * choices from index lines, and refusing bad, short or cut files without changing the target. They
 * also cover type names, the pair of kind checkboxes, and listing, saving, loading and deleting
 * types in a folder. File bytes come from ManholeTypeFileBytes and are split with SplitLines.
 * Parse tests start from an already filled type, so a refused read shows what it leaves behind.
 */
#include "model/ManholeTypes.h"

#include "common/ManholeTypeSamples.h"
#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns each split line into a QString, so lines compare directly with QStringLiteral texts that
// hold Polish characters.
QStringList Lines(const std::string& bytes)
{
    QStringList out;
    for (const std::string& l : SplitLines(bytes))
        out << QString::fromStdString(l);
    return out;
}

} // namespace

TEST(ManholeTypes, FileRoundTripForBothKindsWithAndWithoutTheOtherCrownLine)
{
    struct Case {
        const char* name;
        ManholeType type;
        int lines;           // lines of the file
        // The 0-based index of the other-crown text; the test expects the "Inne zwieńczenie" label
        // on the line just before it.
        int otherCrownLine;  // -1 when there is none
    } cases[] = {
        {"concrete", ConcreteSample(1), 14 + 3, -1},
        {"concrete, other crown", ConcreteSample(4), 15 + 3, 13},
        {"plastic", PlasticSample(0), 14 + 1, -1},
        {"plastic, other crown", PlasticSample(15), 15 + 1, 12},
    };
    for (const Case& c : cases) {
        const std::string bytes = ManholeTypeFileBytes(c.type);
        const QStringList lines = Lines(bytes);
        ASSERT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_EQ(lines[0], QStringLiteral("Tovrak KJW : Specyfikacja typu studni")) << c.name;
        if (c.otherCrownLine >= 0) {
            EXPECT_EQ(lines[c.otherCrownLine - 1], QStringLiteral("Inne zwieńczenie")) << c.name;
            EXPECT_EQ(lines[c.otherCrownLine], c.type.Kind == ManholeKind::Concrete ? c.type.Concrete.OtherCrown
                                                                                    : c.type.Plastic.OtherCrown)
                << c.name;
        }
        // The stray concrete name would survive into the concrete comparisons if parsing kept
        // fields from the previous contents.
        ManholeType back;
        back.Concrete.TypeName = QStringLiteral("left over");
        ASSERT_TRUE(ParseManholeType(bytes, back)) << c.name;
        EXPECT_EQ(back.Kind, c.type.Kind) << c.name;
        if (c.type.Kind == ManholeKind::Concrete)
            EXPECT_EQ(back.Concrete, c.type.Concrete) << c.name;
        else
            EXPECT_EQ(back.Plastic, c.type.Plastic) << c.name;
    }
    // The list texts follow their index lines.
    const QStringList plastic = Lines(ManholeTypeFileBytes(PlasticSample(0)));
    // Each list is written as its index line followed by its text; an index of -1 is followed by
    // an empty text line.
    EXPECT_EQ(plastic.mid(1, 8), (QStringList{QStringLiteral("Tworzywo"), QStringLiteral("PP 1000"),
                                              QStringLiteral("PP"), QStringLiteral("1"),
                                              QStringLiteral("Ekscentryczna"), QStringLiteral("-1"), QString(),
                                              QStringLiteral("brak")}));
    EXPECT_EQ(plastic.mid(11, 4), (QStringList{QStringLiteral("Teleskop + właz żeliwny"), QStringLiteral("3"),
                                               QStringLiteral("D400"), QStringLiteral("0")}));
}

// The texts beside the index lines are deliberately wrong. Execution, channel and crown still come
// out as 1, 4 and 4 from the index lines, and the memo count 1 takes the single remark "Uwaga".
TEST(ManholeTypes, ReaderRestoresListsFromTheirIndexLinesAndSkipsTheText)
{
    // The text lines say something else: the index lines decide.
    const std::string bytes = "Nagłówek dowolny\r\nBeton\r\nSB\r\n1\r\nŻelbet\r\nC30\r\nstal\r\nbrak\r\n"
                              "4\r\nWysokość 1/2 D\r\n2%\r\n4\r\nZwężka\r\nWłasna pokrywa\r\n1\r\nUwaga\r\n";
    ManholeType t;
    ASSERT_TRUE(ParseManholeType(bytes, t));
    EXPECT_EQ(t.Kind, ManholeKind::Concrete);
    EXPECT_EQ(t.Concrete.Execution, 1);
    EXPECT_EQ(t.Concrete.Channel, 4);
    EXPECT_EQ(t.Concrete.Crown, 4);
    EXPECT_EQ(t.Concrete.OtherCrown, QStringLiteral("Własna pokrywa"));
    EXPECT_EQ(t.Concrete.Remarks, QStringList{QStringLiteral("Uwaga")});
}

TEST(ManholeTypes, BadIndexLinesAndShortFilesAreRefusedAndChangeNothing)
{
    std::string good = ManholeTypeFileBytes(ConcreteSample(1));
    std::vector<std::string> lines = SplitLines(good);
    auto joined = [](const std::vector<std::string>& ls) {
        std::string s;
        for (const std::string& l : ls)
            s += l + "\r\n";
        return s;
    };
    struct Case {
        const char* name;
        std::size_t line;
        const char* text;
    } cases[] = {
        {"index no number", 3, "x"}, {"index past the list", 3, "2"},   {"index below -1", 8, "-2"},
        {"crown past the list", 11, "5"}, {"memo count no number", 13, "abc"}, {"memo count negative", 13, "-1"},
        {"memo longer than the file", 13, "4"},
    };
    // The target starts as a plastic type, so any partial write to the kind or to either part
    // would show after a refused parse.
    const ManholeType before = PlasticSample(0);
    for (const Case& c : cases) {
        std::vector<std::string> bad = lines;
        // Each case changes a single 0-based line of an otherwise good concrete file. For example,
        // a memo count of 4 is followed by only three remarks.
        bad[c.line] = c.text;
        ManholeType t = before;
        EXPECT_FALSE(ParseManholeType(joined(bad), t)) << c.name;
        EXPECT_EQ(t.Kind, ManholeKind::Plastic) << c.name;
        EXPECT_EQ(t.Plastic, before.Plastic) << c.name;
        EXPECT_TRUE(t.Concrete.TypeName.isEmpty()) << c.name;
    }
    // Every prefix of whole lines, from empty up to all but the last line, must be refused.
    for (std::size_t cut = 0; cut < lines.size(); ++cut) {
        ManholeType t = before;
        EXPECT_FALSE(ParseManholeType(joined({lines.begin(), lines.begin() + std::ptrdiff_t(cut)}), t)) << cut;
    }
}

// Every line of a type file ends with CR LF: a file cut inside a line (a
// remark, a list's index, the kind) is refused, not read with the shorter text.
TEST(ManholeTypes, EveryCutOfATypeFileIsRefused)
{
    for (const ManholeType& type : {ConcreteSample(4), PlasticSample(15)}) {
        const std::string whole = ManholeTypeFileBytes(type);
        SCOPED_TRACE(whole);
        ManholeType read;
        ASSERT_TRUE(ParseManholeType(whole, read));
        // Sizes run over every byte short of the whole file, including cuts between the CR and the
        // LF of one line end.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            ManholeType t = PlasticSample(0);
            // A string_view prefix feeds the parser exactly the first size bytes, with no
            // terminating line end added.
            EXPECT_FALSE(ParseManholeType(std::string_view(whole).substr(0, size), t)) << size;
            EXPECT_EQ(t.Plastic, PlasticSample(0).Plastic) << size;
        }
    }
}

TEST(ManholeTypes, NamesWithAPathSeparatorOrTwoDotsAreRefused)
{
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"SB 1200", true}, {"typ.v2", true}, {"", false},     {"../poza", false}, {"a/b", false},
                 {"a\\b", false},    {"..", false},   {"x..y", false}, {"/etc/passwd", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ManholeTypeNameProblem(QString::fromUtf8(c.name)).isEmpty(), c.ok) << c.name;
    // An empty name gets its own message rather than just a non-empty problem.
    EXPECT_EQ(ManholeTypeNameProblem(QString()), QStringLiteral("Nie wpisano typu studni!"));
}

TEST(ManholeTypes, NeitherBoxCheckedSavesAPlasticType)
{
    // An unchecked concrete box saves the plastic kind.
    EXPECT_EQ(ManholeKindToSave(false), ManholeKind::Plastic);
    EXPECT_EQ(ManholeKindToSave(true), ManholeKind::Concrete);
    bool concrete = false, plastic = false;
    // Item 1 is the plastic box and item 0 the concrete box. After each click in this sequence,
    // exactly one of the two is checked.
    ClickManholeKindItem(1, true, concrete, plastic);
    EXPECT_TRUE(plastic);
    EXPECT_FALSE(concrete);
    ClickManholeKindItem(1, false, concrete, plastic);  // unchecking one checks the other
    EXPECT_TRUE(concrete);
    EXPECT_FALSE(plastic);
    ClickManholeKindItem(0, false, concrete, plastic);
    EXPECT_TRUE(plastic);
    EXPECT_FALSE(concrete);
}

TEST(ManholeTypes, FilesLiveInTheUsersDataFolder)
{
    const QString folder = ManholeTypesFolder();
    // Types live under the writable per-user application data location, not beside the executable.
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/TypyStudni"))) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_FALSE(folder.startsWith(QCoreApplication::applicationDirPath()));

    QTemporaryDir dir;
    const QString types = dir.filePath(QStringLiteral("TypyStudni"));  // not made yet
    // Listing a folder that does not exist yet gives an empty list, and the first save must
    // succeed into it.
    EXPECT_TRUE(ListManholeTypes(types).isEmpty());
    ASSERT_TRUE(SaveManholeType(types, ConcreteSample(4)));
    ASSERT_TRUE(SaveManholeType(types, PlasticSample(15)));
    QFile other(QDir(types).filePath(QStringLiteral("notatka.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // Only the two saved types are listed, by type name; the unrelated text file is skipped.
    EXPECT_EQ(ListManholeTypes(types), (QStringList{QStringLiteral("PP 1000"), QStringLiteral("SB-1200 żelbet")}));
    KeepArtifact(ManholeTypeFilePath(types, QStringLiteral("SB-1200 żelbet")), QStringLiteral("manhole_concrete.stp"));

    ManholeType read;
    ASSERT_TRUE(LoadManholeType(types, QStringLiteral("PP 1000"), read));
    EXPECT_EQ(read.Plastic, PlasticSample(15).Plastic);
    // Loading a name with no saved file fails.
    EXPECT_FALSE(LoadManholeType(types, QStringLiteral("brak"), read));

    // Deleting both names leaves nothing to list, even though the unrelated text file stays in the
    // folder.
    EXPECT_TRUE(DeleteManholeTypes(types, {QStringLiteral("PP 1000"), QStringLiteral("SB-1200 żelbet")}));
    EXPECT_TRUE(ListManholeTypes(types).isEmpty());
}
