/*
 * Checks that a std::function can be traced back to the name its member function was registered
 * under, and that an entry can be found by that name. A cFunctionInfo joins a shared list when it
 * is built and leaves it when it is destroyed, so an entry must outlive the lookups that rely on
 * it. Callbacks are recognised when they hold an sBoundCall or sOpenCall of the registered member
 * type; lambdas and std::bind results give an empty name.
 */
#include "profile/FunctionInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using nsFunctionInfo::cFunctionInfo;
using nsFunctionInfo::FindFunctionInfoByName;
using nsFunctionInfo::FindFunctionName;
using nsFunctionInfo::sBoundCall;
using nsFunctionInfo::sOpenCall;

// Dim and Brighten share one signature, so only the member pointer's value tells them apart. Label
// has a type of its own and takes a string and a bool, which the size test needs.
struct Lamp {
  void Dim(float amount) { mLevel -= amount; }
  void Brighten(float amount) { mLevel += amount; }
  bool Label(std::string text, bool lit) {
    mText = text;
    return lit;
  }
  float mLevel = 1.0f;
  std::string mText;
};

using FloatMember = void (Lamp::*)(float);
using LabelMember = bool (Lamp::*)(std::string, bool);

// Each test builds its own entries; they leave the list when they go.
TEST(FunctionInfoTest, ACallbackIsFoundInEachOfItsFourShapesAndByName) {
  cFunctionInfo<FloatMember> dim("Lamp::mDim", &Lamp::Dim);
  auto lamp = std::make_shared<Lamp>();

  // The braces give the member, the object and, for a bound call, its arguments. A bound call is
  // then run with none, while an open call gets its amount from the caller.
  const std::function<void()> raw = sBoundCall<FloatMember, Lamp*>{&Lamp::Dim, lamp.get(), {0.25f}};
  const std::function<void()> shared =
      sBoundCall<FloatMember, std::shared_ptr<Lamp>>{&Lamp::Dim, lamp, {0.25f}};
  const std::function<void(float)> openRaw = sOpenCall<FloatMember, Lamp*>{&Lamp::Dim, lamp.get()};
  const std::function<void(float)> openShared =
      sOpenCall<FloatMember, std::shared_ptr<Lamp>>{&Lamp::Dim, lamp};
  EXPECT_EQ(FindFunctionName(raw), "Lamp::mDim");
  EXPECT_EQ(FindFunctionName(shared), "Lamp::mDim");
  EXPECT_EQ(FindFunctionName(openRaw), "Lamp::mDim");
  EXPECT_EQ(FindFunctionName(openShared), "Lamp::mDim");
  // The kinds are 2 for open on a raw pointer, 3 for open on a shared one, 4 for bound on a raw
  // pointer and 5 for bound on a shared one.
  EXPECT_EQ(dim.KindOf(raw), 4);
  EXPECT_EQ(dim.KindOf(shared), 5);
  EXPECT_EQ(dim.KindOf(openRaw), 2);
  EXPECT_EQ(dim.KindOf(openShared), 3);
  // The bindings call what they name.
  raw();
  // The level started at 1.0 and raw() took 0.25, so taking another 0.5 leaves the 0.25 checked
  // next.
  openShared(0.5f);
  EXPECT_FLOAT_EQ(lamp->mLevel, 0.25f);

  EXPECT_EQ(FindFunctionInfoByName("Lamp::mDim"), &dim);
  EXPECT_EQ(nsFunctionInfo::FindTypedFunctionInfo<FloatMember>("Lamp::mDim"), &dim);
  // The name exists but the member type differs, so the typed lookup gives null instead of an
  // entry of the wrong type.
  EXPECT_EQ(nsFunctionInfo::FindTypedFunctionInfo<LabelMember>("Lamp::mDim"), nullptr);
  // Names match whole and by exact case: a changed letter, a trailing space or a mere prefix finds
  // nothing.
  for (const char* near : {"lamp::mDim", "Lamp::mdim", "Lamp::mDim ", "Lamp::", ""}) {
    EXPECT_EQ(FindFunctionInfoByName(near), nullptr) << '"' << near << '"';
  }
}

TEST(FunctionInfoTest, OtherShapesOfARegisteredMemberMatchNothing) {
  // Dim is registered here, so the misses on Dim callbacks below come from their shape and not
  // from an empty list.
  cFunctionInfo<FloatMember> dim("Lamp::mDim", &Lamp::Dim);
  auto lamp = std::make_shared<Lamp>();
  const std::function<void()> empty;
  const std::function<void(float)> lambda = [lamp](float dt) { lamp->Dim(dt); };
  const std::function<void(float)> bound = std::bind(&Lamp::Dim, lamp, std::placeholders::_1);
  // Some arguments bound and others open, and the open shape under a
  // different callback signature.
  const std::function<bool(bool)> half =
      std::bind(&Lamp::Label, lamp.get(), std::string("on"), std::placeholders::_1);
  // This holds the same sOpenCall type that matches under void(float); the callback's own double
  // parameter is what makes it miss.
  const std::function<void(double)> otherSignature =
      sOpenCall<FloatMember, Lamp*>{&Lamp::Dim, lamp.get()};
  for (const auto* callback : {&lambda, &bound}) {
    EXPECT_EQ(FindFunctionName(*callback), "");
  }
  EXPECT_EQ(FindFunctionName(empty), "");
  EXPECT_EQ(FindFunctionName(half), "");
  EXPECT_EQ(FindFunctionName(otherSignature), "");
}

TEST(FunctionInfoTest, TwoMembersOfOneTypeAreToldApartAndTheFirstRegistrationWins) {
  cFunctionInfo<FloatMember> dim("Lamp::mDim", &Lamp::Dim);
  // One member under two names: a search by callback gives the older name, while the newer entry
  // can still be reached by its own.
  cFunctionInfo<FloatMember> dimAgain("Lamp::mDim2", &Lamp::Dim);
  auto lamp = std::make_shared<Lamp>();
  {
    cFunctionInfo<FloatMember> brighten("Lamp::mBrighten", &Lamp::Brighten);
    const std::function<void(float)> up =
        sOpenCall<FloatMember, std::shared_ptr<Lamp>>{&Lamp::Brighten, lamp};
    EXPECT_EQ(FindFunctionName(up), "Lamp::mBrighten");
  }
  // Gone with its entry.
  EXPECT_EQ(FindFunctionInfoByName("Lamp::mBrighten"), nullptr);

  const std::function<void(float)> down =
      sOpenCall<FloatMember, std::shared_ptr<Lamp>>{&Lamp::Dim, lamp};
  EXPECT_EQ(FindFunctionName(down), "Lamp::mDim") << "both match; the first registered wins";
  EXPECT_EQ(FindFunctionInfoByName("Lamp::mDim2"), &dimAgain);
  EXPECT_EQ(dimAgain.GetMember(), dim.GetMember());
}

TEST(FunctionInfoTest, SizesAreTheFixedWidthsOfObjectAndValues) {
  cFunctionInfo<FloatMember> dim("Lamp::mDim", &Lamp::Dim);
  cFunctionInfo<LabelMember> label("Lamp::mLabel", &Lamp::Label);
  // A raw object counts 4 and a shared one 8, whatever the pointer size of the build. Bound kinds
  // add their values: a float is 4, and Label's string and bool add 29. So Label is 4 + 29 = 33
  // for kind 4 and 8 + 29 = 37 for kind 5.
  struct Case {
    const nsFunctionInfo::cFunctionInfoBase* entry;
    int kind;
    int size;
  } const cases[] = {
      {&dim, 2, 4},   {&dim, 3, 8},   {&dim, 4, 8},    {&dim, 5, 12},
      {&label, 2, 4}, {&label, 3, 8}, {&label, 4, 33}, {&label, 5, 37},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.entry->GetSize(c.kind), c.size) << c.entry->GetName() << " kind " << c.kind;
  }
}

}  // namespace
