#include "Platform/ui/ImageNamed.h"

#include <map>
#include <mutex>

#include "Platform/foundation/Bundle.h"

namespace ui {

namespace {

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<graphics::Image>> byName;  // a missing image is kept as nullptr
  std::map<const graphics::Image*, std::string> names;
};

Cache& cache() {
  static Cache* c = new Cache;  // images may be asked for while the process winds down
  return *c;
}

std::shared_ptr<graphics::Image> load(const std::string& base, const std::string& type) {
  auto& bundle = foundation::Bundle::main();
  if (auto path = bundle.pathForResource(base + "@2x", type)) {
    if (auto image = graphics::Image::imageWithContentsOfFile(path->string()))
      return graphics::Image::imageWithImage(*image, 2, image->imageOrientation());
  }
  if (auto path = bundle.pathForResource(base, type)) return graphics::Image::imageWithContentsOfFile(path->string());
  return nullptr;
}

}  // namespace

std::shared_ptr<graphics::Image> imageNamed(const std::string& name) {
  std::string base = name, type = "png";
  if (auto dot = name.rfind('.'); dot != std::string::npos) {
    base = name.substr(0, dot);
    type = name.substr(dot + 1);
  }
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto found = c.byName.find(base + "." + type);
  if (found != c.byName.end()) return found->second;
  auto image = load(base, type);
  c.byName[base + "." + type] = image;
  if (image) c.names[image.get()] = base;
  return image;
}

std::string nameOfImage(const graphics::Image& image) {
  auto& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto found = c.names.find(&image);
  return found == c.names.end() ? "" : found->second;
}

}  // namespace ui
