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
//
// It hears of the frames from the compositor, whose damage it adds to where
// its line comes or goes, and draws the line over the windows.
#pragma once

#include <string>

#include "backend/display_driver.h"
#include "backend/screen_lock_driver.h"
#include "common/framebuffer.h"
#include "common/geometry.h"
#include "window/frame_listener.h"
#include "window/screen_overlay.h"

namespace win16 {

class Compositor;
class System;

class ScreenLock final : public FrameListener, public ScreenOverlay {
 public:
  // Listens to the compositor's frames and draws over them from now on.
  ScreenLock(System &system, Compositor &compositor);

  // The lock is asked for before the frame that first covers the screen,
  // so the back-end makes its window for a lock, and let go of before the
  // frame that uncovers it, while that window is still there.
  void presenting(bool covered) override;
  // Making the window may have taken the lock.
  void presented(bool covered) override;
  // The back-end's lock status changed.
  void host_status_changed();
  // The program is ending: the lock goes if nothing covers the screen any
  // more, and otherwise stays for the guardian to keep, whatever the
  // windows' destruction does after.
  void program_ending(bool covered);

  // Covered, and when a lock is wanted held: the screen is as a locker
  // must leave it before the machine may sleep.
  bool settled(bool covered) const { return covered && (!wanted_ || status_.held); }

  // The line across the top, while it shows.
  bool showing() const override { return !line_.empty(); }
  Rect line_rect(int screen_width) const;
  // Draws the line's pixels that fall in `area` (screen pixels) into the
  // buffer the screen is composed in.
  void draw(const backend::PixelBuffer &screen, const Rect &area) override;

 private:
  // Whether a window covers the screen now; true when the line came or
  // went, as for the next three.
  bool set_covered(bool covered);
  bool status_changed();
  backend::LockStatus host_status() const;
  bool update_line();
  // The strip of the line came or went: composed again.
  void line_changed();

  System &system_;
  Compositor &compositor_;
  Rect line_at_;               // where the line was last composed
  bool line_changed_ = false;  // by the frame being presented
  bool wanted_ = false;        // this run locks
  bool on_ = false;            // asked of the back-end now
  bool ended_ = false;         // program_ending() was called
  backend::LockStatus status_;
  std::string line_;
  Framebuffer drawn_;  // the line, as last drawn
};

}  // namespace win16
