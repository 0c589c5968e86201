/*
 * Ties the life of the hub to its screen. Load reads the scene and creates the buttons before it
 * makes the hub, which receives a pointer to this screen; from then on UpdateF and the button
 * handlers forward to it. Removal from the manager or destruction drops the hub, and forwarded
 * calls then do nothing.
 */
#include "screens/game/TBoardingHouseGame.h"

#include "boardinghouse/TBoardingHouse.h"
#include "menu/EMenuId.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"
#include "app/core/System.h"

#include <utility>

namespace {

// One name serves as level name, level file name and resource group, so all three must change
// together.
constexpr const char* kScreenName = "BoardingHouse";

}  // namespace

// However the hub ended, the next screen is the hotel's.
TBoardingHouseGame::~TBoardingHouseGame() {
  // The hub is released before its resource group is unloaded, so that it does not outlast what it
  // may be using.
  mBoardingHouse.reset();
  if (const auto resources = Kit::System::GetResourceManager()) resources->UnloadGroup(kScreenName);
  if (const std::shared_ptr<IMenuHost> app = GetApplication())
    app->SetPendingMenu(EMenuId::ID_HOTEL_GAME);
}

void TBoardingHouseGame::Init(const std::shared_ptr<TMenuBase>& self,
                              const std::shared_ptr<IMenuHost>& app, const std::string&,
                              Recreate recreate) {
  // The caller's path is ignored and the base gets an empty one, because Load builds the path of
  // the level file itself.
  TGameBase::Init(self, app, std::string(), std::move(recreate));
  mLevelName = kScreenName;
}

void TBoardingHouseGame::Load() {
  TGameBase::Load();
  // A missing file leaves the scene empty; the hub is made all the same.
  if (mScene) mScene->LoadSceneFile(std::string("properties\\level\\") + kScreenName + ".xml");
  CreateButtons();
  mBoardingHouse = TBoardingHouse::Create(GetBoardingHouseGameSelf());
}

void TBoardingHouseGame::UpdateF(const float seconds) {
  TGameBase::UpdateF(seconds);
  if (mBoardingHouse) mBoardingHouse->Update(seconds);
}

void TBoardingHouseGame::OnButtonClick(const ButtonPtr& button) {
  if (mBoardingHouse) mBoardingHouse->OnButtonClick(button);
}

void TBoardingHouseGame::OnButtonCheck(const ButtonPtr& button) {
  if (mBoardingHouse) mBoardingHouse->OnButtonCheck(button);
}

void TBoardingHouseGame::RemovedFromManager(Kit::WidgetManager* manager) {
  TGameBase::RemovedFromManager(manager);
  mBoardingHouse.reset();
}

void TBoardingHouseGame::GetResourceGroups(std::vector<std::string>& groups,
                                           std::vector<std::string>& atlases) {
  for (auto* list : {&groups, &atlases}) {
    list->push_back(kScreenName);
    list->push_back("GardenCharacterAnimation");
  }
}

std::shared_ptr<TBoardingHouseGame> TBoardingHouseGame::GetBoardingHouseGameSelf() const {
  // Gives null once the last owner is gone, so it is of no use in the destructor.
  return std::dynamic_pointer_cast<TBoardingHouseGame>(mWeakSelf.lock());
}
