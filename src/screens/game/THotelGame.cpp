#include "screens/game/THotelGame.h"

#include "app/core/System.h"
#include "clip/Scene.h"
#include "hotel/core/THotel.h"
#include "menu/EMenuId.h"
#include "menu/TGameSession.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "resources/ResourceManager.h"

#include <utility>

namespace {

constexpr std::int32_t kEndlessGroupMask = 1 << 10;

}  // namespace

THotelGame::~THotelGame() {
  mHotel.reset();
  if (const auto resources = Kit::System::GetResourceManager()) {
    if (!mLevelName.empty()) resources->UnloadGroup(mLevelName);
  }
}

std::int32_t THotelGame::StageGroupMask(const int stage, const bool endless) {
  if (endless) return kEndlessGroupMask;
  return stage >= 0 && stage < 31 ? static_cast<std::int32_t>(1u << stage) : 0;
}

void THotelGame::Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                      const std::string&, Recreate recreate) {
  TGameBase::Init(self, app, std::string(), std::move(recreate));
  mLevelName = TGameProfile::LevelName(app ? app->GetSession().GetLevel() : 0);
}

void THotelGame::Load() {
  TGameBase::Load();
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (mScene && app) {
    const TGameSession& session = app->GetSession();
    mScene->mGroupMask = StageGroupMask(session.GetStage(), session.IsEndless());
    // A level that fails to load leaves the scene empty; the shift is
    // created all the same and finds nothing in it.
    mScene->LoadSceneFile("properties\\level\\" + mLevelName + ".xml");
  }
  CreateButtons();
  mHotel = THotel::Create(GetHotelGameSelf());
  mReturnToMap = !mHotel;
}

void THotelGame::UpdateF(const float seconds) {
  TGameBase::UpdateF(seconds);
  if (mHotel) mHotel->Update(seconds);
  // A stage its level file cannot set up (the shift has said what is
  // missing) is left at once rather than shown without a shift; the switch
  // waits for a frame, as the screen is still being opened while it loads.
  if (mReturnToMap && AcceptsInput()) {
    mReturnToMap = false;
    const std::shared_ptr<IMenuHost> app = GetApplication();
    if (const auto menus = app ? app->GetMenuManager() : nullptr)
      menus->SwitchTo(EMenuId::ID_SELECT_LEVEL, {});
  }
}

void THotelGame::MouseMove(const int x, const int y) {
  if (mHotel) mHotel->OnDrag(x, y);
}

void THotelGame::MouseDrag(const int x, const int y) {
  if (mHotel) mHotel->OnDrag(x, y);
}

void THotelGame::MouseDown(const int x, const int y, const int button, const int clicks) {
  if (mHotel && button == 0) mHotel->OnPress(x, y);
  TGameBase::MouseDown(x, y, button, clicks);
}

void THotelGame::MouseUp(const int x, const int y, const int button, int) {
  if (mHotel) mHotel->OnRelease(x, y, button);
}

void THotelGame::OnButtonClick(const ButtonPtr& button) {
  if (mHotel) mHotel->OnButton(button);
}

void THotelGame::RemovedFromManager(Kit::WidgetManager* manager) {
  TGameBase::RemovedFromManager(manager);
  mHotel.reset();
}

void THotelGame::GetResourceGroups(std::vector<std::string>& groups,
                                   std::vector<std::string>& atlases) {
  groups.push_back(mLevelName);
  atlases.push_back(mLevelName);
}

std::shared_ptr<THotelGame> THotelGame::GetHotelGameSelf() const {
  return std::dynamic_pointer_cast<THotelGame>(mWeakSelf.lock());
}
