#pragma once
// What the benchmarks that take a ratio in turns share: a twin of the
// program, forked at start before anything is set up, that holds the host
// without the extension and runs a batch when asked, while this process runs
// the same batch with it; both kept on one processor, and the figures taken
// as medians of the turns.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace twinbench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/// Keeps the calling process on one processor.
inline void pinTo(int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ::sched_setaffinity(0, sizeof one, &one);
}

/// Pins the process to the processor it runs on for the scope's life and
/// gives the old mask back at its end. Both sides of a turn stay there: they
/// take turns, so neither waits for the other, and on different processors
/// they would meet different load and caches.
class ProcessorPin {
public:
    ProcessorPin() : m_hadMask(::sched_getaffinity(0, sizeof m_before, &m_before) == 0), m_cpu(::sched_getcpu()) {
        if (m_cpu >= 0) pinTo(m_cpu);
    }
    ~ProcessorPin() {
        if (m_hadMask) ::sched_setaffinity(0, sizeof m_before, &m_before);
    }
    ProcessorPin(const ProcessorPin&) = delete;
    ProcessorPin& operator=(const ProcessorPin&) = delete;
    /// The processor pinned to, or -1 when it could not be told.
    int cpu() const { return m_cpu; }

private:
    cpu_set_t m_before;
    bool m_hadMask;
    int m_cpu;
};

inline bool readAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

inline bool writeAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

/// What the twin is asked: to move to a processor first (when `cpu` is not
/// negative), then to run a batch of `count`; a count of 0 ends it.
struct TwinCommand {
    uint32_t count = 0;
    int32_t cpu = -1;
};

/// The forked twin and the pipes to it. It answers each command with one
/// `Answer`; a zero count or the pipe closing ends it.
template <class Answer>
class TwinProcess {
public:
    /// Forks the twin; call it first thing, while the process has one thread
    /// and nothing of the platform is set up. In the twin, `serve` runs each
    /// batch and `finish` runs once before it exits; nothing of the
    /// parent's (the benchmark library, static objects) is torn down there.
    void start(std::function<Answer(uint32_t count)> serve, std::function<void()> finish) {
        int toTwin[2], fromTwin[2];
        if (::pipe(toTwin) != 0) return;
        if (::pipe(fromTwin) != 0) {
            ::close(toTwin[0]);
            ::close(toTwin[1]);
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(toTwin[1]);
            ::close(fromTwin[0]);
            serveAsTwin(toTwin[0], fromTwin[1], serve, finish);
        }
        ::close(toTwin[0]);
        ::close(fromTwin[1]);
        if (pid < 0) {
            ::close(toTwin[1]);
            ::close(fromTwin[0]);
            return;
        }
        m_pid = pid;
        m_commands = toTwin[1];
        m_answers = fromTwin[0];
    }

    void stop() {
        if (m_pid < 0) return;
        const TwinCommand quit;
        writeAll(m_commands, &quit, sizeof quit);
        ::close(m_commands);
        ::close(m_answers);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_commands = m_answers = -1;
    }

    /// The twin's answer to a batch of `count`, or false when there is no
    /// twin or it stopped answering.
    bool ask(uint32_t count, int cpu, Answer* answer) {
        const TwinCommand command{count, cpu};
        return m_pid >= 0 && writeAll(m_commands, &command, sizeof command) &&
               readAll(m_answers, answer, sizeof *answer);
    }

private:
    [[noreturn]] static void serveAsTwin(int commands, int answers, const std::function<Answer(uint32_t)>& serve,
                                         const std::function<void()>& finish) {
        TwinCommand command;
        while (readAll(commands, &command, sizeof command) && command.count > 0) {
            if (command.cpu >= 0) pinTo(command.cpu);
            const Answer answer = serve(command.count);
            if (!writeAll(answers, &answer, sizeof answer)) break;
        }
        if (finish) finish();
        ::_exit(0);
    }

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_answers = -1;
};

} // namespace twinbench
