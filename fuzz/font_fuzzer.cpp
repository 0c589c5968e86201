// Bitmap font descriptions as the font resources load them. There is no
// resource manager, so the glyph image is never found: every statement of
// the description is still read and checked.
#include "FuzzInput.h"

#include "resources/SimpleFont.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "font.txt");
  const auto font = std::make_shared<Kit::SimpleFont>();
  font->Load("FONT_FUZZ", path);
  return 0;
}
