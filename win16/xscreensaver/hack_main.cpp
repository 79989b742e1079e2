// orvanta-hack: a screen saver of this system as an XScreenSaver display
// mode. XScreenSaver hands its display modes a window (--window-id, or
// XSCREENSAVER_WINDOW) or the root window (--root), owns the lock, the
// password and the input, and ends a mode with SIGTERM. The hack runs the
// saver beside it (its own name without "-hack") in saver mode, drawing
// into that window and taking no input from it.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const char *kUsage =
    "Usage: %s [--root | --window-id ID]\n"
    "Plays the saver's animations in a window, as an XScreenSaver display mode.\n"
    "  --root            draw on the root window\n"
    "  --window-id ID    draw in window ID (decimal or 0x hexadecimal)\n"
    "  --help            show this and exit\n"
    "  --version         show the version and exit\n"
    "Without --window-id, the window XSCREENSAVER_WINDOW names, else the root window.\n";

std::string own_path() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

bool is_window_id(std::string_view text) {
  if (text.empty()) return false;
  std::string s(text);
  char *end = nullptr;
  unsigned long id = std::strtoul(s.c_str(), &end, 0);
  return id != 0 && *end == '\0';
}

int fail(const char *program, const std::string &why) {
  std::fprintf(stderr, "%s: %s\n", program, why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  const char *program = argc > 0 ? argv[0] : "orvanta-hack";
  std::string window;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // XScreenSaver's own modes take one dash; GNU style takes two.
    if (a.size() > 2 && a[0] == '-' && a[1] != '-')
      a.remove_prefix(1);
    else if (a.rfind("--", 0) == 0)
      a.remove_prefix(2);
    if (a == "help") {
      std::printf(kUsage, program);
      return 0;
    }
    if (a == "version") {
      std::printf("orvanta-hack (Orvanta) " ORVANTA_VERSION "\n");
      return 0;
    }
    if (a == "root") {
      // The default already.
    } else if (a == "window-id" && i + 1 < argc) {
      window = argv[++i];
    } else if (a.rfind("window-id=", 0) == 0) {
      window = std::string(a.substr(10));
    } else {
      std::fprintf(stderr, "%s: unrecognized option '%s'\nTry '%s --help' for more information.\n", program, argv[i],
                   program);
      return 1;
    }
  }
  // XScreenSaver names the window it made for a mode in XSCREENSAVER_WINDOW,
  // also when it asks for the root window (a virtual root of its own).
  if (window.empty()) {
    const char *given = std::getenv("XSCREENSAVER_WINDOW");
    if (given && *given) window = given;
  }
  if (window.empty()) {
    Display *display = XOpenDisplay(nullptr);
    if (!display) return fail(program, "cannot open the display");
    window = std::to_string(DefaultRootWindow(display));
    XCloseDisplay(display);
  }
  if (!is_window_id(window)) return fail(program, "'" + window + "' is no window id");

  std::string self = own_path();
  size_t slash = self.rfind('/');
  std::string name = slash == std::string::npos ? self : self.substr(slash + 1);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, "-hack") == 0) name.resize(name.size() - 5);
  std::string saver = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/" + name;
  setenv("ORVANTA_BACKEND", "sdl", 1);
  setenv("ORVANTA_SDL_WINDOW", window.c_str(), 1);
  unsetenv("XSCREENSAVER_WINDOW");
  char saver_mode[] = "/s";
  char *saver_argv[] = {name.data(), saver_mode, nullptr};
  execv(saver.c_str(), saver_argv);
  return fail(program, "cannot run " + saver + ": " + std::strerror(errno));
}
