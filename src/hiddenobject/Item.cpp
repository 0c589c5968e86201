/*
 * Gives an item the picture, coordinates and mouse behaviour of the state it is in. SetState
 * drives this: it compares the old state with the new for sounds and pointer, lets ApplyState swap
 * the picture and convert the position, and then stores the state. While held in the inventory or
 * as its own picture an item's position is in game coordinates, otherwise in screen coordinates,
 * and drawing converts the carried item on the fly. The mouse handlers inform the container and
 * share the game's one tooltip panel.
 */
#include "hiddenobject/Item.h"

#include "hiddenobject/ItemContainer.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "hiddenobject/ZoomMapping.h"
#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "graphics/GuiGraphics.h"
#include "particles/hgeParticleSystem.h"
#include "widgets/ButtonEx.h"
#include "widgets/cTooltip.h"
#include "app/core/ICursorManager.h"
#include "app/core/System.h"

namespace Kit {

namespace {

// The item replaces the pointer while it is carried.
void ShowCursor(const bool shown) {
  if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager()) {
    cursors->SetEnabled(shown);
  }
}

// ApplyState converts the position only when a change of state crosses this line: hand to
// inventory does, inventory to own picture does not.
bool HeldInGameCoordinates(const int state) {
  return state == Item::kInInventory || state == Item::kOwnPicture;
}

std::shared_ptr<TImageExRenderable> MakePicture(const std::string& imageId) {
  auto picture = std::make_shared<TImageExRenderable>(imageId);
  picture->SetBlending(true);
  return picture;
}

std::string ImageNameOf(const std::shared_ptr<TImageExRenderable>& picture) {
  return picture ? picture->GetImageName() : std::string();
}

}  // namespace

Item::Item() = default;

Item::Item(const char* name, const char* parentPath, std::weak_ptr<Scene> scene,
           const std::string& layImageId, const std::string& iconImageId,
           const std::string& texImageId, const std::string& pickSoundId,
           const std::string& dropSoundId)
    : BaseObject(name, parentPath, std::move(scene)),
      mTexImage(MakePicture(texImageId)),
      mIconImage(MakePicture(iconImageId)),
      mLayImage(MakePicture(layImageId)),
      mState(kNoState),
      mPickSound(pickSoundId),
      mDropSound(dropSoundId) {
  ShowPicture(mLayImage);
  mVisual->SetLinearFilter(GetForceImageFiltering());
  // Set directly rather than through SetState, so a new item makes no sound and its position is
  // not converted. SetPixelHit follows because it picks the hit image by mState.
  mState = kLying;
  mDrawnByContainer = false;
  SetPixelHit(true);
}

Item::~Item() {
  // An item destroyed while carried would otherwise leave the pointer hidden.
  ShowCursor(true);
  ReleaseButton();
}

void Item::ShowPicture(const std::shared_ptr<TImageExRenderable>& picture) {
  // Without a picture the width becomes 1 and the height keeps its last value.
  mWidth = 1;
  mVisual = picture;
  if (mVisual) {
    mWidth = mVisual->GetCelWidthPx();
    mHeight = mVisual->GetCelHeightPx();
  }
  UpdateButtonRect();
  if (mVisual && mButton) mButton->mNormalImage = mVisual->GetImageName();
}

bool Item::CreateButton(const bool recreate) {
  return CreateImageButton(ImageNameOf(mTexImage), recreate);
}

bool Item::CreateIconButton() { return CreateImageButton(ImageNameOf(mIconImage), false); }

void Item::SetPixelHit(const bool on) {
  SetUseHitMap(on);
  // A state outside the table leaves the hit image as it was.
  if (mState >= 0 && mState < static_cast<int>(mHitImages.size())) {
    SetHitMapImage(mHitImages[static_cast<std::size_t>(mState)]);
  }
}

void Item::MoveTo(const float x, const float y) {
  SetPosition(x, y);
  // The particle systems hold transforms of their own and do not follow the item's position by
  // themselves.
  MoveParticlesTo(x, y);
}

void Item::MoveParticlesTo(const float x, const float y) {
  const KitTransform2D place = KitTransform2D::MakeTranslation(x, y);
  if (mBackParticles) mBackParticles->SetTransform(place, true);
  if (mFrontParticles) mFrontParticles->SetTransform(place, true);
}

void Item::SetState(const int state) {
  // Sound and pointer change only on entering or leaving the hand; setting kInHand twice plays the
  // pick sound once.
  if (mState != kInHand && state == kInHand) {
    PlayPickSound();
    ShowCursor(false);
  } else if (mState == kInHand && state != kInHand) {
    PlayDropSound();
    ShowCursor(true);
  }
  // Must run before mState is assigned, since it reads the old state there to decide on converting
  // coordinates.
  ApplyState(state, true);
  mState = state;
  mDrawnByContainer = state != kLying && state != kInHand;
  // Comes after the assignment because SetPixelHit reads the new state. In a slot, pixel hits are
  // used only if there is a hit image for that state.
  SetPixelHit(state == kLying || (state == kInSlot && !mHitImages[kInSlot].empty()));
}

bool Item::ApplyState(const int state, const bool moveCoordinates) {
  // A state not named below leaves this null, and the item then has no picture.
  std::shared_ptr<TImageExRenderable> picture;
  if (state == kLying) picture = mLayImage;
  if (state == kInInventory || state == kInHand) picture = mIconImage;
  if (state == kInSlot || state == kOwnPicture) picture = mTexImage;
  ShowPicture(picture);
  if (HeldInGameCoordinates(state) && !HeldInGameCoordinates(mState)) {
    // Without moveCoordinates the position stays as it is, but the button is still told which
    // coordinates its input uses.
    if (moveCoordinates) ClipPositionToGame(*mTransform);
    if (mButton) mButton->SetTransformInput(true);
  } else if ((state == kLying || state == kInHand || state == kInSlot) &&
             HeldInGameCoordinates(mState)) {
    if (moveCoordinates) ClipToScreen(*mTransform);
    if (mButton) mButton->SetTransformInput(false);
  }
  const bool filtered = state != kLying && state != kInInventory;
  if (mVisual) mVisual->SetLinearFilter(filtered);
  return filtered;
}

void Item::SetFiltering(const bool on) {
  if (mVisual) mVisual->SetLinearFilter(on);
}

void Item::StopFrontParticles() {
  if (!mFrontParticles) return;
  // False stops new particles while the living ones run out.
  mFrontParticles->Stop(false);
  mFrontParticles->SetInfinite(false);
}

void Item::PlayPickSound() {
  if (!mPickSound.empty() && mGame != nullptr) mGame->PlaySound(mPickSound, 0, 1.0f, 0, 0.0f, 0);
}

void Item::PlayDropSound() {
  if (!mDropSound.empty() && mGame != nullptr) mGame->PlaySound(mDropSound, 0, 1.0f, 0, 0.0f, 0);
}

void Item::OnPress() {
  if (!mHint.empty()) {
    mHintArg = -1;
    if (mGame != nullptr) mGame->ShowTooltipText(mHint, 0.2f);
  }
  mPressed = true;
}

void Item::OnMouseEnter() {
  if (!mActive) return;
  if (const std::shared_ptr<ItemContainer> container = mContainer.lock())
    container->OnItemEnter(this);
  // A carried item shows no tooltip, nor does one with mNoHoverText set, which PutItem clears.
  if (!mContext.empty() && mState != kInHand && !mNoHoverText && mGame != nullptr) {
    if (const std::shared_ptr<cTooltip> popup = mGame->GetTooltipPanel()) {
      popup->SetText(mContext);
      popup->Show(4.0);
      // Kept to recognise the panel on leaving; it is compared but not dereferenced.
      mHoverPopup = popup.get();
    }
  }
  mHovered = true;
}

void Item::OnMouseLeave() {
  if (!mActive) return;
  if (const std::shared_ptr<ItemContainer> container = mContainer.lock())
    container->OnItemLeave(this);
  if (mHoverPopup != nullptr && mGame != nullptr) {
    const std::shared_ptr<cTooltip> popup = mGame->GetTooltipPanel();
    // The panel is shared, so it is hidden only while it still shows this item's text; another
    // item may have put its own there. As mHoverPopup is not null here, the first comparison also
    // rules out a missing panel.
    if (popup.get() == mHoverPopup && popup->GetTextId() == mContext) popup->Hide(false);
    mHoverPopup = nullptr;
  }
  mHovered = false;
}

KitTransform2D Item::DrawingMatrix() const {
  // Follows the first child down to the deepest node, whose world matrix takes in the nodes above
  // it.
  std::shared_ptr<TTransformTree> node = mTransform;
  while (node->GetChildCount() > 0) node = node->GetChildAt(0);
  const float scale = mScale * mScaleFactor;
  // The two scales multiply: 2 and 0.5 draw the item at its own size.
  KitTransform2D matrix = KitTransform2D::MakeScale(scale, scale) * node->GetWorldMatrix();
  if (mState == kInHand) {
    // The carried item follows the pointer.
    const KitVector2 game = WindowToGame(matrix.m20, matrix.m21);
    matrix.m20 = game.x;
    matrix.m21 = game.y;
  }
  return matrix;
}

void Item::DrawObject(Graphics* g) {
  if (!mEnabled || !mUnblocked || !mActive || g == nullptr) return;
  // Items in the bar and in the hand are drawn in the interface's graphics; this precedes the base
  // call so that both parts use the same target.
  if (mState == kInInventory || mState == kInHand) g = GetGuiGraphics(*g).get();
  BaseObject::DrawObject(g);
  const KitTransform2D matrix = DrawingMatrix();
  const std::shared_ptr<Scene> scene = mScene.lock();
  // The drawing order sets the layers: glow, back particles, picture, front particles. Without a
  // living scene there is no glow.
  if (mGlow && scene) {
    const char* const glow =
        mBackParticles ? "_library.PickedItemGlowTemplate2" : "_library.PickedItemGlowTemplate";
    if (const ClipBase::Ptr clip = scene->GetClip(glow)) clip->DrawClip(g, matrix);
  }
  if (mBackParticles) {
    // Set on each draw, as the drawing matrix carries scale and the pointer's position, which
    // MoveTo does not pass on.
    mBackParticles->SetTransform(matrix, true);
    mBackParticles->Render(g);
  }
  if (mVisual) {
    mVisual->SetInheritedColor(mColor);
    mVisual->Draw(g, matrix);
  }
  if (mFrontParticles) {
    mFrontParticles->SetTransform(matrix, true);
    mFrontParticles->Render(g);
  }
}

}  // namespace Kit
