// The resources of each module: string tables, dialog templates and icons,
// compiled from resource scripts into the module's data, and the handles
// that LoadIcon and LoadCursor give out for them.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "common/handle_table.h"
#include "win16/types.h"

struct Win16ResourceTable;
struct Win16DialogTemplate;
struct Win16IconResource;

namespace win16 {

class Resources {
 public:
  // The layer's own resources (the stock icons) live under this instance,
  // which LoadIcon and LoadCursor reach with an instance of 0. Module
  // handles start above 32, so no module can have it.
  static constexpr HINSTANCE kSystemInstance = 0x0010;

  Resources();
  ~Resources();
  Resources(const Resources &) = delete;
  Resources &operator=(const Resources &) = delete;

  // A module's table; a null table gives a module without resources.
  // Attaching again replaces the table, and detaching ends the icon
  // handles given out for it.
  void attach(HINSTANCE instance, const Win16ResourceTable *table);
  void detach(HINSTANCE instance);

  // Lookups take an instance of 0 for the system's resources, and a name
  // as MAKEINTRESOURCE(id), as "#id", or as a name in any case.
  const Win16ResourceTable *table(HINSTANCE instance) const;
  const Win16DialogTemplate *find_dialog(HINSTANCE instance, LPCSTR name_or_id) const;
  const Win16IconResource *find_icon(HINSTANCE instance, LPCSTR name_or_id) const;
  // Null when the module has no such string.
  const char *find_string(HINSTANCE instance, UINT id) const;

  // LoadIcon: the same handle each time for the same icon; 0 when missing.
  HICON load_icon(HINSTANCE instance, LPCSTR name_or_id);
  // The icon behind a handle from load_icon; null for any other handle.
  const Win16IconResource *icon(HICON icon) const;

  // LoadCursor: only the system's stock cursors exist (IDC_ARROW, IDC_IBEAM,
  // IDC_WAIT, IDC_CROSS, IDC_UPARROW); 0 for anything else.
  HCURSOR load_cursor(HINSTANCE instance, LPCSTR name_or_id);
  // Which stock cursor a handle is, as its IDC_ number (32512 for
  // IDC_ARROW, ...); 0 for a handle that is no cursor.
  UINT stock_cursor(HCURSOR cursor) const;

 private:
  struct Module {
    const Win16ResourceTable *table = nullptr;
    std::unordered_map<UINT, const char *> strings;
  };
  // One entry per loaded icon or cursor; a cursor has no image yet.
  struct Image {
    HINSTANCE instance = 0;
    const Win16IconResource *icon = nullptr;
    UINT cursor = 0;
  };

  const Module *module(HINSTANCE instance) const;

  std::map<HINSTANCE, Module> modules_;
  HandleTable<Image> images_;
  std::map<const Win16IconResource *, HICON> icon_handles_;
  std::map<UINT, HCURSOR> cursor_handles_;
};

}  // namespace win16
