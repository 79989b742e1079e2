/*
 * Makes profile writes and compares the exact bytes they leave on the disk, then checks refused
 * writes, writes without effect and reading back. Writes wait in memory, so the tests fetch the
 * file through bytes(), which flushes first. One test queues several writes before a single flush
 * and may replace the file in between, to show that changes are applied in order to what the disk
 * holds at that moment. A nonzero result means the write was accepted, 0 that it was refused.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "profile_fixture.h"
#include "win16/profile.h"

namespace test {
namespace {

class ProfileWriteTest : public ProfileTest {};

// A write with a null key deletes the section, with a null value the key.
struct Write {
  const char *section, *key, *value;
};

TEST_F(ProfileWriteTest, WritesToTheExactBytesOnDisk) {
  struct Case {
    const char *name;
    std::optional<std::string> before;  // none: no file
    Write write;
    std::string after;
  };
  // A changed line is written anew as key=value with CR LF, in the file's spelling of the key, so
  // "Key = 1" becomes "Key=2"; the other lines keep their bytes. A change touches the first of
  // equal keys, a deletion all of them. A new section gets a blank line in front unless the file
  // is empty or already ends with one. A deleted section takes its comments and blank lines with
  // it, up to the next header.
  const Case cases[] = {
      {"new file", std::nullopt, {"S", "k", "v"}, "[S]\r\nk=v\r\n"},
      {"empty file", "", {"S", "k", "v"}, "[S]\r\nk=v\r\n"},
      {"changed key", "[S]\r\nk=1\r\n", {"S", "k", "2"}, "[S]\r\nk=2\r\n"},
      {"the file's spelling of the key", "[S]\r\nKey = 1\r\n", {"s", "KEY", "2"}, "[S]\r\nKey=2\r\n"},
      {"the first of equal keys changes", "[S]\r\na=1\r\na=2\r\n", {"S", "a", "3"}, "[S]\r\na=3\r\na=2\r\n"},
      {"new key before the blank lines",
       "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n",
       {"A", "n", "2"},
       "[A]\r\na=1\r\nn=2\r\n\r\n[B]\r\nb=1\r\n"},
      {"new key after a closing comment", "[A]\r\na=1\r\n; end\r\n", {"A", "b", "2"}, "[A]\r\na=1\r\n; end\r\nb=2\r\n"},
      {"new key in a bare section", "[A]\r\n", {"A", "a", "1"}, "[A]\r\na=1\r\n"},
      {"new section at the end", "[A]\r\na=1\r\n", {"B", "b", "2"}, "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n"},
      {"new section after a blank line", "[A]\r\na=1\r\n\r\n", {"B", "b", "1"}, "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n"},
      {"last line without a break", "[A]\r\na=1", {"A", "b", "2"}, "[A]\r\na=1\r\nb=2\r\n"},
      {"other lines keep their LF", "[A]\na=1\n; note\n[B]\nb=1\n", {"B", "b", "2"}, "[A]\na=1\n; note\n[B]\nb=2\r\n"},
      {"unknown lines and other sections kept",
       "junk\r\n[A]\r\n  weird line\r\na=1\r\n[B]\r\n x = y \r\n",
       {"A", "a", "2"},
       "junk\r\n[A]\r\n  weird line\r\na=2\r\n[B]\r\n x = y \r\n"},
      {"blanks around the caller's names", "[ A ]\r\na=1\r\n", {" A ", " a ", "v"}, "[ A ]\r\na=v\r\n"},
      {"empty value kept", "[A]\r\na=1\r\n", {"A", "a", ""}, "[A]\r\na=\r\n"},
      {"value written as given", "[A]\r\n", {"A", "a", " v "}, "[A]\r\na= v \r\n"},
      {"deleted key", "[A]\r\na=1\r\nb=2\r\n", {"A", "a", nullptr}, "[A]\r\nb=2\r\n"},
      {"every equal key deleted", "[A]\r\na=1\r\nA=2\r\nb=3\r\n", {"A", "a", nullptr}, "[A]\r\nb=3\r\n"},
      {"deleted last line without a break", "[A]\r\nb=2\r\na=1", {"A", "a", nullptr}, "[A]\r\nb=2\r\n"},
      {"deleted section at the end", "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n", {"B", nullptr, nullptr}, "[A]\r\na=1\r\n\r\n"},
      {"deleted section with its lines",
       "[A]\r\na=1\r\n; c\r\n\r\n[B]\r\nb=1\r\n",
       {"a", nullptr, nullptr},
       "[B]\r\nb=1\r\n"},
      {"every section of the name deleted",
       "[A]\r\n[B]\r\nb=1\r\n[A]\r\na=2\r\n",
       {"A", nullptr, nullptr},
       "[B]\r\nb=1\r\n"},
  };
  for (const auto &c : cases) {
    // The file of the round before must go, or the cases that start with no file would find one.
    std::remove(host("write.ini").c_str());
    if (c.before) put("write.ini", *c.before);
    EXPECT_NE(WritePrivateProfileString(c.write.section, c.write.key, c.write.value, "write.ini"), 0) << c.name;
    // Comparing the visible forms makes a wrong line ending readable in the failure message.
    EXPECT_EQ(visible(bytes("write.ini").value_or("(no file)")), visible(c.after)) << c.name;
  }
}

TEST_F(ProfileWriteTest, WritesWaitingTogetherGiveWhatTheyWouldOneByOne) {
  struct Case {
    const char *name;
    std::string before;
    std::vector<Write> writes;
    std::optional<std::string> meanwhile;  // what another process put on the disk before the flush
    std::string after;
  };
  // A deletion and a later write do not cancel out: "a" is taken from its place and comes back
  // after "b=2". A section likewise moves to the end of the file. Where another process wrote
  // "other=1" in the meantime, the flush adds "k=1" to that text and does not put back the older
  // contents.
  const Case cases[] = {
      {"one key twice", "", {{"S", "k", "1"}, {"s", "K", "2"}}, std::nullopt, "[S]\r\nk=2\r\n"},
      {"a key deleted and written again goes last",
       "[A]\r\na=1\r\nb=2\r\n",
       {{"A", "a", nullptr}, {"A", "a", "3"}},
       std::nullopt,
       "[A]\r\nb=2\r\na=3\r\n"},
      {"a section deleted and written again goes last",
       "[A]\r\na=1\r\n[B]\r\nb=1\r\n",
       {{"A", nullptr, nullptr}, {"A", "x", "1"}},
       std::nullopt,
       "[B]\r\nb=1\r\n\r\n[A]\r\nx=1\r\n"},
      {"new sections in the order written",
       "[A]\r\n",
       {{"C", "c", "1"}, {"B", "b", "1"}},
       std::nullopt,
       "[A]\r\n\r\n[C]\r\nc=1\r\n\r\n[B]\r\nb=1\r\n"},
      {"a new key deleted leaves its section", "", {{"N", "n", "1"}, {"N", "n", nullptr}}, std::nullopt, "[N]\r\n"},
      {"a new key before the blank lines once the last key went",
       "[A]\r\na=1\r\nb=2\r\n\r\n[B]\r\n",
       {{"A", "b", nullptr}, {"A", "n", "3"}},
       std::nullopt,
       "[A]\r\na=1\r\nn=3\r\n\r\n[B]\r\n"},
      {"another process's key is kept",
       "[S]\r\n",
       {{"S", "k", "1"}},
       "[S]\r\nother=1\r\n",
       "[S]\r\nother=1\r\nk=1\r\n"},
      {"another process's new file is kept",
       "",
       {{"S", "k", "1"}},
       "[T]\r\nt=1\r\n",
       "[T]\r\nt=1\r\n\r\n[S]\r\nk=1\r\n"},
  };
  for (const auto &c : cases) {
    std::remove(host("several.ini").c_str());
    // An empty text here means that there is no file at the start, not an empty one.
    if (!c.before.empty()) put("several.ini", c.before);
    for (const Write &w : c.writes)
      ASSERT_NE(WritePrivateProfileString(w.section, w.key, w.value, "several.ini"), 0) << c.name;
    // This has to come after the writes and before bytes(), whose flush must find the other
    // process's text.
    if (c.meanwhile) put("several.ini", *c.meanwhile);
    EXPECT_EQ(visible(bytes("several.ini").value_or("(no file)")), visible(c.after)) << c.name;
  }
}

TEST_F(ProfileWriteTest, WritesThatWouldChangeOtherLinesAreRefused) {
  const std::string before = "[A]\r\na=1\r\n";
  // Each of these would read back as something else. Key "a=b" with value "v" would give the line
  // "a=b=v", which is key "a" with value "b=v", and ";k" would make a comment. A CR alone is
  // refused like CR LF, since the reader ends a line at either. Blank names are refused too, and a
  // bad section name even when the write is a deletion.
  const Write refused[] = {
      {"A", "a=b", "v"},      {"A]", "k", "v"},   {"[A", "k", "v"},         {"A", "k\r\nx", "v"}, {"A\nB", "k", "v"},
      {"", "k", "v"},         {"  ", "k", "v"},   {"A", "", "v"},           {"A", ";k", "v"},     {"A", "[k", "v"},
      {"A", "k", "v\r\n[B]"}, {"A", "k", "v\rw"}, {"A]", nullptr, nullptr},
  };
  for (const auto &w : refused) {
    // Starting each round from the same bytes keeps one case from hiding or causing a failure in
    // the next.
    put("refuse.ini", before);
    std::string name =
        visible(std::string(w.section) + " / " + (w.key ? w.key : "(null)") + " / " + (w.value ? w.value : "(null)"));
    EXPECT_EQ(WritePrivateProfileString(w.section, w.key, w.value, "refuse.ini"), 0) << name;
    EXPECT_EQ(bytes("refuse.ini"), before) << name;
  }
}

TEST_F(ProfileWriteTest, WritesThatChangeNothingLeaveNoFile) {
  // Deleting what does not exist succeeds, yet the flush inside bytes() must not create an empty
  // file for it.
  EXPECT_NE(WritePrivateProfileString("S", "k", nullptr, "none.ini"), 0);
  EXPECT_NE(WritePrivateProfileString("S", nullptr, nullptr, "none.ini"), 0);
  EXPECT_FALSE(bytes("none.ini"));
}

TEST_F(ProfileWriteTest, WhatIsWrittenReadsBack) {
  struct Case {
    const char *value;
    const char *reads;
  };
  // The write stores the value as given; it is the read that drops the outer blanks and the
  // quotes.
  const Case cases[] = {{"x", "x"}, {"", ""}, {"  padded  ", "padded"}, {"\"quoted\"", "quoted"}, {"a=b", "a=b"}};
  for (const auto &c : cases) {
    ASSERT_NE(WritePrivateProfileString("Screen Saver.Orvanta", "Mirror", c.value, "control.ini"), 0);
    // No flush comes between the write and this read, so the value has to be visible while it
    // still waits in memory.
    char out[32];
    GetPrivateProfileString("Screen Saver.Orvanta", "Mirror", "(default)", out, sizeof out, "control.ini");
    EXPECT_STREQ(out, c.reads) << "value \"" << c.value << "\"";
  }
  ASSERT_NE(WritePrivateProfileString("Screen Saver.Orvanta", "Mirror", nullptr, "control.ini"), 0);
  // Once the key is deleted the read gives the fallback 7, not a value left from the loop.
  EXPECT_EQ(GetPrivateProfileInt("Screen Saver.Orvanta", "Mirror", 7, "control.ini"), 7u);
}

TEST_F(ProfileWriteTest, WinIniAndBadArguments) {
  EXPECT_NE(WriteProfileString("Intl", "sTime", "."), 0);
  EXPECT_EQ(bytes("win.ini"), "[Intl]\r\nsTime=.\r\n");
  EXPECT_EQ(WritePrivateProfileString("S", "k", "v", nullptr), 0);
  EXPECT_EQ(WritePrivateProfileString("S", "k", "v", ""), 0);
  // A null section is refused when a key comes with it; only three nulls together ask for a flush.
  EXPECT_EQ(WritePrivateProfileString(nullptr, "k", "v", "x.ini"), 0);
  // The refused write must not have created the file either.
  EXPECT_FALSE(bytes("x.ini"));
}

}  // namespace
}  // namespace test
