#include "drawing/ParallelRun.h"

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

int PaintThreads()
{
    // Threads beyond the CPUs the process may use (taskset, a container's
    // share) only take turns on them, and each band costs its own setup.
    unsigned n = 0;
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        n = unsigned(CPU_COUNT(&set));
#endif
    if (n == 0)
        n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 16u));
}

WorkCrew::WorkCrew(int helpers, ThreadStart start) : m_helpers(std::max(helpers, 0)), m_start(std::move(start))
{
    if (!m_start)
        m_start = StartThread;
}

WorkCrew::~WorkCrew()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void WorkCrew::work()
{
    // Tasks are taken one at a time under the lock: a task is a band or a
    // part of thousands of elements, far longer than the taking.
    std::unique_lock<std::mutex> guard(m_lock);
    while (m_next < m_count) {
        const int i = m_next++;
        guard.unlock();
        try {
            (*m_task)(i);
        } catch (...) {
            guard.lock();
            if (!m_failure)
                m_failure = std::current_exception();
            continue;
        }
        guard.lock();
    }
}

void WorkCrew::help()
{
    unsigned seen = 0;
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_stop || m_job != seen; });
        if (m_stop)
            return;
        seen = m_job;
        ++m_busy;
        guard.unlock();
        work();
        guard.lock();
        if (--m_busy == 0)
            m_done.notify_all();
    }
}

void WorkCrew::startHelpers(int wanted)
{
    // Before any job is published: a start that fails leaves no helper inside
    // a job whose caller has gone. The job is then shared by those running.
    try {
        m_threads.reserve(std::size_t(std::max(wanted, 0)));
        while (int(m_threads.size()) < wanted)
            m_threads.push_back(m_start([this] { help(); }));
    } catch (...) {
    }
}

void WorkCrew::run(int count, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    startHelpers(std::min(m_helpers, count - 1));
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_task = &task;
        m_count = count;
        m_next = 0;
        m_failure = nullptr;
        ++m_job;
    }
    if (!m_threads.empty())
        m_wake.notify_all();
    work();
    std::unique_lock<std::mutex> guard(m_lock);
    // A helper that wakes after the tasks were all taken finds none and
    // leaves the job at once; none may still be inside it when this returns.
    m_done.wait(guard, [&] { return m_busy == 0; });
    m_count = 0;
    m_task = nullptr;
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void RunInParts(WorkCrew* crew, std::size_t count, std::size_t part,
                const std::function<void(std::size_t, std::size_t)>& f)
{
    const std::size_t parts = (count + part - 1) / part;
    if (!crew || parts < 2) {
        f(0, count);
        return;
    }
    crew->run(int(parts), [&](int k) {
        const std::size_t from = std::size_t(k) * part;
        f(from, std::min(from + part, count));
    });
}
