// The player's seven entry points on a headless system, loaded as the
// saver loads it: the picture on the active window, the frames by the
// clock, and the sound the back-end is handed.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>

#include "player/format/oa_writer.h"
#include "support/headless_system.h"
#include "win16.h"

namespace {

struct Entries {
  void *module = nullptr;
  int16_t (*open)(const char *) = nullptr;
  int16_t (*close)() = nullptr;
  int16_t (*play)() = nullptr;
  int16_t (*stop)() = nullptr;
  int16_t (*pause)() = nullptr;
  int16_t (*audio)(int16_t) = nullptr;
  int16_t (*yield)() = nullptr;
};

class EntryPointsTest : public test::HeadlessSystemTest {
 protected:
  void prepare_prefix(const std::string &prefix) override {
    std::filesystem::create_directories(prefix + "/drive_c");
    drive_c = prefix + "/drive_c";
  }
  void SetUp() override {
    HeadlessSystemTest::SetUp();
    p.module = dlopen(ORVANTA_PLAYER, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(p.module, nullptr) << dlerror();
    auto bind = [&](auto &slot, const char *name) {
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(p.module, name));
      ASSERT_NE(slot, nullptr) << name;
    };
    bind(p.open, "OA_OPEN");
    bind(p.close, "OA_CLOSE");
    bind(p.play, "OA_PLAY");
    bind(p.stop, "OA_STOP");
    bind(p.pause, "OA_PAUSE");
    bind(p.audio, "OA_AUDIO");
    bind(p.yield, "OA_YIELD");
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Black";
    RegisterClass(&wc);
    window = CreateWindow("Black", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, 0, 0, 0, nullptr);
    SetActiveWindow(window);
    UpdateWindow(window);
    script("wait 1000000\n");
  }
  void TearDown() override {
    if (p.close) p.close();
    p.audio(128);
    dlclose(p.module);
    HeadlessSystemTest::TearDown();
  }
  void write(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::ofstream(drive_c + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Moves the clock on and lets the system run what became due.
  void advance_to(uint64_t ms) {
    backend().wait(ms);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  // Moves the clock on and makes one message call that takes nothing: what
  // fell due runs, and no paint.
  void make_due(uint64_t ms) {
    backend().wait(ms);
    MSG m;
    PeekMessage(&m, 0, WM_USER, WM_USER, PM_NOREMOVE);
  }
  COLORREF centre() {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, 512, 384);
    ReleaseDC(window, dc);
    return c;
  }

  Entries p;
  HWND window = 0;
  std::string drive_c;
};

// Frames of one colour each, 100 ms apart; entry i + 1 is colours[i].
std::vector<uint8_t> animation(const std::vector<oa::Rgb> &colours, bool sound) {
  oa::Writer w(32, 24, 10, 1, sound ? oa::Sound{8000, 1, 16} : oa::Sound{});
  oa::Palette palette{};
  for (size_t i = 0; i < colours.size(); ++i) palette[i + 1] = colours[i];
  std::vector<uint8_t> pcm;
  for (int i = 0; i < 800; ++i) {
    int16_t v = (i / 8) % 2 ? 16000 : -16000;
    pcm.push_back(uint8_t(v & 0xFF));
    pcm.push_back(uint8_t((v >> 8) & 0xFF));
  }
  for (size_t i = 0; i < colours.size(); ++i) w.add(std::vector<uint8_t>(32 * 24, uint8_t(i + 1)), palette, 100, pcm);
  return w.finish();
}

int peak(const std::vector<uint8_t> &pcm) {
  int best = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2)
    best = std::max(best, std::abs(int(int16_t(pcm[i] | (pcm[i + 1] << 8)))));
  return best;
}

TEST_F(EntryPointsTest, FramesComeByTheClockAndTheEndAfterTheLast) {
  write("RGB.OA", animation({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, false));
  p.open("C:\\RGB.OA");
  EXPECT_EQ(p.yield(), 0) << "opened, not yet playing";
  p.play();
  EXPECT_EQ(centre(), RGB(255, 0, 0)) << "the first frame shows at play";
  advance_to(99);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(255, 0, 0));
  advance_to(100);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(0, 255, 0));
  // A yield that comes late shows the frame then due, skipping the one between.
  advance_to(299);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(0, 0, 255));
  advance_to(300);
  EXPECT_EQ(p.yield(), 1) << "after the last frame's time";
  EXPECT_EQ(p.yield(), 1);
}

TEST_F(EntryPointsTest, WhatCannotBePlayedEndsAtTheFirstYield) {
  write("JUNK.OA", std::vector<uint8_t>(4000, 'x'));
  std::string long_path = "C:\\" + std::string(130, 'A');
  for (const char *path : {"C:\\MISSING.OA", "C:\\JUNK.OA", "C:\\", long_path.c_str(), "Q:\\NODRIVE.OA"}) {
    p.open(path);
    p.play();
    EXPECT_EQ(p.yield(), 1) << path;
  }
  EXPECT_EQ(p.yield(), 1);
  EXPECT_EQ(p.open(nullptr), 0);
  EXPECT_EQ(p.yield(), 1) << "no path";
}

TEST_F(EntryPointsTest, PauseHoldsThePictureAndTheClockAndPlayGoesOn) {
  write("RGB.OA", animation({{255, 0, 0}, {0, 255, 0}}, true));
  p.open("C:\\RGB.OA");
  p.play();
  advance_to(50);
  p.yield();
  p.pause();
  advance_to(1000);
  EXPECT_EQ(p.yield(), 0) << "paused: not ended";
  EXPECT_EQ(centre(), RGB(255, 0, 0));
  EXPECT_EQ(backend().sound_events(), (std::vector<std::string>{"pause"}));
  p.play();
  advance_to(1049);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(255, 0, 0));
  advance_to(1050);
  p.yield();
  EXPECT_EQ(centre(), RGB(0, 255, 0)) << "the second frame 50 ms after play again";
  advance_to(1150);
  EXPECT_EQ(p.yield(), 1);
}

TEST_F(EntryPointsTest, YieldsLookAtTheClockOnlyOnceSomethingHasFallenDue) {
  // The saver yields thousands of times between its message calls: those
  // with nothing due read no clock, whatever the state, and the next frame
  // still shows at the first yield after a message call from its time.
  write("RGB.OA", animation({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, true));
  p.open("C:\\RGB.OA");
  p.yield();
  auto reads_of_yields = [&] {
    const uint64_t before = backend().clock_reads();
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(p.yield(), 0);
    return backend().clock_reads() - before;
  };
  EXPECT_EQ(reads_of_yields(), 0u) << "opened, not yet playing";
  p.play();
  p.yield();
  EXPECT_EQ(reads_of_yields(), 0u) << "playing, the first frame shown";
  advance_to(99);
  EXPECT_EQ(reads_of_yields(), 0u) << "a message call before the next frame's time";
  EXPECT_EQ(centre(), RGB(255, 0, 0));
  advance_to(100);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(0, 255, 0)) << "at the first yield after a message call from its time";
  EXPECT_EQ(reads_of_yields(), 0u) << "the second frame shown";
  p.pause();
  advance_to(1000);
  EXPECT_EQ(reads_of_yields(), 0u) << "paused";
  p.play();
  advance_to(1099);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(0, 255, 0));
  advance_to(1100);
  EXPECT_EQ(p.yield(), 0);
  EXPECT_EQ(centre(), RGB(0, 0, 255)) << "the third frame 100 ms after play again";
  p.stop();
  advance_to(2000);
  EXPECT_EQ(p.yield(), 1) << "stopped";
}

// Every timer event the system has left, taken.
std::vector<UINT> take_all_timer_events() {
  std::vector<UINT> taken;
  for (UINT id; (id = timeSetEvent(
                     60000, 0, [](UINT, UINT, uintptr_t, uintptr_t, uintptr_t) {}, 0, TIME_ONESHOT));)
    taken.push_back(id);
  return taken;
}

TEST_F(EntryPointsTest, PauseStopCloseAndOpenLetGoOfThePlayersTimerEvent) {
  write("RGB.OA", animation({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, false));
  struct Case {
    const char *call;
    std::function<void()> make;
  } cases[] = {{"OA_PAUSE", [&] { p.pause(); }},
               {"OA_STOP", [&] { p.stop(); }},
               {"OA_CLOSE", [&] { p.close(); }},
               {"OA_OPEN", [&] { p.open("C:\\MISSING.OA"); }}};
  for (const Case &c : cases) {
    p.open("C:\\RGB.OA");
    p.play();
    p.yield();
    c.make();
    const std::vector<UINT> taken = take_all_timer_events();
    EXPECT_EQ(taken.size(), 16u) << c.call << " left the player's event set";
    for (UINT id : taken) timeKillEvent(id);
  }
}

TEST_F(EntryPointsTest, ALongFramesSoundIsFedToItsEndAndFramesComeWithoutTimerEvents) {
  // One frame of four seconds whose sound fills twenty of the player's
  // buffers: it is fed as they finish, a yield after each message call;
  // then, with every timer event of the system taken, the frames still
  // come by the clock.
  oa::Writer w(32, 24, 10, 1, oa::Sound{8000, 1, 16});
  oa::Palette palette{};
  palette[1] = {255, 255, 0};
  std::vector<uint8_t> pcm(4 * 8000 * 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 13);
  w.add(std::vector<uint8_t>(32 * 24, 1), palette, 4000, pcm);
  write("LONG.OA", w.finish());
  size_t before = backend().played_sound().size();
  p.open("C:\\LONG.OA");
  p.play();
  const uint64_t start = backend().now_ms();
  for (uint64_t t = 50; t < 4000; t += 50) {
    advance_to(start + t);
    ASSERT_EQ(p.yield(), 0) << "at " << t << " ms";
  }
  size_t fed = 0;
  const auto &played = backend().played_sound();
  for (size_t i = before; i < played.size(); ++i) fed += played[i].bytes;
  EXPECT_EQ(fed, pcm.size()) << "the whole sound";
  advance_to(start + 4000);
  EXPECT_EQ(p.yield(), 1);

  const std::vector<UINT> taken = take_all_timer_events();
  ASSERT_FALSE(taken.empty());
  write("RGB.OA", animation({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, false));
  p.open("C:\\RGB.OA");
  p.play();
  const uint64_t second = backend().now_ms();
  for (uint64_t t : {100, 200}) {
    advance_to(second + t);
    EXPECT_EQ(p.yield(), 0);
  }
  EXPECT_EQ(centre(), RGB(0, 0, 255)) << "the third frame, with no timer event to be had";
  advance_to(second + 300);
  EXPECT_EQ(p.yield(), 1);
  for (UINT id : taken) timeKillEvent(id);
}

TEST_F(EntryPointsTest, StopAndCloseEndPictureAndSoundAtOnce) {
  write("RGB.OA", animation({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, true));
  p.open("C:\\RGB.OA");
  p.play();
  p.stop();
  EXPECT_EQ(p.yield(), 1);
  EXPECT_EQ(backend().sound_events(), (std::vector<std::string>{"stop"}));
  p.open("C:\\RGB.OA");
  p.play();
  advance_to(120);
  p.yield();
  p.close();
  EXPECT_EQ(p.yield(), 1);
  EXPECT_EQ(backend().sound_events(), (std::vector<std::string>{"stop", "stop"}));
  EXPECT_EQ(centre(), RGB(0, 0, 0)) << "the picture's place is black again";
  HWAVEOUT h = 0;
  PCMWAVEFORMAT f{{WAVE_FORMAT_PCM, 1, 8000, 8000, 1}, 8};
  EXPECT_EQ(waveOutOpen(&h, 0, &f.wf, 0, 0, 0), MMSYSERR_NOERROR) << "the player let go of the wave output";
  waveOutClose(h);
}

// The picture's pixel at picture column x, row y, on the window: a 32 by
// 24 picture fills the 1024 by 768 window at a scale of 32.
COLORREF picture_pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF c = GetPixel(dc, x * 32 + 16, y * 32 + 16);
  ReleaseDC(window, dc);
  return c;
}

TEST_F(EntryPointsTest, EveryFrameShowsWholeWhateverRowsItChanged) {
  // Deltas that each change one band of rows, and one that changes the
  // palette alone: after each, every row shows what the frame holds.
  oa::Writer w(32, 24, 10, 1);
  w.key_interval = 1000;
  oa::Palette first{}, second{};
  for (int i = 0; i < 256; ++i) {
    first[i] = {uint8_t(i * 40), uint8_t(255 - i * 40), 7};
    second[i] = {9, uint8_t(i * 30), uint8_t(i * 50)};
  }
  struct Step {
    const char *what;
    int band;  // rows band * 4 to band * 4 + 3 take the index band + 2; -1: none
    const oa::Palette *palette;
  } steps[] = {{"the key frame", -1, &first},
               {"a delta of the top rows", 0, &first},
               {"a delta of the middle rows", 3, &first},
               {"a palette change alone", -1, &second},
               {"a delta of the bottom rows", 5, &second}};
  std::vector<uint8_t> pixels(32 * 24, 1);
  std::vector<std::vector<uint8_t>> shown;
  for (const Step &s : steps) {
    if (s.band >= 0) std::fill(pixels.begin() + s.band * 4 * 32, pixels.begin() + (s.band + 1) * 4 * 32, s.band + 2);
    w.add(pixels, *s.palette, 100);
    shown.push_back(pixels);
  }
  write("BANDS.OA", w.finish());
  p.open("C:\\BANDS.OA");
  p.play();
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (i > 0) advance_to(100 * i);
    p.yield();
    for (int y = 0; y < 24; ++y)
      for (int x : {0, 17, 31}) {
        const oa::Rgb c = (*steps[i].palette)[shown[i][y * 32 + x]];
        ASSERT_EQ(picture_pixel(window, x, y), RGB(c.r, c.g, c.b))
            << steps[i].what << ": column " << x << ", row " << y;
      }
  }
}

TEST_F(EntryPointsTest, ADeltaFrameDrawsWhatItChangedAndNoMore) {
  // A red key frame, then a delta that turns columns 3 to 6 of row 2 and
  // columns 5 to 9 of row 20 green. Before the delta shows, rows 2, 10
  // and 20 are painted blue on the window: the delta draws over what it
  // changed, and what lies outside its rows and columns is not drawn again.
  oa::Writer w(32, 24, 10, 1);
  w.key_interval = 1000;
  oa::Palette palette{};
  palette[1] = {255, 0, 0};
  palette[2] = {0, 255, 0};
  std::vector<uint8_t> pixels(32 * 24, 1);
  w.add(pixels, palette, 100);
  std::fill(pixels.begin() + 2 * 32 + 3, pixels.begin() + 2 * 32 + 7, 2);
  std::fill(pixels.begin() + 20 * 32 + 5, pixels.begin() + 20 * 32 + 10, 2);
  w.add(pixels, palette, 100);
  write("TWOROWS.OA", w.finish());
  p.open("C:\\TWOROWS.OA");
  p.play();
  HDC dc = GetDC(window);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  for (int row : {2, 10, 20}) {
    RECT r{0, int16_t(row * 32), 1024, int16_t(row * 32 + 32)};
    FillRect(dc, &r, brush);
  }
  DeleteObject(brush);
  ReleaseDC(window, dc);
  advance_to(100);
  p.yield();
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  struct Pixel {
    int x, y;
    COLORREF shows;
  } expected[] = {{0, 0, red},    {31, 23, red},  {0, 2, blue},  {3, 2, green}, {6, 2, green},
                  {8, 2, red},    {31, 2, blue},  {0, 10, blue}, {5, 10, blue}, {4, 20, red},
                  {5, 20, green}, {9, 20, green}, {0, 20, blue}, {31, 20, blue}};
  for (const Pixel &e : expected)
    EXPECT_EQ(picture_pixel(window, e.x, e.y), e.shows) << "column " << e.x << ", row " << e.y;
}

TEST_F(EntryPointsTest, AfterTheWindowIsRepaintedUnderItTheNextFrameIsShownWhole) {
  // A red key frame, then deltas that change the top row only. A box in
  // the window is open while a frame shows, then closes, and the window
  // paints itself black where it was, before the next yield or after it.
  oa::Writer w(32, 24, 10, 1);
  w.key_interval = 1000;
  oa::Palette palette{};
  palette[1] = {255, 0, 0};
  palette[2] = {0, 255, 0};
  palette[3] = {0, 0, 255};
  palette[4] = {255, 255, 255};
  std::vector<uint8_t> pixels(32 * 24, 1);
  for (int i = 0; i < 4; ++i) {
    std::fill(pixels.begin(), pixels.begin() + 32, i + 1);
    w.add(pixels, palette, 100);
  }
  write("TOPROW.OA", w.finish());
  for (bool paint_first : {true, false}) {
    SCOPED_TRACE(paint_first ? "painted before the yield" : "painted after the yield");
    p.open("C:\\TOPROW.OA");
    p.play();
    const uint64_t start = backend().now_ms();
    HWND box = CreateWindow("Black", "", WS_CHILD | WS_VISIBLE, 256, 192, 512, 384, window, 0, 0, nullptr);
    advance_to(start + 100);
    p.yield();
    DestroyWindow(box);
    uint64_t shown = start + 200;
    if (paint_first) {
      advance_to(shown);
      ASSERT_EQ(centre(), RGB(0, 0, 0)) << "the window painted black where the box was";
    } else {
      make_due(start + 200);
      p.yield();
      ASSERT_EQ(picture_pixel(window, 16, 0), RGB(palette[3].r, palette[3].g, palette[3].b))
          << "the frame shown before the paint";
      advance_to(start + 250);
      ASSERT_EQ(centre(), RGB(0, 0, 0)) << "the window painted black where the box was";
      shown = start + 300;
      advance_to(shown);
    }
    p.yield();
    const oa::Rgb top = palette[(shown - start) / 100 + 1];
    EXPECT_EQ(centre(), RGB(255, 0, 0)) << "the rows the frame left as they were";
    EXPECT_EQ(picture_pixel(window, 16, 0), RGB(top.r, top.g, top.b)) << "the row it changed";
    p.close();
  }
}

// Three frames of one colour each, with sound enough that the file runs to
// a few hundred kilobytes.
std::vector<uint8_t> long_animation(oa::Rgb first) {
  oa::Writer w(32, 24, 10, 1, oa::Sound{8000, 1, 8});
  oa::Palette palette{};
  palette[1] = first;
  palette[2] = {0, 255, 0};
  std::vector<uint8_t> pcm(100000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = uint8_t(i * 7);
  for (int i = 0; i < 3; ++i) w.add(std::vector<uint8_t>(32 * 24, uint8_t(i == 0 ? 1 : 2)), palette, 100, pcm);
  return w.finish();
}

TEST_F(EntryPointsTest, AFileOpenedAgainPlaysWhatItHoldsNowAndABadOneEnds) {
  // The animation plays and closes; the file is then changed, or not, and
  // opened again. After each case the first animation opens again.
  const std::vector<uint8_t> red = long_animation({255, 0, 0});
  const size_t last_frame = oa::parse(red).animation->frames.back().offset;
  const oa::Frame middle = oa::parse(red).animation->frames[1];
  struct Case {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> change;
    COLORREF shows;  // at play; 0: the file ends at once
  } cases[] = {
      {"the same bytes", [](auto &) {}, RGB(255, 0, 0)},
      {"a byte spoiled in its last frame", [&](auto &f) { f[last_frame + 4] = 7; }, 0},
      {"another animation of the same size",
       [](auto &f) {
         f = long_animation({0, 0, 255});
       },
       RGB(0, 0, 255)},
      {"cut inside its last frame", [](auto &f) { f.pop_back(); }, 0},
      {"bytes added after its last frame", [](auto &f) { f.resize(f.size() + 10); }, RGB(255, 0, 0)},
      {"a byte spoiled in its first frame", [](auto &f) { f[oa::kHeaderBytes + 4] = 7; }, 0},
      {"a byte spoiled in its middle frame's picture", [&](auto &f) { f[middle.picture_offset] = 0x7F; }, 0},
      {"a byte of its middle frame's sound changed", [&](auto &f) { f[middle.sound_offset + 70000] ^= 1; },
       RGB(255, 0, 0)},
  };
  for (const Case &c : cases) {
    write("LONG.OA", red);
    p.open("C:\\LONG.OA");
    p.play();
    ASSERT_EQ(centre(), RGB(255, 0, 0)) << c.name << ": the first animation, before";
    p.close();
    std::vector<uint8_t> changed = red;
    c.change(changed);
    write("LONG.OA", changed);
    p.open("C:\\LONG.OA");
    p.play();
    if (c.shows == 0) {
      EXPECT_EQ(p.yield(), 1) << c.name;
      EXPECT_EQ(centre(), RGB(0, 0, 0)) << c.name << ": nothing shown";
    } else {
      EXPECT_EQ(p.yield(), 0) << c.name;
      EXPECT_EQ(centre(), c.shows) << c.name;
    }
    p.close();
  }
}

TEST_F(EntryPointsTest, AFileChangedWhilePlayingShowsWhatItHoldsNowOrEndsAtAFrameItCannotUse) {
  // Each frame is read from the file when it is due: the file is changed
  // once the first frame shows, and each later frame shows what the file
  // holds then, or the animation ends at the frame that cannot be read or
  // decoded, the last good picture left as it was.
  const std::vector<uint8_t> rgb = animation({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, true);
  const oa::Animation a = *oa::parse(rgb).animation;
  const oa::Frame second = a.frames[1], third = a.frames[2];
  ASSERT_EQ(second.picture_bytes, 4u) << "one long run of index 2";
  ASSERT_GT(third.picture_bytes, 0u);
  const COLORREF green = RGB(0, 255, 0);
  struct Case {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> change;
    size_t ends_at;   // the frame whose time ends it; 3 after the last
    COLORREF second;  // what the second frame shows, when it does
  } cases[] = {
      {"written again as it was", [](auto &) {}, 3, green},
      {"its second picture a run of index 1", [&](auto &f) { f[second.picture_offset + 3] = 1; }, 3, RGB(255, 0, 0)},
      {"its second picture cut short", [&](auto &f) { f[second.picture_offset] = 0x7F; }, 1, 0},
      {"its second picture a skip past the frame",
       [&](auto &f) { std::fill_n(f.begin() + second.picture_offset, second.picture_bytes, 0xFF); }, 1, 0},
      {"its last picture cut short", [&](auto &f) { f[third.picture_offset] = 0x7F; }, 2, green},
      {"cut inside its second frame's picture", [&](auto &f) { f.resize(second.picture_offset + 1); }, 1, 0},
      {"cut inside its second frame's sound", [&](auto &f) { f.resize(second.sound_offset + 10); }, 1, 0},
      {"cut before its last frame", [&](auto &f) { f.resize(third.offset); }, 2, green},
      {"emptied", [](auto &f) { f.clear(); }, 1, 0},
  };
  for (const Case &c : cases) {
    write("RGB.OA", rgb);
    p.open("C:\\RGB.OA");
    p.play();
    const uint64_t start = backend().now_ms();
    ASSERT_EQ(centre(), RGB(255, 0, 0)) << c.name << ": the first frame";
    std::vector<uint8_t> changed = rgb;
    c.change(changed);
    write("RGB.OA", changed);
    COLORREF shown = RGB(255, 0, 0);
    for (size_t frame = 1; frame <= 3; ++frame) {
      advance_to(start + 100 * frame);
      const bool ends = frame >= c.ends_at;
      EXPECT_EQ(p.yield(), ends ? 1 : 0) << c.name << ": at frame " << frame;
      if (!ends) shown = frame == 1 ? c.second : RGB(0, 0, 255);
      EXPECT_EQ(centre(), shown) << c.name << ": at frame " << frame;
      if (ends) break;
    }
    EXPECT_EQ(p.yield(), 1) << c.name << ": ended";
    p.close();
  }
}

TEST_F(EntryPointsTest, FramesLyingAcrossTheChunksTheFileIsReadInPlayAsWritten) {
  // Frames of noise, about 50 KB each, so that pieces of the check and
  // frames read at play run from one 64 KiB chunk of the file into the
  // next; shown at four times their size, each colour names its index.
  constexpr int kWidth = 256, kHeight = 192, kFrames = 6;
  oa::Writer w(kWidth, kHeight, 10, 1);
  oa::Palette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  std::mt19937 rng(5);
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < kFrames; ++i) {
    std::vector<uint8_t> px(kWidth * kHeight);
    for (uint8_t &v : px) v = uint8_t(rng());
    // A still band, so that the deltas have something to skip.
    std::fill_n(px.begin() + kWidth * 10, kWidth * 5, uint8_t(7));
    w.add(px, palette, 100);
    frames.push_back(std::move(px));
  }
  write("NOISE.OA", w.finish());
  for (int round = 0; round < 2; ++round) {  // checked whole, then known again
    p.open("C:\\NOISE.OA");
    p.play();
    const uint64_t start = backend().now_ms();
    for (int i = 0; i < kFrames; ++i) {
      if (i > 0) advance_to(start + 100 * i);
      ASSERT_EQ(p.yield(), 0) << "round " << round << ", frame " << i;
      HDC dc = GetDC(window);
      for (int n = 0; n < 300; ++n) {
        const int x = int(rng() % kWidth), y = int(rng() % kHeight);
        const oa::Rgb c = palette[frames[i][y * kWidth + x]];
        ASSERT_EQ(GetPixel(dc, x * 4 + 2, y * 4 + 2), RGB(c.r, c.g, c.b))
            << "round " << round << ", frame " << i << ", column " << x << ", row " << y;
      }
      ReleaseDC(window, dc);
    }
    p.close();
  }
}

TEST_F(EntryPointsTest, TheAudioLevelSetsTheNextAnimationsVolume) {
  write("TONE.OA", animation({{1, 1, 1}}, true));
  struct Case {
    int level;
    int peak;  // of what the back-end was handed; 0: nothing at all
  } cases[] = {{128, 16000}, {64, 7999}, {0, 0}};
  for (const Case &c : cases) {
    size_t before = backend().played_sound().size();
    p.audio(static_cast<int16_t>(c.level));
    p.open("C:\\TONE.OA");
    p.play();
    const auto &played = backend().played_sound();
    if (c.peak == 0) {
      EXPECT_EQ(played.size(), before) << "level " << c.level;
    } else {
      ASSERT_GT(played.size(), before) << "level " << c.level;
      EXPECT_NEAR(peak(played[before].pcm), c.peak, 2) << "level " << c.level;
      EXPECT_EQ(played[before].format.bits, 16);
    }
    p.close();
  }
}

}  // namespace
