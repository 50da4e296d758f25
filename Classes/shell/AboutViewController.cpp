#include "shell/AboutViewController.h"

#include "Platform/foundation/Bundle.h"

AboutViewController::AboutViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setTitle(foundation::localized("About"));
}
