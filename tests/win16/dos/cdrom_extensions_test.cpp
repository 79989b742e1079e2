/*
 * Boots a machine from several ini texts and checks that the Mscdex calls report just the drives
 * typed as cdrom, numbered from A as 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/machine_fixture.h"
#include "win16.h"

namespace {

using CdromExtensionsTest = test::MachineTest;

TEST_F(CdromExtensionsTest, TheChecksAnswerFromTheMachinesDrives) {
  struct Case {
    const char *machine_ini;
    WORD count;
    WORD first;
    std::vector<WORD> cd_drives;
  } cases[] = {
      {"[Drives]\nC=drive_c\n", 0, 99, {}},
      {"[Drives]\nE=cd\n[Types]\nE=cdrom\n", 1, 4, {4}},
      {"[Drives]\nD=data\nF=cd2\nE=cd1\n[Types]\nf=cdrom\nE=CDROM\nD=fixed\n", 2, 4, {4, 5}},
  };
  for (const auto &c : cases) {
    boot_with(c.machine_ini);
    // With no CD drive the call must leave this 99 untouched.
    WORD first = 99;
    EXPECT_EQ(MscdexInstallCheck(&first), c.count) << c.machine_ini;
    EXPECT_EQ(first, c.first) << c.machine_ini;
    EXPECT_EQ(MscdexInstallCheck(nullptr), c.count) << c.machine_ini;
    std::vector<WORD> found;
    // Runs past Z, which is 25, so numbers that are no drive are checked too.
    for (WORD d = 0; d < 40; ++d)
      if (MscdexDriveCheck(d)) found.push_back(d);
    EXPECT_EQ(found, c.cd_drives) << c.machine_ini;
  }
}

}  // namespace
