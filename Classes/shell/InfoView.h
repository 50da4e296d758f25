// InfoView: the rounded white panel with a thin translucent grey rim behind the about page.
#pragma once

#include "Platform/graphics/Context.h"
#include "Platform/ui/View.h"

class InfoView : public ui::View {
public:
  static constexpr double kCornerRadius = 10;

  explicit InfoView(ui::Rect frame = {});

  // Fills `rect` as a rounded rectangle of kCornerRadius in the context's fill colour.
  static void fillRoundedRect(const ui::Rect& rect, graphics::Context& context);
  // The rim (grey of 50 % white at 50 % opacity) and the white inside, 1 point in.
  void draw(graphics::Context& context) override;
};
