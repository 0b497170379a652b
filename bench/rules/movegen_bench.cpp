// The host move generator against the generator it replaced (the frozen copy in tests/rules/reference,
// the "Old" rows) and, for English, against the engine plug-in's own generator (libMarrak.so's
// build_movelist, as tools/engine_perft counts), all in the same run. A perft row counts depths 1..D
// one after the other, as tools/perft does; the FindAndMake rows are one search node's work through
// the public records (generation and the making of every move). Run by hand, alternating the rows and
// taking medians:
//
//   build/bench/movegen_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                             --benchmark_report_aggregates_only=true
#include "sets_movegen.h"

#include "engine_api.h"
#include "platform/library_loader.h"
#include "rules/movegen.h"
#include "rules/perft.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void Report(benchmark::State& state, std::uint64_t leaves) {
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves * state.iterations()), benchmark::Counter::kIsRate);
}

// Leaves of depths 1..D together.
template <class TCount> std::uint64_t PerftOneToD(int depth, TCount count) {
    std::uint64_t leaves = 0;
    for (int d = 1; d <= depth; ++d)
        leaves += count(d);
    return leaves;
}

// The first count of each row, so a row that counts otherwise than the others says so.
std::uint64_t ExpectedLeaves(const std::string& row, std::uint64_t leaves) {
    static std::vector<std::pair<std::string, std::uint64_t>> seen;
    for (const auto& [name, count] : seen)
        if (name == row) return count;
    seen.emplace_back(row, leaves);
    return leaves;
}

void Check(benchmark::State& state, const std::string& row, std::uint64_t leaves) {
    if (ExpectedLeaves(row, leaves) != leaves) state.SkipWithError("the generators count differently");
}

void BM_Perft(benchmark::State& state, TGameType v, bool unique) {
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = PerftOneToD(depth, [&](int d) { return Perft(StartPositionOf(v), 0, d, {v, unique}); });
        benchmark::DoNotOptimize(leaves);
    }
    Check(state, std::to_string(v) + (unique ? "u" : "") + std::to_string(depth), leaves);
    Report(state, leaves);
}

void BM_PerftOld(benchmark::State& state, TGameType v, bool unique) {
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = PerftOneToD(
            depth, [&](int d) { return reference_sets::Perft(StartPositionOf(v), 0, d, v, unique); });
        benchmark::DoNotOptimize(leaves);
    }
    Check(state, std::to_string(v) + (unique ? "u" : "") + std::to_string(depth), leaves);
    Report(state, leaves);
}

// The plug-in's generator, reached as tools/engine_perft reaches it.
class TPluginPerft {
  public:
    TPluginPerft() {
        const std::string path =
            std::filesystem::absolute(std::string(VQ_RUN_DIR) + "/libMarrak.so").string();
        m_library = TDynamicLibrary::Load(path, &m_error);
        if (m_library.Loaded()) m_build = m_library.Function<build_movelist_fn>("build_movelist", &m_error);
    }
    bool Ready() const { return m_build != nullptr; }
    const std::string& Error() const { return m_error; }

    std::uint64_t Count(int depth) {
        m_lists.resize(static_cast<std::size_t>(depth) + 1);
        // The start position with colour 2 (side 0 here) to move.
        const engine_position start{{0x00000FFFu, 0xFFF00000u}, 0};
        return Count(start, 0, depth);
    }

  private:
    std::uint64_t Count(const engine_position& p, int side, int depth) {
        move_list& list = m_lists[static_cast<std::size_t>(depth)];
        const int n = m_build(&p, side, &list);
        if (depth == 1) return static_cast<std::uint64_t>(n);
        std::uint64_t leaves = 0;
        for (int i = 0; i < n; ++i)
            leaves += Count(list.moves[i], 1 - side, depth - 1);
        return leaves;
    }

    TDynamicLibrary m_library;
    std::string m_error;
    build_movelist_fn m_build = nullptr;
    std::vector<move_list> m_lists;
};

void BM_PerftPlugin(benchmark::State& state) {
    static TPluginPerft plugin;
    if (!plugin.Ready()) {
        state.SkipWithError(("libMarrak.so: " + plugin.Error()).c_str());
        return;
    }
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = PerftOneToD(depth, [&](int d) { return plugin.Count(d); });
        benchmark::DoNotOptimize(leaves);
    }
    Check(state, std::to_string(gtEnglish) + std::to_string(depth), leaves);
    Report(state, leaves);
}

// One generation through the public records and the making of every move.
void BM_FindAndMake(benchmark::State& state, TGameType v) {
    const TBoard& start = StartPositionOf(v);
    TMoveList list;
    for (auto _ : state) {
        FindMoves(start, 0, list, v);
        for (const TMove& m : list) {
            TBoard b = start;
            MakeMove(m, b, v);
            benchmark::DoNotOptimize(b);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindAndMakeOld(benchmark::State& state, TGameType v) {
    const TBoard& start = StartPositionOf(v);
    TMoveList list;
    for (auto _ : state) {
        reference_sets::FindMoves(start, 0, list, v);
        for (const TMove& m : list) {
            TBoard b = start;
            reference_sets::MakeMove(m, b, v);
            benchmark::DoNotOptimize(b);
        }
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_PerftPlugin)->Name("BM_PerftPlugin/English")->Arg(11)->Unit(benchmark::kMillisecond);

#define VQ_PERFT_PAIR(name, variant, unique, depth)                                                          \
    BENCHMARK_CAPTURE(BM_PerftOld, name, variant, unique)->Arg(depth)->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(BM_Perft, name, variant, unique)->Arg(depth)->Unit(benchmark::kMillisecond)

VQ_PERFT_PAIR(English, gtEnglish, false, 11);
VQ_PERFT_PAIR(Russian, gtRussian, false, 10);
VQ_PERFT_PAIR(Brazilian, gtBrazilian, false, 10);
VQ_PERFT_PAIR(Pool, gtPool, false, 10);
VQ_PERFT_PAIR(Italian, gtItalian, false, 10);
VQ_PERFT_PAIR(Czech, gtCzech, false, 10);
VQ_PERFT_PAIR(InternationalRaw, gtInternational, false, 9);
VQ_PERFT_PAIR(InternationalUnique, gtInternational, true, 9);
BENCHMARK_CAPTURE(BM_FindAndMakeOld, English, gtEnglish);
BENCHMARK_CAPTURE(BM_FindAndMake, English, gtEnglish);
BENCHMARK_CAPTURE(BM_FindAndMakeOld, International, gtInternational);
BENCHMARK_CAPTURE(BM_FindAndMake, International, gtInternational);
