/*
 * Checks how host file names become DOS 8.3 names and how DOS patterns match them. fit_83 gives
 * the upper-case name, or an empty string when the host name does not fit; dos_name then falls
 * back on an alias with a '~' in it. normalise_component treats names given by a program, which it
 * cuts to length where fit_83 would refuse them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dos/dos_names.h"

namespace {

using win16::dos::alias_83;
using win16::dos::dos_name;
using win16::dos::fit_83;
using win16::dos::matches;
using win16::dos::normalise_component;

TEST(DosNames, HostNamesThatFitKeepTheirLettersInUpperCase) {
  struct Case {
    const char *host;
    const char *dos;
  } cases[] = {
      {"readme.txt", "README.TXT"},     {"ReadMe.Txt", "README.TXT"},     {"A", "A"},
      {"12345678.123", "12345678.123"}, {"OA_VIDEO.DLL", "OA_VIDEO.DLL"}, {"x~1.{}", "X~1.{}"},
  };
  for (const auto &c : cases) EXPECT_EQ(fit_83(c.host), c.dos) << c.host;
}

TEST(DosNames, HostNamesThatDoNotFitGetAnAlias) {
  const char *cases[] = {
      "longer name.txt", "123456789.txt", "file.html", ".hidden",     "two.dots.txt",    "name.", "with=equals",
      "[section]",       "semi;colon",    "tab\there", "line\nbreak", "caf\xC3\xA9.txt", "..",    "a b",
  };
  for (const char *host : cases) {
    EXPECT_EQ(fit_83(host), "") << host;
    std::string alias = dos_name(host);
    // Whatever the host name holds, the alias is a valid name that fits.
    EXPECT_EQ(fit_83(alias), alias) << host << " gave " << alias;
    EXPECT_NE(alias.find('~'), std::string::npos) << host << " gave " << alias;
    for (char c : alias) EXPECT_TRUE(win16::dos::is_name_char(c) || c == '.') << host << " gave " << alias;
  }
}

TEST(DosNames, AnAliasKeepsTheStartOfTheNameAndItsExtension) {
  // Up to four usable characters stay before the '~' and three in the extension, so "file.html"
  // gives FILE~ and .HTM. Dots before the last are left out, as in TWOD~, and a name with nothing
  // usable starts with "_".
  struct Case {
    const char *host;
    const char *starts;
    const char *ends;
  } cases[] = {
      {"longer name.txt", "LONG~", ".TXT"},
      {"file.html", "FILE~", ".HTM"},
      {".profile", "PROF~", ""},
      {"two.dots.oa", "TWOD~", ".OA"},
      {"...", "_~", ""},
  };
  for (const auto &c : cases) {
    std::string alias = alias_83(c.host);
    // rfind with position 0 looks at the very start alone, so this tests for a prefix.
    EXPECT_EQ(alias.rfind(c.starts, 0), 0u) << c.host << " gave " << alias;
    std::string ends = c.ends;
    if (ends.empty()) {
      EXPECT_EQ(alias.find('.'), std::string::npos) << c.host << " gave " << alias;
    } else {
      EXPECT_EQ(alias.substr(alias.size() - ends.size()), ends) << c.host << " gave " << alias;
    }
  }
}

TEST(DosNames, AliasesAreStableAndTellNamesApart) {
  EXPECT_EQ(alias_83("Animation Number One.oa"), alias_83("Animation Number One.oa"));
  EXPECT_NE(alias_83("Animation Number One.oa"), alias_83("Animation Number Two.oa"));
  // Names that differ in case alone are separate files on some hosts, so they need separate
  // aliases.
  EXPECT_NE(alias_83("long name.txt"), alias_83("Long Name.txt"));
}

TEST(DosNames, ComponentsOfAPathAreCutToEightThreeAsDosCutsThem) {
  // An empty result means the component is refused: wildcards where they are not allowed, a second
  // dot, nothing before the dot, or a character DOS does not take. Parts that are too long are
  // cut, so LONGFILENAME becomes LONGFILE, and a dot at the end is dropped.
  struct Case {
    const char *given;
    bool wildcards;
    const char *dos;
  } cases[] = {
      {"win.ini", false, "WIN.INI"},
      {"LONGFILENAME.TXT", false, "LONGFILE.TXT"},
      {"page.html", false, "PAGE.HTM"},
      {"NAME.", false, "NAME"},
      {"*.oa", false, ""},
      {"*.oa", true, "*.OA"},
      {"file?.*", true, "FILE?.*"},
      {"a.b.c", false, ""},
      {".oa", false, ""},
      {"with space", false, ""},
      {"key=value", false, ""},
      {"", false, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(normalise_component(c.given, c.wildcards), c.dos) << c.given;
}

TEST(DosNames, PatternsMatchByTheRulesOfDos) {
  struct Case {
    const char *name;
    const char *pattern;
    bool match;
  } cases[] = {
      {"FOO.OA", "*.OA", true},
      {"FOO.OA", "*.oa", true},
      {"FOO.OAX", "*.OA", false},
      {"FOO", "*.OA", false},
      {"FOO", "*.*", true},
      {"FOO.OA", "*.*", true},
      {"FOO", "*", true},
      {"FOO.OA", "*", false},  // "*" leaves the extension blank
      {"FOO.OA", "F?O.OA", true},
      {"FO.OA", "F??.OA", true},  // '?' also matches the padding
      {"FOOD.OA", "F??.OA", false},
      {"OABROWSE.HLP", "OABROWSE.HLP", true},
      {"OABROWSE.HLP", "OABROWS.HLP", false},
      {"FILE1.TXT", "FILE*.TXT", true},
      {"FILE1.TXT", "F*X.TXT", true},  // what follows '*' in a part is never looked at
      {".", "*.*", true},
      {"..", "*.*", true},
      {".", "*.OA", false},
      {"ORVANTA.CD", "*.*", true},
  };
  for (const auto &c : cases) EXPECT_EQ(matches(c.name, c.pattern), c.match) << c.name << " against " << c.pattern;
}

TEST(DosNames, LaterAttemptsGiveOtherValidAliasesUntilTheyRunOut) {
  // Shared by the three hosts, so an alias may not come up twice between different names either.
  std::set<std::string> seen;
  const uint64_t attempts = 4 * win16::dos::kAliasTries + 100;  // into the widest hash
  for (const char *host : {"animation number 1.oa", "...", "x.longext"}) {
    // Attempt 0 is the alias given when no attempt is named.
    EXPECT_EQ(alias_83(host, 0), alias_83(host)) << host;
    for (uint64_t i = 0; i < attempts; ++i) {
      std::string alias = alias_83(host, i);
      ASSERT_EQ(fit_83(alias), alias) << host << " attempt " << i;
      EXPECT_TRUE(seen.insert(alias).second) << host << " attempt " << i << " gave " << alias << " again";
    }
  }
  // The widest hash starts at attempt 4 * kAliasTries and has seven digits of base 36, which fill
  // the eight places together with the '~'. This attempt is the first past its last value, and the
  // empty string says that no alias is left.
  EXPECT_EQ(alias_83("x.oa", 4 * win16::dos::kAliasTries + 78364164096u), "") << "36^7 values of the widest hash";
}

}  // namespace
