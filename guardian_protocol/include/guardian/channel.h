// One end of the socket between the guardian and a saver: whole messages
// in packets, and with a message a file descriptor when one is handed over.
#pragma once

#include <optional>

#include "guardian/protocol.h"
#include "base/unique_fd.h"

namespace guardian {

class Channel {
 public:
  struct Pair;
  // A connected pair, both ends closed on exec (the guardian opens the
  // child's end for it alone).
  static std::optional<Pair> make_pair();

  Channel() = default;
  explicit Channel(base::UniqueFd fd) : fd_(std::move(fd)) {}

  int fd() const { return fd_.get(); }
  bool valid() const { return fd_.valid(); }
  void close() { fd_.reset(); }

  // False when the other end is gone (or the message did not fit).
  bool send(const Message &message, int pass_fd = -1);

  struct Received {
    enum class State { message, nothing, garbage, closed } state = State::nothing;
    Message message;
    base::UniqueFd fd;  // the descriptor that came with the message, if any
  };
  // Never blocks: State::nothing when no packet waits.
  Received receive();

 private:
  base::UniqueFd fd_;
};

// The saver's end, as ORVANTA_GUARDIAN_FD names it: only a socket of
// packets, closed on exec from then on. Empty when the saver runs alone.
std::optional<Channel> channel_from_environment();

struct Channel::Pair {
  Channel guardian;
  base::UniqueFd child;
};

}  // namespace guardian
