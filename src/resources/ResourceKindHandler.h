#pragma once

#include <memory>
#include <vector>

#include "resources/ResourceManager.h"

namespace Kit {

class XMLElement;

// Everything the resource manager knows of one kind of resource: the
// manifest element that declares it, the records of that kind (the handler
// owns them), and what a group load does with each record. The manager
// never switches on a kind; it asks the handler registered for it.
//
// A new kind is a class deriving from this one, in a header of its own with
// its record type and its kind number (the next after KindParticle: the
// kind is a 32-bit value, so numbers past the named ones are valid), and
// one line in the table of MakeResourceKindHandlers (ResourceKinds.cpp).
class ResourceKindHandler {
 public:
  using BaseRes = ResourceManager::BaseRes;
  using ResMap = ResourceManager::ResMap;

  virtual ~ResourceKindHandler() = default;

  virtual ResourceManager::ResourceKind Kind() const = 0;
  // The manifest element of this kind, compared exactly ("Image").
  virtual const char* ElementName() const = 0;
  // Reads one manifest element into a new record of this kind, which goes
  // into Records() through the manager's ReadCommonAttributes.
  virtual bool Parse(ResourceManager& manager, const XMLElement& element) = 0;
  // One step of a group load for a record of this kind: true when it
  // started a load (also one that failed), false when the record is passed
  // over.
  virtual bool LoadForGroup(ResourceManager&, BaseRes&) { return false; }
  // Whether a group load counts records of this kind toward its total.
  virtual bool CountsTowardLoad() const { return false; }
  // Whether records of this kind go to the front of their group's list, so
  // that they load before the rest of the group.
  virtual bool LoadsFirst() const { return false; }

  ResMap& Records() { return mRecords; }
  const ResMap& Records() const { return mRecords; }

 private:
  ResMap mRecords;
};

// The registered kinds, in the order the manager frees and destroys them.
std::vector<std::unique_ptr<ResourceKindHandler>> MakeResourceKindHandlers();

}  // namespace Kit
