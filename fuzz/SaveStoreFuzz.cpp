// The stored preferences text as the game reads it at start: the user record
// is loaded, a level is cleared and saved, and what was saved must load back
// as the same record. The storage is in memory, so no file is touched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/PrefsStorage.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/SaveDataUtil.h"
#include "game/app/UserData.h"

namespace {

class MemoryStorage : public zk::PrefsStorage {
public:
    std::string text;
    bool present = true;
    ReadResult Read(std::string& out, std::string&) override {
        out = text;
        return present ? ReadResult::Ok : ReadResult::Missing;
    }
    bool Write(std::string_view t, std::string&) override {
        text = t;
        present = true;
        return true;
    }
    std::string KeepAside(std::string_view, std::string&) override { return "memory.bad"; }
    std::string name() const override { return "memory"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryStorage* storage = [] {
        zk::fuzz::QuietLogs();
        auto s = std::make_unique<MemoryStorage>();
        MemoryStorage* raw = s.get();
        zk::Prefs::SetStorage(std::move(s));
        return raw;
    }();
    storage->text.assign(reinterpret_cast<const char*>(data), size);
    storage->present = true;
    zk::Prefs::Reload();
    auto user = zarvik::UserData::Load();
    if (user->level < 0 || user->level > zarvik::UserData::maxLevel) std::abort();
    user->ClearLevel();
    const auto saved = zarvik::SaveDataUtil::ToJson(*user).dump();
    zk::Prefs::Reload();
    auto again = zarvik::UserData::Load();
    if (zarvik::SaveDataUtil::ToJson(*again).dump() != saved) std::abort();
    return 0;
}
