/*
 * Decodes the first picture of a GIF file into 32-bit pixels. LoadGifImage holds the whole file in
 * memory, walks its header, colour tables and extensions through ByteSource and checks the size;
 * DecodeLzw then pulls codes from CodeReader and pushes colour indexes into PixelSink. All reading
 * shares the one position in ByteSource, so calls must follow the order of the file. A bad header
 * gives null, while picture data that ends early still gives an image, with the rest of its pixels
 * as MakeImage left them.
 */
#include "resources/ImageLib.h"
#include "app/core/PakFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Kit::ImageLib {

namespace {

constexpr int kMaxCodes = 4096;
// The string walk stops at 4096 entries, which leaves a place for the final push.
constexpr int kStackSize = 4097;
// Four two-bit codes to a byte, each giving at most a whole table's string.
constexpr std::uint64_t kMaxPixelsPerByte = 4 * kMaxCodes;

// Bounds-checked reading of the file held in memory.
class ByteSource {
 public:
  // Keeps a reference, so the vector must outlive the source.
  explicit ByteSource(const std::vector<std::uint8_t>& bytes) : mBytes(bytes) {}

  bool AtEnd() const { return mPos >= mBytes.size(); }
  int Byte() { return AtEnd() ? -1 : mBytes[mPos++]; }
  // Low byte first: 0x40 then 0x01 gives 320.
  int U16() {
    const int lo = Byte();
    const int hi = Byte();
    return lo < 0 || hi < 0 ? -1 : lo | (hi << 8);
  }
  // mPos never passes the size, so the subtraction can't wrap. Skipping too far moves to the end,
  // where later reads give -1; callers that ignore the result notice it there.
  bool Skip(size_t n) {
    if (mBytes.size() - mPos < n) {
      mPos = mBytes.size();
      return false;
    }
    mPos += n;
    return true;
  }
  const std::uint8_t* Here() const { return mBytes.data() + mPos; }
  size_t Left() const { return mBytes.size() - mPos; }

 private:
  const std::vector<std::uint8_t>& mBytes;
  size_t mPos = 0;
};

using Palette = std::vector<std::uint32_t>;

bool ReadColorTable(ByteSource& in, int flags, Palette& palette) {
  // The low three bits give the size: 0 means 2 entries (6 bytes), 7 means 256 entries (768
  // bytes).
  const size_t entries = size_t{1} << ((flags & 7) + 1);
  if (in.Left() < entries * 3) return false;
  palette.resize(entries);
  const std::uint8_t* p = in.Here();
  for (size_t i = 0; i < entries; ++i, p += 3) {
    // Alpha is set to full, which keeps black apart from the 0 of a transparent pixel.
    palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) |
                 (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
  }
  return in.Skip(entries * 3);
}

// Reads sub-blocks up to the terminator; the last block read stays in last.
bool ReadSubBlocks(ByteSource& in, std::vector<std::uint8_t>* last) {
  for (;;) {
    const int length = in.Byte();
    // Length 0 is the terminator; -1 means the file ended first.
    if (length <= 0) return length == 0;
    // The copy is clipped to the bytes left; a block running past the end then fails in Skip.
    if (last) last->assign(in.Here(), in.Here() + std::min<size_t>(length, in.Left()));
    if (!in.Skip(length)) return false;
  }
}

// LZW codes, least significant bit first, from the image's data sub-blocks.
class CodeReader {
 public:
  explicit CodeReader(ByteSource& in) : mIn(in) {}

  // -1 when the data is exhausted.
  int Read(int bits) {
    // Codes have at most 12 bits, so no more than 11 + 8 = 19 bits are ever held. Codes may run
    // across sub-block borders.
    while (mBitCount < bits) {
      if (mBlockLeft == 0) {
        if (mEnded) return -1;
        const int length = mIn.Byte();
        if (length <= 0) {
          mEnded = true;
          return -1;
        }
        mBlockLeft = length;
      }
      const int byte = mIn.Byte();
      if (byte < 0) {
        mEnded = true;
        return -1;
      }
      --mBlockLeft;
      mBits |= static_cast<std::uint32_t>(byte) << mBitCount;
      mBitCount += 8;
    }
    const int code = static_cast<int>(mBits & ((1u << bits) - 1));
    mBits >>= bits;
    mBitCount -= bits;
    return code;
  }

 private:
  ByteSource& mIn;
  std::uint32_t mBits = 0;
  int mBitCount = 0;
  int mBlockLeft = 0;
  bool mEnded = false;
};

// Places decoded indexes into the rows, in plain or interlaced row order.
class PixelSink {
 public:
  PixelSink(Image& image, const Palette& palette, int transparent, bool interlaced)
      : mImage(image), mPalette(palette), mTransparent(transparent), mInterlaced(interlaced) {}

  // Counts finished rows, because mRow jumps back between interlace passes.
  bool Full() const { return mRowsDone >= mImage.mHeight; }
  bool BadIndex() const { return mBadIndex; }

  void Put(int index) {
    if (Full()) return;
    std::uint32_t color = 0;
    // Tested before the palette range, so the transparent index needs no palette entry.
    if (index != mTransparent) {
      if (static_cast<size_t>(index) >= mPalette.size()) {
        // Decoding goes on, but LoadGifImage discards the picture afterwards.
        mBadIndex = true;
      } else {
        color = mPalette[index];
      }
    }
    mImage.mPixels[static_cast<size_t>(mRow) * mImage.mWidth + mX] = color;
    if (++mX == mImage.mWidth) NextRow();
  }

 private:
  void NextRow() {
    mX = 0;
    ++mRowsDone;
    if (!mInterlaced) {
      ++mRow;
      return;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    mRow += kStep[mPass];
    // Moves on to the next pass that has a row in the picture. With height 10 the rows come as 0,
    // 8, then 4, then 2, 6, then 1, 3, 5, 7, 9; a small picture may skip a pass altogether.
    while (mRow >= mImage.mHeight && mPass < 3) {
      ++mPass;
      mRow = kStart[mPass];
    }
  }

  Image& mImage;
  const Palette& mPalette;
  int mTransparent;
  bool mInterlaced;
  int mX = 0;
  int mRow = 0;
  int mPass = 0;
  int mRowsDone = 0;
  bool mBadIndex = false;
};

// Decodes until the data, the table or the image ends; what was decoded
// stays in the sink.
void DecodeLzw(ByteSource& in, int minCodeSize, PixelSink& sink) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  std::array<std::uint8_t, kStackSize> stack{};
  for (int i = 0; i < clear; ++i) suffix[i] = static_cast<std::uint8_t>(i);

  CodeReader codes(in);
  int codeSize = minCodeSize + 1;
  // The codes after the single indexes are clear and end. With a minimum size of 2 these are 4 and
  // 5, and 6 is the first free code.
  int nextFree = clear + 2;
  int previous = -1;
  int firstChar = 0;

  while (!sink.Full()) {
    int code = codes.Read(codeSize);
    // A code equal to nextFree is allowed: it names the string about to be added.
    if (code < 0 || code == end || code > nextFree) return;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      nextFree = clear + 2;
      previous = -1;
      continue;
    }
    // The first code after a clear has no predecessor, so it must be a single index and adds no
    // table entry.
    if (previous < 0) {
      if (code >= clear) return;
      sink.Put(suffix[code]);
      previous = code;
      firstChar = code;
      continue;
    }

    const int incoming = code;
    int top = 0;
    // The string is the previous one plus its own first character, pushed first because the stack
    // empties in reverse. With codes 4, 1, 6 at minimum size 2, the 1 puts one pixel and the 6
    // puts 1, 1.
    if (code == nextFree) {
      stack[top++] = static_cast<std::uint8_t>(firstChar);
      code = previous;
    }
    // Follows the prefixes from the last character back to the first.
    while (code >= clear) {
      if (top >= kStackSize - 1) return;
      stack[top++] = suffix[code];
      code = prefix[code];
    }
    firstChar = suffix[code];
    stack[top++] = static_cast<std::uint8_t>(firstChar);
    while (top > 0) sink.Put(stack[--top]);

    prefix[nextFree] = static_cast<std::uint16_t>(previous);
    suffix[nextFree] = static_cast<std::uint8_t>(firstChar);
    ++nextFree;
    if (nextFree >= kMaxCodes) return;
    // Codes widen when the next free one needs another bit: at 8, from 3 bits to 4.
    if ((nextFree & (nextFree - 1)) == 0) ++codeSize;
    previous = incoming;
  }
}

}  // namespace

std::unique_ptr<Image> LoadGifImage(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // 13 bytes are the signature and the screen descriptor, so the reads up to the colour table stay
  // inside the file.
  if (!ReadWholeFile(path, bytes) || bytes.size() < 13) return nullptr;
  if (std::memcmp(bytes.data(), "GIF87", 5) != 0 && std::memcmp(bytes.data(), "GIF89", 5) != 0)
    return nullptr;

  ByteSource in(bytes);
  in.Skip(6);
  in.Skip(4);  // the logical screen size is not used
  const int screenFlags = in.Byte();
  in.Skip(2);
  Palette palette;
  if ((screenFlags & 0x80) && !ReadColorTable(in, screenFlags, palette)) return nullptr;

  int transparent = -1;
  for (;;) {
    const int byte = in.Byte();
    // 0x3B ends the file, 0x2C starts a picture and 0x21 an extension; other bytes are passed
    // over.
    if (byte < 0 || byte == 0x3B) return nullptr;
    if (byte == 0x2C) break;
    if (byte != 0x21) continue;
    const int label = in.Byte();
    std::vector<std::uint8_t> last;
    if (!ReadSubBlocks(in, label == 0xF9 ? &last : nullptr)) return nullptr;
    // In a graphic control block, bit 0 of the first byte says that the fourth holds the
    // transparent index.
    if (label == 0xF9 && last.size() >= 4 && (last[0] & 1)) transparent = last[3];
  }

  in.Skip(4);  // left and top
  const int width = in.U16();
  const int height = in.U16();
  const int flags = in.Byte();
  if (width <= 0 || height <= 0 || flags < 0) return nullptr;
  // A picture's own colour table replaces the shared one.
  if ((flags & 0x80) && !ReadColorTable(in, flags, palette)) return nullptr;

  const int minCodeSize = in.Byte();
  if (minCodeSize < 1 || minCodeSize > 11) return nullptr;
  // One code of at least two bits gives at most a whole table's string, so
  // data too short for the picture is refused before it is made.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // With 9 bytes left the limit is 163,840 pixels: 400 by 400 passes this test, 500 by 400
  // doesn't.
  if (!ImageSizeAllowed(width, height) || pixels > (in.Left() + 1) * kMaxPixelsPerByte)
    return nullptr;
  std::unique_ptr<Image> image = MakeImage(width, height);
  if (!image) return nullptr;

  PixelSink sink(*image, palette, transparent, (flags & 0x40) != 0);
  DecodeLzw(in, minCodeSize, sink);
  if (sink.BadIndex()) return nullptr;
  return image;
}

}  // namespace Kit::ImageLib
