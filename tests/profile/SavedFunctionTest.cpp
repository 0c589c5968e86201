/*
 * The tests save std::function callbacks to a binary Boost archive and load them again, checking
 * the exact bytes as well as what the loaded callback does. Write and Read wrap SaveFunction and
 * LoadFunction around in-memory strings, and Head builds the expected first fields by hand, so a
 * record can also be forged with a wrong kind, size or name. The fixture's two entries give the
 * names under which the members of Probe are stored. The last test leaves archives aside and
 * checks how pointer holders swap one object for another.
 */
#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "profile/FunctionInfo.h"

namespace {

// A class with a saved layout and members of the shapes the game registers.
struct Probe {
  // Adds rather than assigns, so the level after a call shows both the restored value and the
  // argument: 3.0 loaded plus 1.0 passed gives 4.0.
  void mUpdate(float dt) { mLevel += dt; }
  bool mEnableImageA(std::string name, bool enable) {
    mName = name;
    return enable;
  }
  // Saves and loads through the same operator. Only mLevel is stored, so a loaded Probe has an
  // empty mName until a call sets it.
  template <class Archive>
  void serialize(Archive& archive, unsigned int) {
    archive& mLevel;
  }
  float mLevel = 0.0f;
  std::string mName;
};

}  // namespace

// A specialization has to stand in a namespace that encloses the template, and before its first
// use, so the unnamed namespace is closed here and opened again below.
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Probe> = true;

namespace {

using namespace nsFunctionInfo;
using UpdateMember = void (Probe::*)(float);
using EnableMember = bool (Probe::*)(std::string, bool);
using Update = std::function<void(float)>;
using Call = std::function<void()>;
using OpenRaw = sOpenCall<UpdateMember, Probe*>;
using BoundRaw = sBoundCall<UpdateMember, Probe*>;

// Plain functions that serve as markers: a test puts one in a callback before a read and looks for
// its pointer type afterwards to see whether the callback was replaced.
void Nothing() {}
void NoUpdate(float) {}

// Keeps both entries alive for the whole of a test. A record refers to a member by the string
// given here, and the match is case-sensitive.
class SavedFunctionTest : public ::testing::Test {
 protected:
  cFunctionInfo<UpdateMember> mUpdateEntry{"Probe::mUpdate", &Probe::mUpdate};
  cFunctionInfo<EnableMember> mEnableEntry{"Probe::mEnableImageA", &Probe::mEnableImageA};
};

// The callback's record alone, without the archive's header.
template <class Signature>
std::string Write(const std::function<Signature>& function, bool* saved = nullptr) {
  // The inner block destroys the archive before the string is taken, so whatever its destructor
  // still does to the stream is included.
  std::ostringstream out;
  {
    OutArchive archive(out, boost::archive::no_header);
    const bool result = SaveFunction(archive, function);
    if (saved) *saved = result;
  }
  return out.str();
}

template <class Signature>
bool Read(const std::string& bytes, std::function<Signature>& function) {
  std::istringstream in(bytes);
  // The flag must match the one in Write; without it the archive would take the first bytes of the
  // record for its own header.
  InArchive archive(in, boost::archive::no_header);
  return LoadFunction(archive, function);
}

// Falls back to a path relative to the working directory when KIT_TEST_DATA is unset. A file that
// cannot be opened gives an empty string and no error, so callers see it as a mismatch.
std::string Golden(const std::string& name) {
  const char* data = std::getenv("KIT_TEST_DATA");
  std::ifstream in(std::string(data ? data : "tests/data") + "/profile/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Puts the lowest byte first whatever the machine's own order: 14 becomes 0e 00 00 00.
std::string Int32(int value) {
  return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
          static_cast<char>(value >> 24)};
}

// The first fields of a record: flag 0, name, kind and size.
std::string Head(const std::string& name, int kind, int size) {
  // The flag is built with a count because a plain "\0" literal would convert to an empty string.
  // For the 14 letters of Probe::mUpdate the head is 1 + 4 + 14 + 4 + 4 = 27 bytes.
  return std::string(1, '\0') + Int32(static_cast<int>(name.size())) + name + Int32(kind) +
         Int32(size);
}

TEST_F(SavedFunctionTest, AnEmptyCallbackIsOneByteAndReadsBackEmpty) {
  EXPECT_EQ(Write(Update()), std::string(1, '\1'));
  auto probe = std::make_shared<Probe>();
  // Starts out filled, so that finding it empty afterwards proves the read cleared it.
  Update held = sOpenCall<UpdateMember, std::shared_ptr<Probe>>{&Probe::mUpdate, probe};
  EXPECT_TRUE(Read(std::string(1, '\1'), held));
  EXPECT_FALSE(held);
}

TEST_F(SavedFunctionTest, EachKindMatchesItsGoldenBytesAndRoundTrips) {
  auto shared = std::make_shared<Probe>();
  shared->mLevel = 2.0f;
  Probe raw;
  raw.mLevel = 3.0f;
  // Kinds 2 and 3 leave the argument open, on a raw and a shared pointer; 4 and 5 are the same
  // pair with the argument bound. The sizes add up: 4 for a raw pointer or 8 for a shared one,
  // plus 4 for a bound float, hence 4, 8, 8 and 12.
  struct Case {
    const char* file;
    std::string bytes;
    std::string head;
  } const cases[] = {
      {"callback_kind2.bin",
       Write<void(float)>(sOpenCall<UpdateMember, Probe*>{&Probe::mUpdate, &raw}),
       Head("Probe::mUpdate", 2, 4)},
      {"callback_kind3.bin",
       Write<void(float)>(sOpenCall<UpdateMember, std::shared_ptr<Probe>>{&Probe::mUpdate, shared}),
       Head("Probe::mUpdate", 3, 8)},
      {"callback_kind4.bin",
       Write<void()>(sBoundCall<UpdateMember, Probe*>{&Probe::mUpdate, &raw, {0.5f}}),
       Head("Probe::mUpdate", 4, 8)},
      {"callback_kind5.bin",
       Write<void()>(
           sBoundCall<UpdateMember, std::shared_ptr<Probe>>{&Probe::mUpdate, shared, {0.5f}}),
       Head("Probe::mUpdate", 5, 12)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, Golden(c.file)) << c.file;
    EXPECT_EQ(c.bytes.substr(0, c.head.size()), c.head) << c.file;
  }
  // A bound float is its four IEEE bytes, last.
  EXPECT_EQ(cases[2].bytes.substr(cases[2].bytes.size() - 4), std::string("\0\0\0\x3f", 4));
  EXPECT_EQ(cases[3].bytes.substr(cases[3].bytes.size() - 4), std::string("\0\0\0\x3f", 4));

  // Read back, each binding calls a copy of its object.
  Update open;
  ASSERT_TRUE(Read(cases[0].bytes, open));
  auto* const openRaw = open.target<sOpenCall<UpdateMember, Probe*>>();
  ASSERT_NE(openRaw, nullptr);
  // Loading a raw pointer creates a new Probe that the binding does not free, so the test takes
  // ownership.
  const std::unique_ptr<Probe> openObject(openRaw->mObject);
  open(1.0f);
  EXPECT_FLOAT_EQ(openObject->mLevel, 4.0f);

  // Replaces the target inside open, so openRaw must not be used from here on; openObject still
  // owns its Probe.
  ASSERT_TRUE(Read(cases[1].bytes, open));
  auto* const openShared = open.target<sOpenCall<UpdateMember, std::shared_ptr<Probe>>>();
  ASSERT_NE(openShared, nullptr);
  open(1.0f);
  EXPECT_FLOAT_EQ(openShared->mObject->mLevel, 3.0f);

  Call bound;
  ASSERT_TRUE(Read(cases[2].bytes, bound));
  auto* const boundRaw = bound.target<sBoundCall<UpdateMember, Probe*>>();
  ASSERT_NE(boundRaw, nullptr);
  const std::unique_ptr<Probe> boundObject(boundRaw->mObject);
  bound();
  EXPECT_FLOAT_EQ(boundObject->mLevel, 3.5f);

  ASSERT_TRUE(Read(cases[3].bytes, bound));
  auto* const boundShared = bound.target<sBoundCall<UpdateMember, std::shared_ptr<Probe>>>();
  ASSERT_NE(boundShared, nullptr);
  EXPECT_EQ(std::get<0>(boundShared->mValues), 0.5f);
  // Written again, the rebuilt binding gives the same bytes.
  EXPECT_EQ(Write(bound), cases[3].bytes);
  // Called only after the rewrite above, because the call raises the level from 2.0 to 2.5 and the
  // bytes would no longer match.
  bound();
  EXPECT_FLOAT_EQ(boundShared->mObject->mLevel, 2.5f);
}

TEST_F(SavedFunctionTest, AStringIsAFourByteLengthAndItsBytes) {
  Probe probe;
  const std::function<bool()> enable =
      sBoundCall<EnableMember, Probe*>{&Probe::mEnableImageA, &probe, {"abcd", true}};
  const std::string bytes = Write(enable);
  // The two 33s are unrelated: the head happens to be 1 + 4 + 20 + 4 + 4 = 33 bytes long, and the
  // size field holds 33 as well.
  EXPECT_EQ(bytes.substr(0, 33), Head("Probe::mEnableImageA", 4, 33));
  // The last nine bytes are the length, the four letters and one byte for the bool.
  EXPECT_EQ(bytes.substr(bytes.size() - 9), Int32(4) + "abcd" + '\1');

  std::function<bool()> loaded;
  ASSERT_TRUE(Read(bytes, loaded));
  auto* const binding = loaded.target<sBoundCall<EnableMember, Probe*>>();
  ASSERT_NE(binding, nullptr);
  const std::unique_ptr<Probe> object(binding->mObject);
  EXPECT_TRUE(loaded());
  // The name is not part of the saved object, so it can only have come from the bound string
  // through the call.
  EXPECT_EQ(object->mName, "abcd");
}

TEST_F(SavedFunctionTest, OpenKindsNeedTheirExactSizeAndBoundKindsAnySize) {
  // A null raw object, as the archive records it.
  const std::string nullRaw = Write<void(float)>(sOpenCall<UpdateMember, Probe*>{&Probe::mUpdate});
  // The head has the same length for every kind and size, so cutting it off leaves the object's
  // bytes, ready to go behind a forged head.
  const std::string object = nullRaw.substr(Head("Probe::mUpdate", 2, 4).size());
  struct Case {
    int kind;
    int size;
    bool accepted;
  } const cases[] = {{2, 4, true}, {2, 8, false}, {2, 5, false}, {3, 4, false}, {3, 12, false}};
  for (const Case& c : cases) {
    Update update = &NoUpdate;
    EXPECT_EQ(Read(Head("Probe::mUpdate", c.kind, c.size) + object, update), c.accepted)
        << c.kind << " " << c.size;
    EXPECT_EQ(update.target<OpenRaw>() != nullptr, c.accepted);
    // A refused record leaves the callback as it was.
    EXPECT_EQ(update.target<void (*)(float)>() != nullptr, !c.accepted);
  }
  // An open kind read as a call without arguments, and the other way round.
  Call call = &Nothing;
  EXPECT_FALSE(Read(Head("Probe::mUpdate", 2, 4) + object, call));
  EXPECT_NE(call.target<void (*)()>(), nullptr);

  const std::string bound = Write<void()>(sBoundCall<UpdateMember, Probe*>{&Probe::mUpdate});
  const std::string tail = bound.substr(Head("Probe::mUpdate", 4, 8).size());
  // The writer records 8; 0 and 100 load just as well, so the size field does not decide whether a
  // bound record is accepted.
  for (const int size : {8, 0, 100}) {
    Call loaded;
    EXPECT_TRUE(Read(Head("Probe::mUpdate", 4, size) + tail, loaded)) << size;
    EXPECT_NE(loaded.target<BoundRaw>(), nullptr);
  }
}

TEST_F(SavedFunctionTest, UnknownBindingsAndNamesAreReported) {
  testing::internal::CaptureStdout();
  bool saved = false;
  // A lambda has no entry, so it is written as an empty callback and the save still reports
  // success. Only the printed line tells the difference.
  EXPECT_EQ(Write(Update([](float) {}), &saved), std::string(1, '\1'));
  EXPECT_TRUE(saved);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Saving boost::function failed - There is no function info\n");

  testing::internal::CaptureStdout();
  Update update = &NoUpdate;
  // Differs from the registered name by one small letter. The record ends after the size, so the
  // lookup has to fail before the object is read, or the archive would throw.
  EXPECT_FALSE(Read(Head("Probe::mupdate", 2, 4), update));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Loading boost::function failed - Can't find function info named 'Probe::mupdate'\n");
  EXPECT_NE(update.target<void (*)(float)>(), nullptr);
}

TEST_F(SavedFunctionTest, ATruncatedRecordIsRefused) {
  const std::string whole = Golden("callback_kind5.bin");
  // Golden gives an empty string for a missing file, and whole.size() - 1 would then wrap round.
  ASSERT_FALSE(whole.empty());
  // Cut in the name's length, the name, the kind, the size and the bound value.
  const std::size_t head = Head("Probe::mUpdate", 5, 12).size();
  // With a head of 27 bytes the cuts fall at 3, 10, 21 and 26, and the last one takes a single
  // byte off the bound float.
  for (const std::size_t size :
       {std::size_t{3}, std::size_t{10}, head - 6, head - 1, whole.size() - 1}) {
    Call call;
    EXPECT_THROW(Read(whole.substr(0, size), call), boost::archive::archive_exception) << size;
  }
  // A name length far beyond the record fails on the missing bytes.
  Call call;
  EXPECT_THROW(Read(std::string(1, '\0') + Int32(0x7fffffff) + "Probe", call),
               boost::archive::archive_exception);
}

// Each holder is given the address of a pointer variable and changes that variable in place. The
// refusals are checked before the successful swap, since afterwards the variable no longer points
// to first.
TEST(StoredPointersTest, HoldersRetargetOnlyTheObjectTheyHold) {
  auto first = std::make_shared<Probe>();
  auto second = std::make_shared<Probe>();
  auto other = std::make_shared<Probe>();
  Probe* raw = first.get();
  std::shared_ptr<Probe> shared = first;
  std::weak_ptr<Probe> weak = first;
  sStoredPtr<Probe> rawHolder(&raw);
  sStoredSPtr<Probe> sharedHolder(&shared);
  sStoredWPtr<Probe> weakHolder(&weak);
  for (sStoredPtrBase* holder :
       std::initializer_list<sStoredPtrBase*>{&rawHolder, &sharedHolder, &weakHolder}) {
    EXPECT_FALSE(holder->RetargetShared(other, second));
    EXPECT_FALSE(holder->RetargetRaw(other.get(), second.get()));
  }
  EXPECT_FALSE(rawHolder.RetargetShared(first, second));
  EXPECT_TRUE(rawHolder.RetargetRaw(first.get(), second.get()));
  EXPECT_TRUE(sharedHolder.RetargetShared(first, second));
  EXPECT_FALSE(weakHolder.RetargetRaw(first.get(), second.get()));
  EXPECT_TRUE(weakHolder.RetargetShared(first, second));
  EXPECT_EQ(raw, second.get());
  EXPECT_EQ(shared, second);
  EXPECT_EQ(weak.lock(), second);
}

}  // namespace
