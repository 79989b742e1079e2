// The messages a saver and the guardian that runs it exchange, one message
// a packet on their socket, as short lines of text. PROTOCOL.md tells what
// each one means and when it is sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace guardian {

// The environment variable that names a saver's end of the channel.
inline constexpr const char *kChannelVariable = "ORVANTA_GUARDIAN_FD";

enum class MessageKind {
  window,    // saver: its top-level window (xid)
  locked,    // saver: it holds verified keyboard and pointer grabs (xid: a resource of the grabbing connection)
  beat,      // saver: its message loop runs
  unlocked,  // saver: the password was typed; it ends on its own
  holder,    // guardian: its grabbing connection holds the grabs (xid: a resource of that connection)
  // saver: the Wayland compositor said the session is locked (the session
  // lock's `locked` event); the compositor, not the saver, holds it
  session_locked,
};

struct Message {
  MessageKind kind = MessageKind::beat;
  unsigned long xid = 0;  // only for the kinds that carry one
  bool operator==(const Message &) const = default;
};

// The longest message either side sends; anything longer is not a message.
inline constexpr size_t kMaxMessage = 64;

// Empty for anything that is not exactly one message.
std::optional<Message> parse_message(std::string_view text);
std::string format_message(const Message &message);
std::string_view kind_name(MessageKind kind);

}  // namespace guardian
