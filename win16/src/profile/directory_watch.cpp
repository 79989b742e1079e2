#include "profile/directory_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace win16::profile {

namespace {
// Every way a file in the folder can come to hold other bytes, or to stop
// being the file it was.
constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
}  // namespace

DirectoryWatch::DirectoryWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryWatch::~DirectoryWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool DirectoryWatch::watch(const std::string &folder) {
  if (fd_ < 0) return false;
  if (folders_.count(folder)) return true;
  int wd = inotify_add_watch(fd_, folder.c_str(), kChanges | IN_ONLYDIR);
  if (wd < 0) return false;
  folders_.emplace(folder, wd);
  return true;
}

DirectoryWatch::News DirectoryWatch::poll() {
  if (fd_ < 0 || folders_.empty()) return News::None;
  News news = News::None;
  alignas(struct inotify_event) char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (news == News::None) news = News::Changes;
    for (ssize_t at = 0; at < n;) {
      const auto *event = reinterpret_cast<const struct inotify_event *>(buf + at);
      // A folder that was deleted or moved is no longer watched; starting
      // again from nothing is simpler than mending the one watch.
      if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) news = News::WatchesLost;
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
  }
  if (news == News::WatchesLost) drop_all();
  return news;
}

void DirectoryWatch::drop_all() {
  for (const auto &[folder, wd] : folders_) inotify_rm_watch(fd_, wd);
  folders_.clear();
  // The removals queue notices of their own; they say nothing new.
  alignas(struct inotify_event) char buf[4096];
  while (::read(fd_, buf, sizeof buf) > 0) {
  }
}

}  // namespace win16::profile
