#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "profile/host_files.h"
#include "profile/profiles.h"
#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

// Host file work without the folders' change notices, as on a file system
// that has none: every read looks at the file's stamp.
class StampOnlyFiles : public win16::profile::HostFiles {
 public:
  bool notices_changes() const override { return false; }
};

// A file system whose clock has not ticked since the file was written: a
// change in place leaves the same stamp behind.
class FrozenClockFiles : public win16::profile::HostFiles {
 public:
  win16::profile::FileStamp stamp(const std::string &path) const override { return frozen(HostFiles::stamp(path)); }
  win16::Result<win16::profile::OpenFile> open(const std::string &path,
                                               const win16::profile::FileStamp *unchanged) const override {
    auto opened = HostFiles::open(path, unchanged);
    if (opened) opened->stamp = frozen(opened->stamp);
    return opened;
  }

 private:
  // Only the times are pinned; the rest of the stamp stays as the host gives it.
  win16::profile::FileStamp frozen(win16::profile::FileStamp s) const {
    s.mtime_ns = s.ctime_ns = now_ns_;
    return s;
  }
  // Taken once, in whole seconds turned into nanoseconds, so every stamp from this object has the
  // same, recent time.
  int64_t now_ns_ = static_cast<int64_t>(std::time(nullptr)) * 1000000000;
};

// A process that has run out of descriptors: the file's stamp can still be
// looked at, but it cannot be opened.
class NoDescriptorsFiles : public win16::profile::HostFiles {
 public:
  explicit NoDescriptorsFiles(bool &exhausted) : exhausted_(exhausted) {}
  win16::Result<win16::profile::OpenFile> open(const std::string &path,
                                               const win16::profile::FileStamp *unchanged) const override {
    if (exhausted_) return win16::Error{"cannot open " + path + ": Too many open files"};
    return HostFiles::open(path, unchanged);
  }

 private:
  bool &exhausted_;
};

struct Mode {
  const char *name;
  // A function, because use_files() takes ownership and each use needs a new object. A null
  // pointer selects the store's usual file work.
  std::function<std::unique_ptr<win16::profile::HostFiles>()> files;
};
const Mode kModes[] = {
    {"with change notices", [] { return nullptr; }},
    {"with stamps only", [] { return std::make_unique<StampOnlyFiles>(); }},
};

class ProfileCacheTest : public ProfileTest {
 protected:
  void use(const Mode &mode) { system().profiles().store().use_files(mode.files()); }
  unsigned long parses() { return system().profiles().store().parses(); }

  // The default is empty, so a missing file, section or key reads as "".
  std::string read_k() {
    char out[16];
    GetPrivateProfileString("S", "k", "", out, sizeof out, "cache.ini");
    return out;
  }

  // Moves the file's times into the past, as if it had been written long
  // ago, so that its stamp alone can be trusted.
  void age(const std::string &path, long seconds_ago) {
    // Sets access and modification time to whole seconds. The change time cannot be set this way:
    // the host moves it to the present.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct timespec times[2] = {{now.tv_sec - seconds_ago, 0}, {now.tv_sec - seconds_ago, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
};

TEST_F(ProfileCacheTest, ManyReadsCostOneParse) {
  for (const auto &mode : kModes) {
    // A file just written could change again within the same clock tick, so its stamp proves less
    // than an old one's. Repeated reads must be free of parsing in both cases.
    for (bool aged : {true, false}) {
      use(mode);
      put("cache.ini", "[S]\r\nk=1\r\n");
      if (aged) age(host("cache.ini"), 60);
      ASSERT_EQ(read_k(), "1");
      unsigned long after_first = parses();
      for (int i = 0; i < 50; ++i) ASSERT_EQ(read_k(), "1");
      EXPECT_EQ(parses(), after_first) << mode.name << (aged ? ", file written long ago" : ", file just written");
    }
  }
}

TEST_F(ProfileCacheTest, ChangesBehindTheCachesBackAreSeen) {
  struct Case {
    const char *name;
    bool file_before;
    bool aged_before_the_read;
    std::function<void(const std::string &path)> change;
    const char *expected;
  };
  const Case cases[] = {
      {"rewritten in place, same size, another mtime", true, true,
       [this](const std::string &path) {
         // Both texts are 10 bytes long, so the size gives nothing away; the modification time
         // moves from 60 to 30 seconds ago.
         put("cache.ini", "[S]\r\nk=2\r\n");
         age(path, 30);
       },
       "2"},
      {"replaced by a rename, same size, same mtime", true, true,
       [this](const std::string &path) {
         // Built beside the old file and aged by the same 60 seconds before it takes the name, so
         // size and modification time do not tell the two apart.
         std::string other = path + ".new";
         std::FILE *f = std::fopen(other.c_str(), "wb");
         std::fputs("[S]\r\nk=2\r\n", f);
         std::fclose(f);
         age(other, 60);
         std::rename(other.c_str(), path.c_str());
       },
       "2"},
      {"rewritten at once, same size", true, false, [this](const std::string &) { put("cache.ini", "[S]\r\nk=2\r\n"); },
       "2"},
      {"deleted", true, true, [](const std::string &path) { std::remove(path.c_str()); }, ""},
      {"made after a read found none", false, false,
       [this](const std::string &) { put("cache.ini", "[S]\r\nk=2\r\n"); }, "2"},
  };
  for (const auto &mode : kModes) {
    for (const auto &c : cases) {
      use(mode);
      std::string path = host("cache.ini");
      // Clears what the case before left, so that a case without a file really starts with none.
      std::remove(path.c_str());
      if (c.file_before) {
        put("cache.ini", "[S]\r\nk=1\r\n");
        if (c.aged_before_the_read) age(path, 60);
      }
      // Fills the cache, also with the finding that there is no file, so that the change comes
      // behind it.
      ASSERT_EQ(read_k(), c.file_before ? "1" : "") << c.name << ", " << mode.name;
      c.change(path);
      EXPECT_EQ(read_k(), c.expected) << c.name << ", " << mode.name;
    }
  }
}

// A large file is read only as far as a read needs: a read further on
// after a read near its top, and a read after the cache was forgotten, see
// what another program changed in between, however it changed the file.
TEST_F(ProfileCacheTest, AChangeBetweenANearReadAndAReadFurtherOnIsSeen) {
  std::string filler;
  for (int s = 0; filler.size() < (64u << 10); ++s)
    filler += "[Other" + std::to_string(s) + "]\r\nSetting=a value of some length\r\n";
  auto file = [&](const char *near, const char *far) {
    return std::string("[S]\r\nk=") + near + "\r\n" + filler + "[Far]\r\nk=" + far + "\r\n";
  };
  auto read = [](const char *section) {
    char out[16];
    GetPrivateProfileString(section, "k", "(default)", out, sizeof out, "cache.ini");
    return std::string(out);
  };
  struct Case {
    const char *name;
    std::function<void(const std::string &path)> change;
    const char *near, *far;
  };
  const Case cases[] = {
      {"rewritten in place, same size, another mtime",
       [&](const std::string &path) {
         put("cache.ini", file("2", "2"));
         age(path, 30);
       },
       "2", "2"},
      {"rewritten in place below what was read, same size, another mtime",
       [&](const std::string &path) {
         put("cache.ini", file("1", "2"));
         age(path, 30);
       },
       "1", "2"},
      {"replaced by a rename, same size, same mtime",
       [&](const std::string &path) {
         std::string other = path + ".new";
         std::FILE *f = std::fopen(other.c_str(), "wb");
         std::fputs(file("2", "2").c_str(), f);
         std::fclose(f);
         age(other, 60);
         std::rename(other.c_str(), path.c_str());
       },
       "2", "2"},
      {"deleted", [](const std::string &path) { std::remove(path.c_str()); }, "(default)", "(default)"},
  };
  for (const auto &mode : kModes) {
    for (bool forgotten : {false, true}) {
      for (const auto &c : cases) {
        use(mode);
        std::string path = host("cache.ini");
        put("cache.ini", file("1", "1"));
        age(path, 60);
        ASSERT_EQ(read("S"), "1") << c.name << ", " << mode.name;
        if (forgotten) WritePrivateProfileString(nullptr, nullptr, nullptr, "cache.ini");
        c.change(path);
        const std::string where = std::string(c.name) + ", " + mode.name + (forgotten ? ", the cache forgotten" : "");
        EXPECT_EQ(read("Far"), c.far) << where;
        EXPECT_EQ(read("S"), c.near) << where;
      }
    }
  }
  // Under a clock that has not ticked, in place below what was read.
  system().profiles().store().use_files(std::make_unique<FrozenClockFiles>());
  put("cache.ini", file("1", "1"));
  ASSERT_EQ(read("S"), "1");
  put("cache.ini", file("1", "2"));
  EXPECT_EQ(read("Far"), "2") << "under the same stamp";
}

TEST_F(ProfileCacheTest, AChangeUnderTheSameStampIsSeen) {
  system().profiles().store().use_files(std::make_unique<FrozenClockFiles>());
  put("cache.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(read_k(), "1");
  // Same size and same times as before: only the bytes themselves can show this change.
  put("cache.ini", "[S]\r\nk=2\r\n");
  EXPECT_EQ(read_k(), "2");
  unsigned long after = parses();
  // The store may have to read the file again under such a stamp, but equal bytes must not cost
  // another parse.
  EXPECT_EQ(read_k(), "2");
  EXPECT_EQ(parses(), after) << "unchanged bytes were parsed again";
}

// A locked saver must go on reading Passworded=1 however its later reads
// of control.ini fail: the copy read before stands, for reads, and no
// write is made from it.
TEST_F(ProfileCacheTest, AFileThatCannotBeOpenedAgainIsReadAsItWasReadLast) {
  bool exhausted = false;
  system().profiles().store().use_files(std::make_unique<NoDescriptorsFiles>(exhausted));
  put("cache.ini", "[S]\r\nk=1\r\n");
  ASSERT_EQ(read_k(), "1");
  exhausted = true;
  // Changed meanwhile, so that the stamp sends the read to the disk.
  put("cache.ini", "[S]\r\nk=22\r\n");
  EXPECT_EQ(read_k(), "1");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "cache.ini"), 1u);
  EXPECT_EQ(WritePrivateProfileString("S", "k", "3", "cache.ini"), 0) << "written from a copy that is not the file";
  exhausted = false;
  EXPECT_EQ(read_k(), "22") << "once it opens again, the file as it is";
  // A file never read before has nothing to stand for it.
  put("never.ini", "[S]\r\nk=1\r\n");
  exhausted = true;
  char out[8];
  GetPrivateProfileString("S", "k", "none", out, sizeof out, "never.ini");
  EXPECT_STREQ(out, "none");
}

TEST_F(ProfileCacheTest, WritingAllNullForgetsTheCache) {
  put("cache.ini", "[S]\r\nk=1\r\n");
  // With an old stamp the cached copy would serve the next read, so a further parse can only come
  // from the all-null call.
  age(host("cache.ini"), 60);
  read_k();
  unsigned long before = parses();
  EXPECT_NE(WritePrivateProfileString(nullptr, nullptr, nullptr, "cache.ini"), 0);
  read_k();
  EXPECT_EQ(parses(), before + 1);
}

}  // namespace
}  // namespace test
