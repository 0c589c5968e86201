// The class export keys: the names under which a save-game archive writes
// an object reached through a pointer to its base, so that loading makes
// the right class. RegisterHiddenObjectExportKeys enters them in the
// serialization library's type registry at start-up.

#include "hiddenobject/HiddenObjectExports.h"

#include "hiddenobject/HiddenObjectExportKeys.h"
#include "hiddenobject/SavedObjects.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/singleton.hpp>

// The classes whose saved layouts are built: reached through a pointer to
// their base, they are written and read under their keys.
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::ItemStringCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::ItemNameCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::ItemTypeCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(RequiredHint)
BOOST_CLASS_EXPORT_IMPLEMENT(HintNeg)
BOOST_CLASS_EXPORT_IMPLEMENT(And)
BOOST_CLASS_EXPORT_IMPLEMENT(Or)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::BaseObject::BaseRenderDelegate)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::ActiveObject)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::Item)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::ItemSlot)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::Inventory)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::ObjectsContainer)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::HiddenObjectsList)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::TakeUseGamesBase::cPickHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::TakeUseGamesBase::cClickHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::TakeUseGamesBase::cUseHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::TakeUseGamesBase::cLocationHint)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::MinigamePointer)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::cFaderControler)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::cFaderControler2)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::cMoveControler)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::cRotationControler)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::cScaleControler)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::LinePath)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::CirclePath)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::cBezierPath)
BOOST_CLASS_EXPORT_IMPLEMENT(Kit::PathWalker)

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
  RegisterKey<cFaderControler>();
  RegisterKey<cFaderControler2>();
  RegisterKey<cMoveControler>();
  RegisterKey<cRotationControler>();
  RegisterKey<cScaleControler>();
  RegisterKey<LinePath>();
  RegisterKey<CirclePath>();
  RegisterKey<cBezierPath>();
  RegisterKey<PathWalker>();
}

}  // namespace Kit
