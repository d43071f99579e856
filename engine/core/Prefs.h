#pragma once
// Persistent key-value preferences (strings and integers), one JSON text in
// the data folder (prefs.json), behind a PrefsStorage. Save replaces the text
// atomically, so a crash at any moment leaves either the old or the new one.
//
// Stored progress is never thrown away: text that cannot be parsed (or whose
// parts have the wrong shape) is kept aside as prefs.json.bad-<time>, with an
// error log, before anything new is written, and whatever could be read is
// kept; a file that exists but cannot be read (no permission, a folder, an
// I/O error) is never overwritten: the run keeps its preferences in memory.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class PrefsStorage;

class Prefs {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes to the storage now; false (and an error log) if the write
    /// failed or is refused because the stored text could not be read.
    static bool Save();
    /// Forgets the in-memory state; the next access reads the storage again.
    static void Reload();
    /// Keeps a copy of the stored text as it was loaded beside it (a record
    /// inside turned out damaged); returns its name, empty when none was made.
    static std::string KeepLoadedCopy(std::string_view reason);
    /// False while the stored text could not be read (saves are refused).
    static bool writable();
    static std::filesystem::path filePath();
    /// Replaces the storage (tests, other platforms); null restores the file
    /// in the data folder. Reloads.
    static void SetStorage(std::unique_ptr<PrefsStorage> storage);
};

}  // namespace zk
