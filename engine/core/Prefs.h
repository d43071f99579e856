#pragma once
// Persistent key-value preferences (strings and integers), one JSON file in
// the data directory. Save writes a temporary file, syncs it, renames it over
// the old one and syncs the directory, so a crash at any moment leaves either
// the old or the new file, never a broken or missing one.
#include <filesystem>
#include <string>
#include <string_view>

namespace zk {

class Prefs {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes to disk now; false (and an error log) if the write failed.
    static bool Save();
    /// Forgets the in-memory state; the next access reads the file again.
    static void Reload();
    static std::filesystem::path filePath();
};

}  // namespace zk
