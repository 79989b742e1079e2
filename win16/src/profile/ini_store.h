// The profile files by host path, each parsed once and kept while it stays
// the same on disk, so that a program that reads many keys parses the file
// once and still sees another program's change at its next read.
//
// A cached file is trusted while its folder's change notices report
// nothing; after a notice, or where there are none, its stamp is compared,
// and for a file changed so lately that a second change could leave the
// same stamp, its bytes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/folder_watch.h"
#include "common/result.h"
#include "profile/host_files.h"
#include "profile/ini_document.h"

namespace win16::profile {

class IniStore {
 public:
  explicit IniStore(std::unique_ptr<HostFiles> files = nullptr);
  ~IniStore();

  // The file as it is on disk now. A missing or unreadable file reads as
  // empty; exists, when given, says whether there is a file at all. The
  // reference holds until the next call.
  const IniDocument &document(const std::string &path, bool *exists = nullptr);

  // A null value deletes the key. The names must be valid (see ini_edit.h).
  // The file is rewritten only when it changes; a write that fails leaves
  // the old file as it was.
  Result<void> write_value(const std::string &path, std::string_view section, std::string_view key,
                           std::optional<std::string_view> value);
  Result<void> delete_section(const std::string &path, std::string_view section);

  // Forgets every parsed file.
  void forget();
  // Does the host file work through these from now on; tests hand in ones
  // that fail.
  void use_files(std::unique_ptr<HostFiles> files);
  // How many times a file was parsed, for telling reads served from the
  // cache from reads that went to the disk.
  unsigned long parses() const { return parses_; }

 private:
  struct Entry {
    FileStamp stamp;
    // Changed so lately that another change in the same clock tick would
    // leave the stamp as it is: the bytes are compared until it settles.
    bool recent = false;
    // Its folder is watched and no notice came since it was last looked at.
    bool quiet = false;
    std::unique_ptr<IniDocument> doc;
  };

  Result<const Entry *> current(const std::string &path);
  bool watch_folder_of(const std::string &path);
  Result<void> store(const std::string &path, std::optional<std::string> bytes);

  std::unique_ptr<HostFiles> files_;
  std::unique_ptr<FolderWatch> watch_;
  std::unordered_map<std::string, Entry> entries_;
  std::unique_ptr<IniDocument> empty_;
  unsigned long parses_ = 0;
};

}  // namespace win16::profile
