// An ini document answers every lookup as an index of the whole file would,
// in whatever order the lookups come: each is checked against a reading of
// the file from its first line to its last, over many small files made of
// the lines that could trip an index made part by part.
#include "base/ini_document.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/ansi_case.h"
#include "base/ini_line.h"
#include "base/ini_text.h"

namespace {

// The file read from top to bottom: the first section of a name, in it the
// first key of a name; keys above every section and in a section met again
// are not read.
struct WholeReading {
  struct Section {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> keys;
  };
  std::vector<Section> sections;

  explicit WholeReading(std::string_view bytes) {
    Section *reading = nullptr;
    for (size_t pos = 0; pos < bytes.size();) {
      base::IniLine line = base::line_at(bytes, pos);
      pos += line.text.size() + line.break_length;
      if (line.kind == base::LineKind::Section) {
        reading = find(line.name) ? nullptr : &sections.emplace_back(Section{line.name, {}});
      } else if (line.kind == base::LineKind::Key && reading) {
        auto &keys = reading->keys;
        if (std::none_of(keys.begin(), keys.end(),
                         [&](const auto &k) { return base::ansi::equal_nocase(k.first, line.name); }))
          keys.emplace_back(line.name, line.value);
      }
    }
  }
  // A caller's names lose the blanks around them.
  const Section *find(std::string_view name) const {
    name = base::trim_blanks(name);
    for (const Section &s : sections)
      if (base::ansi::equal_nocase(s.name, name)) return &s;
    return nullptr;
  }
  std::optional<std::string_view> value(std::string_view section, std::string_view key) const {
    const Section *s = find(section);
    if (!s) return std::nullopt;
    for (const auto &[name, value] : s->keys)
      if (base::ansi::equal_nocase(name, base::trim_blanks(key))) return value;
    return std::nullopt;
  }
};

// The text as an open file, at its start.
base::UniqueFd file_of(std::string_view text) {
  base::UniqueFd fd(memfd_create("ini", MFD_CLOEXEC));
  for (size_t done = 0; fd && done < text.size();) {
    ssize_t n = write(fd.get(), text.data() + done, text.size() - done);
    if (n <= 0) return base::UniqueFd();
    done += static_cast<size_t>(n);
  }
  if (fd) lseek(fd.get(), 0, SEEK_SET);
  return fd;
}

// Bytes read whole, and the same bytes read from a file in blocks that
// start at one byte, at three, and at the size a settings file is read in.
struct Reading {
  const char *name;
  size_t first_block;  // zero: read whole
};
const Reading kReadings[] = {{"read whole", 0},
                             {"read from one byte on", 1},
                             {"read from three bytes on", 3},
                             {"read in blocks", base::IniDocument::kFirstBlock}};

base::Result<std::unique_ptr<base::IniDocument>> read(const Reading &how, const std::string &text) {
  if (how.first_block == 0) return base::IniDocument::parse(text);
  return base::IniDocument::read_from(file_of(text), text.size(), how.first_block);
}

std::string visible(std::string_view s) {
  std::string out;
  for (char c : s) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string joined(const std::vector<std::string_view> &names) {
  std::string out;
  for (std::string_view n : names) out.append(n).append(",");
  return out;
}

TEST(IniDocument, EveryLookupInAnyOrderAgreesWithAReadingOfTheWholeFile) {
  // Headers of a few names in other cases and with blanks, repeated; keys
  // of the same few names; lines that look like headers and are not.
  const std::vector<std::string> lines = {
      "[A]",     "[a]",    " [B] ", "\t[C] tail", "[]",    "[B",  "x=[A]", "k=1",   "K = 2",
      "j=\"q\"", "k",      ";[C]",  ";k=3",       "",      "   ", "j=[]",  "[ c ]", "k=four",
      "=5",      "[D]x=1", "j = 6", "k=[",        "[[A]]", " [",  "[ A ]", "other", "J=7",
  };
  const std::vector<std::string> breaks = {"\r\n", "\n", "\r"};
  const std::vector<std::string> sections = {"A", "b", " C ", "", "D", "[A", "missing"};
  const std::vector<std::string> keys = {"k", "J", " j ", "x", "", "missing"};
  std::mt19937 random(20270103);
  for (int file = 0; file < 400; ++file) {
    std::string text;
    int count = std::uniform_int_distribution<int>(0, 14)(random);
    for (int i = 0; i < count; ++i) {
      text += lines[std::uniform_int_distribution<size_t>(0, lines.size() - 1)(random)];
      text += breaks[std::uniform_int_distribution<size_t>(0, breaks.size() - 1)(random)];
    }
    if (count && random() % 4 == 0) text.resize(text.size() - 1);  // a last line without its break, or a lone CR
    const WholeReading whole(text);

    // Each lookup, with what the whole reading says to it.
    std::vector<std::function<void(const base::IniDocument &)>> lookups;
    for (const std::string &s : sections) {
      lookups.push_back([&, s](const base::IniDocument &doc) {
        EXPECT_EQ(doc.has_section(s), whole.find(s) != nullptr) << "has_section " << s << " in " << visible(text);
      });
      lookups.push_back([&, s](const base::IniDocument &doc) {
        std::vector<std::string_view> expected;
        if (const auto *found = whole.find(s))
          for (const auto &k : found->keys) expected.push_back(k.first);
        EXPECT_EQ(joined(doc.key_names(s)), joined(expected)) << "key_names " << s << " in " << visible(text);
      });
      for (const std::string &k : keys)
        lookups.push_back([&, s, k](const base::IniDocument &doc) {
          EXPECT_EQ(doc.find_value(s, k), whole.value(s, k))
              << "find_value " << s << "/" << k << " in " << visible(text);
        });
    }
    lookups.push_back([&](const base::IniDocument &doc) {
      std::vector<std::string_view> expected;
      for (const auto &s : whole.sections) expected.push_back(s.name);
      EXPECT_EQ(joined(doc.section_names()), joined(expected)) << "section_names in " << visible(text);
    });

    // Forwards, backwards and shuffled, each on a document of its own.
    for (int order = 0; order < 3; ++order) {
      if (order == 1) std::reverse(lookups.begin(), lookups.end());
      if (order == 2) std::shuffle(lookups.begin(), lookups.end(), random);
      for (const Reading &how : kReadings) {
        auto doc = read(how, text);
        ASSERT_TRUE(doc.ok()) << how.name << ": " << visible(text);
        for (const auto &lookup : lookups) lookup(*doc.value());
        if (::testing::Test::HasFailure()) {
          ADD_FAILURE() << "the document was " << how.name;
          return;
        }
      }
    }
  }
}

std::string repeated(std::string_view line, size_t times) {
  std::string out;
  out.reserve(line.size() * times);
  for (size_t i = 0; i < times; ++i) out += line;
  return out;
}

// A file too dense for an index is refused whole when read whole, and read
// in blocks from the point the reading reaches it on: a key above that point
// is found, one below it is not, and the whole file is refused as when read
// whole. A file within the bound reads to its end either way.
TEST(IniDocument, TheBoundHoldsFromWhereTheReadingReachesIt) {
  const std::string head = "[S]\r\nk=top\r\n";
  const std::string tail = "[T]\r\nk=bottom\r\n";
  struct Case {
    const char *name;
    std::string middle;
    bool within;
  };
  const Case cases[] = {
      {"section headers past the bound", repeated("[a]\n", 2'000'000), false},
      {"keys past the bound", repeated("[b]\n" + repeated("a=\n", 100), 30'000), false},
      {"as many lines with brackets that start no header", repeated("x[\n", 1'500'000) + repeated(" [\n", 1'500'000),
       true},
      {"millions of blank lines, CR LF cut by every block", repeated("\r\n", 3'000'000), true},
  };
  for (const auto &c : cases) {
    const std::string text = head + "[M]\r\n" + c.middle + tail;
    EXPECT_EQ(base::IniDocument::parse(text).ok(), c.within) << c.name << ", read whole";
    for (size_t block : {base::IniDocument::kFirstBlock, size_t{4097}}) {
      auto doc = base::IniDocument::read_from(file_of(text), text.size(), block);
      ASSERT_TRUE(doc.ok()) << c.name << ": the first block is within the bound";
      const base::IniDocument &d = *doc.value();
      EXPECT_EQ(d.find_value("S", "k"), std::optional<std::string_view>("top")) << c.name << ", block " << block;
      EXPECT_FALSE(d.complete()) << c.name << ": read no further than the key";
      EXPECT_EQ(d.find_value("T", "k"), c.within ? std::optional<std::string_view>("bottom") : std::nullopt)
          << c.name << ", block " << block;
      EXPECT_EQ(d.refusal().has_value(), !c.within) << c.name << ", block " << block;
      EXPECT_EQ(d.read_all(), c.within) << c.name << ", block " << block;
      EXPECT_EQ(d.complete(), c.within) << c.name << ", block " << block;
      // Refused, it finds nothing, not even what it found before.
      if (!c.within) {
        EXPECT_EQ(d.find_value("S", "k"), std::nullopt) << c.name;
      }
    }
  }
}

// A file that is not what fstat said by the time it is read: shorter ends
// where the reading does, longer is read only as far as the size it had.
TEST(IniDocument, AFileReadInBlocksEndsAtTheSizeItWasOpenedWith) {
  const std::string text = "[S]\r\nk=1\r\n[T]\r\nk=2\r\n";
  auto shorter = base::IniDocument::read_from(file_of(text), text.size() + 100, 4);
  ASSERT_TRUE(shorter.ok());
  EXPECT_EQ(shorter.value()->find_value("T", "k"), std::optional<std::string_view>("2"));
  EXPECT_TRUE(shorter.value()->complete());
  auto longer = base::IniDocument::read_from(file_of(text + "[U]\r\nk=3\r\n"), text.size(), 4);
  ASSERT_TRUE(longer.ok());
  EXPECT_EQ(longer.value()->find_value("U", "k"), std::nullopt);
  EXPECT_EQ(longer.value()->bytes(), text);
}

}  // namespace
