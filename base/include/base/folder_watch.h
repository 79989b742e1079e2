// The kernel's change notices on a few folders, for caches that keep what
// they read from them: asking whether a folder changed is cheaper than
// looking at it again. Nothing here ever waits for a notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/unique_fd.h"

namespace base {

class FolderWatch {
 public:
  // One folder, by identity: two paths to the same folder share an id.
  using Id = int;

  struct News {
    // Notices were lost, so any folder may have changed. Nothing is
    // watched any more: what still matters must be watched again.
    bool everything = false;
    // Otherwise the folders that changed since the last poll. One that
    // went away, was moved or lost its notices is among them, and is no
    // longer watched; watching its path again finds what is there now.
    std::vector<Id> changed;

    bool none() const { return !everything && changed.empty(); }
  };

  FolderWatch();
  FolderWatch(const FolderWatch &) = delete;
  FolderWatch &operator=(const FolderWatch &) = delete;

  // False where the host gives no change notices at all.
  bool works() const { return fd_.valid(); }

  // Watches the folder from now on; none where it cannot be watched (no
  // such folder, not a folder, or the host refuses).
  std::optional<Id> watch(std::string_view folder);
  // Stops watching the folder, under every path it was watched by.
  void forget(Id id);

  News poll();

 private:
  struct Watched {
    std::string path;
    Id id;
  };

  bool watched(Id id) const;
  void forget_all();

  UniqueFd fd_;
  std::vector<Watched> watched_;
};

}  // namespace base
