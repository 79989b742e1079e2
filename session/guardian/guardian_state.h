// The guardian's run as one state machine: which saver runs (if any), how
// far it has come, and so who holds the grabs. Everything else the guardian
// keeps (the cover, its connection, the timers) serves the state it is in.
// PROTOCOL.md has the table of states, events and transitions. On Wayland
// (the supervisor) the compositor stands where the holder does: it keeps
// the session locked whenever no saver holds it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace guardian {

enum class State : uint8_t {
  no_saver,      // none runs: the guardian's holder keeps the grabs until the next starts
  starting,      // started, has said nothing yet: the start grace runs
  answering,     // has spoken and beats; the guardian's holder keeps the grabs
  saver_locked,  // took the grabs over and handed its connection
  hung,          // silent too long: the grabs taken back, SIGKILL sent, its end awaited
  unlocked,      // the password was typed: everything let go, its end awaited
  done,          // the saver ended after it unlocked: the guardian ends with its code
  session_over,  // the display cannot be opened again and no saver runs
};

enum class Event : uint8_t {
  started,       // a saver was started
  start_failed,  // one could not be (no socket pair, no fork)
  heard,         // the saver said `beat` or `window`
  locked,        // it said `locked`, and the guardian's holder stands in no one's way
  unlocked,      // it said `unlocked`
  silent,        // it said nothing for too long
  ended,         // its process ended
  display_gone,  // the display could not be opened again
};

// What the event makes of the state; the state itself when the event
// changes nothing there.
constexpr State next_state(State state, Event event) {
  switch (state) {
    case State::no_saver:
      if (event == Event::started) return State::starting;
      if (event == Event::display_gone) return State::session_over;
      return state;
    case State::starting:
    case State::answering:
    case State::saver_locked:
    case State::hung:
      switch (event) {
        case Event::heard:
          return state == State::starting ? State::answering : state;
        case Event::locked:
          return State::saver_locked;
        case Event::unlocked:
          return State::unlocked;
        case Event::silent:
          return state == State::hung ? state : State::hung;
        case Event::ended:
          return State::no_saver;
        default:
          return state;
      }
    case State::unlocked:
      return event == Event::ended ? State::done : state;
    case State::done:
    case State::session_over:
      return state;
  }
  return state;
}

// A saver process runs (it may be ending).
constexpr bool saver_runs(State state) {
  return state == State::starting || state == State::answering || state == State::saver_locked ||
         state == State::hung || state == State::unlocked;
}

// The guardian keeps the grabs itself (asking again while refused).
constexpr bool guardian_grabs(State state) {
  return state == State::no_saver || state == State::starting || state == State::answering || state == State::hung;
}

// The saver is watched for silence.
constexpr bool watched_for_silence(State state) {
  return state == State::starting || state == State::answering || state == State::saver_locked;
}

// A saver that dies before it said anything is started again after a
// growing pause, up to the longest, so that one that cannot start does not
// take the machine's whole time; the screen stays locked meanwhile. One that
// ran is started again at once.
inline constexpr std::chrono::milliseconds kFirstPause{100};
inline constexpr std::chrono::milliseconds kLongestPause{2000};

constexpr std::chrono::milliseconds restart_pause(std::chrono::milliseconds previous, bool answered) {
  if (answered) return std::chrono::milliseconds{0};
  return std::min(kLongestPause, std::max(kFirstPause, previous * 2));
}

constexpr std::string_view state_name(State state) {
  switch (state) {
    case State::no_saver:
      return "no_saver";
    case State::starting:
      return "starting";
    case State::answering:
      return "answering";
    case State::saver_locked:
      return "saver_locked";
    case State::hung:
      return "hung";
    case State::unlocked:
      return "unlocked";
    case State::done:
      return "done";
    case State::session_over:
      return "session_over";
  }
  return "?";
}

constexpr std::string_view event_name(Event event) {
  switch (event) {
    case Event::started:
      return "started";
    case Event::start_failed:
      return "start_failed";
    case Event::heard:
      return "heard";
    case Event::locked:
      return "locked";
    case Event::unlocked:
      return "unlocked";
    case Event::silent:
      return "silent";
    case Event::ended:
      return "ended";
    case Event::display_gone:
      return "display_gone";
  }
  return "?";
}

}  // namespace guardian
