/*
 * Keeps preference text in a single file, using plain POSIX reads and AtomicFile writes. A read
 * first sweeps leftover temporaries, then accepts only a regular file within the size limit, and
 * reports a missing file apart from a failure. Writing and setting damaged text aside both hand
 * the work to AtomicFile.
 */
#include "engine/core/FilePrefsStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/AtomicFile.h"

namespace zk {

PrefsStorage::ReadResult FilePrefsStorage::Read(std::string& text, std::string& error) {
    text.clear();
    RemoveStaleTemporaries();
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory; exactly kMaxBytes
    // (16777216) still passes.
    if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) {
        error = std::to_string(st.st_size) + " bytes, more than preferences can be";
        ::close(fd);
        return ReadResult::Failed;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // A read may return fewer bytes than asked, so each pass continues at done. On failure text
    // keeps its full resized length, so its content counts only after Ok.
    while (done < text.size()) {
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool failed = done < text.size();
    if (failed) error = done == 0 && errno ? std::strerror(errno) : "the file shrank while read";
    ::close(fd);
    if (failed) return ReadResult::Failed;
    return ReadResult::Ok;
}

bool FilePrefsStorage::Write(std::string_view text, std::string& error) {
    return AtomicFile::Write(file_, text, error);
}

std::string FilePrefsStorage::KeepAside(std::string_view text, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    // A four-digit year gives 21 characters plus the terminator, which fits the buffer.
    std::strftime(stamp, sizeof stamp, ".bad-%Y%m%dT%H%M%SZ", &utc);
    return AtomicFile::WriteNew(file_, stamp, text, error).string();
}

void FilePrefsStorage::RemoveStaleTemporaries() const {
    std::error_code ec;
    const std::string prefix = AtomicFile::TempPrefix(file_);
    // With ec, a folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // Unlinking removes a planted link itself, never what it points to.
        if (name.rfind(prefix, 0) == 0) ::unlink(entry.path().c_str());
    }
}

}  // namespace zk
