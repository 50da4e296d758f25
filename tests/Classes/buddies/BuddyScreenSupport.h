// BuddyScreenSupport: a logbook with contacts access and a window, helpers that add buddies,
// shops and dives, and a command driver over the screen.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../database/BuddyTestSupport.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Window.h"
#include "database/DivesData.h"

namespace benthar::test {

// The application's own text measures for as long as it lives (the tests' estimate after), for
// tests that judge a screen with the layout check, which measures as the drawing does.
struct DrawnTextMetrics {
  DrawnTextMetrics() { ui::FontStackMetrics::install(); }
  ~DrawnTextMetrics() { ui::Metrics::install(nullptr); }
};

class BuddyScreenTest : public BuddyDataTest {
protected:
  void SetUp() override {
    BuddyDataTest::SetUp();
    ui::Application::resetForTesting();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    contacts::Person::setSortOrdering(contacts::SortOrdering::ByLastName);
    contacts::Person::setCompositeNameFormat(contacts::CompositeNameFormat::FirstNameFirst);
  }
  void TearDown() override {
    window_.reset();
    ui::Application::resetForTesting();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
    BuddyDataTest::TearDown();
  }

  ui::Window& show(std::shared_ptr<ui::ViewController> root) {
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    runUntilIdle();
    window_->layoutIfNeeded();
    return *window_;
  }

  // A buddy row with that name (unlinked unless a contact has the name); answers its key.
  int64_t addBuddyRow(const std::string& first, const std::string& last) {
    exec("INSERT INTO Buddy (FirstName, LastName) VALUES ('" + first + "', '" + last + "')");
    data().reloadData();
    return std::stoll(value("SELECT max(ID) FROM Buddy"));
  }
  int64_t addShopRow(const std::string& organization) {
    exec("INSERT INTO Shop (ShopName) VALUES ('" + organization + "')");
    data().reloadData();
    return std::stoll(value("SELECT max(ID) FROM Shop"));
  }
  // The listed buddy with that key.
  std::shared_ptr<BuddyItem> buddy(int64_t key) {
    for (const auto& b : *data().buddyList())
      if (b->primaryKey() == key) return b;
    return nullptr;
  }
  // A dive (number 1) with the given buddy columns; nothing leaves a column NULL.
  std::shared_ptr<DiveItem> addDive(const std::optional<std::string>& buddyText, const std::optional<std::string>& buddyIDs) {
    auto quoted = [](const std::optional<std::string>& s) { return s ? "'" + *s + "'" : std::string("NULL"); };
    exec("INSERT INTO Logbook (Number, Divedate, Entrytime, Buddy, BuddyIDs) VALUES (1, '2026-01-02', '10:00', " +
         quoted(buddyText) + ", " + quoted(buddyIDs) + ")");
    auto* list = DivesData::sharedLogbook().diveList();
    EXPECT_TRUE(list && !list->empty());
    auto dive = list->back();
    DivesData::sharedLogbook().loadExpandedDataForItem(*dive);
    return dive;
  }
  std::string storedDiveColumn(const std::string& column) { return value("SELECT ifnull(" + column + ", '<null>') FROM Logbook"); }

  // Runs driver lines; fails the test on a failing line. Answers the screen text.
  std::string run(const std::string& lines) {
    ui::Automation driver(window_.get());
    std::istringstream in(lines);
    std::ostringstream out, err;
    EXPECT_TRUE(driver.runScript(in, out, err)) << err.str() << "\n" << ui::screenText(*window_);
    return ui::screenText(*window_);
  }
  static std::shared_ptr<ui::AlertView> topAlert() { return std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost()); }

  std::shared_ptr<ui::Window> window_;
};

}  // namespace benthar::test
