#pragma once
// One running game per data folder. Two instances saving into one folder
// would overwrite each other's progress (the level would go down), so the
// second one is refused while the first holds the lock; the lock goes with
// the process, however it ends.
#include <filesystem>
#include <memory>
#include <string>

namespace zk {

class DataDirLock {
public:
    /// Holds the folder's lock, or null with `error` saying who holds it.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir,
                                                std::string& error);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zk
