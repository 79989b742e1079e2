/*
 * Exercises loading libraries from files: where a name is searched for, which files are refused,
 * and how entry points, resources and usage counts behave. Tests copy a built TESTLIB.DLL into the
 * emulated drive or the program's folder, load it, and check handles, module paths and trace
 * lines. By the Win16 convention a result above 32 is a handle and a lower one an error, here 2
 * for not found and 11 for an invalid file. Tests free what they load, which matters because a
 * library still loaded would be shared by the next request.
 */
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_system.h"
#include "support/library_files.h"
#include "win16.h"

namespace {

// Gives each test a current directory of its own, apart from the program's folder, so that a
// library found in one cannot be mistaken for one found in the other.
class LibraryTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    // The base has to set up first, since the paths below are built from its temp_dir.
    HeadlessSystemTest::SetUp();
    windows_ = temp_dir() + "/prefix/drive_c/WINDOWS";
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    std::filesystem::create_directories(temp_dir() + "/cwd");
    ASSERT_EQ(chdir((temp_dir() + "/cwd").c_str()), 0);
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so it is restored before the base tears
    // down and before another test runs.
    if (chdir(old_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_cwd_;
    HeadlessSystemTest::TearDown();
  }
  std::string file_name(HINSTANCE h) {
    char buf[260] = {};
    GetModuleFileName(h, buf, sizeof buf);
    return buf;
  }
  std::string windows_;
  std::string old_cwd_;
};

TEST_F(LibraryTest, ABareNameIsSearchedForInTheSystemWindowsAndProgramFolders) {
  enum Place { System, Windows, Program, Current };
  // The copies differ in case between folders, so finding them all with "TESTLIB.DLL" also shows
  // that the search ignores case.
  auto path_of = [&](Place p) {
    switch (p) {
      case System:
        return windows_ + "/SYSTEM/TESTLIB.DLL";
      case Windows:
        return windows_ + "/testlib.dll";
      case Program:
        return temp_dir() + "/TestLib.dll";
      default:
        return temp_dir() + "/cwd/TESTLIB.DLL";
    }
  };
  struct Case {
    std::vector<Place> places;
    std::string loaded;  // GetModuleFileName; empty: not found
  } cases[] = {
      {{System, Windows, Program, Current}, "C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL"},
      {{Windows, Program, Current}, "C:\\WINDOWS\\TESTLIB.DLL"},
      {{Program, Current}, temp_dir() + "/TestLib.dll"},
      {{Current}, ""},
      {{}, ""},
  };
  // Each row leaves out the folder that won the row before, which proves the order one step at a
  // time: system, Windows, program. A copy in the current directory alone is not found.
  for (const auto &c : cases) {
    // Clears all four places first, or a copy from an earlier row would win; removing a file that
    // is not there is no error.
    for (Place p : {System, Windows, Program, Current}) std::filesystem::remove(path_of(p));
    for (Place p : c.places) test::copy_built("TESTLIB.DLL", path_of(p));
    // The second spelling checks that a missing extension is taken as .DLL.
    for (const char *name : {"TESTLIB.DLL", "testlib"}) {
      HINSTANCE h = LoadLibrary(name);
      if (c.loaded.empty()) {
        EXPECT_EQ(h, 2) << name << " with " << c.places.size() << " copies";
        continue;
      }
      ASSERT_GT(h, 32) << name << " should load " << c.loaded;
      // Files on the emulated drive are reported as upper-case DOS paths, while the program's
      // folder lies outside it and keeps its host path and case.
      EXPECT_EQ(file_name(h), c.loaded) << name;
      // Without this the next row would get the module already loaded instead of searching again.
      FreeLibrary(h);
    }
  }
}

// A folder with a library's name counts as not found (2), the same as an unknown drive or an empty
// name; only a file that exists but is no library gives 11.
TEST_F(LibraryTest, LoadFailuresGiveWindowsErrorValues) {
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/TESTLIB.DLL");
  std::ofstream(windows_ + "/SYSTEM/BROKEN.DLL") << "this is no library";
  std::filesystem::create_directories(windows_ + "/SYSTEM/FOLDER.DLL");
  struct Case {
    const char *name;
    HINSTANCE result;
  } cases[] = {
      {"MISSING.DLL", 2},     {"BROKEN.DLL", 11},
      {"FOLDER.DLL", 2},      {"C:\\NOWHERE\\TESTLIB.DLL", 2},
      {"Q:\\TESTLIB.DLL", 2}, {"", 2},
  };
  for (const auto &c : cases) EXPECT_EQ(LoadLibrary(c.name), c.result) << c.name;
  EXPECT_EQ(LoadLibrary(nullptr), 2);
}

// Copies of a good library, cut short or with one header field made wrong,
// none of which the host's loader may be handed: some of them it would map
// and then die on (SIGBUS) when it touches a page past the file's end.
TEST_F(LibraryTest, OnlyAWholeSharedObjectOfThisMachineIsLoaded) {
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/GOOD.DLL");
  std::stringstream read;
  read << std::ifstream(windows_ + "/SYSTEM/GOOD.DLL", std::ios::binary).rdbuf();
  const std::string good = read.str();
  // The row that cuts to 3,000 bytes needs a longer file, because resize would otherwise pad it.
  ASSERT_GT(good.size(), 3000u);
  ElfW(Ehdr) eh;
  // Copied out instead of cast, as the header must stay readable as the good one while rows change
  // their own copies.
  std::memcpy(&eh, good.data(), sizeof eh);
  // The rows that spoil section headers mean nothing unless the good file has some.
  ASSERT_NE(eh.e_shoff, 0u);
  auto header = [](std::string &bytes) { return reinterpret_cast<ElfW(Ehdr) *>(bytes.data()); };
  // The program header of the last loaded segment, the one that reaches furthest into the file.
  auto last_load = [&](std::string &bytes) {
    ElfW(Phdr) *found = nullptr;
    // Offset and count come from the good header, so this holds as long as a row has not moved the
    // table before calling it.
    auto *ph = reinterpret_cast<ElfW(Phdr) *>(bytes.data() + eh.e_phoff);
    for (int i = 0; i < eh.e_phnum; ++i)
      if (ph[i].p_type == PT_LOAD) found = &ph[i];
    return found;
  };
  struct Case {
    const char *what;
    // Changes one copy in place. The wrap-around row sets a size of 2^64 - 4096: with a segment
    // offset of 8192 the 64-bit sum comes to 4096, which looks inside the file, so a check of the
    // sum alone would let it through.
    std::function<void(std::string &)> spoil;
  } cases[] = {
      {"the first 3,000 bytes", [](std::string &b) { b.resize(3000); }},
      {"one byte short", [](std::string &b) { b.pop_back(); }},
      {"half an ELF header", [](std::string &b) { b.resize(sizeof(ElfW(Ehdr)) / 2); }},
      {"empty", [](std::string &b) { b.clear(); }},
      {"no ELF magic", [](std::string &b) { b[1] = 'X'; }},
      {"the other class", [](std::string &b) { b[EI_CLASS] = b[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64; }},
      {"the other byte order",
       [](std::string &b) { b[EI_DATA] = b[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB; }},
      {"another machine",
       [&](std::string &b) { header(b)->e_machine = header(b)->e_machine == EM_S390 ? EM_SPARC : EM_S390; }},
      {"an executable", [&](std::string &b) { header(b)->e_type = ET_EXEC; }},
      {"a relocatable object", [&](std::string &b) { header(b)->e_type = ET_REL; }},
      {"program headers past the end", [&](std::string &b) { header(b)->e_phoff = b.size() - 8; }},
      {"program headers of another size", [&](std::string &b) { header(b)->e_phentsize = 8; }},
      {"no program headers", [&](std::string &b) { header(b)->e_phnum = 0; }},
      {"a segment that starts past the end", [&](std::string &b) { last_load(b)->p_offset = b.size() + 4096; }},
      {"a segment that ends past the end", [&](std::string &b) { last_load(b)->p_filesz = b.size(); }},
      {"a segment whose end wraps around", [&](std::string &b) { last_load(b)->p_filesz = ~uint64_t{0} - 4095; }},
      {"section headers past the end", [&](std::string &b) { header(b)->e_shoff = b.size(); }},
      {"more section headers than the file holds", [&](std::string &b) { header(b)->e_shnum = 0xFFF0; }},
  };
  int n = 0;
  for (const auto &c : cases) {
    // Every row starts from the good bytes, so that just one thing is wrong at a time.
    std::string bytes = good;
    c.spoil(bytes);
    // A name of its own for each row keeps an earlier load from answering for this one.
    std::string name = "BAD" + std::to_string(n++) + ".DLL";
    std::ofstream(windows_ + "/SYSTEM/" + name, std::ios::binary) << bytes;
    EXPECT_EQ(LoadLibrary(name.c_str()), 11) << c.what;
  }
  // The control: it shows that the refusals above came from the damage and not from the folder or
  // the way of copying.
  HINSTANCE h = LoadLibrary("GOOD.DLL");
  EXPECT_GT(h, 32) << "the unspoilt copy";
  FreeLibrary(h);
}

TEST_F(LibraryTest, APathWithAFolderIsTakenAsItIs) {
  test::copy_built("TESTLIB.DLL", temp_dir() + "/prefix/drive_c/LIBS/TESTLIB.DLL");
  // A decoy in the first folder of the search; it would be loaded if a path with a folder were
  // searched for like a bare name.
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/TESTLIB.DLL");
  // The three spellings vary the slashes, case, extension and drive, and must all lead to the same
  // module path. Without a drive the path is taken on C:.
  for (const char *name : {"C:\\LIBS\\TESTLIB.DLL", "c:/libs/testlib", "\\LIBS\\TESTLIB.DLL"}) {
    HINSTANCE h = LoadLibrary(name);
    ASSERT_GT(h, 32) << name;
    EXPECT_EQ(file_name(h), "C:\\LIBS\\TESTLIB.DLL") << name;
    FreeLibrary(h);
  }
}

TEST_F(LibraryTest, EntryPointsAreFoundByNameOrOrdinal) {
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/TESTLIB.DLL");
  HINSTANCE h = LoadLibrary("TESTLIB.DLL");
  ASSERT_GT(h, 32);
  using Answer = int (*)();
  // MAKEINTRESOURCE puts the ordinal in the pointer value itself, so it must never be read as a
  // string. Ordinal 1 and the name have to reach the same function.
  for (LPCSTR entry : {static_cast<LPCSTR>("TestLibAnswer"), MAKEINTRESOURCE(1)}) {
    FARPROC p = GetProcAddress(h, entry);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<Answer>(p)(), 42);
  }
  EXPECT_EQ(GetProcAddress(h, "OA_STOP"), nullptr);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(9)), nullptr);
  EXPECT_EQ(GetProcAddress(h, nullptr), nullptr);
  // Failed lookups are traced with the name, or with the ordinal written after an at sign.
  std::string trace = trace_text();
  EXPECT_NE(trace.find("entry missing module=\"TESTLIB\" entry=\"OA_STOP\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("entry missing module=\"TESTLIB\" entry=\"@9\""), std::string::npos) << trace;
  FreeLibrary(h);
}

TEST_F(LibraryTest, ALibrarysResourcesComeAndGoWithIt) {
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/TESTLIB.DLL");
  HINSTANCE h = LoadLibrary("TESTLIB.DLL");
  ASSERT_GT(h, 32);
  char buf[64] = {};
  EXPECT_GT(LoadString(h, 7, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "from the library");
  FreeLibrary(h);
  // Uses the old handle on purpose: the string table must be gone together with the library.
  EXPECT_EQ(LoadString(h, 7, buf, sizeof buf), 0);
}

TEST_F(LibraryTest, ALibraryLoadedTwiceIsSharedUntilFreedTwice) {
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/TESTLIB.DLL");
  HINSTANCE first = LoadLibrary("TESTLIB.DLL");
  // A full path to the same file in another case has to be recognised as the loaded module.
  HINSTANCE second = LoadLibrary("C:\\WINDOWS\\SYSTEM\\testlib.dll");
  ASSERT_GT(first, 32);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetModuleUsage(first), 2);
  EXPECT_EQ(GetModuleHandle("TESTLIB"), first);
  // Only the base name of the path counts here; the folder does not exist.
  EXPECT_EQ(GetModuleHandle("C:\\ANYWHERE\\testlib.dll"), first);
  FreeLibrary(first);
  // The count goes 2, 1, 0. At 1 the entry point must still resolve, and at 0 the module and its
  // handle are gone.
  EXPECT_EQ(GetModuleUsage(first), 1);
  EXPECT_NE(GetProcAddress(first, "TestLibAnswer"), nullptr);
  FreeLibrary(first);
  EXPECT_EQ(GetModuleUsage(first), 0);
  EXPECT_EQ(GetProcAddress(first, "TestLibAnswer"), nullptr);
  EXPECT_EQ(GetModuleHandle("TESTLIB"), 0);
  FreeLibrary(first);  // once too often: nothing happens
}

// 2 and 31 lie in the range of error values, as a caller might pass on after a failed load without
// checking; 0x7777 lies above it but names no module.
TEST_F(LibraryTest, BadHandlesAreRefused) {
  for (HINSTANCE bad : {HINSTANCE(2), HINSTANCE(31), HINSTANCE(0x7777)}) {
    FreeLibrary(bad);
    EXPECT_EQ(GetProcAddress(bad, "TestLibAnswer"), nullptr) << bad;
    char buf[16] = "unchanged";
    EXPECT_EQ(GetModuleFileName(bad, buf, sizeof buf), 0) << bad;
    EXPECT_EQ(GetModuleUsage(bad), 0) << bad;
  }
  EXPECT_EQ(GetModuleHandle(nullptr), 0);
  EXPECT_EQ(GetModuleHandle("NOSUCH"), 0);
}

TEST_F(LibraryTest, TheProgramIsAModuleToo) {
  HINSTANCE program = system().program_instance();
  EXPECT_GT(program, 32);
  EXPECT_EQ(GetModuleHandle("TEST"), program);
  EXPECT_EQ(file_name(program), temp_dir() + "/test.exe");
  // Handle 0 stands for the running program.
  EXPECT_EQ(file_name(0), temp_dir() + "/test.exe");
  // Room for four characters and the NUL: the path is cut to fit, and the result counts the
  // characters copied without the NUL.
  char small[5];
  EXPECT_EQ(GetModuleFileName(program, small, sizeof small), 4);
  EXPECT_EQ(std::string(small), temp_dir().substr(0, 4));
  FreeLibrary(program);  // a program is not freed
  EXPECT_EQ(GetModuleHandle("TEST"), program);
}

TEST_F(LibraryTest, LoadingAndFreeingAreTraced) {
  test::copy_built("TESTLIB.DLL", windows_ + "/SYSTEM/TESTLIB.DLL");
  HINSTANCE h = LoadLibrary("TESTLIB.DLL");
  FreeLibrary(h);
  LoadLibrary("MISSING.DLL");
  // The trace holds the host's path with links resolved, so the expected one is made canonical
  // too.
  std::string host = std::filesystem::canonical(windows_ + "/SYSTEM/TESTLIB.DLL").string();
  std::string trace = trace_text();
  // The load line carries the handle that was returned, the free line the usage left, and a failed
  // load an empty path with its error value.
  for (std::string line : {"library load name=\"TESTLIB.DLL\" path=\"" + host + "\" result=" + std::to_string(h),
                           "library free name=\"TESTLIB\" path=\"" + host + "\" usage=0",
                           std::string("library load name=\"MISSING.DLL\" path=\"\" result=2")})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin:\n" << trace;
}

}  // namespace
