/*
 * Gives mount_type a fixed text in the form of Linux mountinfo and checks the file system type it
 * finds for a path, so the mounts of the host play no part.
 */
#include <gtest/gtest.h>

#include "dos/mount_table.h"

namespace {

// The \040 in one mount point is the octal escape for a space, so that line stands for /media/My
// Disc.
constexpr const char *kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 0:25 / /proc rw,nosuid - proc proc rw\n"
    "40 22 11:0 / /media/cdrom ro,relatime shared:5 - iso9660 /dev/sr0 ro\n"
    "41 22 11:1 / /media/My\\040Disc ro - udf /dev/sr1 ro\n"
    "42 22 8:2 / /media/cdrom/inner rw - ext4 /dev/sda2 rw\n"
    "43 22 0:30 / /srv rw - tmpfs tmpfs rw\n"
    "44 22 11:2 / /srv ro - iso9660 /dev/sr2 ro\n";

TEST(MountTable, TheDeepestMountHoldingAPathGivesItsType) {
  struct Case {
    const char *path;
    const char *type;
  } cases[] = {
      {"/", "ext4"},
      {"/home/user", "ext4"},
      {"/media/cdrom", "iso9660"},
      {"/media/cdrom/ANIM", "iso9660"},
      {"/media/cdromx", "ext4"},
      {"/media/My Disc/x", "udf"},
      {"/media/cdrom/inner/x", "ext4"},
      {"/srv/x", "iso9660"},  // the later of two mounts on one point hides the first
  };
  // A mount point must match whole path components: /media/cdromx is not inside /media/cdrom and
  // falls back to the ext4 of the root.
  for (const auto &c : cases) EXPECT_EQ(win16::dos::mount_type(c.path, kMountInfo), c.type) << c.path;
}

TEST(MountTable, MalformedLinesArePassedOver) {
  // The last line does name / as its mount point but has no type after the dash, so it must not
  // count either.
  EXPECT_EQ(win16::dos::mount_type("/x", "garbage\n1 2 3\n22 1 8:1 / / rw - \n"), "");
}

}  // namespace
