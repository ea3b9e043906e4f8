#include "engine/platform/FileWriter.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Storage.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
constexpr bool kOwnThread = false;  // a browser page has no threads here: writes are made on the caller's
#else
constexpr bool kOwnThread = true;
#endif

// The pause before the next try of a write that failed `failures` times in a row.
Clock::duration RetryPause(int failures) {
    const int doublings = std::clamp(failures - 1, 0, 5);
    return std::min<Clock::duration>(std::chrono::seconds(1 << doublings), std::chrono::seconds(30));
}

class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            for (Job& job : pending) job.due = Clock::now();  // one last try of each before the end
        }
        Pump();
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Queue(const std::filesystem::path& file, std::function<std::string()> makeText, bool remakeFolder) {
        Report();  // earlier outcomes: this write's own can only show at a later call
        {
            std::lock_guard lock(mutex);
            if (kOwnThread && !thread.joinable()) thread = std::thread([this] { Run(); });
            auto it = std::find_if(pending.begin(), pending.end(), [&](const Job& j) { return j.file == file; });
            if (it != pending.end()) {
                it->makeText = std::move(makeText);  // a failing file keeps its pause
            } else {
                pending.push_back({file, std::move(makeText), remakeFolder, 0, Clock::now()});
            }
        }
        Pump();
        wake.notify_all();
    }

    // Without a thread of its own: makes the writes that are due now, on the calling thread.
    void Pump() {
        if (kOwnThread) return;
        std::unique_lock lock(mutex);
        for (;;) {
            auto next = std::min_element(pending.begin(), pending.end(),
                                         [](const Job& a, const Job& b) { return a.due < b.due; });
            if (next == pending.end() || next->due > Clock::now()) return;
            WriteOne(lock, next);  // a failure waits at least a second: this ends
        }
    }

    bool Wait() {
        Pump();
        bool anyFailing = false;
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [this] { return !busy && !AnyDue(); });
            anyFailing = std::any_of(pending.begin(), pending.end(), [](const Job& j) { return j.failures > 0; });
        }
        return Report() && !anyFailing;
    }

    bool RetryNow() {
        {
            std::lock_guard lock(mutex);
            for (Job& job : pending) job.due = Clock::now();
        }
        wake.notify_all();
        return Wait();
    }

    // Passes on the outcomes found so far; true when none was a failure.
    bool Report() {
        {
            std::lock_guard lock(mutex);
            reported.swap(outcomes);
        }
        bool allWritten = true;
        for (const Outcome& o : reported) {
            Storage::NoteWrite(o.file, o.ok, o.why);
            allWritten = allWritten && o.ok;
        }
        reported.clear();
        return allWritten;
    }

private:
    struct Job {
        std::filesystem::path file;
        std::function<std::string()> makeText;
        bool remakeFolder = false;
        int failures = 0;  // in a row
        Clock::time_point due;
    };
    struct Outcome {
        std::filesystem::path file;
        bool ok = false;
        std::string why;
    };

    bool AnyDue() const {
        const auto now = Clock::now();
        return std::any_of(pending.begin(), pending.end(), [&](const Job& j) { return j.due <= now; });
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (pending.empty()) {
                if (stopping) return;
                wake.wait(lock);
                continue;
            }
            auto next = std::min_element(pending.begin(), pending.end(),
                                         [](const Job& a, const Job& b) { return a.due < b.due; });
            if (next->due > Clock::now()) {
                wake.wait_until(lock, next->due);
                continue;
            }
            WriteOne(lock, next);
        }
    }

    // Writes one job (the lock is held on entry and on return, not during the write); a failed one
    // waits for its next try.
    void WriteOne(std::unique_lock<std::mutex>& lock, std::vector<Job>::iterator next) {
        {
            Job job = std::move(*next);
            pending.erase(next);
            busy = true;
            lock.unlock();
            std::string error;
            bool ok = false;
            try {
                ok = Storage::TryWriteText(job.file, job.makeText(), error, job.remakeFolder);
            } catch (const std::exception& e) {
                error = std::string("its text could not be made: ") + e.what();
            }
            lock.lock();
            busy = false;
            outcomes.push_back({job.file, ok, std::move(error)});
            if (!ok) {
                const int failures = job.failures + 1;
                const Clock::time_point due = Clock::now() + RetryPause(failures);
                auto newer = std::find_if(pending.begin(), pending.end(), [&](const Job& j) { return j.file == job.file; });
                std::error_code ec;
                if (newer != pending.end()) {  // a newer text came meanwhile: it waits out the pause
                    newer->failures = failures;
                    newer->due = std::max(newer->due, due);
                } else if (!stopping && (job.remakeFolder || std::filesystem::is_directory(job.file.parent_path(), ec))) {
                    job.failures = failures;  // (a folder that is gone for good has nothing to try again into)
                    job.due = due;
                    pending.push_back(std::move(job));
                }
            }
            done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<Job> pending;
    std::vector<Outcome> outcomes, reported;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

// A child made by fork() has none of its parent's threads: it gets a writer of its own, and the copy
// of the parent's is left alone (never destroyed, as its thread is not there to join). A fork is
// noticed by a count the child's fork handler raises, so the frame's poll makes no system call.
int forksSeen = 0;

struct Owner {
    Writer* writer = nullptr;
    pid_t pid = 0;
    int forks = 0;  // forksSeen when the writer was made
    ~Owner() {
        if (pid == ::getpid()) delete writer;  // at exit: what is handed over still lands
    }
};

Writer& TheWriter() {
    static Owner owner;
    static const bool watchingForks = [] {
        return ::pthread_atfork(nullptr, nullptr, [] { ++forksSeen; }) == 0;
    }();
    if (!owner.writer || owner.forks != forksSeen || (!watchingForks && owner.pid != ::getpid())) {
        owner.writer = new Writer;
        owner.pid = ::getpid();
        owner.forks = forksSeen;
    }
    return *owner.writer;
}

}  // namespace

void FileWriter::Queue(const std::filesystem::path& file, std::string text) {
    TheWriter().Queue(file, [text = std::move(text)] { return text; }, Storage::InDataFolder(file));
}

void FileWriter::Queue(const std::filesystem::path& file, std::function<std::string()> makeText) {
    TheWriter().Queue(file, std::move(makeText), Storage::InDataFolder(file));
}

bool FileWriter::Wait() { return TheWriter().Wait(); }

void FileWriter::Poll() {
    TheWriter().Pump();
    TheWriter().Report();
}

bool FileWriter::RetryNow() { return TheWriter().RetryNow(); }

}  // namespace engine
