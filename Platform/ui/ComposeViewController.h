// ComposeViewController: the post sheet of a social service. Here it serves only to test
// whether a text fits the service: a text is accepted as the initial text when it has at most
// the service's budget of characters (140 unless a test sets another), 24 fewer for each image
// added.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphics {
class Image;
}

namespace ui {

inline constexpr const char* ServiceTypeTwitter = "com.apple.social.twitter";
inline constexpr const char* ServiceTypeFacebook = "com.apple.social.facebook";
inline constexpr const char* ServiceTypeSinaWeibo = "com.apple.social.sinaweibo";

class ComposeViewController {
public:
  // Characters a post may have, and what an image takes of them.
  static constexpr int kDefaultBudget = 140;
  static constexpr int kImageCost = 24;

  static std::unique_ptr<ComposeViewController> composeViewControllerForServiceType(const std::string& serviceType);
  // A service's budget (nothing: the default again).
  static void setBudgetForTesting(const std::string& serviceType, std::optional<int> budget);
  static void resetForTesting();
  static int budgetForServiceType(const std::string& serviceType);

  const std::string& serviceType() const { return service_; }
  // Answers false when the text does not fit what is left of the budget.
  bool setInitialText(const std::string& text);
  const std::string& initialText() const { return text_; }
  bool addImage(std::shared_ptr<graphics::Image> image);
  const std::vector<std::shared_ptr<graphics::Image>>& images() const { return images_; }

private:
  explicit ComposeViewController(std::string service) : service_(std::move(service)) {}

  std::string service_;
  std::string text_;
  std::vector<std::shared_ptr<graphics::Image>> images_;
};

}  // namespace ui
