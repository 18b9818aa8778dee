#include "drawing/HeapPages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

TEST(HeapPages, TunableOnlyWhereHugePagesComeOnRequest)
{
    struct Case {
        const char* modes;
        const char* tunables;
        const char* expected; // null: no new start
    };
    const Case cases[] = {
        {"always madvise [never]\n", nullptr, nullptr},
        {"[always] madvise never\n", nullptr, nullptr},
        {"always [madvise] never\n", nullptr, "glibc.malloc.hugetlb=1"},
        {"always [madvise] never\n", "", "glibc.malloc.hugetlb=1"},
        {"always [madvise] never\n", "glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // The user's own choice, whatever it is, stays.
        {"always [madvise] never\n", "glibc.malloc.hugetlb=0", nullptr},
        {"always [madvise] never\n", "glibc.malloc.hugetlb=2:glibc.malloc.arena_max=2", nullptr},
        // No huge pages at all (the file missing or empty).
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modes) + " / " + (c.tunables ? c.tunables : "(none)"));
        const auto got = HugeHeapTunables(c.tunables, c.modes);
        if (c.expected) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got.has_value());
        }
    }
}

// Run by the test below in the started-again process: writes the tunables
// it was started with to the file named by the environment.
TEST(HeapPages, ReportTheTunablesOfThisStart)
{
    const char* to = std::getenv("KORVALINEX_TEST_REPORT_TUNABLES");
    if (!to)
        GTEST_SKIP() << "only run within HeapPages.TheProgramStartsAgainWithTheTunable";
    std::ofstream(to) << (std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(none)");
}

TEST(HeapPages, TheProgramStartsAgainWithTheTunable)
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string modes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (modes.find("[madvise]") == std::string::npos)
        GTEST_SKIP() << "huge pages are not given on request here";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string report = dir.filePath(QStringLiteral("tunables")).toStdString();
    std::string self = "self", filter = "--gtest_filter=HeapPages.ReportTheTunablesOfThisStart";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KORVALINEX_TEST_REPORT_TUNABLES", report.c_str(), 1);
        ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=4", 1);
        char* argv[] = {self.data(), filter.data(), nullptr};
        RestartWithHugeHeapPages(argv);
        _exit(3); // not started again
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream got(report);
    const std::string tunables((std::istreambuf_iterator<char>(got)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tunables, "glibc.malloc.arena_max=4:glibc.malloc.hugetlb=1");
}
