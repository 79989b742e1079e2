// Dispatches whatever waits, without waiting for more.
#pragma once

#include "win16.h"

namespace test {

inline int pump_messages() {
  MSG m;
  int n = 0;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

}  // namespace test
