#pragma once
// For tests of files the game may not read or write: permissions bind everyone but root, so a test
// run as root drops to an ordinary user in a child process first (a death test: it ends there).
#include <unistd.h>

#include <filesystem>

namespace test {

constexpr uid_t kNobody = 65534;

// Hands `path` to the user a child of the test will run as (nothing to do unless run as root).
inline void HandToUnprivileged(const std::filesystem::path& path) {
    if (::geteuid() == 0) (void)::chown(path.c_str(), kNobody, kNobody);
}

// In the child: become that user; false when that failed.
inline bool DropPrivileges() {
    if (::geteuid() != 0) return true;
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace test
