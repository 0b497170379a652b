/*
 * Keeps the rollback journal of an append: it formats and strictly parses the journal's six-line
 * text, tracks which index files this process is appending to, and undoes an unfinished append.
 * RollBackAppend reads and parses the journal. It leaves the append pending when the journal is
 * unusable, when its writer may still run, or when the folder cannot be written. Otherwise
 * CutBackAppend shortens the move, name and index files to their recorded sizes, and only then is
 * the journal removed. The registry behind SetAppendRunning lets AppendRuns judge this process's
 * own appends, which a signal probe would always find alive.
 */
#include "gamedb/store/append_journal.h"

#include "gamedb/text/message_table.h"
#include "platform/atomic_file.h"
#include "platform/file_calls.h"
#include "platform/file_io.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view JournalHeader = "Vantor Quillan append journal 1";
constexpr std::uint64_t IndexRecordBytes = 52;
constexpr std::size_t MaxJournalBytes = 4096;

// A size as the formatter writes it: digits, no leading zero (but "0"), at most 18 of them.
bool ParseSize(std::string_view s, std::uint64_t& value) {
    // Allowing at most 18 digits keeps the value below 10^18, so the accumulation cannot overflow
    // 64 bits. "0" is accepted; "07" and "" are not.
    if (s.empty() || s.size() > 18 || (s.size() > 1 && s[0] == '0')) return false;
    value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// The index files (device and inode, whatever name they are opened by) this process appends to.
std::mutex g_runningMutex;
// The set is a function-local static, so it exists on first use. Every access to it holds
// g_runningMutex.
std::set<std::pair<dev_t, ino_t>>& Running() {
    static std::set<std::pair<dev_t, ino_t>> running;
    return running;
}

// True while the process that wrote a journal may still be appending.
bool AppendRuns(const std::string& indexFile, long pid) {
    // For this process, kill would always succeed, so its appends are looked up in the registry by
    // device and inode instead. An index that cannot be stat'ed counts as not running.
    if (pid == static_cast<long>(::getpid())) {
        struct stat st {};
        if (::stat(indexFile.c_str(), &st) != 0) return false;
        const std::lock_guard<std::mutex> lock(g_runningMutex);
        return Running().count({st.st_dev, st.st_ino}) != 0;
    }
    // Signal 0 only probes. Success, or EPERM (the process exists but may not be signalled), means
    // a process with that id is alive; any other error counts as gone.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// One open file of the three, checked before anything is cut.
struct TOpened {
    int fd = -1;
    // Closes the file on every return from CutBackAppend, the early refusals included.
    ~TOpened() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::string AppendJournalFileName(const std::string& indexFile) {
    return indexFile + "~append";
}

void SetAppendRunning(const std::string& indexFile, bool running) {
    struct stat st {};
    if (::stat(indexFile.c_str(), &st) != 0) return;
    const std::lock_guard<std::mutex> lock(g_runningMutex);
    if (running)
        Running().insert({st.st_dev, st.st_ino});
    else
        Running().erase({st.st_dev, st.st_ino});
}

std::string FormatAppendJournal(const TAppendSizes& sizes, long pid) {
    return std::string(JournalHeader) + "\npid " + std::to_string(pid) + "\nindex " +
           std::to_string(sizes.index) + "\nnames " + std::to_string(sizes.names) + "\nmoves " +
           std::to_string(sizes.moves) + "\nend\n";
}

TIoStatus ParseAppendJournal(std::string_view text, TAppendSizes& sizes, long& pid) {
    std::array<std::string_view, 6> lines;
    std::size_t count = 0;
    // Every line must end in '\n'. A seventh line is refused as soon as it is found, so the fixed
    // array is never overrun.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return TIoStatus::Failure("the journal ends inside a line");
        if (count == lines.size()) return TIoStatus::Failure("the journal has lines too many");
        lines[count++] = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    if (count != lines.size() || lines[0] != JournalHeader || lines[5] != "end")
        return TIoStatus::Failure("the journal is not one this program writes");
    std::uint64_t process = 0;
    // The length test caps the pid at 9 digits, which keeps it within a long, and 0 is refused.
    if (!lines[1].starts_with("pid ") || !ParseSize(lines[1].substr(4), process) || process == 0 ||
        lines[1].size() > 4 + 9)
        return TIoStatus::Failure("line 2 of the journal has no process");
    constexpr std::string_view fields[] = {"index ", "names ", "moves "};
    // Parsing goes into a local, so `sizes` and `pid` stay unchanged on every failure.
    TAppendSizes read;
    std::uint64_t* into[] = {&read.index, &read.names, &read.moves};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string_view line = lines[i + 2];
        if (!line.starts_with(fields[i]) || !ParseSize(line.substr(fields[i].size()), *into[i]))
            return TIoStatus::Failure("line " + std::to_string(i + 3) + " of the journal has no size");
    }
    // With 52-byte records, an index size of 104 passes and 100 is refused.
    if (read.index % IndexRecordBytes != 0)
        return TIoStatus::Failure("the journal's index size is no whole number of games");
    if (read.moves < 1) return TIoStatus::Failure("the journal's move file size leaves out its type byte");
    sizes = read;
    pid = static_cast<long>(process);
    return {};
}

TIoStatus CutBackAppend(const TAppendFiles& files, const TAppendSizes& sizes) {
    const std::pair<const std::string*, std::uint64_t> wanted[] = {
        {&files.moves, sizes.moves}, {&files.names, sizes.names}, {&files.index, sizes.index}};
    // All three files are opened and checked in this first pass before any is cut, so a refusal
    // leaves every file as it was.
    TOpened opened[3];
    std::uint64_t current[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& path = *wanted[i].first;
        // Without waiting on something that is no file; refused below unless it is one.
        opened[i].fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (opened[i].fd < 0) return TIoStatus::FromErrno("cannot open " + path, errno);
        struct stat st {};
        if (::fstat(opened[i].fd, &st) != 0) return TIoStatus::FromErrno("cannot examine " + path, errno);
        if (!S_ISREG(st.st_mode)) return TIoStatus::Failure(path + " is not a file");
        current[i] = static_cast<std::uint64_t>(st.st_size);
        // Shorter than before the append: these are not the files the journal was written for.
        if (current[i] < wanted[i].second)
            return TIoStatus::Failure(path + " is shorter than before the copy (" +
                                      std::to_string(current[i]) + " bytes, not " +
                                      std::to_string(wanted[i].second) + ")");
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& path = *wanted[i].first;
        // Only a longer file is truncated, but every file is synced, so all three sizes reach the
        // disk before the caller removes the journal.
        if (current[i] > wanted[i].second &&
            SysFtruncate(opened[i].fd, static_cast<off_t>(wanted[i].second)) != 0)
            return TIoStatus::FromErrno("cannot cut " + path + " back", errno);
        if (SysFsync(opened[i].fd) != 0) return TIoStatus::FromErrno("cannot write " + path, errno);
    }
    return {};
}

TAppendRecovery RollBackAppend(const TAppendFiles& files, bool canWrite) {
    TAppendRecovery r;
    const std::string journal = AppendJournalFileName(files.index);
    struct stat st {};
    // Only ENOENT means there is no journal. Any other lstat failure counts as a journal found and
    // goes on to the read.
    if (::lstat(journal.c_str(), &st) != 0 && errno == ENOENT) return r;
    r.found = true;
    const std::string& shown = files.index;
    std::string text;
    long pid = 0;
    TIoStatus read = ReadWholeFile(journal, text, MaxJournalBytes);
    if (read) read = ParseAppendJournal(text, r.sizes, pid);
    if (!read) {
        r.pending = true;
        r.why = Msg(TMsg::CopyJournalUnusableWhy, {read.Message()});
        r.note = Msg(TMsg::CopyJournalUnusableNote, {shown, read.Message(), journal});
        return r;
    }
    // `sized` is set once parsing succeeds, so the pending results below still pass the recorded
    // sizes to the caller.
    r.sized = true;
    // Liveness is checked before `canWrite`, so a running append is reported as running even when
    // the folder cannot be written.
    if (AppendRuns(files.index, pid)) {
        r.pending = true;
        r.why = Msg(TMsg::CopyRunningWhy, {pid});
        r.note = Msg(TMsg::CopyRunningNote, {shown, pid});
        return r;
    }
    if (!canWrite) {
        r.pending = true;
        r.why = Msg(TMsg::CopyFolderWhy);
        r.note = Msg(TMsg::CopyFolderNote, {shown});
        return r;
    }
    TIoStatus cut = CutBackAppend(files, r.sizes);
    // The journal is removed only after all three cuts succeeded. Removing it earlier would leave
    // grown files with nothing recording their old sizes.
    if (cut && SysUnlink(journal.c_str()) != 0) cut = TIoStatus::FromErrno("cannot remove " + journal, errno);
    if (!cut) {
        r.pending = true;
        r.why = Msg(TMsg::CopyUndoFailedWhy, {cut.Message()});
        r.note = Msg(TMsg::CopyUndoFailedNote, {shown, cut.Message()});
        return r;
    }
    // As for a replacement's journal, a failed folder sync is not held against the open: the next
    // journal written here (its rename is synced) makes the removal last.
    SyncFolder(FolderOfFile(journal));
    r.note = Msg(TMsg::CopyUndoneNote, {shown});
    return r;
}
