#pragma once

// A stand-in take-and-use game and the services the library reaches for,
// shared by the hidden-object tests: a registry with an active application
// (with a text table), seeded images, a cursor manager and a widget manager
// the game and its buttons live in.

#include <memory>
#include <string>
#include <vector>

#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ObjectsContainer.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "app/core/ICursorManager.h"
#include "clip/Clip.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "widgets/WidgetManager.h"
#include "widgets/cTooltip.h"

#include "support/SeededResources.h"
#include "support/TestRegistry.h"
#include "support/TextTableApp.h"
#include "support/RecordingWidget.h"

namespace HoTest {

class Cursors : public Kit::ICursorManager {
 public:
  void CreateBuiltInCursors() override {}
  void DestroyBuiltInCursors() override {}
};

// Records what the library asks of its game; a click on an object's button
// is recorded under the object's name.
class Game : public Kit::TakeUseGamesBase {
 public:
  void PlaySound(const std::string& id, int, float, int, float, int) override {
    sounds.push_back(id);
  }
  void OnObjectClicked(Kit::ActiveObject& object) override { clicked.push_back(object.mName); }
  void ButtonClick(const int id, int) override {
    if (Kit::BaseObject* const object = Kit::BaseObjectRef{id - 1000}.Get()) {
      buttonClicks.push_back(object->mName);
      if (onButtonClick) onButtonClick(*object);
    }
  }

  std::vector<std::string> sounds;
  std::vector<std::string> clicked;
  std::vector<std::string> buttonClicks;
  std::function<void(Kit::BaseObject&)> onButtonClick;
};

// The registry, the game added to a 1024 by 768 widget manager, and a
// location whose scene has a root, a library and an objects container.
struct World {
  World() {
    registry.SetApplication(app);
    registry.SetResourceManager(resources);
    registry.SetCursorManager(cursors);
    manager.Resize({0, 0, 1024, 768}, {0, 0, 1024, 768});
    game = std::make_shared<Game>();
    game->Resize(0.0f, 0.0f, 1024, 768);
    game->SetVisible(false);
    manager.AddWidget(game.get());
    game->mHoverTooltip = std::make_shared<Kit::cTooltip>();
    Kit::cTooltip::sFont = &font;
    location = std::make_shared<Kit::TakeUseGamesBase::sSubGame>();
    location->mScene = Kit::Scene::Create();
    location->mScene->mRoot = Kit::Clip::Create("_root", location->mScene);
    location->mScene->mLibrary = Kit::Clip::Create("_library", location->mScene);
    location->mContainer = std::make_shared<Kit::ObjectsContainer>();
    game->SetCurrentSubGame(location);
    Kit::SetCurrentGame(game.get());
  }
  ~World() {
    Kit::cTooltip::sFont = nullptr;
    Kit::SetCurrentGame(nullptr);
    manager.RemoveWidget(game.get());
  }

  // An empty clip below the root for an object of that name.
  Kit::ClipBase::Ptr AddClip(const std::string& name, float x = 0.0f, float y = 0.0f) {
    const Kit::ClipBase::Ptr clip =
        location->mScene->mRoot->AddChild(std::shared_ptr<Kit::TClipContent>(), name);
    clip->SetPosition(x, y);
    return clip;
  }
  // An image of w by h pixels, one cel.
  Kit::Image* AddImage(const std::string& id, float w, float h) {
    Kit::Image* const image = resources->AddImage(id, w, h);
    image->GetResource()->mCelWidth = w;
    image->GetResource()->mCelHeight = h;
    return image;
  }
  // An item of the location with three pictures of w by h.
  std::shared_ptr<Kit::Item> MakeItem(const std::string& name, float w = 20.0f, float h = 10.0f) {
    AddImage(name + "_LAY", w, h);
    AddImage(name + "_ICON", w, h);
    AddImage(name + "_TEX", w, h);
    Kit::Scene::sItemParams params;
    params.mLay = name + "_LAY";
    params.mIcon = name + "_ICON";
    params.mTex = name + "_TEX";
    params.mPickSound = "PICK";
    params.mDropSound = "DROP";
    return game->CreateItemFromParams(params, name, "", "_root");
  }
  template <class T>
  std::shared_ptr<T> MakeObject(const std::string& name) {
    auto object = std::make_shared<T>(name.c_str(), "_root", location->mScene);
    object->mSelf = object;
    object->mGame = game.get();
    return object;
  }

  KitTest::TestRegistry registry;
  std::shared_ptr<KitTest::TextTableApp> app = std::make_shared<KitTest::TextTableApp>();
  std::shared_ptr<KitTest::SeededResourceManager> resources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<Cursors> cursors = std::make_shared<Cursors>();
  // Every character 8 wide, lines 20 apart.
  KitTest::FixedMetricsFont font{8.0f, 20.0f};
  WidgetTest::FakeHost host;
  Kit::WidgetManager manager{&host};
  std::shared_ptr<Game> game;
  std::shared_ptr<Kit::TakeUseGamesBase::sSubGame> location;
};

}  // namespace HoTest
