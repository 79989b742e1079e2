// A screen saver started to lock the screen: Windows starts a saver with
// "/s" (or "-s", or "s"), and a saver asks for a password when its own
// section of control.ini ("Screen Saver." and the program's name) says
// "Passworded". Such a run locks the screen; on a desktop whose back-end
// has a guardian, it runs under it, so that a crash or a hang of the
// saver leaves the screen locked.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "dos/machine_files.h"

namespace win16::entry {

bool is_saver_run(std::string_view command_line);

// Whether this run locks the screen, with control.ini as read for it;
// prefix as ORVANTA_PREFIX gives it. An error, the line to show, when
// control.ini is there but cannot be read: no one can tell then.
Result<dos::SaverLock> run_locks(std::string_view command_line, const std::string &program_path,
                                 const std::string &prefix);

// The guardian of a locked saver, and the variable it hands the saver its
// end of their socket in.
inline constexpr const char *kGuardianProgram = "orvanta-guardian";
inline constexpr const char *kGuardianChannel = "ORVANTA_GUARDIAN_FD";

// Whether this process is the saver a guardian started: ORVANTA_GUARDIAN_FD
// names a socket of packets whose other end the parent process made, and
// the parent runs the guardian beside the program. Anything else is taken
// out of the environment, so that no part of the saver uses it, and the
// saver comes under a guardian of its own.
bool take_guardian_channel(const std::string &program_path);
bool is_guardian_channel(std::string_view text, const std::string &program_path);

// Where the guardian is: beside the program's own file. Empty when it is
// not there to run.
std::string guardian_beside(const std::string &program_path, std::string_view guardian);

// Replaces this process with the guardian running the program again with
// the same arguments, the guardian given option (none when empty). Returns
// only when that failed, with why.
std::string exec_guardian(const std::string &guardian_path, std::string_view option, const std::string &program_path,
                          int argc, char **argv);

}  // namespace win16::entry
