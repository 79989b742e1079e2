// The protocol's messages read back as written, and anything else refused.
#include <gtest/gtest.h>

#include <string>

#include "guardian/protocol.h"

namespace {

using guardian::Message;
using guardian::MessageKind;

TEST(GuardianProtocol, EveryMessageReadsBackAsWritten) {
  for (Message m : {Message{MessageKind::window, 0x600001}, Message{MessageKind::locked, 0x1FFFFFFF},
                    Message{MessageKind::beat, 0}, Message{MessageKind::unlocked, 0},
                    Message{MessageKind::holder, 0x400002}, Message{MessageKind::session_locked, 0}}) {
    std::string text = guardian::format_message(m);
    EXPECT_EQ(guardian::parse_message(text), m) << text;
  }
  EXPECT_EQ(guardian::format_message({MessageKind::locked, 0x600001}), "locked 0x600001");
}

TEST(GuardianProtocol, AnythingElseIsNoMessage) {
  const char *cases[] = {
      "",
      "beat ",
      "beat 0x1",  // takes no id
      "Beat",      // words are lower case
      "locked",    // needs an id
      "locked ",
      "locked 600001",  // ids are written in hex with 0x
      "locked 0x",
      "locked 0x0",         // None is no resource
      "locked 0x20000000",  // wider than a resource id
      "locked 0x600001 ",
      "locked 0x6000zz",
      "locked  0x600001",
      "locked 0x-1",
      "locked 0x0600001",  // one spelling for each id: no leading zeros
      "locked 0x60000A",   // and lower-case digits
      "unlocked\n",
      "session-locked 0x600001",  // the compositor's lock is named by no resource
      "session",
      "session-locked-",
      "hello",
  };
  for (const char *c : cases) EXPECT_FALSE(guardian::parse_message(c)) << '"' << c << '"';
  EXPECT_FALSE(guardian::parse_message(std::string_view("beat\0", 5))) << "a NUL after the word";
  EXPECT_FALSE(guardian::parse_message("locked 0x" + std::string(80, '1'))) << "longer than any message";
}

}  // namespace
