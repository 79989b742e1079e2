/*
 * Checks the Win16 global heap calls: zeroing, lock counts, size limits and the refusal of bad
 * handles. Each test allocates through GlobalAlloc and reaches the bytes only through GlobalLock.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/headless_system.h"
#include "win16.h"

namespace {

using GlobalMemoryTest = test::HeadlessSystemTest;

TEST_F(GlobalMemoryTest, AMovableBlockIsZeroedAndKeepsItsBytesAcrossLocks) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32768);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 32768u);
  auto *p = static_cast<unsigned char *>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[32767], 0);
  std::memset(p, 0xAB, 32768);
  // False here means that the lock count has reached zero, not that the call failed. The block may
  // then move, so the pointer is fetched again before the bytes are compared.
  EXPECT_FALSE(GlobalUnlock(h));
  auto *again = static_cast<unsigned char *>(GlobalLock(h));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again[32767], 0xAB);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(GlobalMemoryTest, UnlockTellsWhetherTheBlockIsStillLocked) {
  HGLOBAL movable = GlobalAlloc(GMEM_MOVEABLE, 16);
  GlobalLock(movable);
  GlobalLock(movable);
  // Two locks need two unlocks: the first leaves a count of 1 and gives true, the second reaches 0
  // and gives false.
  EXPECT_TRUE(GlobalUnlock(movable));
  EXPECT_FALSE(GlobalUnlock(movable));
  EXPECT_FALSE(GlobalUnlock(movable));  // not locked at all
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
  EXPECT_NE(GlobalLock(fixed), nullptr);
  EXPECT_FALSE(GlobalUnlock(fixed));  // a fixed block keeps no count
  GlobalFree(movable);
  GlobalFree(fixed);
}

// A handle and a pointer are expected separately, because a movable block of size 0 has a handle
// but no memory to lock. The largest block is 16 MB, 16,777,216 bytes; one byte more is refused.
TEST_F(GlobalMemoryTest, SizesAtTheEdges) {
  struct Case {
    UINT flags;
    DWORD size;
    bool handle;
    bool pointer;
  } cases[] = {
      {GMEM_MOVEABLE, 0, true, false},  // a discarded block
      {GMEM_FIXED, 0, false, false},
      {GHND, 1, true, true},
      {GMEM_MOVEABLE, 16u * 1024 * 1024, true, true},
      {GMEM_MOVEABLE, 16u * 1024 * 1024 + 1, false, false},
      {GMEM_FIXED, 0xFFFFFFFFu, false, false},
  };
  for (const auto &c : cases) {
    HGLOBAL h = GlobalAlloc(c.flags, c.size);
    EXPECT_EQ(h != 0, c.handle) << "flags " << c.flags << " size " << c.size;
    EXPECT_EQ(GlobalLock(h) != nullptr, c.pointer) << "flags " << c.flags << " size " << c.size;
    // Also runs for refused sizes, so handle 0 must be tolerated by both calls.
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

TEST_F(GlobalMemoryTest, AFreedOrUnknownHandleIsRefused) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
  HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 64);
  EXPECT_NE(h, other);
  EXPECT_NE(GlobalLock(h), GlobalLock(other));
  ASSERT_EQ(GlobalFree(h), 0);
  // One handle was valid until just now, the other was never given out; both must be treated
  // alike. GlobalFree returns 0 for success and the handle itself for failure.
  for (HGLOBAL bad : {h, HGLOBAL(0x7777)}) {
    EXPECT_EQ(GlobalLock(bad), nullptr) << bad;
    EXPECT_FALSE(GlobalUnlock(bad)) << bad;
    EXPECT_EQ(GlobalSize(bad), 0u) << bad;
    EXPECT_EQ(GlobalFree(bad), bad) << bad;
  }
  // The refused calls must not have disturbed a neighbouring block.
  EXPECT_NE(GlobalLock(other), nullptr);
}

}  // namespace
