/*
 * Keeps one screen per name, in both a vector and a map, and forwards the screens' requests to the
 * list's own owner, answering null without one.
 */
#include "hiddenobject/ScreenList.h"

#include "widgets/ButtonEx.h"

namespace Kit {

std::shared_ptr<cScreen> cScreenList::Add(const std::string& name,
                                          const std::shared_ptr<cScreen>& screen) {
  const auto known = mByName.find(name);
  if (known != mByName.end()) {
    known->second->Show();
    return known->second;
  }
  if (screen) {
    // The owner comes first, so the screen can reach it once shown.
    screen->SetOwner(*this);
    mScreens.push_back(screen);
    mByName.emplace(name, screen);
    screen->Show();
  }
  return screen;
}

WidgetManager* cScreenList::GetScreenWidgetManager() {
  return mOwner != nullptr ? mOwner->GetScreenWidgetManager() : nullptr;
}

std::shared_ptr<ButtonEx> cScreenList::CreateScreenButton() {
  return mOwner != nullptr ? mOwner->CreateScreenButton() : nullptr;
}

}  // namespace Kit
