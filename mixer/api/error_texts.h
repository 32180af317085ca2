#pragma once

namespace hx {

// The text of a last-error number, or null when the library has none.
const char *errorText(int number);

} // namespace hx
