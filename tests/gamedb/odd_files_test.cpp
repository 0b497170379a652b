// The database side's readers of a file by name (opening books, the book rebuilt over an old one,
// CHB and PDN imports): each refuses at once a FIFO nobody writes to, a folder and /dev/zero,
// before anything is read, and tells why.

#include "gamedb/book/book_builder.h"
#include "gamedb/book/book_file.h"
#include "gamedb/chb/chb_import.h"
#include "gamedb/pdn/pdn_import.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb_test_util.h"
#include "tests/support/odd_files.h"

#include <functional>

using namespace gamedb_test;

namespace {

class OddFiles : public TDbTest {};

// The database is created before any reader runs so that BuildBook and ImportChbDatabase have a
// target, and the final check can show that no index record was added to it.
TEST_F(OddFiles, EveryReaderRefusesWhatIsNotARegularFile) {
    TGameDatabase db;
    ASSERT_TRUE(CreateDatabase(Path("target.vqb"), db));
    // Each row pairs a label for the trace and a file name for the odd file with a call. The call
    // returns whether the reader took the file and fills error with the reason it gave.
    struct TReader {
        const char* name;
        const char* fileName;
        std::function<bool(const std::string& path, std::string& error)> read;
    };
    const TReader readers[] = {
        {"TBookFile::Open", "Russian.cbk",
         [](const std::string& p, std::string& error) { return TBookFile::Open(p, &error) != nullptr; }},
        {"BuildBook over an old book", "tree.cbk",
         [&](const std::string& p, std::string& error) {
             // BuildBook reports through a struct, not a return value: ok counts as taking the
             // file and error is its message.
             const TBookBuildReport r = BuildBook(p, db, {}, nullptr);
             error = r.error;
             return r.ok;
         }},
        {"TChbFile::Open", "games.chb",
         [](const std::string& p, std::string&) {
             TChbFile file; // says nothing: its callers do
             return file.Open(p);
         }},
        {"ImportChbDatabase", "import.chb",
         [&](const std::string& p, std::string& error) {
             const TChbImportResult r = ImportChbDatabase(p, db, gtRussian);
             error = r.message;
             // Any status other than CannotOpen counts as taking the file, because every later
             // status means the file got past opening.
             return r.status != TChbImportStatus::CannotOpen;
         }},
        {"ImportPdnDatabase", "games.pdn",
         [&](const std::string& p, std::string& error) {
             const TPdnImportResult r =
                 ImportPdnDatabase(p, Path("pdn.vqb"), gtRussian, prompt, SilentProgress());
             error = r.message;
             return r.status != TPdnImportStatus::CannotOpen;
         }},
    };
    // OddFilesTaken hands each odd file to the callback, and the expectation is an empty list: no
    // reader may take any of them.
    for (const TReader& r : readers) {
        SCOPED_TRACE(r.name);
        // One message is kept per call, whether or not the call succeeded, so the loop below can
        // require a reason for every refusal.
        std::vector<std::string> errors;
        EXPECT_EQ(test_support::OddFilesTaken(Path(r.fileName),
                                              [&](const std::string& p) {
                                                  std::string error;
                                                  const bool read = r.read(p, error);
                                                  errors.push_back(error);
                                                  return read;
                                              }),
                  std::vector<std::string>{});
        // TChbFile::Open has no error out-parameter and its lambda ignores error, so its messages
        // are always empty and are not checked. Every other reader must say why it refused.
        if (std::string(r.name) != "TChbFile::Open") {
            for (const std::string& e : errors)
                EXPECT_FALSE(e.empty());
        }
    }
    EXPECT_EQ(IndexRecordCount(db), 0) << "nothing was imported";
    CloseDatabase(db);
}

} // namespace
