// Shared pieces of the editor tests: a caller that records what an editor sends it, and an
// editor shown as the root of a navigation controller in a fresh window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/UITestSupport.h"

namespace benthar::test {

// Receives an editor's action and cancel action.
template <class Editor>
struct EditorCaller {
  std::vector<std::string> log;
  void saved(Editor&) { log.push_back("saved"); }
  void cancelled(Editor&) { log.push_back("cancelled"); }
};

class EditorTest : public UITest {
protected:
  static void setMetric(bool metric) { foundation::UserDefaults::standard().setBool("MetricSystem?", metric); }

  // Shows `editor` inside a navigation controller, as the screens present it.
  template <class Editor>
  std::shared_ptr<EditorCaller<Editor>> present(const std::shared_ptr<Editor>& editor) {
    auto caller = std::make_shared<EditorCaller<Editor>>();
    editor->setTarget(caller, &EditorCaller<Editor>::saved, &EditorCaller<Editor>::cancelled);
    show(std::make_shared<ui::NavigationController>(editor));
    runUntilIdle();
    return caller;
  }
  static void tapSave(ui::ViewController& editor) { editor.navigationItem()->rightBarButtonItem()->tap(); }
  static void tapCancel(ui::ViewController& editor) { editor.navigationItem()->leftBarButtonItem()->tap(); }
};

}  // namespace benthar::test
