// URL: an address as text, with its scheme, file URLs and percent escapes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace foundation {

class URL {
public:
  URL() = default;
  // The text as given; nothing is checked or normalised.
  static URL withString(std::string text) { return URL(std::move(text)); }
  // "file://" and the absolute path.
  static URL fileURLWithPath(const std::filesystem::path& path);

  const std::string& absoluteString() const { return text_; }
  // The letters before the first ":" in lower case; empty when the text has no valid scheme.
  std::string scheme() const;
  bool isFileURL() const { return scheme() == "file"; }
  // For a file URL, the path after "file://" with its escapes decoded; else empty.
  std::filesystem::path path() const;
  bool empty() const { return text_.empty(); }
  bool operator==(const URL&) const = default;

private:
  explicit URL(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// Replaces every "%XX" escape by its byte. Answers nullopt when an escape is malformed or the
// bytes are not valid UTF-8; "+" stays as it is.
std::optional<std::string> percentDecoded(const std::string& text);
// Escapes every byte outside the unreserved letters, digits, "-._~" and `keep`.
std::string percentEncoded(const std::string& text, const std::string& keep = "/");

}  // namespace foundation
