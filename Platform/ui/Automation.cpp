#include "Platform/ui/Automation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <istream>
#include <ostream>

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
#include "Platform/ui/AutomationSegments.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/AutomationStatistics.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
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

std::optional<long> number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;
}

// Every visible view of type T under `root`, depth first.
template <class T>
void collect(View& root, std::vector<T*>& out) {
  if (root.isHidden() || root.alpha() <= 0.01) return;
  if (auto* t = dynamic_cast<T*>(&root)) out.push_back(t);
  for (auto& sub : root.subviews()) collect(*sub, out);
}

TabBarController* findTabs(ViewController* vc) {
  if (!vc) return nullptr;
  if (auto* t = dynamic_cast<TabBarController*>(vc)) return t;
  for (auto& c : vc->childViewControllers())
    if (auto* t = findTabs(c.get())) return t;
  return nullptr;
}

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
  return out;
}

}  // namespace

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
         "  tap row S R | tap row \"text\"  tap a table row by section and row, or by its text\n"
         "  tap button \"title\"            a button of the alert, navigation bar, toolbar or screen\n"
         "  tap tab \"title\" | tap tab N   a tab of the tab bar (N counts from 0, More included)\n"
         "  tap field \"placeholder\" | N   start typing into a text field\n"
         "  tap link \"text\"              follow a link of the page on screen\n"
         "  type \"text\"                   type into the field being edited\n"
         "  return                        the keyboard's return key\n"
         "  toggle \"label\" | toggle row S R  flip a switch\n"
         "  delete row S R                delete a row (swipe and confirm)\n"
         "  move tab \"title\" to N         while customising tabs: put the tab at position N\n"
         "  pick ROW [COMPONENT]          turn the picker on screen to a row\n"
         "  pick date YYYY-MM-DD | pick time HH:MM | pick duration H:MM\n"
         "                                turn the date picker on screen\n"
         "  tap outside                   close the popover on screen\n"
         "  alert N                       answer the alert or action sheet with button N\n"
         "  back                          the navigation bar's back button\n"
         "  scroll up|down|top|bottom     scroll the table or page on screen\n"
         "  rotate                        turn the device between portrait and landscape\n"
         "  background | foreground       leave the application and come back\n"
         "  wait SECONDS                  let time pass (at most a day)\n"
         "  wait for \"text\" [SECONDS]    let time pass until the screen shows the text (10 s unless told)\n"
         "  network wifi|cellular|none|on|off  the network the device is on from now\n"
         "  location allow|deny           answer the request to use the device's position\n"
         "  location fix LAT LON ACCURACY [AGE]  a position fix, AGE seconds old\n"
         "  screenshot FILE.png           save the screen as a PNG picture\n" + maps::mapCommandsHelp() +
         "  help                          this list\n"
         "  quit | exit                   end the run\n" +
         editingCommandsHelp() + accessibilityCommandsHelp() + menuCommandsHelp() + tapCommandsHelp() +
         cloudCommandsHelp() + sharingCommandsHelp() + layoutCommandsHelp() +
         "  tap segment \"title\"           a segment of a control on screen (search scopes first)\n"
         "  choose photo FILE [X Y W H]   answer the image picker with a picture, cropped in pixels\n"
         "  cancel picker                 cancel the image picker\n";
}

Window* Automation::window() const { return window_ ? window_ : Application::sharedApplication().keyWindow(); }

Result Automation::run(const std::string& line) {
  std::string error;
  auto command = parseCommand(line, &error);
  if (!command) return failure(error);
  return run(*command);
}

Result Automation::run(const Command& command) {
  if (command.empty()) return {};
  const auto& w = command.words;
  const std::string verb = lower(w[0]);
  std::vector<std::string> args(w.begin() + 1, w.end());
  Result result;
  Window* win = window();
  if (!win && verb != "help" && verb != "wait" && verb != "network" && verb != "location") return failure("no window on screen");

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
    else if (auto tapped = runSegmentTapCommand(*win, what, rest)) result = *tapped;
    else result = failure("tap what? (row, button, tab, field)");
  } else if (verb == "type" && args.size() == 1) {
    auto* field = dynamic_cast<TextField*>(Responder::currentFirstResponder());
    auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder());
    if (!field && !text) return failure("no text field is being edited (tap a field first)");
    if (field ? !field->typeText(args[0]) : !text->typeText(args[0]))
      result = failure("the field did not take all of \"" + args[0] + "\"");
  } else if (verb == "return" && args.empty()) {
    auto* field = dynamic_cast<TextField*>(Responder::currentFirstResponder());
    auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder());
    if (!field && !text) return failure("no text field is being edited");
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
    auto index = number(args[0]);
    if (!index || !top->tapButtonAtIndex(static_cast<int>(*index)))
      return failure("the alert has no button " + args[0] + " (it has " + std::to_string(top->numberOfButtons()) + ")");
  } else if (verb == "back" && args.empty()) {
    if (ModalChoice::topmost()) return failure("an alert is in the way");
    auto contents = visibleContentControllers(*win);
    bool done = false;
    for (auto it = contents.rbegin(); it != contents.rend() && !done; ++it)
      if (auto* nav = barNavigationController(**it)) done = nav->tapBackButton();
    if (!done) return failure("there is no back button");
  } else if (verb == "pick" && !args.empty() && (args[0] == "date" || args[0] == "time" || args[0] == "duration")) {
    result = pickDatePicker(args);
  } else if (verb == "pick" && (args.size() == 1 || args.size() == 2)) {
    result = pickRow(args);
  } else if (verb == "tap" && args.size() == 1 && lower(args[0]) == "outside") {
    auto popovers = PopoverController::visiblePopovers();
    if (popovers.empty()) return failure("no popover is shown");
    if (!popovers.back()->tapOutside()) return failure("the popover stays");
  } else if (verb == "scroll" && args.size() == 1) {
    result = scroll(lower(args[0]));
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
    return failure("unknown command: " + command.line + " (try help)");
  }
  dispatch::RunLoop::main().runUntilIdle();
  if (Window* after = window()) after->layoutIfNeeded();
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
    // Flushed, so that whoever reads the output follows the script as it runs.
    if (!r.output.empty()) out << r.output << std::flush;
    if (!r.ok) {
      err << "line " << number << ": " << line << ": " << r.error << "\n";
      return false;
    }
  }
  return true;
}

// The table a person would use: the topmost visible one.
static TableView* tableOnScreen(Window& win) {
  auto contents = visibleContentControllers(win);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    if (!(*it)->isViewLoaded()) continue;
    std::vector<TableView*> tables;
    collect(*(*it)->view(), tables);
    if (!tables.empty()) {
      // A search under way covers its table with the results.
      if (TableView* results = SearchDisplayController::resultsTableShownOver(*tables.front())) return results;
      return tables.front();
    }
  }
  return nullptr;
}

// Finds a row showing `text`: first an exact label among the rows on screen, then part of
// a row's text, scrolling through the table the way a person looks for it.
static std::optional<IndexPath> findRow(TableView& table, const std::string& text) {
  auto search = [&](bool exact) -> std::optional<IndexPath> {
    for (auto& p : table.indexPathsForVisibleRows()) {
      auto cell = table.cellForRowAtIndexPath(p);
      if (!cell) continue;
      for (auto& word : splitCellText(*cell))
        if (exact ? sameText(word, text) : lower(word).find(lower(text)) != std::string::npos) return p;
    }
    return std::nullopt;
  };
  if (auto p = search(true)) return p;
  Point start = table.contentOffset();
  table.setContentOffset(table.clampedOffset(Point{0, -1e9}));
  for (;;) {
    if (auto p = search(true)) return p;
    Point before = table.contentOffset();
    table.setContentOffset(table.clampedOffset(Point{before.x, before.y + table.bounds().height()}));
    if (table.contentOffset() == before) break;
  }
  table.setContentOffset(start);
  if (auto p = search(false)) return p;
  return std::nullopt;
}

static std::optional<IndexPath> rowArgument(TableView& table, const std::vector<std::string>& args, std::string* error) {
  if (args.size() == 2) {
    auto s = number(args[0]), r = number(args[1]);
    if (!s || !r) {
      *error = "rows are numbered S R";
      return std::nullopt;
    }
    IndexPath p{static_cast<int>(*s), static_cast<int>(*r)};
    if (p.section < 0 || p.section >= table.numberOfSections() || p.row < 0 || p.row >= table.numberOfRowsInSection(p.section)) {
      *error = "there is no row " + p.toString();
      return std::nullopt;
    }
    return p;
  }
  if (args.size() == 1) {
    if (auto p = findRow(table, args[0])) return p;
    *error = "no row shows \"" + args[0] + "\"";
    return std::nullopt;
  }
  *error = "which row? (S R or \"text\")";
  return std::nullopt;
}

// The table a person would use and the row `args` names in it, scrolled into view; or why
// there is none.
std::string rowOnScreen(Window& win, const std::vector<std::string>& args, TableView*& table, IndexPath& path) {
  if (ModalChoice::topmost()) return "an alert is in the way";
  table = tableOnScreen(win);
  if (!table) return "there is no table on screen";
  std::string error;
  auto found = rowArgument(*table, args, &error);
  if (!found) return error;
  path = *found;
  table->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
  return "";
}

Result Automation::tapRow(const std::vector<std::string>& args) {
  TableView* table = nullptr;
  IndexPath path;
  if (std::string error = rowOnScreen(*window(), args, table, path); !error.empty()) return failure(error);
  if (!table->tapRow(path)) return failure("row " + path.toString() + " cannot be selected now");
  return {};
}

Result Automation::tapLink(const std::string& text) {
  std::vector<WebView*> pages;
  for (ViewController* vc : visibleContentControllers(*window()))
    if (vc->isViewLoaded()) collect(*vc->view(), pages);
  if (pages.empty()) return failure("there is no page on screen");
  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
    for (const auto& link : (*it)->links())
      if (sameText(link.text, text) || link.href == text) {
        (*it)->tapLink(link.href);
        return {};
      }
  return failure("the page has no link \"" + text + "\"");
}

Result Automation::tapButton(const std::string& title) {
  Window& win = *window();
  if (auto top = ModalChoice::topmost()) {
    for (int i = 0; i < top->numberOfButtons(); ++i)
      if (sameText(top->buttonTitleAtIndex(i), title)) {
        top->tapButtonAtIndex(i);
        return {};
      }
    return failure("the alert has no button \"" + title + "\"");
  }
  if (auto* tabs = findTabs(win.rootViewController().get()); tabs && tabs->isCustomizing()) {
    if (sameText(title, "Done")) {
      tabs->endCustomizing();
      return {};
    }
    return failure("while customising tabs only \"Done\" can be tapped");
  }
  auto matches = [&](const BarButtonItem& item) { return !item.isSpace() && sameText(item.displayTitle(), title); };
  // Every button of that title on screen, frontmost first. A person taps the one that works, so
  // a disabled button in one bar does not hide an enabled one of the same title in another.
  struct Candidate {
    bool enabled;
    std::function<bool()> tap;
  };
  std::vector<Candidate> candidates;
  auto addItem = [&](const std::shared_ptr<BarButtonItem>& b) {
    if (matches(*b)) candidates.push_back({b->isEnabled(), [b] { return b->tap(); }});
  };
  auto contents = visibleContentControllers(win);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    ViewController& vc = **it;
    if (auto* nav = barNavigationController(vc)) {
      std::string back = nav->backButtonTitle();
      if (!back.empty() && (sameText(title, back) || sameText(title, "< " + back) || sameText(title, "Back")))
        candidates.push_back({true, [nav] { nav->tapBackButton(); return true; }});
      auto& item = vc.navigationItem();
      for (auto* list : {&item->leftBarButtonItems(), &item->rightBarButtonItems()})
        for (auto& b : *list) addItem(b);
    }
    if (auto* nav = vc.navigationController(); nav && !nav->isToolbarHidden() && nav->topViewController().get() == &vc)
      for (auto& b : vc.toolbarItems()) addItem(b);
    if (!vc.isViewLoaded()) continue;
    std::vector<Toolbar*> toolbars;
    collect(*vc.view(), toolbars);
    for (auto* bar : toolbars)
      for (auto& b : bar->items()) addItem(b);
    std::vector<Button*> buttons;
    collect(*vc.view(), buttons);
    for (auto* b : buttons)
      if (sameText(b->currentTitle(), title) || sameText(b->accessibilityLabel(), title))
        candidates.push_back({b->isEnabled(), [b] { return b->tap(); }});
  }
  // Buttons of views laid over the tabs come first: they cover the screen.
  if (auto* tabs = findTabs(win.rootViewController().get()); tabs && tabs->isViewLoaded()) {
    std::vector<Button*> over;
    for (auto& sub : tabs->view()->subviews())
      if (!sub->viewController()) collect(*sub, over);
    for (auto* b : over)
      if (sameText(b->currentTitle(), title) || sameText(b->accessibilityLabel(), title))
        candidates.insert(candidates.begin(), {b->isEnabled(), [b] { return b->tap(); }});
  }
  for (auto& c : candidates)
    if (c.enabled) return c.tap() ? Result{} : failure("\"" + title + "\" is disabled");
  if (!candidates.empty()) return failure("\"" + title + "\" is disabled");
  return failure("no button \"" + title + "\" on screen");
}

Result Automation::tapTab(const std::string& which) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  auto* tabs = findTabs(window()->rootViewController().get());
  if (!tabs) return failure("there is no tab bar");
  if (tabs->isCustomizing()) return failure("the tabs are being customised (tap button \"Done\")");
  auto bar = tabs->barViewControllers();
  size_t position = NotFound;
  if (auto n = number(which)) {
    position = static_cast<size_t>(*n);
  } else {
    for (size_t i = 0; i < bar.size() && position == NotFound; ++i)
      if (sameText(tabs->titleForViewController(*bar[i]), which)) position = i;
  }
  if (position >= bar.size()) return failure("no tab \"" + which + "\" on the bar");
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
  }
  TextField* chosen = nullptr;
  if (auto n = number(which)) {
    if (*n >= 0 && static_cast<size_t>(*n) < fields.size()) chosen = fields[static_cast<size_t>(*n)];
  } else {
    for (auto* f : fields)
      if (!chosen && (sameText(f->placeholder(), which) || sameText(f->text(), which) || sameText(f->accessibilityLabel(), which)))
        chosen = f;
  }
  if (!chosen) return failure("no text field \"" + which + "\" on screen");
  if (!chosen->tap()) return failure("the field does not take input now");
  return {};
}

Result Automation::toggle(const std::vector<std::string>& args) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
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
    if (!target)
      if (TableView* table = tableOnScreen(*window()))
        if (auto path = findRow(*table, args[0]))
          if (auto cell = table->cellForRowAtIndexPath(*path)) target = switchIn(*cell);
  } else {
    return failure("toggle what? (\"label\" or row S R)");
  }
  if (!target) return failure("no switch there");
  if (!target->tap()) return failure("the switch is disabled");
  return {};
}

Result Automation::deleteRow(const std::vector<std::string>& args) {
  TableView* table = nullptr;
  IndexPath path;
  if (std::string error = rowOnScreen(*window(), args, table, path); !error.empty()) return failure(error);
  if (!table->commitEditingForRow(path)) return failure("row " + path.toString() + " cannot be deleted");
  return {};
}

Result Automation::moveTab(const std::vector<std::string>& args) {
  auto* tabs = findTabs(window()->rootViewController().get());
  if (!tabs || !tabs->isCustomizing()) return failure("the tabs are not being customised (tap button \"Edit\" on More)");
  if (args.size() != 3 || lower(args[1]) != "to") return failure("move tab \"title\" to N");
  auto to = number(args[2]);
  auto& order = tabs->customizingViewControllers();
  size_t from = NotFound;
  if (auto n = number(args[0])) {
    from = static_cast<size_t>(*n);
  } else {
    for (size_t i = 0; i < order.size() && from == NotFound; ++i)
      if (sameText(tabs->titleForViewController(*order[i]), args[0])) from = i;
  }
  if (from >= order.size() || !to || *to < 0) return failure("no such tab or position");
  if (!tabs->moveViewController(from, static_cast<size_t>(*to))) return failure("that tab cannot move there");
  return {};
}

// The page on screen, topmost controller first, as tableOnScreen finds tables.
static WebView* pageOnScreen(Window& win) {
  auto contents = visibleContentControllers(win);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    if (!(*it)->isViewLoaded()) continue;
    std::vector<WebView*> pages;
    collect(*(*it)->view(), pages);
    if (!pages.empty()) return pages.front();
  }
  return nullptr;
}

Result Automation::scroll(const std::string& where) {
  ScrollView* scrolled = tableOnScreen(*window());
  if (!scrolled) {
    if (WebView* page = pageOnScreen(*window())) {
      page->layoutIfNeeded();
      scrolled = page->scrollView().get();
    }
  }
  if (!scrolled) {
    // Else the first view of the topmost screen that is taller inside than it shows.
    auto contents = visibleContentControllers(*window());
    for (auto it = contents.rbegin(); it != contents.rend() && !scrolled; ++it) {
      if (!(*it)->isViewLoaded()) continue;
      std::vector<ScrollView*> views;
      collect(*(*it)->view(), views);
      for (ScrollView* view : views)
        if (view->isScrollEnabled() && view->contentSize().height > view->bounds().height() + 0.5) {
          scrolled = view;
          break;
        }
    }
  }
  if (!scrolled) return failure("there is nothing to scroll");
  scrolled->layoutIfNeeded();
  Point o = scrolled->contentOffset();
  double page = scrolled->bounds().height();
  if (where == "down") o.y += page;
  else if (where == "up") o.y -= page;
  else if (where == "top") o.y = -1e9;
  else if (where == "bottom") o.y = 1e9;
  else return failure("scroll up, down, top or bottom");
  scrolled->setContentOffset(scrolled->clampedOffset(o), true);
  return {};
}

Result Automation::wait(const std::string& seconds) {
  char* end = nullptr;
  double s = std::strtod(seconds.c_str(), &end);
  // "inf", "nan" or a billion seconds would never come back to the person at the terminal.
  if (seconds.empty() || *end != '\0' || !std::isfinite(s) || s < 0 || s > kLongestWait)
    return failure("wait takes seconds, from 0 to " + std::to_string(static_cast<int>(kLongestWait)));
  auto& loop = dispatch::RunLoop::main();
  if (loop.virtualClock()) loop.advance(s);
  else loop.runUntil([] { return false; }, s);
  return {};
}

// --- Waiting for the screen, and the network -----------------------------------------------------

Result Automation::waitFor(const std::string& text, const std::string& seconds) {
  char* end = nullptr;
  double limit = std::strtod(seconds.c_str(), &end);
  // As long as a plain wait may be at most, so that no script hangs on a text that never comes.
  if (end == seconds.c_str() || *end != '\0' || !std::isfinite(limit) || limit < 0 || limit > kLongestWait)
    return failure("wait for \"text\" takes a number of seconds from 0 to 86400");
  auto shows = [&] {
    Window* w = window();
    if (!w) return false;
    w->layoutIfNeeded();
    return screenText(*w).find(text) != std::string::npos;
  };
  if (!dispatch::RunLoop::main().runUntil(shows, limit))
    return failure("the screen did not show \"" + text + "\" within " + seconds + " seconds");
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
      char* end = nullptr;
      double d = std::strtod(args[i].c_str(), &end);
      if (args[i].empty() || *end != '\0' || !std::isfinite(d)) return failure("location fix takes numbers: " + args[i]);
      v.push_back(d);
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
