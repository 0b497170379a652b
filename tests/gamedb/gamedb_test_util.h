#pragma once
// Helpers for the database tests: a scratch folder with a prompt of scripted answers, and random
// legal game trees as editing leaves them (the shared generator of tests/support).

#include "gamedb/store/game_database.h"
#include "gamedb/ui_seams/user_prompt.h"
#include "rules/movegen.h"
#include "tests/support/random_games.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gamedb_test {

using Bytes = std::vector<std::uint8_t>;
using test_support::NewGame;
using test_support::ReadBytes;
using test_support::TRandom;
using test_support::WriteBytes;
using test_support::WriteText;
using TRandomTree = test_support::TRandomGame;

// Records every message and question; answers questions from a script (default Cancel).
class TScriptedPrompt final : public IUserPrompt {
  public:
    std::vector<std::string> messages, questions;
    std::deque<bool> answers;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A fresh folder per test, with a scripted prompt for the databases and commands of the test.
class TDbTest : public ::testing::Test {
  protected:
    test_support::TTempDir tempDir{"gamedb"};
    const std::filesystem::path& dir = tempDir.Path();
    TScriptedPrompt prompt;

    std::string Path(const std::string& name) const { return tempDir.File(name); }
};

// Trees as stored games hold them after editing: variations, freed and reused slots, set-up
// starts, comments of any byte (CR and NUL too) and any annotation word; no header.
inline TRandomTree MakeRandomTree(TRandom& rng, TGameType variant, int moves) {
    test_support::TRandomGameOptions o;
    o.variant = variant;
    o.moves = moves;
    o.header = false;
    o.variationPercent = 25;
    o.setUpPercent = 33;
    o.freeSlots = true;
    o.anyBytes = true;
    return test_support::RandomGame(rng, o);
}

// Runs `check` in a child process as an unprivileged user when the test runs as root (whom file
// permissions do not stop), else here; `check` returns "" when all was as expected, else what was
// not.
inline std::string AsUnprivileged(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string out = ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0
                                    ? std::string("cannot become an unprivileged user")
                                    : check();
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? out : "the check ended abnormally";
}

} // namespace gamedb_test
