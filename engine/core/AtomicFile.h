#pragma once
// Whole-file writes that a crash cannot tear and a planted link cannot
// redirect. The data goes to a fresh temporary file next to the target,
// created exclusively (an existing file or link of that name is never opened,
// let alone followed), is synced, and is renamed over the target (a link at
// the target is replaced, not followed); the directory is synced last so the
// rename itself survives a power cut.
#include <filesystem>
#include <string>
#include <string_view>

namespace zk {

class AtomicFile {
public:
    /// Replaces `file` with `data`; false with `error` set when it failed
    /// (the old file is then untouched).
    static bool Write(const std::filesystem::path& file, std::string_view data, std::string& error);
    /// Writes `data` to a new file `stem` + `suffix` that did not exist
    /// before (adding "-2", "-3"... until a name is free); returns that path,
    /// or an empty path with `error` set.
    static std::filesystem::path WriteNew(const std::filesystem::path& stem,
                                          std::string_view suffix, std::string_view data,
                                          std::string& error);
    /// The prefix of the temporary files Write leaves behind after a crash.
    static std::string TempPrefix(const std::filesystem::path& file);
};

}  // namespace zk
