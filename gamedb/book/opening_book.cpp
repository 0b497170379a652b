/*
 * Holds the program's one opening book: per-variant settings, the name and flag taken from them at
 * each Open, and a shared, immutable bundle of the open file with its comment lines. Open and
 * Close replace that bundle under the mutex. Lookups copy the shared pointer under the same mutex
 * and then read without it, so a swap never frees a file a lookup is still reading. Open reads the
 * file and its comments without the lock and takes it only to publish the result.
 */
#include "gamedb/book/opening_book.h"

#include "gamedb/book/book_comments.h"
#include "gamedb/text/message_table.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "platform/file_io.h"

namespace {

// A comment file is a few lines of text; a larger one is taken for a wrong file and not read.
constexpr std::size_t MaxCommentFileBytes = 16 << 20;

std::vector<std::string> LoadComments(const std::string& path) {
    std::string text;
    // An absent, unreadable or oversized comment file gives no lines, so the book still opens
    // without comments.
    if (!RegularFileExists(path) || !ReadWholeFile(path, text, MaxCommentFileBytes)) return {};
    return ParseBookComments(text);
}

} // namespace

void TOpeningBook::SetSettings(const TBookSettings& s) {
    std::lock_guard lock(m_mutex);
    m_settings = s;
}

TBookSettings TOpeningBook::Settings() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void TOpeningBook::Open(TGameType variant, IUserPrompt& prompt) {
    // Closing first means a skipped or failed open leaves no book from the previous variant.
    Close();
    std::string name;
    bool inUse = false;
    {
        std::lock_guard lock(m_mutex);
        // The settings are indexed from 0, so variant v reads slot v-1. An invalid variant keeps
        // the old m_variant and clears the name, so nothing opens.
        if (IsValidVariant(variant)) {
            name = m_settings.book[variant - 1];
            inUse = m_settings.useBook[variant - 1];
            m_variant = variant;
        }
        m_fileName = name;
        m_inUse = inUse;
    }
    // A missing file returns without a message, but m_fileName and m_inUse are already set, and
    // FileName and InUse report them while the book stays closed.
    if (name.empty() || !RegularFileExists(name)) return;
    auto open = std::make_shared<TOpen>();
    std::string error;
    open->file = TBookFile::Open(name, &error);
    if (!open->file) {
        prompt.ShowMessage(Msg(TMsg::BookCannotOpen, {name, error}));
        return;
    }
    open->comments = LoadComments(BookCommentFileName(name));
    // The mutex is taken only to publish, so lookups are not held up while the file and comments
    // are read.
    std::lock_guard lock(m_mutex);
    m_open = std::move(open);
}

void TOpeningBook::Close() {
    // old is declared before the lock, so it is destroyed after the lock is released: the previous
    // bundle is freed outside the mutex once no lookup holds it.
    std::shared_ptr<const TOpen> old;
    std::lock_guard lock(m_mutex);
    old.swap(m_open); // a lookup still running keeps its own reference
}

std::shared_ptr<const TOpeningBook::TOpen> TOpeningBook::Current() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool TOpeningBook::IsOpen() const {
    return Current() != nullptr;
}

TGameType TOpeningBook::Variant() const {
    std::lock_guard lock(m_mutex);
    return m_variant;
}

std::string TOpeningBook::FileName() const {
    std::lock_guard lock(m_mutex);
    return m_fileName;
}

bool TOpeningBook::InUse() const {
    std::lock_guard lock(m_mutex);
    return m_inUse;
}

std::vector<std::string> TOpeningBook::Comments() const {
    const auto open = Current();
    // Returns a copy, so the caller keeps the lines after a Close.
    return open ? open->comments : std::vector<std::string>{};
}

std::int64_t TOpeningBook::RecordCount() const {
    const auto open = Current();
    return open ? open->file->RecordCount() : 0;
}

void TOpeningBook::ListBookMoves(const TBoard& board, int side, TGameType variant,
                                 const std::string& takeSeparator, TBookMoveList& out) const {
    // This local reference keeps the bundle alive for the whole lookup, even if Open or Close
    // swaps it meanwhile.
    const auto open = Current();
    // A static empty list gives the call a list to refer to when no book is open.
    static const std::vector<std::string> none;
    ::ListBookMoves(open ? open->file.get() : nullptr, open ? open->comments : none, board, side, variant,
                    takeSeparator, out);
}

TOpeningBook& OpeningBook() {
    static TOpeningBook book;
    return book;
}

void OpenBook(IUserPrompt& prompt) {
    TOpeningBook& book = OpeningBook();
    // Open reads the settings again, so changes made by SetSettings since the last open take
    // effect for the same variant.
    book.Open(book.Variant(), prompt);
}
