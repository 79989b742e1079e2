// The lock of a screen saver that asks for a password: from the first
// frame in which one of its windows covers the screen until the program
// itself uncovers it (the password was typed), the back-end keeps the
// keyboard and the pointer for it alone. Nothing the host does can end
// the lock from here: a crash or a hang leaves it to the back-end's
// guardian, if it has one.
//
// While a lock is asked for and not held, the screen says so in a line
// across its top, drawn over whatever the program shows, so nobody takes
// an unlocked screen for a locked one.
#pragma once

#include <string>

#include "backend/backend.h"
#include "common/framebuffer.h"
#include "common/geometry.h"

namespace win16 {

class System;

class ScreenLock {
 public:
  explicit ScreenLock(System &system);

  // After each frame presented: whether a window covers the screen now.
  // True when the line across the top came or went, so that the strip it
  // takes must be composed again.
  bool presented(bool covered);
  // The back-end's lock status changed; true as for presented().
  bool status_changed();
  // The program is ending: the lock goes if nothing covers the screen any
  // more, and otherwise stays for the guardian to keep, whatever the
  // windows' destruction does after.
  void program_ending(bool covered);

  // Covered, and when a lock is wanted held: the screen is as a locker
  // must leave it before the machine may sleep.
  bool settled(bool covered) const { return covered && (!wanted_ || status_.held); }

  // The line across the top, while it shows.
  bool showing() const { return !line_.empty(); }
  Rect line_rect(int screen_width) const;
  // Draws the line's pixels that fall in `area` (screen pixels) into the
  // screen image.
  void draw(backend::Image &image, const Rect &area);

 private:
  bool update_line();

  System &system_;
  bool wanted_ = false;  // this run locks
  bool on_ = false;      // asked of the back-end now
  bool ended_ = false;   // program_ending() was called
  backend::LockStatus status_;
  std::string line_;
  Framebuffer drawn_;  // the line, as last drawn
};

}  // namespace win16
