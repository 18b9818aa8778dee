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

namespace {

// In the test binary started again by the test below: writes the tunables
// it was started with to the file named by the environment, and ends
// before any test runs.
[[maybe_unused]] const bool g_reported = [] {
    const char* to = std::getenv("KORVALINEX_TEST_REPORT_TUNABLES");
    if (!to)
        return false;
    std::ofstream(to) << (std::getenv("GLIBC_TUNABLES") ? std::getenv("GLIBC_TUNABLES") : "(none)");
    std::_Exit(0);
}();

} // namespace

TEST(HeapPages, TheProgramStartsAgainWithTheTunable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string report = dir.filePath(QStringLiteral("tunables")).toStdString();
    std::string self = "self", filter = "--gtest_filter=None";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KORVALINEX_TEST_REPORT_TUNABLES", report.c_str(), 1);
        ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=4", 1);
        char* argv[] = {self.data(), filter.data(), nullptr};
        RestartWithHugeHeapPages(argv, "always [madvise] never\n");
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

// The process started again does not start a third time, whatever its
// tunables: the mark of the new start is taken and gone.
TEST(HeapPages, AStartAgainIsNeverRepeated)
{
    std::string self = "self", filter = "--gtest_filter=None";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KORVALINEX_STARTED_AGAIN", "1", 1);
        ::unsetenv("GLIBC_TUNABLES");
        ::unsetenv("KORVALINEX_TEST_REPORT_TUNABLES");
        char* argv[] = {self.data(), filter.data(), nullptr};
        RestartWithHugeHeapPages(argv, "always [madvise] never\n");
        _exit(std::getenv("KORVALINEX_STARTED_AGAIN") || std::getenv("GLIBC_TUNABLES") ? 4 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}
