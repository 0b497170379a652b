// The book builder against its frozen earlier version: from random databases of every variant, with
// a book already on file (unsorted, with pairs twice and comment numbers), in any order of the games
// and whatever number of sorted runs the positions go through on disk, the book file is the same
// byte for byte. And a build that the user stops leaves the old book as it was.

#include "gamedb/book/book_builder.h"
#include "gamedb/book/book_record.h"
#include "gamedb_test_util.h"
#include "platform/atomic_file.h"
#include "platform/file_io.h"
#include "reference_book_builder.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace gamedb_test;

namespace {

class BookBuilderReference : public TDbTest {
  protected:
    TGameDatabase db;
    std::vector<std::int32_t> numbers;
    void TearDown() override {
        CloseDatabase(db);
        TDbTest::TearDown();
    }
    void MakeDatabase(std::uint32_t seed, int games) {
        test_support::TRandomGameOptions options;
        options.moves = 50;
        options.freeSlots = true;
        std::string error;
        ASSERT_TRUE(test_support::WriteRandomDatabase(Path("b.vqb"), games, seed, options, nullptr, &error))
            << error;
        ASSERT_EQ(OpenDatabase(Path("b.vqb"), db), TOpenResult::Opened);
        for (int n = games; n >= 1; --n) // the list in another order than the file
            numbers.push_back(n);
        numbers.push_back(3); // a game listed twice counts twice
    }
    // An old book: records of some of the games' positions and others, out of order, some pairs
    // twice, with comment numbers and marks above 7.
    std::string OldBook(TRandom& random) {
        const std::vector<std::uint8_t> built = [&] {
            reference_book::TBookBuilder b;
            auto g = std::make_unique<TGame>();
            for (int n = 1; n <= 5; ++n)
                if (ReadGame(db, n, false, *g) == TDbStatus::Ok) b.AddGameToBook(*g);
            return b.Finish();
        }();
        std::vector<std::string> records;
        for (std::size_t i = 0; i < built.size(); i += BookRecordSize) {
            std::string r(reinterpret_cast<const char*>(built.data() + i), BookRecordSize);
            r[28] = static_cast<char>(random.Below(10));
            r[30] = static_cast<char>(random.Below(3));
            records.push_back(r);
            if (random.Percent(20)) records.push_back(r);
        }
        std::string bytes;
        for (std::size_t i = records.size(); i-- > 0;)
            bytes += records[i];
        return bytes;
    }
};

TEST_F(BookBuilderReference, BooksAreThoseOfTheEarlierBuilder) {
    MakeDatabase(77, 150);
    TRandom random(3);
    for (const bool withOldBook : {false, true}) {
        SCOPED_TRACE(withOldBook ? "onto an old book" : "a new book");
        const std::string old = withOldBook ? OldBook(random) : std::string();
        const auto build = [&](const std::string& name, auto&& how) {
            std::filesystem::remove(Path(name));
            if (withOldBook) {
                EXPECT_TRUE(AtomicWriteFile(Path(name), old));
            }
            how(Path(name));
            std::string bytes;
            ReadWholeFile(Path(name), bytes);
            return bytes;
        };
        const std::string expected = build("old.cbk", [&](const std::string& p) {
            ASSERT_TRUE(reference_book::BuildBook(p, db, numbers, nullptr).ok);
        });
        ASSERT_GT(expected.size(), 1000u * BookRecordSize);
        EXPECT_EQ(build("new.cbk",
                        [&](const std::string& p) { ASSERT_TRUE(BuildBook(p, db, numbers, nullptr).ok); }),
                  expected);
        // Through runs on disk: a run per game, and runs of a few hundred positions.
        for (const std::size_t limit : {std::size_t(1), std::size_t(333)}) {
            SCOPED_TRACE("runs of " + std::to_string(limit));
            TBookBuilder builder;
            builder.SetRunLimit(limit);
            builder.SetSpillFolder(tempDir.Path().string());
            builder.AddFileRecords(reinterpret_cast<const std::uint8_t*>(old.data()),
                                   old.size() / BookRecordSize);
            auto g = std::make_unique<TGame>();
            for (std::int32_t n : numbers) {
                ASSERT_EQ(ReadGame(db, n, false, *g), TDbStatus::Ok);
                builder.AddGameToBook(*g);
            }
            const std::vector<std::uint8_t> bytes = builder.Finish();
            EXPECT_TRUE(builder.Error().empty()) << builder.Error();
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
        }
    }
    // The runs leave no file behind.
    for (const auto& e : std::filesystem::directory_iterator(tempDir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".vq_book_run"), std::string::npos) << e.path();
}

TEST_F(BookBuilderReference, AStoppedBuildLeavesTheOldBook) {
    MakeDatabase(5, 250);
    const std::string book = Path("stop.cbk");
    ASSERT_TRUE(BuildBook(book, db, {1, 2}, nullptr).ok);
    std::string before, after;
    ReadWholeFile(book, before);
    int steps = 0;
    const TBookBuildReport r = BuildBook(
        book, db, numbers, [&](int) { ++steps; }, [&] { return steps >= 2; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(steps, 2);
    ReadWholeFile(book, after);
    EXPECT_EQ(after, before);
}

} // namespace
