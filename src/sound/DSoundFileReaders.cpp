// The sound-file readers of DSoundManager: each decodes one file whole into
// the id's static buffer, reading through the game's file layer so the file
// may come from a pak archive or from the disk.
#include "sound/DSoundManager.h"

#include "sound/MuLaw.h"

#include "app/core/InputLimits.h"
#include "app/core/PakFile.h"
#include "platform/audio/FileWriteTime.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/audio/WaveFormat.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Kit {

namespace {

// With an element size of 1, p_fread's result is a byte count, and a short read counts as failure.
bool ReadBytes(PakFileHandle* file, void* out, std::size_t count) {
  return p_fread(out, 1, count, file) == count;
}

bool ReadTag(PakFileHandle* file, const char* expected) {
  // The tag has no terminating zero, hence memcmp over four bytes. The expected text must be at
  // least that long, which is why "fmt " carries its space.
  char tag[4];
  return ReadBytes(file, tag, 4) && std::memcmp(tag, expected, 4) == 0;
}

bool ReadU16LE(PakFileHandle* file, std::uint16_t& value) {
  std::uint8_t b[2];
  if (!ReadBytes(file, b, 2)) return false;
  // The low byte comes first: 0x44 0xAC reads as 0xAC44, which is 44100.
  value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  return true;
}

bool ReadU32LE(PakFileHandle* file, std::uint32_t& value) {
  std::uint8_t b[4];
  if (!ReadBytes(file, b, 4)) return false;
  // The bytes are widened to unsigned 32 bits before shifting; as plain ints, a top byte of 0x80
  // or more would be shifted into the sign bit.
  value = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
          (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

bool ReadU32BE(PakFileHandle* file, std::uint32_t& value) {
  std::uint8_t b[4];
  if (!ReadBytes(file, b, 4)) return false;
  // Here the high byte comes first, so 44100 is stored as 00 00 AC 44.
  value = (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
          (static_cast<std::uint32_t>(b[2]) << 8) | static_cast<std::uint32_t>(b[3]);
  return true;
}

// Bytes from the current position to the end of the file, so that a size
// read from a damaged header is checked before anything is allocated.
std::uint64_t RemainingBytes(PakFileHandle* file) {
  // The position is put back after the end has been measured, so the caller can go on reading
  // where it was. A failure gives 0, which makes the callers refuse a sound of non-zero size.
  const long position = p_ftell(file);
  if (position < 0 || p_fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = p_ftell(file);
  p_fseek(file, position, SEEK_SET);
  return end > position ? static_cast<std::uint64_t>(end - position) : 0;
}

// Only mono and stereo samples of 8 or 16 bits can be played.
bool IsPlayableLayout(std::uint32_t channels, std::uint32_t bits) {
  return (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
}

// Worked out in 64 bits, since a damaged header's channels x bits x rate
// does not fit in an int; a result beyond a field's range is clamped, and
// the device refuses such a format.
WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  // Stereo at 16 bits gives 2 x 16 / 8 = 4 bytes a frame, and at 44100 frames a second 176400
  // bytes a second.
  const std::uint64_t blockAlign = std::uint64_t{channels} * bits / 8;
  const std::uint64_t averageBytes = blockAlign * rate;
  WaveFormat format;
  format.mFormatTag = kWaveFormatPcm;
  format.mChannels = channels;
  format.mSamplesPerSec = rate;
  format.mBitsPerSample = bits;
  format.mBlockAlign = static_cast<std::uint16_t>(std::min<std::uint64_t>(blockAlign, 0xFFFF));
  format.mAvgBytesPerSec =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(averageBytes, 0xFFFFFFFF));
  return format;
}

std::size_t OggRead(void* buffer, std::size_t size, std::size_t count, void* source) {
  return p_fread(buffer, size, count, static_cast<PakFileHandle*>(source));
}

int OggSeek(void* source, ogg_int64_t offset, int origin) {
  // A result of -1 tells vorbisfile that the source cannot seek.
  if (!source) return -1;
  return p_fseek(static_cast<PakFileHandle*>(source),
                 static_cast<long>(static_cast<std::int32_t>(offset)), origin);
}

int OggClose(void* source) { return p_fclose(static_cast<PakFileHandle*>(source)); }

long OggTell(void* source) { return p_ftell(static_cast<PakFileHandle*>(source)); }

}  // namespace

bool DSoundManager::GetFileWriteTime(const std::string& path, std::uint64_t& time) {
  return StatFileWriteTime(path, time);
}

// Puts a new buffer in the id's slot and returns its memory for writing, or null when creating or
// locking fails. After a non-null result the caller has to fill the memory and then unlock it with
// the count left in locked.
std::uint8_t* DSoundManager::CreateLockedBuffer(unsigned int id, const WaveFormat& format,
                                                std::uint32_t bytes, std::uint32_t* locked) {
  SoundBufferDesc desc;
  desc.mFlags = kBufferStatic | kBufferSoftware | kBufferCtrlFrequency | kBufferCtrlPan |
                kBufferCtrlVolume | kBufferGlobalFocus;
  desc.mBufferBytes = bytes;
  desc.mFormat = &format;
  mSourceSounds[id] = mDirectSound->CreateSoundBuffer(desc);
  if (!mSourceSounds[id]) return nullptr;
  void* data = nullptr;
  if (!mSourceSounds[id]->Lock(0, bytes, &data, locked)) return nullptr;
  return static_cast<std::uint8_t*>(data);
}

bool DSoundManager::LoadOggSound(unsigned int id, const std::string& path) {
  PakFile file(path.c_str(), "rb");
  if (!file) return false;
  OggVorbis_File vorbis;
  const ov_callbacks callbacks{OggRead, OggSeek, OggClose, OggTell};
  // When opening fails, vorbisfile does not close the source, so the handle stays with the PakFile
  // object. After success Release gives it up, or it would be closed twice.
  if (ov_open_callbacks(file.Get(), &vorbis, nullptr, 0, callbacks) != 0) return false;
  // From here ov_clear closes the file.
  file.Release();
  const vorbis_info* info = ov_info(&vorbis, -1);
  const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  // ov_pcm_total reports an error as a negative number. These checks come before the casts to
  // unsigned types, which would turn negative values into large ones.
  if (!info || info->channels <= 0 || info->channels > 2 || info->rate <= 0 || total < 0) {
    ov_clear(&vorbis);
    return false;
  }
  const auto channels = static_cast<std::uint16_t>(info->channels);
  const WaveFormat format = MakePcmFormat(channels, static_cast<std::uint32_t>(info->rate), 16);
  const std::uint64_t frames = static_cast<std::uint32_t>(total);
  // One second of stereo at 44100 is 44100 x 4 = 176400 bytes. The size is held in 64 bits until
  // BlockFits has passed it.
  const std::uint64_t size = frames * format.mBlockAlign;
  std::uint32_t locked = 0;
  std::uint8_t* data =
      !InputLimits::BlockFits(size)
          ? nullptr
          : CreateLockedBuffer(id, format, static_cast<std::uint32_t>(size), &locked);
  if (!data) {
    ov_clear(&vorbis);
    return false;
  }
  std::uint32_t filled = 0;
  // ov_read hands out a small piece per call, so it is repeated until the buffer is full; 0 means
  // the end of the stream and a negative value an error. The arguments 0, 2, 1 ask for
  // little-endian, 16-bit, signed samples.
  while (filled < locked) {
    const long got = ov_read(&vorbis, reinterpret_cast<char*>(data + filled),
                             static_cast<int>(locked - filled), 0, 2, 1, nullptr);
    if (got <= 0) break;
    filled += static_cast<std::uint32_t>(got);
  }
  mSourceSounds[id]->Unlock(data, locked);
  ov_clear(&vorbis);
  // A stream that ends early is reported as failed, though the buffer has been unlocked by then.
  return filled == locked;
}

bool DSoundManager::LoadWavSound(unsigned int id, const std::string& path) {
  PakFile owner(path.c_str(), "rb");
  if (!owner) return false;
  PakFileHandle* const file = owner.Get();
  std::uint32_t riffSize = 0;
  // The RIFF size is read only to get past it; the walk below goes by the chunks' own sizes.
  if (!ReadTag(file, "RIFF") || !ReadU32LE(file, riffSize) || !ReadTag(file, "WAVE")) return false;

  // These values describe the sound when no "fmt " chunk comes before the data: mono, 22050
  // samples a second, 16 bits.
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::uint8_t key = 0;
  std::uint32_t dataSize = 0;
  for (;;) {
    if (p_feof(file)) return false;
    char tag[4];
    std::uint32_t size = 0;
    if (!ReadBytes(file, tag, 4) || !ReadU32LE(file, size)) return false;
    // The start of the body is kept so that the next chunk is found from the declared size,
    // however much was read. A "fmt " chunk of 18 bytes has 16 of them read here, and the seek
    // goes to body + 18.
    const long body = p_ftell(file);
    if (std::memcmp(tag, "fmt ", 4) == 0) {
      std::uint16_t formatTag = 0, blockAlign = 0;
      std::uint32_t averageBytes = 0;
      if (!ReadU16LE(file, formatTag) || !ReadU16LE(file, channels) || !ReadU32LE(file, rate) ||
          !ReadU32LE(file, averageBytes) || !ReadU16LE(file, blockAlign) || !ReadU16LE(file, bits))
        return false;
      if (formatTag != kWaveFormatPcm) return false;
    } else if (std::memcmp(tag, "dep ", 4) == 0) {
      std::uint16_t length = 0;
      if (!ReadU16LE(file, length)) return false;
      std::string name(length > 255 ? 255 : length, '\0');
      // The write time is stored as two 32-bit halves, low half first: 0x0000000200000005 is
      // stored as 5 and then 2.
      std::uint32_t low = 0, high = 0;
      if (!ReadBytes(file, name.data(), name.size()) || !ReadU32LE(file, low) ||
          !ReadU32LE(file, high))
        return false;
      // A source that has changed since the sound was made rejects it; a
      // source that is not here at all leaves the sound to its own data.
      std::uint64_t time = 0;
      if (GetFileWriteTime(name, time) && (static_cast<std::uint32_t>(time) != low ||
                                           static_cast<std::uint32_t>(time >> 32) != high))
        return false;
    } else if (std::memcmp(tag, "xor ", 4) == 0) {
      if (!ReadBytes(file, &key, 1)) return false;
    } else if (std::memcmp(tag, "data", 4) == 0) {
      // The walk ends here with the file at the first sample, where the read below starts. Chunks
      // that follow the data are not looked at, so "fmt ", "dep " and "xor " take effect only
      // ahead of it.
      dataSize = size;
      break;
    }
    // Bodies of odd size are followed directly by the next chunk.
    if (body < 0 || p_fseek(file, body + static_cast<long>(size), SEEK_SET) != 0 || p_feof(file))
      return false;
  }

  // A declared size larger than the rest of the file is refused before a buffer is made for it.
  if (!IsPlayableLayout(channels, bits) || !InputLimits::BlockFits(dataSize) ||
      dataSize > RemainingBytes(file))
    return false;
  const WaveFormat format = MakePcmFormat(channels, rate, bits);
  std::uint32_t locked = 0;
  std::uint8_t* data = CreateLockedBuffer(id, format, dataSize, &locked);
  if (!data) return false;
  const std::size_t read = p_fread(data, 1, dataSize, file);
  owner.Close();
  // The byte from the "xor " chunk is applied to the samples in place, while the buffer is still
  // locked.
  for (std::uint32_t i = 0; i < dataSize; ++i) data[i] ^= key;
  // Unlocking comes before the short-read test, so that a truncated read does not leave the buffer
  // locked.
  if (!mSourceSounds[id]->Unlock(data, locked)) return false;
  return read == dataSize;
}

bool DSoundManager::LoadAuSound(unsigned int id, const std::string& path) {
  PakFile owner(path.c_str(), "rb");
  if (!owner) return false;
  PakFileHandle* const file = owner.Get();
  std::uint32_t offset = 0, dataSize = 0, encoding = 0, rate = 0, channels = 0;
  if (!ReadTag(file, ".snd") || !ReadU32BE(file, offset) || !ReadU32BE(file, dataSize) ||
      !ReadU32BE(file, encoding) || !ReadU32BE(file, rate) || !ReadU32BE(file, channels))
    return false;
  // Where long has 32 bits, an offset above 0x7FFFFFFF would turn negative in the cast.
  if (offset > static_cast<std::uint32_t>(std::numeric_limits<long>::max()) ||
      p_fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
    return false;
  std::uint16_t bits = 0;
  // Encoding 1 is mu-law, one byte in the file for a 16-bit sample in the buffer; encoding 2 is
  // 8-bit linear, copied byte for byte. Other encodings are refused.
  if (encoding == 1)
    bits = 16;
  else if (encoding == 2)
    bits = 8;
  else
    return false;
  if (channels == 0 || channels > 2) return false;
  // Worked out in 64 bits: a 32-bit product of a large size would wrap.
  const std::uint64_t size = static_cast<std::uint64_t>(bits) * dataSize / 8;
  if (!InputLimits::BlockFits(size) || dataSize > RemainingBytes(file)) return false;
  const WaveFormat format = MakePcmFormat(static_cast<std::uint16_t>(channels), rate, bits);
  std::uint32_t locked = 0;
  std::uint8_t* data = CreateLockedBuffer(id, format, static_cast<std::uint32_t>(size), &locked);
  if (!data) return false;

  // The file's bytes go to a block of their own, since mu-law data doubles in length when decoded.
  std::vector<std::uint8_t> block(dataSize);
  const std::size_t read = p_fread(block.data(), 1, dataSize, file);
  owner.Close();
  // Flipping the top bit moves silence from 0 to 128 and the lowest sample, -128, to 0.
  if (encoding == 2) {
    // Sun's 8-bit linear samples are signed; the buffer's are unsigned.
    for (std::uint32_t i = 0; i < dataSize; ++i) data[i] = block[i] ^ 0x80;
  } else {
    for (std::uint32_t i = 0; i < dataSize; ++i) {
      // The sample is split low byte first: 0x1234 is written as 34 12, at twice the index of its
      // source byte.
      const auto sample = static_cast<std::uint16_t>(DecodeMuLaw(block[i]));
      data[i * 2] = static_cast<std::uint8_t>(sample & 0xFF);
      data[i * 2 + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
  }
  if (!mSourceSounds[id]->Unlock(data, locked)) return false;
  return read == dataSize;
}

}  // namespace Kit
