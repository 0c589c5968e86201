#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "hiddenobject/ItemContainer.h"
#include "app/core/Color.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class Font;

// The player's item bar: 12 cells of equal width. Items of one name stack
// in one cell, whose top item alone is shown, with a count from two items
// on. An item dropped onto the bar floats there, with the cell it is meant
// for, until the game moves it into that cell.
class Inventory : public TUpdatable, public ItemContainer {
 public:
  static constexpr int kCellCount = 12;

  struct sGroup {
    // Element 0 is the top of the stack.
    std::vector<std::shared_ptr<Item>> mItems;
    // The name of the items the cell stacks; empty for a free cell.
    std::string mName;
  };
  struct sFloating {
    std::shared_ptr<Item> mItem;
    int mCell = 0;
  };

  // The stack counts' font (no counts while null) and colours; the game
  // sets them.
  static Font* sCountFont;
  static Color sCountTextColor;
  static Color sCountBackColor;

  Inventory() = default;
  ~Inventory() override;

  TClipContent* Clone() override { return nullptr; }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  // The bar's corner follows its clip.
  void SetWorldTransform(const KitTransform2D& world) override;
  // Straight into the item's cell.
  virtual bool PutItem(std::shared_ptr<Item>& item);
  // Empties every cell and the floating items; the cells keep their names.
  virtual void Clear();

  // The player drops an item onto the bar: it floats, meant for the cell
  // under it (or its own or a free one).
  bool AddItem(std::shared_ptr<Item>& item) override;
  // Only items in a cell can be taken; floating ones cannot.
  std::shared_ptr<Item> TakeItem(BaseObjectRef index) override;
  bool RemoveItem(BaseObjectRef index) override;
  bool HasItem(BaseObjectRef index) override;
  void DrawItems(Graphics* g) override;
  void OnItemEnter(Item* item) override;

  // Registered as "Inventory::mSetActive".
  void mSetActive(bool active);
  // The first cell of the item's name, else the first free one, else 11.
  int FindGroupFor(const Item& item) const;
  bool FindItem(BaseObjectRef index, int& cell, int& position) const;
  // Moves the top item of every stack to its cell.
  void Layout();

  std::weak_ptr<Inventory> mSelf;
  float mCellWidth = 60.0f;
  bool mLocked = false;
  bool mActive = true;
  float mX = 0.0f;
  float mY = 0.0f;
  int mWidth = 720;
  int mHeight = 64;
  std::array<sGroup, kCellCount> mGroups;
  std::vector<sFloating> mFloating;

 private:
  bool Refuses(const std::shared_ptr<Item>& item) const;
  void RemoveFromGroup(int cell, int position);
  // The cell an item dropped at its position is meant for.
  int DropCell(const Item& item) const;
  void DrawCount(Graphics* g, int cell, int count) const;
};

}  // namespace Kit
