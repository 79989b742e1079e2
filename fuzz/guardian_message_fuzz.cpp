// What a saver (or anything holding its end of the socket) can send the
// guardian: any packet is a message or refused, never a crash, and every
// message it accepts is written back as the same packet.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "guardian/channel.h"
#include "guardian/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  if (auto message = guardian::parse_message(text)) {
    if (guardian::format_message(*message) != text) __builtin_trap();
    if (guardian::parse_message(guardian::format_message(*message)) != message) __builtin_trap();
  }
  static auto pair = guardian::Channel::make_pair();
  if (!pair || size == 0) return 0;
  if (send(pair->child.get(), data, size, MSG_DONTWAIT) != static_cast<ssize_t>(size)) return 0;
  auto received = pair->guardian.receive();
  using State = guardian::Channel::Received::State;
  if (received.state == State::message && size > guardian::kMaxMessage) __builtin_trap();
  if (received.state == State::nothing) __builtin_trap();
  return 0;
}
