/*
 * A mailbox of atomic flags beside one game message guarded by a mutex: posting overwrites the
 * message and then raises its flag, and taking clears the flag under the same mutex.
 */
#include "app/core/request_flags.h"

void TRequestFlags::RequestRedraw(int mode) {
    // The mode first, so the timer never sees the flag with the previous mode.
    RedrawMode.store(static_cast<std::uint8_t>(mode));
    RedrawPending.store(1);
}

void TRequestFlags::RequestPanelRefresh() {
    PanelRefreshPending.store(1);
}
void TRequestFlags::RequestBookRefresh() {
    BookRefreshPending.store(1);
}

void TRequestFlags::PostGameMessage(const std::string& text, int kind) {
    if (AutoPlayActive.load() && kind == 0) return;
    std::lock_guard lock(m_messageMutex);
    m_message.kind = kind;
    m_message.text = text.substr(0, 255);
    GameMessagePending.store(1);
}

std::optional<TGameMessage> TRequestFlags::TakeGameMessage() {
    std::lock_guard lock(m_messageMutex);
    // The flag is taken under the mutex, so no post can land between the check and the copy.
    if (!TakeFlag(GameMessagePending)) return std::nullopt;
    return m_message;
}
