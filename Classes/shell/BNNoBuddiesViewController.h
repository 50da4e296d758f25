// BNNoBuddiesViewController: the placeholder pane of an empty list (the buddy and shop lists
// with nothing chosen, the download list with no device chosen). Its view is the interface
// file its creator names.
#pragma once

#include <string>

#include "Platform/ui/ViewController.h"

class BNNoBuddiesViewController : public ui::ViewController {
public:
  // `message` is the placeholder's text as the named interface file shows it.
  explicit BNNoBuddiesViewController(std::string nibName, std::string message = {});

  const std::string& message() const { return message_; }
  void loadView() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

private:
  std::string message_;
};
