// The resources of each module: string tables, dialog templates and icons,
// compiled from resource scripts into the module's data.
#pragma once

#include "win16/types.h"

struct Win16ResourceTable;

namespace win16 {

class System;

class Resources {
 public:
  explicit Resources(System &system);
  ~Resources();
  void attach(HINSTANCE instance, const Win16ResourceTable *table);
  void detach(HINSTANCE instance);

 private:
  System &system_;
};

}  // namespace win16
