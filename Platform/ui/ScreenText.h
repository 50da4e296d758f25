// ScreenText: the visible screen described as text, for the terminal and for tests.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ui/WebView.h"

namespace ui {

class Button;
class NavigationController;
class TableView;
class TableViewCell;
class View;
class ViewController;
class Window;

// The screen as a person sees it: each navigation bar (back button, title, prompt, buttons),
// the top controller's content (tables by section with their rows, labels, buttons, switches,
// text fields), toolbars, the tab bar with badges and the selected tab, a presented sheet over
// the screen, the tab customising sheet, and the topmost alert or action sheet. Table rows
// read "S.R text | detail >" so that they can be tapped by number.
std::string screenText(Window& window);

// Text for the terminal with its control characters written as escapes ("\\n", "\\t", "\\r",
// "\\u001B" for the rest of C0, DEL and C1) and bytes that are no part of a UTF-8 character as
// "\\xFF", so that nothing a logbook or a script holds acts on the terminal (an escape sequence
// clears or retitles it), splits a line in two or reaches it malformed.
std::string escapedControls(const std::string& text);
// The length of the well-formed UTF-8 character at `i`, or 0 when the byte there starts none.
size_t utf8LengthAt(const std::string& text, size_t i);
// The same for each line of `text`, its line breaks kept.
std::string escapedLines(const std::string& text);

// Input repeated in a message: escaped, and cut after `limit` characters.
constexpr size_t kLongestEcho = 200;
std::string echoedInput(const std::string& text, size_t limit = kLongestEcho);
// A message for the terminal: escaped, and when longer than kLongestMessage (it quotes a long
// input), cut in the middle so that its start and its end still say what went wrong.
constexpr size_t kLongestMessage = 400;
std::string terminalMessage(const std::string& message);

// What one table shows: its rows on screen by section, with headers and footers.
std::string tableText(TableView& table);

// The words a button shows: its title, else the text of a label laid over it (a framed name
// whose button lies under it), else "".
std::string buttonWords(const Button& button);

// The texts a cell shows, joined by " | " (its labels, fields, switches and buttons): those a
// person reads where the row is, or with `readableOnly` false all it draws.
std::string cellText(TableViewCell& cell, bool readableOnly = true);

// The controllers whose content is on screen, bottom first: the leaves of the containers
// (the top of navigation stacks, the shown tab, both sides of a split view) and, over them,
// what is presented. A full-screen presentation hides what lies under it.
std::vector<ViewController*> visibleContentControllers(Window& window);

// A page's paragraphs in sight (inside the part of the view in sight, at its scroll position),
// their frames in the content; and its links a person sees, those whose text
// stands in one of them, each with the part of its paragraph in sight (in the view's coordinates).
std::vector<WebView::Paragraph> paragraphsInSight(WebView& page);
std::vector<std::pair<WebView::Link, Rect>> linksInSight(WebView& page);

// The navigation controller whose bar shows over a content controller (nullptr without one or
// while its bar is hidden).
NavigationController* barNavigationController(ViewController& vc);

}  // namespace ui
