// A window class that records the messages its windows get, for tests
// that check message sequences.
#pragma once

#include <string>
#include <vector>

#include "win16.h"

namespace test {

struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Registers the class "Recorder" once per system; windows of it hand every
// message to DefWindowProc after recording it.
void register_recorder();
std::vector<Recorded> &recorded();
// The recorded messages of the given kinds, as "name(hwnd-label)" lines.
std::string name_of(UINT msg);
// Only these messages are recorded; empty: all of them.
void record_only(std::vector<UINT> messages);
HWND make_recorder(const char *title, DWORD style, int x, int y, int w, int h, HWND parent = 0, DWORD ex = 0,
                   UINT id = 0);

}  // namespace test
