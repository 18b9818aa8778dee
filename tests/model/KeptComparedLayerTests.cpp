// The compared layer of a site log kept beside its project file: taken back
// only for the same file holding the same log, forgotten for the projects
// saved longest ago, and settings that are damaged or cannot be written keep
// nothing without harm.

#include "model/KeptComparedLayer.h"

#include "common/SiteLogDesign.h"
#include "model/Limits.h"
#include "model/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const char NotIni[] = "\x00\xff\x01[[[=\n\x7f";

class KeptLayer : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A log of the entry row and two rods, compared with `layer`.
    static void fillLog(Document& d, int layer, double sightLine = 100.0)
    {
        d.Project.AsBuiltRods.clear();
        AddSiteLogDesign(d.Project.AsBuiltRods, {1000, 4850});
        d.Project.AsBuiltRods[0]->StartNode.SightLine = sightLine;
        d.Session.AsBuiltComparedLayer = layer;
    }

    void write(const Document& d, const QString& file)
    {
        QString error;
        ASSERT_TRUE(WriteProjectFile(d, file, &error)) << error.toStdString();
    }

    // The project read back as Open reads it, and what is kept for it.
    std::optional<int> openedLayer(const QString& file)
    {
        Document read;
        EXPECT_TRUE(ReadProjectFile(file, read).ok());
        return KeptComparedLayer(settings, file, read);
    }

    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("Korvalinex.ini")), QSettings::IniFormat};
    QString file = dir.filePath(QStringLiteral("log.kvx"));
};

// The log saved with Projekt chosen, then what became of the file (or of the
// name it is opened by) before it is opened again.
TEST_F(KeptLayer, TakenOnlyForTheSameFileWithTheSameLog)
{
    const struct {
        const char* name;
        std::function<QString(KeptLayer&)> then;  // the file to open
        std::optional<int> kept;
    } cases[] = {
        {"opened again", [](KeptLayer& t) { return t.file; }, 0},
        {"opened by another way of naming it",
         [](KeptLayer& t) {
             EXPECT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("sub")));
             return t.dir.filePath(QStringLiteral("sub/../log.kvx"));
         },
         0},
        {"saved again with Korekta",
         [](KeptLayer& t) {
             Document d;
             fillLog(d, 1);
             t.write(d, t.file);
             EXPECT_TRUE(KeepComparedLayer(t.settings, t.file, d));
             return t.file;
         },
         1},
        {"a copy at another path",
         [](KeptLayer& t) {
             const QString copy = t.dir.filePath(QStringLiteral("copy.kvx"));
             EXPECT_TRUE(QFile::copy(t.file, copy));
             return copy;
         },
         std::nullopt},
        {"its log changed elsewhere, or another log in its place",
         [](KeptLayer& t) {
             Document d;
             fillLog(d, 0, 100.01);
             t.write(d, t.file);
             return t.file;
         },
         std::nullopt},
        {"replaced by a project without a log",
         [](KeptLayer& t) {
             t.write(Document(), t.file);
             return t.file;
         },
         std::nullopt},
        {"saved again by a run that took no layer",
         [](KeptLayer& t) {
             Document d;
             fillLog(d, -1);
             t.write(d, t.file);
             EXPECT_TRUE(KeepComparedLayer(t.settings, t.file, d));
             return t.file;
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.clear();
        Document d;
        fillLog(d, 0);
        write(d, file);
        ASSERT_TRUE(KeepComparedLayer(settings, file, d));
        const QString opened = c.then(*this);
        EXPECT_EQ(openedLayer(opened), c.kept);
    }
}

// The settings keep the projects saved last; saving one again makes it the
// newest. An empty log keeps nothing, and leaves the settings untouched.
TEST_F(KeptLayer, KeepsOnlyTheProjectsSavedLast)
{
    Document d;
    fillLog(d, 1);
    auto name = [&](int i) { return dir.filePath(QStringLiteral("p%1.kvx").arg(i)); };
    for (int i = 0; i < MaxKeptLogLayers + 2; ++i) {
        ASSERT_TRUE(KeepComparedLayer(settings, name(i), d));
        if (i == 2)
            ASSERT_TRUE(KeepComparedLayer(settings, name(0), d));  // saved again
    }
    for (int i : {1, 2})
        EXPECT_EQ(KeptComparedLayer(settings, name(i), d), std::nullopt) << i;
    for (int i : {0, 3, MaxKeptLogLayers + 1})
        EXPECT_EQ(KeptComparedLayer(settings, name(i), d), 1) << i;
    EXPECT_EQ(settings.beginReadArray(QStringLiteral("SiteLogComparedLayers")), MaxKeptLogLayers);
    settings.endArray();

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QSettings untouched(other.filePath(QStringLiteral("Korvalinex.ini")), QSettings::IniFormat);
    Document empty;
    empty.Session.AsBuiltComparedLayer = 0;
    EXPECT_TRUE(KeepComparedLayer(untouched, file, empty));
    untouched.sync();
    EXPECT_FALSE(QFile::exists(untouched.fileName()));
}

// Damaged settings give nothing back (and take no more work than the entries
// the program keeps); settings that cannot be written say so.
TEST_F(KeptLayer, DamagedOrUnwritableSettingsKeepNothing)
{
    Document d;
    fillLog(d, 0);
    write(d, file);
    const QString fingerprint = SiteLogFingerprint(d.Project.AsBuiltRods);
    const QString key = QFileInfo(file).canonicalFilePath();
    const struct {
        const char* name;
        QByteArray text;
    } damaged[] = {
        {"not an INI file", QByteArray::fromRawData(NotIni, sizeof NotIni - 1)},
        {"a layer out of range",
         "[SiteLogComparedLayers]\n1\\File=" + key.toUtf8() + "\n1\\Log=" + fingerprint.toLatin1()
             + "\n1\\Layer=7\nsize=1\n"},
        {"a layer that is no number",
         "[SiteLogComparedLayers]\n1\\File=" + key.toUtf8() + "\n1\\Log=" + fingerprint.toLatin1()
             + "\n1\\Layer=Projekt\nsize=1\n"},
        {"no log", "[SiteLogComparedLayers]\n1\\File=" + key.toUtf8() + "\n1\\Layer=0\nsize=1\n"},
        {"a count far beyond the entries", "[SiteLogComparedLayers]\nsize=2147483647\n"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("damaged.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(c.text), c.text.size());
        f.close();
        QSettings damagedSettings(path, QSettings::IniFormat);
        EXPECT_EQ(KeptComparedLayer(damagedSettings, file, d), std::nullopt);
    }

    // A folder cannot be made under a regular file.
    QSettings unwritable(dir.filePath(QStringLiteral("log.kvx/Korvalinex.ini")), QSettings::IniFormat);
    EXPECT_FALSE(KeepComparedLayer(unwritable, file, d));
}

} // namespace
