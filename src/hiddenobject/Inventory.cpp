/*
 * Holds the player's items in cells by name, and places and draws the top one of each stack. An
 * item enters through AddItem, which lets it float with a cell reserved by name, or through
 * PutItem, which stacks it at once. Both point the item's container at mSelf, so mSelf must be set
 * before items come in; the ways out reset that reference, and Refuses depends on it to keep an
 * item in one container. The bar's corner comes from SetWorldTransform and is used for layout,
 * dropping and counts.
 */
#include "hiddenobject/Inventory.h"

#include "hiddenobject/HiddenObjectConstants.h"

#include "hiddenobject/Item.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "hiddenobject/ZoomMapping.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "resources/Font.h"

#include <algorithm>

namespace Kit {

Font* Inventory::sCountFont = nullptr;
Color Inventory::sCountTextColor{255, 255, 255, 255};
Color Inventory::sCountBackColor{255, 255, 255, 255};

Inventory::~Inventory() { Clear(); }

void Inventory::Draw(Graphics* g, const KitTransform2D&) {
  if (mActive && g != nullptr) DrawItems(GetGuiGraphics(*g).get());
}

void Inventory::SetWorldTransform(const KitTransform2D& world) {
  const KitVector2 corner = world.GetTranslation();
  mX = corner.x;
  mY = corner.y;
  Layout();
}

void Inventory::OnItemEnter(Item* item) {
  if (!mActive || item == nullptr || !item->mMouseEnabled) return;
  if (item->mGame != nullptr) item->mGame->PlaySound(kSndCommonGuiOver, 0, 1.0f, 0, 0.0f, 0);
}

// The name is sought in the whole bar before a free cell is: with cell 2 free and the name in cell
// 5, the result is 5. Free means without a name, so a cell reserved for a floating item is passed
// over. The fallback keeps the result a valid index.
int Inventory::FindGroupFor(const Item& item) const {
  for (int i = 0; i < kCellCount; ++i) {
    if (mGroups[static_cast<std::size_t>(i)].mName == item.mName) return i;
  }
  for (int i = 0; i < kCellCount; ++i) {
    if (mGroups[static_cast<std::size_t>(i)].mName.empty()) return i;
  }
  return kCellCount - 1;
}

bool Inventory::FindItem(const BaseObjectRef index, int& cell, int& position) const {
  for (int i = 0; i < kCellCount; ++i) {
    const std::vector<std::shared_ptr<Item>>& stack = mGroups[static_cast<std::size_t>(i)].mItems;
    for (std::size_t k = 0; k < stack.size(); ++k) {
      // Items are matched by object index, as several in a stack share a name. The outputs are
      // written only on success.
      if (stack[k]->mIndex != index.mIndex) continue;
      cell = i;
      position = static_cast<int>(k);
      return true;
    }
  }
  return false;
}

void Inventory::Layout() {
  for (int i = 0; i < kCellCount; ++i) {
    const sGroup& group = mGroups[static_cast<std::size_t>(i)];
    if (group.mItems.empty()) continue;
    // The item goes to the middle of its cell: with mX 100 and width 60, cell 2 gives 100 + 120 +
    // 30 = 250. Items further down a stack are not moved until they reach the top.
    group.mItems.front()->MoveTo(mX + mCellWidth * static_cast<float>(i) + mCellWidth * 0.5f,
                                 mY + 24.0f);
  }
}

// An item is in one container at a time: one that a slot (or this bar)
// still holds must be taken out first.
bool Inventory::Refuses(const std::shared_ptr<Item>& item) const {
  return !mActive || mLocked || !item || item->mState == Item::kInInventory ||
         !item->mContainer.expired();
}

int Inventory::DropCell(const Item& item) const {
  const KitVector2 centre = item.GetWorldPosition();
  // A carried item's position is in window coordinates, while the bar's corner is in game
  // coordinates.
  const KitVector2 game = WindowToGame(centre.x, centre.y);
  const float dx = game.x - mX;
  const float dy = game.y - mY;
  if (dx < 0.0f || dy < 0.0f || dx >= mCellWidth * kCellCount || dy >= 48.0f) {
    return FindGroupFor(item);
  }
  // With width 60, dx 130 gives cell 2. The clamp keeps a rounded quotient at the right edge
  // inside the array.
  const int cell = std::clamp(static_cast<int>(dx / mCellWidth), 0, kCellCount - 1);
  const sGroup& group = mGroups[static_cast<std::size_t>(cell)];
  return group.mName == item.mName || group.mItems.empty() ? cell : FindGroupFor(item);
}

bool Inventory::AddItem(std::shared_ptr<Item>& item) {
  if (Refuses(item)) return false;
  // The cell must be found before SetState, which turns the item's position into game coordinates;
  // DropCell does that conversion itself.
  const int cell = DropCell(*item);
  // The name reserves the cell, so FindGroupFor does not hand it to an item of another name while
  // this one floats.
  mGroups[static_cast<std::size_t>(cell)].mName = item->mName;
  mFloating.push_back({item, cell});
  item->mContainer = mSelf;
  item->SetMouseTransparent(true);
  item->SetState(Item::kInInventory);
  // SetState has just switched filtering off for the inventory state; a floating item is drawn
  // with it on.
  item->SetFiltering(true);
  item->CreateIconButton();
  // The bar now owns the item and the caller's pointer is emptied; after a refusal the caller
  // keeps it.
  item.reset();
  return true;
}

bool Inventory::PutItem(std::shared_ptr<Item>& item) {
  if (Refuses(item)) return false;
  const int cell = FindGroupFor(*item);
  sGroup& group = mGroups[static_cast<std::size_t>(cell)];
  group.mName = item->mName;
  // Only the top of a stack stays active.
  if (!group.mItems.empty()) item->mSetActive(false);
  group.mItems.push_back(item);
  Layout();
  item->mContainer = mSelf;
  item->SetState(Item::kInInventory);
  // Placed again after SetState, which may have converted the position that Layout gave. This also
  // places an item that went under the top of a stack, which Layout leaves alone.
  item->MoveTo(mCellWidth * 0.5f + mX + mCellWidth * static_cast<float>(cell), mY + 24.0f);
  item->SetMouseTransparent(false);
  item->mNoHoverText = false;
  item->StopFrontParticles();
  item->CreateIconButton();
  item.reset();
  return true;
}

std::shared_ptr<Item> Inventory::TakeItem(const BaseObjectRef index) {
  if (!mActive || mLocked) return nullptr;
  int cell = 0;
  int position = 0;
  if (!FindItem(index, cell, position)) return nullptr;
  // This copy keeps the item alive while its cell lets go of it.
  std::shared_ptr<Item> item =
      mGroups[static_cast<std::size_t>(cell)].mItems[static_cast<std::size_t>(position)];
  item->SetState(Item::kInHand);
  // An item taken from below the top was inactive.
  item->mSetActive(true);
  RemoveFromGroup(cell, position);
  Layout();
  return item;
}

void Inventory::RemoveFromGroup(const int cell, const int position) {
  if (cell < 0 || cell >= kCellCount) return;
  sGroup& group = mGroups[static_cast<std::size_t>(cell)];
  if (position < 0 || position >= static_cast<int>(group.mItems.size())) return;
  // The reference is reset before the erase, which may destroy the item.
  group.mItems[static_cast<std::size_t>(position)]->mContainer.reset();
  group.mItems.erase(group.mItems.begin() + position);
  if (group.mItems.empty()) {
    group.mName.clear();
  } else {
    // The next item comes to the top: taking the first of three activates the second, which was
    // inactive until then.
    group.mItems.front()->mSetActive(true);
  }
}

// Works on a locked or inactive bar too, and reaches floating items, unlike TakeItem. The item's
// state is left alone, so it must leave kInInventory before AddItem or PutItem will accept it
// again.
bool Inventory::RemoveItem(const BaseObjectRef index) {
  int cell = 0;
  int position = 0;
  if (FindItem(index, cell, position)) {
    RemoveFromGroup(cell, position);
    Layout();
    return true;
  }
  const auto floating = std::find_if(mFloating.begin(), mFloating.end(), [&](const sFloating& f) {
    return f.mItem->mIndex == index.mIndex;
  });
  if (floating == mFloating.end()) return false;
  floating->mItem->mContainer.reset();
  mFloating.erase(floating);
  return true;
}

bool Inventory::HasItem(const BaseObjectRef index) {
  int cell = 0;
  int position = 0;
  if (FindItem(index, cell, position)) return true;
  return std::any_of(mFloating.begin(), mFloating.end(),
                     [&](const sFloating& f) { return f.mItem->mIndex == index.mIndex; });
}

// An inventory whose reading stopped half-way holds empty places too.
void Inventory::Clear() {
  for (const sFloating& floating : mFloating) {
    if (floating.mItem) floating.mItem->mContainer.reset();
  }
  mFloating.clear();
  for (sGroup& group : mGroups) {
    for (const std::shared_ptr<Item>& item : group.mItems) {
      if (item) item->mContainer.reset();
    }
    group.mItems.clear();
  }
}

void Inventory::mSetActive(const bool active) {
  for (const sFloating& floating : mFloating) floating.mItem->mSetActive(active);
  for (const sGroup& group : mGroups) {
    for (const std::shared_ptr<Item>& item : group.mItems) item->mSetActive(active);
  }
  mActive = active;
}

void Inventory::DrawItems(Graphics* g) {
  if (g == nullptr) return;
  for (const sFloating& floating : mFloating) floating.mItem->DrawDirect(g);
  g->SetFont(sCountFont);
  for (int i = 0; i < kCellCount; ++i) {
    const sGroup& group = mGroups[static_cast<std::size_t>(i)];
    if (group.mItems.empty()) continue;
    group.mItems.front()->DrawDirect(g);
    if (sCountFont != nullptr && group.mItems.size() >= 2) {
      DrawCount(g, i, static_cast<int>(group.mItems.size()));
    }
  }
}

void Inventory::DrawCount(Graphics* g, const int cell, const int count) const {
  const float left = mX + static_cast<float>(cell) * mCellWidth + 5.0f;
  g->SetColor(sCountBackColor);
  g->SetDrawMode(0);
  g->SetImageColorFlag(true);
  g->SetBlending(true);
  g->SetPixelSnap(false);
  // For cell 1 with mX 0 and width 60, left is 65: the box starts at 63 and the digits at 65. The
  // box comes first so that the count lies over it.
  g->FillRect(left - 2.0f, mY + 43.0f - 18.0f, 16.0f, 20.0f);
  g->SetColor(sCountTextColor);
  g->SubmitText(std::to_wstring(count), left, mY + 43.0f, -1, nullptr);
}

}  // namespace Kit
