// The copy that Win16 functions handing out a text make: what fits of it,
// always ended with a NUL.
#pragma once

#include <string_view>

namespace win16::strings {

// Copies at most size - 1 bytes of the text and a NUL into out, which
// holds size bytes (size > 0). Returns the bytes copied, the NUL not
// counted.
int cut_copy(char *out, int size, std::string_view text);

}  // namespace win16::strings
