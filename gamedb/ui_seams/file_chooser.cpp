/*
 * A shared chooser for callers given no real one: every dialog returns nothing, as if it had been
 * cancelled.
 */
#include "gamedb/ui_seams/file_chooser.h"

namespace {
class TCancelledChooser final : public IFileChooser {
  public:
    std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

} // namespace

// One function-local static, built on the first call and shared by every caller.
IFileChooser& CancelledFileChooser() {
    static TCancelledChooser cancelled;
    return cancelled;
}
