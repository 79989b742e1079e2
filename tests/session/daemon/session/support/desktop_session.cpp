#include "desktop_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char **environ;

namespace daemon_test {

namespace {

int remaining(Clock::time_point end) {
  auto left = std::chrono::duration_cast<Ms>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::string env_or_empty(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}

void write_file(const std::string &path, const std::string &text) {
  // As the layer writes a profile: a new file renamed over the old one.
  std::string temp = path + ".new";
  std::ofstream(temp, std::ios::binary) << text;
  std::filesystem::rename(temp, path);
}

}  // namespace

std::optional<std::string> LineReader::next(Ms within) {
  auto end = Clock::now() + within;
  for (;;) {
    if (size_t nl = buf_.find('\n'); nl != std::string::npos) {
      std::string line = buf_.substr(0, nl);
      buf_.erase(0, nl + 1);
      return line;
    }
    pollfd p{fd_, POLLIN, 0};
    int left = remaining(end);
    if (fd_ < 0 || poll(&p, 1, left) <= 0) return std::nullopt;
    char chunk[512];
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR) && left > 0) continue;
      return std::nullopt;
    }
    buf_.append(chunk, static_cast<size_t>(n));
  }
}

Child::Child(const std::vector<std::string> &argv, const std::vector<std::string> &env, int in, int out, int err) {
  // Each name once, the last value given winning.
  std::vector<std::string> env_text;
  auto set = [&](std::string_view entry) {
    std::string_view name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env_text, [&](const std::string &e) { return std::string_view(e).substr(0, name.size()) == name; });
    env_text.emplace_back(entry);
  };
  for (char **e = environ; *e; ++e) set(*e);
  for (const std::string &mine : env) set(mine);
  std::vector<char *> envp, args;
  for (auto &s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (auto &s : argv_copy) args.push_back(s.data());
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    if (in >= 0) dup2(in, 0);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    close_range(3, ~0u, 0);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
  }
}

Child &Child::operator=(Child &&o) noexcept {
  if (this != &o) {
    stop();
    pid_ = o.pid_;
    o.pid_ = -1;
  }
  return *this;
}

std::optional<int> Child::wait(Ms within) {
  if (pid_ <= 0) return std::nullopt;
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>(within.count()));
    close(fd);
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> Child::stop() {
  if (pid_ <= 0) return std::nullopt;
  kill(pid_, SIGTERM);
  auto code = wait(Ms(5'000));
  if (!code) {
    kill(pid_, SIGKILL);
    code = wait(Ms(5'000));
  }
  pid_ = -1;
  return code;
}

Ran run_program(const std::vector<std::string> &argv, Ms within) {
  int fds[2];
  Ran ran;
  if (pipe2(fds, O_CLOEXEC) != 0) return ran;
  Child c(argv, {}, -1, fds[1], -1);
  close(fds[1]);
  LineReader r(fds[0]);
  auto end = Clock::now() + within;
  while (auto line = r.next(Ms(remaining(end)))) ran.out += *line + "\n";
  close(fds[0]);
  if (auto code = c.wait(Ms(remaining(end)))) ran.code = *code;
  return ran;
}

std::optional<std::string> missing_desktop() {
  if (env_or_empty("DISPLAY").empty() || env_or_empty("DBUS_SESSION_BUS_ADDRESS").empty())
    return "needs an X display and a session bus: run it under xvfb-run -a dbus-run-session (as ctest does), "
           "with xvfb, xauth and dbus-daemon installed (scripts/install-deps)";
  if (run_program({"xdotool", "version"}).code != 0) return "needs xdotool (scripts/install-deps installs it)";
  return std::nullopt;
}

void make_input() {
  static bool right = false;
  right = !right;
  run_program({"xdotool", "mousemove_relative", "--", right ? "1" : "-1", "0"});
}

LoginBus::LoginBus(const std::string &folder) {
  std::string config = folder + "/system-bus.conf";
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n  <type>system</type>\n  <listen>unix:dir="
                        << folder
                        << "</listen>\n  <auth>EXTERNAL</auth>\n"
                           "  <policy context=\"default\">\n    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow receive_sender=\"*\"/>\n  </policy>\n</busconfig>\n";
  int addr[2];
  if (pipe2(addr, O_CLOEXEC) != 0) return;
  bus_ = Child({"dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + config, "--print-address=1"}, {}, -1,
               addr[1], -1);
  close(addr[1]);
  LineReader r(addr[0]);
  auto line = r.next(Ms(10'000));
  close(addr[0]);
  if (!line || line->empty()) return;
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
  login_ = Child({ORVANTA_BIN_DIR "/login_standin"}, {"DBUS_SYSTEM_BUS_ADDRESS=" + *line}, in[0], out[1], -1);
  close(in[0]);
  close(out[1]);
  login_in_ = in[1];
  login_out_ = out[0];
  out_.reset(login_out_);
  if (out_.next(Ms(10'000)) == "ready") address_ = *line;
}

void LoginBus::send(const std::string &line) {
  std::string text = line + "\n";
  if (write(login_in_, text.data(), text.size()) < 0) return;
}

DesktopSession::DesktopSession() {
  char pattern[] = "/tmp/orvanta-daemon-test-XXXXXX";
  folder_ = mkdtemp(pattern);
  prefix_ = folder_ + "/prefix";
  std::filesystem::create_directories(prefix_ + "/drive_c/WINDOWS");
  std::filesystem::create_directories(folder_ + "/bin");
  mkdir((folder_ + "/run").c_str(), 0700);
  // Named as the saver is, so that its section and lock are the saver's.
  saver_ = folder_ + "/bin/orvanta";
  std::ofstream(saver_)
      << "#!/bin/sh\n"
         "# Says that it started and how; covers the screen when told.\n"
         "# Its signals, read by the shell's own builtins: a shell blocks every\n"
         "# signal for a moment while it starts a command, which that would see.\n"
         "[ -z \"$STANDIN_SIGNALS\" ] || while read -r k v; do\n"
         "  case $k in SigBlk:|SigIgn:) echo \"$k $v\" ;; esac\n"
         "done < /proc/$$/status > \"$STANDIN_SIGNALS\"\n"
         "printf 'start %s %s fd=%s\\n' \"$$\" \"$*\" \"${XSS_SLEEP_LOCK_FD:-none}\" > \"$STANDIN_REPORT\"\n"
         "if [ -n \"$XSS_SLEEP_LOCK_FD\" ]; then\n"
         "  read -r line < \"$STANDIN_CONTROL\"\n"
         "  eval \"exec ${XSS_SLEEP_LOCK_FD}>&-\"\n"
         "  printf 'covered %s\\n' \"$$\" > \"$STANDIN_REPORT\"\n"
         "fi\n"
         "exec sleep 60\n";
  chmod(saver_.c_str(), 0755);
  std::string report = folder_ + "/report", control = folder_ + "/control";
  mkfifo(report.c_str(), 0600);
  mkfifo(control.c_str(), 0600);
  // Held open both ways, so that neither end ever waits for the other.
  report_fd_ = open(report.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  control_fd_ = open(control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  reports_.reset(report_fd_);
}

DesktopSession::~DesktopSession() {
  stop_daemon();
  end_savers();
  if (log_fd_ >= 0) close(log_fd_);
  if (report_fd_ >= 0) close(report_fd_);
  if (control_fd_ >= 0) close(control_fd_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void DesktopSession::write_win_ini(const std::string &text) { write_file(prefix_ + "/drive_c/WINDOWS/WIN.INI", text); }
void DesktopSession::write_control_ini(const std::string &text) {
  write_file(prefix_ + "/drive_c/WINDOWS/CONTROL.INI", text);
}

bool DesktopSession::start_daemon(const std::vector<std::string> &env) {
  std::string notify = folder_ + "/notify";
  int sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", notify.c_str());
  unlink(notify.c_str());
  if (bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) return false;
  int log[2];
  if (pipe2(log, O_CLOEXEC) != 0) return false;
  std::vector<std::string> all{"ORVANTA_PREFIX=" + prefix_,
                               "XDG_RUNTIME_DIR=" + folder_ + "/run",
                               "NOTIFY_SOCKET=" + notify,
                               "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + folder_ + "/no-system-bus",
                               "STANDIN_REPORT=" + folder_ + "/report",
                               "STANDIN_CONTROL=" + folder_ + "/control"};
  all.insert(all.end(), env.begin(), env.end());
  daemon_ = Child({ORVANTA_BIN_DIR "/orvanta-daemon", "--saver", saver_}, all, -1, -1, log[1]);
  close(log[1]);
  if (log_fd_ >= 0) close(log_fd_);
  log_fd_ = log[0];
  log_reader_.reset(log_fd_);
  bool ready = false;
  auto end = Clock::now() + Ms(10'000);
  // A daemon that ends before it is ready is not waited for.
  int ended = static_cast<int>(syscall(SYS_pidfd_open, daemon_.pid(), 0));
  while (!ready) {
    pollfd p[2] = {{sock, POLLIN, 0}, {ended, POLLIN, 0}};
    if (poll(p, 2, remaining(end)) <= 0 || (p[1].revents && !p[0].revents)) break;
    char buf[256];
    ssize_t n = recv(sock, buf, sizeof buf - 1, 0);
    if (n > 0) ready = std::string_view(buf, static_cast<size_t>(n)).find("READY=1") != std::string_view::npos;
  }
  close(sock);
  if (ended >= 0) close(ended);
  return ready;
}

std::optional<int> DesktopSession::stop_daemon() { return daemon_.stop(); }

std::string DesktopSession::daemon_log() {
  while (auto line = log_reader_.next(Ms(0))) log_ += *line + "\n";
  return log_;
}

void DesktopSession::close_log() {
  daemon_log();
  if (log_fd_ >= 0) close(log_fd_);
  log_fd_ = -1;
  log_reader_.reset(-1);
}

bool DesktopSession::wait_for_log(const std::string &text, Ms within) {
  auto end = Clock::now() + within;
  if (daemon_log().find(text) != std::string::npos) return true;
  while (auto line = log_reader_.next(std::chrono::duration_cast<Ms>(end - Clock::now()))) {
    log_ += *line + "\n";
    if (line->find(text) != std::string::npos) return true;
    if (Clock::now() >= end) break;
  }
  return false;
}

void DesktopSession::cover() {
  // One line for each saver waiting, so that none is left for a later one.
  std::string lines(static_cast<size_t>(waiting_), '\n');
  waiting_ = 0;
  if (!lines.empty() && write(control_fd_, lines.data(), lines.size()) < 0) return;
}

void DesktopSession::note_saver(const std::string &report) {
  std::istringstream in(report);
  std::string word, args, fd;
  pid_t pid = 0;
  if (!(in >> word >> pid) || word != "start" || pid <= 0) return;
  savers_.push_back(pid);
  std::getline(in, args);
  if (args.find("fd=none") == std::string::npos) ++waiting_;
}

void DesktopSession::end_savers() {
  for (pid_t pid : savers_) {
    kill(pid, SIGTERM);
    if (daemon_.pid() > 0) wait_for_log("the saver was ended by signal TERM", Ms(5'000));
  }
  savers_.clear();
  waiting_ = 0;
}

}  // namespace daemon_test
