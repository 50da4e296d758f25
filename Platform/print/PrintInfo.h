// PrintInfo: what a print job tells the printer about itself.
#pragma once

#include <string>

namespace ui {

enum class PrintInfoOutputType { General = 0, Photo = 1, Grayscale = 2, PhotoGrayscale = 3 };

struct PrintInfo {
  PrintInfoOutputType outputType = PrintInfoOutputType::General;
  std::string jobName;
};

}  // namespace ui
