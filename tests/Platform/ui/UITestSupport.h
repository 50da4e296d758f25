// Shared fixture of the UI model's tests: a fresh application, device and window per test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Application.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"
#include "support/TestEnvironment.h"

namespace benthar::test {

class UITest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
  }
  void TearDown() override {
    window_.reset();
    ui::Application::resetForTesting();
    BentharTest::TearDown();
  }
  // A shown key window with `root` as its root controller.
  ui::Window& show(std::shared_ptr<ui::ViewController> root) {
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    return *window_;
  }
  std::shared_ptr<ui::Window> window_;
};

// A UITest whose texts are measured by the installed fonts, as the drawing layer measures them.
class MeasuredUITest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::FontStackMetrics::install();
  }
  void TearDown() override {
    ui::Metrics::install(nullptr);
    UITest::TearDown();
  }
};

// A controller that writes its life cycle into a shared log as "name:event".
class RecordingController : public ui::ViewController {
public:
  RecordingController(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
  void viewDidLoad() override { log_.push_back(name_ + ":didLoad"); }
  void viewWillAppear(bool) override { log_.push_back(name_ + ":willAppear"); }
  void viewDidAppear(bool) override { log_.push_back(name_ + ":didAppear"); }
  void viewWillDisappear(bool) override { log_.push_back(name_ + ":willDisappear"); }
  void viewDidDisappear(bool) override { log_.push_back(name_ + ":didDisappear"); }

private:
  std::string name_;
  std::vector<std::string>& log_;
};

// A table model of sections of row texts that tests change behind the table's back.
class ListSource : public ui::TableViewNumberOfSections, public ui::TableViewTitleForHeader, public ui::TableViewDidSelectRow {
public:
  std::vector<std::vector<std::string>> sections;
  std::vector<std::string> headers;
  std::vector<ui::IndexPath> selected;
  int cellRequests = 0;

  int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRowsInSection(ui::TableView&, int s) override { return static_cast<int>(sections[static_cast<size_t>(s)].size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
    ++cellRequests;
    auto cell = t.dequeueReusableCellWithIdentifier("Row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Row");
    cell->textLabel()->setText(sections[static_cast<size_t>(p.section)][static_cast<size_t>(p.row)]);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int s) override {
    if (static_cast<size_t>(s) < headers.size() && !headers[static_cast<size_t>(s)].empty()) return headers[static_cast<size_t>(s)];
    return std::nullopt;
  }
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override { selected.push_back(p); }
};

}  // namespace benthar::test
