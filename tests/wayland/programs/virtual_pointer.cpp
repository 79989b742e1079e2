// A pointer for the Wayland desktop of the tests, which has no real input
// devices: a virtual pointer (wlroots' protocol, which sway offers), held
// for as long as the program runs, so that the seat keeps its pointer and
// a window keeps the pointer's focus between one command and the next.
//
// virtual_pointer COMMANDS REPLIES: commands come one a line on descriptor
// COMMANDS: "move X Y W H" puts the pointer at X, Y of a desktop W by H,
// "click" presses the left button and lets it go. Once the compositor has
// taken each, "done" goes out on descriptor REPLIES.
#include <linux/input-event-codes.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The protocol's two interfaces, as wayland-scanner would make them from
// its XML (which Debian's wayland-protocols does not carry): only the
// requests, in their order.
const wl_interface *kNoTypes[5] = {};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},   {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},   {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},       {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes}, {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_interface *kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}};
const wl_interface kManager = {"zwlr_virtual_pointer_manager_v1", 1, 1, kManagerRequests, 0, nullptr};

enum : uint32_t { kMotionAbsolute = 1, kButton = 2, kFrame = 4 };

struct Globals {
  wl_seat *seat = nullptr;
  wl_proxy *manager = nullptr;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
  auto *g = static_cast<Globals *>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
    g->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, kManager.name) == 0 && !g->manager)
    g->manager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kManager, 1));
}

void global_remove(void *, wl_registry *, uint32_t) {}

uint32_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1'000'000);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: virtual_pointer COMMANDS REPLIES\n");
    return 2;
  }
  FILE *commands = fdopen(std::atoi(argv[1]), "r");
  const int replies = std::atoi(argv[2]);
  wl_display *display = wl_display_connect(nullptr);
  if (!commands || !display) {
    std::fprintf(stderr, "virtual_pointer: no compositor\n");
    return 1;
  }
  Globals g;
  static constexpr wl_registry_listener kRegistry = {global, global_remove};
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &g);
  wl_display_roundtrip(display);
  if (!g.manager) {
    std::fprintf(stderr, "virtual_pointer: the compositor has no virtual pointers\n");
    return 1;
  }
  wl_proxy *pointer = wl_proxy_marshal_flags(g.manager, 0, &kVirtualPointer, 1, 0, g.seat, nullptr);
  wl_display_roundtrip(display);
  char line[256];
  while (std::fgets(line, sizeof line, commands)) {
    unsigned x = 0, y = 0, w = 0, h = 0;
    const std::string_view command(line);
    if (std::sscanf(line, "move %u %u %u %u", &x, &y, &w, &h) == 4) {
      wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, now_ms(), x, y, w, h);
      wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
    } else if (command.starts_with("click")) {
      for (uint32_t state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, now_ms(), BTN_LEFT, state);
        wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
      }
    } else {
      std::fprintf(stderr, "virtual_pointer: no such command: %s", line);
      continue;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    if (write(replies, "done\n", 5) != 5) return 1;
  }
  wl_display_disconnect(display);
  return 0;
}
