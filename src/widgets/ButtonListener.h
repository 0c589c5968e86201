#pragma once

namespace Kit {

// What a button reports to its screen, under the button's id. Only the click
// has no default: every listener decides what a click does.
class ButtonListener {
 public:
  virtual ~ButtonListener() = default;

  virtual void ButtonPress(int id, int /*button*/, int clicks) { ButtonPress(id, clicks); }
  virtual void ButtonPress(int id, int /*clicks*/) { ButtonPress(id); }
  virtual void ButtonPress(int /*id*/) {}
  virtual void ButtonClick(int id, int button) = 0;
  virtual void ButtonHeld(int /*id*/) {}
  virtual void ButtonMouseEnter(int /*id*/) {}
  virtual void ButtonMouseLeave(int /*id*/) {}
  virtual void ButtonMouseMove(int /*id*/, int /*x*/, int /*y*/) {}
  virtual void ButtonMouseDrag(int /*id*/, int /*x*/, int /*y*/) {}
};

}  // namespace Kit
