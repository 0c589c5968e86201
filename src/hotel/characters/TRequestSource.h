#pragma once

// The root of every character: the hotel core holds characters by this type
// where only their identity matters, and casts them where it needs more.
class TRequestSource {
 public:
  virtual ~TRequestSource() = default;
};
