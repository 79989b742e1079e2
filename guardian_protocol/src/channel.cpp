#include "guardian/channel.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace guardian {

std::optional<Channel> channel_from_environment() {
  const char *text = std::getenv(kChannelVariable);
  if (!text) return std::nullopt;
  int fd = -1;
  auto [end, ec] = std::from_chars(text, text + std::strlen(text), fd);
  if (ec != std::errc() || *end || fd < 0) return std::nullopt;
  // Only a socket of packets is the guardian's channel.
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) return std::nullopt;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return Channel(base::UniqueFd(fd));
}

std::optional<Channel::Pair> Channel::make_pair() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return std::nullopt;
  return Pair{Channel(base::UniqueFd(fds[0])), base::UniqueFd(fds[1])};
}

bool Channel::send(const Message &message, int pass_fd) {
  if (!fd_) return false;
  std::string text = format_message(message);
  iovec iov{text.data(), text.size()};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (pass_fd >= 0) {
    std::memset(control, 0, sizeof control);
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &pass_fd, sizeof(int));
  }
  ssize_t n;
  do n = sendmsg(fd_.get(), &msg, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(text.size());
}

Channel::Received Channel::receive() {
  Received out;
  if (!fd_) {
    out.state = Received::State::closed;
    return out;
  }
  char text[kMaxMessage + 1];
  iovec iov{text, sizeof text};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  // Room for a few descriptors: a peer that sends more than one has every
  // one of them closed here, never left open in the guardian.
  alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t n;
  do n = recvmsg(fd_.get(), &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    out.state = (errno == EAGAIN || errno == EWOULDBLOCK) ? Received::State::nothing : Received::State::closed;
    return out;
  }
  for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
      if (!out.fd)
        out.fd.reset(fd);
      else
        ::close(fd);
    }
  }
  if (n == 0) {
    out.state = Received::State::closed;
    return out;
  }
  auto parsed = (msg.msg_flags & MSG_TRUNC) ? std::nullopt : parse_message(std::string_view(text, n));
  if (!parsed) {
    out.state = Received::State::garbage;
    out.fd.reset();
    return out;
  }
  out.state = Received::State::message;
  out.message = *parsed;
  return out;
}

}  // namespace guardian
