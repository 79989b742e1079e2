// The queue's order, filters, timers and hooks.
#include <gtest/gtest.h>

#include "support/headless_system.h"
#include "support/pump.h"
#include "support/recorder.h"

namespace {

class MessageQueueTest : public test::HeadlessSystemTest {
 protected:
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    test::register_recorder();
    a = test::make_recorder("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    b = test::make_recorder("B", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    test::pump_messages();  // the first paints
  }
  // Moves the virtual clock to `ms` without handing out any message.
  void advance_to(uint64_t ms) {
    script("wait 100000\n");
    backend().wait(ms);
  }
  HWND a = 0, b = 0;
};

TEST_F(MessageQueueTest, PostedBeforePaintBeforeTimer) {
  SetTimer(a, 1, 10, nullptr);
  advance_to(20);
  InvalidateRect(a, nullptr, TRUE);
  PostMessage(b, WM_USER, 7, 0);
  MSG m;
  std::vector<UINT> order;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageQueueTest, FiltersByWindowAndRangeAndNoRemoveLeavesTheMessage) {
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  MSG m;
  struct Case {
    HWND hwnd;
    UINT first, last, flags;
    bool found;
    UINT msg;
  } cases[] = {
      {b, 0, 0, PM_NOREMOVE, true, WM_USER + 2},
      {b, 0, 0, PM_NOREMOVE, true, WM_USER + 2},  // still there
      {0, WM_USER + 3, WM_USER + 3, PM_REMOVE, true, WM_USER + 3},
      {a, WM_USER + 3, WM_USER + 3, PM_REMOVE, false, 0},
      {a, 0, 0, PM_REMOVE, true, WM_USER + 1},
      {a, 0, 0, PM_REMOVE, false, 0},
      {0, 0, 0, PM_REMOVE, true, WM_USER + 2},
  };
  int i = 0;
  for (const auto &c : cases) {
    BOOL got = PeekMessage(&m, c.hwnd, c.first, c.last, c.flags);
    EXPECT_EQ(got != 0, c.found) << "case " << i;
    if (got && c.found) {
      EXPECT_EQ(m.message, c.msg) << "case " << i;
    }
    ++i;
  }
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  PostMessage(a, WM_USER, 0, 0);
  PostQuitMessage(5);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 5);
}

TEST_F(MessageQueueTest, ALateTimerGivesOneTickNotAPile) {
  ASSERT_EQ(SetTimer(a, 123, 50, nullptr), 123);
  advance_to(500);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 123);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(MessageQueueTest, TimersTickOnTheVirtualClock) {
  SetTimer(a, 123, 50, nullptr);
  script("wait 500\n");
  int ticks = 0;
  MSG m;
  try {
    while (GetMessage(&m, 0, 0, 0)) {
      if (m.message == WM_TIMER) ++ticks;
      DispatchMessage(&m);
    }
  } catch (const test::RunEnded &e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(GetTickCount(), 500u);
  EXPECT_NE(trace_text().find("run ended="), std::string::npos);
}

TEST_F(MessageQueueTest, TimerLimitAndKill) {
  std::vector<UINT> ids;
  for (UINT i = 1; i <= 16; ++i) ASSERT_TRUE(SetTimer(a, i, 100, nullptr)) << i;
  EXPECT_EQ(SetTimer(a, 17, 100, nullptr), 0) << "Windows 3.1 had 16 timers";
  EXPECT_TRUE(SetTimer(a, 3, 10, nullptr)) << "resetting a timer takes no new one";
  EXPECT_TRUE(KillTimer(a, 3));
  EXPECT_FALSE(KillTimer(a, 3));
  EXPECT_TRUE(SetTimer(b, 1, 100, nullptr));
  std::string t = trace_text();
  EXPECT_NE(t.find("timer set id=1 ms=100"), std::string::npos);
  EXPECT_NE(t.find("timer kill id=3"), std::string::npos);
}

std::vector<std::string> hook_log;
HOOKPROC next_of_first = nullptr;
HOOKPROC next_of_second = nullptr;

LRESULT CALLBACK FirstHook(int code, WPARAM wParam, LPARAM lParam) {
  hook_log.push_back("first " + std::to_string(code));
  return DefHookProc(code, wParam, lParam, &next_of_first);
}

LRESULT CALLBACK SecondHook(int code, WPARAM wParam, LPARAM lParam) {
  auto *msg = reinterpret_cast<MSG *>(lParam);
  hook_log.push_back("second " + std::to_string(code));
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) return 1;  // eaten
  return DefHookProc(code, wParam, lParam, &next_of_second);
}

TEST_F(MessageQueueTest, MessageFilterHooksChainAndCanEatAMessage) {
  hook_log.clear();
  next_of_first = SetWindowsHook(WH_MSGFILTER, FirstHook);
  next_of_second = SetWindowsHook(WH_MSGFILTER, SecondHook);
  EXPECT_EQ(next_of_first, nullptr);
  EXPECT_EQ(next_of_second, FirstHook);
  MSG f1{a, WM_KEYDOWN, VK_F1, 0, 0, {}};
  MSG other{a, WM_KEYDOWN, VK_F2, 0, 0, {}};
  EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
  EXPECT_FALSE(CallMsgFilter(&other, MSGF_MESSAGEBOX));
  EXPECT_EQ(hook_log, (std::vector<std::string>{"second 0", "second 1", "first 1"}));
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, SecondHook));
  hook_log.clear();
  CallMsgFilter(&other, MSGF_DIALOGBOX);
  EXPECT_EQ(hook_log, (std::vector<std::string>{"first 0"}));
  UnhookWindowsHook(WH_MSGFILTER, FirstHook);
}

TEST_F(MessageQueueTest, RegisteredMessagesAreSharedByName) {
  UINT m1 = RegisterWindowMessage("Screen Saver.Orvanta");
  EXPECT_GE(m1, 0xC000);
  EXPECT_EQ(RegisterWindowMessage("screen saver.orvanta"), m1);
  EXPECT_NE(RegisterWindowMessage("Other"), m1);
  EXPECT_EQ(RegisterWindowMessage(""), 0);
}

TEST_F(MessageQueueTest, PostingToAWindowThatIsGoneFails) {
  HWND c = test::make_recorder("C", WS_POPUP, 0, 0, 1, 1);
  PostMessage(c, WM_USER, 0, 0);
  DestroyWindow(c);
  EXPECT_FALSE(PostMessage(c, WM_USER, 0, 0));
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE)) << "a dead window's messages are dropped";
}

}  // namespace
