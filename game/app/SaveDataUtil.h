#pragma once
// The save store: plain records to JSON text and back, kept under a key in
// zk::Prefs (engine core). A record lists its persisted fields once, in
// declaration order:
//   template <class V> void Fields(V& v) { v("level", level); v("sound", sound); ... }
// Field types: bool, 32-bit int, float, std::string, std::vector<std::string>
// (anything nlohmann-json converts). Keys keep that order in the text.
// Reading builds the record with its construction values and lets each key
// present overwrite its field; missing keys keep the construction value and
// unknown keys are ignored.
#include <charconv>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace zarvik {

class SaveDataUtil {
public:
    template <class T>
    static nlohmann::ordered_json ToJson(T& data) {
        Writer writer;
        data.Fields(writer);
        return std::move(writer.json);
    }

    /// Overwrites the fields whose keys are present; throws nlohmann::json
    /// exceptions when a value has the wrong type or `json` is no object.
    template <class T>
    static void FromJson(const nlohmann::ordered_json& json, T& data) {
        if (!json.is_object()) throw std::invalid_argument("record is not a JSON object");
        Reader reader{json};
        data.Fields(reader);
    }

    /// Stores the record's JSON text under `key` and flushes to disk at once.
    template <class T>
    static void Save(std::string_view key, T& data) {
        zk::Prefs::SetString(key, ToJson(data).dump());
        zk::Prefs::Save();
    }

    /// The record stored under `key`; null when there is none or the text is
    /// unreadable (logged in every build).
    template <class T>
    static std::unique_ptr<T> Load(std::string_view key) {
        std::string text = zk::Prefs::GetString(key, "");
        if (text.empty()) return nullptr;
        try {
            auto record = std::make_unique<T>();
            FromJson(nlohmann::ordered_json::parse(text), *record);
            return record;
        } catch (const std::exception&) {
            zk::Log::Error("UserDataの読み込みに失敗しました");
            return nullptr;
        }
    }

private:
    struct Writer {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        template <class F>
        void operator()(const char* name, const F& field) {
            if constexpr (std::is_same_v<F, float>) {
                json[name] = ShortestDouble(field);
            } else {
                json[name] = field;
            }
        }
    };

    struct Reader {
        const nlohmann::ordered_json& json;
        template <class F>
        void operator()(const char* name, F& field) {
            auto it = json.find(name);
            if (it != json.end()) it->get_to(field);
        }
    };

    // A float written as a double would show its binary tail (0.6f as
    // 0.6000000238418579); the shortest text that reads back as the same
    // float keeps the record as people would write it.
    static double ShortestDouble(float value) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
        *result.ptr = '\0';
        return std::strtod(buffer, nullptr);
    }
};

}  // namespace zarvik
