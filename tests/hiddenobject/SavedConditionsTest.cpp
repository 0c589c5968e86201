/*
 * Builds condition trees, passes them through a Boost binary archive and checks that they come
 * back with the same results, the same sharing and the recorded byte layout. MakeSaved gives every
 * test the same value, Write and Read carry it through a string, and Golden supplies the stored
 * bytes. Each test registers the classes first, because the conditions are saved through pointers
 * to their bases and the archive needs their keys.
 */
#include "hiddenobject/SavedConditions.h"

#include "hiddenobject/Item.h"
#include "hiddenobject/RegisterHiddenObjects.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

using Kit::TakeUseGamesBase;

namespace {

// And(hint 3, Or(not hint 1, hint 2)), its Or shared by a second condition.
struct Saved {
  TakeUseGamesBase::SharedCnd first;
  TakeUseGamesBase::SharedCnd second;
  std::shared_ptr<Kit::ItemCondition> name;
  std::shared_ptr<Kit::ItemCondition> type;

  template <class Archive>
  void serialize(Archive& archive, unsigned int) {
    // This order is part of the byte layout: changing it, or adding a member, breaks the golden
    // comparison. The Or is reached through first and again through second, and the archive has to
    // recognise it as one object.
    archive& first& second& name& type;
  }
};

Saved MakeSaved() {
  const auto either =
      std::make_shared<Or>(std::make_shared<HintNeg>(std::make_shared<RequiredHint>(1)),
                           std::make_shared<RequiredHint>(2));
  Saved saved;
  saved.first.mCondition = std::make_shared<And>(std::make_shared<RequiredHint>(3), either);
  saved.second.mCondition = either;
  saved.name = std::make_shared<Kit::ItemNameCondition>("Key");
  saved.type = std::make_shared<Kit::ItemTypeCondition>("Tool");
  return saved;
}

std::string Write(const Saved& saved) {
  std::ostringstream out;
  {
    boost::archive::binary_oarchive archive(out);
    archive << saved;
  }
  return out.str();
}

Saved Read(const std::string& bytes) {
  std::istringstream in(bytes);
  boost::archive::binary_iarchive archive(in);
  Saved saved;
  archive >> saved;
  return saved;
}

std::string Golden() {
  const char* data = std::getenv("KIT_TEST_DATA");
  std::ifstream in(std::string(data ? data : "tests/data") + "/hiddenobject/conditions.bin",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(SavedConditionsTest, ConditionsReadBackAsTheTreesTheyWereWithSharingKept) {
  Kit::RegisterHiddenObjects();
  const Saved loaded = Read(Write(MakeSaved()));
  ASSERT_TRUE(loaded.first.mCondition && loaded.second.mCondition);
  // Every combination of the three flags evaluates as before.
  const Saved original = MakeSaved();
  for (int bits = 0; bits < 16; ++bits) {
    bool done[4];
    // Bit i becomes done[i], so bits 10 sets done[1] and done[3]. The tree names hints 1 to 3;
    // index 0 is varied as well and must make no difference between the two trees.
    for (int i = 0; i < 4; ++i) done[i] = (bits >> i & 1) != 0;
    EXPECT_EQ(loaded.first.mCondition->Evaluate(done), original.first.mCondition->Evaluate(done))
        << bits;
    EXPECT_EQ(loaded.second.mCondition->Evaluate(done), original.second.mCondition->Evaluate(done))
        << bits;
  }
  const auto* const both = dynamic_cast<And*>(loaded.first.mCondition.get());
  ASSERT_NE(both, nullptr);
  // Equal pointers, not just equal results, show that the Or came back once and is shared.
  EXPECT_EQ(both->mRight, loaded.second.mCondition);
  EXPECT_EQ(dynamic_cast<RequiredHint&>(*both->mLeft).mHintIndex, 3);

  ASSERT_TRUE(dynamic_cast<Kit::ItemNameCondition*>(loaded.name.get()));
  EXPECT_EQ(dynamic_cast<Kit::ItemStringCondition&>(*loaded.name).mValue, "Key");
  ASSERT_TRUE(dynamic_cast<Kit::ItemTypeCondition*>(loaded.type.get()));
  EXPECT_EQ(dynamic_cast<Kit::ItemStringCondition&>(*loaded.type).mValue, "Tool");
}

TEST(SavedConditionsTest, TheLayoutMatchesTheGoldenBytes) {
  Kit::RegisterHiddenObjects();
  const std::string golden = Golden();
  // An unreadable golden file gives an empty string, so the test stops here with a clear cause.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(Write(MakeSaved()), golden);
  // The keys name the classes in the archive.
  EXPECT_NE(golden.find("RequiredHint"), std::string::npos);
  EXPECT_NE(golden.find("ItemTypeCondition"), std::string::npos);
}

TEST(SavedConditionsTest, ATruncatedArchiveIsRefused) {
  Kit::RegisterHiddenObjects();
  const std::string bytes = Write(MakeSaved());
  // Cut in the archive's header and in the first class record, before any
  // condition is made. (Cut inside a condition, the serialization library
  // loses the conditions it has made so far.)
  for (const std::size_t size : {std::size_t{10}, std::size_t{44}}) {
    EXPECT_THROW(Read(bytes.substr(0, size)), boost::archive::archive_exception) << size;
  }
}
