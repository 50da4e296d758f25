// StringFormat: filling the platform's object formats ("%@", "%1$@") and trimming blanks, the
// two text operations localised string tables need.
#pragma once

#include <string>
#include <vector>

namespace foundation {

// Replaces each "%@" with the next argument and "%N$@" with the N-th (from 1); "%%" becomes
// "%". A placeholder without an argument becomes empty; other "%" sequences stay as written.
std::string formatWithObjects(const std::string& format, const std::vector<std::string>& arguments);

// `text` without the blanks (spaces, tabs and the other horizontal white space of Unicode) at
// either end.
std::string trimmingBlanks(const std::string& text);

}  // namespace foundation
