// NumericStringOrder: comparison of version texts such as "4.0.0.5" and "4.1.1".
#pragma once

#include <string_view>

// Compares left to right: runs of digits by their numeric value, every other character by its
// character code; a text that is a prefix of the other is the smaller. Answers <0, 0 or >0.
// Thus "4.0.0.5" < "4.1" < "4.1.0" < "4.1.1" < "4.9.9" < "5" < "5.0" and "4.10" > "4.9".
int compareNumericStrings(std::string_view a, std::string_view b);
