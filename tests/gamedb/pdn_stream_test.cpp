// The PDN import reads its file through a buffer it refills: wherever the buffer's edges fall, the
// games, their reports (lines included) and the database are those of a read of the whole file. And
// what the import does with a text that holds nothing, a stop asked for, and a file that fails.
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/pdn/pdn_import.h"
#include "gamedb/store/game_database.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/atomic_file.h"
#include "platform/file_io.h"
#include "tests/gamedb/pdn_test_util.h"
#include "tests/support/random_games.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using pdn_test::Fixture;
using pdn_test::TChunkedBytes;

// One game as a reader gave it: its PDN text, its report and the offset after it.
std::string Describe(const TGame& g, const TPdnGameReport& r, std::int64_t offset) {
    return PdnGameText(g) + "|" + std::to_string(r.number) + "|" + std::to_string(r.line) + "|" +
           r.firstLine + "|" + std::to_string(r.whole) + std::to_string(r.empty) + "|" + r.reason + "|" +
           r.unread + "|" + std::to_string(offset);
}

std::vector<std::string> ReadEach(TPdnReader& reader) {
    std::vector<std::string> out;
    auto g = std::make_unique<TGame>();
    TPdnGameReport r;
    while (reader.Next(*g, r))
        out.push_back(Describe(*g, r, reader.Offset()));
    return out;
}

// The fixtures, random games as this program writes them with their line ends changed to LF and to
// CR (a CR LF split by an edge must stay one line end), a byte-order mark, a line of many games, and
// comments open across lines.
std::vector<std::pair<std::string, std::string>> Texts() {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* name : {"bom_note.pdn", "english.pdn", "glued_results.pdn", "international.pdn",
                             "log.pdn", "russian.pdn", "separators.pdn"})
        texts.emplace_back(name, Fixture(name));
    test_support::TRandom random(31);
    std::string ours;
    for (int i = 0; i < 12; ++i) {
        test_support::TRandomGameOptions o;
        o.moves = random.Between(0, 30);
        ours += PdnGameText(*test_support::RandomGame(random, o).game);
    }
    texts.emplace_back("random CR LF", ours);
    std::string lf, cr;
    for (char c : ours) {
        if (c != '\r') lf += c;
        cr += c == '\n' ? '\r' : c;
    }
    texts.emplace_back("random LF", lf);
    texts.emplace_back("random CR", "\xEF\xBB\xBF" + cr);
    texts.emplace_back("one line",
                       "c3-d4 f6-g5 1-0 c3-b4 *[Event \"x\"] e3-f4 { a\r\n[White \"y\"]\r\n } 0-1");
    return texts;
}

TEST(PdnStream, GamesReadThroughAnyBufferAreThoseOfTheWholeText) {
    for (const auto& [name, text] : Texts()) {
        TPdnReader whole(text, gtRussian);
        const std::vector<std::string> expected = ReadEach(whole);
        ASSERT_FALSE(expected.empty()) << name;
        // Reads of one byte put an edge after every byte; small buffers make lines outgrow them.
        for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(5), text.size()})
            for (const std::size_t buffer :
                 {std::size_t(1), std::size_t(3), std::size_t(16), PdnReadBufferBytes}) {
                SCOPED_TRACE(name + ", reads of " + std::to_string(chunk) + ", buffer " +
                             std::to_string(buffer));
                TChunkedBytes source(text, chunk);
                TPdnReader streamed(source, gtRussian, buffer);
                EXPECT_EQ(ReadEach(streamed), expected);
                EXPECT_FALSE(streamed.Failed());
                EXPECT_EQ(streamed.Offset(), std::int64_t(text.size()));
            }
    }
}

// The import's feed reads on threads of its own: the games, reports and offsets it gives, in order,
// are those of one reader, more games than it holds at once, a read error and a feed given up
// half way included.
TEST(PdnStream, TheImportsThreadsGiveTheGamesOfOneReader) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        for (const auto& [name, t] : Texts())
            text += t + "\r\n";
    for (const long long failAt : {-1LL, static_cast<long long>(text.size() / 3)}) {
        SCOPED_TRACE(failAt);
        TChunkedBytes whole(text, 4096, failAt);
        TPdnReader reader(whole, gtRussian, 1000);
        const std::vector<std::string> expected = ReadEach(reader);
        ASSERT_GT(expected.size(), 500u);
        TChunkedBytes source(text, 4096, failAt);
        TPdnGameFeed feed(source, gtRussian, 1000, 3);
        std::vector<std::string> got;
        TGame* g = nullptr;
        const TPdnGameReport* r = nullptr;
        std::int64_t offset = 0;
        while (feed.Next(g, r, offset))
            got.push_back(Describe(*g, *r, offset));
        EXPECT_EQ(feed.Failed(), failAt >= 0);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "game " << i + 1;
    }
    // Left after a few games: the threads stop.
    TChunkedBytes source(text, 4096);
    TPdnGameFeed feed(source, gtRussian, 1000);
    TGame* g = nullptr;
    const TPdnGameReport* r = nullptr;
    std::int64_t offset = 0;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(feed.Next(g, r, offset));
}

TEST(PdnStream, AReadErrorEndsTheGamesAndIsReported) {
    const std::string text = Fixture("russian.pdn");
    TChunkedBytes source(text, 7, std::int64_t(text.size() / 2));
    TPdnReader reader(source, gtRussian, 64);
    ReadEach(reader);
    EXPECT_TRUE(reader.Failed());
    EXPECT_LE(reader.Offset(), std::int64_t(text.size() / 2));
}

class TYes final : public IUserPrompt {
  public:
    std::vector<std::string> messages;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Confirm(const std::string&) override { return true; }
};

std::string DatabaseBytes(const std::string& base) {
    std::string all;
    for (const char* ext : {".vqb", ".vqn", ".vqm", ".log"}) {
        std::string bytes;
        ReadWholeFile(base + ext, bytes);
        all += std::string(ext) + ":" + bytes;
    }
    return all;
}

TEST(PdnStream, ImportThroughATinyBufferMakesTheSameDatabase) {
    test_support::TTempDir dir;
    for (const auto& [name, text] : Texts()) {
        SCOPED_TRACE(name);
        const std::string pdn = dir.File("in.pdn");
        ASSERT_TRUE(AtomicWriteFile(pdn, text));
        TYes yes;
        std::string expected;
        for (const std::size_t buffer : {text.size() + 1, std::size_t(1), std::size_t(7)}) {
            const TPdnImportResult r = ImportPdnDatabase(pdn, dir.File("out.vqb"), gtRussian, yes,
                                                         SilentProgress(), nullptr, buffer);
            ASSERT_EQ(r.status, TPdnImportStatus::Done);
            std::string bytes = DatabaseBytes(dir.File("out"));
            if (expected.empty())
                expected = bytes;
            else
                EXPECT_EQ(bytes, expected) << "buffer " << buffer;
        }
    }
}

TEST(PdnStream, ATextWithNeitherTagsNorMovesIsNotStoredAndTheLogNamesItsLine) {
    test_support::TTempDir dir;
    const std::string pdn = dir.File("e.pdn");
    ASSERT_TRUE(
        AtomicWriteFile(pdn, "[Event \"A\"]\r\n\r\nc3-d4 *\r\n\r\n[\r\n\r\n[Event \"B\"]\r\n\r\n*\r\n"));
    TYes yes;
    const TPdnImportResult r = ImportPdnDatabase(pdn, "", gtRussian, yes, SilentProgress());
    ASSERT_EQ(r.status, TPdnImportStatus::Done);
    EXPECT_EQ(r.games, 2);
    EXPECT_EQ(r.whole, 2);
    TGameDatabase db;
    ASSERT_EQ(OpenDatabase(dir.File("e.vqb"), db, TOpenMode::ReadOnly), TOpenResult::Opened);
    EXPECT_EQ(db.gameCount, 2);
    auto g = std::make_unique<TGame>();
    ASSERT_EQ(ReadGame(db, 2, false, *g), TDbStatus::Ok);
    EXPECT_EQ(g->tournament, "B");
    CloseDatabase(db);
    ASSERT_FALSE(r.logPath.empty());
    std::string log;
    ReadWholeFile(r.logPath, log);
    EXPECT_NE(log.find("Game 2 of the file, line 5 \"[\": neither tags nor moves: not stored."),
              std::string::npos)
        << log;
}

// Asks to stop at its first step.
class TStopAtOnce final : public IProgress {
  public:
    void BeginProgress(const std::string&, const std::string&, std::int64_t, std::int64_t) override {}
    void StepProgress(std::int64_t, std::int64_t) override { stepped = true; }
    void EndProgress() override {}
    bool CancelRequested() const override { return stepped; }
    bool stepped = false;
};

TEST(PdnStream, AStoppedImportLeavesTheOldDatabaseAsItWas) {
    test_support::TTempDir dir;
    const std::string pdn = dir.File("s.pdn");
    ASSERT_TRUE(AtomicWriteFile(pdn, "[Event \"old\"]\n\nc3-d4 *\n"));
    TYes yes;
    ASSERT_EQ(ImportPdnDatabase(pdn, "", gtRussian, yes, SilentProgress()).status, TPdnImportStatus::Done);
    const std::string before = DatabaseBytes(dir.File("s"));
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "[Event \"new\"]\n\ne3-f4 *\n\n";
    ASSERT_TRUE(AtomicWriteFile(pdn, many));
    TStopAtOnce stop;
    const TPdnImportResult r = ImportPdnDatabase(pdn, "", gtRussian, yes, stop);
    EXPECT_EQ(r.status, TPdnImportStatus::Cancelled);
    EXPECT_EQ(r.games, 0);
    EXPECT_EQ(DatabaseBytes(dir.File("s")), before);
    ASSERT_FALSE(yes.messages.empty());
    EXPECT_NE(yes.messages.back().find("nothing imported"), std::string::npos) << yes.messages.back();
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

} // namespace

namespace {

TEST(PdnExportStop, AStopEndsTheExportAndSaysHowManyGamesWereWritten) {
    test_support::TTempDir dir;
    ASSERT_TRUE(test_support::WriteRandomDatabase(dir.File("x.vqb"), 250, 4));
    TGameDatabase db;
    ASSERT_EQ(OpenDatabase(dir.File("x.vqb"), db, TOpenMode::ReadOnly), TOpenResult::Opened);
    std::vector<std::int32_t> numbers;
    for (int n = 1; n <= 250; ++n)
        numbers.push_back(n);
    TStopAtOnce stop;
    const TPdnExportResult r = ExportPdnGames(db, numbers, dir.File("x.pdn"), stop);
    CloseDatabase(db);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.written, 99);
    EXPECT_EQ(r.message,
              "Export cancelled: the games written before the stop (99) stay in " + dir.File("x.pdn") + ".");
    std::string text;
    ReadWholeFile(dir.File("x.pdn"), text);
    TPdnReader back(text, gtRussian);
    EXPECT_EQ(ReadEach(back).size(), 99u);
}

} // namespace
