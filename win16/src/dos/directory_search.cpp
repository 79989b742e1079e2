#include "dos/directory_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "dos/dos_names.h"
#include "dos/listing_cache.h"
#include "dos/machine.h"

namespace win16::dos {

namespace {

// The record's reserved bytes: the search, the next entry, and a check
// that tells a record of ours from stray bytes.
constexpr uint32_t kCheck = 0x4F525653;

struct Place {
  uint32_t id;
  uint32_t index;
  uint32_t check;
};
static_assert(sizeof(Place) <= sizeof(find_t::reserved));

// A label longer than eight characters reads as a name with an extension,
// as DOS shows it: "ORVANTA_CD" is "ORVANTA_.CD".
std::string label_name(const std::string &label) {
  return label.size() <= 8 ? label : label.substr(0, 8) + "." + label.substr(8);
}

}  // namespace

bool mask_admits(unsigned attrib_mask, uint8_t entry_attrib) {
  unsigned special = entry_attrib & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR);
  return (special & ~attrib_mask) == 0;
}

void pack_time(int64_t seconds, unsigned short &time, unsigned short &date) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
    time = 0;
    date = (1 << 5) | 1;
    return;
  }
  int year = std::min(tm.tm_year - 80, 127);
  time = static_cast<unsigned short>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  date = static_cast<unsigned short>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

std::vector<DirEntry> search_entries(const DosLocation &loc, unsigned attrib_mask,
                                     const std::optional<std::string> &volume_label, ListingCache &listings) {
  std::vector<DirEntry> out;
  if (loc.name.empty()) return out;
  struct stat st {};
  int64_t folder_time = stat(loc.view.folder.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
  if (attrib_mask & _A_VOLID) {
    // The label lives in the root alone, and a label search finds nothing else.
    if (!loc.at_root() || !volume_label) return out;
    std::string name = label_name(*volume_label);
    if (matches(name, loc.name)) out.push_back({name, "", _A_VOLID, 0, folder_time});
    return out;
  }
  if (!loc.at_root() && (attrib_mask & _A_SUBDIR)) {
    for (const char *dots : {".", ".."})
      if (matches(dots, loc.name)) out.push_back({dots, dots, _A_SUBDIR, 0, folder_time});
  }
  auto listing = listings.list(loc.view);
  for (const DirEntry &e : listing->entries)
    if (mask_admits(attrib_mask, e.attrib) && matches(e.dos_name, loc.name)) out.push_back(e);
  return out;
}

unsigned DirectorySearches::start(std::vector<DirEntry> entries, find_t &fileinfo) {
  if (entries.empty()) {
    std::memset(fileinfo.reserved, 0, sizeof fileinfo.reserved);
    return DOSERR_FILE_NOT_FOUND;
  }
  uint32_t id = next_id_++;
  if (next_id_ == 0) next_id_ = 1;
  fill(entries.front(), id, 1, fileinfo);
  if (entries.size() > 1) {
    open_[id] = std::move(entries);
    order_.push_back(id);
    while (order_.size() > kMaxOpen) {
      open_.erase(order_.front());
      order_.pop_front();
    }
  }
  return 0;
}

unsigned DirectorySearches::next(find_t &fileinfo) {
  Place place;
  std::memcpy(&place, fileinfo.reserved, sizeof place);
  if (place.check != (kCheck ^ place.id)) return DOSERR_NO_MORE_FILES;
  auto it = open_.find(place.id);
  if (it == open_.end() || place.index >= it->second.size()) return DOSERR_NO_MORE_FILES;
  fill(it->second[place.index], place.id, place.index + 1, fileinfo);
  // A search that has given its last entry lets go of the rest.
  if (place.index + 1 == it->second.size()) {
    open_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), place.id));
  }
  return 0;
}

void DirectorySearches::fill(const DirEntry &e, uint32_t id, uint32_t index, find_t &fileinfo) const {
  std::memset(&fileinfo, 0, sizeof fileinfo);
  Place place{id, index, kCheck ^ id};
  std::memcpy(fileinfo.reserved, &place, sizeof place);
  fileinfo.attrib = static_cast<char>(e.attrib);
  pack_time(e.mtime, fileinfo.wr_time, fileinfo.wr_date);
  fileinfo.size = static_cast<long>(std::min<int64_t>(e.size, 0x7FFFFFFF));
  std::strncpy(fileinfo.name, e.dos_name.c_str(), sizeof fileinfo.name - 1);
}

}  // namespace win16::dos
