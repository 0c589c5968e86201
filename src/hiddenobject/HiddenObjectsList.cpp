/*
 * Keeps a list of things to find, merged by their displayed text, and draws it in columns with
 * found counts and strike-through lines. Create ties a list to its game, AddHiddenType fills it,
 * Begin shows it and starts a timer under its name, and End hides it, stops that timer and records
 * the result. The game is locked afresh in each call, so a list that outlives it skips the sounds,
 * timer and statistics. Drawing stores the position first, and the box and entry steps then read
 * it.
 */
#include "hiddenobject/HiddenObjectsList.h"

#include "hiddenobject/HiddenObjectConstants.h"

#include "hiddenobject/Item.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "resources/Font.h"
#include "Renderer/Image.h"
#include "app/core/IApplication.h"
#include "app/core/System.h"

#include <algorithm>

namespace Kit {

// Shared by all lists. While the font is null, text measures zero and no list is drawn; a null
// line image only leaves out the strikes.
Font* HiddenObjectsList::sFont = nullptr;
Image* HiddenObjectsList::sLineImage = nullptr;

namespace {

// Without an application every text comes back empty, so types added then would all merge into one
// entry.
std::wstring LocalizedText(const std::string& textId) {
  const std::shared_ptr<IApplication> app = System::GetApplication();
  return app ? app->GetString(textId) : std::wstring();
}

float CharWidthSum(const std::wstring& text) {
  float width = 0.0f;
  if (HiddenObjectsList::sFont == nullptr) return width;
  for (const wchar_t c : text) width += HiddenObjectsList::sFont->CharWidth(c);
  return width;
}

void SetListDrawState(Graphics& g, const Color& color) {
  g.SetColor(color);
  g.SetDrawMode(0);
  g.SetImageColorFlag(true);
  g.SetBlending(true);
  g.SetPixelSnap(false);
}

}  // namespace

// The self reference is set after construction and before the game gets the list, because
// AddHiddenType passes it on to the game.
std::shared_ptr<HiddenObjectsList> HiddenObjectsList::Create(
    const std::shared_ptr<TakeUseGamesBase>& game, const char* name) {
  if (!game) return nullptr;
  auto list = std::make_shared<HiddenObjectsList>(game, name);
  list->mSelf = list;
  game->AddHoList(list);
  return list;
}

HiddenObjectsList::HiddenObjectsList(const std::shared_ptr<TakeUseGamesBase>& game,
                                     const char* name)
    : mName(name != nullptr ? name : ""), mGame(game) {}

// Passing false keeps the completion callback from running during destruction, yet still stops the
// timer and records the attempt.
HiddenObjectsList::~HiddenObjectsList() {
  if (mShown) End(false);
}

void HiddenObjectsList::AddHiddenType(const std::string& textId, const std::string& id) {
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  if (game) game->AddHoList(mSelf.lock());
  const std::wstring text = LocalizedText(textId);
  // Entries match on localized text, not on id: three adds with the same text give one entry
  // needing 3, with the first id kept, and raise the total by 3.
  for (sHiddenType& entry : mEntries) {
    if (entry.mText != text) continue;
    ++entry.mNeeded;
    ++mTotal;
    return;
  }
  mEntries.push_back({text, id, 1, 0, {}});
  ++mTotal;
}

// A completed list cannot be started again, but one ended with false can. A scene already set and
// still alive is kept.
void HiddenObjectsList::Begin() {
  if (mFinished) return;
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  if (mScene.expired() && game) mScene = game->GetCurrentScene();
  mShown = true;
  if (!game) return;
  game->PlaySound(kSndCommonHoFinish, 0, 1.0f, 0, 0.0f, 0);
  game->StartTimer(mName);
}

void HiddenObjectsList::End(const bool completed) {
  mShown = false;
  mFinished = completed;
  mScene.reset();
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  // The shown and finished flags are already updated here, so a callback that calls Begin on this
  // list has no effect. Objects are deactivated first, which lets whatever the callback sets
  // stand.
  if (completed && mOnComplete) {
    if (game) game->SetHiddenObjectsActive(false);
    mOnComplete();
  }
  if (!game) return;
  if (completed) game->PlaySound(kSndCommonHoStart, 0, 1.0f, 0, 0.0f, 0);
  game->RecordStat(completed, game->StopTimer(mName));
}

// Rounds up: 7 entries at 3 rows give (7 + 2) / 3 = 3 columns. The row count must not be zero.
int HiddenObjectsList::GetColumnCount() const {
  const int count = static_cast<int>(mEntries.size());
  return (count + mRowsPerColumn - 1) / mRowsPerColumn;
}

// The widest entry decides, cut to whole pixels. With 3 rows, column 1 covers entries 3 to 5; a
// column without entries gives -1.
int HiddenObjectsList::GetColumnWidth(const int column) const {
  float width = -1.0f;
  const int count = static_cast<int>(mEntries.size());
  for (int k = column * mRowsPerColumn; k < (column + 1) * mRowsPerColumn && k < count; ++k) {
    const sHiddenType& entry = mEntries[static_cast<std::size_t>(k)];
    // Measured with a counter of one digit each, whatever the numbers are.
    const std::wstring measured = ShowsCount(entry) ? entry.mText + L" 0/0" : entry.mText;
    width = std::max(width, CharWidthSum(measured));
  }
  return static_cast<int>(width);
}

// Gaps between columns are not included; DrawBox adds them.
int HiddenObjectsList::GetTotalWidth() const {
  int total = 0;
  for (int column = 0; column < GetColumnCount(); ++column) total += GetColumnWidth(column);
  return total;
}

void HiddenObjectsList::RebuildLabels() {
  for (sHiddenType& entry : mEntries) {
    entry.mLabel = entry.mText;
    if (ShowsCount(entry)) {
      entry.mLabel += L" " + std::to_wstring(entry.mFound) + L"/" + std::to_wstring(entry.mNeeded);
    }
  }
}

// Only the translation of the transform is used, so scaling or rotation does not affect the list.
// Labels are rebuilt on each draw to follow the found counts.
void HiddenObjectsList::Draw(Graphics* g, const KitTransform2D& world) {
  if (g == nullptr) return;
  Graphics& gui = *GetGuiGraphics(*g);
  // The list itself is drawn only once the game has given it a font.
  if (mVisible && mShown && sFont != nullptr) {
    RebuildLabels();
    SetListDrawState(gui, Color(0, 0, 0, 96));
    gui.SetFont(sFont);
    mPos = world.GetTranslation();
    if (mBackground) DrawBox(gui);
    DrawEntries(gui);
  }
  // Outside the condition, so moving items still appear when the list is hidden, and lie above it
  // otherwise.
  DrawItems(gui);
}

void HiddenObjectsList::DrawBox(Graphics& g) const {
  const int columns = GetColumnCount();
  // Columns of 80 and 60 with a gap of 10 give 150, before the margin on both sides.
  const int width = static_cast<int>(static_cast<float>(GetTotalWidth()) +
                                     static_cast<float>((columns - 1) * mColumnGap));
  const int lines = std::min(static_cast<int>(mEntries.size()), mRowsPerColumn);
  g.FillRect(mPos.x, mPos.y, static_cast<float>(width) + 2.0f * mMargin.x,
             sFont->GetHeight() * static_cast<float>(lines) + 2.0f * mMargin.y);
}

void HiddenObjectsList::DrawEntries(Graphics& g) const {
  const float x0 = mPos.x + mMargin.x;
  const float y0 = mPos.y + sFont->GetAscent() + mMargin.y - sFont->GetAscentPadding();
  for (std::size_t k = 0; k < mEntries.size(); ++k) {
    const sHiddenType& entry = mEntries[k];
    // Entries fill a column downwards before the next begins: with 3 rows, entry 4 lands in row 1
    // of column 1. Columns differ in width, so x is summed over the earlier ones.
    const int row = static_cast<int>(k) % mRowsPerColumn;
    const int column = static_cast<int>(k) / mRowsPerColumn;
    float x = x0;
    for (int earlier = 0; earlier < column; ++earlier) {
      x += static_cast<float>(GetColumnWidth(earlier) + mColumnGap);
    }
    const float y = y0 + sFont->GetHeight() * static_cast<float>(row);
    g.SetColor(entry.IsCompleted() && mColorFound ? mFoundColor : mTextColor);
    g.SubmitText(entry.mLabel, x, y, -1, nullptr);
    if (entry.IsCompleted() && mStrikeFound && sLineImage != nullptr) DrawStrike(g, entry, x, y);
  }
}

// The caller has checked that the font and line image exist. The white colour set here is replaced
// when the next entry sets its own.
void HiddenObjectsList::DrawStrike(Graphics& g, const sHiddenType& entry, const float x,
                                   const float y) const {
  SetListDrawState(g, Color(255, 255, 255, 255));
  g.SetLinearFilter(true);
  g.SetTextureWrapMode(1);
  // The line spans the whole label, counter included. With y at 100 and an offset of 3 its top is
  // at 91.
  g.DrawImageScaled(sLineImage, x, y - 12.0f + static_cast<float>(mStrikeOffset),
                    sFont->StringWidth(entry.mLabel), sLineImage->GetCelHeight());
}

void HiddenObjectsList::DrawItems(Graphics& g) const {
  for (const sSizingItem& sizing : mSizingItems) {
    if (sizing.mItem) sizing.mItem->DrawDirect(&g);
  }
  for (const sFloatingItem& floating : mFloatingItems) {
    if (floating.mItem) floating.mItem->DrawDirect(&g);
  }
}

}  // namespace Kit
