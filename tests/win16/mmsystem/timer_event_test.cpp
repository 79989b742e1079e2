// The multimedia timer's events on the virtual clock: one-shot and
// periodic ones, run from the message functions and ending their waits,
// killed, set and killed from their own callbacks, and refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/headless_system.h"
#include "win16.h"

namespace {

struct Call {
  UINT id;
  uintptr_t user;
  DWORD at;
  bool operator==(const Call &) const = default;
};
std::vector<Call> calls;

void CALLBACK record(UINT id, UINT message, uintptr_t user, uintptr_t dw1, uintptr_t dw2) {
  EXPECT_EQ(message, 0u);
  EXPECT_EQ(dw1, 0u);
  EXPECT_EQ(dw2, 0u);
  calls.push_back({id, user, timeGetTime()});
}

void CALLBACK record_and_post(UINT id, UINT message, uintptr_t user, uintptr_t dw1, uintptr_t dw2) {
  record(id, message, user, dw1, dw2);
  PostMessage(0, WM_USER, id, 0);
}

class TimerEventTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    calls.clear();
    script("wait 100000\n");
  }
  // Moves the clock on, then makes one message call that takes nothing.
  void advance_to(uint64_t ms) {
    backend().wait(ms);
    MSG m;
    PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
  }
};

TEST_F(TimerEventTest, AOneShotEventRunsOnceAtTheFirstMessageCallFromItsTime) {
  const UINT id = timeSetEvent(30, 5, record, 77, TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  advance_to(29);
  EXPECT_TRUE(calls.empty()) << "before its time";
  backend().wait(30);
  EXPECT_EQ(timeGetTime(), 30u);
  EXPECT_TRUE(calls.empty()) << "its time has come, but no message call";
  advance_to(31);
  EXPECT_EQ(calls, (std::vector<Call>{{id, 77, 31}}));
  advance_to(1000);
  EXPECT_EQ(calls.size(), 1u) << "once";
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO) << "gone once it has run";
  const UINT next = timeSetEvent(10, 0, record, 0, TIME_ONESHOT);
  EXPECT_NE(next, 0u);
  EXPECT_NE(next, id) << "an id that has just run is not at once another event's";
  EXPECT_EQ(timeKillEvent(next), TIMERR_NOERROR);
}

TEST_F(TimerEventTest, APeriodicEventKeepsItsBeatAndALateCallRunsItOnce) {
  const UINT id = timeSetEvent(20, 0, record, 1, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  struct Step {
    uint64_t at;
    size_t calls;  // after the message call at `at`
  } steps[] = {{19, 0},
               {20, 1},
               {39, 1},
               {40, 2},
               // 60, 80 and 100 missed: one call, and the beat goes on at 120.
               {105, 3},
               {119, 3},
               {120, 4},
               {140, 5}};
  for (const Step &s : steps) {
    advance_to(s.at);
    EXPECT_EQ(calls.size(), s.calls) << "at " << s.at;
  }
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  advance_to(500);
  EXPECT_EQ(calls.size(), 5u) << "killed";
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO) << "killed already";
}

TEST_F(TimerEventTest, AWaitForMessagesEndsAtAnEventsTimeAndRunsIt) {
  // With no message and no window timer, the waits end for the events:
  // the first only runs, the second posts the message the wait returns with.
  struct Case {
    const char *how;
    void (*wait)();
  } cases[] = {{"GetMessage",
                [] {
                  MSG m;
                  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
                  EXPECT_EQ(m.message, UINT(WM_USER));
                }},
               {"WaitMessage", [] {
                  WaitMessage();
                  MSG m;
                  EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
                  EXPECT_EQ(m.message, UINT(WM_USER));
                }}};
  for (const Case &c : cases) {
    calls.clear();
    const DWORD start = timeGetTime();
    const UINT first = timeSetEvent(70, 0, record, 1, TIME_ONESHOT);
    const UINT second = timeSetEvent(90, 0, record_and_post, 2, TIME_ONESHOT);
    c.wait();
    EXPECT_EQ(calls, (std::vector<Call>{{first, 1, start + 70}, {second, 2, start + 90}})) << c.how;
    EXPECT_EQ(timeGetTime(), start + 90) << c.how;
  }
}

TEST_F(TimerEventTest, AWaitEndsForAnEventByItsResolutionAndWhatEndsItSoonerRunsIt) {
  // An event due in 30 ms and a window timer's tick in 50: the event runs
  // in the wait for the tick, when the wait ends for it at the latest its
  // resolution allows, or with the tick.
  struct Case {
    UINT resolution;
    DWORD runs_at;  // after the start
  } cases[] = {{0, 30}, {10, 40}, {19, 49}, {20, 50}, {60, 50}};
  for (const Case &c : cases) {
    calls.clear();
    const DWORD start = timeGetTime();
    const UINT timer = SetTimer(0, 0, 50, [](HWND, UINT, UINT, DWORD) {});
    ASSERT_NE(timer, 0u);
    const UINT id = timeSetEvent(30, c.resolution, record, 0, TIME_ONESHOT);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_TIMER)) << "resolution " << c.resolution;
    EXPECT_EQ(m.time, start + 50) << "resolution " << c.resolution;
    EXPECT_EQ(calls, (std::vector<Call>{{id, 0, start + c.runs_at}})) << "resolution " << c.resolution;
    KillTimer(0, timer);
  }
}

UINT killed_by_callback;
UINT set_by_callback;

void CALLBACK kill_other_and_set_one(UINT id, UINT message, uintptr_t user, uintptr_t dw1, uintptr_t dw2) {
  record(id, message, user, dw1, dw2);
  EXPECT_EQ(timeKillEvent(killed_by_callback), TIMERR_NOERROR);
  set_by_callback = timeSetEvent(5, 0, record, 3, TIME_ONESHOT);
}

void CALLBACK kill_itself(UINT id, UINT message, uintptr_t user, uintptr_t dw1, uintptr_t dw2) {
  record(id, message, user, dw1, dw2);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

void CALLBACK pump_messages(UINT id, UINT message, uintptr_t user, uintptr_t dw1, uintptr_t dw2) {
  record(id, message, user, dw1, dw2);
  MSG m;
  PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
}

TEST_F(TimerEventTest, CallbacksMaySetKillAndPumpWithoutAnEventRunningTwice) {
  const UINT first = timeSetEvent(10, 0, kill_other_and_set_one, 1, TIME_ONESHOT);
  killed_by_callback = timeSetEvent(10, 0, record, 2, TIME_ONESHOT);
  const UINT periodic = timeSetEvent(10, 0, kill_itself, 4, TIME_PERIODIC);
  const UINT pumping = timeSetEvent(10, 0, pump_messages, 5, TIME_PERIODIC);
  advance_to(10);
  EXPECT_EQ(calls, (std::vector<Call>{{first, 1, 10}, {periodic, 4, 10}, {pumping, 5, 10}}))
      << "the one killed by the first does not run, nor anything twice from the nested message call";
  advance_to(15);
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.back(), (Call{set_by_callback, 3, 15})) << "the event the first set";
  advance_to(20);
  EXPECT_EQ(calls.size(), 5u) << "the periodic one that killed itself is gone";
  EXPECT_EQ(calls.back().id, pumping);
  timeKillEvent(pumping);
}

TEST_F(TimerEventTest, WhatCannotBeSetOrKilledFails) {
  struct Case {
    const char *what;
    UINT delay;
    LPTIMECALLBACK callback;
    UINT flags;
  } cases[] = {{"no delay", 0, record, TIME_ONESHOT},
               {"no callback", 10, nullptr, TIME_PERIODIC},
               {"unknown flags", 10, record, 2},
               {"a callback flag beside the kind", 10, record, TIME_PERIODIC | 0x0010}};
  for (const Case &c : cases) EXPECT_EQ(timeSetEvent(c.delay, 0, c.callback, 0, c.flags), 0u) << c.what;
  EXPECT_NE(timeSetEvent(65535, 0, record, 0, TIME_ONESHOT), 0u) << "the longest delay";

  // All 16 events taken, one of them by the longest delay above.
  std::vector<UINT> ids;
  for (int i = 0; i < 15; ++i) ids.push_back(timeSetEvent(50, 0, record, 0, TIME_PERIODIC));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0) << "16 events";
  EXPECT_EQ(timeSetEvent(10, 0, record, 0, TIME_ONESHOT), 0u) << "a 17th";
  EXPECT_EQ(timeKillEvent(ids[3]), TIMERR_NOERROR);
  EXPECT_NE(timeSetEvent(10, 0, record, 0, TIME_ONESHOT), 0u) << "one killed makes room";

  for (UINT id : {UINT(0), UINT(0xFFFF), ids[3]}) EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO) << "id " << id;

  TIMECAPS caps{};
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 65535u);
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO) << "too small";
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO) << "nowhere to write";
}

}  // namespace
