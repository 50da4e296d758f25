// Texts measured in the installed fonts, as the drawing layer measures them, for one scope.
#pragma once

#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Metrics.h"

namespace benthar::test {

// While it lives, layout measures with the installed font stack; afterwards with the default
// estimate again, so a later test in the same process starts as every test does.
class InstalledFontMetrics {
public:
  InstalledFontMetrics() { ui::FontStackMetrics::install(); }
  ~InstalledFontMetrics() { ui::Metrics::install(nullptr); }
  InstalledFontMetrics(const InstalledFontMetrics&) = delete;
  InstalledFontMetrics& operator=(const InstalledFontMetrics&) = delete;
};

}  // namespace benthar::test
