#include "dos/listing_cache.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace win16::dos {

namespace {

constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

ListingCache::ListingCache() : notify_fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

ListingCache::~ListingCache() {
  if (notify_fd_ >= 0) close(notify_fd_);
}

void ListingCache::drop_watch(int watch) {
  kept_.remove_if([&](const Kept &k) { return k.watch == watch; });
  inotify_rm_watch(notify_fd_, watch);
}

void ListingCache::take_notices() {
  alignas(inotify_event) char buf[4096];
  for (;;) {
    ssize_t n = read(notify_fd_, buf, sizeof buf);
    if (n <= 0) return;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buf + at, sizeof event);
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & IN_Q_OVERFLOW) {
        for (const Kept &k : kept_) inotify_rm_watch(notify_fd_, k.watch);
        kept_.clear();
      } else if (!(event.mask & IN_IGNORED)) {
        drop_watch(event.wd);
      }
    }
  }
}

std::shared_ptr<const Listing> ListingCache::list(const FolderView &view) {
  struct stat st {};
  if (notify_fd_ < 0 || stat(view.folder.c_str(), &st) != 0)
    return std::make_shared<const Listing>(list_folder(view));
  take_notices();
  // The folder's identity, not its path, finds a kept listing, so that
  // another folder put in its place is read afresh.
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept &k) {
    return k.dev == st.st_dev && k.ino == st.st_ino && k.read_only == view.read_only;
  });
  if (it != kept_.end()) {
    kept_.splice(kept_.begin(), kept_, it);
    return it->listing;
  }
  // Watching starts before reading, so that a change made meanwhile drops
  // the new listing at the next search.
  int watch = inotify_add_watch(notify_fd_, view.folder.c_str(), kChanges);
  auto listing = std::make_shared<const Listing>(list_folder(view));
  if (watch < 0) return listing;
  if (listing->has_links) {
    if (std::none_of(kept_.begin(), kept_.end(), [&](const Kept &k) { return k.watch == watch; }))
      inotify_rm_watch(notify_fd_, watch);
    return listing;
  }
  kept_.push_front({st.st_dev, st.st_ino, view.read_only, watch, listing});
  while (kept_.size() > kMaxKept) {
    int oldest = kept_.back().watch;
    kept_.pop_back();
    if (std::none_of(kept_.begin(), kept_.end(), [&](const Kept &k) { return k.watch == oldest; }))
      inotify_rm_watch(notify_fd_, oldest);
  }
  return listing;
}

}  // namespace win16::dos
