#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hiddenobject/GamesBase.h"
#include "app/core/KitVector2.h"
#include "clip/Scene.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"
#include "widgets/cScreen.h"

namespace Kit {

class ActiveObject;
class HiddenObjectsList;
class IFont;
class Inventory;
class Item;
class ItemSlot;
class ObjectsContainer;

// The screen of a take-and-use adventure: the player explores locations,
// picks items up, uses them on the locations' objects and searches for
// hidden objects. It owns the current location (a sub-game), the
// inventory and the hidden-object lists, and it makes the items of the
// "item" and "HoItem" elements of the location scenes it loads. Its
// construction and the operations below that it only calls (PlaySound,
// OnObjectClicked, OnScreenButtonReleased) belong to the concrete game.
class TakeUseGamesBase : public Widget,
                         public ButtonListener,
                         public GamesBase,
                         public cScreenOwner {
 public:
  // One location: its scene, its objects and slots, and the container
  // content that draws them.
  struct sSubGame {
    std::vector<std::shared_ptr<ActiveObject>> mObjects;
    std::vector<std::shared_ptr<ItemSlot>> mSlots;
    std::shared_ptr<Scene> mScene;
    std::shared_ptr<ObjectsContainer> mContainer;
    std::string mName;
    std::string mSecondName;
    KitVector2 mPosition;
    std::array<bool, 5> mFlags{};
  };

  // An "item" or "HoItem" element of a location scene, kept until the
  // scene's clip tree is whole: its clip's path is known only then.
  struct sSceneElement {
    bool mHidden = false;
    std::string mName;
    std::string mType;
    std::string mTemplate;
    std::string mListName;
    std::string mDisplayText;
    Scene::sItemParams mParams;
    ClipBase::Ptr mParent;
  };

  // The done flags conditions of hints read, by hint index.
  static constexpr int kHintFlagCount = 4096;

  // Hints: one thing the player still has to do in a location, and the
  // conditions over other hints' done flags that make it available.
  class HintCondition;
  struct SharedCnd {
    std::shared_ptr<HintCondition> mCondition;
  };
  class cHintBase;
  class cPickHint;
  class cClickHint;
  class cUseHint;
  class cLocationHint;

  TakeUseGamesBase();
  ~TakeUseGamesBase() override;

  // Plays a sound effect: id, then 0, 1.0, 0, 0.0 and 0 from the library.
  virtual void PlaySound(const std::string& soundId, int pan, float volume, int loop, float delay,
                         int channel) = 0;
  virtual void OnObjectClicked(ActiveObject& object) = 0;

  using Widget::AddWidget;
  // Keeps the widget among the game's widgets and adds it to the
  // container; nothing unless both are given.
  void AddWidget(Widget* widget, WidgetContainer* container);
  IFont* GetGameFont() const { return mGameFont; }
  void SetGameFont(IFont* font) { mGameFont = font; }

  std::shared_ptr<TakeUseGamesBase> GetSelf();
  // Makes the location current; the scene controls then work on its scene.
  void SetCurrentSubGame(const std::shared_ptr<sSubGame>& subGame);
  const std::shared_ptr<sSubGame>& GetCurrentSubGame() const { return mCurrentSubGame; }
  std::shared_ptr<Scene> GetCurrentScene() const;
  // Makes the location current and loads its scene file; then makes the
  // items and hidden objects of its elements, in file order.
  bool LoadLocation(const std::shared_ptr<sSubGame>& subGame, const std::string& path);
  // Whether a scene being loaded is this game's location (its items and
  // hidden objects are then made by the game).
  bool OwnsScene(const Scene& scene) const;
  void QueueSceneElement(sSceneElement element) { mPendingElements.push_back(std::move(element)); }

  std::shared_ptr<HiddenObjectsList> FindHiddenObjectsList(const std::string& name) const;
  void SetHiddenObjectsActive(bool active);
  // Passes a search's result and time to the current player's statistics.
  void RecordStat(bool completed, float seconds);

  // The handler of an "item" element: the item from the parameters of the
  // template the element names.
  std::shared_ptr<Item> CreateItem(const std::string& objectName, const std::string& typeName,
                                   const std::string& templateName, const std::string& parentPath);
  // Empty when an image is missing or the object table is full.
  std::shared_ptr<Item> CreateItemFromParams(const Scene::sItemParams& params,
                                             const std::string& objectName,
                                             const std::string& typeName,
                                             const std::string& parentPath);
  // The handler of a "HoItem" element: the item, placed in the location,
  // and one more object to find in the list of that name.
  std::shared_ptr<Item> CreateHoItem(const Scene::sItemParams& params,
                                     const std::string& objectName, const std::string& parentPath,
                                     const std::string& listName, const std::string& displayText);
  bool AddObject(const std::shared_ptr<Item>& item, bool placeAtClip);
  bool PlaceObject(const std::shared_ptr<Item>& item, float x, float y, bool placeAtClip);

  // The adventure in progress (the current location with its objects and
  // slots, the hints and the inventory) written to the file through a
  // temporary file, so a failed write leaves the old save whole; false when
  // it could not be written.
  bool SaveProgress(const std::string& path);
  // A save that cannot be written whole (a callback or reference without a
  // saved form) writes nothing: the old file stays, and the answer is false
  // with one log line, GetProgressError, saying what refused.
  //
  // Resumes from a save written by SaveProgress into a game whose
  // location's objects are gone (their saved table entries must be free);
  // the game must be the current one. A damaged or unreadable save leaves
  // the game as it was, releases what was read, and answers false with one
  // log line, GetProgressError, naming the file.
  bool LoadProgress(const std::string& path);
  const std::string& GetProgressError() const { return mProgressError; }

  WidgetManager* GetScreenWidgetManager() override { return GetWidgetManager(); }
  std::shared_ptr<ButtonEx> CreateScreenButton() override;
  // A button of the game with up to three images (a null id for none),
  // testing hits against its image's pixels.
  std::shared_ptr<ButtonEx> CreateHintButton(const char* normal, const char* over, const char* down,
                                             int id);
  // The five invisible screen buttons and the "MajorHint" screen, kept
  // below the named screens.
  void SetUpScreenButtons(bool recreate);
  void UpdateMajorHint(bool rebuild) override { SetUpScreenButtons(rebuild); }
  // Released when the player lets go anywhere on the screen.
  virtual void OnScreenButtonReleased() {}

  // Empty for an index outside the list.
  std::shared_ptr<cHintBase> GetHint(int index) const;
  // Zooms towards the point and lets the effect spiral outward from it.
  void ShowHintEffect(const std::string& particleId, float x, float y);
  // The effect circles the point; answers its particle system.
  std::shared_ptr<HGE::hgeParticleSystem> ShowOrbitEffect(const std::string& particleId, float x,
                                                          float y, float radius, float speed,
                                                          float turns, bool rotate, bool absolute);
  // A clip of the location's root showing the effect until it has died out.
  ClipBase::Ptr CreateEffectClip(const std::string& particleId, float x, float y);
  // Registered as "TakeUseGamesBase::mEnableArrow": shows "<name>.OVER"
  // and hides "<name>.OUT", or the reverse.
  void mEnableArrow(std::string name, bool enable, Scene* scene);
  // The object's hover hooks light the arrow of that name.
  void BindArrowToObject(const std::shared_ptr<ActiveObject>& object, const std::string& name,
                         Scene* scene);

  std::vector<Widget*> mWidgets;
  std::shared_ptr<sSubGame> mCurrentSubGame;
  std::shared_ptr<Inventory> mInventory;
  std::shared_ptr<HiddenObjectsList> mActiveHoList;
  bool mHoActive = false;
  std::string mHoListName;
  std::array<bool, kHintFlagCount> mHintDone{};
  std::vector<std::shared_ptr<cHintBase>> mHints;
  // The second one lies over the message panel's rectangle.
  std::array<std::shared_ptr<ButtonEx>, 5> mScreenButtons;
  std::shared_ptr<cFadingSceneScreen> mMajorHintScreen;

 private:
  std::shared_ptr<HiddenObjectsList> MakeShownList(const std::string& listName);
  void MakeSceneElement(const sSceneElement& element);
  bool FailProgress(std::string why);

  std::vector<sSceneElement> mPendingElements;
  std::string mProgressError;
  // The scenes a resumed save named; its callbacks may point into them.
  std::vector<std::shared_ptr<Scene>> mSavedScenes;

  IFont* mGameFont = nullptr;
};

}  // namespace Kit
