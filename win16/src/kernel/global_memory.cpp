#include "kernel/global_memory.h"

#include <new>

#include "win16/kernel.h"

namespace win16 {

HGLOBAL GlobalMemory::alloc(UINT flags, DWORD size) {
  // A movable block of no bytes is a discarded block: it has a handle but
  // locks to NULL. A fixed one of no bytes cannot be had.
  bool movable = flags & GMEM_MOVEABLE;
  if (size > kMaxBlock || (size == 0 && !movable)) return 0;
  auto block = std::make_unique<Block>();
  try {
    // Always zeroed, so that a run does not depend on what memory held.
    block->bytes.resize(size);
  } catch (const std::bad_alloc &) {
    return 0;
  }
  block->movable = movable;
  return blocks_.add(std::move(block));
}

void *GlobalMemory::lock(HGLOBAL handle) {
  Block *b = blocks_.get(handle);
  if (!b || b->bytes.empty()) return nullptr;
  if (b->movable) ++b->locks;
  return b->bytes.data();
}

bool GlobalMemory::unlock(HGLOBAL handle) {
  Block *b = blocks_.get(handle);
  if (!b || b->locks == 0) return false;
  return --b->locks > 0;
}

HGLOBAL GlobalMemory::free(HGLOBAL handle) { return blocks_.remove(handle) ? 0 : handle; }

DWORD GlobalMemory::size(HGLOBAL handle) const {
  Block *b = blocks_.get(handle);
  return b ? static_cast<DWORD>(b->bytes.size()) : 0;
}

}  // namespace win16
