// Shared fixture of the cell and label tests: measurements that a test dictates, so frames and
// heights follow from the numbers the test names rather than from the installed font.
#pragma once

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Application.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TableViewCell.h"
#include "support/TestEnvironment.h"

namespace graphics {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
}  // namespace graphics

namespace benthar::test {

// Answers the size set for a text (capped at the constraint's width), a zero size for others,
// and remembers every question.
class DictatedMetrics : public ui::Metrics {
public:
  struct Question {
    std::string text;
    ui::Font font;
    ui::Size constraint;
  };
  std::map<std::string, ui::Size> sizes;
  // Sizes for a text by the width it may take: the first entry whose width bound is not below
  // the constraint's width... that is, the narrowest bound at least as wide as the constraint.
  std::map<std::string, std::map<double, ui::Size>> sizesByWidth;
  mutable std::vector<Question> questions;

  ui::Size sizeOfText(const std::string& text, const ui::Font& font, ui::Size constraint, ui::LineBreakMode,
                      int) const override {
    questions.push_back({text, font, constraint});
    ui::Size size;
    if (auto byWidth = sizesByWidth.find(text); byWidth != sizesByWidth.end()) {
      double width = constraint.width > 0 ? constraint.width : 1e9;
      auto bound = byWidth->second.lower_bound(width);
      size = bound == byWidth->second.end() ? byWidth->second.rbegin()->second : bound->second;
    } else if (auto found = sizes.find(text); found != sizes.end()) {
      size = found->second;
    }
    if (constraint.width > 0) size.width = std::min(size.width, constraint.width);
    return size;
  }
  ui::ImageInfo imageInfo(const graphics::Image&) const override { return {}; }
};

class CellTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::Application::resetForTesting();
    metrics_ = std::make_shared<DictatedMetrics>();
    ui::Metrics::install(metrics_);
  }
  void TearDown() override {
    ui::Metrics::install(nullptr);
    BentharTest::TearDown();
  }
  // Sizes the cell as a table row of `width` × `height` and lays it out.
  static void layOut(ui::TableViewCell& cell, double width = 320, double height = 44) {
    cell.setFrame(ui::Rect(0, 0, width, height));
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
  }
  std::shared_ptr<DictatedMetrics> metrics_;
};

}  // namespace benthar::test
