#pragma once

#include "Renderer/Image.h"

namespace Kit {

// The image of the null renderer: 1 by 1, never a texture, every load
// succeeds without reading anything.
class NullImage : public Image {
 public:
  void Reset() override {}
  bool Bind(int) override { return true; }
  bool LoadFromFiles(const std::string&, const std::string&) override { return true; }
  bool Create(int, int, int) override { return true; }
  bool CreateFromPixels(int, int, const std::uint32_t*) override { return true; }
  int EchoArgument(int value) override { return value; }
};

}  // namespace Kit
