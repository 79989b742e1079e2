// What a surface's buffers must be given before the next picture goes
// into one of them: everything for a new one, else what the others were
// given since it was drawn, and the picture's own changes.
#include "backend/wayland/buffer_ages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace win16::backend {
namespace {

constexpr Area kScreen{0, 0, 100, 80};

std::string text(std::vector<Area> areas) {
  std::sort(areas.begin(), areas.end(), [](const Area &a, const Area &b) {
    return std::tie(a.y, a.x, a.width, a.height) < std::tie(b.y, b.x, b.width, b.height);
  });
  std::string out;
  for (const Area &a : areas)
    out += std::to_string(a.width) + "x" + std::to_string(a.height) + "+" + std::to_string(a.x) + "+" +
           std::to_string(a.y) + " ";
  return out;
}

// Draws a picture into buffer with damage; what had to be written.
std::string draw(BufferAges &ages, uint32_t buffer, std::vector<Area> damage) {
  const std::vector<Area> written = ages.to_write(buffer, damage, kScreen);
  ages.drawn(buffer, damage, kScreen);
  return text(written);
}

TEST(BufferAgesTest, BuffersTakenInTurnGetWhatTheOthersWereGivenSince) {
  BufferAges ages;
  ages.add(1);
  ages.add(2);
  ages.add(3);
  EXPECT_EQ(draw(ages, 1, {kScreen}), "100x80+0+0 ") << "a new buffer takes everything";
  EXPECT_EQ(draw(ages, 2, {{10, 10, 5, 5}}), "100x80+0+0 ") << "so does the second";
  EXPECT_EQ(draw(ages, 1, {{20, 20, 5, 5}}), "5x5+10+10 5x5+20+20 ") << "the first lacks the second's change";
  EXPECT_EQ(draw(ages, 2, {{30, 30, 5, 5}}), "5x5+20+20 5x5+30+30 ") << "the second lacks only the first's last";
  EXPECT_EQ(draw(ages, 3, {{40, 40, 5, 5}}), "100x80+0+0 ") << "a third, new, takes everything";
  EXPECT_EQ(draw(ages, 1, {{50, 50, 5, 5}}), "5x5+30+30 5x5+40+40 5x5+50+50 ")
      << "the first lacks both others' changes since its own";
  EXPECT_EQ(draw(ages, 1, {{60, 60, 5, 5}}), "5x5+60+60 ") << "drawn again at once, it lacks nothing";
}

TEST(BufferAgesTest, AChangeAlreadyToBeWrittenIsWrittenOnce) {
  BufferAges ages;
  ages.add(1);
  ages.add(2);
  draw(ages, 1, {kScreen});
  draw(ages, 2, {});                 // the same picture, whole into the second
  const Area frame{20, 10, 64, 48};  // an animation's frame, each time
  EXPECT_EQ(draw(ages, 1, {frame}), "64x48+20+10 ");
  EXPECT_EQ(draw(ages, 2, {frame}), "64x48+20+10 ");
  EXPECT_EQ(draw(ages, 1, {{30, 20, 8, 8}}), "64x48+20+10 ") << "a change inside one already there";
}

TEST(BufferAgesTest, WhatIsWrittenStaysOnTheSurfaceAndIsCollapsedWhenThereIsMuchOfIt) {
  BufferAges ages;
  ages.add(1);
  ages.add(2);
  draw(ages, 1, {kScreen});
  draw(ages, 2, {});  // the same picture, whole into the second
  struct Case {
    const char *what;
    std::vector<Area> damage;
    std::string written;
  } cases[] = {
      {"nothing changed", {}, ""},
      {"a change partly off the surface", {{90, 70, 20, 20}}, "10x10+90+70 "},
      {"a change wholly off it", {{200, 0, 5, 5}}, ""},
      {"an empty change", {{5, 5, 0, 7}}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(draw(ages, 1, c.damage), c.written);
    draw(ages, 2, {});  // the second takes what the first was given
  }
  // Many small changes: a few rectangles that hold them all.
  std::vector<Area> many;
  for (int i = 0; i < 20; ++i) many.push_back({i * 4, i * 3, 2, 2});
  for (uint32_t buffer : {1u, 2u}) {
    const std::vector<Area> written = ages.to_write(buffer, many, kScreen);
    ages.drawn(buffer, many, kScreen);
    EXPECT_LE(written.size(), 16u) << "buffer " << buffer;
    for (const Area &d : many)
      EXPECT_TRUE(std::any_of(written.begin(), written.end(), [&](const Area &w) { return intersect(w, d) == d; }))
          << "buffer " << buffer << ": " << text({d}) << "is not written";
  }
}

TEST(BufferAgesTest, ABufferRemovedAndMadeAgainTakesEverything) {
  BufferAges ages;
  ages.add(1);
  ages.add(2);
  draw(ages, 1, {kScreen});
  draw(ages, 2, {});  // the same picture, whole into the second
  ages.remove(2);
  EXPECT_EQ(draw(ages, 1, {{1, 1, 2, 2}}), "2x2+1+1 ") << "the one left lacks nothing of one gone";
  EXPECT_EQ(draw(ages, 2, {{3, 3, 2, 2}}), "100x80+0+0 ") << "one not known is drawn whole";
}

}  // namespace
}  // namespace win16::backend
