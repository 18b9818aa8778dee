#pragma once
// Measuring memory one case a process: the peak of a process is its own, so
// each case runs in a child of this program.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

inline double PeakMb()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Runs this program again with `args` after its own name; its exit code, 1
// when it could not be run or did not end normally.
inline int RunSelf(const char* self, std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>(self)};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The bare read an import is compared with: the file's bytes into fresh
// memory, 1 MB a read, as the reader takes them. Its time in seconds, -1 when
// the file could not be read whole.
inline double ReadBytesSeconds(const char* file)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = open(file, O_RDONLY);
    if (fd < 0)
        return -1;
    const off_t size = lseek(fd, 0, SEEK_END);
    lseek(fd, 0, SEEK_SET);
    std::unique_ptr<char[]> bytes(new char[std::size_t(size)]);
    off_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, bytes.get() + done, std::size_t(std::min<off_t>(size - done, 1 << 20)));
        if (n <= 0)
            break;
        done += n;
    }
    close(fd);
    bytes.reset();
    return done == size ? std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() : -1;
}
