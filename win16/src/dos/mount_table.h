// Which file system holds a host folder, from the kernel's mount table, so
// that a folder on a mounted disc counts as a CD-ROM drive.
#pragma once

#include <string>
#include <string_view>

namespace win16::dos {

// The type ("ext4", "iso9660") of the mount that holds the canonical path,
// by the text of /proc/self/mountinfo; empty when none does.
std::string mount_type(std::string_view canonical_path, std::string_view mountinfo);

// Whether the canonical path lies on a CD or DVD file system of this host.
bool on_disc_filesystem(std::string_view canonical_path);

}  // namespace win16::dos
