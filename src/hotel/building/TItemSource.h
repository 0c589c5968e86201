#pragma once

// Whatever the player can take an item from: a request, a guest's luggage,
// the cat. It holds nothing; it lets pointers to an item's origin be held
// and compared the same way whatever that origin is.
class TItemSource {
 public:
  virtual ~TItemSource() = default;
};
