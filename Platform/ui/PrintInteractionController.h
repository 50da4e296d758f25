// PrintInteractionController: the one shared print sheet. It holds what is to be printed (a page
// renderer, a print info, whether the page range can be chosen) and records each presentation;
// whether the device can print at all is a seam tests set.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// What a page renderer offers the sheet; the renderers of the application derive from it.
class PrintPageRenderer {
public:
  virtual ~PrintPageRenderer() = default;
  virtual int numberOfPages() const { return 1; }
};

enum class PrintInfoOutputType { General = 0, Photo = 1, Grayscale = 2, PhotoGrayscale = 3 };

struct PrintInfo {
  PrintInfoOutputType outputType = PrintInfoOutputType::General;
  std::string jobName;
};

class PrintInteractionController {
public:
  static PrintInteractionController& sharedPrintController();
  static bool isPrintingAvailable();
  static void setPrintingAvailableForTesting(std::optional<bool> available);
  static void resetForTesting();

  const std::shared_ptr<PrintPageRenderer>& printPageRenderer() const { return renderer_; }
  void setPrintPageRenderer(std::shared_ptr<PrintPageRenderer> r) { renderer_ = std::move(r); }
  const std::optional<PrintInfo>& printInfo() const { return printInfo_; }
  void setPrintInfo(std::optional<PrintInfo> info) { printInfo_ = std::move(info); }
  bool showsPageRange() const { return showsPageRange_; }
  void setShowsPageRange(bool s) { showsPageRange_ = s; }
  // The page range chosen in the sheet; nothing for all pages.
  const std::optional<std::pair<int, int>>& pageRange() const { return pageRange_; }
  void setPageRange(std::optional<std::pair<int, int>> range) { pageRange_ = range; }

  using CompletionHandler = std::function<void(PrintInteractionController&, bool completed)>;
  // Shows the sheet; answers false when printing is not available.
  bool presentAnimated(bool animated, CompletionHandler completion = {});
  bool isPresented() const { return presented_; }
  int presentationCount() const { return presentations_; }
  // As a person ends the sheet by printing or cancelling.
  void finish(bool printed);

private:
  std::shared_ptr<PrintPageRenderer> renderer_;
  std::optional<PrintInfo> printInfo_;
  bool showsPageRange_ = false;
  std::optional<std::pair<int, int>> pageRange_;
  bool presented_ = false;
  int presentations_ = 0;
  CompletionHandler completion_;
};

}  // namespace ui
