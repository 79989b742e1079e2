// A new prefix starts from the template beside the program; a prefix that
// is there is never touched, and a template others could change is not
// copied.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/headless/headless_backend.h"
#include "dos/machine.h"
#include "dos/prefix_template.h"
#include "system.h"

namespace fs = std::filesystem;

namespace {

using win16::dos::rebase_template_drives;

// The template is taken to stand at /opt/o/share/template, and each case gives the text that goes
// in and the text that must come out. "sub/../../cd" goes into sub, back out and one step higher,
// so it becomes /opt/o/share/cd. "drive_c" and "drive_c/.." never leave the template and stay
// relative, so that they mean the copy's own folders once copied. Line ends are kept, and a last
// line without one gains none.
TEST(RebaseTemplateDrives, OnlyDriveFoldersThatLeadOutOfTheTemplateBecomeAbsolute) {
  struct Case {
    const char *text;
    const char *rebased;
  } cases[] = {
      {"[Drives]\nD=../samples\n", "[Drives]\nD=/opt/o/share/samples\n"},
      {"[drives]\r\nD = ../samples \r\n", "[drives]\r\nD=/opt/o/share/samples\r\n"},
      {"[Drives]\nE=sub/../../cd\n", "[Drives]\nE=/opt/o/share/cd\n"},
      {"[Drives]\nC=drive_c\nE=/media/cdrom\n", "[Drives]\nC=drive_c\nE=/media/cdrom\n"},
      {"[Drives]\nC=drive_c/..\n", "[Drives]\nC=drive_c/..\n"},
      {"[Drives]\n;D=../samples\n", "[Drives]\n;D=../samples\n"},
      {"[Labels]\nD=../samples\n", "[Labels]\nD=../samples\n"},
      {"[Drives]\nD=../samples", "[Drives]\nD=/opt/o/share/samples"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(rebase_template_drives(c.text, "/opt/o/share/template"), c.rebased) << c.text;
}

// Each test has a temporary root of its own: the template in lib/default-prefix, the samples
// outside it in share/samples. SetUp leaves home/prefix unmade, so a test that needs a prefix that
// is there must make it before it calls boot().
class PrefixTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/win16-template-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(templ() + "/drive_c/WINDOWS");
    fs::create_directories(root_ + "/share/samples");
    // Two steps up from lib/default-prefix is root_, so D: is a folder that the copy of the
    // template doesn't include.
    write(templ() + "/machine.ini", "[Drives]\nC=drive_c\nD=../../share/samples\n[Types]\nD=cdrom\n");
    write(templ() + "/drive_c/WINDOWS/GUIDE.HLP", "help text\n");
    write(root_ + "/share/samples/ONE.OA", "x");
  }
  void TearDown() override {
    // A refused boot leaves no current system, so there may be nothing to shut down.
    if (win16::System::current()) win16::System::shutdown();
    // With an error code remove_all doesn't throw, so a failed clean-up can't fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string templ() const { return root_ + "/lib/default-prefix"; }
  std::string prefix() const { return root_ + "/home/prefix"; }
  static void write(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static unsigned mode(const std::string &path) {
    struct stat st {};
    // lstat reports a link itself, not what it leads to. The mask drops the file type and keeps
    // the permission bits; a path that isn't there gives 0.
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  // Boots with the program in lib/, beside the template; the refusal, or
  // empty when it started.
  std::string boot(const std::string &spelled = "") {
    win16::SystemConfig config;
    // A test can pass another spelling of the prefix, such as one with a slash at its end.
    config.prefix = spelled.empty() ? prefix() : spelled;
    config.program_path = root_ + "/lib/program";
    // Only a refusal becomes text; another exception leaves boot() and fails the test.
    try {
      win16::System::boot(std::make_unique<win16::backend::HeadlessBackend>(), std::move(config));
    } catch (const win16::StartRefused &refused) {
      return refused.what();
    }
    return "";
  }

  std::string root_;
};

TEST_F(PrefixTemplateTest, ANewPrefixIsACopyOfTheTemplateWithItsDrivesStillFound) {
  ASSERT_EQ(boot(prefix() + "/"), "");
  EXPECT_EQ(read(prefix() + "/drive_c/WINDOWS/GUIDE.HLP"), "help text\n");
  // The copy is for its owner alone, whatever modes the template's own files have.
  EXPECT_EQ(mode(prefix() + "/drive_c/WINDOWS/GUIDE.HLP"), 0600u);
  EXPECT_EQ(mode(prefix()), 0700u);
  auto &machine = win16::System::get().machine();
  const win16::Drive *d = machine.drive('D');
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->cdrom);
  auto one = machine.locate("D:\\ONE.OA");
  ASSERT_TRUE(one.ok()) << one.error();
  EXPECT_TRUE(one->entry.has_value());
  auto guide = machine.locate("C:\\WINDOWS\\GUIDE.HLP");
  ASSERT_TRUE(guide.ok());
  EXPECT_TRUE(guide->entry.has_value());
}

TEST_F(PrefixTemplateTest, APrefixThatIsThereIsNeverTouched) {
  // Even an empty one: it may be another copy's, being made right now.
  fs::create_directories(prefix());
  // The mode is set outright, since the one create_directories gives depends on the umask and
  // could get the folder refused.
  chmod(prefix().c_str(), 0700);
  ASSERT_EQ(boot(), "");
  EXPECT_FALSE(fs::exists(prefix() + "/drive_c/WINDOWS/GUIDE.HLP"));
  EXPECT_EQ(win16::System::get().machine().drive('D'), nullptr);
}

TEST_F(PrefixTemplateTest, LinksAndSpecialFilesInTheTemplateAreLeftOut) {
  fs::create_symlink("/etc/hostname", templ() + "/drive_c/WINDOWS/HOST.TXT");
  fs::create_directory_symlink("/etc", templ() + "/drive_c/ETC");
  // Opening a pipe for reading waits for a writer, so a copy that tried to read this one would
  // hang.
  ASSERT_EQ(mkfifo((templ() + "/PIPE").c_str(), 0600), 0);
  ASSERT_EQ(boot(), "");
  // symlink_status looks at the link itself, so a copied link would be noticed even when its
  // target doesn't exist.
  EXPECT_FALSE(fs::exists(fs::symlink_status(prefix() + "/drive_c/WINDOWS/HOST.TXT")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(prefix() + "/drive_c/ETC")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(prefix() + "/PIPE")));
  EXPECT_TRUE(fs::exists(prefix() + "/drive_c/WINDOWS/GUIDE.HLP"));
}

TEST_F(PrefixTemplateTest, ATemplateOthersCanWriteIsRefusedBeforeThePrefixIsMade) {
  for (const std::string &folder : {templ(), templ() + "/drive_c/WINDOWS"}) {
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    EXPECT_NE(boot().find("can be written by others"), std::string::npos) << folder;
    // This also keeps the second pass meaningful: with a prefix already there, the template
    // wouldn't be used.
    EXPECT_FALSE(fs::exists(prefix())) << folder;
    // The mode is put back so that the next pass is refused for its own folder and not for this
    // one.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  }
}

}  // namespace
