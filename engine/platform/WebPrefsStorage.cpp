#include "engine/platform/WebPrefsStorage.h"

#include <emscripten/emscripten.h>

namespace zk {

namespace {
// The page's Module.syncStorage (web/pre.js) queues one IndexedDB flush at a
// time and runs another if more was written meanwhile.
void Flush() {
    EM_ASM({
        if (Module.syncStorage) Module.syncStorage();
    });
}
}  // namespace

bool WebPrefsStorage::Write(std::string_view text, std::string& error) {
    if (!FilePrefsStorage::Write(text, error)) return false;
    Flush();
    return true;
}

std::string WebPrefsStorage::KeepAside(std::string_view text, std::string& error) {
    std::string kept = FilePrefsStorage::KeepAside(text, error);
    if (!kept.empty()) Flush();
    return kept;
}

}  // namespace zk
