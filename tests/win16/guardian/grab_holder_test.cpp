// The connection that holds the grabs between savers.
#include <gtest/gtest.h>

#include <string>

// After gtest: Xlib's macros would break it.
#include "guardian/grab_holder.h"
#include "support/x_session.h"

namespace guardian {
namespace {

TEST(GrabHolderTest, HoldsBothGrabsUntilASaverClosesIt) {
  std::string why;
  auto x = test::XSession::start(why);
  if (!x) GTEST_SKIP() << why;
  Display *d = x->display();
  auto holder = GrabHolder::open(x->display_name());
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->take(DefaultRootWindow(d), None, None).both());
  EXPECT_EQ(x->try_grab_keyboard(), AlreadyGrabbed);
  XKillClient(d, holder->resource());
  XSync(d, False);
  EXPECT_FALSE(holder->alive());
  EXPECT_EQ(x->try_grab_keyboard(), GrabSuccess);
}

// A saver may close the holder just as the guardian asks for the grabs
// again; Xlib then answers GrabSuccess for grabs it never got.
TEST(GrabHolderTest, GrabsAskedForOnAClosedHolderAreNotHeld) {
  std::string why;
  auto x = test::XSession::start(why);
  if (!x) GTEST_SKIP() << why;
  Display *d = x->display();
  auto holder = GrabHolder::open(x->display_name());
  ASSERT_TRUE(holder);
  XKillClient(d, holder->resource());
  XSync(d, False);
  const GrabState &state = holder->take(DefaultRootWindow(d), None, None);
  EXPECT_NE(state.keyboard, GrabSuccess);
  EXPECT_NE(state.pointer, GrabSuccess);
  EXPECT_FALSE(holder->holds_any());
}

}  // namespace
}  // namespace guardian
