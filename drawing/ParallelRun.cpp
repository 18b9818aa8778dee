#include "drawing/ParallelRun.h"

#include <algorithm>
#include <utility>

int PaintThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 16u));
}

WorkCrew::WorkCrew(int helpers) : m_helpers(std::max(helpers, 0)) {}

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

void WorkCrew::run(int count, const std::function<void(int)>& task)
{
    if (count <= 0)
        return;
    const int wanted = std::min(m_helpers, count - 1);
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_task = &task;
        m_count = count;
        m_next = 0;
        m_failure = nullptr;
        ++m_job;
    }
    while (int(m_threads.size()) < wanted)
        m_threads.emplace_back([this] { help(); });
    if (wanted > 0)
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
