#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "support/machine_fixture.h"
#include "win16.h"

namespace {

class FileTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    make_file("drive_c/WINDOWS/old.bin", "old contents");
    make_file("drive_c/WINDOWS/ro.bin", "read-only");
    chmod((prefix() + "/drive_c/WINDOWS/ro.bin").c_str(), 0444);
    make_dir("drive_c/LOCKED");
    make_file("drive_c/LOCKED/in.bin", "x");
    chmod((prefix() + "/drive_c/LOCKED").c_str(), 0555);
    make_file("disc/anim.oa", "anim");
    boot_with("[Drives]\nC=drive_c\nD=disc\n[Types]\nD=cdrom\n");
  }
};

// Lets writes fail beyond a size for as long as it lives, as a full disk
// would make them fail.
class DiskFullAfter {
 public:
  explicit DiskFullAfter(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~DiskFullAfter() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(FileTest, BlocksWrittenAreReadBack) {
  std::string data;
  for (int i = 0; i < 100000; ++i) data += static_cast<char>(i * 7);
  DOSFILE *out = dos_fopen("C:\\WINDOWS\\copy.bin", "wb");
  ASSERT_NE(out, nullptr);
  for (size_t at = 0; at < data.size(); at += 32768) {
    size_t n = std::min<size_t>(32768, data.size() - at);
    EXPECT_EQ(dos_fwrite(data.data() + at, 1, n, out), n);
  }
  EXPECT_EQ(dos_ferror(out), 0);
  EXPECT_EQ(dos_fclose(out), 0);
  EXPECT_EQ(read_file("drive_c/WINDOWS/COPY.BIN"), data);

  DOSFILE *in = dos_fopen("c:\\windows\\COPY.BIN", "rb");
  ASSERT_NE(in, nullptr);
  std::string back;
  char block[32768];
  while (size_t n = dos_fread(block, 1, sizeof block, in)) back.append(block, n);
  EXPECT_EQ(back, data);
  EXPECT_EQ(dos_fclose(in), 0);
}

TEST_F(FileTest, WritingEmptiesOrAppendsAsTheModeSays) {
  struct Case {
    const char *mode;
    const char *after;
  } cases[] = {
      {"wb", "new"},           {"ab", "old contentsnew"}, {"w+b", "new"}, {"ab+", "old contentsnew"},
      {"r+b", "new contents"}, {"rb+", "new contents"},
  };
  for (const auto &c : cases) {
    make_file("drive_c/WINDOWS/old.bin", "old contents");
    DOSFILE *f = dos_fopen("C:\\WINDOWS\\OLD.BIN", c.mode);
    ASSERT_NE(f, nullptr) << c.mode;
    EXPECT_EQ(dos_fwrite("new", 1, 3, f), 3u) << c.mode;
    EXPECT_EQ(dos_fclose(f), 0) << c.mode;
    EXPECT_EQ(read_file("drive_c/WINDOWS/old.bin"), c.after) << c.mode;
  }
  DOSFILE *empty = dos_fopen("C:\\WINDOWS\\OLD.BIN", "wb");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(dos_fclose(empty), 0);
  EXPECT_EQ(read_file("drive_c/WINDOWS/old.bin"), "");
}

TEST_F(FileTest, OpeningFailsWhereDosRefuses) {
  struct Case {
    const char *path;
    const char *mode;
  } cases[] = {
      {"C:\\WINDOWS\\MISSING.BIN", "rb"},
      {"C:\\WINDOWS\\MISSING.BIN", "r+b"},
      {"C:\\WINDOWS\\OLD.BIN", "r"},  // text modes are not offered
      {"C:\\WINDOWS\\OLD.BIN", "wt"},
      {"C:\\WINDOWS\\OLD.BIN", "rbb"},
      {"C:\\WINDOWS\\OLD.BIN", "xb"},
      {"C:\\WINDOWS\\OLD.BIN", ""},
      {"C:\\WINDOWS\\RO.BIN", "wb"},  // a read-only file
      {"C:\\WINDOWS\\RO.BIN", "r+b"},
      {"C:\\WINDOWS\\RO.BIN", "ab"},
      {"C:\\LOCKED\\NEW.BIN", "wb"},  // a write-protected folder
      {"D:\\ANIM.OA", "wb"},          // a CD-ROM drive
      {"D:\\NEW.OA", "wb"},
      {"C:\\WINDOWS", "rb"},  // a folder
      {"C:\\WINDOWS", "wb"},
      {"C:\\NOWHERE\\NEW.BIN", "wb"},
      {"C:\\WINDOWS\\*.BIN", "wb"},
  };
  for (const auto &c : cases) {
    DOSFILE *f = dos_fopen(c.path, c.mode);
    EXPECT_EQ(f, nullptr) << c.path << " " << c.mode;
    if (f) dos_fclose(f);
  }
  EXPECT_EQ(read_file("drive_c/WINDOWS/ro.bin"), "read-only");
  EXPECT_FALSE(exists("drive_c/LOCKED/NEW.BIN"));
}

TEST_F(FileTest, FilesThatMayBeReadOpenForReading) {
  for (const char *path : {"C:\\WINDOWS\\RO.BIN", "D:\\ANIM.OA", "C:\\LOCKED\\IN.BIN"}) {
    DOSFILE *f = dos_fopen(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    char c = 0;
    EXPECT_EQ(dos_fread(&c, 1, 1, f), 1u) << path;
    EXPECT_EQ(dos_fclose(f), 0) << path;
  }
}

TEST_F(FileTest, AFullDiskGivesAShortWriteAndAFailedClose) {
  std::string block(32768, 'x');
  DOSFILE *f = dos_fopen("C:\\WINDOWS\\FULL.BIN", "wb");
  ASSERT_NE(f, nullptr);
  size_t first, second, third;
  int error, closed;
  {
    DiskFullAfter full(65536);
    first = dos_fwrite(block.data(), 1, block.size(), f);
    second = dos_fwrite(block.data(), 1, block.size(), f);
    third = dos_fwrite(block.data(), 1, block.size(), f);
    error = dos_ferror(f);
    closed = dos_fclose(f);
  }
  EXPECT_EQ(first, block.size());
  EXPECT_LT(first + second + third, 3 * block.size());
  EXPECT_NE(error, 0);
  EXPECT_NE(closed, 0);
}

TEST_F(FileTest, DataThatCannotBeFlushedFailsTheClose) {
  std::string block(65536, 'x');
  DOSFILE *f = dos_fopen("C:\\WINDOWS\\FULL.BIN", "wb");
  ASSERT_NE(f, nullptr);
  size_t whole, tail;
  int closed;
  {
    DiskFullAfter full(65536);
    whole = dos_fwrite(block.data(), 1, block.size(), f);
    tail = dos_fwrite("tail", 1, 4, f);  // held in the buffer until the close
    closed = dos_fclose(f);
  }
  EXPECT_EQ(whole, block.size());
  EXPECT_EQ(tail, 4u);
  EXPECT_NE(closed, 0);
}

TEST_F(FileTest, SeekingMovesTheNextReadAndRefusesAPlaceBeforeTheStart) {
  // "old contents": each seek, then what a read of four bytes gives there.
  struct Case {
    long offset;
    int origin;
    int result;         // 0 or nonzero
    const char *reads;  // the place refused: read on from where it was
  } cases[] = {
      {4, SEEK_SET, 0, "cont"},   {0, SEEK_SET, 0, "old "}, {2, SEEK_CUR, 0, "cont"}, {-4, SEEK_END, 0, "ents"},
      {-3, SEEK_CUR, 0, " con"},  {20, SEEK_SET, 0, ""},    {0, SEEK_END, 0, ""},     {-1, SEEK_SET, 1, "old "},
      {-13, SEEK_END, 1, "old "}, {0, 3, 1, "old "},        {0, -1, 1, "old "},
  };
  for (const Case &c : cases) {
    DOSFILE *f = dos_fopen("C:\\WINDOWS\\OLD.BIN", "rb");
    ASSERT_NE(f, nullptr);
    const std::string which = std::to_string(c.offset) + " from origin " + std::to_string(c.origin);
    if (c.origin == SEEK_CUR) {
      char skip[6];
      ASSERT_EQ(dos_fread(skip, 1, c.offset < 0 ? 6 : 2, f), c.offset < 0 ? 6u : 2u) << which;
    }
    EXPECT_EQ(dos_fseek(f, c.offset, c.origin) != 0, c.result != 0) << which;
    char got[4];
    EXPECT_EQ(std::string(got, dos_fread(got, 1, sizeof got, f)), c.reads) << which;
    EXPECT_EQ(dos_fclose(f), 0) << which;
  }
}

TEST_F(FileTest, SeekingWritesOutWhatWasWrittenBeforeIt) {
  DOSFILE *f = dos_fopen("C:\\WINDOWS\\NEW.BIN", "wb+");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos_fwrite("abcdef", 1, 6, f), 6u);
  ASSERT_EQ(dos_fseek(f, 2, SEEK_SET), 0);
  ASSERT_EQ(dos_fwrite("XY", 1, 2, f), 2u);
  ASSERT_EQ(dos_fseek(f, 0, SEEK_SET), 0);
  char got[8];
  EXPECT_EQ(std::string(got, dos_fread(got, 1, sizeof got, f)), "abXYef");
  EXPECT_EQ(dos_fclose(f), 0);
  EXPECT_EQ(read_file("drive_c/WINDOWS/NEW.BIN"), "abXYef");
}

TEST_F(FileTest, AClosedOrStrayFileIsRefusedQuietly) {
  DOSFILE *f = dos_fopen("C:\\WINDOWS\\OLD.BIN", "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos_fclose(f), 0);
  char buf[4];
  for (DOSFILE *bad : {f, static_cast<DOSFILE *>(nullptr), reinterpret_cast<DOSFILE *>(buf)}) {
    EXPECT_EQ(dos_fread(buf, 1, sizeof buf, bad), 0u);
    EXPECT_EQ(dos_fwrite(buf, 1, sizeof buf, bad), 0u);
    EXPECT_NE(dos_ferror(bad), 0);
    EXPECT_NE(dos_fseek(bad, 0, SEEK_SET), 0);
    EXPECT_NE(dos_fclose(bad), 0);
  }
}

TEST_F(FileTest, DeletingFollowsTheSameRules) {
  struct Case {
    const char *path;
    int result;
    const char *host;
    bool stays;
  } cases[] = {
      {"C:\\WINDOWS\\OLD.BIN", 0, "drive_c/WINDOWS/old.bin", false},
      {"C:\\WINDOWS\\OLD.BIN", -1, "drive_c/WINDOWS/old.bin", false},  // already gone
      {"C:\\WINDOWS\\RO.BIN", -1, "drive_c/WINDOWS/ro.bin", true},
      {"C:\\LOCKED\\IN.BIN", -1, "drive_c/LOCKED/in.bin", true},
      {"D:\\ANIM.OA", -1, "disc/anim.oa", true},
      {"C:\\WINDOWS\\SYSTEM", -1, "drive_c/WINDOWS/SYSTEM", true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(dos_remove(c.path), c.result) << c.path;
    EXPECT_EQ(exists(c.host), c.stays) << c.path;
  }
  EXPECT_EQ(dos_remove(nullptr), -1);
}

TEST_F(FileTest, StatusTellsFilesFromFolders) {
  struct Case {
    const char *path;
    int result;
    short drive;
    unsigned short mode;
    long size;
  } cases[] = {
      {"C:\\WINDOWS\\OLD.BIN", 0, 2, _S_IFREG | _S_IREAD | _S_IWRITE, 12},
      {"C:\\WINDOWS\\RO.BIN", 0, 2, _S_IFREG | _S_IREAD, 9},
      {"D:\\ANIM.OA", 0, 3, _S_IFREG | _S_IREAD, 4},
      {"C:\\WINDOWS", 0, 2, _S_IFDIR | _S_IEXEC | _S_IREAD | _S_IWRITE, 0},
      {"C:\\", 0, 2, _S_IFDIR | _S_IEXEC | _S_IREAD | _S_IWRITE, 0},
      {"C:\\WINDOWS\\MISSING.BIN", -1, 0, 0, 0},
      {"C:\\WINDOWS\\*.BIN", -1, 0, 0, 0},
  };
  for (const auto &c : cases) {
    dos_stat_t st{};
    EXPECT_EQ(dos_stat(c.path, &st), c.result) << c.path;
    if (c.result != 0) continue;
    EXPECT_EQ(st.st_drive, c.drive) << c.path;
    EXPECT_EQ(st.st_mode, c.mode) << c.path;
    EXPECT_EQ(st.st_size, c.size) << c.path;
  }
}

TEST_F(FileTest, WritingAndDeletingAreTraced) {
  DOSFILE *f = dos_fopen("c:\\windows\\traced.bin", "wb");
  ASSERT_NE(f, nullptr);
  dos_fwrite("12345", 1, 5, f);
  dos_fclose(f);
  dos_remove("C:\\WINDOWS\\TRACED.BIN");
  DOSFILE *r = dos_fopen("C:\\WINDOWS\\OLD.BIN", "rb");
  dos_fclose(r);
  std::string trace = trace_text();
  for (const char *line : {"file open path=\"C:\\\\WINDOWS\\\\TRACED.BIN\" mode=\"wb\" result=\"ok\"",
                           "file close path=\"C:\\\\WINDOWS\\\\TRACED.BIN\" bytes=5 result=\"ok\"",
                           "file delete path=\"C:\\\\WINDOWS\\\\TRACED.BIN\" result=\"ok\""})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin:\n" << trace;
  EXPECT_EQ(trace.find("OLD.BIN"), std::string::npos) << "reading is not traced:\n" << trace;
}

}  // namespace
