/*
 * Ties each saved class to the string that stands for it in an archive. Every macro specialises
 * boost templates for one type, so the lines sit outside any namespace and a type may appear only
 * once. The class headers are needed in full because nested types such as the hints cannot be
 * named from a forward declaration. HiddenObjectExports.cpp includes this header, then
 * instantiates the pointer serializers and registers the keys.
 */
#pragma once

// The class export keys of the library's classes.

#include <boost/serialization/export.hpp>

#include "animation/MotionControlers.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Hints.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/Item.h"
#include "hiddenobject/ItemConditions.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/MinigamePointer.h"
#include "hiddenobject/ObjectsContainer.h"

// The key is what a save stores, so changing one makes existing saves that contain it unreadable,
// while a C++ class can be renamed freely if its string stays. Keys must differ from one another
// and leave out the Kit prefix. BaseObject has a key but no BOOST_CLASS_EXPORT_IMPLEMENT beside
// the others.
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

// The framework's moving things that saved callbacks hold.
BOOST_CLASS_EXPORT_KEY2(Kit::cFaderControler, "cFaderControler")
BOOST_CLASS_EXPORT_KEY2(Kit::cFaderControler2, "cFaderControler2")
BOOST_CLASS_EXPORT_KEY2(Kit::cMoveControler, "cMoveControler")
BOOST_CLASS_EXPORT_KEY2(Kit::cRotationControler, "cRotationControler")
BOOST_CLASS_EXPORT_KEY2(Kit::cScaleControler, "cScaleControler")
BOOST_CLASS_EXPORT_KEY2(Kit::LinePath, "LinePath")
BOOST_CLASS_EXPORT_KEY2(Kit::CirclePath, "CirclePath")
BOOST_CLASS_EXPORT_KEY2(Kit::cBezierPath, "cBezierPath")
BOOST_CLASS_EXPORT_KEY2(Kit::PathWalker, "PathWalker")
