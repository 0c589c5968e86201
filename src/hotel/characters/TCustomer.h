#pragma once

#include <cstdint>

// A guest of the building, as the rooms see it: a room holds the guest
// given to it and asks it only for its colour kind.
class TCustomer {
 public:
  explicit TCustomer(std::int32_t colorKind = 0) : miColorKind(colorKind) {}
  virtual ~TCustomer() = default;
  virtual std::int32_t GetColorKind() const { return miColorKind; }

 protected:
  std::int32_t miColorKind = 0;
};
