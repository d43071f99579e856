#pragma once
// Where Prefs keeps its text: the seam between the preferences and the
// device's storage (a file on desktop; another store can stand in, e.g. a
// browser's). Prefs decides what is damaged and what may be overwritten;
// the storage only reads, writes and keeps copies.
#include <string>
#include <string_view>

namespace zk {

class PrefsStorage {
public:
    enum class ReadResult { Ok, Missing, Failed };

    virtual ~PrefsStorage() = default;
    /// The whole stored text. Missing: nothing stored yet (a first run).
    /// Failed: something is stored but could not be read (`error` says why).
    virtual ReadResult Read(std::string& text, std::string& error) = 0;
    /// Replaces the stored text at once and durably; false with `error` set.
    virtual bool Write(std::string_view text, std::string& error) = 0;
    /// Keeps `text` under a new name beside the store (a damaged record kept
    /// for the player); returns that name, or empty with `error` set.
    virtual std::string KeepAside(std::string_view text, std::string& error) = 0;
    /// Names the store in messages.
    virtual std::string name() const = 0;
};

}  // namespace zk
