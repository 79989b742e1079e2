// A player for the tests. It writes every call, with its arguments, to the
// file named by ORVANTA_TEST_PLAYER_LOG, ends each animation after
// ORVANTA_TEST_PLAYER_YIELDS calls of OA_YIELD (default 25), and can spend
// ORVANTA_TEST_PLAYER_YIELD_US microseconds in each. With
// ORVANTA_TEST_PLAYER_HANG_ONCE=FILE the first OA_YIELD of a process, when
// FILE does not exist, makes FILE and never returns, as a player stuck in a
// call would; once FILE exists it plays as usual, so a saver started again
// after the hang plays on. Built once whole and once without each entry
// point (OMIT_<name>).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "player/oa_video.h"

namespace {

struct Config {
  std::FILE *log = nullptr;
  long yields = 25;
  long spend_us = 0;
  const char *hang_once = nullptr;
  Config() {
    if (const char *p = std::getenv("ORVANTA_TEST_PLAYER_LOG"); p && *p) log = std::fopen(p, "a");
    if (const char *y = std::getenv("ORVANTA_TEST_PLAYER_YIELDS"); y && *y) yields = std::atol(y);
    if (const char *s = std::getenv("ORVANTA_TEST_PLAYER_YIELD_US"); s && *s) spend_us = std::atol(s);
    if (const char *h = std::getenv("ORVANTA_TEST_PLAYER_HANG_ONCE"); h && *h) hang_once = h;
  }
  ~Config() {
    if (log) std::fclose(log);
  }
};

Config &config() {
  static Config c;
  return c;
}

long yields_left;

void record(const char *call, const char *arg = nullptr) {
  std::FILE *log = config().log;
  if (!log) return;
  if (arg)
    std::fprintf(log, "%s %s\n", call, arg);
  else
    std::fprintf(log, "%s\n", call);
  std::fflush(log);
}

[[maybe_unused]] void spend() {
  if (config().spend_us <= 0) return;
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(config().spend_us);
  while (std::chrono::steady_clock::now() < until) {
  }
}

[[maybe_unused]] void hang_the_first_time() {
  static bool asked = false;
  if (asked || !config().hang_once) return;
  asked = true;
  // Made and checked in one step: of two copies started together, one hangs.
  int fd = open(config().hang_once, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  close(fd);
  record("OA_YIELD hang");
  for (;;) pause();
}

}  // namespace

extern "C" {

#ifndef OMIT_OA_OPEN
int16_t OA_OPEN(const char *path) {
  record("OA_OPEN", path);
  yields_left = config().yields;
  return 0;
}
#endif
#ifndef OMIT_OA_CLOSE
int16_t OA_CLOSE(void) {
  record("OA_CLOSE");
  return 0;
}
#endif
#ifndef OMIT_OA_PLAY
int16_t OA_PLAY(void) {
  record("OA_PLAY");
  return 0;
}
#endif
#ifndef OMIT_OA_STOP
int16_t OA_STOP(void) {
  record("OA_STOP");
  return 0;
}
#endif
#ifndef OMIT_OA_PAUSE
int16_t OA_PAUSE(void) {
  record("OA_PAUSE");
  return 0;
}
#endif
#ifndef OMIT_OA_AUDIO
int16_t OA_AUDIO(int16_t level) {
  char arg[16];
  std::snprintf(arg, sizeof arg, "%d", level);
  record("OA_AUDIO", arg);
  return 0;
}
#endif
#ifndef OMIT_OA_YIELD
int16_t OA_YIELD(void) {
  hang_the_first_time();
  spend();
  if (--yields_left > 0) return 0;
  record("OA_YIELD end");
  return 1;
}
#endif

}  // extern "C"
