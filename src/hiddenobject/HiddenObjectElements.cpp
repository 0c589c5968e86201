// "HoItem" and "item" in the scene of a hidden-object location: the scene
// system makes the element's clip as it does everywhere; when the scene
// being loaded is the current location of the running take-and-use game,
// that game then makes the item shown by the clip (and, for "HoItem", the
// object to find). In any other scene, a hotel's included, the clip is all
// the element makes.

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

// The item's clip is the element's: its parent's path and its own name.
std::string ParentPath(const ClipBase::Ptr& parent) {
  return parent ? parent->GetFullPath() : std::string("_root");
}

void RecordListName(Scene& scene, const std::string& listName) {
  const auto var = std::make_shared<sVar>(listName);
  scene.mVars["HO_LIST_NAME"] = var;
  scene.mVarList.push_back(var);
}

void BuildLocationHoItem(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  BuildHoItemElement(scene, element, parent);
  TakeUseGamesBase* const game = OwnerOf(scene);
  if (game == nullptr) return;
  HoItemAttributes attributes;
  ReadHoItemAttributes(element, attributes);
  Scene::sItemParams params;
  params.mLay = attributes.mPath;
  params.mIcon = attributes.mUnhiddenImg.empty() ? attributes.mPath : attributes.mUnhiddenImg;
  params.mTex = params.mIcon;
  params.mPickSound = attributes.mPickUpSnd;
  params.mHint = attributes.mHintID;
  params.mGlimmering = true;
  RecordListName(scene, attributes.mHoList);
  game->CreateHoItem(params, attributes.mName, ParentPath(parent), attributes.mHoList,
                     attributes.mInvNameID);
}

void BuildLocationItem(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  BuildItemElement(scene, element, parent);
  TakeUseGamesBase* const game = OwnerOf(scene);
  if (game == nullptr) return;
  ItemAttributes attributes;
  ReadItemAttributes(element, attributes);
  const std::shared_ptr<Item> item =
      game->CreateItem(attributes.mName, attributes.mType, attributes.mDef, ParentPath(parent));
  game->AddObject(item, true);
}

}  // namespace

void RegisterHiddenObjectSceneElements() {
  RegisterSceneElement("HoItem", BuildLocationHoItem);
  RegisterSceneElement("item", BuildLocationItem);
}

}  // namespace Kit
