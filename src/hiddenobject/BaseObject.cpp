/*
 * Keeps objects in a fixed table and ties each one to a clip of its scene and to a button. The
 * clip is given a small delegate that looks the object up by its table index on each draw, and the
 * button passes presses and hovering to the virtual On operations. The object's size and position
 * place the button, and the active, blocked and mouse flags together decide whether it is enabled.
 * The destructor undoes all three ties: table entry, clip content and button.
 */
#include "hiddenobject/BaseObject.h"

#include "hiddenobject/TakeUseGamesBase.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "particles/hgeParticleSystem.h"
#include "resources/ResourceManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "Renderer/Image.h"
#include "app/core/System.h"

#include <array>
#include <cstdio>

namespace Kit {

namespace {

// The table does not own its objects; a null entry is free.
std::array<BaseObject*, BaseObjectRef::kTableSize> gObjects{};

bool InTable(const int index) { return index >= 0 && index < BaseObjectRef::kTableSize; }

// Freed entries are used again: with 0 and 2 taken, the next object gets 1, so an index kept after
// its object is gone may later name another. A full table gives -1, and such an object cannot be
// found by index or name.
int TakeLowestFreeEntry(BaseObject* object) {
  for (int i = 0; i < BaseObjectRef::kTableSize; ++i) {
    if (gObjects[static_cast<std::size_t>(i)] != nullptr) continue;
    gObjects[static_cast<std::size_t>(i)] = object;
    return i;
  }
  return -1;
}

// The index is padded to two digits: 7 gives BaseObject07 and 123 gives BaseObject123.
std::string DefaultName(const int index) {
  char text[32];
  std::snprintf(text, sizeof text, "BaseObject%02d", index);
  return text;
}

}  // namespace

BaseObject* BaseObjectRef::Get() const {
  return InTable(mIndex) ? gObjects[static_cast<std::size_t>(mIndex)] : nullptr;
}

BaseObjectRef FindObjectIndex(const int start, const std::string& name) {
  // The search begins after start, so passing the index of the last match finds the next object of
  // the same name; -1 or less begins at entry 0.
  for (int i = start + 1 < 0 ? 0 : start + 1; i < BaseObjectRef::kTableSize; ++i) {
    const BaseObject* const object = gObjects[static_cast<std::size_t>(i)];
    if (object != nullptr && object->mName == name) return {i};
  }
  return {};
}

BaseObjectRef FindObjectIndex(const std::string& name) { return FindObjectIndex(-1, name); }

void BaseObject::BaseRenderDelegate::Draw(Graphics* g, const KitTransform2D& world) {
  // The clip shares ownership of the delegate and may keep it longer than the object lives;
  // looking up the index then gives null instead of a dangling pointer.
  if (BaseObject* const object = BaseObjectRef{mIndex}.Get()) object->Draw(g, world);
}

void BaseObject::BaseRenderDelegate::SetWorldTransform(const KitTransform2D& world) {
  if (!mFollowTransform) return;
  BaseObject* const object = BaseObjectRef{mIndex}.Get();
  if (object == nullptr) return;
  const KitVector2 position = world.GetTranslation();
  object->SetPosition(position.x, position.y);
}

BaseObject::BaseObject() = default;

BaseObject::BaseObject(const char* name, const char* parentPath, std::weak_ptr<Scene> scene)
    : mScene(std::move(scene)) {
  // The order matters: the default name and the delegate need the index, and AttachRenderDelegate
  // finds the clip through the name and parent path.
  mIndex = TakeLowestFreeEntry(this);
  mName = name != nullptr && *name != '\0' ? std::string(name) : DefaultName(mIndex);
  mParentPath = parentPath != nullptr && *parentPath != '\0' ? std::string(parentPath) : "_root";
  AttachRenderDelegate();
}

BaseObject::~BaseObject() {
  // An object refused by EnterInTable can carry an index that belongs to another, so the entry is
  // cleared only if it points to this object.
  if (InTable(mIndex) && gObjects[static_cast<std::size_t>(mIndex)] == this) {
    gObjects[static_cast<std::size_t>(mIndex)] = nullptr;
  }
  DetachRenderDelegate();
  ReleaseButton();
}

// Enters an object that already carries an index. An index outside the table counts as success
// without an entry, an entry held by another object is left alone and gives false, and a repeated
// call changes nothing.
bool BaseObject::EnterInTable() {
  if (!InTable(mIndex)) return true;
  BaseObject*& entry = gObjects[static_cast<std::size_t>(mIndex)];
  if (entry != nullptr && entry != this) return false;
  entry = this;
  return true;
}

// Draw and DrawDirect test mDrawnByContainer in opposite ways, so an object reached by both is
// drawn by just one of them.
void BaseObject::Draw(Graphics* g, const KitTransform2D&) {
  if (!mDrawnByContainer) DrawObject(g);
}

void BaseObject::DrawDirect(Graphics* g) {
  if (mDrawnByContainer) DrawObject(g);
}

void BaseObject::DrawObject(Graphics*) {}

std::shared_ptr<ClipBase> BaseObject::GetClip() const {
  const std::shared_ptr<Scene> scene = mScene.lock();
  // Parent path "_root" and name "door" give the clip path "_root.door".
  return scene ? scene->GetClip(mParentPath + "." + mName) : nullptr;
}

bool BaseObject::AttachRenderDelegate() {
  if (mScene.expired()) return false;
  if (!mRenderDelegate) mRenderDelegate = std::make_shared<BaseRenderDelegate>(mIndex, false);
  // Without this, the object's own delegate from an earlier call would count as content already
  // shown, and the test below would fail.
  DetachRenderDelegate();
  const std::shared_ptr<ClipBase> clip = GetClip();
  // A clip that already shows something keeps it.
  if (!clip || clip->GetContent()) return false;
  clip->SetContent(mRenderDelegate);
  return true;
}

void BaseObject::DetachRenderDelegate() {
  if (!mRenderDelegate) return;
  const std::shared_ptr<ClipBase> clip = GetClip();
  if (clip && clip->GetContent() == mRenderDelegate)
    clip->SetContent(std::shared_ptr<TClipContent>());
}

void BaseObject::ReleaseButton() {
  if (!mButton) return;
  // The container was given a plain pointer, so the button is removed from it before this object
  // lets go of its ownership.
  if (WidgetContainer* const parent = mButton->GetParent()) parent->RemoveWidget(mButton.get());
  mButton.reset();
}

bool BaseObject::CreateButton(const bool recreate) {
  // Without recreate an existing button is kept and only set up again. With it the old button is
  // gone even when a null mGame makes the call fail.
  if (recreate || !mButton) {
    ReleaseButton();
    if (mGame == nullptr) return false;
    mButton = std::make_shared<ButtonEx>(mIndex + 1000, mGame);
  }
  mButton->SetFont(mGame != nullptr ? mGame->GetGameFont() : nullptr);
  mButton->SetVisible(false);
  // The button is hidden yet still hit by the mouse: it catches input while the object does the
  // drawing.
  mButton->SetHitTestWhenHidden(true);
  mButton->EnableHitMap(mUseHitMap);
  mButton->SetShowHandCursor(false);
  // A smallest size until CreateSizedButton or CreateImageButton sets the real one.
  mWidth = 1;
  mHeight = 1;
  if (mGame != nullptr) mGame->AddWidget(mButton.get(), mGame->GetWidgetManager());
  BindButtonCallbacks();
  return true;
}

void BaseObject::BindButtonCallbacks() {
  // The button lives no longer than the object, which releases it.
  mButton->SetLeftPressFunction([this] { OnPress(); });
  mButton->SetRightPressFunction([this] { OnRightPress(); });
  mButton->SetLeftReleaseFunction([this] { OnRelease(); });
  mButton->SetEnterFunction([this] { OnMouseEnter(); });
  mButton->SetLeaveFunction([this] { OnMouseLeave(); });
}

void BaseObject::CentreButtonOn(const float x, const float y) {
  // Whole numbers are used throughout: x 100.7 with width 15 gives 100 - 7 = 93.
  mButton->Move(static_cast<float>(static_cast<int>(x) - mWidth / 2),
                static_cast<float>(static_cast<int>(y) - mHeight / 2));
}

// The sizing operations make the plain button: a subclass's CreateButton
// is itself made of them.
bool BaseObject::CreateSizedButton(const int width, const int height, const bool recreate) {
  if (!BaseObject::CreateButton(recreate)) return false;
  mButton->ResizeButton(0, 0, width, height);
  mWidth = width;
  mHeight = height;
  const KitVector2 centre = GetWorldPosition();
  CentreButtonOn(centre.x, centre.y);
  return true;
}

bool BaseObject::CreateImageButton(const std::string& imageName, const bool recreate) {
  if (!BaseObject::CreateButton(recreate)) return false;
  mButton->mNormalImage = imageName;
  const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
  const std::shared_ptr<Image> image =
      resources && resources->HasImage(imageName) ? resources->GetImage(imageName) : nullptr;
  // A missing image is no failure: mWidth and mHeight stay 1 and the call still returns true.
  if (image) {
    mButton->ResizeButton(0, 0, image->GetWidthInt(), image->GetHeightInt());
    mWidth = static_cast<int>(image->GetCelWidth());
    mHeight = static_cast<int>(image->GetCelHeight());
  }
  const KitVector2 centre = GetWorldPosition();
  CentreButtonOn(centre.x, centre.y);
  return true;
}

void BaseObject::UpdateButtonRect() {
  if (!mButton) return;
  mButton->ResizeButton(0, 0, mWidth, mHeight);
  const KitVector2 centre = GetWorldPosition();
  CentreButtonOn(centre.x, centre.y);
}

void BaseObject::SetPosition(const float x, const float y) {
  mTransform->SetPosition(x, y);
  if (mButton) CentreButtonOn(x, y);
}

void BaseObject::SetUseHitMap(const bool on) {
  mUseHitMap = on;
  // Turning the hit map on needs a normal image on the button, while turning it off is passed on
  // regardless. The wish itself is kept in mUseHitMap for the next CreateButton.
  if (mButton && (!on || !mButton->mNormalImage.empty())) mButton->EnableHitMap(on);
}

void BaseObject::SetHitMapImage(const std::string& name) {
  if (!name.empty() && mButton) mButton->SetHitMapImage(name);
}

std::shared_ptr<HGE::hgeParticleSystem> BaseObject::SpawnParticle(const std::string& resourceId,
                                                                  const bool keep) {
  if (resourceId.empty() || mGame == nullptr) return nullptr;
  const KitVector2 centre = GetWorldPosition();
  return mGame->SpawnParticleByName(resourceId, centre.x, centre.y, keep);
}

void BaseObject::OnPress() { mPressed = true; }
void BaseObject::OnRightPress() {}
void BaseObject::OnRelease() { mPressed = false; }
void BaseObject::OnMouseEnter() { mHovered = true; }
void BaseObject::OnMouseLeave() { mHovered = false; }

void BaseObject::UpdateButtonEnabled() {
  // One cause is enough to disable the button, so lifting a block does not enable an inactive
  // object.
  if (mButton) mButton->SetDisabled(!(mUnblocked && mMouseEnabled && mActive));
}

void BaseObject::mSetActive(const bool active) {
  // Leaving first lets a subclass take down its hover text and over image, even though the mouse
  // has not moved.
  if (mHovered) OnMouseLeave();
  mActive = active;
  UpdateButtonEnabled();
}

void BaseObject::SetBlocked(const bool blocked) {
  mUnblocked = !blocked;
  UpdateButtonEnabled();
}

void BaseObject::SetMouseTransparent(const bool transparent) {
  if (mMouseEnabled == !transparent) return;
  mMouseEnabled = !transparent;
  UpdateButtonEnabled();
  // A disabled button could still be hit while hidden, so a transparent object gives up the hit
  // test as well.
  if (mButton) mButton->SetHitTestWhenHidden(!transparent);
}

}  // namespace Kit
