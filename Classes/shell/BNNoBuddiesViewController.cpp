#include "shell/BNNoBuddiesViewController.h"

#include "Platform/ui/Label.h"

BNNoBuddiesViewController::BNNoBuddiesViewController(std::string nibName, std::string message)
    : ui::ViewController(std::move(nibName)), message_(std::move(message)) {}

void BNNoBuddiesViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
  const ui::Rect b = root->bounds();
  auto label = std::make_shared<ui::Label>(ui::Rect(20, b.height() / 2 - 30, b.width() - 40, 60));
  label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                             ui::Autoresizing::FlexibleBottomMargin);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(0);
  label->setTextColor(ui::Color::grayColor());
  label->setText(message_);
  root->addSubview(label);
  setView(root);
}
