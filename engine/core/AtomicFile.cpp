/*
 * Creates each new file exclusively, then fills, syncs and closes it before reporting success.
 * Write does this with a temporary file that it renames over the target, while WriteNew claims the
 * final name directly and moves to the next number when one is taken. Both turn errno into text
 * before the clean-up unlink, since that call can change it.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace zk {

namespace {

// write may take only part of the data, so each round continues after the bytes already accepted.
// A call interrupted by a signal is repeated, and empty data succeeds without any call.
bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates `path` only if nothing (not even a dangling link) has that name.
int CreateExclusive(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes and syncs, then closes; false leaves errno set.
bool FillAndClose(int fd, std::string_view data) {
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close can overwrite errno, so the cause of a failed write or sync is kept across it.
    int saved = errno;
    // close stands first in the condition so that the descriptor is released even when ok is
    // already false.
    ok = ::close(fd) == 0 && ok;
    if (!ok && saved) errno = saved;
    return ok;
}

}  // namespace

std::string AtomicFile::TempPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view data,
                       std::string& error) {
    static std::atomic<unsigned> counter{0};
    static std::mt19937 random{std::random_device{}()};
    // A bare file name has an empty parent, so the current folder stands in. The temporary file
    // shares the target's folder because rename does not work across file systems.
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    std::filesystem::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Unpredictable as well as unique, so nobody can plant the name first.
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random()));
        tmp = dir / (TempPrefix(file) + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)) + "-" + tag);
        fd = CreateExclusive(tmp);
        // Only a taken name is worth another attempt; an error such as a missing folder would
        // repeat every time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + ErrnoText();
        return false;
    }
    if (!FillAndClose(fd, data)) {
        error = "cannot write " + tmp.string() + ": " + ErrnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file.string() + ": " + ErrnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    // The new content is in place by now, so a folder that cannot be opened does not turn the
    // result into false.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::filesystem::path AtomicFile::WriteNew(const std::filesystem::path& stem,
                                           std::string_view suffix, std::string_view data,
                                           std::string& error) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path path = stem;
        // The number follows the suffix: stem "a" with suffix ".bak" tries "a.bak", then
        // "a.bak-2", and ends at "a.bak-999".
        path += std::string(suffix) + (n == 1 ? std::string() : "-" + std::to_string(n));
        int fd = CreateExclusive(path);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = "cannot create " + path.string() + ": " + ErrnoText();
            return {};
        }
        if (!FillAndClose(fd, data)) {
            error = "cannot write " + path.string() + ": " + ErrnoText();
            ::unlink(path.c_str());
            return {};
        }
        return path;
    }
    error = "no free name for " + stem.string() + std::string(suffix);
    return {};
}

}  // namespace zk
