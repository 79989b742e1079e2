// A stand-in player until the real one comes: it plays every animation for
// three seconds of the system clock, showing the animation's name on the
// active window and a band of colour that sweeps across it.
#include <cstdio>
#include <cstring>

#include "player/oa_video.h"
#include "win16.h"

namespace {

constexpr DWORD kPlayMs = 3000;

char current[128];
DWORD started;
DWORD last_frame;
bool playing;

void draw_frame(DWORD elapsed) {
  HWND target = GetActiveWindow();
  if (!target) return;
  RECT client;
  GetClientRect(target, &client);
  HDC dc = GetDC(target);
  if (!dc) return;
  int width = client.right - client.left;
  int band = static_cast<int>(elapsed * static_cast<DWORD>(width) / kPlayMs);
  RECT stripe{0, static_cast<int16_t>(client.bottom / 2 - 20), static_cast<int16_t>(band),
              static_cast<int16_t>(client.bottom / 2 + 20)};
  HBRUSH brush = CreateSolidBrush(RGB(40, 60 + band % 160, 160));
  FillRect(dc, &stripe, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT label{0, static_cast<int16_t>(client.bottom / 2 + 30), client.right, static_cast<int16_t>(client.bottom / 2 + 60)};
  DrawText(dc, current, -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  ReleaseDC(target, dc);
}

void clear_screen() {
  HWND target = GetActiveWindow();
  if (!target) return;
  RECT client;
  GetClientRect(target, &client);
  HDC dc = GetDC(target);
  if (!dc) return;
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(target, dc);
}

}  // namespace

extern "C" {

int16_t OA_OPEN(const char *path) {
  std::snprintf(current, sizeof current, "%s", path ? path : "");
  playing = false;
  return 0;
}

int16_t OA_PLAY(void) {
  started = GetTickCount();
  last_frame = started - 1;
  playing = true;
  clear_screen();
  return 0;
}

int16_t OA_CLOSE(void) {
  playing = false;
  current[0] = 0;
  return 0;
}

int16_t OA_STOP(void) {
  playing = false;
  return 0;
}

int16_t OA_PAUSE(void) { return 0; }
int16_t OA_AUDIO(int16_t) { return 0; }

int16_t OA_YIELD(void) {
  if (!playing) return 1;
  DWORD now = GetTickCount();
  DWORD elapsed = now - started;
  if (now != last_frame) {
    last_frame = now;
    draw_frame(elapsed);
  }
  if (elapsed < kPlayMs) return 0;
  playing = false;
  return 1;
}

}  // extern "C"
