#pragma once
// TempDir: a fresh, uniquely named folder under the system's temporary
// folder, removed when the object goes. Tests that write files use one each,
// so two suites (or two runs of one) never share a path.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zk::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zk::test
