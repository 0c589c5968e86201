// "HoItem" and "item" in the scene of a hidden-object location: the scene
// system makes the element's clip as it does everywhere; when the scene
// being loaded is the location the running take-and-use game loads, the
// element also goes to that game, which makes the item its clip shows (and,
// for "HoItem", the object to find) once the scene's clip tree is whole. In
// any other scene, a hotel's included, the clip is all the element makes.

#include "hiddenobject/HiddenObjectElements.h"

#include "hiddenobject/TakeUseGamesBase.h"
#include "clip/ClipAttributes.h"
#include "clip/SceneElements.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

namespace {

TakeUseGamesBase* OwnerOf(const Scene& scene) {
  auto* const game = dynamic_cast<TakeUseGamesBase*>(GetCurrentGame());
  return game != nullptr && game->OwnsScene(scene) ? game : nullptr;
}

// The element's picture lies in the location; its found form (or the same
// picture) serves in the inventory and in slots.
Scene::sItemParams HiddenItemParams(const HoItemAttributes& attributes) {
  Scene::sItemParams params;
  params.mLay = attributes.mPath;
  params.mIcon = attributes.mUnhiddenImg.empty() ? attributes.mPath : attributes.mUnhiddenImg;
  params.mTex = params.mIcon;
  params.mPickSound = attributes.mPickUpSnd;
  params.mHint = attributes.mHintID;
  params.mGlimmering = true;
  return params;
}

void BuildLocationHoItem(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  BuildHoItemElement(scene, element, parent);
  TakeUseGamesBase* const game = OwnerOf(scene);
  if (game == nullptr) return;
  HoItemAttributes attributes;
  ReadHoItemAttributes(element, attributes);
  TakeUseGamesBase::sSceneElement pending;
  pending.mHidden = true;
  pending.mName = attributes.mName;
  pending.mListName = attributes.mHoList;
  pending.mDisplayText = attributes.mInvNameID;
  pending.mParams = HiddenItemParams(attributes);
  pending.mParent = parent;
  game->QueueSceneElement(std::move(pending));
}

void BuildLocationItem(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  BuildItemElement(scene, element, parent);
  TakeUseGamesBase* const game = OwnerOf(scene);
  if (game == nullptr) return;
  ItemAttributes attributes;
  ReadItemAttributes(element, attributes);
  TakeUseGamesBase::sSceneElement pending;
  pending.mName = attributes.mName;
  pending.mType = attributes.mType;
  pending.mTemplate = attributes.mDef;
  pending.mParent = parent;
  game->QueueSceneElement(std::move(pending));
}

}  // namespace

void RegisterHiddenObjectSceneElements() {
  RegisterSceneElement("HoItem", BuildLocationHoItem);
  RegisterSceneElement("item", BuildLocationItem);
}

}  // namespace Kit
