#include "drawing/HeapPages.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef __linux__
#include <climits>
#include <sys/auxv.h>
#include <unistd.h>
#endif

namespace {
constexpr std::string_view kHugeHeap = "glibc.malloc.hugetlb";
// Set for the one new start, so that there is never a second.
constexpr const char* kStartedAgain = "KORVALINEX_STARTED_AGAIN";
}

std::optional<std::string> HugeHeapTunables(const char* tunables, std::string_view modes)
{
    if (modes.find("[madvise]") == std::string_view::npos)
        return std::nullopt;
    const std::string_view now = tunables ? tunables : "";
    if (now.find(kHugeHeap) != std::string_view::npos)
        return std::nullopt;
    std::string out(now);
    if (!out.empty())
        out += ':';
    out += kHugeHeap;
    out += "=1";
    return out;
}

void RestartWithHugeHeapPages(char** argv)
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string modes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RestartWithHugeHeapPages(argv, modes);
}

void RestartWithHugeHeapPages(char** argv, std::string_view modes)
{
#ifdef __linux__
    if (std::getenv(kStartedAgain)) {
        ::unsetenv(kStartedAgain);
        return;
    }
    // A secure start (setuid, capabilities) has glibc drop the tunable; a
    // start through the dynamic loader has /proc/self/exe name the loader.
    if (getauxval(AT_SECURE) != 0 || getauxval(AT_BASE) == 0)
        return;
    const char* before = std::getenv("GLIBC_TUNABLES");
    const auto tunables = HugeHeapTunables(before, modes);
    if (!tunables || !argv || !argv[0])
        return;
    // Started by its own path, so that the process keeps its name.
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return;
    self[n] = '\0';
    const std::string kept = before ? before : "";
    if (::setenv(kStartedAgain, "1", 1) != 0)
        return;
    if (::setenv("GLIBC_TUNABLES", tunables->c_str(), 1) == 0)
        ::execv(self, argv);
    // Not started again: on as we are, the environment as it was.
    ::unsetenv(kStartedAgain);
    if (before)
        ::setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
    (void)modes;
#endif
}
