#pragma once
#include <string>

namespace show {

// A filter text such as "Pan Files (*.pan)|*.pan|" in the file choosers'
// form: its last character is the separator, and each one becomes a NUL.
std::string chooserFilter(const std::string &text);

// What follows the first "*." of the filter's pattern, up to the separator:
// the save chooser's default extension ("pan").
std::string defaultExtension(const std::string &text);

} // namespace show
