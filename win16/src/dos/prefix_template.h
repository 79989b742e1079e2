// A new prefix can start from a template that the installation keeps
// beside the program (a folder "default-prefix"), so that a first run
// finds the machine the installation meant: its drives, its help files.
// The layer knows nothing of what the template holds; it copies it once,
// into a prefix it has just made, and never into one that was there.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace win16::dos {

// The template's name in the program's folder.
inline constexpr std::string_view kPrefixTemplateName = "default-prefix";

// The template's machine.ini as the new prefix's: a drive folder that the
// template names relative to itself but that lies outside it ("../samples")
// becomes absolute, so that it names the same folder from the prefix; one
// inside it (drive_c) is copied with the template and stays relative.
// Everything else of the text is kept as it is.
std::string rebase_template_drives(std::string_view machine_ini, const std::string &template_folder);

// Whether the template may be copied: it and each folder in it belong to
// the user or root and only their owners may write them, as for any folder
// the layer takes code from (a library in it would land in the system
// directory). A template that is not there passes.
Result<void> check_template_trusted(const std::string &template_folder);

// Copies the template's folders and regular files into the prefix, which
// has just been made and is empty; links and special files are left out,
// the files are the user's alone, and machine.ini is rebased.
Result<void> copy_prefix_template(const std::string &template_folder, const std::string &prefix);

}  // namespace win16::dos
