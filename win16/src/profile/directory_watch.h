// Tells whether anything changed in the folders of the cached files since
// it was last asked, so that a cached read need not look at the file: a
// question to the kernel's change notices is cheaper than a path lookup.
#pragma once

#include <string>
#include <unordered_map>

namespace win16::profile {

class DirectoryWatch {
 public:
  enum class News {
    None,         // nothing changed in any watched folder
    Changes,      // something did, or too much to tell what
    WatchesLost,  // a folder went away: nothing is watched any more
  };

  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch &) = delete;
  DirectoryWatch &operator=(const DirectoryWatch &) = delete;

  // Watches the folder from now on; false where the host cannot.
  bool watch(const std::string &folder);
  // What happened since the last call.
  News poll();

 private:
  void drop_all();

  int fd_ = -1;
  std::unordered_map<std::string, int> folders_;
};

}  // namespace win16::profile
