#include "gamedb/book/book_file.h"

#include "platform/file_calls.h"
#include "platform/file_io.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A build's temporary file that has been there this long without data is no longer being set up
// (a build locks it microseconds after making it). Were a build held up longer than this in that
// moment, its rename would fail and leave the old book: nothing is lost.
constexpr time_t LeftoverAge = 10;

// The temporary names of `target` as the atomic writer makes them: the name (cut to 200 bytes),
// ".tmp-" and six of [0-9a-z].
bool IsTemporaryOf(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + 11 || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(stem.size(), 5, ".tmp-") != 0)
        return false;
    for (std::size_t i = stem.size() + 5; i < name.size(); ++i)
        if (!(name[i] >= '0' && name[i] <= '9') && !(name[i] >= 'a' && name[i] <= 'z')) return false;
    return true;
}
} // namespace

void RemoveBookLeftovers(const std::string& path) {
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), resolved))
        target = resolved;
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string stem = name.substr(0, 200);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, stem)) continue;
        const std::string file = folder + "/" + entry->d_name;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // Held: a build writes it. Empty and new: a build may be about to hold it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            (st.st_size > 0 || now - st.st_mtime > LeftoverAge))
            SysUnlink(file.c_str());
        ::close(fd); // and the lock with it
    }
    ::closedir(dir);
}

TBookTemporaryLock::TBookTemporaryLock(const std::string& temporaryPath) {
    m_fd = ::open(temporaryPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) return;
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

TBookTemporaryLock::~TBookTemporaryLock() {
    if (m_fd >= 0) ::close(m_fd);
}

std::unique_ptr<TBookFile> TBookFile::Open(const std::string& path, std::string* error) {
    RemoveBookLeftovers(path);
    const int fd = OpenRegularFile(path); // never waits on a FIFO; a folder or device is refused
    if (fd < 0) {
        if (error) *error = errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    int err = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (err == 0 && !S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    auto book = std::unique_ptr<TBookFile>(new TBookFile);
    if (err == 0) {
        book->m_count = st.st_size / BookRecordSize;
        book->m_mapped = static_cast<std::size_t>(book->m_count) * BookRecordSize;
        if (book->m_mapped > 0) {
            void* p = ::mmap(nullptr, book->m_mapped, PROT_READ, MAP_SHARED, fd, 0);
            if (p == MAP_FAILED) {
                err = errno;
                book->m_mapped = 0;
            } else {
                book->m_bytes = static_cast<const std::uint8_t*>(p);
            }
        }
    }
    if (err != 0) {
        ::close(fd);
        if (error) *error = std::strerror(err);
        return nullptr;
    }
    book->m_fd = fd;
    return book;
}

TBookFile::~TBookFile() {
    if (m_bytes) ::munmap(const_cast<std::uint8_t*>(m_bytes), m_mapped);
    if (m_fd >= 0) ::close(m_fd);
}

bool TBookFile::Whole() const {
    if (m_mapped == 0) return true;
    struct stat st;
    return ::fstat(m_fd, &st) == 0 && st.st_size >= static_cast<off_t>(m_mapped);
}

bool TBookFile::ReadBookRecord(std::int64_t n, TBookRecord& r) const {
    if (n < 1 || n > m_count) return false;
    DecodeBookRecord(Record(n), r);
    return true;
}

std::int64_t TBookFile::FindBookPosition(const TPositionKey& key, int side) const {
    if (m_count == 0) return 0;
    // Compares the stored bytes where they lie: key bytes 0..16, then the side byte.
    auto less = [&](std::int64_t n) {
        const std::uint8_t* rec = Record(n);
        if (const int c = std::memcmp(rec, key.data(), key.size())) return c < 0;
        return rec[17] < side;
    };
    std::int64_t lo = 1, hi = m_count;
    while (hi > lo) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (less(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::uint8_t* rec = Record(lo);
    return std::memcmp(rec, key.data(), key.size()) == 0 && rec[17] == side ? lo : 0;
}
