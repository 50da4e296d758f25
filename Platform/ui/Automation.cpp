#include "Platform/ui/Automation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <istream>
#include <ostream>

#include "Platform/contacts/AddressBook.h"
#include "Platform/dispatch/BackgroundWork.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/location/LocationManager.h"
#include "Platform/net/Reachability.h"
#include "Platform/maps/AutomationMap.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Accessibility.h"
#include "Platform/ui/AutomationCloud.h"
#include "Platform/ui/AutomationEditing.h"
#include "Platform/ui/AutomationImagePicker.h"
#include "Platform/ui/AutomationLayout.h"
#include "Platform/ui/AutomationSharing.h"
#include "Platform/ui/AutomationMenu.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/AutomationSegments.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/AutomationStatistics.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/DrawnAreas.h"
#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenLayers.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool sameText(const std::string& a, const std::string& b) { return a == b || lower(a) == lower(b); }

std::vector<std::string> lowerFirst(std::vector<std::string> args) {
  if (!args.empty()) args[0] = lower(args[0]);
  return args;
}

// Every view of type T under `root` that a person sees, depth first.
template <class T>
void collect(View& root, std::vector<T*>& out) {
  collectShownViews(root, out);
}

// Whether a finger reaches `area` of `target` (all of it when empty): "" when it does, noted as
// what the command touched; else why not, after `what` ("row 0.3 is under the sheet").
std::string fingerReaches(View& target, const std::string& what, Rect area = {}) {
  Reach at = reach(target, area);
  if (!at) return what + " " + at.error;
  Automation::noteTouched(target);
  return "";
}

// Why a key of the keyboard cannot be pressed: "" when it can. The keyboard lies under an alert
// or an action sheet, unless the alert's own field is the one typed into.
std::string keyboardCovered() {
  auto top = ModalChoice::topmost();
  if (!top) return "";
  if (auto* alert = dynamic_cast<AlertView*>(top.get()))
    for (int i = 0; alert->textFieldAtIndex(i); ++i)
      if (alert->textFieldAtIndex(i).get() == Responder::currentFirstResponder()) return "";
  return dynamic_cast<AlertView*>(top.get()) ? "the keyboard is under the alert" : "the keyboard is under the action sheet";
}

// Where the tables on screen are scrolled, so that a command that refuses leaves them there.
class TableScrolls {
public:
  explicit TableScrolls(Window& window) {
    std::vector<TableView*> tables;
    for (ViewController* vc : visibleContentControllers(window))
      if (vc->isViewLoaded()) collect(*vc->view(), tables);
    for (TableView* table : tables) kept_.emplace_back(table->weak_from_this(), table->contentOffset());
  }
  Automation::Result refuse(std::string message) const {
    for (const auto& [view, offset] : kept_)
      if (auto table = std::dynamic_pointer_cast<TableView>(view.lock()); table && table->contentOffset() != offset)
        table->setContentOffset(offset);
    return failure(std::move(message));
  }

private:
  std::vector<std::pair<std::weak_ptr<View>, Point>> kept_;
};

std::vector<std::string> splitCellText(TableViewCell& cell) {
  std::vector<std::string> out;
  std::string text = cellText(cell);
  size_t start = 0;
  while (start <= text.size()) {
    size_t bar = text.find(" | ", start);
    if (bar == std::string::npos) bar = text.size();
    out.push_back(text.substr(start, bar - start));
    start = bar + 3;
  }
  // The row's title alone still names a row that shows a count badge after it.
  if (auto* badged = dynamic_cast<CountBadgeTableViewCell*>(&cell); badged && badged->isBadgeShown())
    out.push_back(cell.textLabel()->text());
  // What VoiceOver says of the row, or of the parts it reads one by one ("Main tank",
  // "Starting pressure: 2901 p s i"), names it too.
  if (!cell.accessibilityLabel().empty()) out.push_back(cell.accessibilityLabel());
  std::function<void(const View&)> spoken = [&](const View& part) {
    if (!isDrawn(part)) return;
    if (part.isAccessibilityElement() && !part.accessibilityLabel().empty()) {
      out.push_back(Accessibility::spokenText(part));
      out.push_back(part.accessibilityLabel());
    }
    for (const auto& sub : part.subviews()) spoken(*sub);
  };
  spoken(*cell.contentView());
  return out;
}

}  // namespace

const char* const kEmptyCaption = "an empty text names nothing on screen";

std::string untypableText(const std::string& text, bool takesLineBreaks) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = utf8LengthAt(text, i);
    if (length == 0)
      return "no keyboard types \"" + echoedInput(text) + "\": it is not valid UTF-8 (byte " + std::to_string(i + 1) + ")";
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if ((length == 1 && (c < 0x20 || c == 0x7F)) || c1) {
      if (c == '\n' && takesLineBreaks) {
        i += length;
        continue;
      }
      if ((c == '\n' || c == '\r') && !takesLineBreaks)
        return "no keyboard types \"" + echoedInput(text) + "\" into a one-line field: it holds a line break";
      return "no keyboard types \"" + echoedInput(text) + "\": it holds the control character " +
             echoedInput(text.substr(i, length));
    }
    i += length;
  }
  return "";
}

bool isQuitCommand(const std::string& line) {
  auto command = parseCommand(line);
  if (!command || command->empty()) return false;
  std::string verb = lower(command->words[0]);
  return verb == "quit" || verb == "exit";
}

std::optional<Command> parseCommand(const std::string& line, std::string* error) {
  Command c;
  c.line = line;
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  };
  skipSpace();
  if (i >= line.size() || line[i] == '#') return c;
  while (i < line.size()) {
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '\\' && i < line.size()) {
          char next = line[i++];
          word += next == 'n' ? '\n' : next;
        } else if (ch == '"') {
          closed = true;
          break;
        } else {
          word += ch;
        }
      }
      if (!closed) {
        if (error) *error = "unterminated quote";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    c.words.push_back(word);
    skipSpace();
  }
  return c;
}

std::string Automation::help() {
  return "Commands:\n"
         "  show                          print the screen\n"
         "  tap row S R | tap row \"text\"  tap a row of the front table by section and row, or of any\n"
         "                                table in sight by its text\n"
         "  tap button \"title\"            a button of the alert, navigation bar, toolbar or screen\n"
         "  tap tab \"title\" | tap tab N   a tab of the tab bar (N counts from 0, More included)\n"
         "  tap field \"placeholder\" | N   start typing into a text field\n"
         "  tap link \"text\"              follow a link of the page on screen\n"
         "  tap index \"title\"             touch a title of a table's section index (brings its section up)\n"
         "  type \"text\"                   type into the field being edited\n"
         "  backspace                     the keyboard's delete key\n"
         "  return                        the keyboard's return key\n"
         "  toggle \"label\" | toggle row S R  flip a switch\n"
         "  delete row S R                delete a row (swipe and confirm)\n"
         "  move tab \"title\" to N         while customising tabs: put the tab at position N\n"
         "  pick ROW [COMPONENT]          turn the picker on screen to a row\n"
         "  pick date YYYY-MM-DD | pick time HH:MM | pick duration H:MM\n"
         "                                turn the date picker on screen\n"
         "  tap outside                   close the popover on screen (a pad action sheet: Cancel)\n"
         "  alert N                       answer the alert or action sheet with button N\n"
         "  back                          the navigation bar's back button\n"
         "  scroll up|down|top|bottom [master|detail|popover|sheet]\n"
         "                                scroll the table, page or view of that side (else of the\n"
         "                                side the last command touched, else the front one)\n"
         "  rotate                        turn the device between portrait and landscape\n"
         "  background | foreground       leave the application and come back\n"
         "  wait SECONDS                  let time pass (at most a day); every command first waits\n"
         "                                until the application is still\n"
         "  wait for \"text\" [SECONDS]    let time pass until the screen shows the text (10 s unless told)\n"
         "  network wifi|cellular|none|on|off  the network the device is on from now\n"
         "  location allow|deny           answer the request to use the device's position\n"
         "  location fix LAT LON ACCURACY [AGE]  a position fix, AGE seconds old\n"
         "  contacts allow|deny           answer the request to reach the contacts (asked later: the\n"
         "                                answer given then; asked already: the decision changed)\n"
         "  screenshot FILE.png           save the screen as a PNG picture\n" + maps::mapCommandsHelp() +
         "  help                          this list\n"
         "  quit | exit                   end the run\n" +
         editingCommandsHelp() + accessibilityCommandsHelp() + menuCommandsHelp() + tapCommandsHelp() +
         cloudCommandsHelp() + sharingCommandsHelp() + layoutCommandsHelp() +
         "  tap segment \"title\"           a segment of a control on screen by its title or what VoiceOver\n"
         "                                says of it (search scopes first)\n"
         "  choose photo FILE [X Y W H]   answer the image picker with a picture, cropped in pixels\n"
         "  cancel picker                 cancel the image picker\n";
}

Window* Automation::window() const { return window_ ? window_ : Application::sharedApplication().keyWindow(); }

Result Automation::run(const std::string& line) {
  settleNotice_.clear();
  std::string error;
  auto command = parseCommand(line, &error);
  if (!command) return failure(error);
  return run(*command);
}

// The window and the popovers floating over it, which are no part of its views: what a command
// finds next is where it is drawn.
static void layOutScreen(Window& window) {
  window.layoutIfNeeded();
  for (auto& popover : PopoverController::visiblePopovers())
    if (auto shown = popover->displayedViewController(); shown && shown->isViewLoaded()) shown->view()->layoutIfNeeded();
}

// What keeps the application from being settled now, or "" when nothing does.
static std::string workUnderWay() {
  auto& loop = dispatch::RunLoop::main();
  if (loop.pendingTaskCount() > 0) return "work posted to the main thread";
  if (dispatch::BackgroundWork::outstanding() > 0) return "work on background threads";
  const double next = loop.nextTimerFireTime();
  if (next >= 0 && next - loop.clock().now() <= Automation::kMomentAhead) return "work put off for a moment";
  return "";
}

std::string Automation::settle() {
  auto settled = [this] {
    // Laying out may load a screen, which puts its own loading off.
    if (Window* w = window()) layOutScreen(*w);
    return workUnderWay().empty();
  };
  if (dispatch::RunLoop::main().runUntil(settled, kLongestSettle)) return "";
  return "the application did not settle within " + std::to_string(static_cast<int>(kLongestSettle)) + " seconds (" +
         workUnderWay() + ")";
}

Result Automation::run(const Command& command) {
  settleNotice_.clear();
  if (command.empty()) return {};
  settleNotice_ = settle();
  return perform(command);
}

Result Automation::perform(const Command& command) {
  const auto& w = command.words;
  const std::string verb = lower(w[0]);
  std::vector<std::string> args(w.begin() + 1, w.end());
  Result result;
  Window* win = window();
  if (!win && verb != "help" && verb != "wait" && verb != "network" && verb != "location" && verb != "contacts")
    return failure("no window on screen");
  // The commands that find a view by what it shows; nothing shows an empty text.
  static const char* const kNamingVerbs[] = {"tap", "double", "long", "toggle", "delete", "page", "adjust"};
  if (std::find(std::begin(kNamingVerbs), std::end(kNamingVerbs), verb) != std::end(kNamingVerbs) &&
      std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.empty(); }))
    return failure(kEmptyCaption);

  if (auto menu = win ? runMenuCommand(*win, verb, args) : std::nullopt) {
    if (!menu->ok) return *menu;
    result = *menu;
  } else if (auto checked = win ? runLayoutCommand(*win, verb, args) : std::nullopt) {
    return *checked;
  } else if (verb == "help") {
    result.output = help();
  } else if (verb == "show") {
    result.output = screenText(*win);
  } else if (auto mapped = win ? maps::runMapCommand(*win, lower(verb), verb == "tap" || verb == "pan" ? lowerFirst(args) : args)
                                : std::nullopt) {
    if (!mapped->ok) return *mapped;
  } else if (verb == "tap" && args.size() > 1) {
    std::string what = lower(args[0]);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (auto tapped = runTapCommand(*win, what, rest)) result = *tapped;
    else if (what == "row") result = tapRow(rest);
    else if (what == "button" && rest.size() == 1) result = tapButton(rest[0]);
    else if (what == "tab" && rest.size() == 1) result = tapTab(rest[0]);
    else if (what == "field" && rest.size() == 1) result = tapField(rest[0]);
    else if (what == "link" && rest.size() == 1) result = tapLink(rest[0]);
    else if (what == "index" && rest.size() == 1) result = tapIndex(rest[0]);
    else if (auto tapped = runSegmentTapCommand(*win, what, rest)) result = *tapped;
    else result = failure("tap what? (row, button, tab, field, index)");
  } else if (verb == "type" && args.size() == 1) {
    auto* field = dynamic_cast<TextField*>(Responder::currentFirstResponder());
    auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder());
    if (!field && !text) return failure("no text field is being edited (tap a field first)");
    if (std::string covered = keyboardCovered(); !covered.empty()) return failure(covered);
    if (std::string untypable = untypableText(args[0], text != nullptr); !untypable.empty()) return failure(untypable);
    if (field ? !field->typeText(args[0]) : !text->typeText(args[0]))
      result = failure("the field did not take all of \"" + args[0] + "\"");
  } else if (verb == "backspace" && args.empty()) {
    auto* field = dynamic_cast<TextField*>(Responder::currentFirstResponder());
    auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder());
    if (!field && !text) return failure("no text field is being edited (tap a field first)");
    if (std::string covered = keyboardCovered(); !covered.empty()) return failure(covered);
    if (field ? field->text().empty() : text->text().empty()) return failure("there is nothing to delete");
    if (field ? !field->deleteBackward() : !text->deleteBackward()) return failure("the field did not take the delete key");
  } else if (verb == "return" && args.empty()) {
    auto* field = dynamic_cast<TextField*>(Responder::currentFirstResponder());
    auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder());
    if (!field && !text) return failure("no text field is being edited");
    if (std::string covered = keyboardCovered(); !covered.empty()) return failure(covered);
    if (field) field->pressReturn();
    else text->pressReturn();
  } else if (verb == "toggle") {
    result = toggle(args);
  } else if (verb == "delete" && !args.empty() && lower(args[0]) == "row") {
    result = deleteRow(std::vector<std::string>(args.begin() + 1, args.end()));
  } else if (verb == "move" && !args.empty() && lower(args[0]) == "tab") {
    result = moveTab(std::vector<std::string>(args.begin() + 1, args.end()));
  } else if (verb == "alert" && args.size() == 1) {
    auto top = ModalChoice::topmost();
    if (!top) return failure("no alert is shown");
    auto index = wholeNumber(args[0]);
    if (!index || !top->isButtonShown(static_cast<int>(*index)) || !top->tapButtonAtIndex(static_cast<int>(*index)))
      return failure("the alert has no button " + echoedInput(args[0]) + " (it has " + std::to_string(top->numberOfButtons()) + ")");
  } else if (verb == "back" && args.empty()) {
    if (ModalChoice::topmost()) return failure("an alert is in the way");
    auto contents = visibleContentControllers(*win);
    bool done = false;
    std::string blocked;
    for (auto it = contents.rbegin(); it != contents.rend() && !done; ++it) {
      auto* nav = barNavigationController(**it);
      if (!nav || nav->backButtonTitle().empty()) continue;
      auto back = nav->navigationBar()->itemLayout().back;
      if (!back) continue;
      if (std::string error = fingerReaches(*nav->navigationBar(), "the back button", *back); !error.empty()) {
        if (blocked.empty()) blocked = error;
        continue;
      }
      done = nav->tapBackButton();
    }
    if (!done) return failure(blocked.empty() ? "there is no back button" : blocked);
  } else if (verb == "pick" && !args.empty() && (args[0] == "date" || args[0] == "time" || args[0] == "duration")) {
    result = pickDatePicker(args);
  } else if (verb == "pick" && (args.size() == 1 || args.size() == 2)) {
    result = pickRow(args);
  } else if (verb == "tap" && args.size() == 1 && lower(args[0]) == "outside" && ModalChoice::topmost()) {
    // Only an action sheet in a popover goes with a tap beside it.
    if (!ModalChoice::topmost()->tapOutside()) return failure("an alert is in the way");
  } else if (verb == "tap" && args.size() == 1 && lower(args[0]) == "outside") {
    auto popovers = PopoverController::visiblePopovers();
    if (popovers.empty()) return failure("no popover is shown");
    // A sheet presented over the popover takes every touch around it.
    const auto layers = screenLayers(*win);
    auto at = std::find_if(layers.begin(), layers.end(), [&](const ScreenLayer& l) { return l.popover == popovers.back(); });
    if (std::any_of(at, layers.end(), [](const ScreenLayer& l) {
          return l.view && isDrawn(*l.view) && l.view->viewController() && l.view->viewController()->presentingViewController();
        }))
      return failure("the popover is under the sheet");
    if (!popovers.back()->tapOutside()) return failure("the popover stays");
  } else if (verb == "scroll" && (args.size() == 1 || args.size() == 2)) {
    result = scroll(lower(args[0]), args.size() == 2 ? lower(args[1]) : "");
  } else if (verb == "rotate" && args.empty()) {
    bool landscape = isLandscape(interfaceOrientation());
    if (!Application::sharedApplication().rotateTo(landscape ? InterfaceOrientation::Portrait : InterfaceOrientation::LandscapeLeft))
      return failure("the screen does not turn");
  } else if (verb == "background" && args.empty()) {
    Application::sharedApplication().enterBackground();
  } else if (verb == "foreground" && args.empty()) {
    Application::sharedApplication().enterForeground();
  } else if (verb == "wait" && args.size() == 1) {
    result = wait(args[0]);
  } else if (verb == "wait" && (args.size() == 2 || args.size() == 3) && lower(args[0]) == "for") {
    result = waitFor(args[1], args.size() == 3 ? args[2] : "10");
  } else if (verb == "network" && args.size() == 1) {
    result = network(lower(args[0]));
  } else if (verb == "location" && !args.empty()) {
    result = locationCommand(args);
  } else if (verb == "contacts" && args.size() == 1 && (lower(args[0]) == "allow" || lower(args[0]) == "deny")) {
    // The person's answer to the application's request to reach the contacts: given when it
    // asks, or, once it has, the standing decision changed as in the device's settings.
    const bool allow = lower(args[0]) == "allow";
    contacts::AddressBook::setAccessRequestAnswerForTesting([allow] { return allow; });
    if (contacts::AddressBook::authorizationStatus() != contacts::AuthorizationStatus::NotDetermined)
      contacts::AddressBook::setAuthorizationStatusForTesting(allow ? contacts::AuthorizationStatus::Authorized
                                                                    : contacts::AuthorizationStatus::Denied);
  } else if (verb == "screenshot" && args.size() == 1) {
    win->layoutIfNeeded();
    std::string error;
    if (!Renderer::saveScreenshot(*win, args[0], &error)) return failure(error);
    result.output = "saved " + args[0] + "\n";
  } else if (auto gesture = runGestureCommand(*win, verb, args)) {
    if (!gesture->ok) return *gesture;
  } else if (auto shared = runSharingCommand(verb, args)) {
    if (!shared->ok) return *shared;
    result = *shared;
  } else if (auto picked = runImagePickerCommand(verb, args)) {
    if (!picked->ok) return *picked;
  } else if (auto cloudResult = runCloudCommand(*win, verb, args)) {
    if (!cloudResult->ok) return *cloudResult;
    result = *cloudResult;
  } else if (auto edited = runEditingCommand(*win, verb, args)) {
    if (!edited->ok) return *edited;
    result = *edited;
  } else if (auto spoken = runAccessibilityCommand(*win, verb, args)) {
    if (!spoken->ok) return *spoken;
    result = *spoken;
  } else {
    return failure("unknown command: " + echoedInput(command.line) + " (try help)");
  }
  dispatch::RunLoop::main().runUntilIdle();
  if (Window* after = window()) layOutScreen(*after);
  result.output += layoutReportAfterCommand(window());
  return result;
}

bool Automation::runScript(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (isQuitCommand(line)) return true;
    Result r = run(line);
    auto said = [&](const std::string& message) {
      err << "line " << number << ": " << echoedInput(line) << ": " << terminalMessage(message) << "\n";
    };
    if (!settleNotice_.empty()) said(settleNotice_);
    // Flushed, so that whoever reads the output follows the script as it runs.
    if (!r.output.empty()) out << escapedLines(r.output) << std::flush;
    if (!r.ok) {
      said(r.error);
      return false;
    }
  }
  return true;
}

constexpr const char* kInMoreThanOneTable = " stands in more than one table: ";

// Where a content controller is on screen, to name its table: "the popover", "the sheet",
// "the master", "the detail", or "the screen".
static std::string placeOf(ViewController& vc) {
  if (PopoverController::holdsController(vc)) return "the popover";
  for (ViewController* at = &vc; at; at = at->parentViewController()) {
    if (at->presentingViewController()) return "the sheet";
    if (SplitViewController* split = at->splitViewController(); split && at->parentViewController() == split)
      return split->masterViewController().get() == at ? "the master" : "the detail";
  }
  return "the screen";
}

namespace {

// A table a person sees, with where it is.
struct ShownTable {
  TableView* table;
  std::string place;
  // 2 in a popover, 1 on a sheet, 0 under them: a person uses the front layer.
  int layer;
};

// The tables a person sees, in the order a row is looked for: a popover's first, then a sheet's,
// then the detail's and the master's. A search under way covers its table with the results.
std::vector<ShownTable> tablesOnScreen(Window& win) {
  std::vector<ShownTable> out;
  auto contents = visibleContentControllers(win);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    if (!(*it)->isViewLoaded()) continue;
    std::vector<TableView*> tables;
    collect(*(*it)->view(), tables);
    std::string place = placeOf(**it);
    int layer = place == "the popover" ? 2 : place == "the sheet" ? 1 : 0;
    for (TableView* table : tables) {
      if (TableView* results = SearchDisplayController::resultsTableShownOver(*table)) table = results;
      // The results table lies inside the table it covers; it is counted once.
      if (std::none_of(out.begin(), out.end(), [&](const ShownTable& t) { return t.table == table; }))
        out.push_back({table, place, layer});
    }
  }
  return out;
}

}  // namespace

// The table a person would use: the topmost visible one.
static TableView* tableOnScreen(Window& win) {
  auto tables = tablesOnScreen(win);
  return tables.empty() ? nullptr : tables.front().table;
}

// Finds a row showing `text`: first an exact label among the rows on screen, then part of
// a row's text, scrolling through the table the way a person looks for it. `exact` tells which.
static std::optional<IndexPath> findRow(TableView& table, const std::string& text, bool* exact = nullptr) {
  auto search = [&](bool whole) -> std::optional<IndexPath> {
    for (auto& p : table.indexPathsForVisibleRows()) {
      auto cell = table.cellForRowAtIndexPath(p);
      if (!cell) continue;
      for (auto& word : splitCellText(*cell))
        if (whole ? sameText(word, text) : lower(word).find(lower(text)) != std::string::npos) return p;
    }
    return std::nullopt;
  };
  if (exact) *exact = true;
  if (auto p = search(true)) return p;
  Point start = table.contentOffset();
  table.setContentOffset(table.clampedOffset(Point{0, -1e9}));
  for (;;) {
    if (auto p = search(true)) return p;
    // A page at a time of what a person reads: the keyboard hides the bottom of the table.
    Point before = table.contentOffset();
    const Rect band = rectUncovered(table);
    const double page = band.height() > 44 ? band.height() : table.bounds().height();
    table.setContentOffset(table.clampedOffset(Point{before.x, before.y + page}));
    if (table.contentOffset() == before) break;
  }
  table.setContentOffset(start);
  if (exact) *exact = false;
  if (auto p = search(false)) return p;
  return std::nullopt;
}

// The row showing `text` in the tables a person sees: an exact label before part of a text,
// in the front layer that has one. Two tables of that layer showing it is an error naming them.
static std::optional<std::pair<TableView*, IndexPath>> findRowOnScreen(Window& win, const std::string& text, std::string* error) {
  struct Found {
    const ShownTable* at;
    IndexPath path;
    Point offset;  // where looking for the row left the table
  };
  auto tables = tablesOnScreen(win);
  std::vector<Found> exact, partial;
  std::vector<Point> offsets;
  for (const auto& shown : tables) {
    // An exact row in a layer in front is the one a person means.
    if (!exact.empty() && exact.front().at->layer > shown.layer) break;
    bool whole = false;
    offsets.push_back(shown.table->contentOffset());
    if (auto p = findRow(*shown.table, text, &whole)) (whole ? exact : partial).push_back({&shown, *p, shown.table->contentOffset()});
  }
  // Looking through the tables leaves them as they were; only the row chosen is scrolled to.
  for (size_t i = 0; i < offsets.size(); ++i) tables[i].table->setContentOffset(offsets[i]);
  std::vector<Found>& found = exact.empty() ? partial : exact;
  if (found.empty()) {
    *error = tables.empty() ? "there is no table on screen" : "no row shows \"" + echoedInput(text) + "\"";
    return std::nullopt;
  }
  const int front = found.front().at->layer;
  std::vector<Found> candidates;
  for (const auto& f : found)
    if (f.at->layer == front) candidates.push_back(f);
  if (candidates.size() > 1) {
    std::string where;
    for (const auto& f : candidates) where += (where.empty() ? "" : ", ") + ("row " + f.path.toString() + " of " + f.at->place);
    *error = "\"" + echoedInput(text) + "\"" + kInMoreThanOneTable + where +
             " (tap row S R in the front one, or give a fuller text)";
    return std::nullopt;
  }
  candidates.front().at->table->setContentOffset(candidates.front().offset);
  return std::make_pair(candidates.front().at->table, candidates.front().path);
}

// A row named S R: written as whole numbers, within the table's sections and rows.
static std::optional<IndexPath> numberedRow(TableView& table, const std::vector<std::string>& args, std::string* error) {
  if (!isWrittenAsWholeNumber(args[0]) || !isWrittenAsWholeNumber(args[1])) {
    *error = "rows are numbered S R, not \"" + echoedInput(args[0] + " " + args[1]) + "\"";
    return std::nullopt;
  }
  auto s = wholeNumber(args[0]), r = wholeNumber(args[1]);
  if (!s || !r || *s < 0 || *s >= table.numberOfSections() || *r < 0 || *r >= table.numberOfRowsInSection(*s)) {
    *error = "there is no row " + echoedInput(args[0]) + "." + echoedInput(args[1]);
    return std::nullopt;
  }
  return IndexPath{*s, *r};
}

// The table a person would use and the row `args` names in it, scrolled into view; or why
// there is none.
std::string rowOnScreen(Window& win, const std::vector<std::string>& args, TableView*& table, IndexPath& path) {
  if (args.size() == 1 && args[0].empty()) return std::string(kEmptyCaption);
  if (ModalChoice::topmost()) return "an alert is in the way";
  std::string error;
  if (args.size() == 2) {
    table = tableOnScreen(win);
    if (!table) return "there is no table on screen";
    auto found = numberedRow(*table, args, &error);
    if (!found) return error;
    path = *found;
  } else if (args.size() == 1) {
    auto found = findRowOnScreen(win, args[0], &error);
    if (!found) return error;
    table = found->first;
    path = found->second;
  } else {
    return "which row? (S R or \"text\")";
  }
  // A finger scrolls the table to the row, then taps it where it shows.
  if (std::string error = fingerReaches(*table, "the table"); !error.empty()) return error;
  const Point before = table->contentOffset();
  table->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
  auto cell = table->cellForRowAtIndexPath(path);
  if (std::string error = cell ? fingerReaches(*cell, "row " + path.toString()) : "row " + path.toString() + " is out of sight";
      !error.empty()) {
    table->setContentOffset(before);
    return error;
  }
  return "";
}

Result Automation::tapRow(const std::vector<std::string>& args) {
  TableView* table = nullptr;
  IndexPath path;
  const TableScrolls before(*window());
  if (std::string error = rowOnScreen(*window(), args, table, path); !error.empty()) return before.refuse(error);
  if (!table->tapRow(path)) return before.refuse("row " + path.toString() + " cannot be selected now");
  return {};
}

// The index of a table on screen, front first: a finger on its title brings that section up.
Result Automation::tapIndex(const std::string& title) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  bool listed = false;
  std::string blocked;
  for (const auto& shown : tablesOnScreen(*window())) {
    TableView& table = *shown.table;
    const auto titles = table.sectionIndexTitles();
    const auto places = sectionIndexTitleRects(table);
    for (size_t i = 0; i < titles.size() && i < places.size(); ++i) {
      if (!sameText(titles[i], title) && !(titles[i] == "{search}" && sameText(title, "search"))) continue;
      listed = true;
      if (std::string error = fingerReaches(table, "the index", places[i]); !error.empty()) {
        if (blocked.empty()) blocked = error;
        continue;
      }
      tapSectionIndexTitle(table, i);
      return {};
    }
  }
  if (listed) return failure(blocked);
  return failure("no index on screen shows \"" + echoedInput(title) + "\"");
}

Result Automation::tapLink(const std::string& text) {
  std::vector<WebView*> pages;
  for (ViewController* vc : visibleContentControllers(*window()))
    if (vc->isViewLoaded()) collect(*vc->view(), pages);
  if (pages.empty()) return failure("there is no page on screen");
  // Only a link in sight can be touched; one scrolled out of the page's box is not.
  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
    for (const auto& [link, area] : linksInSight(**it))
      if (sameText(link.text, text) || link.href == text) {
        if (std::string error = fingerReaches(**it, "the link", area); !error.empty()) return failure(error);
        (*it)->tapLink(link.href);
        return {};
      }
  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
    for (const auto& link : (*it)->links())
      if (sameText(link.text, text) || link.href == text) return failure("the link \"" + text + "\" is out of sight (scroll to it)");
  return failure("the page has no link \"" + text + "\"");
}

Result Automation::tapButton(const std::string& title) {
  Window& win = *window();
  if (auto top = ModalChoice::topmost()) {
    for (int i = 0; i < top->numberOfButtons(); ++i)
      if (top->isButtonShown(i) && sameText(top->buttonTitleAtIndex(i), title)) {
        top->tapButtonAtIndex(i);
        return {};
      }
    // A pad's action sheet floats beside the screen: a button of the screen may still be in
    // reach (one of the bar it was shown from); where it is not, the finger says what covers it.
    auto* sheet = dynamic_cast<ActionSheet*>(top.get());
    if (!sheet || !sheet->isPopover()) return failure("the alert has no button \"" + title + "\"");
  }
  if (auto* tabs = tabBarControllerIn(win.rootViewController().get()); tabs && tabs->isCustomizing()) {
    if (sameText(title, "Done")) {
      tabs->endCustomizing();
      return {};
    }
    return failure("while customising tabs only \"Done\" can be tapped");
  }
  // A segmented control in a bar is its segments, each tapped as a segment.
  auto matches = [&](const BarButtonItem& item) {
    return !item.isSpace() && !dynamic_cast<SegmentedControl*>(item.customView().get()) && sameText(item.displayTitle(), title);
  };
  // Every button of that title on screen, frontmost first, with where a finger taps it. A
  // person taps the one that works, so a disabled button in one bar does not hide an enabled
  // one of the same title in another.
  struct Candidate {
    bool enabled;
    View* view;
    Rect area;
    std::function<bool()> tap;
  };
  std::vector<Candidate> candidates;
  auto addItems = [&](const BarButtonItems& items, View& bar, const std::vector<Rect>& frames) {
    for (size_t i = 0; i < items.size() && i < frames.size(); ++i)
      if (auto b = items[i]; matches(*b)) candidates.push_back({b->isEnabled(), &bar, frames[i], [b] { return b->tap(); }});
  };
  auto addButton = [&](Button* b, bool front) {
    if (!sameText(buttonWords(*b), title) && !sameText(b->accessibilityLabel(), title)) return;
    Candidate c{b->isEnabled(), b, {}, [b] { return b->tap(); }};
    if (front) candidates.insert(candidates.begin(), c);
    else candidates.push_back(c);
  };
  auto contents = visibleContentControllers(win);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    ViewController& vc = **it;
    if (auto* nav = barNavigationController(vc)) {
      NavigationBar& bar = *nav->navigationBar();
      const NavigationBarLayout layout = bar.itemLayout();
      // The back button by what it draws ("< Dives", "< Back", the arrow "<") or what VoiceOver
      // says of it (the title of the screen it goes back to, "Back").
      const std::string back = nav->backButtonTitle(), drawn = layout.back ? layout.backTitle : "";
      const bool backNamed = sameText(title, back) || sameText(title, "Back") ||
                             (!drawn.empty() && (sameText(title, drawn) || sameText(title, "< " + drawn))) ||
                             (drawn.empty() && title == "<");
      if (!back.empty() && layout.back && backNamed)
        candidates.push_back({true, &bar, *layout.back, [nav] { return nav->tapBackButton(); }});
      auto& item = vc.navigationItem();
      addItems(item->leftBarButtonItems(), bar, layout.left);
      addItems(item->rightBarButtonItems(), bar, layout.right);
    }
    if (auto* nav = vc.navigationController(); nav && !nav->isToolbarHidden() && nav->topViewController().get() == &vc) {
      nav->view()->layoutIfNeeded();
      addItems(nav->toolbar()->items(), *nav->toolbar(), nav->toolbar()->itemFrames());
    }
    if (!vc.isViewLoaded()) continue;
    std::vector<Toolbar*> toolbars;
    collect(*vc.view(), toolbars);
    for (auto* bar : toolbars) addItems(bar->items(), *bar, bar->itemFrames());
    std::vector<Button*> buttons;
    collect(*vc.view(), buttons);
    for (auto* b : buttons) addButton(b, false);
  }
  // Buttons of views laid over the tabs come first: they cover the screen.
  if (auto* tabs = tabBarControllerIn(win.rootViewController().get()); tabs && tabs->isViewLoaded()) {
    std::vector<Button*> over;
    for (auto& sub : tabs->view()->subviews())
      if (!sub->viewController()) collect(*sub, over);
    for (auto it = over.rbegin(); it != over.rend(); ++it) addButton(*it, true);
  }
  std::string blocked;
  for (auto& c : candidates) {
    if (!c.enabled) continue;
    if (std::string error = fingerReaches(*c.view, "\"" + title + "\"", c.area); !error.empty()) {
      if (blocked.empty()) blocked = error;
      continue;
    }
    return c.tap() ? Result{} : failure("\"" + title + "\" is disabled");
  }
  if (!blocked.empty()) return failure(blocked);
  if (!candidates.empty()) return failure("\"" + title + "\" is disabled");
  return failure("no button \"" + title + "\" on screen");
}

Result Automation::tapTab(const std::string& which) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  auto* tabs = tabBarControllerIn(window()->rootViewController().get());
  if (!tabs) return failure("there is no tab bar");
  if (tabs->isCustomizing()) return failure("the tabs are being customised (tap button \"Done\")");
  auto bar = tabs->barViewControllers();
  size_t position = NotFound;
  if (auto n = wholeNumber(which)) {
    position = *n < 0 ? NotFound : static_cast<size_t>(*n);
  } else {
    for (size_t i = 0; i < bar.size() && position == NotFound; ++i)
      if (sameText(tabs->titleForViewController(*bar[i]), which)) position = i;
  }
  if (position >= bar.size()) return failure("no tab \"" + which + "\" on the bar");
  // The bar shares its width among its items.
  TabBar& tabBar = *tabs->tabBar();
  const double slot = tabBar.bounds().width() / static_cast<double>(bar.size());
  const Rect area(tabBar.bounds().x() + slot * static_cast<double>(position), tabBar.bounds().y(), slot, tabBar.bounds().height());
  if (std::string error = fingerReaches(tabBar, "the tab bar", area); !error.empty()) return failure(error);
  tabs->tapBarItem(position);
  return {};
}

Result Automation::tapField(const std::string& which) {
  std::vector<TextField*> fields;
  if (auto* alert = dynamic_cast<AlertView*>(ModalChoice::topmost().get())) {
    for (int i = 0; alert->textFieldAtIndex(i); ++i) fields.push_back(alert->textFieldAtIndex(i).get());
  } else {
    for (ViewController* vc : visibleContentControllers(*window()))
      if (vc->isViewLoaded()) collect(*vc->view(), fields);
    // Fields are counted as a person counts them: those a finger reaches, not those under a
    // sheet or a popover. One named by its text still says what lies over it.
    if (wholeNumber(which)) std::erase_if(fields, [](TextField* f) { return !reach(*f); });
  }
  TextField* chosen = nullptr;
  if (auto n = wholeNumber(which)) {
    if (*n >= 0 && static_cast<size_t>(*n) < fields.size()) chosen = fields[static_cast<size_t>(*n)];
  } else {
    for (auto* f : fields)
      if (!chosen && (sameText(f->placeholder(), which) || sameText(f->text(), which) || sameText(f->accessibilityLabel(), which)))
        chosen = f;
  }
  if (!chosen) return failure("no text field \"" + which + "\" on screen");
  if (std::string error = fingerReaches(*chosen, "the field"); !error.empty()) return failure(error);
  if (!chosen->tap()) return failure("the field does not take input now");
  return {};
}

Result Automation::toggle(const std::vector<std::string>& args) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  const TableScrolls before(*window());
  auto failure = [&](std::string message) { return before.refuse(std::move(message)); };
  auto switchIn = [](View& v) -> Switch* {
    std::vector<Switch*> found;
    collect(v, found);
    return found.empty() ? nullptr : found.front();
  };
  Switch* target = nullptr;
  if (!args.empty() && lower(args[0]) == "row") {
    TableView* table = nullptr;
    IndexPath path;
    std::vector<std::string> rowArgs(args.begin() + 1, args.end());
    if (std::string error = rowOnScreen(*window(), rowArgs, table, path); !error.empty()) return failure(error);
    if (auto cell = table->cellForRowAtIndexPath(path)) target = switchIn(*cell);
  } else if (args.size() == 1) {
    for (ViewController* vc : visibleContentControllers(*window())) {
      if (!vc->isViewLoaded() || target) continue;
      std::vector<Switch*> switches;
      collect(*vc->view(), switches);
      for (auto* s : switches)
        if (!target && sameText(s->accessibilityLabel(), args[0])) target = s;
    }
    std::string error;
    if (!target) {
      if (auto found = findRowOnScreen(*window(), args[0], &error)) {
        if (auto cell = found->first->cellForRowAtIndexPath(found->second)) target = switchIn(*cell);
      } else if (error.find(kInMoreThanOneTable) != std::string::npos) {
        return failure(error);
      }
    }
  } else {
    return failure("toggle what? (\"label\" or row S R)");
  }
  if (!target) return failure("no switch there");
  if (std::string error = fingerReaches(*target, "the switch"); !error.empty()) return failure(error);
  if (!target->tap()) return failure("the switch is disabled");
  return {};
}

Result Automation::deleteRow(const std::vector<std::string>& args) {
  TableView* table = nullptr;
  IndexPath path;
  const TableScrolls before(*window());
  if (std::string error = rowOnScreen(*window(), args, table, path); !error.empty()) return before.refuse(error);
  // A row that adds shows a green (+), no delete control: committing its editing would add.
  if (table->isEditing() && table->editingStyleForRow(path) == TableViewCellEditingStyle::Insert)
    return before.refuse("row " + path.toString() + " adds a new entry and cannot be deleted (tap it to add)");
  if (!table->commitEditingForRow(path)) return before.refuse("row " + path.toString() + " cannot be deleted");
  return {};
}

Result Automation::moveTab(const std::vector<std::string>& args) {
  auto* tabs = tabBarControllerIn(window()->rootViewController().get());
  if (!tabs || !tabs->isCustomizing()) return failure("the tabs are not being customised (tap button \"Edit\" on More)");
  if (args.size() != 3 || lower(args[1]) != "to") return failure("move tab \"title\" to N");
  auto to = wholeNumber(args[2]);
  auto& order = tabs->customizingViewControllers();
  size_t from = NotFound;
  if (auto n = wholeNumber(args[0])) {
    from = *n < 0 ? NotFound : static_cast<size_t>(*n);
  } else {
    for (size_t i = 0; i < order.size() && from == NotFound; ++i)
      if (sameText(tabs->titleForViewController(*order[i]), args[0])) from = i;
  }
  if (from >= order.size() || !to || *to < 0) return failure("no such tab or position");
  if (!tabs->moveViewController(from, static_cast<size_t>(*to))) return failure("that tab cannot move there");
  return {};
}

namespace {

std::weak_ptr<View>& lastTouched() {
  static std::weak_ptr<View> view;
  return view;
}

bool isWithin(const View& view, const View& root) {
  for (const View* at = &view; at; at = at->superview())
    if (at == &root) return true;
  return false;
}

// What a person scrolls on one screen: its table (a search's results over it), else its page,
// else its first view that is taller inside than it shows.
ScrollView* scrollableIn(ViewController& vc) {
  if (!vc.isViewLoaded()) return nullptr;
  std::vector<TableView*> tables;
  collect(*vc.view(), tables);
  if (!tables.empty()) {
    TableView* results = SearchDisplayController::resultsTableShownOver(*tables.front());
    return results ? results : tables.front();
  }
  std::vector<WebView*> pages;
  collect(*vc.view(), pages);
  if (!pages.empty()) {
    pages.front()->layoutIfNeeded();
    return pages.front()->scrollView().get();
  }
  std::vector<ScrollView*> views;
  collect(*vc.view(), views);
  for (ScrollView* view : views)
    if (view->isScrollEnabled() && view->contentSize().height > view->bounds().height() + 0.5) return view;
  return nullptr;
}

// Whether a person can move `scroll` up and down: its content is taller than what it shows.
bool scrollsUpAndDown(const ScrollView& scroll) {
  const EdgeInsets inset = scroll.contentInset();
  return scroll.isScrollEnabled() && scroll.contentSize().height + inset.top + inset.bottom > scroll.bounds().height() + 0.5;
}

// The innermost view of `vc`'s screen around `touched` that scrolls up and down (a text box on a
// page that scrolls itself), or nullptr: a finger on it moves it, not the page around it.
ScrollView* scrollableAround(View& touched, ViewController& vc) {
  if (!vc.isViewLoaded() || !isWithin(touched, *vc.view())) return nullptr;
  for (View* at = &touched; at; at = at == vc.view().get() ? nullptr : at->superview()) {
    auto* scroll = dynamic_cast<ScrollView*>(at);
    if (!scroll || !isShownOnScreen(*scroll)) continue;
    // A search under way covers its table with the results: those are what a finger moves.
    if (auto* table = dynamic_cast<TableView*>(scroll))
      if (TableView* results = SearchDisplayController::resultsTableShownOver(*table)) return results;
    if (scrollsUpAndDown(*scroll)) return scroll;
  }
  return nullptr;
}

}  // namespace

void Automation::noteTouched(View& view) { lastTouched() = view.weak_from_this(); }

Result Automation::scroll(const std::string& where, const std::string& side) {
  if (where != "down" && where != "up" && where != "top" && where != "bottom") return failure("scroll up, down, top or bottom");
  auto contents = visibleContentControllers(*window());
  // The front screen first; a side named, only its screens; else the side last touched first.
  std::vector<ViewController*> order(contents.rbegin(), contents.rend());
  if (!side.empty()) {
    if (side != "master" && side != "detail" && side != "popover" && side != "sheet")
      return failure("scroll " + where + " master, detail, popover or sheet");
    std::erase_if(order, [&](ViewController* vc) { return placeOf(*vc) != "the " + side; });
    if (order.empty()) return failure("there is no " + side + " on screen");
  } else if (auto touched = lastTouched().lock()) {
    // A popover stays in front: a person scrolls it before what lies beside it.
    auto rank = [&](ViewController* vc) {
      if (placeOf(*vc) == "the popover") return 0;
      // The screen's own bars lie in the containers around it, up to the side it is on.
      for (ViewController* at = vc; at && !dynamic_cast<SplitViewController*>(at) && !dynamic_cast<TabBarController*>(at);
           at = at->parentViewController())
        if (at->isViewLoaded() && isWithin(*touched, *at->view())) return 1;
      return 2;
    };
    std::stable_sort(order.begin(), order.end(), [&](ViewController* a, ViewController* b) { return rank(a) < rank(b); });
  }
  auto kindOf = [](ScrollView* view) {
    return dynamic_cast<TableView*>(view) ? "the table" : dynamic_cast<TextView*>(view) ? "the text view" : "the page";
  };
  // A side a person cannot touch (under a sheet, a popover) is passed over for one in front;
  // when none can be touched, the first says why.
  ScrollView* scrolled = nullptr;
  std::string blocked;
  const auto touched = lastTouched().lock();
  for (auto it = order.begin(); it != order.end() && !scrolled; ++it) {
    ScrollView* candidate = touched ? scrollableAround(*touched, **it) : nullptr;
    if (!candidate) candidate = scrollableIn(**it);
    if (!candidate) continue;
    candidate->layoutIfNeeded();
    if (std::string error = fingerReaches(*candidate, kindOf(candidate)); !error.empty()) {
      if (blocked.empty()) blocked = error;
      continue;
    }
    scrolled = candidate;
  }
  if (!scrolled && !blocked.empty()) return failure(blocked);
  if (!scrolled) return failure(side.empty() ? "there is nothing to scroll" : "there is nothing to scroll in the " + side);
  Point o = scrolled->contentOffset();
  double page = scrolled->bounds().height();
  if (where == "down") o.y += page;
  else if (where == "up") o.y -= page;
  else if (where == "top") o.y = -1e9;
  else o.y = 1e9;
  scrolled->setContentOffset(scrolled->clampedOffset(o), true);
  noteTouched(*scrolled);
  return {};
}

Result Automation::wait(const std::string& seconds) {
  // A billion seconds would never come back to the person at the terminal.
  auto read = decimalNumber(seconds);
  if (!read || *read < 0 || *read > kLongestWait)
    return failure("wait takes seconds, from 0 to " + std::to_string(static_cast<int>(kLongestWait)) + ", not \"" +
                   echoedInput(seconds) + "\"");
  const double s = *read;
  auto& loop = dispatch::RunLoop::main();
  if (loop.virtualClock()) loop.advance(s);
  else loop.runUntil([] { return false; }, s);
  return {};
}

// --- Waiting for the screen, and the network -----------------------------------------------------

Result Automation::waitFor(const std::string& text, const std::string& seconds) {
  // As long as a plain wait may be at most, so that no script hangs on a text that never comes.
  auto read = decimalNumber(seconds);
  if (!read || *read < 0 || *read > kLongestWait)
    return failure("wait for \"text\" takes a number of seconds from 0 to 86400, not \"" + echoedInput(seconds) + "\"");
  const double limit = *read;
  auto shows = [&] {
    Window* w = window();
    if (!w) return false;
    w->layoutIfNeeded();
    return screenText(*w).find(text) != std::string::npos;
  };
  if (!dispatch::RunLoop::main().runUntil(shows, limit))
    return failure("the screen did not show \"" + echoedInput(text) + "\" within " + seconds + " seconds");
  return {};
}

Result Automation::network(const std::string& kind) {
  if (kind == "wifi" || kind == "on") net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
  else if (kind == "cellular") net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWWAN);
  else if (kind == "none" || kind == "off") net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
  else return failure("network wifi, cellular, none, on or off");
  return {};
}

Result Automation::locationCommand(const std::vector<std::string>& args) {
  const std::string what = lower(args[0]);
  if ((what == "allow" || what == "deny") && args.size() == 1) {
    location::LocationManager::answerAuthorization(what == "allow");
    return {};
  }
  if (what == "fix" && (args.size() == 4 || args.size() == 5)) {
    std::vector<double> v;
    for (size_t i = 1; i < args.size(); ++i) {
      auto d = decimalNumber(args[i]);
      if (!d) return failure("location fix takes numbers: " + echoedInput(args[i]));
      v.push_back(*d);
    }
    if (v[0] < -90 || v[0] > 90 || v[1] < -180 || v[1] > 180) return failure("location fix: latitude -90 to 90, longitude -180 to 180");
    double age = v.size() == 4 ? v[3] : 0;
    if (age < 0) return failure("location fix: the age is not negative");
    location::LocationManager::deliverFix(v[0], v[1], v[2], age);
    return {};
  }
  return failure("location allow|deny or location fix LAT LON ACCURACY [AGE]");
}

}  // namespace ui
