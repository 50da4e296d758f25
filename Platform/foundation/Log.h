// Log: error reports with source file, line and function, and a seam for tests to read them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace foundation {

enum class LogLevel { Debug, Info, Error };

struct LogRecord {
  LogLevel level;
  std::string file;
  int line;
  std::string function;
  std::string message;
};

void logMessage(LogLevel level, const char* file, int line, const char* function, std::string message);

// Test hook: every record goes to `sink` as well as stderr; an empty function removes it.
void setLogSink(std::function<void(const LogRecord&)> sink);
// Test hook: silences stderr output (records still reach the sink).
void setLogToStderr(bool enabled);

// printf-style formatting into a std::string.
std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace foundation

#define BN_LOG_ERROR(...) ::foundation::logMessage(::foundation::LogLevel::Error, __FILE__, __LINE__, __func__, ::foundation::stringWithFormat(__VA_ARGS__))
#define BN_LOG_INFO(...) ::foundation::logMessage(::foundation::LogLevel::Info, __FILE__, __LINE__, __func__, ::foundation::stringWithFormat(__VA_ARGS__))
#define BN_LOG_DEBUG(...) ::foundation::logMessage(::foundation::LogLevel::Debug, __FILE__, __LINE__, __func__, ::foundation::stringWithFormat(__VA_ARGS__))
