// NameKey: the form in which names are compared when logbook rows are linked with contacts —
// white space trimmed and removed, lower case — and the white-space splitting of name texts.
// Pure functions; safe on any thread.
#pragma once

#include <string>
#include <vector>

class NameKey {
public:
  // "  Anne Marie " and "annemarie" have the same key. Accents are kept: "Zoë" is not "Zoe".
  static std::string keyForName(const std::string& name);
  // The text without white space at either end.
  static std::string trimmingWhiteSpace(const std::string& text);
  // The words of the text between runs of white space; no empty words.
  static std::vector<std::string> wordsOf(const std::string& text);
};
