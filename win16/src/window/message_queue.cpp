#include "window/message_queue.h"

#include <algorithm>
#include <cctype>

#include "common/trace.h"
#include "profile/profiles.h"
#include "system.h"
#include "window/window_manager.h"

namespace win16 {

MessageQueue::MessageQueue(System &system) : system_(system) {}
MessageQueue::~MessageQueue() = default;

uint64_t MessageQueue::now() const { return system_.backend().clock().now_ms(); }

bool MessageQueue::passes(const MSG &m, HWND hwnd, UINT first, UINT last) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

bool MessageQueue::post(const MSG &msg) {
  // Windows 3.1's queue held a fixed number of messages; ours only refuses
  // runaway growth.
  if (posted_.size() >= 65536) return false;
  posted_.push_back(msg);
  return true;
}

void MessageQueue::post_quit(int code) {
  quit_ = true;
  quit_code_ = code;
}

void MessageQueue::forget_window(HWND hwnd) {
  kill_timers_of(hwnd);
  if (last_press_.hwnd == hwnd) last_press_ = {};
}

bool MessageQueue::peek(MSG &out, HWND hwnd, UINT first, UINT last, bool remove) {
  pump();
  // One look at the clock for the call that finds nothing, as most do: a
  // program that peeks between short steps calls this thousands of times
  // a tick.
  const uint64_t t = now();
  // A program that draws and peeks between steps, never waiting, gets its
  // frames shown as they are drawn, at the display's rate.
  system_.windows().compositor().present_if_due(t);
  for (ClockClient *client : clock_clients_) client->run_due(t);
  WindowManager &wm = system_.windows();
  if (posted_.empty() && !quit_ && raw_.empty() && !wm.paint_pending() && t < earliest_due_) return false;

  for (auto it = posted_.begin(); it != posted_.end();) {
    if (it->hwnd && !wm.get(it->hwnd)) {
      it = posted_.erase(it);  // its window is gone
      continue;
    }
    if (passes(*it, hwnd, first, last)) {
      out = *it;
      if (remove) posted_.erase(it);
      last_ = out;
      return true;
    }
    ++it;
  }
  if (quit_ && hwnd == 0 && (first == 0 || first <= WM_QUIT) && (last == 0 || last >= WM_QUIT)) {
    out = MSG{0, WM_QUIT, static_cast<WPARAM>(quit_code_), 0, static_cast<DWORD>(now()), {}};
    if (remove) quit_ = false;
    last_ = out;
    return true;
  }
  if (take_input(out, hwnd, first, last, remove)) {
    last_ = out;
    return true;
  }
  if (wm.paint_pending() && (first == 0 && last == 0 ? true : (WM_PAINT >= first && WM_PAINT <= last))) {
    if (HWND p = wm.next_to_paint(hwnd)) {
      out = MSG{p, WM_PAINT, 0, 0, static_cast<DWORD>(now()), {}};
      last_ = out;
      return true;
    }
  }
  if ((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last)) {
    if (take_timer(out, hwnd, remove)) {
      last_ = out;
      return true;
    }
  }
  return false;
}

bool MessageQueue::get(MSG &out, HWND hwnd, UINT first, UINT last) {
  while (!peek(out, hwnd, first, last, true)) wait();
  return out.message != WM_QUIT;
}

void MessageQueue::wait() {
  // What was drawn is taken before the task sleeps, and reaches the
  // display when it is ready for it.
  Compositor &compositor = system_.windows().compositor();
  compositor.refresh();
  compositor.present_if_due(now());
  // The profiles' changes are written while the task waits, when due: a
  // deadline of the same clock as the timers'.
  Profiles &profiles = system_.profiles();
  profiles.flush_due();
  system_.end_if_signalled();
  system_.backend().clock().wait(next_deadline());
  system_.end_if_signalled();
  profiles.flush_due();
}

std::optional<uint64_t> MessageQueue::next_deadline() const {
  uint64_t earliest = earliest_due_;
  for (const ClockClient *client : clock_clients_)
    if (auto due = client->next_due()) earliest = std::min(earliest, *due);
  if (std::optional<uint64_t> flush = system_.profiles().next_flush()) earliest = std::min(earliest, *flush);
  if (std::optional<uint64_t> frame = system_.windows().compositor().next_due()) earliest = std::min(earliest, *frame);
  if (earliest == UINT64_MAX) return std::nullopt;
  return earliest;
}

// ---- Timers ----

UINT MessageQueue::set_timer(HWND hwnd, UINT id, UINT interval, TIMERPROC proc) {
  if (hwnd && !system_.windows().get(hwnd)) return 0;
  interval = std::max<UINT>(interval, 1);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer &t) { return hwnd && t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) {
    if (timers_.size() >= kMaxTimers) return 0;
    if (!hwnd) {
      // A timer without a window gets an id of its own.
      id = 1;
      while (std::any_of(timers_.begin(), timers_.end(), [&](const Timer &t) { return !t.hwnd && t.id == id; })) ++id;
    }
    timers_.push_back({hwnd, id, interval, proc, 0});
    it = timers_.end() - 1;
  }
  it->interval = interval;
  it->proc = proc;
  it->due = now() + interval;
  earliest_due_ = std::min(earliest_due_, it->due);
  system_.trace().write("timer set", {{"id", static_cast<unsigned>(id)}, {"ms", static_cast<unsigned>(interval)}});
  return hwnd ? (id ? id : 1) : id;
}

bool MessageQueue::kill_timer(HWND hwnd, UINT id) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  earliest_due_ = UINT64_MAX;
  for (const Timer &t : timers_) earliest_due_ = std::min(earliest_due_, t.due);
  system_.trace().write("timer kill", {{"id", static_cast<unsigned>(id)}});
  return true;
}

void MessageQueue::kill_timers_of(HWND hwnd) {
  if (!hwnd) return;
  std::vector<UINT> ids;
  for (const Timer &t : timers_)
    if (t.hwnd == hwnd) ids.push_back(t.id);
  for (UINT id : ids) kill_timer(hwnd, id);
}

bool MessageQueue::take_timer(MSG &out, HWND hwnd, bool remove) {
  uint64_t t_now = now();
  if (t_now < earliest_due_) return false;
  Timer *best = nullptr;
  for (Timer &t : timers_)
    if (t.due <= t_now && (!hwnd || t.hwnd == hwnd) && (!best || t.due < best->due)) best = &t;
  if (!best) return false;
  out = MSG{best->hwnd,
            WM_TIMER,
            static_cast<WPARAM>(best->id),
            reinterpret_cast<LPARAM>(best->proc),
            static_cast<DWORD>(t_now),
            {}};
  if (remove) {
    // The next tick counts from now: a late timer does not pile up ticks.
    best->due = t_now + best->interval;
    earliest_due_ = UINT64_MAX;
    for (const Timer &t : timers_) earliest_due_ = std::min(earliest_due_, t.due);
  }
  return true;
}

// ---- Registered messages ----

UINT MessageQueue::register_message(std::string_view name) {
  if (name.empty()) return 0;
  std::string key(name);
  for (char &c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (auto it = atoms_.find(key); it != atoms_.end()) return it->second;
  if (next_atom_ == 0) return 0;  // the atom table is full
  UINT msg = next_atom_;
  next_atom_ = next_atom_ == 0xFFFF ? 0 : static_cast<UINT>(next_atom_ + 1);
  atoms_[key] = msg;
  return msg;
}

// ---- Hooks ----

HOOKPROC MessageQueue::set_hook(int id, HOOKPROC proc) {
  if (!proc) return nullptr;
  std::vector<HOOKPROC> *chain = id == WH_MSGFILTER      ? &msg_filters_
                                 : id == WH_SYSMSGFILTER ? &sys_msg_filters_
                                                         : nullptr;
  if (!chain) return nullptr;
  HOOKPROC previous = chain->empty() ? nullptr : chain->front();
  chain->insert(chain->begin(), proc);
  return previous;
}

bool MessageQueue::unhook(int id, HOOKPROC proc) {
  std::vector<HOOKPROC> *chain = id == WH_MSGFILTER      ? &msg_filters_
                                 : id == WH_SYSMSGFILTER ? &sys_msg_filters_
                                                         : nullptr;
  if (!chain) return false;
  auto it = std::find(chain->begin(), chain->end(), proc);
  if (it == chain->end()) return false;
  chain->erase(it);
  return true;
}

LRESULT MessageQueue::call_next_hook(int code, WPARAM wParam, LPARAM lParam, HOOKPROC *next) {
  if (!next || !*next) return 0;
  HOOKPROC proc = *next;
  bool installed = std::find(msg_filters_.begin(), msg_filters_.end(), proc) != msg_filters_.end() ||
                   std::find(sys_msg_filters_.begin(), sys_msg_filters_.end(), proc) != sys_msg_filters_.end();
  return installed ? proc(code, wParam, lParam) : 0;
}

bool MessageQueue::call_msg_filter(MSG *msg, int code) {
  if (!msg) return false;
  LPARAM lp = reinterpret_cast<LPARAM>(msg);
  if (!sys_msg_filters_.empty() && sys_msg_filters_.front()(code, 0, lp)) return true;
  if (!msg_filters_.empty() && msg_filters_.front()(code, 0, lp)) return true;
  return false;
}

void MessageQueue::sync_keys(const MSG &m) {
  auto set = [this](int vk, bool down) {
    uint8_t &k = synced_keys_[static_cast<size_t>(vk)];
    if (down && !(k & 0x80)) k ^= 0x01;
    k = down ? static_cast<uint8_t>(k | 0x80) : static_cast<uint8_t>(k & ~0x80);
  };
  // A button pressed on a window's frame is down as much as one pressed in
  // its client area.
  UINT message = m.message;
  if (message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + (WM_MOUSELAST - WM_MOUSEFIRST))
    message = message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      set(m.wParam & 0xFF, true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      set(m.wParam & 0xFF, false);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      set(VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
      set(VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      set(VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
      set(VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      set(VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
      set(VK_MBUTTON, false);
      break;
    default:
      break;
  }
}

uint8_t MessageQueue::typed_char(const MSG &m) const {
  const MSG &t = typed_.msg;
  const bool same =
      t.hwnd == m.hwnd && t.message == m.message && t.wParam == m.wParam && t.lParam == m.lParam && t.time == m.time;
  return same ? typed_.ch : 0;
}

int16_t MessageQueue::key_state(int vkey) const {
  if (vkey < 0 || vkey > 255) return 0;
  uint8_t k = synced_keys_[static_cast<size_t>(vkey)];
  return static_cast<int16_t>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

}  // namespace win16
