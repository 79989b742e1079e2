// The guardian's state machine on its own: the transitions PROTOCOL.md
// tables, whole runs of events, and the rule that only the right password
// ends the lock.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "guardian/guardian_state.h"

namespace {

using guardian::Event;
using guardian::State;

constexpr State kStates[] = {State::no_saver, State::starting, State::answering, State::saver_locked,
                             State::hung,     State::unlocked, State::done,      State::session_over};
constexpr Event kEvents[] = {Event::started,  Event::start_failed, Event::heard, Event::locked,
                             Event::unlocked, Event::silent,       Event::ended, Event::display_gone};

std::string named(State from, Event event) {
  return std::string(guardian::state_name(from)) + " + " + std::string(guardian::event_name(event));
}

TEST(GuardianState, TransitionsAsTabled) {
  struct Case {
    State from;
    Event event;
    State to;
  };
  const Case cases[] = {
      {State::no_saver, Event::started, State::starting},
      {State::no_saver, Event::start_failed, State::no_saver},
      {State::no_saver, Event::display_gone, State::session_over},
      {State::starting, Event::heard, State::answering},
      {State::starting, Event::locked, State::saver_locked},
      {State::starting, Event::silent, State::hung},  // the start grace ran out
      {State::starting, Event::ended, State::no_saver},
      {State::starting, Event::unlocked, State::unlocked},
      {State::starting, Event::display_gone, State::starting},  // a running saver keeps the session
      {State::answering, Event::heard, State::answering},
      {State::answering, Event::locked, State::saver_locked},
      {State::answering, Event::silent, State::hung},
      {State::answering, Event::ended, State::no_saver},
      {State::saver_locked, Event::heard, State::saver_locked},
      {State::saver_locked, Event::locked, State::saver_locked},  // locked again, after its window was destroyed
      {State::saver_locked, Event::silent, State::hung},
      {State::saver_locked, Event::ended, State::no_saver},
      {State::saver_locked, Event::unlocked, State::unlocked},
      {State::hung, Event::heard, State::hung},
      {State::hung, Event::silent, State::hung},
      {State::hung, Event::ended, State::no_saver},
      {State::unlocked, Event::locked, State::unlocked},  // no lock again once the password was typed
      {State::unlocked, Event::silent, State::unlocked},
      {State::unlocked, Event::ended, State::done},
      {State::done, Event::started, State::done},
      {State::session_over, Event::started, State::session_over},
  };
  for (const Case &c : cases) EXPECT_EQ(guardian::next_state(c.from, c.event), c.to) << named(c.from, c.event);
}

TEST(GuardianState, RunsOfEvents) {
  struct Run {
    const char *what;
    std::initializer_list<Event> events;
    State end;
  };
  const Run runs[] = {
      {"a saver that locks and is unlocked",
       {Event::started, Event::heard, Event::locked, Event::heard, Event::unlocked, Event::ended},
       State::done},
      {"a locked saver killed, and the next one unlocked",
       {Event::started, Event::locked, Event::ended, Event::started, Event::heard, Event::locked, Event::unlocked,
        Event::ended},
       State::done},
      {"a locked saver that hangs is killed and awaited",
       {Event::started, Event::locked, Event::silent, Event::heard},
       State::hung},
      {"a hung saver's end leaves the guardian to start the next",
       {Event::started, Event::locked, Event::silent, Event::ended},
       State::no_saver},
      {"a saver that cannot start, then the display gone",
       {Event::start_failed, Event::start_failed, Event::display_gone},
       State::session_over},
      {"a saver that ends without a word is started again",
       {Event::started, Event::ended, Event::started},
       State::starting},
  };
  for (const Run &run : runs) {
    State state = State::no_saver;
    for (Event e : run.events) state = guardian::next_state(state, e);
    EXPECT_EQ(state, run.end) << run.what << ": ended in " << guardian::state_name(state);
  }
}

TEST(GuardianState, ASaverThatNeverSpokeWaitsLongerEachTimeUpToTwoSeconds) {
  using std::chrono::milliseconds;
  struct Case {
    int previous_ms;
    bool answered;
    int pause_ms;
  };
  const Case cases[] = {
      {0, false, 100},     {100, false, 200},   {800, false, 1600},
      {1600, false, 2000}, {2000, false, 2000}, {2000, true, 0},  // one that ran comes back at once
      {0, true, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(guardian::restart_pause(milliseconds(c.previous_ms), c.answered), milliseconds(c.pause_ms))
        << "after " << c.previous_ms << " ms, " << (c.answered ? "answered" : "silent");
}

TEST(GuardianState, OnlyTheSaversEndAfterItsUnlockEndsTheLock) {
  for (State s : kStates)
    for (Event e : kEvents) {
      const State next = guardian::next_state(s, e);
      if (next == State::done) {
        EXPECT_TRUE(s == State::done || (s == State::unlocked && e == Event::ended)) << named(s, e);
      }
      if (next == State::unlocked) {
        EXPECT_TRUE(s == State::unlocked || e == Event::unlocked) << named(s, e);
      }
      if (next == State::session_over) {
        EXPECT_TRUE(s == State::session_over || (s == State::no_saver && e == Event::display_gone)) << named(s, e);
      }
    }
}

TEST(GuardianState, SomeoneHoldsTheGrabsInEveryStateBeforeTheUnlock) {
  for (State s : kStates) {
    const bool before_unlock = s != State::unlocked && s != State::done && s != State::session_over;
    const bool held = guardian::guardian_grabs(s) || s == State::saver_locked;
    EXPECT_EQ(held, before_unlock) << guardian::state_name(s);
    EXPECT_FALSE(guardian::guardian_grabs(s) && s == State::saver_locked) << guardian::state_name(s);
    // Silence is watched only in a saver that runs and is not being ended.
    if (guardian::watched_for_silence(s)) {
      EXPECT_TRUE(guardian::saver_runs(s) && s != State::hung) << guardian::state_name(s);
    }
  }
}

}  // namespace
