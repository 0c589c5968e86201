/*
 * Boost runs these functions to write a running game's objects and to rebuild them. An object
 * reached through a pointer is first built by load_construct_data, then filled by load, which must
 * take the fields in the same order as the matching save. Links and parts that are not written as
 * such, among them an item's container, an object's button and its game, are set again once the
 * fields they depend on are in. The classes that load_construct_data builds here end their reading
 * with NoteRead, while BaseObject and cHintBase leave that to the classes built on them.
 */
#pragma once

// The saved layouts of the library's objects in its save-game binary
// archives: scene objects, active objects, items, item slots, the
// inventory, hints and locations. Base classes come before members;
// pointers are boost's tracked records, so an object several pointers share
// is written once. The scene objects bracket their fields with the marker
// of HiddenObjectArchive.h, and reading a wrong marker, or an object whose
// saved table entry another object holds, throws kDamagedArchive. Scenes,
// the game, pictures and particle systems are written as the references of
// HiddenObjectArchive.h. Every object reading makes is made known to the
// archive session, so that a damaged archive loses none.

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <cstdint>
#include <new>
#include <typeinfo>

#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/GamesBase.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/HiddenObjectExportKeys.h"
#include "hiddenobject/Hints.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/MinigamePointer.h"
#include "hiddenobject/ObjectsContainer.h"
#include "hiddenobject/SavedConditions.h"
#include "hiddenobject/SavedMotions.h"
#include "hiddenobject/SavedParts.h"
#include "hiddenobject/SavedReferences.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "app/core/Color.h"
#include "profile/FunctionInfo.h"
#include "resources/ResourceManager.h"
#include "widgets/ButtonEx.h"
#include "app/core/System.h"

// Classes whose bound member functions can be saved by name.
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::BaseObject> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::ActiveObject> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::Item> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::ItemSlot> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::Inventory> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::HiddenObjectsList> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::MinigamePointer> = true;

namespace Kit::nsSavedObjects {

// The object's own class has read its last field.
template <class T>
void NoteRead(const T& object) {
  // A polymorphic object may be passed as one of its bases, and the cast to const void* finds the
  // start of the whole object; other types do not allow that cast, so their plain address is used.
  // typeid(T) names the class whose load is calling, not the object's full class. Reading an
  // ItemSlot therefore notes the same address twice, first with ActiveObject and then with
  // ItemSlot.
  if constexpr (std::is_polymorphic_v<T>) {
    cArchiveSession::Read(dynamic_cast<const void*>(&object), typeid(T));
  } else {
    cArchiveSession::Read(&object, typeid(T));
  }
}

template <class Archive>
void SaveVector2(Archive& archive, const KitVector2& v) {
  archive << v.x << v.y;
}
template <class Archive>
KitVector2 LoadVector2(Archive& archive) {
  KitVector2 v;
  archive >> v.x >> v.y;
  return v;
}

template <class Archive>
void SaveColor(Archive& archive, const Color& color) {
  // Each channel goes out as a 32-bit number, whatever type Color keeps it in. Red 255, green 128,
  // blue 0 and alpha 255 give 255, 128, 0, 255 in the stream.
  std::int32_t channels[4] = {color.mRed, color.mGreen, color.mBlue, color.mAlpha};
  for (std::int32_t& channel : channels) archive << channel;
}
template <class Archive>
Color LoadColor(Archive& archive) {
  std::int32_t channels[4] = {};
  for (std::int32_t& channel : channels) archive >> channel;
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// The ten flags in their saved order.
template <class Object, class Visit>
void VisitFlags(Object& o, Visit visit) {
  // Saving and loading share this one list, so their order cannot drift apart. A save passes a
  // const object and its visitor takes const bool&; a load passes a mutable one and writes through
  // bool&. Moving, adding or dropping a line changes the layout of every saved BaseObject.
  visit(o.mDrawnByContainer);
  visit(o.mAuxFlag);
  visit(o.mEnabled);
  visit(o.mPressed);
  visit(o.mHovered);
  visit(o.mMouseEnabled);
  visit(o.mUnblocked);
  visit(o.mActive);
  visit(o.mUseHitMap);
  visit(o.mGlimmering);
}

}  // namespace Kit::nsSavedObjects

// The macro gives the type a serialize function that calls save or load by the archive's
// direction. The split is needed where reading differs from writing, for example in LoadText or in
// setting links again. BaseRenderDelegate, sFloating and sSizingItem have a serialize of their own
// and must stay out of this list, or the function would be defined twice.
BOOST_SERIALIZATION_SPLIT_FREE(Kit::BaseObject)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::ActiveObject)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::Item)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::ItemSlot)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::Inventory)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::TakeUseGamesBase::cHintBase)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::TakeUseGamesBase::cLocationHint)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::TakeUseGamesBase::sSubGame)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::Inventory::sGroup)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::ObjectsContainer)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::TakeUseGamesBase::cPickHint)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::TakeUseGamesBase::cClickHint)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::TakeUseGamesBase::cUseHint)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::sHiddenType)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::sFloatingItem)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::HiddenObjectsList)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::MinigamePointer)

namespace boost::serialization {

// Objects that reading makes.
#define KIT_MADE_BY_LOADING(Type)                                        \
  template <class Archive>                                               \
  void load_construct_data(Archive&, Type* object, const unsigned int) { \
    ::new (object) Type();                                               \
    Kit::cArchiveSession::Made(object);                                  \
  }
// The types named here are built by their default constructor and announced to the session before
// their fields are read. A type added to the list should also end its reading with NoteRead, so
// that the session hears of both ends.
KIT_MADE_BY_LOADING(Kit::BaseObject::BaseRenderDelegate)
KIT_MADE_BY_LOADING(Kit::ActiveObject)
KIT_MADE_BY_LOADING(Kit::Item)
KIT_MADE_BY_LOADING(Kit::ItemSlot)
KIT_MADE_BY_LOADING(Kit::Inventory)
KIT_MADE_BY_LOADING(Kit::ObjectsContainer)
KIT_MADE_BY_LOADING(Kit::HiddenObjectsList)
KIT_MADE_BY_LOADING(Kit::MinigamePointer)
KIT_MADE_BY_LOADING(Kit::TakeUseGamesBase::cPickHint)
KIT_MADE_BY_LOADING(Kit::TakeUseGamesBase::cClickHint)
KIT_MADE_BY_LOADING(Kit::TakeUseGamesBase::cUseHint)
KIT_MADE_BY_LOADING(Kit::TakeUseGamesBase::cLocationHint)
KIT_MADE_BY_LOADING(Kit::TakeUseGamesBase::sSubGame)
#undef KIT_MADE_BY_LOADING

// --- Scene objects ---

template <class Archive>
void serialize(Archive& archive, Kit::BaseObject::BaseRenderDelegate& delegate,
               const unsigned int) {
  archive& delegate.mIndex;
  archive& delegate.mFollowTransform;
  if constexpr (Archive::is_loading::value) Kit::nsSavedObjects::NoteRead(delegate);
}

template <class Archive>
void save(Archive& archive, const Kit::BaseObject& object, const unsigned int) {
  using namespace Kit::nsSavedObjects;
  // Three markers at the front and one at the end frame the BaseObject part, and load must check
  // the same number in the same places. A field added on one side only would shift the bytes, and
  // a later marker check is then likely to fail.
  Kit::WriteMarker(archive);
  Kit::WriteMarker(archive);
  Kit::WriteMarker(archive);
  archive << object.mWidth << object.mHeight << object.mHintArg << object.mHint << object.mContext
          << object.mHoverTime << object.mAuxValue;
  SaveVector2(archive, object.GetWorldPosition());
  VisitFlags(object, [&archive](const bool& flag) { archive << flag; });
  archive << object.mName << object.mParentPath;
  archive << object.mRenderDelegate << object.mIndex;
  Kit::SaveSceneRef(archive, object.mScene.lock());
  // Boost locks a weak pointer and writes it as a shared one. Its tracking stores an object
  // already in the archive as a reference, so a pointer back to the object itself does not
  // recurse.
  archive << object.mSelf;
  const bool hasButton = object.mButton != nullptr;
  archive << hasButton;
  // The button is not written as an object, only the three values needed to set up a new one. They
  // are there only if the flag is true, so load has to test the same flag before reading.
  if (hasButton) {
    const bool disabled = object.mButton->mDisabled;
    archive << disabled << object.mButton->mHoverCursor << object.mButton->mNormalImage;
  }
  Kit::WriteMarker(archive);
}

template <class Archive>
void load(Archive& archive, Kit::BaseObject& object, const unsigned int) {
  using namespace Kit::nsSavedObjects;
  Kit::CheckMarker(archive);
  Kit::CheckMarker(archive);
  Kit::CheckMarker(archive);
  archive >> object.mWidth >> object.mHeight >> object.mHintArg;
  Kit::LoadText(archive, object.mHint);
  Kit::LoadText(archive, object.mContext);
  archive >> object.mHoverTime >> object.mAuxValue;
  const Kit::KitVector2 position = LoadVector2(archive);
  VisitFlags(object, [&archive](bool& flag) { archive >> flag; });
  Kit::LoadText(archive, object.mName);
  Kit::LoadText(archive, object.mParentPath);
  archive >> object.mRenderDelegate >> object.mIndex;
  object.mScene = Kit::LoadSceneRef(archive);
  archive >> object.mSelf;
  bool hasButton = false;
  bool disabled = false;
  int hoverCursor = -1;
  std::string imageName;
  archive >> hasButton;
  if (hasButton) {
    archive >> disabled >> hoverCursor;
    Kit::LoadText(archive, imageName);
  }
  Kit::CheckMarker(archive);

  // The game is not in the BaseObject record. It is taken from the game now running, and becomes
  // null if that is not a TakeUseGamesBase.
  object.mGame = dynamic_cast<Kit::TakeUseGamesBase*>(Kit::GetCurrentGame());
  // The button is made anew after the closing marker, when mWidth, mHeight and mUseHitMap are
  // already in. If the resource manager knows the image, it is an image button, otherwise one of
  // the object's saved size: with 80 by 40 and an image that is not found, the call is
  // CreateSizedButton(80, 40, true). If making it fails, the saved disabled state and cursor are
  // dropped.
  if (hasButton) {
    const std::shared_ptr<Kit::ResourceManager> resources = Kit::System::GetResourceManager();
    const bool made = resources && resources->HasImage(imageName)
                          ? object.CreateImageButton(imageName, true)
                          : object.CreateSizedButton(object.mWidth, object.mHeight, true);
    if (made && object.mButton) {
      object.mButton->SetDisabled(disabled);
      object.mButton->mHoverCursor = hoverCursor;
      object.mButton->EnableHitMap(object.mUseHitMap);
    }
  }
  object.SetPosition(position.x, position.y);
  // The base part is read before the derived fields, so the object enters the table while those
  // are still unread.
  if (!object.EnterInTable()) throw Kit::kDamagedArchive;
  // The scene was loaded again from its file, so its clip has yet to show
  // the object.
  if (object.mRenderDelegate) object.AttachRenderDelegate();
}

template <class Archive>
void save(Archive& archive, const Kit::ActiveObject& object, const unsigned int) {
  Kit::WriteMarker(archive);
  archive << base_object<Kit::BaseObject>(object);
  Kit::WriteMarker(archive);
  // sActiveObjectFlag belongs to the class, not to the object, yet goes into each record. On
  // reading, the last record read decides its value.
  archive << object.mAuxActiveFlag << object.mHintOnPress << object.mClickSound
          << Kit::ActiveObject::sActiveObjectFlag;
  Kit::nsSavedObjects::SaveCallback(archive, object.mUseHandler);
  Kit::nsSavedObjects::SaveCallback(archive, object.mClickHandler);
  Kit::nsSavedObjects::SaveCallback(archive, object.mRightClickHandler);
  Kit::nsSavedObjects::SaveCallback(archive, object.mEnterHook);
  Kit::nsSavedObjects::SaveCallback(archive, object.mLeaveHook);
  Kit::WriteMarker(archive);
}

template <class Archive>
void load(Archive& archive, Kit::ActiveObject& object, const unsigned int) {
  using Kit::nsSavedObjects::LoadCallback;
  Kit::CheckMarker(archive);
  archive >> base_object<Kit::BaseObject>(object);
  Kit::CheckMarker(archive);
  archive >> object.mAuxActiveFlag >> object.mHintOnPress;
  Kit::LoadText(archive, object.mClickSound);
  archive >> Kit::ActiveObject::sActiveObjectFlag;
  LoadCallback(archive, object.mUseHandler);
  LoadCallback(archive, object.mClickHandler);
  LoadCallback(archive, object.mRightClickHandler);
  LoadCallback(archive, object.mEnterHook);
  LoadCallback(archive, object.mLeaveHook);
  Kit::CheckMarker(archive);
  // ItemSlot's load runs through here first, so this note can mean only that the ActiveObject part
  // is done.
  Kit::nsSavedObjects::NoteRead(object);
}

template <class Archive>
void save(Archive& archive, const Kit::Item& item, const unsigned int) {
  using namespace Kit::nsSavedObjects;
  Kit::WriteMarker(archive);
  archive << base_object<Kit::BaseObject>(item);
  Kit::WriteMarker(archive);
  // The pictures are written before the index of the shown one, since load needs all three in
  // place to turn that index back into a pointer.
  Kit::SavePictureRef(archive, item.mTexImage);
  Kit::SavePictureRef(archive, item.mIconImage);
  Kit::SavePictureRef(archive, item.mLayImage);
  Kit::SaveParticleRef(archive, item.mBackParticles);
  Kit::SaveParticleRef(archive, item.mFrontParticles);
  // Which of the three pictures is shown: 0 the own, 1 the icon, 2 the
  // lying one, -1 none.
  const std::int32_t visual = item.mVisual == nullptr           ? -1
                              : item.mVisual == item.mTexImage  ? 0
                              : item.mVisual == item.mIconImage ? 1
                              : item.mVisual == item.mLayImage  ? 2
                                                                : -1;
  // An index is stored rather than a fourth picture reference, so that after loading mVisual
  // points to one of the three pictures again. The comparison goes from top to bottom: if the own
  // and the icon picture are the same object, 0 is written.
  archive << visual;
  archive << item.mType << item.mNoHoverText << item.mPickable << item.mState;
  for (const std::string& image : item.mHitImages) archive << image;
  archive << item.mPickSound << item.mDropSound << item.mGatherSound;
  archive << item.mScale << item.mScaleFactor;
  SaveColor(archive, item.mColor);
  Kit::nsSavedObjects::SaveCallback(archive, item.mMoveHook);
  Kit::WriteMarker(archive);
}

template <class Archive>
void load(Archive& archive, Kit::Item& item, const unsigned int) {
  using namespace Kit::nsSavedObjects;
  Kit::CheckMarker(archive);
  archive >> base_object<Kit::BaseObject>(item);
  Kit::CheckMarker(archive);
  item.mTexImage = Kit::LoadPictureRef(archive);
  item.mIconImage = Kit::LoadPictureRef(archive);
  item.mLayImage = Kit::LoadPictureRef(archive);
  item.mBackParticles = Kit::LoadParticleRef(archive);
  item.mFrontParticles = Kit::LoadParticleRef(archive);
  std::int32_t visual = -1;
  archive >> visual;
  item.mVisual = visual == 0   ? item.mTexImage
                 : visual == 1 ? item.mIconImage
                 : visual == 2 ? item.mLayImage
                               : nullptr;
  int state = Kit::Item::kNoState;
  Kit::LoadText(archive, item.mType);
  archive >> item.mNoHoverText >> item.mPickable >> state;
  for (std::string& image : item.mHitImages) Kit::LoadText(archive, image);
  Kit::LoadText(archive, item.mPickSound);
  Kit::LoadText(archive, item.mDropSound);
  Kit::LoadText(archive, item.mGatherSound);
  archive >> item.mScale >> item.mScaleFactor;
  item.mColor = LoadColor(archive);
  LoadCallback(archive, item.mMoveHook);
  Kit::CheckMarker(archive);

  // The container is not in the item's record. The slot or inventory that holds the item sets it
  // after reading the item, so clearing it here comes before that link.
  item.mContainer.reset();
  // The saved state waits in a local while mState is set to kNoState, so ApplyState works from no
  // state rather than from the one it is to reach. mState is assigned again afterwards, so it
  // holds the saved value whatever ApplyState left there.
  item.mState = Kit::Item::kNoState;
  item.ApplyState(state, false);
  item.mState = state;
  item.SetPixelHit(item.mUseHitMap);
  NoteRead(item);
}

template <class Archive>
void save(Archive& archive, const Kit::ItemSlot& slot, const unsigned int) {
  // The slot opens with its ActiveObject part, which in turn holds the BaseObject part, so the
  // stream runs from the root class down. mItem goes out as a pointer, so the item's record is
  // nested inside the slot's unless the item was written earlier.
  archive << base_object<Kit::ActiveObject>(slot);
  Kit::WriteMarker(archive);
  archive << slot.mAcceptCondition << slot.mTargetCondition;
  Kit::nsSavedObjects::SaveCallback(archive, slot.mAcceptFilter);
  archive << slot.mLocked << slot.mVeto << slot.mItem;
  archive << slot.mCorrect << slot.mSwap << slot.mItemInside << slot.mPlaceEffect;
  Kit::nsSavedObjects::SaveVector2(archive, Kit::KitVector2{slot.mItemOffsetX, slot.mItemOffsetY});
  Kit::nsSavedObjects::SaveCallback(archive, slot.mOnCorrect);
  Kit::nsSavedObjects::SaveCallback(archive, slot.mOnChange);
  archive << slot.mPlaceParticle;
  Kit::WriteMarker(archive);
  // Saving also sets the link on the live item. The slot is const here, but the item it points to
  // is not. If mSelf has expired, the cast yields null and the item ends up with no container.
  if (slot.mItem)
    slot.mItem->mContainer = std::dynamic_pointer_cast<Kit::ItemSlot>(slot.mSelf.lock());
}

template <class Archive>
void load(Archive& archive, Kit::ItemSlot& slot, const unsigned int) {
  using Kit::nsSavedObjects::LoadCallback;
  archive >> base_object<Kit::ActiveObject>(slot);
  Kit::CheckMarker(archive);
  archive >> slot.mAcceptCondition >> slot.mTargetCondition;
  LoadCallback(archive, slot.mAcceptFilter);
  // Reading mItem can run Item's load, which clears mContainer; hence the link is set only further
  // down, once that is over.
  archive >> slot.mLocked >> slot.mVeto >> slot.mItem;
  archive >> slot.mCorrect >> slot.mSwap >> slot.mItemInside >> slot.mPlaceEffect;
  const Kit::KitVector2 offset = Kit::nsSavedObjects::LoadVector2(archive);
  slot.mItemOffsetX = offset.x;
  slot.mItemOffsetY = offset.y;
  LoadCallback(archive, slot.mOnCorrect);
  LoadCallback(archive, slot.mOnChange);
  Kit::LoadText(archive, slot.mPlaceParticle);
  Kit::CheckMarker(archive);
  if (slot.mItem)
    slot.mItem->mContainer = std::dynamic_pointer_cast<Kit::ItemSlot>(slot.mSelf.lock());
  Kit::nsSavedObjects::NoteRead(slot);
}

// --- The inventory ---

template <class Archive>
void save(Archive& archive, const Kit::Inventory::sGroup& group, const unsigned int) {
  Kit::SaveSequence(archive, group.mItems);
  archive << group.mName;
}

template <class Archive>
void load(Archive& archive, Kit::Inventory::sGroup& group, const unsigned int) {
  Kit::LoadSequence(archive, group.mItems);
  Kit::LoadText(archive, group.mName);
}

template <class Archive>
void serialize(Archive& archive, Kit::Inventory::sFloating& floating, const unsigned int) {
  archive& floating.mItem;
  archive& floating.mCell;
}

// The inventory's items know it as their container, live and read back.
inline void LinkInventoryItems(const Kit::Inventory& inventory) {
  // Runs at the end of both save and load. It walks the grouped items and then the floating ones,
  // and skips empty pointers. self is null if mSelf is not set, which would leave the items
  // without a container, so load calls this only after mSelf has been read.
  const std::shared_ptr<Kit::Inventory> self = inventory.mSelf.lock();
  for (const Kit::Inventory::sGroup& group : inventory.mGroups) {
    for (const std::shared_ptr<Kit::Item>& item : group.mItems) {
      if (item) item->mContainer = self;
    }
  }
  for (const Kit::Inventory::sFloating& floating : inventory.mFloating) {
    if (floating.mItem) floating.mItem->mContainer = self;
  }
}

template <class Archive>
void save(Archive& archive, const Kit::Inventory& inventory, const unsigned int) {
  archive << inventory.mCellWidth << inventory.mLocked << inventory.mActive;
  Kit::nsSavedObjects::SaveVector2(archive, Kit::KitVector2{inventory.mX, inventory.mY});
  archive << inventory.mWidth << inventory.mHeight << inventory.mSelf;
  // The groups go out one after another without a count, so the inventory being read into must
  // have the same number of groups. The floating items go through SaveSequence instead.
  for (const Kit::Inventory::sGroup& group : inventory.mGroups) archive << group;
  Kit::SaveSequence(archive, inventory.mFloating);
  LinkInventoryItems(inventory);
}

template <class Archive>
void load(Archive& archive, Kit::Inventory& inventory, const unsigned int) {
  archive >> inventory.mCellWidth >> inventory.mLocked >> inventory.mActive;
  const Kit::KitVector2 position = Kit::nsSavedObjects::LoadVector2(archive);
  inventory.mX = position.x;
  inventory.mY = position.y;
  archive >> inventory.mWidth >> inventory.mHeight >> inventory.mSelf;
  for (Kit::Inventory::sGroup& group : inventory.mGroups) archive >> group;
  Kit::LoadSequence(archive, inventory.mFloating);
  LinkInventoryItems(inventory);
  Kit::nsSavedObjects::NoteRead(inventory);
}

// --- What draws a location's objects ---

template <class Archive>
void save(Archive& archive, const Kit::ObjectsContainer& container, const unsigned int) {
  Kit::SaveSequence(archive, container.mObjects);
}

template <class Archive>
void load(Archive& archive, Kit::ObjectsContainer& container, const unsigned int) {
  Kit::LoadSequence(archive, container.mObjects);
  Kit::nsSavedObjects::NoteRead(container);
}

// --- Hidden-object lists ---

template <class Archive>
void save(Archive& archive, const Kit::sHiddenType& entry, const unsigned int) {
  // The two wide texts have their own functions on both sides, while mId is written directly and
  // read with LoadText.
  Kit::SaveWideText(archive, entry.mText);
  archive << entry.mId << entry.mNeeded << entry.mFound;
  Kit::SaveWideText(archive, entry.mLabel);
}

template <class Archive>
void load(Archive& archive, Kit::sHiddenType& entry, const unsigned int) {
  Kit::LoadWideText(archive, entry.mText);
  Kit::LoadText(archive, entry.mId);
  archive >> entry.mNeeded >> entry.mFound;
  Kit::LoadWideText(archive, entry.mLabel);
}

template <class Archive>
void save(Archive& archive, const Kit::sFloatingItem& floating, const unsigned int) {
  archive << floating.mItem;
  Kit::nsSavedObjects::SaveVector2(archive, floating.mPoint);
  archive << floating.mParam;
}

template <class Archive>
void load(Archive& archive, Kit::sFloatingItem& floating, const unsigned int) {
  archive >> floating.mItem;
  floating.mPoint = Kit::nsSavedObjects::LoadVector2(archive);
  archive >> floating.mParam;
}

template <class Archive>
void serialize(Archive& archive, Kit::sSizingItem& sizing, const unsigned int) {
  archive& sizing.mItem;
  archive& sizing.mFromValue;
  archive& sizing.mToValue;
}

template <class Archive>
void save(Archive& archive, const Kit::HiddenObjectsList& list, const unsigned int) {
  using namespace Kit::nsSavedObjects;
  SaveVector2(archive, list.mPos);
  SaveVector2(archive, list.mMargin);
  Kit::SaveSequence(archive, list.mEntries);
  Kit::SaveSequence(archive, list.mFloatingItems);
  Kit::SaveSequence(archive, list.mSizingItems);
  archive << list.mTotal << list.mFoundTotal << list.mRowsPerColumn << list.mColumnGap;
  archive << list.mStrikeFound << list.mColorFound << list.mVisible << list.mShown << list.mFinished
          << list.mShowCounts << list.mBackground;
  Kit::nsSavedObjects::SaveCallback(archive, list.mOnComplete);
  archive << list.mExtraText;
  SaveColor(archive, list.mTextColor);
  SaveColor(archive, list.mFoundColor);
  archive << list.mName;
  // Only whether the game still exists is passed on, not the game itself; load turns this back
  // into a reference.
  Kit::SaveGameRef(archive, !list.mGame.expired());
  archive << list.mSelf << list.mExtraValue;
  Kit::SaveSceneRef(archive, list.mScene.lock());
  archive << list.mStrikeOffset;
}

template <class Archive>
void load(Archive& archive, Kit::HiddenObjectsList& list, const unsigned int) {
  using namespace Kit::nsSavedObjects;
  list.mPos = LoadVector2(archive);
  list.mMargin = LoadVector2(archive);
  Kit::LoadSequence(archive, list.mEntries);
  Kit::LoadSequence(archive, list.mFloatingItems);
  Kit::LoadSequence(archive, list.mSizingItems);
  // The totals come from the record and are not counted again from the entries just read.
  archive >> list.mTotal >> list.mFoundTotal >> list.mRowsPerColumn >> list.mColumnGap;
  archive >> list.mStrikeFound >> list.mColorFound >> list.mVisible >> list.mShown >>
      list.mFinished >> list.mShowCounts >> list.mBackground;
  LoadCallback(archive, list.mOnComplete);
  Kit::LoadText(archive, list.mExtraText);
  list.mTextColor = LoadColor(archive);
  list.mFoundColor = LoadColor(archive);
  Kit::LoadText(archive, list.mName);
  list.mGame = Kit::LoadGameRef(archive);
  // Saved callbacks bound to the game find it through the registry.
  nsFunctionInfo::KeepHolderOf(&list.mGame);
  archive >> list.mSelf >> list.mExtraValue;
  list.mScene = Kit::LoadSceneRef(archive);
  archive >> list.mStrikeOffset;
  NoteRead(list);
}

// --- The minigame pointer ---

// The running drop-in is not kept: a resumed pointer stands where its
// scene's file puts it until it is switched on again.
template <class Archive>
void save(Archive& archive, const Kit::MinigamePointer& pointer, const unsigned int) {
  Kit::SaveGameRef(archive, !pointer.mGame.expired());
  archive << pointer.mExtraName << pointer.mArrowName << pointer.mSavedContext
          << pointer.mSavedCursor << pointer.mPointer << pointer.mTarget;
  nsFunctionInfo::SavePointer(archive, pointer.mPointerClip);
  Kit::nsSavedObjects::SaveVector2(archive, pointer.mOffset);
  Kit::SaveSceneRef(archive, pointer.mScene.lock());
}

template <class Archive>
void load(Archive& archive, Kit::MinigamePointer& pointer, const unsigned int) {
  pointer.mGame = Kit::LoadGameRef(archive);
  // Saved callbacks bound to the game find it through the registry.
  nsFunctionInfo::KeepHolderOf(&pointer.mGame);
  Kit::LoadText(archive, pointer.mExtraName);
  Kit::LoadText(archive, pointer.mArrowName);
  Kit::LoadText(archive, pointer.mSavedContext);
  archive >> pointer.mSavedCursor >> pointer.mPointer >> pointer.mTarget;
  nsFunctionInfo::LoadPointer(archive, pointer.mPointerClip);
  pointer.mOffset = Kit::nsSavedObjects::LoadVector2(archive);
  pointer.mScene = Kit::LoadSceneRef(archive);
  Kit::nsSavedObjects::NoteRead(pointer);
}

// --- Hints ---

template <class Archive>
void save(Archive& archive, const Kit::TakeUseGamesBase::cHintBase& hint, const unsigned int) {
  // The common start of the four hint kinds, reached through base_object. The location and the
  // game are weak in a live hint, so either can be gone: the location is then passed on as null,
  // the game as false.
  archive << hint.mIndex << hint.mCount;
  Kit::SaveSceneRef(archive, hint.mLocation.lock());
  archive << hint.mCondition;
  Kit::SaveGameRef(archive, !hint.mGame.expired());
  archive << hint.mDone << hint.mKind;
}

template <class Archive>
void load(Archive& archive, Kit::TakeUseGamesBase::cHintBase& hint, const unsigned int) {
  archive >> hint.mIndex >> hint.mCount;
  hint.mLocation = Kit::LoadSceneRef(archive);
  archive >> hint.mCondition;
  hint.mGame = Kit::LoadGameRef(archive);
  // Saved callbacks bound to the game find it through the registry.
  nsFunctionInfo::KeepHolderOf(&hint.mGame);
  // No NoteRead follows, because the hint is not complete yet; the derived load gives it after its
  // own names.
  archive >> hint.mDone >> hint.mKind;
}

template <class Archive>
void save(Archive& archive, const Kit::TakeUseGamesBase::cPickHint& hint, const unsigned int) {
  // cPickHint and cClickHint write the same fields. What tells them apart on reading is the class
  // that boost records with a polymorphic pointer, not anything in these fields.
  archive << base_object<Kit::TakeUseGamesBase::cHintBase>(hint) << hint.mName;
}

template <class Archive>
void load(Archive& archive, Kit::TakeUseGamesBase::cPickHint& hint, const unsigned int) {
  archive >> base_object<Kit::TakeUseGamesBase::cHintBase>(hint);
  Kit::LoadText(archive, hint.mName);
  Kit::nsSavedObjects::NoteRead(hint);
}

template <class Archive>
void save(Archive& archive, const Kit::TakeUseGamesBase::cClickHint& hint, const unsigned int) {
  archive << base_object<Kit::TakeUseGamesBase::cHintBase>(hint) << hint.mName;
}

template <class Archive>
void load(Archive& archive, Kit::TakeUseGamesBase::cClickHint& hint, const unsigned int) {
  archive >> base_object<Kit::TakeUseGamesBase::cHintBase>(hint);
  Kit::LoadText(archive, hint.mName);
  Kit::nsSavedObjects::NoteRead(hint);
}

template <class Archive>
void save(Archive& archive, const Kit::TakeUseGamesBase::cUseHint& hint, const unsigned int) {
  // The item name goes first, then the target name. Both are strings, so a different order on
  // reading would raise no error and leave the two exchanged.
  archive << base_object<Kit::TakeUseGamesBase::cHintBase>(hint) << hint.mItemName
          << hint.mTargetName;
}

template <class Archive>
void load(Archive& archive, Kit::TakeUseGamesBase::cUseHint& hint, const unsigned int) {
  archive >> base_object<Kit::TakeUseGamesBase::cHintBase>(hint);
  Kit::LoadText(archive, hint.mItemName);
  Kit::LoadText(archive, hint.mTargetName);
  Kit::nsSavedObjects::NoteRead(hint);
}

template <class Archive>
void save(Archive& archive, const Kit::TakeUseGamesBase::cLocationHint& hint, const unsigned int) {
  archive << base_object<Kit::TakeUseGamesBase::cHintBase>(hint);
  archive << hint.mName;
  Kit::SaveSceneRef(archive, hint.mTarget.lock());
}

template <class Archive>
void load(Archive& archive, Kit::TakeUseGamesBase::cLocationHint& hint, const unsigned int) {
  archive >> base_object<Kit::TakeUseGamesBase::cHintBase>(hint);
  Kit::LoadText(archive, hint.mName);
  hint.mTarget = Kit::LoadSceneRef(archive);
  Kit::nsSavedObjects::NoteRead(hint);
}

// --- Locations ---

template <class Archive>
void save(Archive& archive, const Kit::TakeUseGamesBase::sSubGame& location, const unsigned int) {
  // The objects are counted and written by hand instead of with SaveSequence, since each pointer
  // has to be turned into a BaseObject pointer first. Two objects give the count 2 and two pointer
  // records; a null one keeps its place as a null record.
  const std::int32_t count = static_cast<std::int32_t>(location.mObjects.size());
  archive << count;
  for (const std::shared_ptr<Kit::ActiveObject>& object : location.mObjects) {
    const std::shared_ptr<Kit::BaseObject> base = object;
    archive << base;
  }
  Kit::SaveSequence(archive, location.mSlots);
  Kit::SaveSceneRef(archive, location.mScene);
  archive << location.mContainer;
  archive << location.mName << location.mSecondName;
  Kit::nsSavedObjects::SaveVector2(archive, location.mPosition);
  // No count is written; the loop covers mFlags as it stands, so its length is part of the format.
  for (const bool flag : location.mFlags) archive << flag;
}

template <class Archive>
void load(Archive& archive, Kit::TakeUseGamesBase::sSubGame& location, const unsigned int) {
  std::int32_t count = 0;
  archive >> count;
  // Without this test a count of -5 would reach CheckCount as a huge unsigned number.
  if (count < 0) throw Kit::kDamagedArchive;
  Kit::cArchiveSession::CheckCount(static_cast<std::uint64_t>(count));
  // The loop below only appends, so anything the list already held has to go first.
  location.mObjects.clear();
  // Grown one by one: a damaged count runs out of bytes, not of memory.
  for (std::int32_t i = 0; i < count; ++i) {
    // Read as it was written, through the base: boost's records of a
    // pointer to the base and of one to the class itself differ.
    std::shared_ptr<Kit::BaseObject> base;
    archive >> base;
    std::shared_ptr<Kit::ActiveObject> object = std::dynamic_pointer_cast<Kit::ActiveObject>(base);
    // A null base is allowed and goes into the list as null. A base that is set but is not an
    // ActiveObject leaves object null too, and is refused here; without the test it would look
    // like a saved null.
    if (base && !object) throw Kit::kDamagedArchive;
    location.mObjects.push_back(std::move(object));
  }
  Kit::LoadSequence(archive, location.mSlots);
  location.mScene = Kit::LoadSceneRef(archive);
  archive >> location.mContainer;
  Kit::LoadText(archive, location.mName);
  Kit::LoadText(archive, location.mSecondName);
  location.mPosition = Kit::nsSavedObjects::LoadVector2(archive);
  for (bool& flag : location.mFlags) archive >> flag;
  // A location is complete only now, after its objects, slots and container have been read.
  Kit::nsSavedObjects::NoteRead(location);
}

}  // namespace boost::serialization
