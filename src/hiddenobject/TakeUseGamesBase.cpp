/*
 * Loads a location's scene and turns the elements queued during that load into items, hidden
 * objects and search lists. It also makes the game's buttons, the full-screen input layer and the
 * particle effects that point at a spot. Nearly everything works on the current location:
 * SetCurrentSubGame must have run before items are placed or effects shown, since they go into its
 * container and scene. Element handling runs from LoadLocation through MakeSceneElement to
 * CreateItem or CreateHoItem, which share CreateItemFromParams and AddObject. Effects run on
 * mCommandManager, which moves them and later removes their clips.
 */
#include "hiddenobject/TakeUseGamesBase.h"

#include "profile/FunctionInfo.h"

#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Hints.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ObjectsContainer.h"
#include "animation/MotionControlers.h"
#include "animation/NamedUpdate.h"
#include "animation/Path.h"
#include "animation/TParticleControler.h"
#include "clip/ClipBase.h"
#include "hiddenobject/ScreenList.h"
#include "particles/hgeParticleSystem.h"
#include "app/core/IApplication.h"
#include "app/core/IZoomManager.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "resources/ResourceManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "Renderer/Image.h"
#include "app/core/System.h"

#include <cfloat>
#include <cmath>

namespace Kit {

TakeUseGamesBase::TakeUseGamesBase() { mScreenList = std::make_shared<cScreenList>(this); }
TakeUseGamesBase::~TakeUseGamesBase() {
  // The widget manager holds the game's own buttons by plain pointers.
  for (const std::shared_ptr<ButtonEx>& button : mScreenButtons) {
    if (button && button->GetParent() != nullptr) button->GetParent()->RemoveWidget(button.get());
  }
  // The hint screen is shared and its widgets may outlive the game, so they are taken out of their
  // parents as well.
  if (!mMajorHintScreen) return;
  for (const std::shared_ptr<Widget>& widget : mMajorHintScreen->mScreenWidgets) {
    if (widget->GetParent() != nullptr) widget->GetParent()->RemoveWidget(widget.get());
  }
}

// Ownership stays with the caller: mWidgets holds a plain pointer, so the widget must be kept
// alive elsewhere.
void TakeUseGamesBase::AddWidget(Widget* widget, WidgetContainer* container) {
  if (widget == nullptr || container == nullptr) return;
  mWidgets.push_back(widget);
  container->AddWidget(widget);
}

// Empty while no shared pointer owns the game, which includes the whole run of its constructor and
// destructor.
std::shared_ptr<TakeUseGamesBase> TakeUseGamesBase::GetSelf() {
  return std::dynamic_pointer_cast<TakeUseGamesBase>(weak_from_this().lock());
}

void TakeUseGamesBase::SetCurrentSubGame(const std::shared_ptr<sSubGame>& subGame) {
  mCurrentSubGame = subGame;
  // A plain pointer beside the owning mCurrentSubGame. It stays valid only while the location
  // keeps this same scene, so a location given another scene has to be made current again.
  mScene = subGame ? subGame->mScene.get() : nullptr;
}

std::shared_ptr<Scene> TakeUseGamesBase::GetCurrentScene() const {
  return mCurrentSubGame ? mCurrentSubGame->mScene : nullptr;
}

bool TakeUseGamesBase::LoadLocation(const std::shared_ptr<sSubGame>& subGame,
                                    const std::string& path) {
  if (!subGame || !subGame->mScene) return false;
  // Has to precede the load: OwnsScene compares against the current location, and that answer
  // decides whether the scene's elements are left to this game.
  SetCurrentSubGame(subGame);
  // Drops elements left over from earlier, which would otherwise be made in this location.
  mPendingElements.clear();
  const bool loaded = subGame->mScene->LoadSceneFile(path);
  // The queue is moved out before the loop, so an element queued while items are being made cannot
  // disturb the iteration.
  const std::vector<sSceneElement> elements = std::move(mPendingElements);
  mPendingElements.clear();
  // Runs whatever the load answered: elements queued before a failure still become items, and the
  // caller learns of the failure from the result.
  for (const sSceneElement& element : elements) MakeSceneElement(element);
  return loaded;
}

void TakeUseGamesBase::MakeSceneElement(const sSceneElement& element) {
  const std::string parentPath = element.mParent ? element.mParent->GetFullPath() : "_root";
  if (!element.mHidden) {
    // A null item from a missing image or template scene is simply turned down by AddObject, so
    // one bad element does not stop the others.
    AddObject(CreateItem(element.mName, element.mType, element.mTemplate, parentPath), true);
    return;
  }
  if (mScene != nullptr) {
    // Where a concrete game finds the running search's list.
    const auto var = std::make_shared<sVar>(element.mListName);
    // Each hidden element replaces this variable, so it ends up naming the list of the last one.
    // With elements for lists "A" and then "B" it reads "B", while mHoListName stays at "A" if
    // that element started the search.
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
  // The registry does not keep lists alive; entries whose list is gone are skipped, and the first
  // live match wins.
  for (const std::weak_ptr<HiddenObjectsList>& entry : mHoLists) {
    const std::shared_ptr<HiddenObjectsList> list = entry.lock();
    if (list && list->mName == name) return list;
  }
  return nullptr;
}

void TakeUseGamesBase::SetHiddenObjectsActive(const bool active) {
  mHoActive = active;
  // Lets go of the running search's list only. mHoListName keeps its old value until the next
  // search starts in CreateHoItem.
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
  // All three images are checked before the Item is constructed, so a missing one takes up no
  // entry in the object table.
  for (const std::string* id : {&params.mLay, &params.mIcon, &params.mTex}) {
    if (!resources->HasImage(*id)) return nullptr;
  }
  const std::shared_ptr<Scene> scene = GetCurrentScene();
  auto item =
      std::make_shared<Item>(objectName.c_str(), parentPath.c_str(), scene, params.mLay,
                             params.mIcon, params.mTex, params.mPickSound, params.mDropSound);
  // An index of -1 means the object table had no room; the item is dropped before anything is
  // attached to it.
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
    // A world position of exactly (0, 0) counts as no position. A clip at (120, 0) moves the item
    // there and takes over its drawing; a clip at the origin leaves the item at x and y, drawn by
    // the container.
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
  // An item that could not be made or placed stops here, so the list never asks the player for an
  // object that is not in the location.
  if (!item || !AddObject(item, true)) return nullptr;
  if (!mHoActive) {
    // The running search's list; the game places and begins it.
    mActiveHoList = HiddenObjectsList::Create(GetSelf(), listName.c_str());
    // Keeps later elements from replacing the running list; only the first one after
    // SetHiddenObjectsActive(false) creates another.
    mHoActive = true;
    mHoListName = listName;
  }
  std::shared_ptr<HiddenObjectsList> list = FindHiddenObjectsList(listName);
  if (!list) list = MakeShownList(listName);
  // The display text is passed both as the type and as the text to show.
  if (list) list->AddHiddenType(displayText, displayText);
  return item;
}

// Makes a list and hangs it on the clip "_root.<listName>", adding an empty clip when the scene
// has none. Without a scene or clip the list is still returned, but it has not begun.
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
  // Applies to a clip the scene file placed too, so its own position is overridden.
  clip->SetPosition(400.0f, 600.0f);
  list->Begin();
  return list;
}

std::shared_ptr<ButtonEx> TakeUseGamesBase::CreateScreenButton() {
  return CreateHintButton(nullptr, nullptr, nullptr, 0);
}

// The caller must keep the returned pointer, because the widget manager holds only a plain one,
// and must take the button out of its parent before letting go, as the destructor does for
// mScreenButtons.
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
    // Only the normal image sets the size. A button without one has to be sized by its caller, as
    // SetUpScreenButtons does.
    if (image) button->ResizeButton(0, 0, image->GetWidthInt(), image->GetHeightInt());
  }
  AddWidget(button.get(), GetWidgetManager());
  return button;
}

std::shared_ptr<TakeUseGamesBase::cHintBase> TakeUseGamesBase::GetHint(const int index) const {
  if (index < 0 || index >= static_cast<int>(mHints.size())) return nullptr;
  return mHints[static_cast<std::size_t>(index)];
}

void TakeUseGamesBase::SetUpScreenButtons(const bool recreate) {
  const std::shared_ptr<IApplication> app = System::GetApplication();
  const int width = app ? app->GetWidth() : 1024;
  const int height = app ? app->GetHeight() : 768;
  for (std::size_t i = 0; i < mScreenButtons.size(); ++i) {
    std::shared_ptr<ButtonEx>& button = mScreenButtons[i];
    // Existing buttons survive a plain call; only recreate replaces them.
    if (button && !recreate) continue;
    // The old button leaves its parent first, since the assignment below may destroy it.
    if (button && button->GetParent() != nullptr) button->GetParent()->RemoveWidget(button.get());
    button = CreateHintButton(nullptr, nullptr, nullptr, 0);
  }
  // Goes over kept buttons as well as new ones, so each call restores their size, hides them and
  // renews their stacking. Each is brought to the front in turn, which leaves a higher index above
  // a lower one.
  for (std::size_t i = 0; i < mScreenButtons.size(); ++i) {
    ButtonEx& button = *mScreenButtons[i];
    if (i == 1) {
      button.ResizeButton(static_cast<int>(mTooltipRect.x), static_cast<int>(mTooltipRect.y),
                          static_cast<int>(mTooltipRect.w), static_cast<int>(mTooltipRect.h));
      button.SetTransformInput(true);
    } else {
      button.ResizeButton(0, 0, width, height);
    }
    if (i == 3) button.SetLeftReleaseFunction([this] { OnScreenButtonReleased(); });
    button.SetVisible(false);
    button.mMarkedForHits = true;
    if (WidgetManager* const manager = GetWidgetManager()) manager->BringToFront(&button);
  }
  // Made once only; recreate renews the buttons but not this screen.
  if (!mMajorHintScreen) {
    mMajorHintScreen = std::make_shared<cFadingSceneScreen>(*this, nullptr, -1.0f);
    AddScreen("MajorHint", mMajorHintScreen);
    mMajorHintScreen->Init();
  }
  // The named screens stay above the screen buttons.
  if (mScreenList) RaiseAll(mScreenList->GetScreens());
}

void TakeUseGamesBase::ShowHintEffect(const std::string& particleId, const float x, const float y) {
  if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) zoom->ZoomTo(x, y, 0.5f);
  // The first arc has radius 10, so a start 10 to the left puts the point at its centre.
  const ClipBase::Ptr clip = CreateEffectClip(particleId, x - 10.0f, y);
  if (!clip) return;
  // Half circles that widen outward from the point.
  static constexpr float kArcs[8][4] = {
      {10, 0, 180, 40},  {20, 180, 180, 80},  {30, 0, 180, 120}, {40, 180, 180, 160},
      {50, 0, 180, 200}, {50, 180, 180, 200}, {60, 0, 180, 240}, {60, 180, 180, 240},
  };
  const auto walker = std::make_shared<PathWalker>(clip);
  for (const auto& arc : kArcs) walker->AddCirclePath(CirclePath(arc[0], arc[1], arc[2], arc[3]));
  PathWalker::Start(walker, mCommandManager, 0.0f);
}

std::shared_ptr<HGE::hgeParticleSystem> TakeUseGamesBase::ShowOrbitEffect(
    const std::string& particleId, const float x, const float y, const float radius,
    const float speed, const float turns, const bool rotate, const bool absolute) {
  // Starts on the circle's left edge, one radius from the point it goes round.
  const ClipBase::Ptr clip = CreateEffectClip(particleId, x - radius, y);
  if (!clip) return nullptr;
  clip->SetDrawAbsolute(absolute);
  const auto walker = std::make_shared<PathWalker>(clip);
  walker->AddCirclePath(CirclePath(radius, 0.0f, 360.0f * turns, speed));
  PathWalker::Start(walker, mCommandManager, 0.0f);
  if (rotate) {
    const auto turner = std::make_shared<cRotationControler>();
    // Speed over radius is the angular speed in radians, turned into degrees here so that the
    // effect turns once per lap. Radius 50 and speed 100 give 2 radians, or about -114.6 degrees,
    // per second. The radius must not be 0 when rotate is set.
    turner->mSpeed = -(speed / radius) * 180.0f / static_cast<float>(M_PI);
    turner->mTarget = clip->GetTransformPtr();
    // The duration is known only once the circle has been added to the walker. Two turns of radius
    // 50 at speed 100 last about 12.6 seconds.
    mCommandManager.AddUpdateCommand(BindNamedUpdate(turner, &cRotationControler::mUpdate),
                                     walker->GetTotalDuration(), 0.0f);
  }
  const auto controler = std::dynamic_pointer_cast<TParticleControler>(clip->GetContent());
  return controler ? controler->GetParticleSystem() : nullptr;
}

ClipBase::Ptr TakeUseGamesBase::CreateEffectClip(const std::string& particleId, const float x,
                                                 const float y) {
  const std::shared_ptr<Scene> scene = GetCurrentScene();
  const std::shared_ptr<HGE::hgeParticleSystem> system = GetParticleSystemAt(particleId, x, y);
  if (!scene || !scene->mRoot || !system) return nullptr;
  const ClipBase::Ptr root = scene->mRoot;
  const ClipBase::Ptr clip =
      root->AddChild(std::make_shared<TParticleControler>(system, false), particleId);
  if (!clip) return nullptr;
  clip->SetAbsolutePosition(x, y);
  const float lifetime = system->GetMaxDuration();
  // An effect with a maximum duration of FLT_MAX never dies out by itself, so no removal is
  // scheduled and its clip stays on the root.
  if (lifetime < FLT_MAX) {
    // Weak pointers, so the waiting command neither keeps a left location's clips alive nor
    // touches ones already gone.
    const std::weak_ptr<ClipBase> weakRoot = root;
    const std::weak_ptr<ClipBase> weakClip = clip;
    mCommandManager.AddCommand(
        [weakRoot, weakClip] {
          const ClipBase::Ptr parent = weakRoot.lock();
          const ClipBase::Ptr child = weakClip.lock();
          if (parent && child) parent->RemoveChild(child);
        },
        0.0f, lifetime);
  }
  return clip;
}

// The two clips are looked up separately, so an arrow that has only one of them still works.
void TakeUseGamesBase::mEnableArrow(std::string name, const bool enable, Scene* scene) {
  if (scene == nullptr || name.empty()) return;
  if (const ClipBase::Ptr over = FindClip(scene, name + ".OVER")) over->SetVisible(enable);
  if (const ClipBase::Ptr out = FindClip(scene, name + ".OUT")) out->SetVisible(!enable);
}

void TakeUseGamesBase::BindArrowToObject(const std::shared_ptr<ActiveObject>& object,
                                         const std::string& name, Scene* scene) {
  if (!object || name.empty() || scene == nullptr) return;
  // Bound through the registered entry, so that a saved object keeps its
  // arrow.
  using Arrow =
      nsFunctionInfo::sBoundCall<decltype(&TakeUseGamesBase::mEnableArrow), TakeUseGamesBase*>;
  // A plain lambda would have no registry entry, and SaveCallback refuses the whole save for such
  // a callback. The game and scene are bound as plain pointers, so both must outlive the hooks; a
  // save writes them as references.
  object->mEnterHook = Arrow{&TakeUseGamesBase::mEnableArrow, this, {name, true, scene}};
  object->mLeaveHook = Arrow{&TakeUseGamesBase::mEnableArrow, this, {name, false, scene}};
}

}  // namespace Kit
