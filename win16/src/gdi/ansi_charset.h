// The Windows ANSI character set (code page 1252) in Unicode.
#pragma once

#include <cstdint>

namespace win16 {

char32_t ansi_to_unicode(unsigned char c);

}  // namespace win16
