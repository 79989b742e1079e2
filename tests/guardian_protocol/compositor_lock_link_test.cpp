// The saver's side where the compositor holds the lock: a beat at most
// every half second from the loop, the compositor's lock and the password
// told, and nothing after the password but the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guardian/compositor_lock_link.h"

namespace {

using guardian::Channel;
using guardian::CompositorLockLink;
using guardian::MessageKind;

// What the guardian's end has received so far, as the messages' words.
std::vector<std::string> received(Channel &guardian) {
  std::vector<std::string> words;
  for (;;) {
    auto r = guardian.receive();
    if (r.state != Channel::Received::State::message) return words;
    words.emplace_back(guardian::kind_name(r.message.kind));
  }
}

TEST(CompositorLockLink, BeatsEveryHalfSecondOfTheLoopsClockAndNotMoreOften) {
  auto pair = Channel::make_pair();
  ASSERT_TRUE(pair);
  CompositorLockLink link{Channel(std::move(pair->child))};
  struct Step {
    uint64_t now_ms;
    bool beats;
  };
  const Step steps[] = {{0, true}, {1, false}, {499, false}, {500, true}, {999, false}, {1700, true}, {2199, false}};
  for (const Step &s : steps) {
    link.beat(s.now_ms);
    EXPECT_EQ(received(pair->guardian).size(), s.beats ? 1u : 0u) << "at " << s.now_ms << " ms";
  }
  EXPECT_EQ(link.next_beat_ms(), 2200u) << "half a second after the last beat";
}

TEST(CompositorLockLink, TellsTheLockAndThePasswordAndBeatsNoMoreAfterIt) {
  auto pair = Channel::make_pair();
  ASSERT_TRUE(pair);
  CompositorLockLink link{Channel(std::move(pair->child))};
  link.beat(0);
  link.session_locked();
  link.unlocked();
  // After the password: no beat, no second word, no lock again.
  link.beat(10'000);
  link.unlocked();
  link.session_locked();
  EXPECT_EQ(received(pair->guardian), (std::vector<std::string>{"beat", "session-locked", "unlocked"}));
  EXPECT_FALSE(link.next_beat_ms()) << "a loop after the password waits for no beat";
}

}  // namespace
