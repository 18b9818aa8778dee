#include "drawing/HeapPages.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef __linux__
#include <unistd.h>
#endif

namespace {
constexpr std::string_view kHugeHeap = "glibc.malloc.hugetlb";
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
    const char* before = std::getenv("GLIBC_TUNABLES");
    const auto tunables = HugeHeapTunables(before, modes);
    if (!tunables || !argv || !argv[0])
        return;
    const std::string kept = before ? before : "";
    if (::setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
    // Not started again: on as we are, the environment as it was.
    if (before)
        ::setenv("GLIBC_TUNABLES", kept.c_str(), 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
    (void)modes;
#endif
}
