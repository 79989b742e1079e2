// A sound device that cannot be opened is tried once in a run: the program
// plays on silently, and no later sound, of the same format or another,
// asks the sound library again. The back-end's trace line for a failed
// try is what counts the tries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/table.h"

namespace win16::backend {
namespace {

class TraceHost : public Host {
 public:
  void trace(std::string_view event, std::string_view detail) override {
    if (event == "sound device") lines.push_back(std::string(detail));
  }
  PixelView screen() override { return {image_.pixels.data(), image_.width, image_.height, image_.width}; }
  void frame_buffer_going() override {}
  std::vector<std::string> lines;

 private:
  Image image_;
};

std::string joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const std::string &l : lines) all += l + "\n";
  return all;
}

TEST(SdlSoundTest, ADeviceThatCannotOpenIsTriedOnceAndTheProgramPlaysOnSilently) {
  struct Case {
    const char *name;
    const char *driver;
    bool opens;
  } cases[] = {
      // The disk driver starts, and its device opens a file, here in a
      // folder that is not there: as a machine without a sound card, whose
      // driver loads but finds no device.
      {"a device that does not open", "disk", false},
      {"a sound driver that does not start", "no-such-driver", false},
      {"a device that opens", "dummy", true},
  };
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent/orvanta-test/sound.raw", 1);
  const std::vector<uint8_t> pcm(2048, 0x80);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    auto made = create("sdl", {});
    ASSERT_TRUE(made) << made.error();
    TraceHost host;
    made.value()->attach(host);
    SoundDriver *sound = made.value()->sound();
    ASSERT_TRUE(sound) << "the desktop back-end offers sound, whatever its device";
    // Played again and again, paused, stopped, and in another format.
    for (int i = 0; i < 5; ++i) sound->sound_play({11025, 1, 8}, pcm);
    sound->sound_pause(true);
    sound->sound_pause(false);
    sound->sound_stop();
    for (int i = 0; i < 5; ++i) sound->sound_play({22050, 2, 16}, pcm);
    made.value().reset();
    if (c.opens) {
      EXPECT_TRUE(host.lines.empty()) << joined(host.lines);
    } else {
      ASSERT_EQ(host.lines.size(), 1u) << "one try, one line:\n" << joined(host.lines);
      EXPECT_NE(host.lines[0].find("; not tried again in this run"), std::string::npos) << host.lines[0];
    }
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace win16::backend
