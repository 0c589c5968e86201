#pragma once

#include "Renderer/Material.h"

namespace Kit {

// Two materials on consecutive texture stages joined by a stage operation.
// Its kind also chooses how alpha is combined when it is bound: 0 the
// previous stages' alpha, 1 the texture's, 2 the product of both.
class Combiner : public Material {
 public:
  Combiner() { mKind = kCombiner; }

  void Reset() override {}
  bool Uses(Material* other) override;

  void SetOperation(int op) { mOperation = op; }
  int GetOperation() const { return mOperation; }
  void SetMaterials(Material* first, Material* second) {
    mFirst = first;
    mSecond = second;
  }
  Material* GetFirst() const { return mFirst; }
  Material* GetSecond() const { return mSecond; }

 protected:
  int mOperation = 0;
  Material* mFirst = nullptr;   // not owned
  Material* mSecond = nullptr;  // not owned
};

}  // namespace Kit
