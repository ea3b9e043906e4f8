#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Runs independent tasks, each in a child process of its own, a few at a time. A task gets its index
// and returns its result as text; the child sends it back through a pipe. With one job the tasks run
// one after another in this process instead. Results come back in task order either way.
class ProcessPool {
public:
    struct Result {
        bool ok = false;  // the task ran to its end (its process did not die)
        std::string text;
    };
    using Task = std::function<std::string(int index)>;
    using Done = std::function<void(int index, const Result& result)>;

    // `done` (may be empty) is told of each task as it finishes, in the order they finish.
    static std::vector<Result> Run(int count, int jobs, const Task& task, const Done& done = {});
    // The number of cores, at least 1.
    static int DefaultJobs();
};

}  // namespace engine
