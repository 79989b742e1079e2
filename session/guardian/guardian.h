// The guardian's run: the cover up before the saver starts, the grabs held
// whenever the saver does not hold them, and the saver started again when
// it dies or stops answering, until it says the password was typed. Which
// of these it is doing is its state (guardian_state.h); each event moves it
// through next_state() in move(), and the rest follows from the state.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "base/trace.h"
#include "guardian/channel.h"
#include "guardian/child_process.h"
#include "guardian/cover.h"
#include "guardian/grab_holder.h"
#include "guardian/guardian_state.h"
#include "guardian/loop_clock.h"
#include "guardian/options.h"
#include "guardian/saver_child.h"
#include "guardian/sleep_lock.h"
#include "guardian/x_connection.h"

namespace guardian {

class Guardian final : private SaverChild::Listener {
 public:
  Guardian(Options options, std::unique_ptr<XConnection> connection, base::Trace &trace);
  // Returns the saver's exit code once it has unlocked and ended (128 plus
  // the signal if one ended it then), or 1 when the display is lost for
  // good: it cannot be opened again and no saver runs on it.
  int run();

 private:
  // Takes the state the event leads to.
  void move(Event event);
  void start_child();
  void take_grabs(const char *why);
  void tell_holder();
  void on_message(Channel::Received &received) override;
  void on_ended(const ChildEnd &end) override;
  void on_hang();
  bool wants_grabs() const;
  std::optional<Clock::time_point> next_deadline() const;
  void handle_deadlines();
  void drain_display();
  void release_sleep_lock();
  void put_cover_up();
  void lose_display();
  void connect_again();

  Options options_;
  State state_ = State::no_saver;
  // The main connection, which owns the cover: empty while another client
  // has closed it and it is not open again yet. The grabs never stand on
  // it (the holder is a connection of its own).
  std::unique_ptr<XConnection> connection_;
  base::Trace &trace_;
  SleepLock sleep_lock_{trace_};
  std::unique_ptr<Cover> cover_;
  std::optional<Clock::time_point> connect_at_;
  std::unique_ptr<GrabHolder> holder_;

  SaverChild saver_{options_, trace_, *this};
  // What the saver told: its window, and once locked its grabbing
  // connection (a resource of it, and a copy of its descriptor that keeps
  // it open after the saver dies, so its grabs last until taken over).
  Window saver_window_ = None;
  XID saver_resource_ = None;
  base::UniqueFd saver_connection_;

  int exit_code_ = 1;  // the saver's, once it ended unlocked
  Clock::time_point next_retry_{};
  bool told_refused_ = false;
  // What the last retry found: a retry that finds the same is not traced
  // again, so that a grab refused for hours does not grow the trace.
  std::optional<GrabState> told_retry_;
  XID told_holder_ = None;  // the holder the running saver was told of
};

}  // namespace guardian
