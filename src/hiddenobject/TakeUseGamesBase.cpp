#include "hiddenobject/TakeUseGamesBase.h"

#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ObjectsContainer.h"
#include "clip/ClipBase.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "Renderer/Image.h"
#include "app/core/System.h"

namespace Kit {

TakeUseGamesBase::TakeUseGamesBase() = default;
TakeUseGamesBase::~TakeUseGamesBase() = default;

void TakeUseGamesBase::AddWidget(Widget* widget, WidgetContainer* container) {
  if (widget == nullptr || container == nullptr) return;
  mWidgets.push_back(widget);
  container->AddWidget(widget);
}

std::shared_ptr<TakeUseGamesBase> TakeUseGamesBase::GetSelf() {
  return std::dynamic_pointer_cast<TakeUseGamesBase>(weak_from_this().lock());
}

void TakeUseGamesBase::SetCurrentSubGame(const std::shared_ptr<sSubGame>& subGame) {
  mCurrentSubGame = subGame;
  mScene = subGame ? subGame->mScene.get() : nullptr;
}

std::shared_ptr<Scene> TakeUseGamesBase::GetCurrentScene() const {
  return mCurrentSubGame ? mCurrentSubGame->mScene : nullptr;
}

bool TakeUseGamesBase::LoadLocation(const std::shared_ptr<sSubGame>& subGame,
                                    const std::string& path) {
  if (!subGame || !subGame->mScene) return false;
  SetCurrentSubGame(subGame);
  mPendingElements.clear();
  const bool loaded = subGame->mScene->LoadSceneFile(path);
  const std::vector<sSceneElement> elements = std::move(mPendingElements);
  mPendingElements.clear();
  for (const sSceneElement& element : elements) MakeSceneElement(element);
  return loaded;
}

void TakeUseGamesBase::MakeSceneElement(const sSceneElement& element) {
  const std::string parentPath = element.mParent ? element.mParent->GetFullPath() : "_root";
  if (!element.mHidden) {
    AddObject(CreateItem(element.mName, element.mType, element.mTemplate, parentPath), true);
    return;
  }
  if (mScene != nullptr) {
    // Where a concrete game finds the running search's list.
    const auto var = std::make_shared<sVar>(element.mListName);
    mScene->mVars["HO_LIST_NAME"] = var;
    mScene->mVarList.push_back(var);
  }
  CreateHoItem(element.mParams, element.mName, parentPath, element.mListName, element.mDisplayText);
}

bool TakeUseGamesBase::OwnsScene(const Scene& scene) const {
  return mCurrentSubGame && mCurrentSubGame->mScene.get() == &scene;
}

std::shared_ptr<HiddenObjectsList> TakeUseGamesBase::FindHiddenObjectsList(
    const std::string& name) const {
  for (const std::weak_ptr<HiddenObjectsList>& entry : mHoLists) {
    const std::shared_ptr<HiddenObjectsList> list = entry.lock();
    if (list && list->mName == name) return list;
  }
  return nullptr;
}

void TakeUseGamesBase::SetHiddenObjectsActive(const bool active) {
  mHoActive = active;
  if (!active) mActiveHoList.reset();
}

void TakeUseGamesBase::RecordStat(const bool completed, const float seconds) {
  const std::shared_ptr<PlayerProfile> profile = GetCurrentPlayerProfile();
  if (profile && profile->GetStatsCollector()) {
    profile->GetStatsCollector()->SetStatValue(completed, seconds);
  }
}

std::shared_ptr<Item> TakeUseGamesBase::CreateItem(const std::string& objectName,
                                                   const std::string& typeName,
                                                   const std::string& templateName,
                                                   const std::string& parentPath) {
  Scene::sItemParams defaults;
  defaults.mGlimmering = true;
  if (mScene == nullptr) return nullptr;
  Scene::sItemParams params;
  mScene->GetItemParams(templateName, params, defaults);
  return CreateItemFromParams(params, objectName, typeName, parentPath);
}

std::shared_ptr<Item> TakeUseGamesBase::CreateItemFromParams(const Scene::sItemParams& params,
                                                             const std::string& objectName,
                                                             const std::string& typeName,
                                                             const std::string& parentPath) {
  const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
  if (!resources) return nullptr;
  for (const std::string* id : {&params.mLay, &params.mIcon, &params.mTex}) {
    if (!resources->HasImage(*id)) return nullptr;
  }
  const std::shared_ptr<Scene> scene = GetCurrentScene();
  auto item =
      std::make_shared<Item>(objectName.c_str(), parentPath.c_str(), scene, params.mLay,
                             params.mIcon, params.mTex, params.mPickSound, params.mDropSound);
  if (item->mIndex == -1) return nullptr;
  item->mSelf = item;
  item->mType = typeName;
  item->SetContext(params.mContext);
  item->mGame = this;
  item->CreateButton(false);
  item->SetState(Item::kLying);
  item->mGlimmering = params.mGlimmering;
  item->SetHint(params.mHint);
  item->mGatherSound = params.mGatherSound;
  return item;
}

bool TakeUseGamesBase::AddObject(const std::shared_ptr<Item>& item, const bool placeAtClip) {
  if (!item || !mCurrentSubGame) return false;
  return PlaceObject(item, 0.0f, 0.0f, placeAtClip);
}

bool TakeUseGamesBase::PlaceObject(const std::shared_ptr<Item>& item, const float x, const float y,
                                   const bool placeAtClip) {
  if (!item || !mCurrentSubGame || !mCurrentSubGame->mContainer) return false;
  item->MoveTo(x, y);
  if (placeAtClip) {
    const std::shared_ptr<ClipBase> clip = item->GetClip();
    const KitVector2 at = clip ? clip->GetWorldPosition() : KitVector2();
    if (clip && (at.x != 0.0f || at.y != 0.0f)) {
      item->SetPosition(at.x, at.y);
      // The clip draws the item from now on.
      item->mDrawnByContainer = false;
    }
  }
  return mCurrentSubGame->mContainer->Add(item);
}

std::shared_ptr<Item> TakeUseGamesBase::CreateHoItem(const Scene::sItemParams& params,
                                                     const std::string& objectName,
                                                     const std::string& parentPath,
                                                     const std::string& listName,
                                                     const std::string& displayText) {
  const std::shared_ptr<Item> item = CreateItemFromParams(params, objectName, "", parentPath);
  if (!item || !AddObject(item, true)) return nullptr;
  if (!mHoActive) {
    // The running search's list; the game places and begins it.
    mActiveHoList = HiddenObjectsList::Create(GetSelf(), listName.c_str());
    mHoActive = true;
    mHoListName = listName;
  }
  std::shared_ptr<HiddenObjectsList> list = FindHiddenObjectsList(listName);
  if (!list) list = MakeShownList(listName);
  if (list) list->AddHiddenType(displayText, displayText);
  return item;
}

std::shared_ptr<HiddenObjectsList> TakeUseGamesBase::MakeShownList(const std::string& listName) {
  std::shared_ptr<HiddenObjectsList> list = HiddenObjectsList::Create(GetSelf(), listName.c_str());
  if (!list || mScene == nullptr) return list;
  const std::string path = "_root." + listName;
  std::shared_ptr<ClipBase> clip = mScene->GetClip(path);
  if (!clip && mScene->mRoot) {
    mScene->mRoot->AddChild(std::shared_ptr<TClipContent>(), listName);
    clip = mScene->GetClip(path);
  }
  if (!clip) return list;
  clip->SetContent(list);
  clip->SetPosition(400.0f, 600.0f);
  list->Begin();
  return list;
}

std::shared_ptr<ButtonEx> TakeUseGamesBase::CreateScreenButton() {
  return CreateHintButton(nullptr, nullptr, nullptr, 0);
}

std::shared_ptr<ButtonEx> TakeUseGamesBase::CreateHintButton(const char* normal, const char* over,
                                                             const char* down, const int id) {
  auto button = std::make_shared<ButtonEx>(id, this);
  button->SetFont(mGameFont);
  button->mNormalImage = normal != nullptr ? normal : "";
  button->mOverImage = over != nullptr ? over : "";
  button->mDownImage = down != nullptr ? down : "";
  button->EnableHitMap(true);
  const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
  if (resources && resources->HasImage(button->mNormalImage)) {
    const std::shared_ptr<Image> image = resources->GetImage(button->mNormalImage);
    if (image) button->ResizeButton(0, 0, image->GetWidthInt(), image->GetHeightInt());
  }
  AddWidget(button.get(), GetWidgetManager());
  return button;
}

}  // namespace Kit
