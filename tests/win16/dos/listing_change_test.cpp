#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/machine_fixture.h"
#include "win16.h"

namespace {

// What a search of the folder shows: "NAME size attrib" per entry.
std::string shown(const char *pattern) {
  std::string out;
  find_t f{};
  for (unsigned r = _dos_findfirst(pattern, _A_NORMAL, &f); r == 0; r = _dos_findnext(&f))
    out += std::string(f.name) + " " + std::to_string(f.size) + " " + std::to_string(int(f.attrib)) + " " +
           std::to_string(f.wr_date) + ";";
  return out;
}

using ListingChangeTest = test::MachineTest;

// Searches of an unchanged folder may reuse what the last one read; any
// change to the folder or its files must show in the next search.
TEST_F(ListingChangeTest, ASearchSeesEveryChangeMadeSinceTheLastOne) {
  std::string dir = prefix() + "/drive_c/WATCHED";
  struct Case {
    const char *change;
    std::function<void()> make;
  } cases[] = {
      {"a file grows", [&] { std::ofstream(dir + "/a.oa", std::ios::app) << "more"; }},
      {"a file turns read-only", [&] { chmod((dir + "/a.oa").c_str(), 0444); }},
      {"a file gets an older time",
       [&] {
         utimbuf t{86400 * 365 * 20, 86400 * 365 * 20};
         utime((dir + "/a.oa").c_str(), &t);
       }},
      {"a file is made", [&] { std::ofstream(dir + "/c.oa") << "c"; }},
      {"a file is deleted", [&] { std::filesystem::remove(dir + "/b.oa"); }},
      {"a file is renamed", [&] { std::filesystem::rename(dir + "/a.oa", dir + "/d.oa"); }},
      {"the folder is replaced",
       [&] {
         std::filesystem::rename(dir, dir + ".old");
         std::filesystem::create_directories(dir);
         std::ofstream(dir + "/e.oa") << "e";
       }},
      {"a file is written through the layer",
       [&] {
         DOSFILE *f = dos_fopen("C:\\WATCHED\\E.OA", "ab");
         dos_fwrite("12345", 1, 5, f);
         dos_fclose(f);
       }},
  };
  make_file("drive_c/WATCHED/a.oa", "a");
  make_file("drive_c/WATCHED/b.oa", "bb");
  for (const auto &c : cases) {
    std::string before = shown("C:\\WATCHED\\*.OA");
    c.make();
    std::string after = shown("C:\\WATCHED\\*.OA");
    EXPECT_NE(after, before) << c.change;
    // What a system started afresh reads is the truth.
    std::string fresh;
    {
      auto copy = win16::System::get().config();
      win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), copy);
      fresh = shown("C:\\WATCHED\\*.OA");
    }
    EXPECT_EQ(after, fresh) << c.change;
  }
}

}  // namespace
