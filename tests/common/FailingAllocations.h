#pragma once
// Allocations that fail on purpose, for the tests of running out of memory.
// A test binary that uses this file gets its own global operator new (every
// form) and, outside the sanitizers, its own malloc, calloc and realloc, which
// pass everything to the C library until a failure is armed. Off by default:
// nothing changes for tests that never arm it.
//
//   AllocationsFail fail({.MinBytes = 1 << 20});   // 1 MB and more fail
//   form->RedrawSectionView();
//
// Qt takes its memory through malloc (QByteArray, QImage, the PDF writer's
// buffers), our code mostly through operator new; both are covered where
// MallocCovered() says so. The sanitizers bring allocators of their own: there
// only operator new is hooked.

#include <cstddef>

namespace FailingAllocations {

struct Failure {
    // Only allocations of at least this many bytes take part.
    std::size_t MinBytes = 0;
    // This many of those, made on the arming thread, succeed first; then the
    // next one fails (on whichever thread it is made) and, unless Once, every
    // one after it too.
    std::size_t Skip = 0;
    // Only that one allocation fails: the memory comes back at once.
    bool Once = false;
    // Only operator new takes part: for steps that call into Qt's text
    // layout, which takes its small C blocks without testing them for null.
    bool NewOnly = false;
};

// operator new can be made to fail (always, but for a build without the hook).
bool NewCovered();
// malloc, calloc and realloc can be made to fail (not under the sanitizers).
bool MallocCovered();

void Arm(const Failure& failure);
void Disarm();
// Allocations refused since the last Arm.
std::size_t Refused();
// Allocations that took part (as `Failure` counts them) on the arming thread
// since the last Arm: arm with a Skip beyond reach to count a step's.
std::size_t Counted();

} // namespace FailingAllocations

// Allocations fail as given while it lives.
class AllocationsFail {
public:
    explicit AllocationsFail(const FailingAllocations::Failure& failure) { FailingAllocations::Arm(failure); }
    ~AllocationsFail() { FailingAllocations::Disarm(); }
    AllocationsFail(const AllocationsFail&) = delete;
    AllocationsFail& operator=(const AllocationsFail&) = delete;
    // The memory is back before the scope ends (to check the results).
    void end() { FailingAllocations::Disarm(); }
};
