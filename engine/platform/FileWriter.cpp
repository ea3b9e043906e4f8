#include "engine/platform/FileWriter.h"

#include <unistd.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Storage.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kOwnThread = false;  // a browser page has no threads here: each text is written at once
#else
constexpr bool kOwnThread = true;
#endif

class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Queue(const std::filesystem::path& file, std::function<std::string()> makeText) {
        Report();  // earlier failures: this write's own can only show at a later call
        if (!kOwnThread) {
            Write({file, std::move(makeText)});
            return;
        }
        {
            std::lock_guard lock(mutex);
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
            bool replaced = false;
            for (Job& job : pending)
                if (job.file == file) {
                    job.makeText = std::move(makeText);
                    replaced = true;
                    break;
                }
            if (!replaced) pending.push_back({file, std::move(makeText)});
        }
        wake.notify_all();
    }

    bool Wait() {
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [this] { return pending.empty() && !busy; });
        }
        return Report();
    }

private:
    struct Job {
        std::filesystem::path file;
        std::function<std::string()> makeText;
    };

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !pending.empty(); });
            if (pending.empty()) return;  // stopping, nothing left
            Job job = std::move(pending.front());
            pending.erase(pending.begin());
            busy = true;
            lock.unlock();
            Write(std::move(job));
            lock.lock();
            busy = false;
            if (pending.empty()) done.notify_all();
        }
    }

    void Write(Job job) {
        std::string error;
        bool ok = false;
        try {
            ok = Storage::TryWriteText(job.file, job.makeText(), error);
        } catch (const std::exception& e) {
            error = std::string("its text could not be made: ") + e.what();
        }
        if (ok) return;
        std::lock_guard lock(mutex);
        failures.push_back({std::move(job.file), std::move(error)});
    }

    // Logs the failures found so far; true when there were none.
    bool Report() {
        std::vector<Failure> found;
        {
            std::lock_guard lock(mutex);
            found.swap(failures);
        }
        for (const Failure& f : found) Storage::WarnWriteFailed(f.file, f.why);
        return found.empty();
    }

    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<Job> pending;
    struct Failure {
        std::filesystem::path file;
        std::string why;
    };
    std::vector<Failure> failures;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

// A child made by fork() has none of its parent's threads: it gets a writer of its own, and the copy
// of the parent's is left alone (never destroyed, as its thread is not there to join).
struct Owner {
    Writer* writer = nullptr;
    pid_t pid = 0;
    ~Owner() {
        if (pid == ::getpid()) delete writer;  // at exit: what is handed over still lands
    }
};

Writer& TheWriter() {
    static Owner owner;
    if (!owner.writer || owner.pid != ::getpid()) {
        owner.writer = new Writer;
        owner.pid = ::getpid();
    }
    return *owner.writer;
}

}  // namespace

void FileWriter::Queue(const std::filesystem::path& file, std::string text) {
    TheWriter().Queue(file, [text = std::move(text)] { return text; });
}

void FileWriter::Queue(const std::filesystem::path& file, std::function<std::string()> makeText) {
    TheWriter().Queue(file, std::move(makeText));
}

bool FileWriter::Wait() { return TheWriter().Wait(); }

}  // namespace engine
