// Folder listings kept between directory searches, since reading the
// status of every entry of a large folder costs more than a search may.
// The kernel's change notices on each kept folder tell when a listing is
// out of date: any entry made, removed, renamed, written or changed in its
// attributes drops it. A listing with links is not kept, since a link's
// target may change elsewhere.
#pragma once

#include <sys/types.h>

#include <list>
#include <memory>
#include <string>

#include "dos/dos_directory.h"

namespace win16::dos {

class ListingCache {
 public:
  ListingCache();
  ~ListingCache();
  ListingCache(const ListingCache &) = delete;
  ListingCache &operator=(const ListingCache &) = delete;

  std::shared_ptr<const Listing> list(const FolderView &view);

  static constexpr size_t kMaxKept = 8;

 private:
  struct Kept {
    dev_t dev;
    ino_t ino;
    bool read_only;
    int watch;
    std::shared_ptr<const Listing> listing;
  };

  // Reads the change notices that wait and drops what they touch.
  void take_notices();
  void drop_watch(int watch);

  int notify_fd_ = -1;
  std::list<Kept> kept_;  // most recently used first
};

}  // namespace win16::dos
