// Global memory blocks handed out by GlobalAlloc. A block never moves on
// this machine, so a movable block differs from a fixed one only in its
// lock count.
#pragma once

#include <cstdint>
#include <vector>

#include "common/handle_table.h"
#include "win16/types.h"

namespace win16 {

class GlobalMemory {
 public:
  // The largest block the 386 enhanced mode would give.
  static constexpr DWORD kMaxBlock = 16u * 1024 * 1024;

  HGLOBAL alloc(UINT flags, DWORD size);
  void *lock(HGLOBAL handle);
  // True while the block stays locked.
  bool unlock(HGLOBAL handle);
  // 0 when freed, else the handle.
  HGLOBAL free(HGLOBAL handle);
  DWORD size(HGLOBAL handle) const;

 private:
  struct Block {
    std::vector<uint8_t> bytes;
    bool movable = false;
    int locks = 0;
  };

  HandleTable<Block> blocks_;
};

}  // namespace win16
