#pragma once
// Preferences in the browser: the file store on /data, an IDBFS mount the
// page reads from IndexedDB before the game starts. Each write (and each
// kept copy) then asks the page to flush the mount back to IndexedDB, so a
// closed tab or a reload keeps the last save. Same record format as the
// desktop's file.
#include "engine/core/FilePrefsStorage.h"

namespace zk {

class WebPrefsStorage final : public FilePrefsStorage {
public:
    using FilePrefsStorage::FilePrefsStorage;

    bool Write(std::string_view text, std::string& error) override;
    std::string KeepAside(std::string_view text, std::string& error) override;
};

}  // namespace zk
