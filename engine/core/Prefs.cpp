/*
 * Keeps the preferences in one in-memory store that is filled from the storage on first access
 * through S(). Reads and changes touch only that store; nothing reaches the storage until Save. A
 * key lives in either the strings or the integers, since setting one kind erases the other. If the
 * stored text could not be read, or was damaged and could not be copied aside, the store stays
 * usable but Save refuses until a reload.
 */
#include "engine/core/Prefs.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FieldTable.h"
#include "engine/core/FilePrefsStorage.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace zk {

namespace {

using OrderedJson = nlohmann::ordered_json;

struct Store {
    bool loaded = false;
    bool writable = true;  // false after a read failure other than "no file"
    bool refusalLogged = false;
    std::string loadedText;  // as read, for KeepLoadedCopy
    OrderedJson strings = OrderedJson::object();
    OrderedJson ints = OrderedJson::object();
};

std::unique_ptr<PrefsStorage>& CustomStorage() {
    static std::unique_ptr<PrefsStorage> storage;
    return storage;
}

// The storage in use: the custom one, else the file in the data folder.
PrefsStorage& Storage() {
    static std::unique_ptr<FilePrefsStorage> file;
    if (CustomStorage()) return *CustomStorage();
    // The path is compared on each call, so a data folder set later gets a new storage object.
    if (!file || file->name() != Prefs::filePath().string())
        file = std::make_unique<FilePrefsStorage>(Prefs::filePath());
    return *file;
}

Store& Raw() {
    static Store s;
    return s;
}

// Parses the stored text into `s`; returns why it is damaged, or empty.
std::string Parse(const std::string& text, Store& s) {
    // Checked on the raw text, before the parser builds anything from it.
    if (json::NestingDepth(text) > json::kMaxDepth) return "nested too deep";
    // With exceptions off, bad text yields a discarded value instead of a throw.
    OrderedJson doc = OrderedJson::parse(text, nullptr, false);
    if (doc.is_discarded()) return "not JSON";
    if (!doc.is_object()) return "not a JSON object";
    std::string damage;
    for (auto [key, slot] : {std::pair{"strings", &s.strings}, std::pair{"ints", &s.ints}}) {
        auto it = doc.find(key);
        // A part that is absent is no damage and stays an empty object. With "strings" an object
        // and "ints" the number 5, the strings are kept and only "ints" is reported.
        if (it == doc.end()) continue;
        if (it->is_object())
            *slot = std::move(*it);
        else
            damage = std::string("\"") + key + "\" is not an object";
    }
    return damage;
}

void Load(Store& s) {
    // Set before reading, so a failed load is not tried and logged again on each access.
    s.loaded = true;
    PrefsStorage& storage = Storage();
    std::string error;
    switch (storage.Read(s.loadedText, error)) {
        case PrefsStorage::ReadResult::Missing:
            return;
        case PrefsStorage::ReadResult::Failed:
            s.writable = false;
            Log::Error("[Prefs.Load] cannot read " + storage.name() + " (" + error +
                       "); it is left as it is and nothing is saved in this run");
            return;
        case PrefsStorage::ReadResult::Ok:
            break;
    }
    std::string damage = Parse(s.loadedText, s);
    if (damage.empty()) return;
    // The copy must exist before saving stays allowed, because the next Save replaces the damaged
    // text.
    std::string kept = storage.KeepAside(s.loadedText, error);
    if (kept.empty()) {
        s.writable = false;
        Log::Error("[Prefs.Load] " + storage.name() + " is damaged (" + damage +
                   ") and no copy could be kept (" + error + "); nothing is saved in this run");
        return;
    }
    Log::Error("[Prefs.Load] " + storage.name() + " is damaged (" + damage + "); kept as " + kept +
               ", continuing with what could be read");
}

Store& S() {
    Store& s = Raw();
    if (!s.loaded) Load(s);
    return s;
}

}  // namespace

std::filesystem::path Prefs::filePath() {
    return Paths::dataDir() / "prefs.json";
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    auto& j = S().strings;
    auto it = j.find(std::string(key));
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    S().ints.erase(std::string(key));
    S().strings[std::string(key)] = std::string(value);
}

int Prefs::GetInt(std::string_view key, int fallback) {
    auto& j = S().ints;
    auto it = j.find(std::string(key));
    if (it == j.end() || !it->is_number_integer()) return fallback;
    // Stored numbers beyond an int are damage, not a value to wrap around.
    if (it->is_number_unsigned())
        return it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                   ? static_cast<int>(it->get<uint64_t>())
                   : fallback;
    auto v = it->get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
               ? static_cast<int>(v)
               : fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    S().strings.erase(std::string(key));
    S().ints[std::string(key)] = value;
}

bool Prefs::HasKey(std::string_view key) {
    return S().strings.contains(std::string(key)) || S().ints.contains(std::string(key));
}

void Prefs::DeleteKey(std::string_view key) {
    S().strings.erase(std::string(key));
    S().ints.erase(std::string(key));
}

void Prefs::DeleteAll() {
    S().strings = OrderedJson::object();
    S().ints = OrderedJson::object();
}

bool Prefs::Save() {
    // S() comes first, as the load it may trigger decides whether the store is writable.
    Store& s = S();
    PrefsStorage& storage = Storage();
    if (!s.writable) {
        // Logged once: the load already said why.
        if (!s.refusalLogged)
            Log::Error("[Prefs.Save] not saving over " + storage.name() +
                       ", which could not be read at start");
        s.refusalLogged = true;
        return false;
    }
    // Built anew from the two parts, so a further top-level part would have to be added here and
    // in Parse.
    OrderedJson doc;
    doc["strings"] = s.strings;
    doc["ints"] = s.ints;
    std::string error;
    if (!storage.Write(doc.dump(1), error)) {
        Log::Error("[Prefs.Save] failed to store " + storage.name() + ": " + error);
        return false;
    }
    return true;
}

void Prefs::Reload() {
    // Also resets writable and the logged-once flag, and drops changes that were not saved. The
    // storage is not read until the next access.
    Raw() = Store{};
}

std::string Prefs::KeepLoadedCopy(std::string_view reason) {
    Store& s = S();
    // Empty when nothing was stored or an earlier call already used up the text.
    if (s.loadedText.empty()) return {};
    std::string error;
    std::string kept = Storage().KeepAside(s.loadedText, error);
    if (kept.empty())
        Log::Error("[Prefs.KeepLoadedCopy] " + std::string(reason) + "; no copy could be kept (" +
                   error + ")");
    else
        Log::Error("[Prefs.KeepLoadedCopy] " + std::string(reason) +
                   "; the stored text is kept as " + kept);
    s.loadedText.clear();  // one copy per load is enough
    return kept;
}

bool Prefs::writable() {
    return S().writable;
}

void Prefs::SetStorage(std::unique_ptr<PrefsStorage> storage) {
    CustomStorage() = std::move(storage);
    // Without this, values loaded from the old storage would be saved into the new one.
    Reload();
}

}  // namespace zk
