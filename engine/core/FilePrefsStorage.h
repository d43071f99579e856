#pragma once
// Preferences in one file (prefs.json in the data folder), replaced whole
// through AtomicFile. Damaged text is kept as "<file>.bad-<UTC time>".
#include <filesystem>

#include "engine/core/PrefsStorage.h"

namespace zk {

class FilePrefsStorage : public PrefsStorage {
public:
    explicit FilePrefsStorage(std::filesystem::path file) : file_(std::move(file)) {}

    /// Files larger than this are not preferences; they are refused unread.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    /// Also removes the temporary files a crashed write left beside the file.
    ReadResult Read(std::string& text, std::string& error) override;
    bool Write(std::string_view text, std::string& error) override;
    std::string KeepAside(std::string_view text, std::string& error) override;
    std::string name() const override { return file_.string(); }

private:
    void RemoveStaleTemporaries() const;

    std::filesystem::path file_;
};

}  // namespace zk
