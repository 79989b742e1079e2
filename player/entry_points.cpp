// OA_VIDEO.DLL's exports. The saver passes no window: the picture goes on
// the active window, which is the saver's, and takes no input from it.
#include "player/oa_video.h"
#include "player/player.h"

namespace {
player::Player &the_player() {
  static player::Player p;
  return p;
}
}  // namespace

extern "C" {

int16_t OA_OPEN(const char *path) {
  the_player().open(path);
  return 0;
}

int16_t OA_CLOSE(void) {
  the_player().close();
  return 0;
}

int16_t OA_PLAY(void) {
  the_player().play();
  return 0;
}

int16_t OA_STOP(void) {
  the_player().stop();
  return 0;
}

int16_t OA_PAUSE(void) {
  the_player().pause();
  return 0;
}

int16_t OA_AUDIO(int16_t level) {
  the_player().set_level(level);
  return 0;
}

int16_t OA_YIELD(void) { return the_player().yield() ? 1 : 0; }

}  // extern "C"
