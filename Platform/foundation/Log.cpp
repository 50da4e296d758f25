#include "Platform/foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace foundation {
namespace {
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const LogRecord&)>& sink() {
  static std::function<void(const LogRecord&)> s;
  return s;
}
bool& toStderr() {
  static bool on = true;
  return on;
}
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void logMessage(LogLevel level, const char* file, int line, const char* function, std::string message) {
  LogRecord r{level, std::filesystem::path(file).filename().string(), line, function, std::move(message)};
  std::lock_guard<std::mutex> l(logMutex());
  if (toStderr() && level != LogLevel::Debug)
    std::fprintf(stderr, "%s:%d %s: %s: %s\n", r.file.c_str(), r.line, r.function.c_str(), levelName(level), r.message.c_str());
  if (sink()) sink()(r);
}

void setLogSink(std::function<void(const LogRecord&)> s) {
  std::lock_guard<std::mutex> l(logMutex());
  sink() = std::move(s);
}

void setLogToStderr(bool enabled) {
  std::lock_guard<std::mutex> l(logMutex());
  toStderr() = enabled;
}

std::string stringWithFormat(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    out.resize(size_t(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, ap2);
    out.resize(size_t(n));
  }
  va_end(ap2);
  return out;
}

}  // namespace foundation
