// A screen saver started to lock the screen: Windows starts a saver with
// "/s" (or "-s", or "s"), and a saver asks for a password when its own
// section of control.ini ("Screen Saver." and the program's name) says
// "Passworded". Such a run locks the screen; on a desktop whose back-end
// has a guardian, it runs under it, so that a crash or a hang of the
// saver leaves the screen locked.
#pragma once

#include <string>
#include <string_view>

namespace win16::entry {

bool is_saver_run(std::string_view command_line);

// Whether this run locks the screen; prefix as ORVANTA_PREFIX gives it.
bool run_locks(std::string_view command_line, const std::string &program_path, const std::string &prefix);

// Whether this process is the saver a guardian started.
bool under_guardian();

// Where the guardian is: beside the program's own file. Empty when it is
// not there to run.
std::string guardian_beside(const std::string &program_path, std::string_view guardian);

// Replaces this process with the guardian running the program again with
// the same arguments. Returns only when that failed, with why.
std::string exec_guardian(const std::string &guardian_path, const std::string &program_path, int argc, char **argv);

}  // namespace win16::entry
