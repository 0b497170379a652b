// The tools that walk a whole large database, the present code beside its frozen earlier version
// (argument 0 the old, 1 the new): the tournaments list of every game (entries, grid and the saved
// text) and the opening book built from every game; and the PDN export of every game and the import
// of a PDN file (the present code; bulk_figures.sh measures them beside an earlier build's tools).
// Run by hand on a database that vqdbgen wrote and its export (vqdb --pdn):
// VQ_BULK_DB=DB.vqb VQ_BULK_PDN=DB.pdn build/bench/bulk_bench (peak memory: run one benchmark under
// /usr/bin/time -v with --benchmark_filter). The book, the export and the imported database go to
// the system's temporary folder as vq_bulk_bench.*.
#include "gamedb/book/book_builder.h"
#include "gamedb/list/game_list.h"
#include "gamedb/list/tournament_list.h"
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/pdn/pdn_import.h"
#include "gamedb/store/game_database.h"
#include "gamedb/ui_seams/progress.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "reference_book_builder.h"
#include "reference_tournament_list.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct TBulkDatabase {
    TGameDatabase db;
    TGameList list;
    std::vector<std::int32_t> numbers;
    TBulkDatabase() {
        const char* name = std::getenv("VQ_BULK_DB");
        if (!name) return;
        OpenDatabase(name, db, TOpenMode::ReadOnly);
        numbers.resize(std::size_t(std::max(db.gameCount, 0)));
        std::iota(numbers.begin(), numbers.end(), 1);
        for (std::int32_t n : numbers)
            list.Append(n);
    }
};

TBulkDatabase& Bulk() {
    static TBulkDatabase d;
    return d;
}

void BM_TournamentList(benchmark::State& state) {
    TBulkDatabase& d = Bulk();
    if (!d.db.open) return state.SkipWithError("set VQ_BULK_DB to a database");
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            reference_tournaments::TTournamentList list;
            reference_tournaments::BuildTournamentList(d.db, d.list, list);
            bytes = reference_tournaments::TournamentListText(
                        reference_tournaments::FillTournamentGrid(list, 0, false))
                        .size();
        } else {
            TTournamentList list;
            BuildTournamentList(d.db, d.list, list);
            bytes = TournamentListText(FillTournamentGrid(list, 0, false)).size();
        }
    }
    state.counters["games"] = double(d.db.gameCount);
    state.counters["text"] = double(bytes);
}
BENCHMARK(BM_TournamentList)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BookBuild(benchmark::State& state) {
    TBulkDatabase& d = Bulk();
    if (!d.db.open) return state.SkipWithError("set VQ_BULK_DB to a database");
    const std::string book = (std::filesystem::temp_directory_path() / "vq_bulk_bench.cbk").string();
    std::int64_t records = 0;
    for (auto _ : state) {
        std::filesystem::remove(book);
        if (state.range(0) == 0)
            records = reference_book::BuildBook(book, d.db, d.numbers, nullptr).records;
        else
            records = BuildBook(book, d.db, d.numbers, nullptr).records;
    }
    state.counters["games"] = double(d.db.gameCount);
    state.counters["records"] = double(records);
}
BENCHMARK(BM_BookBuild)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PdnExport(benchmark::State& state) {
    TBulkDatabase& d = Bulk();
    if (!d.db.open) return state.SkipWithError("set VQ_BULK_DB to a database");
    const std::string pdn = (std::filesystem::temp_directory_path() / "vq_bulk_bench.pdn").string();
    std::int64_t games = 0;
    for (auto _ : state) {
        std::filesystem::remove(pdn);
        const TPdnExportResult r = ExportPdnGames(d.db, d.numbers, pdn, SilentProgress());
        if (!r.ok) state.SkipWithError("the export failed");
        games += r.written;
    }
    state.SetItemsProcessed(games);
}
BENCHMARK(BM_PdnExport)->Iterations(1)->Unit(benchmark::kMillisecond);

class TYes final : public IUserPrompt {
  public:
    void ShowMessage(const std::string&) override {}
    bool Confirm(const std::string&) override { return true; }
};

void BM_PdnImport(benchmark::State& state) {
    const char* pdn = std::getenv("VQ_BULK_PDN");
    if (!pdn) return state.SkipWithError("set VQ_BULK_PDN to a PDN file");
    const std::string db = (std::filesystem::temp_directory_path() / "vq_bulk_bench.vqb").string();
    TYes yes;
    std::int64_t games = 0;
    for (auto _ : state)
        games += ImportPdnDatabase(pdn, db, gtRussian, yes, SilentProgress()).games;
    state.SetItemsProcessed(games);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(pdn)));
}
BENCHMARK(BM_PdnImport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
