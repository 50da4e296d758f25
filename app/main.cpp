// The executable: runs the application on a simulated iPhone or iPad in a terminal. It shows
// the visible screen as text and takes the commands a person would give, from the terminal or
// unattended from a script.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "Platform/cloud/Container.h"
#include "Platform/cloud/MetadataQuery.h"
#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Window.h"
#include "app/BentharMainInterface.h"
#include "sync/BNiCloudSyncController.h"
#include "sync/SyncController.h"

namespace {

constexpr const char* kUsage =
    "usage: benthar [--idiom iphone|ipad] [--home DIR] [--cloud DIR] [--sync-port PORT] [--script FILE]\n"
    "  --idiom      the simulated device (default iphone)\n"
    "  --home       the home folder (else $BENTHAR_HOME, else the XDG data folder)\n"
    "  --cloud      the cloud account's shared folder (else $BENTHAR_CLOUD, else one in the home)\n"
    "  --sync-port  the port Wi-Fi synchronisation listens on (else a free one, new each time)\n"
    "  --script     run the commands of FILE unattended; the screen is printed by \"show\"\n"
    "Without a script, commands are read from the terminal and the screen follows each one;\n"
    "\"quit\" (or the end of input) leaves.\n";

struct Options {
  ui::UserInterfaceIdiom idiom = ui::UserInterfaceIdiom::Phone;
  std::optional<std::string> script;
};

// The value of "--name VALUE" or "--name=VALUE" at argv[i]; advances i past it.
std::optional<std::string> optionValue(int argc, char** argv, int& i, const char* name) {
  size_t n = std::strlen(name);
  if (std::strncmp(argv[i], name, n) != 0) return std::nullopt;
  if (argv[i][n] == '=') return std::string(argv[i] + n + 1);
  if (argv[i][n] != '\0' || i + 1 >= argc) return std::nullopt;
  return std::string(argv[++i]);
}

// Answers nothing (after printing why) when the arguments are not understood.
std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::cout << kUsage << ui::Automation::help();
      std::exit(0);
    }
    if (auto idiom = optionValue(argc, argv, i, "--idiom")) {
      if (*idiom == "iphone") {
        options.idiom = ui::UserInterfaceIdiom::Phone;
      } else if (*idiom == "ipad") {
        options.idiom = ui::UserInterfaceIdiom::Pad;
      } else {
        std::cerr << "benthar: unknown idiom \"" << ui::echoedInput(*idiom) << "\" (iphone or ipad)\n";
        return std::nullopt;
      }
      continue;
    }
    if (auto script = optionValue(argc, argv, i, "--script")) {
      // A folder opens as a stream that reads as empty, which would run nothing and succeed.
      std::error_code error;
      if (std::filesystem::is_directory(*script, error)) {
        std::cerr << "benthar: cannot read the script " << ui::echoedInput(*script) << ": it is a folder\n";
        return std::nullopt;
      }
      options.script = *script;
      continue;
    }
    if (auto folder = optionValue(argc, argv, i, "--cloud")) {
      if (folder->empty()) {
        std::cerr << "benthar: --cloud needs a folder\n";
        return std::nullopt;
      }
      cloud::Container::setSharedFolder(*folder);
      continue;
    }
    if (auto port = optionValue(argc, argv, i, "--sync-port")) {
      char* end = nullptr;
      errno = 0;
      const unsigned long n = std::strtoul(port->c_str(), &end, 10);
      if (port->empty() || *end != '\0' || errno != 0 || n < 1 || n > 65535 || !std::isdigit(static_cast<unsigned char>((*port)[0]))) {
        std::cerr << "benthar: --sync-port takes a port from 1 to 65535, not \"" << ui::echoedInput(*port) << "\"\n";
        return std::nullopt;
      }
      SyncController::setServerPort(static_cast<uint16_t>(n));
      continue;
    }
    if (auto folder = optionValue(argc, argv, i, "--home")) {
      // Taken by Paths::configure; an empty one would put the logbook in the default home.
      if (folder->empty()) {
        std::cerr << "benthar: --home needs a folder\n";
        return std::nullopt;
      }
      continue;
    }
    std::cerr << "benthar: unknown argument \"" << ui::echoedInput(argv[i]) << "\"\n" << kUsage;
    return std::nullopt;
  }
  return options;
}

// The platform ends the application: it hears that it terminates and its settings are written.
// What is under way finishes first, as before any command: the start, a save in progress.
void quit(ui::Automation& automation) {
  if (std::string notice = automation.settle(); !notice.empty())
    std::cerr << "benthar: " << ui::terminalMessage(notice) << "\n";
  ui::Application::sharedApplication().terminate();
  foundation::UserDefaults::standard().synchronize();
  // Worker threads are never joined: what they still do ends before the process's statics go,
  // with the main loop served, since such work may wait for it.
  constexpr dispatch::TimeInterval kWorkerGrace = 10;
  dispatch::RunLoop::main().runUntil(dispatch::queuesAreIdle, kWorkerGrace);
}

int runScript(ui::Automation& automation, const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "benthar: cannot read the script " << ui::echoedInput(path) << "\n";
    return 2;
  }
  bool ok = automation.runScript(in, std::cout, std::cerr);
  quit(automation);
  return ok ? 0 : 1;
}

int runInteractive(ui::Automation& automation) {
  bool terminal = ::isatty(STDIN_FILENO);
  // The screen once it is still, as the next command would find it.
  auto printScreen = [&automation] {
    if (std::string notice = automation.settle(); !notice.empty()) std::cout << "! " << ui::terminalMessage(notice) << "\n";
    if (ui::Window* w = ui::Application::sharedApplication().keyWindow()) std::cout << ui::screenText(*w);
  };
  auto prompt = [terminal] {
    if (terminal) std::cout << "> " << std::flush;
  };
  printScreen();
  prompt();
  // The terminal is one more source of the run loop, so timers and connections are served
  // while the person reads the screen or types.
  auto& loop = dispatch::RunLoop::main();
  std::string pending;
  bool done = false;
  dispatch::SourceId source = 0;
  auto runLine = [&](const std::string& line) {
    // A command that waits runs the loop itself; the terminal is not read meanwhile.
    loop.setDescriptorSourceEvents(source, 0);
    struct Resume {
      dispatch::RunLoop& loop;
      dispatch::SourceId source;
      ~Resume() { loop.setDescriptorSourceEvents(source, dispatch::DescriptorReadable); }
    } resume{loop, source};
    if (ui::isQuitCommand(line)) {
      done = true;
      return;
    }
    auto command = ui::parseCommand(line);
    // Piped in, the commands are not on the terminal: each answer says what it answers.
    if (!terminal && (!command || !command->empty())) std::cout << "> " << ui::echoedInput(line) << "\n";
    auto result = automation.run(line);
    if (!automation.settleNotice().empty()) std::cout << "! " << ui::terminalMessage(automation.settleNotice()) << "\n";
    if (!result.output.empty()) {
      std::cout << ui::escapedLines(result.output);
    } else if (!result.ok) {
      std::cout << "! " << ui::terminalMessage(result.error) << "\n";
    } else if (command && !command->empty()) {
      printScreen();
    }
    std::cout << std::flush;
    prompt();
  };
  source = loop.addDescriptorSource(STDIN_FILENO, dispatch::DescriptorReadable, [&](unsigned) {
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      if (!pending.empty()) runLine(pending);
      done = true;
    } else {
      pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; !done && (end = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        runLine(line);
      }
    }
    if (done) {
      loop.removeDescriptorSource(source);
      loop.stop();
    }
  });
  loop.run();
  quit(automation);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file-size limit fails (EFBIG) and is reported like a full disk, not fatal.
  std::signal(SIGXFSZ, SIG_IGN);
  auto options = parseOptions(argc, argv);
  if (!options) return 2;
  foundation::Paths::configure(argc, argv);
  // This thread is the main thread.
  dispatch::RunLoop::main();
  // Lay text out with the fonts the screenshots are drawn with.
  ui::FontStackMetrics::install();
  // Another home writing into the shared cloud folder is seen as it happens.
  cloud::MetadataQuery::setFileSystemWatchEnabled(true);

  // For end-to-end tests: the process is killed at the named moment of a cloud synchronisation,
  // as a crash or the system would end it there.
  if (const char* step = std::getenv("BENTHAR_KILL_AT_SYNC_STEP"); step && *step)
    BNiCloudSyncController::setStepObserver([name = std::string(step)](const std::string& reached) {
      if (reached == name) ::raise(SIGKILL);
    });
  BentharApplicationMain(options->idiom);
  dispatch::RunLoop::main().runUntilIdle();

  ui::Automation automation;
  int status = options->script ? runScript(automation, *options->script) : runInteractive(automation);
  // The process ends as the platform ends an application: the delegate and the screens live to
  // the end and are not torn down one by one.
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}
