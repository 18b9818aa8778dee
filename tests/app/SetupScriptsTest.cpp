// The README tells where the built program is, and only the test command
// generates the Polish locale (the program does not need it).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString Read(const char* relative)
{
    QFile f(QDir(QStringLiteral(KORVALINEX_SOURCE_DIR)).filePath(QString::fromLatin1(relative)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(SetupScripts, ReadmeNamesTheBuiltProgram)
{
    const QString readme = Read("README.md");
    const QString program = QStringLiteral("build/app/korvalinex");
    EXPECT_TRUE(readme.contains(QStringLiteral("\n    ") + program + QLatin1Char('\n')));
    // Built by scripts/build, the program is where the README says.
    const QDir source(QStringLiteral(KORVALINEX_SOURCE_DIR));
    if (QFileInfo(QStringLiteral(KORVALINEX_BINARY_DIR)) == QFileInfo(source.filePath(QStringLiteral("build"))))
        EXPECT_TRUE(QFileInfo(source.filePath(program)).isExecutable());
}

TEST(SetupScripts, OnlyTheTestCommandsMakeThePolishLocale)
{
    struct Row {
        const char* script;
        bool makesLocale;
    };
    const Row rows[] = {
        {"scripts/setup", false},
        {"scripts/run", false},
        {"scripts/build", false},
        {"scripts/test", true},
        {"scripts/asan-test", true},
    };
    for (const Row& r : rows) {
        const QString text = Read(r.script);
        ASSERT_FALSE(text.isEmpty()) << r.script;
        EXPECT_FALSE(text.contains(QStringLiteral("locale-gen"))) << r.script;
        EXPECT_EQ(text.contains(QStringLiteral("scripts/polish-locale")), r.makesLocale) << r.script;
    }
    EXPECT_TRUE(Read("scripts/polish-locale").contains(QStringLiteral("locale-gen")));
}

} // namespace
