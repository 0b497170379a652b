#include "gamedb/pdn/pdn_reader.h"

#include "gamedb/pdn/fen.h"
#include "gamedb/pdn/pdn_tags.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The end of the comment text from `from` on, `depth` braces open: just past the "}" that closes
// them (depth then 0), or the line's end with the braces still open counted in `depth`.
std::size_t SkipComment(std::string_view line, std::size_t from, std::int64_t& depth) {
    const char* base = line.data();
    const std::size_t n = line.size();
    std::size_t close = 0; // the next "}" at or after `from`, found once, n for none
    bool known = false;
    while (from < n) {
        if (!known || close < from) {
            const void* p = std::memchr(base + from, '}', n - from);
            close = p ? static_cast<std::size_t>(static_cast<const char*>(p) - base) : n;
            known = true;
        }
        const void* open = std::memchr(base + from, '{', close - from);
        if (open) {
            ++depth;
            from = static_cast<std::size_t>(static_cast<const char*>(open) - base) + 1;
            continue;
        }
        if (close == n) return n;
        from = close + 1;
        if (--depth == 0) return from;
    }
    return n;
}

// Splits a line that begins with "[" into its tags and the text after them. A tag is "[", the key,
// a value in double quotes (\" and \\ escaped) and "]"; one that does not close that way takes the
// rest of the line (the tag reader then finds its value up to the last quote).
void SplitTags(std::string_view line, std::vector<std::string_view>& tags, std::string_view& rest) {
    tags.clear();
    std::size_t i = 0;
    while (i < line.size() && line[i] == '[') {
        const std::size_t quote = line.find('"', i);
        const std::size_t bracket = line.find(']', i);
        std::size_t end = std::string_view::npos; // the tag's "]"
        if (quote != std::string_view::npos && (bracket == std::string_view::npos || quote < bracket)) {
            std::size_t j = quote + 1;
            while (j < line.size() && line[j] != '"')
                j += line[j] == '\\' ? 2 : 1;
            if (j < line.size()) {
                std::size_t k = j + 1;
                while (k < line.size() && IsBlank(line[k]))
                    ++k;
                if (k < line.size() && line[k] == ']') end = k;
            }
        } else {
            end = bracket;
        }
        if (end == std::string_view::npos) {
            tags.push_back(line.substr(i));
            i = line.size();
            break;
        }
        tags.push_back(line.substr(i, end + 1 - i));
        i = end + 1;
        while (i < line.size() && IsBlank(line[i]))
            ++i;
    }
    rest = Trim(line.substr(std::min(i, line.size())));
}

std::string_view TagKey(std::string_view tag) {
    std::string_view key, value;
    SplitPdnTag(tag, key, value);
    return key;
}

// Inside a comment left open, a line is still a tag when it is a well-formed tag of the standard's
// roster or of the position: a lost "}" must not swallow every game that follows.
bool IsTagInsideComment(std::string_view line) {
    static constexpr std::string_view keys[] = {"Event", "Site",   "Date",     "Round", "White",
                                                "Black", "Result", "GameType", "FEN"};
    std::vector<std::string_view> tags;
    std::string_view rest;
    SplitTags(line, tags, rest);
    if (tags.empty() || tags[0].find('"') == std::string_view::npos || tags[0].back() != ']') return false;
    const std::string_view key = TagKey(tags[0]);
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

} // namespace

bool TPdnTextReader::TTagKeys::Contains(std::string_view key) const {
    if (m_count > ListLimit) return m_set.count(std::string(key)) != 0;
    return std::find(m_list.begin(), m_list.begin() + static_cast<std::ptrdiff_t>(m_count), key) !=
           m_list.begin() + static_cast<std::ptrdiff_t>(m_count);
}

void TPdnTextReader::TTagKeys::Add(std::string_view key) {
    if (m_count < ListLimit) {
        // The strings are kept from game to game: assigning reuses their storage.
        if (m_count == m_list.size()) m_list.emplace_back();
        m_list[m_count++].assign(key);
        return;
    }
    if (m_count == ListLimit)
        for (std::size_t i = 0; i < ListLimit; ++i)
            m_set.insert(m_list[i]);
    m_set.insert(std::string(key));
    ++m_count;
}

TPdnTextReader::TPdnTextReader(std::string_view bytes) : m_bytes(bytes) {
    if (m_bytes.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

TPdnTextReader::TPdnTextReader(IPdnByteSource& source, std::size_t bufferBytes)
    : m_source(&source), m_atEnd(false) {
    m_buffer.resize(std::max<std::size_t>(bufferBytes, 1));
    while (m_bytes.size() < 3 && Refill()) {
    }
    if (m_bytes.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

bool TPdnTextReader::Refill() {
    if (m_atEnd) return false;
    const std::size_t kept = m_bytes.size() - m_pos;
    if (m_pos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, kept);
        m_base += static_cast<std::int64_t>(m_pos);
        m_pos = 0;
    }
    if (kept == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2); // a line longer than the buffer
    long long got = 0;
    while (got == 0 && !m_atEnd) {
        got = m_source->Read(m_buffer.data() + kept, m_buffer.size() - kept);
        if (got <= 0) {
            m_failed = got < 0;
            m_atEnd = true;
            got = 0;
        }
    }
    m_bytes = std::string_view(m_buffer.data(), kept + static_cast<std::size_t>(got));
    m_nextCr = m_nextLf = NoLineEnd; // positions in the bytes before the move
    return got > 0;
}

bool TPdnTextReader::ReadLine(std::string_view& line) {
    if (m_pending) {
        m_pending = false;
        line = m_pendingLine;
        m_lineNo = m_pendingLineNo;
        return true;
    }
    if (m_pos >= m_bytes.size() && !Refill()) return false;
    std::size_t scanned = 0; // bytes after m_pos known to hold no line end
    std::size_t stop;
    for (;;) {
        stop = NextLineEnd(m_pos + scanned);
        // A CR at the end of the bytes at hand may be the first half of CR LF.
        const bool whole = stop != m_bytes.size() && !(m_bytes[stop] == '\r' && stop + 1 == m_bytes.size());
        if (whole || m_atEnd) break;
        scanned = stop - m_pos;
        // Moves the bytes (the line starts at m_pos again, `scanned` bytes of it already seen), or
        // finds the end of the source, where the next scan takes what there is.
        Refill();
    }
    line = m_bytes.substr(m_pos, stop - m_pos);
    m_pos = stop;
    if (m_pos < m_bytes.size()) m_pos += m_bytes.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    m_lineNo = ++m_line;
    return true;
}

std::size_t TPdnTextReader::NextLineEnd(std::size_t from) {
    // The next CR and the next LF are each found once with memchr and kept until passed, so a file
    // with one kind of line end is not searched to its end at every line for the other.
    const std::size_t size = m_bytes.size();
    auto next = [&](std::size_t& cached, char c) {
        if (cached != NoLineEnd && cached >= from) return cached;
        const void* p = from < size ? std::memchr(m_bytes.data() + from, c, size - from) : nullptr;
        cached = p ? static_cast<std::size_t>(static_cast<const char*>(p) - m_bytes.data()) : size;
        return cached;
    };
    return std::min(next(m_nextCr, '\r'), next(m_nextLf, '\n'));
}

void TPdnTextReader::PushBack(std::string_view line, std::int64_t lineNo) {
    m_pending = true;
    m_pendingLine = line;
    m_pendingLineNo = lineNo;
}

bool TPdnTextReader::AddMoveLine(std::string_view line, std::string& out, bool& hasToken) {
    if (!out.empty()) out += ' ';
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        if (m_braceDepth > 0) {
            // Inside a comment: copied as it is up to the brace that closes it.
            const std::size_t j = SkipComment(line, i, m_braceDepth);
            out.append(line, i, j - i);
            i = j;
            if (i == n) return false;
        }
        std::size_t j = i;
        while (j < n && IsBlank(line[j]))
            ++j;
        out.append(line, i, j - i);
        i = j;
        if (i == n) return false;
        const char c = line[i];
        if (c == ';') {
            // A comment to the end of the line.
            std::string text(Trim(line.substr(i + 1)));
            std::replace(text.begin(), text.end(), '{', '(');
            std::replace(text.begin(), text.end(), '}', ')');
            out += '{';
            out += text;
            out += '}';
            return false;
        }
        if (c == '{') {
            m_braceDepth = 1;
            out += c;
            ++i;
            continue;
        }
        hasToken = true;
        if (c == '(' || c == ')') {
            out += c;
            ++i;
            continue;
        }
        // A token, up to a blank, a brace, a parenthesis or ";". A result glued to the next game's
        // first tag ("0-1[Event ...]") ends at the "[".
        for (j = i + 1; j < n; ++j) {
            const char d = line[j];
            if (IsBlank(d) || d == '{' || d == '(' || d == ')' || d == ';') break;
            if (d == '[' && IsPdnResultToken(line.substr(i, j - i))) break;
        }
        const std::string_view token = line.substr(i, j - i);
        out += token;
        i = j;
        if (IsPdnResultToken(token)) {
            // The game ends here; what follows on the line is the next text.
            m_carry = Trim(line.substr(i));
            m_carryLine = m_lineNo;
            return true;
        }
    }
}

void TPdnTextReader::BeginGame(TPdnGameText& game, std::int64_t line, std::string_view text) {
    game.firstLine = line;
    game.firstLineText = std::string(Trim(text.substr(0, 200)));
}

bool TPdnTextReader::Next(TPdnGameText& game) {
    game.tags.clear();
    game.moveText.clear();
    game.firstLine = 0;
    game.firstLineText.clear();
    m_braceDepth = 0;

    // Loose text: after a game that ended at its result token, or before the first tag. After a
    // result it is a game of its own; before the first tag only when a result token ends it (else
    // it is a note about the file).
    const bool looseIsGame = m_afterResult;
    m_afterResult = false;
    bool looseToken = false;
    if (!m_carry.empty() && m_carry[0] == '[') {
        // The next game's tags on the line of the last game's result: read as a line of its own.
        PushBack(m_carry, m_carryLine);
        m_carry = {};
    } else if (!m_carry.empty()) {
        const std::string_view carry = m_carry;
        m_carry = {};
        BeginGame(game, m_carryLine, carry);
        if (AddMoveLine(carry, game.moveText, looseToken)) {
            m_afterResult = true;
            return true;
        }
    }
    std::string_view line;
    std::int64_t lineNo = 0;
    for (;;) {
        if (!ReadLine(line)) {
            m_braceDepth = 0;
            // A file of move text without any tag is read as games all the same.
            return looseToken && (looseIsGame || !m_sawTag);
        }
        lineNo = m_lineNo;
        const std::string_view t = TrimLeft(line);
        if (t.empty()) continue;
        if (m_braceDepth == 0 && t[0] == '%') continue;
        if (t[0] == '[' && (m_braceDepth == 0 || IsTagInsideComment(t))) {
            m_braceDepth = 0;
            if (looseIsGame && looseToken) {
                PushBack(line, m_lineNo);
                return true;
            }
            break;
        }
        if (game.firstLine == 0) BeginGame(game, lineNo, t);
        if (AddMoveLine(t, game.moveText, looseToken)) {
            m_afterResult = true;
            return true;
        }
    }

    // The tag section.
    m_sawTag = true;
    game.moveText.clear();
    BeginGame(game, lineNo, TrimLeft(line));
    m_keys.Clear();
    std::vector<std::string_view> tags;
    std::string_view rest;
    bool inTags = true;
    while (inTags) {
        const std::string_view t = TrimLeft(line);
        SplitTags(t, tags, rest);
        for (std::size_t k = 0; k < tags.size(); ++k) {
            const std::string_view key = TagKey(tags[k]);
            if (!key.empty() && m_keys.Contains(key)) {
                // A key the game already has: the next game begins with this tag.
                PushBack(t.substr(static_cast<std::size_t>(tags[k].data() - t.data())), m_lineNo);
                return true;
            }
            m_keys.Add(key);
            game.tags.emplace_back(tags[k]);
        }
        if (!rest.empty()) break; // move text on the tag's line
        for (;;) {
            if (!ReadLine(line)) return true;
            const std::string_view u = TrimLeft(line);
            if (!u.empty() && u[0] == '%') continue;
            if (u.empty() || u[0] != '[') {
                inTags = false;
                rest = u;
            }
            break;
        }
    }

    // The move text.
    bool token = false;
    for (;;) {
        if (!rest.empty()) {
            if (AddMoveLine(rest, game.moveText, token)) {
                m_afterResult = true;
                return true;
            }
        }
        if (!ReadLine(line)) {
            m_braceDepth = 0;
            return true;
        }
        rest = Trim(line);
        if (rest.empty()) continue;
        if (m_braceDepth == 0 && rest[0] == '%') {
            rest = {};
            continue;
        }
        if (rest[0] == '[' && (m_braceDepth == 0 || IsTagInsideComment(rest))) {
            m_braceDepth = 0;
            PushBack(line, m_lineNo);
            return true;
        }
    }
}
