/*
 * Derives the file choosers' filter and default extension from one text, whose own last character
 * says what the separator is.
 */
#include "show/file_filter.h"

#include <algorithm>

namespace show {

std::string chooserFilter(const std::string &text) {
  std::string filter = text;
  if (!filter.empty())
    std::replace(filter.begin(), filter.end(), text.back(), '\0');
  return filter;
}

std::string defaultExtension(const std::string &text) {
  std::size_t separator = text.find(text.empty() ? '\0' : text.back());
  // In "Pan Files (*.pan)|*.pan|" the search starts at the first bar, which skips the "*." inside
  // the description.
  std::size_t pattern = text.find("*.", separator == std::string::npos ? 0 : separator);
  if (pattern == std::string::npos)
    return {};
  pattern += 2;
  return text.substr(pattern, text.find(text.back(), pattern) - pattern);
}

} // namespace show
