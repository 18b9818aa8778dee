#pragma once
// Work spread over the cores for one pass of painting. The crew's threads
// are started by its first spread-out job and stay for its later ones, so a
// redraw pays one thread start however many steps it spreads; they end with
// the crew, so nothing outlives the pass.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>
#include <mutex>
#include <thread>
#include <vector>

// Threads a redraw spreads over: one a core the process may run on (its
// CPU affinity, not the machine's count).
int PaintThreads();

class WorkCrew {
public:
    // How a helper thread is started; it may throw, as a start refused by the
    // system does (the user's thread limit reached).
    using ThreadStart = std::function<std::thread(std::function<void()>)>;
    static std::thread StartThread(std::function<void()> body) { return std::thread(std::move(body)); }

    // At most `helpers` threads besides the calling one.
    explicit WorkCrew(int helpers, ThreadStart start = StartThread);
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    // Runs task(0) .. task(count - 1), each once, on the calling thread and
    // the helpers; returns when every task has run. Helpers that cannot be
    // started leave their share to those running (at worst, to the calling
    // thread alone). The first exception a task throws is thrown here, after
    // the others ended.
    void run(int count, const std::function<void(int)>& task);

private:
    void startHelpers(int wanted);
    void help();
    void work();

    int m_helpers;
    ThreadStart m_start;
    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_task = nullptr;
    int m_count = 0;
    int m_next = 0;
    int m_busy = 0;          // helpers inside the present job
    unsigned m_job = 0;      // which job the helpers are to join
    bool m_stop = false;
    std::exception_ptr m_failure;
};

// f(from, to) over [0, count) in parts of `part` items, spread over the crew
// when there is one and more than one part; each item is in one part alone.
void RunInParts(WorkCrew* crew, std::size_t count, std::size_t part,
                const std::function<void(std::size_t, std::size_t)>& f);
