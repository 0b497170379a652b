// PDN files as the import reads them: the splitter, the tags, the FEN and the move text, in a
// variant chosen by the first byte; the same bytes read through a small refilled buffer in short
// reads give the same games; and the tag and FEN readers on the raw bytes.
#include "gamedb/pdn/fen.h"
#include "gamedb/pdn/pdn_export.h"
#include "gamedb/pdn/pdn_import.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {
// The bytes in reads of at most `chunk` bytes.
class TTrickle final : public IPdnByteSource {
  public:
    TTrickle(const std::string& bytes, std::size_t chunk) : m_bytes(bytes), m_chunk(chunk) {}
    long long Read(char* data, std::size_t size) override {
        const std::size_t n = std::min({size, m_chunk, m_bytes.size() - m_at});
        m_bytes.copy(data, n, m_at);
        m_at += n;
        return static_cast<long long>(n);
    }

  private:
    const std::string& m_bytes;
    std::size_t m_chunk, m_at = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TGameType variant = static_cast<TGameType>(1 + (size ? data[0] % 7 : 0));
    static auto game = std::make_unique<TGame>();
    TPdnReader reader(text, variant);
    TPdnGameReport report;
    for (int games = 0; games < 10000 && reader.Next(*game, report); ++games) {
        // Whatever was read writes out again and reads back as a game.
        const std::string again = PdnGameText(*game);
        TPdnReader back(again, variant);
        TPdnGameReport backReport;
        auto copy = std::make_unique<TGame>();
        if (!back.Next(*copy, backReport) || copy->header.nodeCount != game->header.nodeCount)
            __builtin_trap();
    }
    {
        TPdnReader whole(text, variant);
        TTrickle trickle(text, 1 + (size > 1 ? data[1] % 7 : 0));
        TPdnReader streamed(trickle, variant, 1 + (size > 2 ? data[2] % 13 : 0));
        auto a = std::make_unique<TGame>();
        TPdnGameReport ra, rb;
        for (int games = 0; games < 10000; ++games) {
            const bool more = whole.Next(*a, ra);
            if (more != streamed.Next(*game, rb)) __builtin_trap();
            if (!more) break;
            if (PdnGameText(*a) != PdnGameText(*game) || ra.line != rb.line ||
                whole.Offset() != streamed.Offset())
                __builtin_trap();
        }
    }
    std::string key, value;
    ParsePdnTag(text, key, value);
    TBoard board{};
    int side = 0;
    ParseFen(value, board, side, variant);
    return 0;
}
