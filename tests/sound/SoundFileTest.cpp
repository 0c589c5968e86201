/*
 * Builds WAV, AU and Ogg files byte by byte, loads them through the sound manager by a name
 * without extension, and compares the resulting buffer's format and bytes with what went in.
 * Damaged and unsupported files must make the load fail. Most tests go through Load and Loaded,
 * which share id 7, so each load replaces the one before it. The later tests cover the order in
 * which the readers are tried and loading from a pak archive, for which a global file system
 * pointer is set for a moment.
 */
#include "SoundTestSupport.h"

#include "sound/MuLaw.h"

#include "app/core/PakInterface.h"

#include "support/PakWriter.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

namespace {

using KitTest::BufferBytes;
using KitTest::BufferFormat;
using KitTest::DataChunk;
using KitTest::FmtChunk;
using KitTest::MakeWav;
using KitTest::Pcm16;

// Gives each test a fresh folder and a fresh manager, so neither files nor loaded sounds carry
// over from one test to the next.
class SoundFileTest : public ::testing::Test {
 protected:
  KitTest::TempFolder mFolder;
  KitTest::MixedSoundManager mSound;

  // Writes name + extension and loads the name under id 7.
  bool Load(const std::string& name, const std::string& extension, const std::string& bytes) {
    EXPECT_TRUE(KitTest::WriteFileBytes(mFolder.File(name + extension), bytes));
    // The manager picks the reader by the files it finds, not by the extension written here. A
    // file left under the same name for an earlier reader would win, so a test that changes format
    // should change the name too.
    return mSound.mManager.LoadSound(7, mFolder.File(name));
  }
  // Null after a failed load, so check the load before reading the buffer.
  std::shared_ptr<Kit::SoundBuffer> Loaded() { return mSound.mManager.GetSourceSound(7); }
};

// Six 16-bit samples, 12 bytes: six mono frames or three stereo ones.
const std::string kSamples = Pcm16({100, -200, 300, -400, 500, -600});

TEST_F(SoundFileTest, PlainWavKeepsItsFormatAndSamples) {
  ASSERT_TRUE(Load("a", ".wav", KitTest::MakeSimpleWav(2, 44100, 16, kSamples)));
  const Kit::WaveFormat f = BufferFormat(Loaded());
  EXPECT_EQ(f.mChannels, 2);
  EXPECT_EQ(f.mSamplesPerSec, 44100u);
  EXPECT_EQ(f.mBitsPerSample, 16);
  // Two channels of two bytes make a 4-byte frame, and 44100 of those make 176400 bytes per
  // second.
  EXPECT_EQ(f.mBlockAlign, 4);
  EXPECT_EQ(f.mAvgBytesPerSec, 176400u);
  EXPECT_EQ(BufferBytes(Loaded()), kSamples);
  Kit::SoundBufferCaps caps;
  Loaded()->GetCaps(&caps);
  EXPECT_EQ(caps.mFlags, 0x80EAu);
}

TEST_F(SoundFileTest, WavChunkVariants) {
  std::string scrambled = kSamples;
  for (char& c : scrambled) c = static_cast<char>(c ^ 0x5A);
  // The last three fields are compared for files that load; failing cases leave them empty or
  // zero.
  struct Case {
    const char* name;
    std::vector<KitTest::WavChunk> chunks;
    bool loads;
    std::string samples;
    std::uint16_t channels;
    std::uint32_t rate;
  };
  // Chunks take effect in file order, and the data chunk uses what came before it. A fmt after the
  // data is ignored, leaving 1 channel at 22050 rather than 2 at 8000, and a late xor key leaves
  // the bytes scrambled. Chunks follow each other without padding: skipping a pad byte after the
  // three bytes of LIST would land one byte inside the fmt header.
  const Case cases[] = {
      {"data before fmt plays with the defaults",
       {DataChunk(kSamples), FmtChunk(2, 8000, 8)},
       true,
       kSamples,
       1,
       22050},
      {"xor before the data unscrambles it",
       {FmtChunk(1, 11025, 16), KitTest::XorChunk(0x5A), DataChunk(kSamples, 0x5A)},
       true,
       kSamples,
       1,
       11025},
      {"xor after the data comes too late",
       {FmtChunk(1, 11025, 16), DataChunk(kSamples, 0x5A), KitTest::XorChunk(0x5A)},
       true,
       scrambled,
       1,
       11025},
      {"odd chunk with no pad byte",
       {{"LIST", "abc"}, FmtChunk(1, 22050, 16), {"junk", "x"}, DataChunk(kSamples)},
       true,
       kSamples,
       1,
       22050},
      {"fmt with extra bytes",
       {{"fmt ", FmtChunk(1, 16000, 16).mBody + "ext"}, DataChunk(kSamples)},
       true,
       kSamples,
       1,
       16000},
      {"floating-point format fails",
       {FmtChunk(1, 22050, 32, 3), DataChunk(kSamples)},
       false,
       "",
       0,
       0},
      {"no data chunk fails", {FmtChunk(1, 22050, 16), {"LIST", "abcd"}}, false, "", 0, 0},
      {"empty data fails", {FmtChunk(1, 22050, 16), DataChunk("")}, false, "", 0, 0},
      {"24-bit fails", {FmtChunk(1, 22050, 24), DataChunk(kSamples)}, false, "", 0, 0},
      // Channels x bits x rate far beyond an int: refused, nothing wraps.
      {"65535 channels of 65535 bits fail",
       {FmtChunk(65535, 0xFFFFFFFF, 65535), DataChunk(kSamples)},
       false,
       "",
       0,
       0},
      {"three channels fail", {FmtChunk(3, 22050, 16), DataChunk(kSamples)}, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load("v", ".wav", MakeWav(c.chunks)), c.loads);
    // A refused file leaves no buffer to inspect.
    if (!c.loads) continue;
    EXPECT_EQ(BufferBytes(Loaded()), c.samples);
    EXPECT_EQ(BufferFormat(Loaded()).mChannels, c.channels);
    EXPECT_EQ(BufferFormat(Loaded()).mSamplesPerSec, c.rate);
  }
}

TEST_F(SoundFileTest, DamagedWavFilesFail) {
  const std::string good = KitTest::MakeSimpleWav(1, 22050, 16, kSamples);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string notRiff = good;
  // The RIFF tag starts at byte 0 and the WAVE tag at byte 8, so one changed letter spoils each.
  notRiff[0] = 'X';
  std::string notWave = good;
  notWave[8] = 'X';
  // The data chunk claims far more bytes than the file holds.
  std::string overlong = good;
  // The data chunk comes last, so its size field is the four bytes just before the samples. Sizes
  // are little-endian: setting the top byte turns 12 into 0x7F00000C, still positive as a signed
  // 32-bit number.
  const std::size_t sizeAt = overlong.size() - kSamples.size() - 4;
  overlong[sizeAt + 3] = 0x7F;
  // The RIFF header takes 12 bytes, so a cut at 10 falls inside it and a cut at 14 leaves two
  // bytes of the first chunk's header.
  const Case cases[] = {{"not RIFF", notRiff},
                        {"not WAVE", notWave},
                        {"cut in the header", good.substr(0, 10)},
                        {"cut in a chunk header", good.substr(0, 14)},
                        {"cut in the samples", good.substr(0, good.size() - 3)},
                        {"data larger than the file", overlong},
                        {"empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load("d", ".wav", c.bytes));
  }
}

TEST_F(SoundFileTest, DepChunkComparesTheSourceTimeWithoutNeedingTheSource) {
  const std::string source = mFolder.File("source.aiff");
  ASSERT_TRUE(KitTest::WriteFileBytes(source, "raw"));
  std::uint64_t time = 0;
  ASSERT_TRUE(Kit::DSoundManager::GetFileWriteTime(source, time));
  struct stat info {};
  ASSERT_EQ(stat(source.c_str(), &info), 0);
  // The time counts 100-nanosecond units since 1601. The Unix seconds are moved by the 11644473600
  // seconds between 1601 and 1970 and then scaled, and the nanoseconds are divided by 100.
  EXPECT_EQ(time, (static_cast<std::uint64_t>(info.st_mtim.tv_sec) + 11644473600ULL) * 10000000ULL +
                      static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100);

  auto wav = [&](const std::string& name, std::uint64_t stamp) {
    return MakeWav({KitTest::DepChunk(name, stamp), FmtChunk(1, 22050, 16), DataChunk(kSamples)});
  };
  EXPECT_TRUE(Load("same", ".wav", wav(source, time)));
  // A source that is not there cannot contradict the stamp, so the WAV loads whatever the stamp
  // says.
  EXPECT_TRUE(Load("missing", ".wav", wav(mFolder.File("gone.aiff"), 12345)));
  EXPECT_FALSE(Load("changed", ".wav", wav(source, time + 1)));
  // The low 32 bits are equal here, so comparing just half of the stamp would let this file
  // through.
  EXPECT_FALSE(Load("changedHigh", ".wav", wav(source, time + (1ULL << 32))));

  // A rejected WAV leaves the name to the AU reader.
  ASSERT_TRUE(
      KitTest::WriteFileBytes(mFolder.File("changed.au"), KitTest::MakeAu(2, 8000, 1, "abcd")));
  EXPECT_TRUE(mSound.mManager.LoadSound(7, mFolder.File("changed")));
  EXPECT_EQ(BufferFormat(Loaded()).mSamplesPerSec, 8000u);

  // Starts at a value other than zero to show that a failed call clears it.
  std::uint64_t none = 99;
  EXPECT_FALSE(Kit::DSoundManager::GetFileWriteTime(mFolder.File("gone.aiff"), none));
  EXPECT_EQ(none, 0u);
}

TEST(MuLaw, DecodesTheTable) {
  // Bytes from 0x80 up are positive and those below negative, and within a sign a smaller byte is
  // louder: 0x80 gives 31616, 0xF0 gives 120 and 0xFF gives 0. The usual G.711 expansion gives
  // 32124 for 0x80, so a stock decoder would not match this table.
  const std::pair<int, int> cases[] = {{0xFF, 0},     {0x7F, 0},      {0xF0, 120},   {0x70, -120},
                                       {0x81, 30592}, {0x01, -30592}, {0x80, 31616}, {0x00, -31616},
                                       {0xC0, 1856},  {0x90, 15744},  {0x10, -15744}};
  for (const auto& [byte, sample] : cases)
    EXPECT_EQ(Kit::DecodeMuLaw(static_cast<std::uint8_t>(byte)), sample) << byte;
  // Louder bytes never decode quieter within one sign.
  for (int b = 0x81; b < 0xFF; ++b)
    EXPECT_GE(Kit::DecodeMuLaw(static_cast<std::uint8_t>(b)),
              Kit::DecodeMuLaw(static_cast<std::uint8_t>(b + 1)));
}

TEST_F(SoundFileTest, AuInBothEncodings) {
  std::string data(500, '\0');
  // The cast wraps at 256, so every byte value occurs at least once.
  for (int i = 0; i < 500; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>(i);

  ASSERT_TRUE(Load("mu", ".au", KitTest::MakeAu(1, 8000, 1, data, 8)));
  Kit::WaveFormat f = BufferFormat(Loaded());
  EXPECT_EQ(f.mBitsPerSample, 16);
  EXPECT_EQ(f.mSamplesPerSec, 8000u);
  const std::string mu = BufferBytes(Loaded());
  ASSERT_EQ(mu.size(), 1000u);
  // Samples are little-endian pairs, two bytes for each encoded one. A step of 37 spreads the
  // checks over the data and past the wrap: at i = 259 both sides use byte 3.
  for (int i = 0; i < 500; i += 37) {
    const auto lo = static_cast<std::uint8_t>(mu[static_cast<std::size_t>(i) * 2]);
    const auto hi = static_cast<std::uint8_t>(mu[static_cast<std::size_t>(i) * 2 + 1]);
    EXPECT_EQ(static_cast<std::int16_t>(lo | (hi << 8)),
              Kit::DecodeMuLaw(static_cast<std::uint8_t>(i)));
  }

  // Sun's 8-bit linear is signed; the buffer holds it unsigned around 128.
  ASSERT_TRUE(Load("lin", ".au", KitTest::MakeAu(2, 44100, 2, std::string("\x00\x7F\x80\xFF", 4))));
  f = BufferFormat(Loaded());
  EXPECT_EQ(f.mBitsPerSample, 8);
  EXPECT_EQ(f.mChannels, 2);
  // Adding 128 maps 0x00 to 0x80, 0x7F to 0xFF, 0x80 to 0x00 and 0xFF to 0x7F. The explicit length
  // of 4 is needed because a zero byte would otherwise end the string.
  EXPECT_EQ(BufferBytes(Loaded()), std::string("\x80\xFF\x00\x7F", 4));
  // Heard below full scale, where the mixer's limiter leaves it alone.
  ASSERT_TRUE(Load("half", ".au", KitTest::MakeAu(2, 44100, 2, std::string("\x00\x40\xC0\xFF", 4))));
  EXPECT_EQ(BufferBytes(Loaded()), std::string("\x80\xC0\x40\x7F", 4));
  Loaded()->Play(0);
  const auto out = mSound.Pull(2);
  EXPECT_EQ(out[0], 0);
  // The mixer takes 128 as silence and scales by 256: 0xC0 is 64 above it and gives 16384, while
  // 0x7F is one below and gives -256. Two stereo frames make the four values.
  EXPECT_EQ(out[1], 64 * 256);
  EXPECT_EQ(out[2], -64 * 256);
  EXPECT_EQ(out[3], -256);
}

TEST_F(SoundFileTest, BadAuFilesFail) {
  std::string huge = KitTest::MakeAu(1, 8000, 1, "abcd");
  // A data size whose 16-bit size would wrap in 32 bits.
  huge[8] = '\x80';
  // AU sizes are big-endian, so the field now reads 0x80000000. Each mu-law byte becomes two, and
  // twice that size is 2^32, which is 0 in 32 bits.
  huge[9] = huge[10] = huge[11] = '\0';
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The AU header takes 24 bytes, so 12 bytes is half a header and 26 bytes leaves two of the six
  // samples. Ten bytes are two whole frames of five channels, so it is the channel count that
  // fails there.
  const Case cases[] = {{"encoding 3", KitTest::MakeAu(3, 8000, 1, "abcd")},
                        {"no channels", KitTest::MakeAu(2, 8000, 0, "abcd")},
                        {"five channels", KitTest::MakeAu(2, 8000, 5, "abcdefghij")},
                        {"bad magic", "XXXX" + KitTest::MakeAu(2, 8000, 1, "ab").substr(4)},
                        {"short header", KitTest::MakeAu(2, 8000, 1, "").substr(0, 12)},
                        {"size beyond the file", huge},
                        {"cut data", KitTest::MakeAu(2, 8000, 1, "abcdef").substr(0, 26)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load("bad", ".au", c.bytes));
  }
}

TEST_F(SoundFileTest, OggDecodesWhole) {
  const auto samples = KitTest::Sine(440, 22050, 1000, 12000, 2);
  ASSERT_TRUE(Load("tone", ".ogg", KitTest::MakeOgg(2, 22050, samples)));
  const Kit::WaveFormat f = BufferFormat(Loaded());
  EXPECT_EQ(f.mChannels, 2);
  EXPECT_EQ(f.mSamplesPerSec, 22050u);
  EXPECT_EQ(f.mBitsPerSample, 16);
  const std::string bytes = BufferBytes(Loaded());
  // 1000 frames of two channels and two bytes each.
  ASSERT_EQ(bytes.size(), 4000u);
  // Lossy, but the tone's level survives.
  double sum = 0;
  // Leaves out 200 frames at each end, away from the edges of the encoded stream, and reads the
  // left channel of each 4-byte frame.
  for (std::size_t i = 200; i < 800; ++i) {
    const auto lo = static_cast<std::uint8_t>(bytes[i * 4]);
    const auto hi = static_cast<std::uint8_t>(bytes[i * 4 + 1]);
    const double v = static_cast<std::int16_t>(lo | (hi << 8));
    sum += v * v;
  }
  // A sine's RMS is its peak over the square root of two, here about 8485.
  EXPECT_NEAR(std::sqrt(sum / 600), 12000 / std::sqrt(2.0), 800);
  EXPECT_NEAR(mSound.mManager.GetSoundDuration(7), 1000.0f / 22050.0f, 1e-6);
}

// The three files differ in sample rate, so the loaded rate tells which reader won: 16000 for Ogg,
// 11025 for WAV, 8000 for AU.
TEST_F(SoundFileTest, ReadersAreTriedOggThenWavThenAu) {
  const std::string ogg = KitTest::MakeOgg(1, 16000, KitTest::Sine(440, 16000, 500, 8000));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("s.ogg"), ogg));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("s.wav"),
                                      KitTest::MakeSimpleWav(1, 11025, 16, kSamples)));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("s.au"), KitTest::MakeAu(2, 8000, 1, "ab")));
  ASSERT_TRUE(mSound.mManager.LoadSound(7, mFolder.File("s")));
  EXPECT_EQ(BufferFormat(Loaded()).mSamplesPerSec, 16000u);

  // The file still exists but does not decode, and the search must go on to the WAV instead of
  // stopping here.
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("s.ogg"), "not an ogg file at all"));
  ASSERT_TRUE(mSound.mManager.LoadSound(7, mFolder.File("s")));
  EXPECT_EQ(BufferFormat(Loaded()).mSamplesPerSec, 11025u);

  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("s.wav"), "RIFF"));
  ASSERT_TRUE(mSound.mManager.LoadSound(7, mFolder.File("s")));
  EXPECT_EQ(BufferFormat(Loaded()).mSamplesPerSec, 8000u);

  EXPECT_FALSE(mSound.mManager.LoadSound(7, mFolder.File("nothing")));
  // The failed load also drops the AU sound that id 7 held until then.
  EXPECT_FALSE(Loaded());
}

TEST_F(SoundFileTest, SoundsComeFromAPakArchive) {
  const std::string pak = mFolder.File("Game.pak");
  std::string scrambled = KitTest::MakeWav({FmtChunk(1, 22050, 16),
                                            {"odd ", "123"},
                                            KitTest::XorChunk(0x33),
                                            DataChunk(kSamples, 0x33)});
  ASSERT_TRUE(
      KitTest::PakWriter()
          .Add("sounds\\Click.wav", scrambled)
          .Add("sounds\\Tone.ogg", KitTest::MakeOgg(1, 8000, KitTest::Sine(300, 8000, 400, 9000)))
          .WriteTo(pak));
  Kit::PakInterface files;
  ASSERT_TRUE(files.AddPakFile(pak, ""));
  Kit::gPakFileSystem = &files;
  // The archive stores sounds\Click.wav, so this finds it despite the other slash and the lower
  // case.
  const bool wav = mSound.mManager.LoadSound(7, "sounds/click");
  const bool ogg = mSound.mManager.LoadSound(8, "sounds\\tone");
  // The pointer refers to a local object and must be cleared before that goes out of scope. The
  // results are therefore kept and asserted afterwards: a failing ASSERT returns at once and would
  // leave the global dangling.
  Kit::gPakFileSystem = nullptr;
  ASSERT_TRUE(wav);
  EXPECT_EQ(BufferBytes(Loaded()), kSamples);
  ASSERT_TRUE(ogg);
  // 400 mono frames of two bytes each.
  EXPECT_EQ(BufferBytes(mSound.mManager.GetSourceSound(8)).size(), 800u);
}

}  // namespace
