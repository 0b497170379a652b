#pragma once
// Splits the bytes of a PDN file into the texts of its games: the tag lines of each game and its
// move text on one line. Knows the layouts other programs write: a UTF-8 byte-order mark; CR LF, LF
// or CR line ends; lines of any length; blank lines and a note before the first tag (skipped); a tag
// and move text on one line, or several tags on one; escape lines beginning with "%" (skipped);
// ";" comments to the end of the line (kept as comments); lines inside an open "{" comment, which
// are never tags. A game ends at a tag line after its move text, at a tag key it already has, or at
// its result token ("1-0", "2-0", "1/2-1/2", "*", ...), as the standard's game termination marker:
// move text that follows a result token before the next tag section is a game of its own, and a
// tag that follows it on its line, even with no blank ("0-1[Event ...]"), begins the next game.
// The bytes come whole (a string that must outlive the reader) or from a source that the reader
// reads through a buffer it refills: a line is always whole in the buffer (the buffer grows for a
// line longer than itself), so a game is never cut at the buffer's edge, and memory stays that of
// the buffer and the longest line, whatever the size of the file.
// One reader on one thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct TPdnGameText {
    std::vector<std::string> tags; // tag texts as written, "[" .. "]"
    std::string moveText;          // the move text, lines joined by one blank
    std::int64_t firstLine = 0;    // the line (from 1) where the game begins
    std::string firstLineText;     // that line, cut to 200 characters
};

// Where a streaming reader takes its bytes from, in order.
class IPdnByteSource {
  public:
    virtual ~IPdnByteSource() = default;
    // Up to `size` bytes into `data`: the count, 0 at the end, -1 on a read error.
    virtual long long Read(char* data, std::size_t size) = 0;
};

// The buffer of a streaming reader: a few MB, so a refill costs one read per thousands of games.
constexpr std::size_t PdnReadBufferBytes = std::size_t(4) << 20;

class TPdnTextReader {
  public:
    explicit TPdnTextReader(std::string_view bytes);
    // Reads `source` through a buffer of `bufferBytes` (at least 1); the source must outlive the
    // reader.
    explicit TPdnTextReader(IPdnByteSource& source, std::size_t bufferBytes = PdnReadBufferBytes);

    // The next game; false at the end of the bytes (or at a read error: see Failed).
    bool Next(TPdnGameText& game);
    // Bytes consumed so far.
    std::int64_t Offset() const { return m_base + static_cast<std::int64_t>(m_pos); }
    // The source failed to read: the games returned so far are all there is.
    bool Failed() const { return m_failed; }

  private:
    bool ReadLine(std::string_view& line);
    // Keeps the bytes from m_pos on and appends the source's next bytes; false when none came.
    // Only ReadLine calls it, when no view of an earlier line is held any more.
    bool Refill();
    // The first CR or LF in the bytes at or after `from`, or their size.
    std::size_t NextLineEnd(std::size_t from);
    // `line` (a part of the bytes) is read next, as line `lineNo`.
    void PushBack(std::string_view line, std::int64_t lineNo);
    // Adds one line of move text; true when a result token ended the game, with the rest of the
    // line in m_carry.
    bool AddMoveLine(std::string_view line, std::string& moveText, bool& hasToken);
    void BeginGame(TPdnGameText& game, std::int64_t line, std::string_view text);

    std::string_view m_bytes; // the bytes at hand: the whole text, or the filled part of m_buffer
    std::size_t m_pos = 0;    // in m_bytes
    IPdnByteSource* m_source = nullptr;
    std::string m_buffer;
    std::int64_t m_base = 0; // the file offset of m_bytes[0]
    bool m_atEnd = true;     // nothing more to read than m_bytes
    bool m_failed = false;
    std::int64_t m_line = 0;
    static constexpr std::size_t NoLineEnd = std::size_t(-1);
    std::size_t m_nextCr = NoLineEnd, m_nextLf = NoLineEnd; // the next of each found, or the size
    std::int64_t m_braceDepth = 0; // inside an open comment across lines (a count of bytes: never wraps)
    bool m_pending = false;        // m_pendingLine is a line read but not used yet
    std::string_view m_pendingLine;
    std::int64_t m_pendingLineNo = 0;
    std::int64_t m_lineNo = 0; // the number of the line ReadLine returned last
    bool m_sawTag = false;
    bool m_afterResult = false; // the last game ended at its result token
    // The rest of a line after a result token, in the bytes: never copied, so a line of many
    // games costs no more than its length.
    std::string_view m_carry;
    std::int64_t m_carryLine = 0;
    // The tag keys of the game being read: a list for the few of a game, a set past that, so a line
    // of many tags is not quadratic.
    class TTagKeys {
      public:
        void Clear() {
            m_count = 0;
            m_set.clear();
        }
        bool Contains(std::string_view key) const;
        void Add(std::string_view key);

      private:
        static constexpr std::size_t ListLimit = 32;
        std::vector<std::string> m_list;
        std::size_t m_count = 0;
        std::unordered_set<std::string> m_set;
    };
    TTagKeys m_keys;
};
