// The class export keys: the names under which a save-game archive writes
// an object reached through a pointer to its base, so that loading makes
// the right class. RegisterHiddenObjectExportKeys enters them in the
// serialization library's type registry at start-up.

#include "hiddenobject/HiddenObjectExports.h"

#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Hints.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ItemConditions.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/MinigamePointer.h"
#include "hiddenobject/ObjectsContainer.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/singleton.hpp>

BOOST_CLASS_EXPORT_KEY2(Kit::BaseObject, "BaseObject")
BOOST_CLASS_EXPORT_KEY2(Kit::BaseObject::BaseRenderDelegate, "BaseObject::BaseRenderDelegate")
BOOST_CLASS_EXPORT_KEY2(Kit::ActiveObject, "ActiveObject")
BOOST_CLASS_EXPORT_KEY2(Kit::Item, "Item")
BOOST_CLASS_EXPORT_KEY2(Kit::ItemSlot, "ItemSlot")
BOOST_CLASS_EXPORT_KEY2(Kit::Inventory, "Inventory")
BOOST_CLASS_EXPORT_KEY2(Kit::ItemStringCondition, "ItemStringCondition")
BOOST_CLASS_EXPORT_KEY2(Kit::ItemNameCondition, "ItemNameCondition")
BOOST_CLASS_EXPORT_KEY2(Kit::ItemTypeCondition, "ItemTypeCondition")
BOOST_CLASS_EXPORT_KEY2(Kit::HiddenObjectsList, "HiddenObjectsList")
BOOST_CLASS_EXPORT_KEY2(Kit::MinigamePointer, "MinigamePointer")
BOOST_CLASS_EXPORT_KEY2(Kit::ObjectsContainer, "ObjectsContainer")
BOOST_CLASS_EXPORT_KEY2(Kit::TakeUseGamesBase::cPickHint, "TakeUseGamesBase::cPickHint")
BOOST_CLASS_EXPORT_KEY2(Kit::TakeUseGamesBase::cClickHint, "TakeUseGamesBase::cClickHint")
BOOST_CLASS_EXPORT_KEY2(Kit::TakeUseGamesBase::cUseHint, "TakeUseGamesBase::cUseHint")
BOOST_CLASS_EXPORT_KEY2(Kit::TakeUseGamesBase::cLocationHint, "TakeUseGamesBase::cLocationHint")
BOOST_CLASS_EXPORT_KEY2(RequiredHint, "RequiredHint")
BOOST_CLASS_EXPORT_KEY2(HintNeg, "HintNeg")
BOOST_CLASS_EXPORT_KEY2(And, "And")
BOOST_CLASS_EXPORT_KEY2(Or, "Or")

namespace Kit {

namespace {

// The type's registry record is made, with its key, on first use.
template <class T>
void RegisterKey() {
  boost::serialization::singleton<
      boost::serialization::extended_type_info_typeid<T>>::get_const_instance();
}

}  // namespace

void RegisterHiddenObjectExportKeys() {
  RegisterKey<BaseObject>();
  RegisterKey<BaseObject::BaseRenderDelegate>();
  RegisterKey<ActiveObject>();
  RegisterKey<Item>();
  RegisterKey<ItemSlot>();
  RegisterKey<Inventory>();
  RegisterKey<ItemStringCondition>();
  RegisterKey<ItemNameCondition>();
  RegisterKey<ItemTypeCondition>();
  RegisterKey<HiddenObjectsList>();
  RegisterKey<MinigamePointer>();
  RegisterKey<ObjectsContainer>();
  RegisterKey<TakeUseGamesBase::cPickHint>();
  RegisterKey<TakeUseGamesBase::cClickHint>();
  RegisterKey<TakeUseGamesBase::cUseHint>();
  RegisterKey<TakeUseGamesBase::cLocationHint>();
  RegisterKey<RequiredHint>();
  RegisterKey<HintNeg>();
  RegisterKey<And>();
  RegisterKey<Or>();
}

}  // namespace Kit
