/*
 * Runs indexed tasks in a plain loop or in forked children, and collects their text by index. The
 * parent tops up its children to the job limit, then sleeps in poll until a pipe has data or
 * closes. A closed pipe marks the end of a task: only then is the child reaped and its result
 * filled in and reported.
 */
#include "engine/platform/ProcessPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace engine {
namespace {

struct Running {
    int index = -1;
    pid_t pid = -1;
    int fd = -1;
    std::string text;
};

// A pipe may accept only part of a long text, so the loop goes on from the first unsent byte.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Start(int index, const ProcessPool::Task& task, Running& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    // Whatever this process has buffered must not be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        const bool sent = WriteAll(pipeFds[1], task(index));
        close(pipeFds[1]);
        // _exit skips the stdio flush and the exit handlers copied from the parent, so the task's
        // own output has to be flushed here.
        std::fflush(nullptr);
        _exit(sent ? 0 : 1);
    }
    // Without this the parent's copy of the write end would keep the pipe open, and the read that
    // signals the end would never come. Later children would inherit it too.
    close(pipeFds[1]);
    out = {index, pid, pipeFds[0], {}};
    return true;
}

// Reads what the child has sent; true once it has closed its end.
bool ReadSome(Running& r) {
    char buffer[65536];
    const ssize_t n = read(r.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n > 0) {
        r.text.append(buffer, static_cast<size_t>(n));
        return false;
    }
    return true;
}

}  // namespace

int ProcessPool::DefaultJobs() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

std::vector<ProcessPool::Result> ProcessPool::Run(int count, int jobs, const Task& task, const Done& done) {
    std::vector<Result> results(static_cast<size_t>(std::max(count, 0)));
    if (jobs <= 1) {
        for (int i = 0; i < count; ++i) {
            results[static_cast<size_t>(i)] = {true, task(i)};
            if (done) done(i, results[static_cast<size_t>(i)]);
        }
        return results;
    }

    std::vector<Running> running;
    int next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            Running r;
            if (Start(next, task, r)) {
                running.push_back(std::move(r));
            } else {
                // No process to spare: run it here.
                results[static_cast<size_t>(next)] = {true, task(next)};
                if (done) done(next, results[static_cast<size_t>(next)]);
            }
            ++next;
        }
        // Reached with nothing running only when the last tasks ran in this process; the outer
        // condition then ends the loop.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        // After EINTR every revents is still 0, so the scan below skips all entries and the loop
        // polls again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        // Goes backwards because erasing entry i shifts only later ones, which are already
        // handled, so fds[i] still matches running[i].
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Running& r = running[i];
            if (!ReadSome(r)) continue;
            close(r.fd);
            int status = 0;
            while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            Result& result = results[static_cast<size_t>(r.index)];
            // A child killed by a signal, or one that could not send its text, gives false;
            // whatever arrived is still kept.
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            result.text = std::move(r.text);
            if (done) done(r.index, result);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return results;
}

}  // namespace engine
