// TypedCommands: the executable driven as a person at the terminal drives it, one command after
// another, each answered with the screen or with why it could not act.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ExecutableRun.h"

namespace benthar::test {

class TypedCommandsTest : public ExecutableRunTest {
protected:
  // The commands typed at the terminal one by one, as a person would: each is echoed ("> ...")
  // and answered with the screen, or "! why" when it could not act, and the next one follows.
  // Each run starts from a copy of the device folder as seeded (the explanations not yet seen);
  // `asScript` runs the commands as a script instead, which prints only what `show` asks for.
  std::string typed(const std::string& commands, const std::string& idiom, bool asScript = false) {
    lastHome_ = home() / ("run" + std::to_string(++runs_));
    std::filesystem::copy(device(), lastHome_, std::filesystem::copy_options::recursive);
    const auto file = home() / ("typed" + std::to_string(runs_) + ".txt");
    std::ofstream(file) << commands << (asScript ? "" : "quit\n");
    const std::string command = shellQuoted(BENTHAR_EXECUTABLE_PATH) + " --idiom " + idiom + " --home " +
                                shellQuoted(lastHome_.string()) + (asScript ? " --script " : " < ") + shellQuoted(file.string()) +
                                " 2>&1";
    return runShellCommand(command).output;
  }
  // Rows of a query on the logbook of the last run.
  std::string queryLastRun(const std::string& sql) const { return queryRows(lastHome_ / "Documents" / "Logbook.sql", sql); }

  // What the terminal answered to `command`, the n-th time it was typed: up to the next echo.
  static std::string answerTo(const std::string& output, const std::string& command, int nth = 1) {
    size_t at = std::string::npos;
    for (size_t from = 0; nth-- > 0; from = at + 1) {
      at = output.find("> " + command + "\n", from);
      if (at == std::string::npos) return "<never typed: " + command + ">";
    }
    const size_t start = at + command.size() + 3;
    const size_t next = output.find("\n> ", start - 1);
    return output.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start);
  }

private:
  int runs_ = 0;
  std::filesystem::path lastHome_;
};

}  // namespace benthar::test
