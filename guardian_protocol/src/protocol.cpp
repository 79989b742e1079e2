#include "guardian/protocol.h"

#include <array>
#include <charconv>
#include <utility>

namespace guardian {

namespace {

struct KindName {
  MessageKind kind;
  std::string_view name;
  bool has_xid;
};

constexpr std::array<KindName, 6> kKinds{{
    {MessageKind::window, "window", true},
    {MessageKind::locked, "locked", true},
    {MessageKind::beat, "beat", false},
    {MessageKind::unlocked, "unlocked", false},
    {MessageKind::holder, "holder", true},
    {MessageKind::session_locked, "session-locked", false},
}};

// The protocol's resource ids take 29 bits; 0 is None, never a resource.
constexpr unsigned long kMaxXid = 0x1FFFFFFF;

std::optional<unsigned long> parse_xid(std::string_view text) {
  if (text.size() < 3 || text.substr(0, 2) != "0x") return std::nullopt;
  text.remove_prefix(2);
  // One spelling for each id, as format_message writes it: lower-case hex
  // digits without leading zeros.
  if (text.front() == '0') return std::nullopt;
  for (char c : text)
    if (c >= 'A' && c <= 'F') return std::nullopt;
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value == 0 || value > kMaxXid) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Message> parse_message(std::string_view text) {
  if (text.size() > kMaxMessage) return std::nullopt;
  std::string_view word = text.substr(0, text.find(' '));
  for (const auto &k : kKinds) {
    if (word != k.name) continue;
    if (!k.has_xid) {
      if (text.size() != word.size()) return std::nullopt;
      return Message{k.kind, 0};
    }
    if (text.size() <= word.size() + 1) return std::nullopt;
    auto xid = parse_xid(text.substr(word.size() + 1));
    if (!xid) return std::nullopt;
    return Message{k.kind, *xid};
  }
  return std::nullopt;
}

std::string_view kind_name(MessageKind kind) {
  for (const auto &k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

std::string format_message(const Message &message) {
  std::string out(kind_name(message.kind));
  for (const auto &k : kKinds) {
    if (k.kind != message.kind || !k.has_xid) continue;
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, message.xid, 16);
    out += " 0x";
    out.append(buffer, end);
  }
  return out;
}

}  // namespace guardian
