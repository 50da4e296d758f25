#include "shell/BentharApplicationServices.h"

#include "Platform/ui/Application.h"

BentharApplicationServices* BentharApplicationServices::shared() {
  return dynamic_cast<BentharApplicationServices*>(ui::Application::sharedApplication().delegate());
}
