/*
 * Replaces every global operator new and delete form and, outside sanitizer builds, malloc, calloc
 * and realloc, so a test can make chosen allocations fail. Arm stores a Failure in atomics and
 * marks the calling thread. Every hook asks Refuse, which filters by size and by kind of call.
 * Refuse then lets Skip allocations on the arming thread pass and latches g_failing, after which
 * allocations on any thread fail (only the first, with Once). Memory that passes comes from
 * glibc's internal entry points, or from std::malloc under sanitizers, and every delete form hands
 * it back to std::free. Disarm ends the failure; Refused and Counted report the counters.
 */
#include "common/FailingAllocations.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Set for ASan, TSan and MSan builds. There the sanitizer's own malloc stays in place and only
// operator new is replaced.
#define KVX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KVX_SANITIZED 1
#endif
#endif

#ifdef KVX_SANITIZED
#include <sanitizer/lsan_interface.h>
#else
// glibc's own allocator under the names it keeps for those who replace malloc.
extern "C" {
// Declared so that allocations can reach glibc's allocator directly, without passing back through
// the replaced malloc below.
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* p, std::size_t bytes);
}
#endif

namespace {

// Nothing here may allocate: it runs inside the allocator, on any thread.
std::atomic<bool> g_armed{false};
// Stays true from the failing allocation on, so later allocations on any thread fail too, unless
// g_once lets them pass.
std::atomic<bool> g_failing{false}; // the failing allocation came
std::atomic<bool> g_once{false};
std::atomic<bool> g_newOnly{false};
std::atomic<std::size_t> g_minBytes{0};
// The number of qualifying allocations still to let through before the failing one. Only the
// arming thread decrements it.
std::atomic<std::size_t> g_skip{0};
// Counts qualifying allocations made on the arming thread, whether or not they fail.
std::atomic<std::size_t> g_counted{0};
// Counts every allocation this code turned down, on any thread.
std::atomic<std::size_t> g_refused{0};
// True only on the thread that called Arm, until that thread calls Disarm.
thread_local bool t_arming = false;

// Qt is built without exceptions: what it took before a failure in its midst
// is lost when the failure passes through it, and its caches may lose what
// they held before. Those are Qt's losses, not the program's: the leak checker
// does not count what is taken while armed, nor what Qt's painting took.
void IgnoreLosses(bool ignore)
{
#ifdef KVX_SANITIZED
    // A per-thread flag keeps the __lsan_disable and __lsan_enable calls paired, so a repeated Arm
    // or Disarm on a thread does nothing.
    thread_local bool ignoring = false;
    if (ignore == ignoring)
        return;
    ignoring = ignore;
    if (ignore)
        __lsan_disable();
    else
        __lsan_enable();
#else
    (void)ignore;
#endif
}

// Decides whether one allocation fails. With Skip = 2 and no Once, the arming thread's first call
// drops g_skip from 2 to 1 and passes, and its second drops it to 0 and passes. Its third finds 0,
// sets g_failing and is refused, and every qualifying call after it is refused on any thread. With
// Once, the first call to find g_failing already set passes instead.
bool Refuse(std::size_t bytes, bool byNew = false) noexcept
{
    if (!g_armed.load(std::memory_order_acquire) || bytes < g_minBytes.load(std::memory_order_relaxed))
        return false;
    if (!byNew && g_newOnly.load(std::memory_order_relaxed))
        return false;
    if (t_arming)
        g_counted.fetch_add(1, std::memory_order_relaxed);
    if (g_failing.load(std::memory_order_acquire)) {
        if (g_once.load(std::memory_order_relaxed))
            return false;
    } else {
        // Only the arming thread counts down to the failing one: other
        // threads' allocations would make the count depend on timing.
        if (!t_arming)
            return false;
        // Decrements g_skip only while it is above zero. A failed compare_exchange reloads `left`,
        // so a concurrent change is retried and never taken below zero.
        std::size_t left = g_skip.load(std::memory_order_relaxed);
        do {
            if (left == 0)
                break;
        } while (!g_skip.compare_exchange_weak(left, left - 1, std::memory_order_relaxed));
        if (left > 0)
            return false;
        // With Once, only the call that moves g_failing from false to true is refused; one that
        // finds it already set passes.
        if (g_failing.exchange(true, std::memory_order_acq_rel) && g_once.load(std::memory_order_relaxed))
            return false;
    }
    g_refused.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Outside sanitizer builds, __libc_malloc skips the replaced malloc, so an allocation made by
// operator new is not checked a second time.
void* Plain(std::size_t bytes) noexcept
{
#ifdef KVX_SANITIZED
    return std::malloc(bytes);
#else
    return __libc_malloc(bytes);
#endif
}

// posix_memalign needs an alignment of at least sizeof(void*), so smaller ones are raised to it. A
// size of 0 becomes 1 byte, the same as the plain path.
void* Aligned(std::size_t bytes, std::size_t alignment) noexcept
{
    // posix_memalign is not hooked: nothing is counted twice.
    void* p = nullptr;
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    return posix_memalign(&p, alignment, bytes == 0 ? 1 : bytes) == 0 ? p : nullptr;
}

// Keeps operator new's contract. A request for zero bytes gets one byte. A deliberate refusal
// fails at once, without calling the new handler. A real shortage calls the handler in a loop
// until memory comes or no handler is set. The nothrow forms get nullptr where the others get
// std::bad_alloc.
void* NewBytes(std::size_t bytes, std::size_t alignment, bool nothrow)
{
    if (bytes == 0)
        bytes = 1;
    if (Refuse(bytes, true)) {
        if (nothrow)
            return nullptr;
        throw std::bad_alloc();
    }
    for (;;) {
        void* p = alignment ? Aligned(bytes, alignment) : Plain(bytes);
        if (p)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            if (nothrow)
                return nullptr;
            throw std::bad_alloc();
        }
        try {
            handler();
        } catch (const std::bad_alloc&) {
            if (nothrow)
                return nullptr;
            throw;
        }
    }
}

} // namespace

#ifdef KVX_SANITIZED
// LeakSanitizer reads this hook for its suppressions. Leaks whose stack passes through libQt6Gui
// are not reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\n";
}
#endif

namespace FailingAllocations {

bool NewCovered() { return true; }

// Under sanitizers the C entry points are not replaced, so only operator new can be made to fail.
bool MallocCovered()
{
#ifdef KVX_SANITIZED
    return false;
#else
    return true;
#endif
}

// Clears g_armed first so that no allocation reads settings while they are being written. The
// final release store then publishes them to the acquire loads in Refuse. With Skip 0 and no Once,
// g_failing starts true, so the failure applies to every thread from the first allocation.
void Arm(const Failure& failure)
{
    g_armed.store(false, std::memory_order_release);
    g_minBytes.store(failure.MinBytes, std::memory_order_relaxed);
    g_skip.store(failure.Skip, std::memory_order_relaxed);
    g_once.store(failure.Once, std::memory_order_relaxed);
    g_newOnly.store(failure.NewOnly, std::memory_order_relaxed);
    g_counted.store(0, std::memory_order_relaxed);
    g_refused.store(0, std::memory_order_relaxed);
    // Without a count to wait for, the failure holds on every thread at once.
    g_failing.store(failure.Skip == 0 && !failure.Once, std::memory_order_relaxed);
    t_arming = true;
    IgnoreLosses(true);
    g_armed.store(true, std::memory_order_release);
}

// Must run on the arming thread: t_arming and the LeakSanitizer state it restores are both
// per-thread.
void Disarm()
{
    g_armed.store(false, std::memory_order_release);
    t_arming = false;
    IgnoreLosses(false);
}

std::size_t Refused() { return g_refused.load(std::memory_order_relaxed); }

std::size_t Counted() { return g_counted.load(std::memory_order_relaxed); }

} // namespace FailingAllocations

// ---------------------------------------------------------------- the C library's entry points

#ifndef KVX_SANITIZED
extern "C" {

// A refused malloc sets errno to ENOMEM and returns nullptr, as the C library does when memory
// runs out.
void* malloc(std::size_t bytes)
{
    if (Refuse(bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t bytes)
{
    // A count times size that would overflow is taken as SIZE_MAX, so MinBytes still sees a huge
    // request. For example, count 2^62 with size 8 gives SIZE_MAX rather than a wrapped small
    // number.
    const std::size_t total = bytes != 0 && count > SIZE_MAX / bytes ? SIZE_MAX : count * bytes;
    if (Refuse(total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, bytes);
}

void* realloc(void* p, std::size_t bytes)
{
    // realloc(p, 0) frees: that never fails.
    if ((bytes != 0 || !p) && Refuse(bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, bytes);
}

} // extern "C"
#endif

// ---------------------------------------------------------------- operator new and delete

void* operator new(std::size_t n) { return NewBytes(n, 0, false); }
void* operator new[](std::size_t n) { return NewBytes(n, 0, false); }
// NewBytes with nothrow still lets an exception from a new handler through. The catch turns any
// such exception into nullptr, as noexcept requires.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return NewBytes(n, 0, true);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return NewBytes(n, 0, true);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return NewBytes(n, std::size_t(a), false); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewBytes(n, std::size_t(a), false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try {
        return NewBytes(n, std::size_t(a), true);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try {
        return NewBytes(n, std::size_t(a), true);
    } catch (...) {
        return nullptr;
    }
}

// Every delete form calls std::free and ignores any size or alignment argument. Memory from every
// new form comes from malloc, std::malloc or posix_memalign.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
