/*
 * Checks the DOS time calls against a backend clock set by the test and against the host's time
 * zone. Because the zone is an environment variable of the whole process, TimeZone changes it for
 * one scope and puts it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "support/headless_system.h"
#include "win16.h"

namespace {

// Sets TZ for as long as it lives.
class TimeZone {
 public:
  explicit TimeZone(const char *tz) {
    // The value is copied, since setenv may invalidate the pointer from getenv. had_ tells a TZ
    // that was empty from one that was not set.
    if (const char *old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

using ClockTest = test::HeadlessSystemTest;

TEST_F(ClockTest, TheTimeFollowsTheMachinesClock) {
  backend().set_start_time(std::chrono::system_clock::from_time_t(770000000));
  int32_t stored = 0;
  EXPECT_EQ(dos_time(&stored), 770000000);
  EXPECT_EQ(stored, 770000000);
  EXPECT_EQ(dos_time(nullptr), 770000000);
}

TEST_F(ClockTest, LocalTimeFollowsTheHostsTimeZone) {
  // Months count from 0 and Sunday is weekday 0. 770000000 is Friday 27 May 1994, 00:53:20 UTC;
  // New York in summer time is four hours behind, so Thursday the 26th, 20:53:20. In TZ the sign
  // is reversed: JST-9 lies nine hours ahead.
  struct Case {
    const char *tz;
    int32_t time;
    int year, mon, mday, hour, min, sec, wday, isdst;
  } cases[] = {
      {"UTC0", 0, 70, 0, 1, 0, 0, 0, 4, 0},
      {"UTC0", 770000000, 94, 4, 27, 0, 53, 20, 5, 0},
      {"EST5EDT,M3.2.0,M11.1.0", 770000000, 94, 4, 26, 20, 53, 20, 4, 1},
      {"JST-9", 770000000, 94, 4, 27, 9, 53, 20, 5, 0},
  };
  for (const auto &c : cases) {
    TimeZone zone(c.tz);
    dos_tm *tm = dos_localtime(&c.time);
    ASSERT_NE(tm, nullptr) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_year, c.year) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_mon, c.mon) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_mday, c.mday) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_hour, c.hour) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_min, c.min) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_sec, c.sec) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_wday, c.wday) << c.tz << " " << c.time;
    EXPECT_EQ(tm->tm_isdst, c.isdst) << c.tz << " " << c.time;
  }
}

TEST_F(ClockTest, ATimeBefore1970HasNoLocalTime) {
  // One second before 1970 is already refused, just as a null pointer is.
  int32_t before = -1;
  EXPECT_EQ(dos_localtime(&before), nullptr);
  EXPECT_EQ(dos_localtime(nullptr), nullptr);
}

}  // namespace
