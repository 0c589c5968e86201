#pragma once
// Two devices' pictures of one frame compared: the filters of two devices
// may round differently, so a picture matches when nearly every pixel is
// within a few steps of the other's.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace KitBench {

// Each of red, green and blue (0x00RRGGBB) within the tolerance.
inline bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (const int shift : {0, 8, 16}) {
    const int left = static_cast<int>(a >> shift & 0xFF);
    const int right = static_cast<int>(b >> shift & 0xFF);
    if (std::abs(left - right) > tolerance) return false;
  }
  return true;
}

// Why the two pictures differ, or empty: both there, of one size, and 97 %
// of their pixels alike.
inline std::string PicturesDiffer(const std::vector<std::uint32_t>& a,
                                  const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return "a picture is missing";
  std::size_t alike = 0;
  for (std::size_t i = 0; i < a.size(); ++i) alike += NearColour(a[i], b[i], 24) ? 1 : 0;
  if (alike < a.size() * 97 / 100)
    return "only " + std::to_string(alike * 100 / a.size()) + "% of the pixels alike";
  return {};
}

}  // namespace KitBench
