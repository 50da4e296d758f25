// Automation: commands that use the screen as a person would, read from lines of text.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;
class Window;

// One command line: a verb and its words, quoted words kept whole ("tap row \"Dive Sites\"").
struct Command {
  std::vector<std::string> words;
  std::string line;
  bool empty() const { return words.empty(); }
};

// Splits a line into words; blank lines and lines starting with '#' give an empty command.
// An unterminated quote is an error (nullopt with *error set).
std::optional<Command> parseCommand(const std::string& line, std::string* error = nullptr);

// "quit" or "exit": the line that ends a run, interactive or scripted.
bool isQuitCommand(const std::string& line);

// The answer to a command naming a view by an empty text, which shows on nothing.
extern const char* const kEmptyCaption;
// Why no keyboard types `text` into a field, or "" when one does: it is not valid UTF-8, or
// holds a control character (a line break only where the field `takesLineBreaks`).
std::string untypableText(const std::string& text, bool takesLineBreaks);

class Automation {
public:
  struct Result {
    bool ok = true;
    std::string output;  // what "show" printed
    std::string error;
  };

  // Acts on `window`, or on the key window when nullptr.
  explicit Automation(Window* window = nullptr) : window_(window) {}

  // Runs one command, then lets the main run loop run what it was handed.
  Result run(const Command& command);
  Result run(const std::string& line);
  // Said besides the last command's outcome: the application had not settled before it ("" when
  // it had).
  const std::string& settleNotice() const { return settleNotice_; }
  // Runs a script line by line, printing "show" output to `out` and errors (with their line
  // numbers) to `err`. Stops at the first failing command, or with success at "quit"; answers
  // whether all passed.
  bool runScript(std::istream& in, std::ostream& out, std::ostream& err);

  // The commands and their forms.
  static std::string help();

  // Before each command the application settles, as a person waits for the screen to be still:
  // posted work runs, work on background threads is handed back, and work put off for a moment
  // (a deferred load, a restoration step, an animation's end) is done. It waits no longer than
  // that work needs, and at most kLongestSettle seconds of the run loop's clock. Answers "" once
  // settled, else what was still under way.
  std::string settle();
  static constexpr double kLongestSettle = 5;
  // Work due within this many seconds is waited for; later timers are the application's own
  // pace (a bar that hides after a while) and "wait" lets them come.
  static constexpr double kMomentAhead = 0.5;

  // The view a command just touched: where "scroll" without a side scrolls next.
  static void noteTouched(View& view);

private:
  Window* window() const;
  // Runs one command on the settled application.
  Result perform(const Command& command);
  Result tapRow(const std::vector<std::string>& args);
  Result tapButton(const std::string& title);
  Result tapLink(const std::string& text);
  Result tapIndex(const std::string& title);
  Result tapTab(const std::string& which);
  Result tapField(const std::string& which);
  Result toggle(const std::vector<std::string>& args);
  Result deleteRow(const std::vector<std::string>& args);
  Result moveTab(const std::vector<std::string>& args);
  Result scroll(const std::string& where, const std::string& side);
  Result wait(const std::string& seconds);
  Result pickRow(const std::vector<std::string>& args);
  Result pickDatePicker(const std::vector<std::string>& args);

  // The longest a "wait" may let pass: a day.
  static constexpr double kLongestWait = 86400;
  Result waitFor(const std::string& text, const std::string& seconds);
  Result network(const std::string& kind);
  Result locationCommand(const std::vector<std::string>& args);

  Window* window_;
  std::string settleNotice_;
};

}  // namespace ui
