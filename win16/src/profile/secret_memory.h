// A process that holds the screen savers' password, scrambled or not, in
// its cached settings writes no core dump: the scramble is no encryption,
// and a dump would carry the whole file.
#pragma once

#include <string_view>

namespace win16::profile {

// Whether a section and key name the screen savers' password.
bool is_saver_password(std::string_view section, std::string_view key);
// False only when the bytes cannot hold that key: nowhere in them an 's'
// before a 'w', in any case, as in its name. A look at every byte that costs
// far less than taking the file's lines apart.
bool may_hold_saver_password(std::string_view bytes);
// Once called, the process is not dumpable for the rest of its life.
void keep_out_of_core_dumps();

}  // namespace win16::profile
