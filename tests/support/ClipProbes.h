#pragma once

// Contents and modifiers that record what a clip tree hands them.

#include <functional>
#include <string>
#include <vector>

#include "app/core/Color.h"
#include "clip/TAlphaSource.h"
#include "clip/TTransModifer.h"
#include "clip/transform/TClipContent.h"
#include "graphics/Graphics.h"

namespace KitTest {

// Records every call; Draw fills a w x h rectangle centred on the final
// transform's origin in its colour times the inherited colour, as the
// drawing contents do, and runs onDraw (which may edit the tree).
class ProbeContent : public Kit::TUpdatable {
 public:
  ProbeContent() = default;
  explicit ProbeContent(std::string tag, float w = 0, float h = 0)
      : tag(std::move(tag)), w(w), h(h) {}

  TClipContent* Clone() override { return new ProbeContent(*this); }
  void Draw(Kit::Graphics* g, const Kit::KitTransform2D& m) override {
    draws.push_back(m);
    if (g && w > 0) {
      g->SetColor(own * inherited);
      g->FillRectTransformed(m, w, h);
    }
    if (onDraw) onDraw();
  }
  void SetInheritedColor(const Kit::Color& c) override {
    inherited = c;
    colors.push_back(c);
    if (log) log->push_back(tag);
  }
  void Update(float dt) override {
    updates.push_back(dt);
    if (onUpdate) onUpdate();
  }
  void SetWorldTransform(const Kit::KitTransform2D& m) override { worlds.push_back(m); }

  std::string tag;
  float w = 0, h = 0;
  Kit::Color own{255, 255, 255, 255};
  Kit::Color inherited{255, 255, 255, 255};
  std::vector<Kit::KitTransform2D> draws;
  std::vector<Kit::KitTransform2D> worlds;
  std::vector<Kit::Color> colors;
  std::vector<float> updates;
  // Where the tags of colour hand-downs go, in order, when set.
  std::vector<std::string>* log = nullptr;
  std::function<void()> onDraw;
  std::function<void()> onUpdate;
};

// A fixed extra transform that counts its updates.
class FixedModifier : public Kit::TTransModifer {
 public:
  explicit FixedModifier(const Kit::KitTransform2D& t) : transform(t) {}
  Kit::KitTransform2D GetTransform() const override { return transform; }
  void Update(float) override { ++updates; }
  void Reset() override {}
  TTransModifer* Clone() const override { return new FixedModifier(*this); }
  Kit::KitTransform2D transform;
  int updates = 0;
};

class FixedAlpha : public Kit::TAlphaSource {
 public:
  explicit FixedAlpha(float a) : alpha(a) {}
  float GetAlpha() const override { return alpha; }
  float alpha;
};

}  // namespace KitTest
