/*
 * Checks DOS folder searches: which entries a mask brings, what name, attributes, size and time
 * they carry, and which error a search ends with. Most checks go through find_all, which runs a
 * search from _dos_findfirst to the last _dos_findnext and returns what it met; tests that need
 * the search record itself call those two directly. SetUp fills the SCAN folder but leaves the
 * folders of D: and E: absent, so that tests can make and remove them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_names.h"
#include "support/machine_fixture.h"
#include "win16.h"

namespace {

struct Found {
  std::string name;
  int attrib;
  long size;
};

// Every entry of one search, or the first search's error.
std::vector<Found> find_all(const std::string &pattern, unsigned mask, unsigned *error = nullptr) {
  std::vector<Found> out;
  find_t f{};
  unsigned r = _dos_findfirst(pattern.c_str(), mask, &f);
  // Stored before the loop, so the code that ends an ordinary search does not replace the result
  // of the first call.
  if (error) *error = r;
  while (r == 0) {
    // The cast to unsigned char keeps an attribute with its top bit set from turning into a
    // negative int.
    out.push_back({f.name, static_cast<unsigned char>(f.attrib), f.size});
    r = _dos_findnext(&f);
  }
  return out;
}

std::vector<std::string> names(const std::vector<Found> &found) {
  std::vector<std::string> out;
  for (const auto &f : found) out.push_back(f.name);
  return out;
}

class FindTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    make_file("drive_c/SCAN/plain.oa", std::string(1234, 'p'));
    make_file("drive_c/SCAN/ro.oa", "r");
    chmod((prefix() + "/drive_c/SCAN/ro.oa").c_str(), 0444);
    make_file("drive_c/SCAN/.hidden.oa", "h");
    make_dir("drive_c/SCAN/sub");
    make_file("drive_c/SCAN/Long Name.oa", "long");
    // Two host names for one DOS name: the one spelled as DOS spells it
    // keeps it, and the other is shown by its alias.
    make_file("drive_c/SCAN/z.oa", "lower case");
    make_file("drive_c/SCAN/Z.OA", "upper");
    // Neither disc nor no_disc exists at this point, so both CD-ROM drives start out without a
    // folder.
    boot_with("[Drives]\nC=drive_c\nD=disc\nE=no_disc\n[Types]\nD=cdrom\nE=cdrom\n[Labels]\nD=Orvanta Disc 1\n");
    // The expected aliases come from the library, so these tests check where an alias is shown and
    // not how it is spelled. For z.oa alias_83 is called directly, because its plain DOS name Z.OA
    // belongs to the other file.
    long_alias_ = win16::dos::dos_name("Long Name.oa");
    hidden_alias_ = win16::dos::dos_name(".hidden.oa");
    lower_alias_ = win16::dos::alias_83("z.oa");
  }
  std::string long_alias_, hidden_alias_, lower_alias_;
};

TEST_F(FindTest, TheMaskChoosesWhichEntriesAreFound) {
  std::vector<std::string> always = {"PLAIN.OA", "RO.OA", long_alias_, "Z.OA", lower_alias_};
  // Builds the expected list in the order a search must give: sorted by name, with the two dot
  // entries put in front after the sort.
  auto with = [&](std::vector<std::string> extra, bool dots) {
    std::vector<std::string> all = always;
    all.insert(all.end(), extra.begin(), extra.end());
    std::sort(all.begin(), all.end());
    if (dots) all.insert(all.begin(), {".", ".."});
    return all;
  };
  struct Case {
    unsigned mask;
    std::vector<std::string> expected;
  } cases[] = {
      {_A_NORMAL, with({}, false)},
      {_A_RDONLY, with({}, false)},
      {_A_ARCH, with({}, false)},
      {_A_HIDDEN, with({hidden_alias_}, false)},
      {_A_SYSTEM, with({}, false)},
      {_A_SUBDIR, with({"SUB"}, true)},
      {_A_HIDDEN | _A_SYSTEM | _A_SUBDIR, with({hidden_alias_, "SUB"}, true)},
  };
  // The mask adds to the ordinary files and does not filter them: RO.OA is found even with
  // _A_NORMAL, while hidden files and folders need their own bit. The lists are compared in order,
  // so the sorting is tested too.
  for (const auto &c : cases) EXPECT_EQ(names(find_all("C:\\SCAN\\*.*", c.mask)), c.expected) << "mask " << c.mask;
}

TEST_F(FindTest, EntriesCarryTheirAttributesAndSizes) {
  auto found = find_all("c:\\scan\\*.*", _A_HIDDEN | _A_SUBDIR);
  auto get = [&](const std::string &name) {
    auto it = std::find_if(found.begin(), found.end(), [&](const Found &f) { return f.name == name; });
    // A name that was not found gives a size and attribute of -1, which fail the checks below
    // without reading past the end of the list.
    return it == found.end() ? Found{"(missing)", -1, -1} : *it;
  };
  // The sizes tell the two z files apart: Z.OA must be the one holding "upper", 5 bytes, and the
  // alias the one holding "lower case", 10 bytes.
  struct Case {
    std::string name;
    int attrib;
    long size;
  } cases[] = {
      {"PLAIN.OA", _A_NORMAL, 1234}, {"RO.OA", _A_RDONLY, 1}, {hidden_alias_, _A_HIDDEN, 1}, {"SUB", _A_SUBDIR, 0},
      {long_alias_, _A_NORMAL, 4},   {"Z.OA", _A_NORMAL, 5},  {lower_alias_, _A_NORMAL, 10},
  };
  for (const auto &c : cases) {
    Found f = get(c.name);
    EXPECT_EQ(f.attrib, c.attrib) << c.name;
    EXPECT_EQ(f.size, c.size) << c.name;
  }
}

TEST_F(FindTest, AnAliasOpensTheFileItStandsFor) {
  auto found = find_all("C:\\SCAN\\LONG*.OA", _A_NORMAL);
  ASSERT_EQ(names(found), std::vector<std::string>{long_alias_});
  DOSFILE *f = dos_fopen(("C:\\SCAN\\" + long_alias_).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Zero-filled and longer than the 4 bytes read, so the text is terminated for the string
  // comparison.
  char buf[16] = {};
  EXPECT_EQ(dos_fread(buf, 1, sizeof buf, f), 4u);
  EXPECT_STREQ(buf, "long");
  dos_fclose(f);
}

TEST_F(FindTest, NoNameCarriesACharacterThatCouldChangeAnIniLine) {
  for (const char *host : {"a=b.oa", "[x].oa", "semi;colon.oa", "ctl\x01.oa", "sp ace.oa", "caf\xC3\xA9.oa"})
    make_file(std::string("drive_c/ODD/") + host, "x");
  auto found = find_all("C:\\ODD\\*.*", _A_HIDDEN | _A_SYSTEM | _A_SUBDIR);
  EXPECT_EQ(found.size(), 8u);  // six files and the two dot entries
  for (const auto &f : found) {
    if (f.name == "." || f.name == "..") continue;
    // A name that fit_83 returns unchanged is already in legal 8.3 form.
    EXPECT_EQ(win16::dos::fit_83(f.name), f.name) << f.name;
    EXPECT_EQ(f.name.find_first_of("=[];"), std::string::npos) << f.name;
  }
}

TEST_F(FindTest, ASearchGoesOnFromACopyOfItsRecord) {
  find_t first{};
  ASSERT_EQ(_dos_findfirst("C:\\SCAN\\*.OA", _A_NORMAL, &first), 0u);
  // Both copies are taken before the search moves on. After second has advanced, copy must still
  // give the same entry; if the position were shared between copies, it would skip one.
  find_t copy = first;
  find_t second = first;
  ASSERT_EQ(_dos_findnext(&second), 0u);
  ASSERT_EQ(_dos_findnext(&copy), 0u);
  EXPECT_STREQ(copy.name, second.name);
}

TEST_F(FindTest, SearchesReportDosErrors) {
  struct Case {
    const char *pattern;
    unsigned error;
  } cases[] = {
      {"C:\\SCAN\\*.XYZ", DOSERR_FILE_NOT_FOUND},
      {"C:\\NOWHERE\\*.*", DOSERR_PATH_NOT_FOUND},
      {"Q:\\*.*", DOSERR_PATH_NOT_FOUND},
      {"C:\\SCAN\\", DOSERR_FILE_NOT_FOUND},
      {"", DOSERR_FILE_NOT_FOUND},
  };
  for (const auto &c : cases) {
    unsigned error = 0;
    find_all(c.pattern, _A_NORMAL, &error);
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  find_t f{};
  ASSERT_EQ(_dos_findfirst("C:\\SCAN\\PLAIN.OA", _A_NORMAL, &f), 0u);
  // The pattern is an exact name with a single match, so the next call has nothing left to give.
  EXPECT_EQ(_dos_findnext(&f), static_cast<unsigned>(DOSERR_NO_MORE_FILES));
  find_t stray;
  // Stands for a record that no search has filled; it must end like a finished search.
  std::memset(&stray, 0x5A, sizeof stray);
  EXPECT_EQ(_dos_findnext(&stray), static_cast<unsigned>(DOSERR_NO_MORE_FILES));
  EXPECT_NE(_dos_findfirst(nullptr, _A_NORMAL, &f), 0u);
}

TEST_F(FindTest, EntriesCarryTheirLocalTimeInDosForm) {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, so this is 15 June 1994, 13:45:31.
  tm.tm_year = 94;
  tm.tm_mon = 5;
  tm.tm_mday = 15;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 31;
  // A negative value lets mktime work out whether daylight saving time applies, so the hour stays
  // 13 in the local zone.
  tm.tm_isdst = -1;
  utimbuf times{std::mktime(&tm), std::mktime(&tm)};
  ASSERT_EQ(utime((prefix() + "/drive_c/SCAN/plain.oa").c_str(), &times), 0);
  find_t f{};
  ASSERT_EQ(_dos_findfirst("C:\\SCAN\\PLAIN.OA", _A_NORMAL, &f), 0u);
  // DOS keeps seconds in steps of two, so 31 is stored as 15.
  EXPECT_EQ(f.wr_time, (13 << 11) | (45 << 5) | 15);
  // DOS years count from 1980 and months from 1: 1994 becomes 14 and June becomes 6.
  EXPECT_EQ(f.wr_date, (14 << 9) | (6 << 5) | 15);
}

TEST_F(FindTest, ADriveHasAVolumeLabelOnlyWhileItsFolderIsThere) {
  make_dir("disc");
  struct Case {
    const char *pattern;
    std::vector<std::string> expected;
  } cases[] = {
      {"C:\\*.*", {"DRIVE_C"}},
      // "Orvanta Disc 1" upper-cased and cut to 11, shown as a name with an extension.
      {"D:\\*.*", {"ORVANTA .DIS"}},
      {"D:*.*", {"ORVANTA .DIS"}},
      {"E:\\*.*", {}},
      {"C:\\SCAN\\*.*", {}},  // only a root has the label
      {"C:\\*.OA", {}},
  };
  // A label has to match the pattern like a file name, so DRIVE_C is found by *.* but not by *.OA.
  // E: gives nothing because its folder is still absent.
  for (const auto &c : cases) EXPECT_EQ(names(find_all(c.pattern, _A_VOLID)), c.expected) << c.pattern;

  // Folders come and go here without a new boot, so the label has to follow the present state of
  // the host.
  make_dir("no_disc");
  EXPECT_EQ(names(find_all("E:\\*.*", _A_VOLID)), std::vector<std::string>{"NO_DISC"});
  std::filesystem::remove(prefix() + "/disc");
  EXPECT_EQ(names(find_all("D:\\*.*", _A_VOLID)), std::vector<std::string>{});
}

TEST_F(FindTest, FilesOnACdRomDriveAreReadOnly) {
  make_file("disc/anim.oa", "a");
  auto found = find_all("D:\\*.OA", _A_RDONLY);
  ASSERT_EQ(found.size(), 1u);
  // The host file was made without any change to its mode; the attribute comes from the type of
  // the drive.
  EXPECT_EQ(found[0].attrib, _A_RDONLY);
}

}  // namespace
