#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace zk {

namespace {
struct Store {
    bool loaded = false;
    nlohmann::ordered_json strings = nlohmann::ordered_json::object();
    nlohmann::ordered_json ints = nlohmann::ordered_json::object();
};

Store& S() {
    static Store s;
    if (!s.loaded) {
        s.loaded = true;
        std::ifstream in(Prefs::filePath());
        if (in) {
            auto doc = nlohmann::ordered_json::parse(in, nullptr, false);
            if (doc.is_object()) {
                if (doc.contains("strings") && doc["strings"].is_object())
                    s.strings = doc["strings"];
                if (doc.contains("ints") && doc["ints"].is_object()) s.ints = doc["ints"];
            } else {
                Log::Error("[Prefs.Load] unreadable preferences file, starting empty");
            }
        }
    }
    return s;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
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
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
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
    S().strings = nlohmann::ordered_json::object();
    S().ints = nlohmann::ordered_json::object();
}

bool Prefs::Save() {
    nlohmann::ordered_json doc;
    doc["strings"] = S().strings;
    doc["ints"] = S().ints;
    std::string data = doc.dump(1);
    std::filesystem::path file = filePath();
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("[Prefs.Save] cannot write " + tmp.string());
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        Log::Error("[Prefs.Save] failed to store " + file.string());
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void Prefs::Reload() {
    S() = Store{};
}

}  // namespace zk
