#pragma once
// ShotFolder: where a test writes the pictures it checks. A fresh temporary
// folder (removed with the object), so two suites never share a path; with
// ZK_KEEP_SHOTS=DIR set, DIR/<prefix> instead, kept for looking at.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/TempDir.h"

namespace zk::test {

class ShotFolder {
public:
    explicit ShotFolder(const std::string& prefix) : temp_(prefix) {
        const char* keep = std::getenv("ZK_KEEP_SHOTS");
        if (!keep || !*keep) {
            path_ = temp_.path();
            return;
        }
        path_ = std::filesystem::path(keep) / prefix;
        std::error_code ignored;
        std::filesystem::create_directories(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    /// A file in the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    TempDir temp_;
    std::filesystem::path path_;
};

}  // namespace zk::test
