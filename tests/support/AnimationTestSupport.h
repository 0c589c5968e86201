#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/System.h"
#include "graphics/GuiGraphics.h"
#include "support/SeededResources.h"
#include "support/TextTableApp.h"
#include "support/TestRegistry.h"

namespace KitTest {

// A registry with a seeded resource manager as the global one, and a
// recording context that keeps each primitive with its draw state.
class ContentFixture {
 public:
  ContentFixture() { mRegistry.SetResourceManager(mResources); }

  // An image of w x h cut into cels of cw x ch.
  Kit::Image* AddSheet(const std::string& id, float w, float h, float cw, float ch) {
    Kit::Image* image = mResources->AddImage(id, w, h);
    image->GetResource()->mCelWidth = cw;
    image->GetResource()->mCelHeight = ch;
    return image;
  }
  const std::vector<Kit::GuiDrawRecord>& Records() const { return mGraphics.GetRecords(); }

  TestRegistry mRegistry;
  std::shared_ptr<SeededResourceManager> mResources = std::make_shared<SeededResourceManager>();
  Kit::GuiGraphics mGraphics;

 private:
};

}  // namespace KitTest
