#pragma once

#include "hotel/core/THotelImpl.h"
#include "ShiftFixture.h"

namespace ShiftTest {

// The shift on tests/data/hotel/Services.xml: a tutorial, the request
// queue, the pop-up templates, a health meter and the flying effects. The
// player has been asked about tutorials and wants them, so the tutorial
// starts with the first frame of play.
class ServicesFixture : public ShiftFixture {
 protected:
  ServicesFixture() { levelFile = "hotel/Services.xml"; }
  void SetUp() override {
    AddSheet("IMAGE_MARKER", 20.0f, 20.0f, 20.0f, 20.0f);
    ShiftFixture::SetUp();
    Profile()->SetAllTutorialsFlags(false, true);
  }
  THotelImpl& Impl() const { return *std::static_pointer_cast<THotelImpl>(hotel); }
  bool Visible(const std::string& path) const {
    const Kit::ClipBase::Ptr clip = Clip(path);
    return clip && clip->IsVisible();
  }
};

}  // namespace ShiftTest
