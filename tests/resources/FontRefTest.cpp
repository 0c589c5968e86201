#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include "app/core/System.h"
#include "resources/FontRef.h"
#include "support/SeededResources.h"
#include "support/TestRegistry.h"

namespace {

class FontRefTest : public ::testing::Test {
 protected:
  // The resource manager the code under test finds.
  KitTest::TestRegistry mRegistry;
  void SetUp() override {
    mManager->AddFont("FONT_TITLE", mTitle);
    mManager->AddFont("FONT_BODY", mBody);
    mManager->AddFont("FONT_NOT_LOADED", nullptr);
    mRegistry.SetResourceManager(mManager);
  }
  void TearDown() override { mRegistry.SetResourceManager(nullptr); }

  std::shared_ptr<KitTest::SeededResourceManager> mManager =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<Kit::Font> mTitle = std::make_shared<KitTest::FixedMetricsFont>(10.0f, 16.0f);
  std::shared_ptr<Kit::Font> mBody = std::make_shared<KitTest::FixedMetricsFont>(8.0f, 12.0f);
};

// References written one after another, each followed by a marker, then
// read back in the same order: a wrong length for any of them shifts the
// markers after it.
TEST_F(FontRefTest, ReferencesRoundTripThroughABinaryArchive) {
  Kit::Font* const saved[] = {mTitle.get(), nullptr, mBody.get(), mTitle.get()};
  std::stringstream stream;
  {
    boost::archive::binary_oarchive out(stream);
    std::int32_t marker = 1000;
    for (Kit::Font* font : saved) {
      Kit::SaveFontRef(out, font);
      out << marker;
      ++marker;
    }
  }
  boost::archive::binary_iarchive in(stream);
  std::int32_t expectedMarker = 1000;
  for (Kit::Font* font : saved) {
    Kit::Font* loaded = mBody.get();
    Kit::LoadFontRef(in, loaded);
    EXPECT_EQ(loaded, font);
    std::int32_t marker = 0;
    in >> marker;
    EXPECT_EQ(marker, expectedMarker++);
  }
}

// The stored form is the flag byte and, for a set font, its resource id.
TEST_F(FontRefTest, StoresAFlagByteAndTheResourceId) {
  const auto body = [](Kit::Font* font) {
    std::stringstream empty;
    { boost::archive::binary_oarchive out(empty); }
    std::stringstream stream;
    {
      boost::archive::binary_oarchive out(stream);
      Kit::SaveFontRef(out, font);
    }
    return stream.str().substr(empty.str().size());
  };
  EXPECT_EQ(body(nullptr), std::string(1, '\0'));
  const std::string set = body(mTitle.get());
  ASSERT_FALSE(set.empty());
  EXPECT_EQ(set[0], '\x01');
  EXPECT_NE(set.find("FONT_TITLE"), std::string::npos);
  EXPECT_EQ(set.size(), 1 + sizeof(std::uint64_t) + std::string("FONT_TITLE").size());
}

// A saved id resolves through the font lookup when loading: a font the
// manager does not know, or knows but has not loaded, comes back null, as
// it does with no resource manager at all.
TEST_F(FontRefTest, IdsTheManagerCannotResolveLoadAsNull) {
  KitTest::FixedMetricsFont stranger(10.0f, 16.0f);
  stranger.SetFontName("FONT_UNKNOWN");
  KitTest::FixedMetricsFont declared(10.0f, 16.0f);
  declared.SetFontName("FONT_NOT_LOADED");
  KitTest::FixedMetricsFont title(10.0f, 16.0f);
  title.SetFontName("FONT_TITLE");

  struct Case {
    const char* name;
    Kit::Font* saved;
    bool withManager;
    Kit::Font* expected;
  };
  const Case cases[] = {
      {"unknown id", &stranger, true, nullptr},
      {"declared, not loaded", &declared, true, nullptr},
      {"same id, another object", &title, true, mTitle.get()},
      {"no resource manager", &title, false, nullptr},
  };
  for (const Case& c : cases) {
    std::stringstream stream;
    {
      boost::archive::binary_oarchive out(stream);
      Kit::SaveFontRef(out, c.saved);
    }
    if (!c.withManager) mRegistry.SetResourceManager(nullptr);
    boost::archive::binary_iarchive in(stream);
    Kit::Font* loaded = mBody.get();
    Kit::LoadFontRef(in, loaded);
    EXPECT_EQ(loaded, c.expected) << c.name;
    mRegistry.SetResourceManager(mManager);
  }
}

}  // namespace
