#pragma once
// Huge pages for the heap. A large drawing grows the heap by hundreds of
// megabytes in small blocks (texts, their lines); in 4 KB pages each page is
// a fault of its own. Where the system gives huge pages only on request,
// glibc asks for them for its heap when its tunable says so, and it reads
// its tunables only at start.

#include <optional>
#include <string>
#include <string_view>

// The GLIBC_TUNABLES value that has the heap ask for huge pages, given the
// value in use (null: none) and the system's modes (the text of
// /sys/kernel/mm/transparent_hugepage/enabled, the one in use bracketed);
// none where nothing is to gain: huge pages come unasked or never, or the
// tunable is set already (also by the user, to anything).
std::optional<std::string> HugeHeapTunables(const char* tunables, std::string_view modes);

// Starts the program again in its own process with that tunable, where it
// pays; returns where it is not needed or the new start fails.
void RestartWithHugeHeapPages(char** argv);
// The same for the given modes.
void RestartWithHugeHeapPages(char** argv, std::string_view modes);
