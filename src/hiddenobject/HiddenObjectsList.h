#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/Color.h"
#include "app/core/KitVector2.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class Font;
class Image;
class Item;
class Scene;
class TakeUseGamesBase;

// One line of a list: the localized name, how many objects of it must be
// found and how many were.
struct sHiddenType {
  std::wstring mText;
  std::string mId;
  int mNeeded = 0;
  int mFound = 0;
  // The text drawn, rebuilt on every draw.
  std::wstring mLabel;

  bool IsCompleted() const { return mFound == mNeeded; }
};

struct sFloatingItem {
  std::shared_ptr<Item> mItem;
  KitVector2 mPoint;
  float mParam = 0.0f;
};

struct sSizingItem {
  std::shared_ptr<Item> mItem;
  float mFromValue = 0.0f;
  float mToValue = 0.0f;
};

// The things to find in a hidden-object search, drawn as columns of names
// over a translucent box, with a found/needed counter behind names that
// occur more than once; completed lines can take another colour and be
// struck through. It reports the time a search took to the player's
// statistics.
class HiddenObjectsList : public TRenderable {
 public:
  // The font of every list and the strike-through image (no line while
  // null); the game sets them.
  static Font* sFont;
  static Image* sLineImage;

  // Registers the new list with the game; empty without a game.
  static std::shared_ptr<HiddenObjectsList> Create(const std::shared_ptr<TakeUseGamesBase>& game,
                                                   const char* name);
  HiddenObjectsList() = default;
  HiddenObjectsList(const std::shared_ptr<TakeUseGamesBase>& game, const char* name);
  // A running search ends as not completed.
  ~HiddenObjectsList() override;

  TClipContent* Clone() override { return nullptr; }
  void Draw(Graphics* g, const KitTransform2D& world) override;

  // Registered as "HiddenObjectsList::mSetActive".
  void mSetActive(bool visible) { mVisible = visible; }
  // One more object to find; lines are matched by their localized text.
  void AddHiddenType(const std::string& textId, const std::string& id);
  void Begin();
  void End(bool completed);
  int GetColumnCount() const;
  // The widest line of the column as measured with " 0/0" counters; -1 for
  // a column without lines.
  int GetColumnWidth(int column) const;
  int GetTotalWidth() const;

  KitVector2 mPos;
  KitVector2 mMargin{16.0f, 16.0f};
  std::vector<sHiddenType> mEntries;
  std::vector<sFloatingItem> mFloatingItems;
  std::vector<sSizingItem> mSizingItems;
  int mTotal = 0;
  int mFoundTotal = 0;
  int mRowsPerColumn = 99;
  int mColumnGap = 0;
  int mStrikeOffset = 0;
  bool mStrikeFound = false;
  bool mColorFound = false;
  bool mVisible = true;
  bool mShown = false;
  bool mFinished = false;
  bool mShowCounts = true;
  bool mBackground = true;
  std::function<void()> mOnComplete;
  std::string mExtraText;
  Color mTextColor{0, 0, 0, 255};
  Color mFoundColor{255, 255, 255, 255};
  std::string mName;
  std::weak_ptr<TakeUseGamesBase> mGame;
  std::weak_ptr<HiddenObjectsList> mSelf;
  int mExtraValue = 0;
  std::weak_ptr<Scene> mScene;

 private:
  bool ShowsCount(const sHiddenType& entry) const { return mShowCounts && entry.mNeeded > 1; }
  void RebuildLabels();
  void DrawBox(Graphics& g) const;
  void DrawEntries(Graphics& g) const;
  void DrawStrike(Graphics& g, const sHiddenType& entry, float x, float y) const;
  void DrawItems(Graphics& g) const;
};

}  // namespace Kit
