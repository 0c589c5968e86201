#pragma once

class THotelImpl;

// The servant between his errands: he starts the front one of his own
// queue once he stands idle, drops a cancelled one, and with nothing left
// to do walks back to his post, "IgorDef".
class TServantErrands {
 public:
  explicit TServantErrands(THotelImpl& shift) : mShift(shift) {}

  // The servant works his own queue; with nothing to do he goes back to
  // his post.
  void DispatchServant();
  // With no errand left the servant walks back to his post.
  void SendServantHome();

 private:
  void WalkToPost();

  THotelImpl& mShift;
};
