// The saver child both guardians run their saver through, on its own: real
// processes (bash, writing packets to the channel it is given), a loop of
// the test's own and a listener that writes down what it is told.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/event_loop.h"
#include "base/trace.h"
#include "guardian/saver_child.h"
#include "support/temp_folder_test.h"

namespace {

using namespace std::chrono_literals;
using guardian::Clock;
using guardian::MessageKind;
using guardian::State;

// What the saver child told its owner, in order.
struct Listened final : guardian::SaverChild::Listener {
  void on_message(guardian::Channel::Received &received) override { heard.push_back(received.message.kind); }
  void on_ended(const guardian::ChildEnd &end) override {
    heard_before_end = heard.size();
    ended = end;
  }

  std::vector<MessageKind> heard;
  size_t heard_before_end = 0;
  std::optional<guardian::ChildEnd> ended;
};

// A command that runs script in bash, with "say WORDS" sending one packet.
std::vector<std::string> saver(const std::string &script) {
  return {"bash", "-c", "say() { printf '%s' \"$*\" >&$ORVANTA_GUARDIAN_FD; }; " + script};
}

// Waits for the process to end, leaving it to be reaped.
void wait_for_end(long pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

// Whether the process comes to run the program of this name (as a script
// that execs it at its end), within ten seconds.
bool comm_becomes(long pid, const std::string &name) {
  const auto give_up = Clock::now() + 10s;
  while (Clock::now() < give_up) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string comm;
    if (std::getline(in, comm) && comm == name) return true;
  }
  return false;
}

std::vector<MessageKind> hundred_beats_then_unlocked() {
  std::vector<MessageKind> kinds(100, MessageKind::beat);
  kinds.push_back(MessageKind::unlocked);
  return kinds;
}

class SaverChildTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    trace_path_ = dir_ + "/trace";
    trace_.emplace(trace_path_, [] { return 0ULL; });
  }

  // Turns of the loop until the condition holds, for ten seconds at most.
  template <typename Done>
  bool run_until(guardian::SaverChild &child, Done done) {
    base::EventLoop loop(guardian::loop_now);
    const auto give_up = Clock::now() + 10s;
    while (!done() && Clock::now() < give_up) {
      child.watch(loop);
      guardian::wake_by(loop, give_up);
      (void)loop.wait();
    }
    return done();
  }

  std::string trace_text() const {
    std::ifstream in(trace_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  size_t trace_count(const std::string &line) const {
    const std::string text = trace_text();
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
  }

  guardian::Options options_;
  std::string trace_path_;
  std::optional<base::Trace> trace_;
};

TEST_F(SaverChildTest, WhatItSaidBeforeItEndedIsToldBeforeItsEndAndTheEndIsTraced) {
  struct Case {
    const char *script;
    std::vector<MessageKind> heard;
    const char *end_field;  // in the trace's "ended" line
    int exit_code;
  };
  const Case cases[] = {
      {"say beat; say unlocked; exit 7", {MessageKind::beat, MessageKind::unlocked}, "code=7", 7},
      {"exit 0", {}, "code=0", 0},
      {"say 'window 0x2a'; kill -9 $$", {MessageKind::window}, "signal=9", 137},
      {"say session-locked; kill -TERM $$", {MessageKind::session_locked}, "signal=15", 143},
      // More than one turn reads: the rest is read at the end.
      {"for i in {1..100}; do say beat; done; say unlocked; exit 3", hundred_beats_then_unlocked(), "code=3", 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.script);
    options_.command = saver(c.script);
    Listened listened;
    guardian::SaverChild child(options_, *trace_, listened);
    ASSERT_TRUE(child.start());
    const long pid = child.pid();
    // All it says waits in the channel when its end is seen.
    wait_for_end(pid);
    ASSERT_TRUE(run_until(child, [&] { return listened.ended.has_value(); }));
    EXPECT_FALSE(child.runs());
    EXPECT_EQ(listened.heard, c.heard);
    EXPECT_EQ(listened.heard_before_end, c.heard.size());
    EXPECT_EQ(listened.ended->exit_code(), c.exit_code);
    EXPECT_EQ(trace_count("start pid=" + std::to_string(pid) + "\n"), 1u) << trace_text();
    EXPECT_EQ(trace_count("ended pid=" + std::to_string(pid) + " " + c.end_field + "\n"), 1u) << trace_text();
  }
}

TEST_F(SaverChildTest, GarbageIsTracedOnceASaverAndWhatCameAroundItStillCounts) {
  const std::string once = "message ignored=\"not a message\"\n";
  options_.command = saver("say beat; say nonsense; say beat; say 'beat 0x1'; say unlocked");
  Listened listened;
  guardian::SaverChild child(options_, *trace_, listened);
  ASSERT_TRUE(child.start());
  ASSERT_TRUE(run_until(child, [&] { return listened.ended.has_value(); }));
  EXPECT_EQ(listened.heard, (std::vector{MessageKind::beat, MessageKind::beat, MessageKind::unlocked}));
  EXPECT_EQ(trace_count(once), 1u) << trace_text();

  // The next saver's garbage is told again.
  options_.command = saver("say nonsense");
  ASSERT_TRUE(child.start());
  ASSERT_TRUE(run_until(child, [&] { return !child.runs(); }));
  EXPECT_EQ(trace_count(once), 2u) << trace_text();
}

TEST_F(SaverChildTest, AFloodIsReadABoundedNumberATurnAndAllOfItInTheEnd) {
  // Once it sleeps, all of its 200 packets wait in the channel.
  options_.command = saver("for i in {1..200}; do say beat; done; exec sleep 60");
  Listened listened;
  guardian::SaverChild child(options_, *trace_, listened);
  ASSERT_TRUE(child.start());
  const long pid = child.pid();
  ASSERT_TRUE(comm_becomes(pid, "sleep"));

  base::EventLoop loop(guardian::loop_now);
  child.watch(loop);
  guardian::wake_by(loop, Clock::now() + 10s);
  (void)loop.wait();
  EXPECT_GT(listened.heard.size(), 0u);
  EXPECT_LT(listened.heard.size(), 200u) << "a turn that read the whole flood";
  ASSERT_TRUE(run_until(child, [&] { return listened.heard.size() == 200; })) << listened.heard.size() << " heard";

  child.trace_hung();
  child.kill();
  ASSERT_TRUE(run_until(child, [&] { return listened.ended.has_value(); }));
  EXPECT_EQ(listened.ended->signal, 9);
  EXPECT_EQ(trace_count("hung pid=" + std::to_string(pid) + " silent="), 1u) << trace_text();
}

TEST_F(SaverChildTest, SilenceCountsFromTheStartWithTheGraceThenFromWhatItSaidLast) {
  options_.start_grace_ms = 10000;
  options_.hang_after_ms = 3000;
  options_.command = saver("say beat; exec sleep 60");
  Listened listened;
  guardian::SaverChild child(options_, *trace_, listened);
  const auto before_start = Clock::now();
  ASSERT_TRUE(child.start());
  const auto after_start = Clock::now();
  for (State state : {State::starting, State::answering, State::saver_locked}) {
    SCOPED_TRACE(guardian::state_name(state));
    const auto allowed = state == State::starting ? 10000ms : 3000ms;
    EXPECT_GE(child.silence_deadline(state), before_start + allowed);
    EXPECT_LE(child.silence_deadline(state), after_start + allowed);
  }
  const auto before_beat = Clock::now();
  ASSERT_TRUE(run_until(child, [&] { return !listened.heard.empty(); }));
  EXPECT_GE(child.silence_deadline(State::answering), before_beat + 3000ms);
  EXPECT_LE(child.silence_deadline(State::answering), Clock::now() + 3000ms);
  child.kill();
  ASSERT_TRUE(run_until(child, [&] { return listened.ended.has_value(); }));
}

TEST_F(SaverChildTest, TheNextStartIsDueAtOnceAfterOneThatSpokeAndLaterEachTimeAfterOneThatDidNot) {
  struct Case {
    const char *script;
    std::chrono::milliseconds pause;
  };
  // In order: the pause grows with each saver that dies silent, up to the
  // longest, and starts again from nothing after one that spoke.
  const Case cases[] = {
      {"exit 1", 100ms},  {"exit 1", 200ms},  {"exit 1", 400ms},         {"exit 1", 800ms}, {"exit 1", 1600ms},
      {"exit 1", 2000ms}, {"exit 1", 2000ms}, {"say beat; exit 1", 0ms}, {"exit 1", 100ms},
  };
  Listened listened;
  guardian::SaverChild child(options_, *trace_, listened);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(std::to_string(i) + ": " + c.script);
    options_.command = saver(c.script);
    ASSERT_TRUE(child.start());
    EXPECT_FALSE(child.restart_at()) << "a saver that runs is due for no start";
    ASSERT_TRUE(run_until(child, [&] { return !child.runs(); }));
    const auto before = Clock::now();
    child.restart_later();
    const auto after = Clock::now();
    ASSERT_TRUE(child.restart_at());
    EXPECT_GE(*child.restart_at(), before + c.pause);
    EXPECT_LE(*child.restart_at(), after + c.pause);
  }
  child.cancel_restart();
  EXPECT_FALSE(child.restart_at());
}

TEST_F(SaverChildTest, ACommandThatCannotRunIsTracedAndTriedAgainAfterTheLongestPause) {
  options_.command = {dir_ + "/no-such-saver"};
  Listened listened;
  guardian::SaverChild child(options_, *trace_, listened);
  const auto before = Clock::now();
  EXPECT_FALSE(child.start());
  const auto after = Clock::now();
  EXPECT_FALSE(child.runs());
  ASSERT_TRUE(child.restart_at());
  EXPECT_GE(*child.restart_at(), before + guardian::kLongestPause);
  EXPECT_LE(*child.restart_at(), after + guardian::kLongestPause);
  EXPECT_EQ(trace_count("start error=\"cannot run " + dir_ + "/no-such-saver: No such file or directory\"\n"), 1u)
      << trace_text();
  EXPECT_FALSE(listened.ended) << "a saver that never ran has no end to tell";
}

}  // namespace
