#include "database/NumericStringOrder.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs a[i..) and b[j..) by value, without converting (runs may be longer
// than any integer type), and moves i and j past them.
int compareDigitRuns(std::string_view a, size_t& i, std::string_view b, size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  size_t startA = i, startB = j;
  while (i < a.size() && isDigit(a[i])) ++i;
  while (j < b.size() && isDigit(b[j])) ++j;
  size_t lengthA = i - startA, lengthB = j - startB;
  if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
  int c = a.substr(startA, lengthA).compare(b.substr(startB, lengthB));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int compareNumericStrings(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      if (int c = compareDigitRuns(a, i, b, j)) return c;
      continue;
    }
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}
