#pragma once
// The save store: plain records to JSON text and back, kept under a key in
// zk::Prefs (engine core). A record lists its persisted fields once, in
// declaration order:
//   template <class V> void Fields(V& v) { v("level", level); v("sound", sound); ... }
// Field types: bool, 32-bit int, float, std::string, std::vector<std::string>
// (anything both nlohmann-json and the field table convert). Keys keep that
// order in the text.
// Reading builds the record with its construction values and lets each key
// present overwrite its field; missing keys keep the construction value and
// unknown keys are ignored. Reading goes through the engine's field table
// (the same typed readers as scene files): a value of the wrong type leaves
// its field at the construction value, is logged with its key, and the rest
// of the record is kept; the stored text is then kept aside by zk::Prefs so
// nothing the player had is lost.
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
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

    /// Overwrites the fields whose keys are present; false when `json` is no
    /// object or a value had the wrong type (that field is left, and logged).
    template <class T>
    static bool FromJson(const zk::Json& json, T& data, const std::string& source = "record") {
        zk::LoadContext ctx;
        ctx.source = source;
        zk::StructFieldTable<T>().Load(&data, json, ctx);
        return ctx.errors == 0;
    }

    /// Stores the record's JSON text under `key` and flushes to disk at once.
    template <class T>
    static void Save(std::string_view key, T& data) {
        zk::Prefs::SetString(key, ToJson(data).dump());
        zk::Prefs::Save();
    }

    /// The record stored under `key`; null when there is none or the text is
    /// no JSON object (logged in every build). A record with fields of the
    /// wrong type is returned with those fields at their construction values.
    template <class T>
    static std::unique_ptr<T> Load(std::string_view key) {
        std::string text = zk::Prefs::GetString(key, "");
        if (text.empty()) return nullptr;
        zk::Json json;
        std::string error;
        if (!zk::json::Parse(text, json, error) || !json.is_object()) {
            zk::Log::Error("UserDataの読み込みに失敗しました");
            zk::Prefs::KeepLoadedCopy(std::string(key) + " could not be read");
            return nullptr;
        }
        auto record = std::make_unique<T>();
        if (!FromJson(json, *record, std::string(key)))
            zk::Prefs::KeepLoadedCopy(std::string(key) + " had values of the wrong type");
        return record;
    }

private:
    struct Writer {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        template <class F>
        void operator()(const char* name, const F& field, zk::FieldRange = {}) {
            if constexpr (std::is_same_v<F, float>) {
                json[name] = ShortestDouble(field);
            } else {
                json[name] = field;
            }
        }
    };

    // A float written as a double would show its binary tail (0.6f as
    // 0.6000000238418579); the shortest text that reads back as the same
    // float keeps the record as people would write it.
    static double ShortestDouble(float value) {
        return std::strtod(zk::ShortestText(value).c_str(), nullptr);
    }
};

}  // namespace zarvik
