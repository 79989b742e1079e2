// Every entry of a folder has a DOS name of its own, however many host
// names share their first letters and extension.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "support/machine_fixture.h"
#include "win16.h"

namespace {

// Names come in the order the search gives them, which callers compare too. Any result but 0 ends
// the loop, so a failed search and one without matches both give an empty list.
std::vector<std::string> find_names(const std::string &pattern) {
  std::vector<std::string> out;
  find_t f{};
  for (unsigned r = _dos_findfirst(pattern.c_str(), _A_NORMAL, &f); r == 0; r = _dos_findnext(&f))
    out.push_back(f.name);
  return out;
}

// Reads at most 64 bytes, enough for the short contents used here. The text for a failed open
// matches no file's content, so it shows up as a mismatch in the caller.
std::string read_dos_file(const std::string &path) {
  DOSFILE *f = dos_fopen(path.c_str(), "rb");
  if (!f) return "(cannot open)";
  char buf[64] = {};
  size_t n = dos_fread(buf, 1, sizeof buf, f);
  dos_fclose(f);
  return std::string(buf, n);
}

using UniqueAliasTest = test::MachineTest;

// Three characters of hash give 46,656 aliases to names that start alike,
// so 10,003 of them hold many pairs that would share one.
TEST_F(UniqueAliasTest, TenThousandLongNamesAreAllSeenAndEachOpensItsOwnFile) {
  // 10,003 names make about 50 million pairs; over 46,656 evenly spread values, some 1,070 of
  // those pairs would collide.
  const int count = 10003;
  std::set<std::string> hosts;
  make_dir("drive_c/MANY");
  for (int i = 0; i < count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "animation number %05d.oa", i);
    hosts.insert(name);
    // Each file holds its own host name, so what an alias opens tells which file it stands for.
    std::ofstream(prefix() + "/drive_c/MANY/" + name) << name;
  }
  boot_with("[Drives]\nC=drive_c\n");
  std::vector<std::string> first = find_names("C:\\MANY\\*.OA");
  ASSERT_EQ(first.size(), static_cast<size_t>(count));
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size()) << "an alias given twice";
  std::set<std::string> opened;
  for (const std::string &alias : first) opened.insert(read_dos_file("C:\\MANY\\" + alias));
  // As many aliases as files, and every host name read back: each alias opens one file and no two
  // open the same.
  EXPECT_EQ(opened, hosts);

  EXPECT_EQ(find_names("C:\\MANY\\*.OA"), first) << "a second listing of the unchanged folder";
  // The new system has to arrive at the same aliases from the folder alone.
  boot_with("[Drives]\nC=drive_c\n");
  EXPECT_EQ(find_names("C:\\MANY\\*.OA"), first) << "the next run";
}

TEST_F(UniqueAliasTest, ANameThatFitsKeepsItAndTheOthersTakeTheNextFreeAlias) {
  // Computed, not spelled out, so that the case holds whatever the hash gives. Another file bears
  // this alias as its real name, which forces "long name.oa" to take a different one. Three of the
  // README names differ only in case, so the host's file system must tell case apart.
  const std::string taken = win16::dos::alias_83("long name.oa");
  struct Case {
    std::string host;
    std::string content;
    std::string dos;  // empty: some other alias
  } cases[] = {
      {"long name.oa", "long", ""},          {taken, "fits", taken},  // spelled as DOS spells it
      {"README.TXT", "upper", "README.TXT"}, {"ReadMe.txt", "mixed", ""},
      {"readme.txt", "lower", ""},           {"readme~1.txt", "fits in lower case", "README~1.TXT"},
  };
  for (const auto &c : cases) make_file("drive_c/CLASH/" + c.host, c.content);
  boot_with("[Drives]\nC=drive_c\n");
  std::vector<std::string> found = find_names("C:\\CLASH\\*.*");
  ASSERT_EQ(found.size(), std::size(cases));
  std::set<std::string> contents;
  for (const std::string &name : found) {
    // fit_83 gives back unchanged a name that is already in 8.3 form.
    EXPECT_EQ(win16::dos::fit_83(name), name) << name << " is no 8.3 name";
    contents.insert(read_dos_file("C:\\CLASH\\" + name));
  }
  for (const auto &c : cases) {
    // The set holds a content once at most, so 0 here means that no alias reached the file.
    EXPECT_EQ(contents.count(c.content), 1u) << c.host << " cannot be opened under any name";
    if (!c.dos.empty()) {
      EXPECT_EQ(read_dos_file("C:\\CLASH\\" + c.dos), c.content) << c.host;
    }
  }
}

}  // namespace
