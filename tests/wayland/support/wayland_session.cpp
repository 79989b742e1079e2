#include "wayland_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace test {

long desktop_pixels(const PngImage &shot) {
  long n = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) n += shot.at(x, y) == kWaylandDesktop;
  return n;
}

namespace {

// The desktop's colour as sway's configuration writes it.
std::string desktop_hex() {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(kWaylandDesktop));
  return hex;
}

// The first process named name (its comm) below ancestor, found through
// each process's parent in /proc.
std::optional<pid_t> descendant_named(pid_t ancestor, const std::string &name) {
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, std::string> comm;
  for (const auto &entry : fs::directory_iterator("/proc", fs::directory_options::skip_permission_denied)) {
    const std::string id = entry.path().filename();
    if (id.empty() || !std::all_of(id.begin(), id.end(), ::isdigit)) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold spaces and parentheses.
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::istringstream rest(line.substr(close + 1));
    char state;
    pid_t ppid = 0;
    if (!(rest >> state >> ppid)) continue;
    const pid_t pid = std::stoi(id);
    parent[pid] = ppid;
    comm[pid] = line.substr(open + 1, close - open - 1);
  }
  for (const auto &[pid, command] : comm) {
    if (command != name) continue;
    for (pid_t up = parent[pid], steps = 0; up > 1 && steps < 64; up = parent[up], ++steps)
      if (up == ancestor) return pid;
  }
  return std::nullopt;
}

std::string read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first file of folder whose name starts with prefix and does not
// end with suffix_not; empty when none is there yet.
std::string find_entry(const std::string &folder, const std::string &prefix, const std::string &suffix_not) {
  std::error_code error;
  for (const auto &entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const bool excluded = name.size() >= suffix_not.size() && name.ends_with(suffix_not);
    if (name.starts_with(prefix) && !excluded) return name;
  }
  return {};
}

// In a mount and pid namespace of its own (all in it ends with its first
// process, or when the unshare before it is killed): the machine's /dev
// (with /dev/pts), a /proc and a /tmp of its own in the root (Xwayland's
// lock files, which name pids of the namespace, go with it), the runtime
// folder at its own path inside, and the command chrooted there, its
// output to $3.
constexpr const char *kEnter = R"(set -e
root=$1 runtime=$2 out=$3
shift 3
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mkdir -p "$root$runtime"
mount --bind "$runtime" "$root$runtime"
exec chroot "$root" "$@" >"$out" 2>&1)";

}  // namespace

std::vector<std::string> WaylandSession::in_root(const std::vector<std::string> &argv,
                                                 const std::string &output) const {
  std::vector<std::string> all = {"unshare",
                                  "--mount",
                                  "--pid",
                                  "--fork",
                                  "--kill-child",
                                  "sh",
                                  "-c",
                                  kEnter,
                                  "sh",
                                  root_,
                                  runtime_,
                                  output,
                                  "env",
                                  "-i",
                                  "PATH=/usr/bin:/bin",
                                  "HOME=/root",
                                  "XDG_RUNTIME_DIR=" + runtime_};
  if (!display_.empty()) all.push_back("WAYLAND_DISPLAY=" + display_);
  if (!swaysock_.empty()) all.push_back("SWAYSOCK=" + runtime_ + "/" + swaysock_);
  all.insert(all.end(), argv.begin(), argv.end());
  return all;
}

std::unique_ptr<WaylandSession> WaylandSession::start(std::string &why) {
  if (geteuid() != 0) {
    why = "sway runs in a Debian root of its own, which only root can enter";
    return nullptr;
  }
  const char *root = std::getenv("ORVANTA_WAYLAND_ROOT");
  if (!root) root = ORVANTA_WAYLAND_ROOT;
  if (!fs::exists(fs::path(root) / "usr/bin/sway")) {
    why = std::string("no Wayland root with sway in ") + root + " (tests/wayland/make_root.sh makes it)";
    return nullptr;
  }
  std::string folder = (fs::temp_directory_path() / "orvanta-wayland-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    why = "no runtime folder";
    return nullptr;
  }
  std::unique_ptr<WaylandSession> s(new WaylandSession);
  s->root_ = root;
  s->runtime_ = folder;
  // A desktop of one colour that neither black nor a saver is, foot
  // windows that keep the screen awake while they are open, and the X
  // display of its Xwayland, which sway gives the programs it starts.
  const bool xwayland = fs::exists(fs::path(root) / "usr/bin/Xwayland");
  std::ofstream(folder + "/sway.conf")
      << "output * bg #" << desktop_hex() << " solid_color\n"
      << "for_window [app_id=\"foot\"] inhibit_idle open\n"
      << (xwayland ? "exec sh -c 'echo \"$DISPLAY\" >\"$XDG_RUNTIME_DIR/x-display.new\" && "
                     "mv \"$XDG_RUNTIME_DIR/x-display.new\" \"$XDG_RUNTIME_DIR/x-display\"'\n"
                   : "xwayland disable\n");
  s->sway_ = std::make_unique<Program>(s->in_root({"WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                                                   "WLR_LIBINPUT_NO_DEVICES=1", "sway", "-c", folder + "/sway.conf"},
                                                  folder + "/sway.log"));
  // Its sockets, which it names itself, then an answer on its IPC socket.
  const auto deadline = steady_clock::now() + seconds(15);
  while (steady_clock::now() < deadline) {
    if (s->sway_->wait(milliseconds(20))) break;
    s->display_ = find_entry(folder, "wayland-", ".lock");
    s->swaysock_ = find_entry(folder, "sway-ipc.", ".lock");
    if (xwayland && s->x_display_.empty()) {
      std::string x = read_all(folder + "/x-display");
      if (x.ends_with('\n')) s->x_display_ = x.substr(0, x.size() - 1);
    }
    if (s->display_.empty() || s->swaysock_.empty() || (xwayland && s->x_display_.empty())) continue;
    if (!s->keyboard_) {
      if (s->run({"swaymsg", "-t", "get_version"}) != 0) continue;
      // A keyboard the seat keeps from the start: without one (there are
      // no real devices) a window gets no keyboard focus, and the
      // virtual keyboard of each key, gone a moment after its key, came
      // and went before Xwayland had taken it up.
      s->keyboard_ = std::make_unique<Program>(s->in_root({"wtype", "-s", "86400000"}, folder + "/keyboard.log"));
    }
    std::string inputs;
    if (s->run({"swaymsg", "-t", "get_inputs"}, &inputs) == 0 &&
        inputs.find("wlr_virtual_keyboard_v1") != std::string::npos)
      return s;
  }
  why = "sway did not come up within 15 s; its log:\n" + s->log();
  return nullptr;
}

WaylandSession::~WaylandSession() {
  pointer_.reset();
  if (pointer_commands_ >= 0) close(pointer_commands_);
  if (pointer_replies_ >= 0) close(pointer_replies_);
  awake_.reset();
  lock_.reset();
  keyboard_.reset();
  sway_.reset();
  std::error_code error;
  fs::remove_all(runtime_, error);
}

void WaylandSession::end_compositor() {
  pointer_.reset();
  awake_.reset();
  lock_.reset();
  keyboard_.reset();
  sway_.reset();
}

std::string WaylandSession::log() const { return read_all(runtime_ + "/sway.log"); }

std::optional<int> WaylandSession::run(const std::vector<std::string> &argv, std::string *output,
                                       milliseconds timeout) {
  const std::string out = runtime_ + "/tool.out";
  Program tool(in_root(argv, out));
  std::optional<int> code = tool.wait(timeout);
  if (output) *output = read_all(out);
  return code;
}

std::optional<std::string> WaylandSession::swaymsg(const std::vector<std::string> &args) {
  std::vector<std::string> argv = {"swaymsg"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string output;
  if (run(argv, &output) != 0) return std::nullopt;
  return output;
}

std::vector<WaylandOutput> WaylandSession::outputs() {
  // "Output NAME 'make model serial'", then "  Current mode: WxH @ ...".
  std::vector<WaylandOutput> found;
  std::istringstream lines(swaymsg({"-p", "-t", "get_outputs"}).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Output ")) {
      std::istringstream words(line.substr(7));
      found.emplace_back();
      words >> found.back().name;
    } else if (auto at = line.find("Current mode: "); at != std::string::npos && !found.empty()) {
      std::istringstream mode(line.substr(at + 14));
      char by = 0;
      mode >> found.back().width >> by >> found.back().height;
    }
  }
  return found;
}

bool WaylandSession::create_output() { return swaymsg({"create_output"}).has_value(); }

PngImage WaylandSession::screenshot(const std::string &path) {
  const std::string shot = runtime_ + "/shot.png";
  std::error_code error;
  fs::remove(shot, error);
  if (run({"grim", shot}) != 0) return {};
  fs::copy_file(shot, path, fs::copy_options::overwrite_existing, error);
  return read_png(shot);
}

bool WaylandSession::type(const std::string &text) { return run({"wtype", "--", text}) == 0; }

bool WaylandSession::key(const std::string &name) { return run({"wtype", "-k", name}) == 0; }

bool WaylandSession::hold_key(const std::string &name, milliseconds held) {
  return run({"wtype", "-P", name, "-s", std::to_string(held.count()), "-p", name}) == 0;
}

bool WaylandSession::chord(const std::string &modifier, const std::string &name) {
  return run({"wtype", "-M", modifier, "-k", name, "-m", modifier}) == 0;
}

bool WaylandSession::click(int x, int y) {
  if (!pointer_) {
    int commands[2], replies[2];
    if (pipe2(commands, O_CLOEXEC) != 0) return false;
    if (pipe2(replies, O_CLOEXEC) != 0) {
      close(commands[0]), close(commands[1]);
      return false;
    }
    const char *bin = std::getenv("ORVANTA_BIN");
    const std::string program = std::string(bin ? bin : ORVANTA_BUILD_DIR "/bin") + "/wayland_virtual_pointer";
    pointer_ = std::make_unique<Program>(
        std::vector<std::string>{"env", "WAYLAND_DISPLAY=" + display_, "XDG_RUNTIME_DIR=" + runtime_, program,
                                 std::to_string(commands[0]), std::to_string(replies[1])},
        std::vector<int>{commands[0], replies[1]});
    close(commands[0]);
    close(replies[1]);
    pointer_commands_ = commands[1];
    pointer_replies_ = replies[0];
  }
  // The desktop is the outputs side by side, as sway puts them.
  int width = 0, height = 0;
  for (const WaylandOutput &o : outputs()) width += o.width, height = std::max(height, o.height);
  if (width <= 0) return false;
  return tell_pointer("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                      std::to_string(height)) &&
         tell_pointer("click");
}

bool WaylandSession::tell_pointer(const std::string &line) {
  const std::string sent = line + "\n";
  if (write(pointer_commands_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return false;
  char reply[5];
  size_t got = 0;
  const auto deadline = steady_clock::now() + seconds(5);
  while (got < sizeof reply && steady_clock::now() < deadline) {
    pollfd p{pointer_replies_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(pointer_replies_, reply + got, sizeof reply - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return got == sizeof reply && std::string(reply, sizeof reply) == "done\n";
}

std::optional<WaylandRect> WaylandSession::window_rect(const std::string &title) {
  // A node's "rect" comes just before its "name".
  const std::string tree = swaymsg({"-t", "get_tree"}).value_or("");
  const auto view = tree.find("\"name\": \"" + title + "\"");
  if (view == std::string::npos) return std::nullopt;
  const auto rect = tree.rfind("\"rect\": {", view);
  if (rect == std::string::npos) return std::nullopt;
  auto field = [&](const std::string &name) {
    const auto at = tree.find("\"" + name + "\": ", rect);
    return at == std::string::npos ? -1 : std::atoi(tree.c_str() + at + name.size() + 4);
  };
  WaylandRect r{field("x"), field("y"), field("width"), field("height")};
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  return r;
}

bool WaylandSession::can_lock(milliseconds timeout) {
  // swaylock writes to its ready descriptor once the compositor has
  // locked the session; SIGUSR1 unlocks it. Waited for in tenths of a
  // second, up to timeout.
  const std::string script =
      "rm -f \"$XDG_RUNTIME_DIR/locked\"\n"
      "swaylock -c 000000 --ready-fd 3 3>\"$XDG_RUNTIME_DIR/locked\" & lock=$!\n"
      "i=0\n"
      "while [ ! -s \"$XDG_RUNTIME_DIR/locked\" ] && [ $i -lt " +
      std::to_string(timeout.count() / 100) +
      " ] && kill -0 $lock 2>/dev/null; do sleep 0.1; i=$((i + 1)); done\n"
      "[ -s \"$XDG_RUNTIME_DIR/locked\" ] && locked=0 || locked=1\n"
      "kill -USR1 $lock 2>/dev/null; wait $lock\n"
      "exit $locked\n";
  return run({"sh", "-c", script}, nullptr, timeout + seconds(5)) == 0;
}

bool WaylandSession::hold_lock() {
  const std::string ready = runtime_ + "/held";
  std::error_code error;
  fs::remove(ready, error);
  lock_ = std::make_unique<Program>(in_root(
      {"sh", "-c",
       "echo $$ >\"$XDG_RUNTIME_DIR/held.pid\"; exec swaylock -c 000000 --ready-fd 3 3>\"$XDG_RUNTIME_DIR/held\""},
      runtime_ + "/lock.log"));
  const auto deadline = steady_clock::now() + seconds(3);
  while (steady_clock::now() < deadline && !lock_->wait(milliseconds(20)))
    if (!read_all(ready).empty()) return true;
  return false;
}

bool WaylandSession::release_lock() {
  if (!lock_) return false;
  // swaylock unlocks on SIGUSR1; it runs in a pid namespace of its own,
  // so it is found from here among the descendants of what was started.
  const std::optional<pid_t> swaylock = descendant_named(lock_->pid(), "swaylock");
  if (!swaylock || kill(*swaylock, SIGUSR1) != 0) return false;
  const bool ended = lock_->wait(seconds(3)).has_value();
  lock_.reset();
  return ended;
}

bool WaylandSession::open_awake_window() {
  awake_ = std::make_unique<Program>(in_root({"foot", "sleep", "86400"}, runtime_ + "/foot.log"));
  const auto deadline = steady_clock::now() + seconds(5);
  while (steady_clock::now() < deadline && !awake_->wait(milliseconds(20)))
    if (swaymsg({"-t", "get_tree"}).value_or("").find("\"app_id\": \"foot\"") != std::string::npos) return true;
  return false;
}

bool WaylandSession::close_awake_window() {
  awake_.reset();
  const auto deadline = steady_clock::now() + seconds(5);
  while (steady_clock::now() < deadline) {
    if (swaymsg({"-t", "get_tree"}).value_or("\"app_id\": \"foot\"").find("\"app_id\": \"foot\"") == std::string::npos)
      return true;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return false;
}

}  // namespace test
