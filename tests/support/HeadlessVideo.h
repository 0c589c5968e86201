#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/NativeWindow.h"

namespace Kit {
class Direct3DDevice9;
}

namespace KitTest {

// SDL's video on the dummy driver for the life of the object: windows get a
// memory surface and no GL stack is loaded, so pixel tests run without a
// display.
class HeadlessVideo {
 public:
  HeadlessVideo();
  ~HeadlessVideo();
  HeadlessVideo(const HeadlessVideo&) = delete;
  HeadlessVideo& operator=(const HeadlessVideo&) = delete;

  bool Ready() const { return mReady; }
  // Why the video could not start, or a window could not be made.
  const std::string& Error() const { return mError; }

  // A hidden window of the given client size whose messages all answer 0;
  // null (with Error set) when it can't be made.
  std::unique_ptr<Kit::NativeWindow> OpenWindow(const wchar_t* title, int width, int height);

 private:
  bool mReady = false;
  std::string mError;
};

// The back buffer of a software device, copied out as 0xAARRGGBB words, rows
// top first; empty when the device has none.
std::vector<std::uint32_t> ReadBackBuffer(Kit::Direct3DDevice9& device);

}  // namespace KitTest
