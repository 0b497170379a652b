/*
 * Holds the silent prompt, which drops messages and answers every question No, and
 * TCollectingPrompt's Forward, which passes on the kept messages in order and then empties its
 * list.
 */
#include "gamedb/ui_seams/user_prompt.h"

namespace {
class TSilentPrompt final : public IUserPrompt {
  public:
    void ShowMessage(const std::string&) override {}
    bool Confirm(const std::string&) override { return false; }
};
} // namespace

IUserPrompt& SilentPrompt() {
    static TSilentPrompt silent;
    return silent;
}

void TCollectingPrompt::Forward() {
    for (const std::string& m : m_messages)
        m_to.ShowMessage(m);
    m_messages.clear();
}
