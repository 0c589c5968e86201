#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hiddenobject/BaseObject.h"

namespace Kit {

class Item;

// What UseItem answers: 0 when the use was not handled; the other values
// are the handlers' (an item slot answers 1 for an item it took, 2 for one
// it refused).
enum eUseResult : int { kUseNotHandled = 0, kUseTaken = 1, kUseRefused = 2 };

// A clickable thing of a location (a door, a drawer, a lock): a press shows
// its hint and runs its handler, hovering shows its hover text and its
// "over" image, and the player can use an item on it.
class ActiveObject : public BaseObject {
 public:
  using UseHandler = std::function<eUseResult(ActiveObject&, std::shared_ptr<Item>&)>;
  using ClickHandler = std::function<void(ActiveObject&)>;
  using Hook = std::function<void()>;

  // Set false by every constructor; saved and loaded with each object.
  static bool sActiveObjectFlag;

  // Made by loading (and by the item slot's constructor): no table entry.
  ActiveObject();
  ActiveObject(const char* name, const char* parentPath, std::weak_ptr<Scene> scene);

  TClipContent* Clone() override { return nullptr; }
  bool CreateImageButton(const std::string& imageName, bool recreate) override;
  // An object without an image gets a 16 by 16 button.
  bool CreateButton(bool recreate) override;
  void DrawObject(Graphics* g) override;
  void OnPress() override;
  void OnRightPress() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;

  virtual eUseResult UseItem(std::shared_ptr<Item>& item);
  virtual bool OnClick();
  virtual bool OnRightClick();

  bool mAuxActiveFlag = true;
  bool mHintOnPress = true;
  UseHandler mUseHandler;
  ClickHandler mClickHandler;
  ClickHandler mRightClickHandler;
  Hook mEnterHook;
  Hook mLeaveHook;
  std::string mClickSound;
  std::string mOverImage;
};

}  // namespace Kit
