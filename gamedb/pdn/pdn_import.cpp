/*
 * Reads PDN files into a new game database. TPdnGameFeed runs one thread that splits the file into
 * game texts in batches and worker threads that turn each text into a TGame through ReadPdnGame;
 * the caller takes the games in file order through a ring of batch slots. ImportPdnDatabase checks
 * the file and target, builds the database under staged file names while storing the feed's games,
 * and puts the files in place only at the end. A cancel, an unreadable file or a file error
 * abandons the staged files, so the old database stays.
 */
#include "gamedb/pdn/pdn_import.h"

#include "gamedb/pdn/fen.h"
#include "gamedb/pdn/import_log.h"
#include "gamedb/pdn/pdn_move_text.h"
#include "gamedb/pdn/pdn_tags.h"
#include "gamedb/store/game_index_record.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "rules/file_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

struct TTag {
    // A view into the tag line it was split from, so the line must outlive the TTag.
    std::string_view key; // in the tag's text
    std::string value;    // CP1251
};

void AddReason(TPdnGameReport& r, const std::string& why) {
    r.whole = false;
    // Several reasons are joined into one text with "; ".
    if (!r.reason.empty()) r.reason += "; ";
    r.reason += why;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // equivalent fails, with `ec` set, when a file does not exist yet, so the fallback compares
    // the normalised paths.
    if (std::filesystem::equivalent(a, b, ec)) return true;
    const auto ca = std::filesystem::weakly_canonical(a, ec);
    // A path that cannot be normalised falls back to comparing the strings.
    if (ec) return a == b;
    const auto cb = std::filesystem::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

// The PDN file, read in order.
class TFileBytes final : public IPdnByteSource {
  public:
    explicit TFileBytes(int fd) : m_fd(fd) {}
    ~TFileBytes() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;
    // Retries reads cut short by a signal. Returns 0 at end of file, or -1 with errno kept for
    // Error.
    long long Read(char* data, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(m_fd, data, size);
            if (got >= 0) return got;
            if (errno != EINTR) {
                m_error = errno;
                return -1;
            }
        }
    }
    int Error() const { return m_error; }

  private:
    int m_fd;
    int m_error = 0;
};

bool AnyDatabaseFile(const TDbFileNames& files) {
    for (const std::string* f : {&files.index, &files.names, &files.moves})
        if (PathKind(*f) != TPathKind::Missing) return true;
    return false;
}

} // namespace

void ReadPdnGame(const TPdnGameText& text, TGameType currentVariant, TGame& g, TPdnGameReport& r,
                 int usedSlots) {
    // The tags are read in two passes. This first one finds the variant, which InitGame needs
    // before the header tags are applied to the game.
    std::vector<TTag> tags;
    tags.reserve(text.tags.size());
    TGameType variant = IsValidVariant(currentVariant) ? currentVariant : TGameType(gtRussian);
    bool badType = false;
    for (const std::string& line : text.tags) {
        TTag t;
        std::string_view raw;
        // A line SplitPdnTag refuses, with neither a quote nor a blank, is left out entirely.
        if (!SplitPdnTag(line, t.key, raw)) continue;
        // Values without a backslash go straight to the conversion without an unescaped copy.
        if (raw.find('\\') == std::string_view::npos)
            AppendPdnTextAsCp1251(t.value, raw);
        else
            AppendPdnTextAsCp1251(t.value, UnescapePdnTagValue(raw));
        if (t.key == "GameType") {
            // A GameType this program cannot map gives 0.
            if (const TGameType v = PdnGameTypeVariant(t.value); v) {
                variant = v;
            } else {
                badType = true;
                AddReason(r,
                          "GameType \"" + t.value + "\" is none of the seven variants: stored without moves");
            }
        } else if (t.key == "White") {
            r.white = t.value;
        } else if (t.key == "Black") {
            r.black = t.value;
        } else if (t.key == "Event") {
            r.event = t.value;
        } else if (t.key == "Date") {
            r.date = t.value;
        }
        tags.push_back(std::move(t));
    }
    // One unknown GameType brings back the default variant even if another GameType tag named a
    // valid one, and no moves are read.
    if (badType) variant = IsValidVariant(currentVariant) ? currentVariant : TGameType(gtRussian);

    // `usedSlots` tells InitGame how much of the previous game in this same object may still be
    // filled.
    InitGame(g, variant, usedSlots);
    TPdnHeaderState state;
    state.start = StartPositionOf(variant);
    for (const TTag& t : tags)
        ParsePdnHeader(t.key, t.value, g, state);
    bool readMoves = !badType;
    // A bad FEN keeps the game but from the standard start, since its moves would not fit that
    // position.
    if (state.fenError) {
        state.start = StartPositionOf(variant);
        state.startSide = 0;
        readMoves = false;
        AddReason(r, state.fenMessage + ": stored from the start position without moves");
    }
    PositionToKey(state.start, g.startKey);
    g.header.startSide = static_cast<std::uint8_t>(state.startSide);

    if (!readMoves) {
        // A game stored without its moves is flagged deleted, and all its move text goes to the
        // report for the log.
        g.header.flags |= gfDeleted;
        r.unread = PdnTextToCp1251(text.moveText);
        return;
    }
    const TPdnMoveTextResult m = ParseMoveLine(text.moveText, g, state.start, state.startSide);
    // A move that matched no legal move also flags the game deleted, though the moves read before
    // it are kept.
    if (m.unmatched) g.header.flags |= gfDeleted;
    if (!m.reason.empty()) {
        AddReason(r, m.reason);
        r.unread = m.unread;
    }
    // The result token of the move text, when no Result tag gave one.
    if (!state.resultTag && m.resultCode > 0) {
        int code = m.resultCode;
        if (state.timeLoss && code == grWhiteWins) code = grWhiteOnTime;
        if (state.timeLoss && code == grBlackWins) code = grBlackOnTime;
        g.header.result = static_cast<std::uint8_t>(code);
    }
    // Only a text with no tags, no moves and nothing reported counts as empty; the import does not
    // store it.
    r.empty = tags.empty() && g.header.nodeCount == 0 && r.whole;
}

bool TPdnReader::Next(TGame& g, TPdnGameReport& report) {
    if (!m_text.Next(m_game)) return false;
    report = {};
    report.number = ++m_number;
    report.line = m_game.firstLine;
    report.firstLine = PdnTextToCp1251(m_game.firstLineText);
    // When the caller passes the same TGame again, only the node slots the last game used need to
    // be cleared; any other object gets MaxNodes.
    ReadPdnGame(m_game, m_variant, g, report, &g == m_last ? m_lastSlots : MaxNodes);
    m_last = &g;
    m_lastSlots = g.header.nodeCount;
    return true;
}

TPdnGameFeed::TPdnGameFeed(IPdnByteSource& source, TGameType currentVariant, std::size_t bufferBytes,
                           int workers)
    : m_variant(currentVariant), m_batches(Slots) {
    // One splitter thread, plus 1..8 parser threads (the count is clamped).
    m_threads.emplace_back([this, &source, bufferBytes] { Split(source, bufferBytes); });
    for (int w = 0; w < std::clamp(workers, 1, 8); ++w)
        m_threads.emplace_back([this] { Parse(); });
}

TPdnGameFeed::~TPdnGameFeed() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void TPdnGameFeed::Split(IPdnByteSource& source, std::size_t bufferBytes) {
    TPdnTextReader reader(source, bufferBytes);
    std::int64_t number = 0;
    for (std::size_t b = 0;; ++b) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Batch b may be filled only when the caller has handed back batch b - Slots.
            m_changed.wait(lock, [&] { return m_stop || b < m_taken + Slots; });
            if (m_stop) return;
        }
        // The batch is free: no other thread touches it until it is counted in m_split.
        TBatch& batch = m_batches[b % Slots];
        batch.count = 0;
        bool end = false;
        // Up to BatchGames texts go into a batch. The reader's offset after each game is kept to
        // drive the progress bar.
        while (batch.count < BatchGames) {
            TItem& item = batch.items[batch.count];
            if (!reader.Next(item.text)) {
                end = true;
                break;
            }
            item.number = ++number;
            item.offset = reader.Offset();
            ++batch.count;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.parsed = false;
            // A last batch with no games is not counted, so the caller meets the end at m_split.
            if (batch.count > 0) ++m_split;
            if (end) {
                m_ended = true;
                // Read under the lock with m_ended, so Failed gives the final answer once the end
                // is seen.
                m_failed = reader.Failed();
            }
        }
        m_changed.notify_all();
        if (end) return;
    }
}

void TPdnGameFeed::Parse() {
    for (;;) {
        std::size_t b;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Parsers also wake at the end so they can leave. m_parsing == m_split after the end
            // means every batch is handed out.
            m_changed.wait(lock, [&] { return m_stop || m_parsing < m_split || m_ended; });
            if (m_stop || m_parsing == m_split) return; // stopped, or every batch is handed out
            b = m_parsing++;
        }
        TBatch& batch = m_batches[b % Slots];
        for (std::size_t i = 0; i < batch.count; ++i) {
            // As TPdnReader::Next.
            TItem& item = batch.items[i];
            item.report = {};
            item.report.number = item.number;
            item.report.line = item.text.firstLine;
            item.report.firstLine = PdnTextToCp1251(item.text.firstLineText);
            // Each item keeps its own TGame across the batches that reuse its slot, so usedSlots
            // refers to that object's last game.
            ReadPdnGame(item.text, m_variant, *item.game, item.report, item.usedSlots);
            item.usedSlots = item.game->header.nodeCount;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.parsed = true;
        }
        m_changed.notify_all();
    }
}

bool TPdnGameFeed::Next(TGame*& game, const TPdnGameReport*& report, std::int64_t& offset) {
    // The game handed out before stays valid until this call. Only when the caller has used a
    // whole batch is its slot given back to the splitter.
    if (m_holding && ++m_item == m_batches[m_batch % Slots].count) {
        // The batch is done: back to the splitter.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_taken = ++m_batch;
        }
        m_changed.notify_all();
        m_item = 0;
        m_holding = false;
    }
    if (!m_holding) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] {
            // The caller waits for the next batch in order even if a later one is parsed first, so
            // the games come out in file order.
            return (m_batch < m_split && m_batches[m_batch % Slots].parsed) ||
                   (m_ended && m_batch == m_split);
        });
        // Reached only after the end when every split batch has been taken.
        if (m_batch == m_split) return false;
        m_holding = true;
    }
    TItem& item = m_batches[m_batch % Slots].items[m_item];
    game = item.game.get();
    report = &item.report;
    offset = item.offset;
    return true;
}

// Locks because the splitter sets m_failed under the mutex.
bool TPdnGameFeed::Failed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

std::string PdnLogEntry(const TPdnGameReport& r, std::int64_t databaseNumber) {
    std::string e = "Game " + std::to_string(r.number) + " of the file (game " +
                    std::to_string(databaseNumber) + " of the database), line " + std::to_string(r.line) +
                    " \"" + r.firstLine + "\"";
    e += ": White \"" + r.white + "\", Black \"" + r.black + "\", Event \"" + r.event + "\", Date \"" +
         r.date + "\": " + r.reason + ".";
    if (!r.unread.empty()) e += " Unread: " + r.unread;
    return e;
}

std::string PdnImportDatabaseName(const std::string& pdnFileName) {
    return StripExtension(pdnFileName) + ".vqb";
}

TPdnImportResult ImportPdnDatabase(const std::string& pdnFileName, const std::string& databaseFileName,
                                   TGameType currentVariant, IUserPrompt& prompt, IProgress& progress,
                                   const TGameDatabase* open, std::size_t bufferBytes) {
    TPdnImportResult result;
    const TDbFileNames files =
        DatabaseFileNames(databaseFileName.empty() ? PdnImportDatabaseName(pdnFileName) : databaseFileName);
    result.databaseFileName = files.index;
    const std::string& shownPdn = pdnFileName;
    const std::string& shownDb = result.databaseFileName;
    auto finish = [&](TPdnImportStatus status, const std::string& message) {
        result.status = status;
        result.message = message;
        prompt.ShowMessage(message);
        return result;
    };

    // The checks come before anything is created: variant, source file, a target that is the open
    // database, and target paths that are not regular files.
    if (!IsValidVariant(currentVariant)) return finish(TPdnImportStatus::Refused, Msg(TMsg::PdnNoVariant));
    if (!RegularFileExists(pdnFileName))
        return finish(TPdnImportStatus::CannotOpen, Msg(TMsg::CannotOpenFile, {shownPdn}));
    // Refuses to replace the database the program has open, comparing the files rather than the
    // name strings.
    if (open && open->open && SameFile(open->indexFileName, result.databaseFileName))
        return finish(TPdnImportStatus::Refused, Msg(TMsg::PdnTargetOpen, {shownDb}));
    for (const std::string* f : {&files.index, &files.names, &files.moves})
        if (PathKind(*f) == TPathKind::Other)
            return finish(TPdnImportStatus::CannotCreate, Msg(TMsg::PdnNotAFile, {*f}));
    const bool existed = AnyDatabaseFile(files);
    // A no to replacing an existing database ends the import quietly, with no message shown.
    if (existed && !prompt.Confirm(Msg(TMsg::PdnReplaceQuestion, {shownDb}))) {
        result.status = TPdnImportStatus::Cancelled;
        return result;
    }
    TIoStatus opened;
    std::uint64_t fileSize = 0;
    const int fd = OpenRegularFile(pdnFileName, &opened, &fileSize);
    if (fd < 0)
        return finish(TPdnImportStatus::CannotOpen,
                      Msg(TMsg::CannotOpenFileWhy, {shownPdn, opened.Message()}));
    TFileBytes source(fd);
    // Ends every failure message: the old database still stands, or nothing was made.
    const std::string unchanged =
        existed ? Msg(TMsg::PdnNothingImportedAsItWas, {shownDb}) : Msg(TMsg::PdnNothingImported);

    // Built under staged names and put in place as one step at the end: until then the old files
    // stay as they are, and a failure on the way changes nothing.
    TDbReplacement replacement;
    TGameDatabase db;
    db.prompt = &prompt;
    // Begin first, so the new files are created under the staged names and the old ones stay
    // untouched.
    TIoStatus made = replacement.Begin(files);
    if (made) made = CreateDatabaseFiles(replacement.Staged(), db);
    if (!made)
        return finish(TPdnImportStatus::CannotCreate,
                      Msg(TMsg::PdnCannotCreate, {shownDb, made.Message(), unchanged}));
    TImportLog log(result.databaseFileName);
    log.SetTitle("Import of " + Utf8ToCp1251(pdnFileName)); // the log is CP1251 text
    std::string stopReason, stopWhy;                        // for the log (English) and for the user
    bool failed = false;                                    // a file error: nothing of this import may stay
    bool cancelled = false;                                 // the user stopped it: nothing may stay either
    bool unreadable = false;
    {
        TProgressScope scope(progress, "Import PDN Database", shownPdn, static_cast<std::int64_t>(fileSize),
                             0);
        // The games are split and read on threads of their own while the ones before are stored.
        TPdnGameFeed feed(source, currentVariant, bufferBytes);
        TGame* read = nullptr;
        const TPdnGameReport* readReport = nullptr;
        std::int64_t offset = 0;
        std::int64_t texts = 0;
        while (feed.Next(read, readReport, offset)) {
            TGame& game = *read;
            const TPdnGameReport& report = *readReport;
            // Progress is by file offset against the file size; the cancel check comes every 100
            // texts.
            if (++texts % 100 == 0) {
                scope.Step(offset, result.games);
                if (scope.CancelRequested()) {
                    cancelled = true;
                    break;
                }
            }
            if (report.empty) {
                log.Add("Game " + std::to_string(report.number) + " of the file, line " +
                        std::to_string(report.line) + " \"" + report.firstLine +
                        "\": neither tags nor moves: not stored.");
                continue;
            }
            // Only an I/O error throws away the whole import. Any other refusal stops it but keeps
            // the games stored so far, with status WriteFailed.
            if (const TDbStatus s = WriteGame(game, 0, db, false); s != TDbStatus::Ok) {
                failed = s == TDbStatus::IoError;
                result.status = TPdnImportStatus::WriteFailed;
                stopReason = MessageText(TMsg::PdnWhyRefused, langEnglish, {report.number, DbStatusText(s)});
                stopWhy = Msg(TMsg::PdnWhyRefused, {report.number, DbStatusMessage(s)});
                log.Add("Game " + std::to_string(report.number) + " of the file, line " +
                        std::to_string(report.line) + ": " + stopReason + "; the import stopped here.");
                break;
            }
            ++result.games;
            if (report.whole)
                ++result.whole;
            else
                log.Add(PdnLogEntry(report, result.games));
        }
        // Read before the scope ends. The feed's destructor at the brace stops and joins its
        // threads, after a break too.
        unreadable = feed.Failed();
    }
    // A cancel or an unreadable file stores nothing. The staged files are dropped and the counts
    // reset to 0.
    if (cancelled || unreadable) {
        CloseDatabase(db);
        replacement.Abandon();
        result.games = result.whole = 0;
        if (cancelled) {
            result.status = TPdnImportStatus::Cancelled;
            result.message = Msg(TMsg::PdnCancelled, {unchanged});
            prompt.ShowMessage(result.message);
            return result;
        }
        return finish(TPdnImportStatus::CannotOpen,
                      Msg(TMsg::PdnCannotRead, {shownPdn, std::strerror(source.Error()), unchanged}));
    }
    // The game count is taken from the index records actually written before the database is
    // saved.
    db.gameCount = IndexRecordCount(db);
    const bool namesSaved = !failed && SaveDatabase(db);
    CloseDatabase(db);
    if (failed || !namesSaved) {
        replacement.Abandon();
        result.games = result.whole = 0;
        return finish(TPdnImportStatus::CannotCreate, failed
                                                          ? Msg(TMsg::PdnStopped, {stopWhy, unchanged})
                                                          : Msg(TMsg::PdnCannotWrite, {shownDb, unchanged}));
    }
    std::string notInPlace;
    // NotDone keeps the old files. Pending and Done keep the import and add a note about files not
    // yet in place or a failed folder sync.
    switch (replacement.Commit(notInPlace)) {
    case TReplaceOutcome::NotDone:
        result.games = result.whole = 0;
        return finish(TPdnImportStatus::CannotCreate,
                      Msg(TMsg::PdnCannotPlace, {shownDb, notInPlace, unchanged}));
    case TReplaceOutcome::Pending:
        notInPlace = "\n" + Msg(TMsg::PdnPending, {notInPlace});
        break;
    case TReplaceOutcome::Done: // the folder sync after the renames may have failed: said now
        notInPlace =
            notInPlace.empty() ? "" : "\n" + ReplaceCommitNote(TReplaceOutcome::Done, notInPlace, shownDb);
        break;
    }
    // The log is written only after the commit, so a failed import leaves the old log in place.
    // Its path is reported only when it has entries, since an empty Write removes the file.
    if (log.Write() && log.EntryCount() > 0) result.logPath = log.Path();

    std::string message;
    // After a refusal that was not an I/O error the games before it were still imported, so the
    // message leads with why the import stopped.
    if (result.status == TPdnImportStatus::WriteFailed) message = Msg(TMsg::PdnStoppedLine, {stopWhy}) + "\n";
    message += Msg(TMsg::PdnImported, {result.games, shownDb, result.whole});
    if (!result.logPath.empty()) message += "\n" + Msg(TMsg::PdnLogListed, {result.logPath});
    return finish(result.status, message + notInPlace);
}
