// AboutViewController: the about screen, the about tab's root.
#pragma once

#include "Platform/ui/ViewController.h"
#include "shell/BentharApplicationProtocol.h"

class AboutViewController : public ui::ViewController {
public:
  explicit AboutViewController(std::string nibName = "AboutView");
};
