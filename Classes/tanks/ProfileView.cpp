#include "tanks/ProfileView.h"

#include "Platform/graphics/Context.h"

ProfileView::ProfileView(ui::Rect frame) : ui::Control(frame) {}

std::shared_ptr<graphics::Image> ProfileView::imageFromView() {
  auto context = graphics::Context::newBitmapContext(frame().size, 1);
  if (!context) return nullptr;
  draw(*context);
  return context->makeImage();
}
