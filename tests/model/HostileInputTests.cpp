// Hostile inputs of the model's readers: paths that are no regular files, and
// counts that the rest of the file cannot hold.

#include "common/ManholeTypeSamples.h"
#include "common/RodFixtures.h"
#include "common/TestElements.h"
#include "common/TestSupport.h"
#include "drawing/ElementBlock.h"
#include "model/Limits.h"
#include "model/ManholeTypes.h"
#include "model/ProjectFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Open of a project and reading a manhole type refuse every such path at
// once: the open project stays as it was, the type is not read.
TEST(HostileFiles, ProjectAndManholeTypeReadersTakeOnlyRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Document doc;
    doc.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 100, -10));
    const std::string before = ProjectFileBytes(doc);
    for (const HostileFile& h :
         MakeHostileFiles(dir.filePath(QStringLiteral("kvx")), QStringLiteral("x.kvx"), MaxProjectFileBytes + 1)) {
        SCOPED_TRACE(h.what);
        const ProjectReadResult r = ReadProjectFile(h.path, doc);
        EXPECT_EQ(r.Status, ProjectReadStatus::ReadError);
        EXPECT_EQ(ProjectReadMessage(r.Status), QStringLiteral("Błąd odczytu pliku!"));
        EXPECT_EQ(ProjectFileBytes(doc), before);
    }
    for (const HostileFile& h :
         MakeHostileFiles(dir.filePath(QStringLiteral("stp")), QStringLiteral("x.stp"), MaxManholeTypeFileBytes + 1)) {
        SCOPED_TRACE(h.what);
        ManholeType t = ConcreteSample(1);
        EXPECT_FALSE(LoadManholeType(QFileInfo(h.path).path(), QStringLiteral("x"), t));
        EXPECT_EQ(t.Concrete, ConcreteSample(1).Concrete);
    }
}

// A count is checked against what the rest of the file can hold before
// anything is built: a claim of 2147483647 followed by a megabyte of line
// ends fails at its own line, not after reading all the lines it claims.
TEST(HostileCounts, ClaimsBeyondTheRestOfTheFileFailAtTheirLine)
{
    const std::string filler(std::size_t(1) << 20, '\n');
    const std::string huge = "2147483647";

    // Manhole type: the number of remarks.
    std::vector<std::string> manhole = SplitLines(ManholeTypeFileBytes(ConcreteSample(1)));
    const std::size_t remarksLine = manhole.size() - 4; // the count, then three remarks
    ASSERT_EQ(manhole[remarksLine], "3");

    // Project: the rods of a layer, the elements and points of the terrain,
    // a dash list.
    Document doc;
    doc.Project.DesignRods.push_back(PlacedRod(1, 0, 0, 100, -10));
    GElement terrain = MakeElement(ekPolyline, {{0, 0}, {10, 5}, {20, 0}});
    terrain.DashPattern = {15.0f, 5.0f};
    doc.Project.TerrainDrawing.Elements.push_back(terrain);
    const std::vector<std::string> project = SplitLines(ProjectFileBytes(doc));
    auto lineAfter = [&](const std::string& marker, std::size_t offset) {
        const auto it = std::find(project.begin(), project.end(), marker);
        EXPECT_NE(it, project.end()) << marker;
        return std::size_t(it - project.begin()) + offset;
    };
    struct Case {
        const char* what;
        bool manholeType; // else a project
        std::size_t countLine; // 0-based
    };
    const Case cases[] = {
        {"manhole remarks", true, remarksLine},
        {"rods of Odcinki", false, lineAfter("Odcinki", 1)},
        {"terrain elements", false, lineAfter("Elementy", 1)},
        {"points of a terrain element", false, lineAfter("Punkty", 1)},
        {"dash entries of a terrain element", false, lineAfter("Elementy", 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = c.manholeType ? manhole : project;
        ASSERT_LT(c.countLine, lines.size());
        lines.resize(c.countLine + 1);
        lines[c.countLine] = huge;
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + "\r\n";
        bytes += filler;
        const std::string where = "at line " + std::to_string(c.countLine + 1);
        if (c.manholeType) {
            ManholeType t;
            std::string failure;
            EXPECT_FALSE(ParseManholeType(bytes, t, &failure));
            EXPECT_NE(failure.find(where), std::string::npos) << failure;
        } else {
            ProjectFileData data;
            const ProjectReadResult r = ParseProjectFile(bytes, data);
            EXPECT_EQ(r.Status, ProjectReadStatus::ReadError);
            EXPECT_TRUE(r.Detail.endsWith(QString::fromStdString(where))) << r.Detail.toStdString();
        }
    }
}

// A text line longer than a text keeps is cut between two characters when
// read, in a project's background and in an element-block file alike.
TEST(HostileTexts, LongTextLinesAreCutWhenRead)
{
    QString zet; // "ż" takes two bytes in UTF-8
    zet.fill(QChar(0x017C), 40000);
    GElement text = MakeElement(ekText, {{0, 0}, {0, 10}, {100, 10}, {100, 0}});
    text.Text = zet;
    text.FontName = QStringLiteral("Arial Narrow");
    Document doc;
    doc.Project.Background.Vector.Elements.push_back(text);
    doc.Project.Background.HasVector = true;
    const std::string project = ProjectFileBytes(doc);
    GGrafika g;
    g.Elements.push_back(text);
    const std::string block = ElementBlockBytes(g);
    ASSERT_GT(project.size(), 2 * 40000u);

    const QString kept = zet.left(int(MaxTextBytes / 2));
    ProjectFileData read;
    ASSERT_TRUE(ParseProjectFile(project, read).ok());
    ASSERT_EQ(read.Background.Elements.size(), 1u);
    EXPECT_EQ(read.Background.Elements[0].Text.size(), kept.size());
    EXPECT_TRUE(read.Background.Elements[0].Text == kept);
    GGrafika fromBlock;
    ASSERT_TRUE(CzytajMGFBytes(fromBlock, block));
    ASSERT_EQ(fromBlock.Elements.size(), 1u);
    EXPECT_TRUE(fromBlock.Elements[0].Text == kept);
}

} // namespace
