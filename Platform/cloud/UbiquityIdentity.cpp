#include "Platform/cloud/UbiquityIdentity.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/PropertyList.h"

namespace cloud {
namespace {
constexpr const char* kTokenKey = "Token";
}

std::string UbiquityIdentity::storagePath() {
  return (foundation::Paths::library() / "Cloud" / "Account.plist").string();
}

std::optional<std::string> UbiquityIdentity::currentToken() {
  auto stored = foundation::readPropertyListFile(storagePath());
  if (!stored) return std::nullopt;
  const foundation::Value* token = stored->find(kTokenKey);
  if (!token || !token->stringPtr() || token->stringPtr()->empty()) return std::nullopt;
  return *token->stringPtr();
}

void UbiquityIdentity::simulateAccountChange(const std::optional<std::string>& token) {
  std::filesystem::path path = storagePath();
  auto& files = foundation::FileManager::defaultManager();
  if (token) {
    files.createDirectory(path.parent_path(), true);
    foundation::writePropertyListFile(path, foundation::Value(foundation::Dictionary{{kTokenKey, foundation::Value(*token)}}));
  } else if (files.fileExists(path)) {
    files.removeItem(path);
  }
  dispatch::RunLoop::main().perform(
      [] { foundation::NotificationCenter::defaultCenter().post(DidChangeNotification); });
}

foundation::Data UbiquityIdentity::archivedToken(const std::string& token) {
  auto data = foundation::dataFromPropertyList(foundation::Value(token), foundation::PropertyListFormat::Binary);
  return data ? *data : foundation::Data{};
}

std::optional<std::string> UbiquityIdentity::unarchivedToken(const foundation::Data& data) {
  auto value = foundation::propertyListFromData(data);
  if (!value || !value->stringPtr()) return std::nullopt;
  return *value->stringPtr();
}

}  // namespace cloud
