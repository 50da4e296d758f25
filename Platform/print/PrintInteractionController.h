// PrintInteractionController: the one shared print sheet. It holds what is to be printed (a page
// renderer, a print info, whether the page range can be chosen, how many copies), records each
// presentation and prints the job page by page into a PDF file, on the paper it chose. While
// presented it shows its panel (PrintPanelController): from a bar button in a popover, else
// over the key window's screen. Whether the device can print at all comes from
// capabilities::Capabilities.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/print/PrintInfo.h"
#include "Platform/print/PrintPageRenderer.h"
#include "Platform/print/PrintPaper.h"

namespace ui {

class BarButtonItem;
class PopoverController;
class PrintInteractionController;
class PrintPanelController;

// The delegate's optional paper choice.
class PrintInteractionControllerChoosePaper {
public:
  virtual ~PrintInteractionControllerChoosePaper() = default;
  virtual PrintPaper choosePaper(PrintInteractionController& controller, const std::vector<PrintPaper>& papers) = 0;
};

class PrintInteractionController {
public:
  PrintInteractionController();
  ~PrintInteractionController();
  PrintInteractionController(const PrintInteractionController&) = delete;
  PrintInteractionController& operator=(const PrintInteractionController&) = delete;

  static PrintInteractionController& sharedPrintController();
  static bool isPrintingAvailable();
  // Overrides the device's answer (nothing: the device's again).
  static void setPrintingAvailableForTesting(std::optional<bool> available);
  static void resetForTesting();

  const std::shared_ptr<PrintPageRenderer>& printPageRenderer() const { return renderer_; }
  void setPrintPageRenderer(std::shared_ptr<PrintPageRenderer> r) { renderer_ = std::move(r); }
  const std::optional<PrintInfo>& printInfo() const { return printInfo_; }
  void setPrintInfo(std::optional<PrintInfo> info) { printInfo_ = std::move(info); }
  bool showsPageRange() const { return showsPageRange_; }
  void setShowsPageRange(bool s) { showsPageRange_ = s; }
  // The pages chosen in the sheet (first index, count); nothing for all pages.
  const std::optional<std::pair<int, int>>& pageRange() const { return pageRange_; }
  void setPageRange(std::optional<std::pair<int, int>> range) { pageRange_ = range; }
  // Copies of the job a print makes (1 to kMostCopies; each presentation starts at 1).
  static constexpr int kMostCopies = 99;
  int copies() const { return copies_; }
  void setCopies(int copies);

  // Not owned; asked for the paper when it answers the choice.
  PrintInteractionControllerChoosePaper* delegate() const { return delegate_; }
  void setDelegate(PrintInteractionControllerChoosePaper* d) { delegate_ = d; }
  // The sheets the printer takes (letter and A4 unless a test says otherwise).
  const std::vector<PrintPaper>& availablePapers() const { return papers_; }
  void setAvailablePapers(std::vector<PrintPaper> papers) { papers_ = std::move(papers); }
  // The paper a job prints on: the delegate's choice, else the best for a 612 × 792 page.
  PrintPaper chosenPaper();

  using CompletionHandler = std::function<void(PrintInteractionController&, bool completed)>;
  // Shows the sheet; answers false when printing is not available.
  bool presentAnimated(bool animated, CompletionHandler completion = {});
  bool presentFromBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated, CompletionHandler completion = {});
  bool isPresented() const { return presented_; }
  int presentationCount() const { return presentations_; }
  // The bar button the sheet was last shown from, while it lives.
  std::shared_ptr<BarButtonItem> presentedFromItem() const { return anchor_.lock(); }
  // As a person ends the sheet by printing or cancelling: the panel closes, then the
  // completion handler hears it.
  void finish(bool printed);
  // The panel shown while presented (nullptr while it is not, or without a window to show it in).
  std::shared_ptr<PrintPanelController> panel() const { return panel_; }

  // Prints the job into a PDF file: the renderer gets the paper, counts its pages, prepares the
  // range (the chosen one, cut to the pages there are) and draws each page on a sheet of its
  // own. Answers the pages written, or nothing (with the reason) when there is no job or the
  // file cannot be written.
  // Each copy of the range follows the one before it.
  std::optional<int> printToPDFFile(const std::string& path, std::string* error = nullptr);
  // The file the device's printer writes: "Printouts/JOB NAME.pdf" in the home's tmp folder.
  std::filesystem::path printerFilePath() const;
  // As a person taps Print: the job goes to the printer's file and the sheet ends as printed.
  // Answers the pages written, or nothing (with the reason) and the sheet stays.
  std::optional<int> printToPrinter(std::string* error = nullptr);

private:
  bool present(const std::shared_ptr<BarButtonItem>& item, bool animated, CompletionHandler completion);
  void showPanel(const std::shared_ptr<BarButtonItem>& item, bool animated);
  void closePanel(bool animated);

  std::shared_ptr<PrintPageRenderer> renderer_;
  std::optional<PrintInfo> printInfo_;
  bool showsPageRange_ = false;
  std::optional<std::pair<int, int>> pageRange_;
  PrintInteractionControllerChoosePaper* delegate_ = nullptr;
  std::vector<PrintPaper> papers_{PrintPaper::letter(), PrintPaper::a4()};
  bool presented_ = false;
  int presentations_ = 0;
  std::weak_ptr<BarButtonItem> anchor_;
  CompletionHandler completion_;
  int copies_ = 1;
  std::shared_ptr<PrintPanelController> panel_;
  std::shared_ptr<PopoverController> popover_;
  // Hears the popover closed by a tap outside it: the sheet ends as cancelled.
  struct PopoverWatcher;
  std::unique_ptr<PopoverWatcher> watcher_;
};

}  // namespace ui
