// Reads, writes and other programs' changes in any order see the same file:
// what one read has found of a file, and what it has not looked at yet,
// never shows in what a later read gives.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "profile/host_files.h"
#include "profile/profiles.h"
#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

constexpr const char *kDefault = "(default)";

// Host file work without the folders' change notices: every read looks at
// the file's stamp.
class StampOnlyFiles : public win16::profile::HostFiles {
 public:
  bool notices_changes() const override { return false; }
};

// A process that may run out of descriptors: the file cannot be opened.
class ExhaustibleFiles : public win16::profile::HostFiles {
 public:
  ExhaustibleFiles(bool notices, bool &exhausted) : notices_(notices), exhausted_(exhausted) {}
  bool notices_changes() const override { return notices_; }
  win16::Result<win16::profile::OpenFile> open(const std::string &path,
                                               const win16::profile::FileStamp *unchanged) const override {
    if (exhausted_) return win16::Error{"cannot open " + path + ": Too many open files"};
    return HostFiles::open(path, unchanged);
  }

 private:
  bool notices_;
  bool &exhausted_;
};

enum class Op {
  Read,       // section, key: expect text (kDefault when missing)
  Write,      // section, key, text (null deletes the key; a null key the section)
  Flush,      // the waiting changes written now
  Keys,       // section: expect the key names, each ending with ','
  Sections,   // expect the section names, each ending with ','
  Replace,    // another program puts text as the whole file
  NoOpening,  // the file cannot be opened from now on
};

struct Step {
  Op op;
  const char *section = nullptr;
  const char *key = nullptr;
  const char *text = nullptr;
  // For the other steps: what they return, "refused" or "failed" when so.
  const char *outcome = "";
};

std::string list(const char *buffer) {
  std::string out;
  for (const char *p = buffer; *p; p += std::strlen(p) + 1) out.append(p).append(",");
  return out;
}

class ProfileReadOrderTest : public ProfileTest {
 protected:
  std::string run(const Step &step) {
    char out[256];
    switch (step.op) {
      case Op::Read:
        GetPrivateProfileString(step.section, step.key, kDefault, out, sizeof out, "order.ini");
        return out;
      case Op::Write:
        return WritePrivateProfileString(step.section, step.key, step.text, "order.ini") ? "" : "refused";
      case Op::Flush:
        return system().profiles().flush_all() ? "" : "failed";
      case Op::Keys:
        GetPrivateProfileString(step.section, nullptr, "", out, sizeof out, "order.ini");
        return list(out);
      case Op::Sections:
        GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, "order.ini");
        return list(out);
      case Op::Replace:
        put("order.ini", step.text);
        return "";
      case Op::NoOpening:
        exhausted_ = true;
        return "";
    }
    return "";
  }
  bool exhausted_ = false;
};

TEST_F(ProfileReadOrderTest, EachReadSeesTheWholeFileWhateverCameBefore) {
  const char *kThree = "[A]\r\na=1\r\n[B]\r\nb=2\r\n[C]\r\nc=3\r\n";
  const char *kRepeated = "[S]\r\na=1\r\n[T]\r\nt=1\r\n[s]\r\na=2\r\nb=3\r\n[U]\r\nu=1\r\n";
  struct Case {
    const char *name;
    const char *file;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a key read, a key written after it, keys after that read",
       kThree,
       {{Op::Read, "A", "a", "1"},
        {Op::Write, "B", "new", "x"},
        {Op::Read, "C", "c", "3"},
        {Op::Read, "B", "b", "2"},
        {Op::Read, "B", "new", "x"},
        {Op::Keys, "B", nullptr, "b,new,"},
        {Op::Sections, nullptr, nullptr, "A,B,C,"}}},
      {"a key read, the file rewritten with a write, keys after it",
       kThree,
       {{Op::Read, "A", "a", "1"},
        {Op::Write, "B", "b", "9"},
        {Op::Flush},
        {Op::Read, "C", "c", "3"},
        {Op::Read, "B", "b", "9"},
        {Op::Read, "A", "a", "1"}}},
      {"the first key of a section read, a later one written, one after both read",
       "[S]\r\na=1\r\nb=2\r\nc=3\r\n",
       {{Op::Read, "S", "a", "1"}, {Op::Write, "S", "b", "9"}, {Op::Read, "S", "c", "3"}, {Op::Read, "S", "b", "9"}}},
      {"a section deleted, then sections after it read",
       kThree,
       {{Op::Read, "A", "a", "1"},
        {Op::Write, "B", nullptr, nullptr},
        {Op::Read, "C", "c", "3"},
        {Op::Read, "B", "b", kDefault},
        {Op::Sections, nullptr, nullptr, "A,C,"}}},
      {"a section only a write made, then a section further on read",
       kThree,
       {{Op::Write, "N", "n", "1"}, {Op::Read, "C", "c", "3"}, {Op::Sections, nullptr, nullptr, "A,B,C,N,"}}},
      {"a section repeated later, its first part read first",
       kRepeated,
       {{Op::Read, "S", "a", "1"},
        {Op::Read, "S", "b", kDefault},
        {Op::Read, "U", "u", "1"},
        {Op::Keys, "S", nullptr, "a,"},
        {Op::Sections, nullptr, nullptr, "S,T,U,"}}},
      {"a section repeated later, a section after the repeat read first",
       kRepeated,
       {{Op::Read, "U", "u", "1"}, {Op::Read, "S", "b", kDefault}, {Op::Read, "s", "a", "1"}}},
      {"a key written into a section repeated later, then the file rewritten",
       kRepeated,
       {{Op::Write, "S", "b", "new"}, {Op::Flush}, {Op::Read, "S", "b", "new"}, {Op::Keys, "S", nullptr, "a,b,"}}},
      {"the section list first, then keys",
       kRepeated,
       {{Op::Sections, nullptr, nullptr, "S,T,U,"}, {Op::Read, "T", "t", "1"}, {Op::Read, "S", "a", "1"}}},
      {"the file changed by another program between reads",
       kThree,
       {{Op::Read, "A", "a", "1"},
        {Op::Replace, nullptr, nullptr, "[C]\r\nc=changed\r\n[A]\r\na=also\r\n"},
        {Op::Read, "C", "c", "changed"},
        {Op::Read, "B", "b", kDefault},
        {Op::Read, "A", "a", "also"}}},
      {"the file changed by another program after a write waits",
       kThree,
       {{Op::Read, "A", "a", "1"},
        {Op::Write, "A", "mine", "m"},
        {Op::Replace, nullptr, nullptr, "[C]\r\nc=theirs\r\n[A]\r\na=2\r\n"},
        {Op::Read, "C", "c", "theirs"},
        {Op::Flush},
        {Op::Read, "A", "mine", "m"},
        {Op::Read, "A", "a", "2"},
        {Op::Read, "C", "c", "theirs"}}},
      {"a file that no longer opens, read further than before",
       kThree,
       {{Op::Read, "A", "a", "1"},
        {Op::NoOpening},
        {Op::Replace, nullptr, nullptr, "[C]\r\nc=unseen\r\n"},
        {Op::Read, "C", "c", "3"},
        {Op::Keys, "B", nullptr, "b,"},
        {Op::Write, "C", "c", "4", "refused"}}},
      {"headers after every kind of line break and blank",
       "[A]\ra=1\r  [B]\nb=2\r\n\t[C] old\rc=3",
       {{Op::Read, "C", "c", "3"}, {Op::Read, "B", "b", "2"}, {Op::Sections, nullptr, nullptr, "A,B,C,"}}},
      {"brackets that start no header",
       "[A]\r\nx=[B]\r\n[broken\r\nk=1\r\n;[B]\r\n[B]\r\nb=2\r\n",
       {{Op::Read, "B", "b", "2"}, {Op::Read, "A", "k", "1"}, {Op::Keys, "A", nullptr, "x,k,"}}},
  };
  const bool notices[] = {true, false};
  for (bool with_notices : notices) {
    for (const auto &c : cases) {
      exhausted_ = false;
      system().profiles().store().use_files(std::make_unique<ExhaustibleFiles>(with_notices, exhausted_));
      put("order.ini", c.file);
      for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step &step = c.steps[i];
        bool read = step.op == Op::Read || step.op == Op::Keys || step.op == Op::Sections;
        EXPECT_EQ(run(step), read ? step.text : step.outcome)
            << c.name << ", step " << i + 1 << (with_notices ? ", with change notices" : ", with stamps only");
      }
    }
  }
}

// A file too dense for an index is refused from the point that the reading
// reaches it on, as one too large is refused whole: a key above that point
// is read, one below it is not, and a write, which looks at the whole file,
// is refused. A copy read before stands for what lies below the point, so
// that a locked saver that read the password before goes on reading it.
TEST_F(ProfileReadOrderTest, LinesPastTheBoundRefuseTheFileFromWhereTheReadingReachesThem) {
  const std::string head = "[S]\r\nk=1\r\n";
  auto repeated = [](std::string_view line, size_t times) {
    std::string out;
    out.reserve(line.size() * times);
    for (size_t i = 0; i < times; ++i) out += line;
    return out;
  };
  const std::string headers = repeated("[a]\n", 2'000'000);
  struct Case {
    const char *name;
    std::string before;  // read first when not empty
    std::string file;
    std::vector<Step> reads;
    bool written;
  };
  const Case cases[] = {
      {"section headers past the bound below the key",
       "",
       head + headers + "[T]\r\nt=1\r\n",
       {{Op::Read, "S", "k", "1"}, {Op::Read, "T", "t", kDefault}, {Op::Read, "S", "k", "1"}},
       false},
      {"keys past the bound in a section below the key",
       "",
       head + "[K]\r\n" + repeated("a=\n", 3'000'000),
       {{Op::Read, "S", "k", "1"}, {Op::Read, "K", "a", kDefault}},
       false},
      {"keys past the bound in the key's own section, which is read whole",
       "",
       head + repeated("a=\n", 3'000'000),
       {{Op::Read, "S", "k", kDefault}},
       false},
      {"the key below headers past the bound", "", headers + head, {{Op::Read, "S", "k", kDefault}}, false},
      {"as many lines with brackets that start no header",
       "",
       repeated("x[\n", 1'500'000) + repeated(" [\n", 1'500'000) + "[S]\r\nk=end\r\n",
       {{Op::Read, "S", "k", "end"}},
       true},
      {"headers past the bound added after the key was read",
       head,
       head + headers,
       {{Op::Read, "S", "k", "1"}, {Op::Sections, nullptr, nullptr, "S,"}},
       false},
      {"the copy read before stands for what lies below the point",
       head + "[ScreenSaver]\r\nPassword=OLD\r\n",
       "[S]\r\nk=2\r\n" + headers + "[ScreenSaver]\r\nPassword=\r\n",
       {{Op::Read, "S", "k", "2"}, {Op::Read, "ScreenSaver", "Password", "OLD"}, {Op::Read, "S", "k", "2"}},
       false},
  };
  for (const auto &c : cases) {
    WritePrivateProfileString(nullptr, nullptr, nullptr, "order.ini");
    if (!c.before.empty()) {
      put("order.ini", c.before);
      ASSERT_EQ(run({Op::Read, "S", "k", "1"}), "1") << c.name;
    }
    put("order.ini", c.file);
    for (size_t i = 0; i < c.reads.size(); ++i)
      EXPECT_EQ(run(c.reads[i]), c.reads[i].text) << c.name << ", read " << i + 1;
    EXPECT_EQ(run({Op::Write, "S", "other", "1"}), c.written ? "" : "refused") << c.name;
  }
}

}  // namespace
}  // namespace test
