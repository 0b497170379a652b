#pragma once
// Messages and questions of the database logic, so it runs headless: whoever opens a database or
// starts a command gives it the prompt to use (the shell its message boxes, tests scripted answers,
// tools their console). Texts are UTF-8, in the user's language (gamedb/text/message_table.h), with file
// names as the file system spells them and names from a database converted from CP1251 where they
// enter the text. A prompt is called on the thread that works on the
// database (the autoplay thread too), so an implementation that shows windows must hand the text to
// the interface thread.

#include <string>
#include <vector>

class IUserPrompt {
  public:
    virtual ~IUserPrompt() = default;
    // An information or warning box with one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A confirmation box with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    // A question with Yes and No; true for Yes. Without its own box, the confirmation box.
    virtual bool AskYesNo(const std::string& text) { return Confirm(text); }
};

// A prompt for work that was given none: messages go nowhere and every question is answered
// Cancel. Stateless: any thread may use it.
IUserPrompt& SilentPrompt();

// Keeps the messages given to it and passes questions on at once: for work whose messages are to be
// said later, in one place or after a progress window has closed. Forward passes on what it kept.
class TCollectingPrompt final : public IUserPrompt {
  public:
    explicit TCollectingPrompt(IUserPrompt& to) : m_to(to) {}
    void ShowMessage(const std::string& text) override { m_messages.push_back(text); }
    bool Confirm(const std::string& text) override { return m_to.Confirm(text); }
    bool AskYesNo(const std::string& text) override { return m_to.AskYesNo(text); }
    void Forward();

  private:
    IUserPrompt& m_to;
    std::vector<std::string> m_messages;
};
