#include "graphics/GraphicsState.h"

#include <memory>

#include "app/core/IApplication.h"
#include "app/core/System.h"

namespace Kit {

namespace {
// The game's logical size, for a state made before the application exists.
constexpr float kDefaultWidth = 1024.0f;
constexpr float kDefaultHeight = 768.0f;
}  // namespace

GraphicsState::GraphicsState() {
  const std::shared_ptr<IApplication> app = System::GetApplication();
  clip = app ? TRect<float>(0.0f, 0.0f, static_cast<float>(app->GetWidth()),
                            static_cast<float>(app->GetHeight()))
             : TRect<float>(0.0f, 0.0f, kDefaultWidth, kDefaultHeight);
}

}  // namespace Kit
