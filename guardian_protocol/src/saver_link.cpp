#include "guardian/saver_link.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>

namespace guardian {

std::optional<SaverLink> SaverLink::from_environment() {
  auto channel = channel_from_environment();
  if (!channel) return std::nullopt;
  return SaverLink(std::move(*channel));
}

bool SaverLink::read() {
  for (;;) {
    auto received = channel_.receive();
    switch (received.state) {
      case Channel::Received::State::nothing:
        return true;
      case Channel::Received::State::closed:
        channel_.close();
        return false;
      case Channel::Received::State::garbage:
        continue;
      case Channel::Received::State::message:
        if (received.message.kind == MessageKind::holder) holder_ = received.message.xid;
        continue;
    }
  }
}

void SaverLink::tell_window(Window window) { channel_.send({MessageKind::window, window}); }

GrabState SaverLink::lock(Display *display, Window window, Cursor cursor, bool hand_over_connection) {
  read();
  Window root = root_of(display, window);
  // A window that is gone is no window to lock for: the holder stays.
  if (root == None) return {GrabNotViewable, GrabNotViewable};
  GrabState state = take_grabs(display, root, holder_, cursor, true);
  // The holder is closed now, whether or not the grabs were had.
  holder_ = None;
  if (state.both()) channel_.send({MessageKind::locked, window}, hand_over_connection ? ConnectionNumber(display) : -1);
  return state;
}

void SaverLink::beat() { channel_.send({MessageKind::beat}); }

void SaverLink::session_locked() { channel_.send({MessageKind::session_locked}); }

void SaverLink::unlocked() { channel_.send({MessageKind::unlocked}); }

}  // namespace guardian
