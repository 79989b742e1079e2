#include "base/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace base {

namespace {

// Every way an entry of the folder can come to hold other bytes or another
// status, or stop being the entry it was, and every way the folder itself
// can stop being the one at its path.
constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// After these the watch no longer follows the folder at its path: the
// folder is gone, or somewhere else, or the kernel let the watch go.
constexpr uint32_t kLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

}  // namespace

FolderWatch::FolderWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

bool FolderWatch::watched(Id id) const {
  return std::any_of(watched_.begin(), watched_.end(), [&](const Watched &w) { return w.id == id; });
}

std::optional<FolderWatch::Id> FolderWatch::watch(std::string_view folder) {
  if (!fd_) return std::nullopt;
  for (const Watched &w : watched_)
    if (w.path == folder) return w.id;
  std::string path(folder);
  int wd = inotify_add_watch(fd_.get(), path.c_str(), kChanges | IN_ONLYDIR);
  if (wd < 0) return std::nullopt;
  watched_.push_back({std::move(path), wd});
  return wd;
}

void FolderWatch::forget(Id id) {
  if (!watched(id)) return;
  inotify_rm_watch(fd_.get(), id);
  std::erase_if(watched_, [&](const Watched &w) { return w.id == id; });
}

void FolderWatch::forget_all() {
  while (!watched_.empty()) forget(watched_.back().id);
}

FolderWatch::News FolderWatch::poll() {
  News news;
  // Nothing watched, nothing to tell: the caches ask before every read,
  // and most of them find the queue empty.
  if (!fd_ || watched_.empty()) return news;
  std::vector<Id> lost;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd_.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buf + at, sizeof event);
      at += static_cast<ssize_t>(sizeof event + event.len);
      if (event.mask & IN_Q_OVERFLOW) {
        news.everything = true;
        continue;
      }
      // Notices still queued for a folder let go of, its removal's own
      // among them, say nothing about what is watched now.
      if (!watched(event.wd)) continue;
      if (std::find(news.changed.begin(), news.changed.end(), event.wd) == news.changed.end())
        news.changed.push_back(event.wd);
      if (event.mask & kLost) lost.push_back(event.wd);
    }
  }
  if (news.everything) {
    // The lost notices may have been about any folder, so whatever was
    // kept from them all goes; watches kept on would outlive what they
    // guarded.
    forget_all();
    news.changed.clear();
    return news;
  }
  for (Id id : lost) forget(id);
  return news;
}

}  // namespace base
