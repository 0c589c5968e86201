#include "graphics/GraphicsState.h"

#include <memory>

#include "app/core/ILogicalScreen.h"
#include "app/core/System.h"

namespace Kit {

namespace {
// The game's logical size, for a state made before the application exists.
constexpr float kDefaultWidth = 1024.0f;
constexpr float kDefaultHeight = 768.0f;
}  // namespace

GraphicsState::GraphicsState() {
  ILogicalScreen* const screen = GetLogicalScreen();
  clip = screen ? TRect<float>(0.0f, 0.0f, static_cast<float>(screen->GetWidth()),
                               static_cast<float>(screen->GetHeight()))
                : TRect<float>(0.0f, 0.0f, kDefaultWidth, kDefaultHeight);
}

}  // namespace Kit
