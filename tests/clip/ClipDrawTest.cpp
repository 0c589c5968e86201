/*
 * Checks what a clip tree passes to its contents when it is coloured, updated and drawn. The
 * contents are probes that record the colours, transforms and time steps they receive, so a test
 * changes the tree, runs DrawAt or UpdateClip on the root and then reads the probes. Where the
 * output matters, it reads the calls kept by the recording renderer or the records of the GUI
 * context instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "clip/Clip.h"
#include "clip/Scene.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "support/ClipProbes.h"
#include "support/MouseZoom.h"
#include "support/RecordingRenderer.h"
#include "support/TestRegistry.h"

using Kit::Clip;
using Kit::ClipBase;
using Kit::Color;
using Kit::KitTransform2D;
using KitTest::FixedAlpha;
using KitTest::FixedModifier;
using KitTest::ProbeContent;

namespace {

constexpr float kHalfPi = 1.5707964f;

// Gives null when the content is not a ProbeContent. The tests dereference the result at once, so
// use it only for clips built with a probe.
std::shared_ptr<ProbeContent> ProbeOf(const ClipBase::Ptr& clip) {
  return std::dynamic_pointer_cast<ProbeContent>(clip->GetContent());
}

// A recording renderer in a registry of the test's own.
class ClipDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { registry.SetRenderer(renderer); }

  KitTest::TestRegistry registry;
  std::shared_ptr<KitTest::RecordingRenderer> renderer =
      std::make_shared<KitTest::RecordingRenderer>();
};

}  // namespace

TEST_F(ClipDrawTest, ColourIsHandedDownChildrenFirstAndReachesTheRenderer) {
  // Three levels, each with a colour of its own and a probe that fills a
  // rectangle in its own colour times what it inherited.
  auto root = Clip::CreateDetached("root");
  auto rootProbe = std::make_shared<ProbeContent>("root", 4, 4);
  root->SetContent(rootProbe);
  auto mid = root->AddChild(std::make_shared<ProbeContent>("mid", 4, 4), "mid");
  auto leaf = mid->AddChild(std::make_shared<ProbeContent>("leaf", 4, 4), "leaf");
  leaf->SetColor(Color(128, 128, 128, 128));
  mid->SetColor(Color(255, 0, 255, 200));
  root->SetColor(Color(255, 0, 0, 255));

  // Products truncate: 255 x 255 / 255 stays 255; 128 x 200 / 255 is 100.4.
  EXPECT_EQ(rootProbe->inherited, Color(255, 0, 0, 255));
  EXPECT_EQ(ProbeOf(mid)->inherited, Color(255, 0, 0, 200));
  EXPECT_EQ(ProbeOf(leaf)->inherited, Color(128, 0, 0, 100));
  // GetColor returns the product, not the value given to SetColor: leaf was set to (128, 128, 128,
  // 128), but root removes green and blue and mid's alpha scales its own.
  EXPECT_EQ(leaf->GetColor(), Color(128, 0, 0, 100));

  // The order of one hand-down: children before the content.
  std::vector<std::string> order;
  // The probes share one log, which makes their relative order visible. It is attached only now,
  // so the hand-downs made during set-up are not in it.
  for (const auto& probe : {rootProbe, ProbeOf(mid), ProbeOf(leaf)}) {
    probe->log = &order;
    probe->colors.clear();
  }
  root->SetColor(Color(255, 255, 255, 255));
  EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid", "root"}));
  EXPECT_EQ(ProbeOf(leaf)->inherited, Color(128, 0, 128, 100));

  Kit::Graphics g;
  root->DrawAt(&g);
  std::vector<std::uint32_t> fills;
  // The last number recorded for a FillRectM call is the colour, packed as alpha, red, green,
  // blue: mid's (255, 0, 255, 200) becomes 0xC8FF00FF, as 200 is 0xC8.
  for (const auto& call : renderer->Calls())
    if (call.op == "FillRectM") fills.push_back(static_cast<std::uint32_t>(call.numbers.back()));
  ASSERT_EQ(fills.size(), 3u) << "root, mid and leaf each fill once";
  EXPECT_EQ(fills[0], 0xFFFFFFFFu);
  EXPECT_EQ(fills[1], 0xC8FF00FFu);
  EXPECT_EQ(fills[2], 0x64800080u);
}

TEST_F(ClipDrawTest, ChildAddedAfterTheColourKeepsItsOwnUntilTheNextChange) {
  auto root = Clip::CreateDetached("root");
  root->SetColor(Color(255, 0, 0, 255));
  auto probe = std::make_shared<ProbeContent>();
  // Adding a child hands down no colour, so the probe stays white under a red parent. The tint
  // reaches it only when the parent's colour is set again.
  auto child = root->AddChild(probe, "c");
  EXPECT_EQ(probe->inherited, Color(255, 255, 255, 255));
  root->SetColor(0xFF00FF00u);
  EXPECT_EQ(probe->inherited, Color(0, 255, 0, 255));
}

TEST_F(ClipDrawTest, AlphaSourceFadesTheSubtreeOnlyWhenItDiffers) {
  auto root = Clip::CreateDetached("root");
  auto clip = root->AddChild(std::make_shared<ProbeContent>(), "faded");
  auto below = clip->AddChild(std::make_shared<ProbeContent>(), "below");
  clip->SetColor(Color(255, 255, 255, 128));
  auto fader = std::make_shared<FixedAlpha>(0.5f);
  // 0.5 x 255 truncates to 127, which then scales the clip's own alpha of 128. The child below is
  // white and passes the resulting 63 through unchanged.
  clip->SetAlphaSource(fader);
  Kit::Graphics g;
  root->DrawAt(&g);
  EXPECT_EQ(ProbeOf(clip)->inherited, Color(255, 255, 255, 63)) << "127 x 128 / 255";
  EXPECT_EQ(ProbeOf(below)->inherited, Color(255, 255, 255, 63));

  ProbeOf(clip)->colors.clear();
  // About 0.498, a different float from 0.5, but the same 8-bit alpha of 127. The check for a
  // change therefore works on the byte, not the float.
  fader->alpha = 127 / 255.0f;
  root->DrawAt(&g);
  EXPECT_TRUE(ProbeOf(clip)->colors.empty()) << "the same alpha hands nothing down";
  // The clip does not own its source: dropping the test's pointer ends it. Whoever sets a source
  // must keep it alive while the fade is wanted.
  fader.reset();
  root->DrawAt(&g);
  EXPECT_TRUE(ProbeOf(clip)->colors.empty()) << "a dead source is skipped";
}

TEST_F(ClipDrawTest, ChildrenDrawWithTheCallersTransformAndTheirOwnWorld) {
  auto root = Clip::CreateDetached("root");
  root->SetRotation(kHalfPi);
  auto rootProbe = std::make_shared<ProbeContent>();
  root->SetContent(rootProbe);
  auto child = root->AddChild(std::make_shared<ProbeContent>(), "c");
  child->SetPosition(10, 0);
  Kit::Graphics g;
  // The offset is T in the product below. Applied before the rotation, (10, 20) would itself turn
  // to (20, -10); applied last, it lands in m20 and m21 unchanged.
  root->DrawAt(&g, 10, 20);
  // F = W x T: rotated first, then offset in screen space.
  const KitTransform2D& f = rootProbe->draws.back();
  EXPECT_NEAR(f.m00, 0.0f, 1e-6);
  EXPECT_NEAR(f.m01, -1.0f, 1e-6);
  EXPECT_EQ(f.m20, 10.0f);
  EXPECT_EQ(f.m21, 20.0f);
  // The child's (10, 0) turns with the root to (0, -10), then moves by T.
  const Kit::KitVector2 origin = ProbeOf(child)->draws.back().TransformPoint({0, 0});
  EXPECT_NEAR(origin.x, 10.0f, 1e-4);
  EXPECT_NEAR(origin.y, 10.0f, 1e-4);
}

TEST_F(ClipDrawTest, ModifierActsInTheClipsSpaceAndLeavesItsLocalTransform) {
  auto root = Clip::CreateDetached("root");
  root->SetPosition(100, 0);
  auto probe = std::make_shared<ProbeContent>();
  root->SetContent(probe);
  auto child = root->AddChild(std::make_shared<ProbeContent>(), "c");
  child->SetPosition(10, 0);
  auto modifier = std::make_shared<FixedModifier>(KitTransform2D::MakeRotation(kHalfPi));
  root->SetTransModifier(modifier);
  const KitTransform2D localBefore = root->GetMyTransform();

  Kit::Graphics g;
  root->DrawAt(&g);
  // M x L: rotate about the clip's origin, then translate by (100, 0).
  const KitTransform2D& f = probe->draws.back();
  EXPECT_EQ(f.m20, 100.0f);
  EXPECT_NEAR(f.m01, -1.0f, 1e-6);
  const Kit::KitVector2 childOrigin = ProbeOf(child)->draws.back().TransformPoint({0, 0});
  EXPECT_NEAR(childOrigin.x, 100.0f, 1e-4);
  EXPECT_NEAR(childOrigin.y, -10.0f, 1e-4);
  EXPECT_TRUE(root->GetMyTransform().SameTranslationScaleRotation(localBefore));
  EXPECT_EQ(root->GetMyTransform().m01, 0.0f);
  EXPECT_NEAR(child->GetBaseTransform().m01, -1.0f, 1e-6) << "children keep the modified base";

  root->UpdateClip(0.1f);
  EXPECT_EQ(modifier->updates, 1);

  // Baking puts the modifier after the local transform, for good.
  root->ApplyTransModifier();
  // Now the origin moves to (100, 0) first and is then turned to (0, -100). With the modifier
  // merely attached, it was drawn at (100, 0).
  const Kit::KitVector2 baked = root->GetMyTransform().TransformPoint({0, 0});
  EXPECT_NEAR(baked.x, 0.0f, 1e-4);
  EXPECT_NEAR(baked.y, -100.0f, 1e-4);
}

TEST_F(ClipDrawTest, VisibilityStopsDrawingButNotUpdating) {
  auto root = Clip::CreateDetached("root");
  auto hidden = root->AddChild(std::make_shared<ProbeContent>(), "hidden");
  auto below = hidden->AddChild(std::make_shared<ProbeContent>(), "below");
  // Hiding a clip cuts its whole subtree out of the draw, although below is not hidden itself.
  // Contents must cope with being updated while unseen.
  hidden->Show(false);
  Kit::Graphics g;
  root->DrawAt(&g);
  root->UpdateClip(0.25f);
  EXPECT_TRUE(ProbeOf(hidden)->draws.empty());
  EXPECT_TRUE(ProbeOf(below)->draws.empty());
  EXPECT_EQ(ProbeOf(hidden)->updates, std::vector<float>{0.25f});
  EXPECT_EQ(ProbeOf(below)->updates, std::vector<float>{0.25f});
}

TEST_F(ClipDrawTest, GroupMaskOfTheSceneChoosesWhoTakesPart) {
  struct Case {
    std::int32_t sceneMask, clipMask;
    bool takesPart;
  };
  // A clip takes part when its mask and the scene's share a bit: 8 & 6 is 0, 8 & 8 is 8, -1 & 0 is
  // 0, 3 & -1 is 3. Unlike hiding, a mismatch stops updates too, and for the clip's children as
  // well.
  const Case cases[] = {
      {1 << 3, 0b0110, false}, {1 << 3, 0b1000, true}, {-1, 0, false}, {0b0011, -1, true}};
  for (const Case& c : cases) {
    auto scene = Kit::Scene::Create();
    scene->mGroupMask = c.sceneMask;
    auto root = Clip::Create("root", scene);
    auto clip = root->AddChild(std::make_shared<ProbeContent>(), "c");
    auto below = clip->AddChild(std::make_shared<ProbeContent>(), "b");
    clip->SetGroupMask(c.clipMask);
    Kit::Graphics g;
    root->DrawAt(&g);
    root->UpdateClip(0.1f);
    EXPECT_EQ(ProbeOf(below)->draws.size(), c.takesPart ? 1u : 0u) << c.clipMask;
    EXPECT_EQ(ProbeOf(below)->updates.size(), c.takesPart ? 1u : 0u) << c.clipMask;
  }
  // Outside any scene, or once the scene is gone, a clip always takes part.
  auto detached = Clip::CreateDetached("d");
  auto probe = std::make_shared<ProbeContent>();
  detached->SetContent(probe);
  detached->SetGroupMask(0);
  Kit::Graphics g;
  detached->DrawAt(&g);
  EXPECT_EQ(probe->draws.size(), 1u);
}

TEST_F(ClipDrawTest, CallbacksThatEditTheTreeDuringTheWalksAreSafe) {
  auto root = Clip::CreateDetached("root");
  auto first = root->AddChild(std::make_shared<ProbeContent>(), "first");
  auto second = root->AddChild(std::make_shared<ProbeContent>(), "second");
  auto third = root->AddChild(std::make_shared<ProbeContent>(), "third");
  // The first child's update removes every sibling and adds new ones; the
  // second's draw removes itself.
  ProbeOf(first)->onUpdate = [&] {
    // Three children, less third, plus twenty new ones make the 22 checked below. The test's own
    // pointer keeps third readable after its removal.
    root->RemoveChild(std::string("third"));
    for (int i = 0; i < 20; ++i)
      root->AddChild(std::make_shared<ProbeContent>(), "n" + std::to_string(i));
  };
  // Empties root while root is still drawing its children, so the walk cannot depend on the live
  // list.
  ProbeOf(second)->onDraw = [&] { root->RemoveAll(); };
  root->UpdateClip(0.1f);
  EXPECT_EQ(ProbeOf(third)->updates.size(), 1u) << "the walk covers the children it began with";
  EXPECT_EQ(root->GetChildCount(), 22);
  Kit::Graphics g;
  root->DrawAt(&g);
  EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(ClipDrawTest, DrawAbsoluteGoesThroughTheGuiContext) {
  auto root = Clip::CreateDetached("root");
  auto gui = root->AddChild(std::make_shared<ProbeContent>("gui", 2, 2), "gui");
  gui->SetDrawAbsolute(true);
  Kit::Graphics g;
  g.SetColor(Color(1, 2, 3));
  const auto context = Kit::GetGuiGraphics(g);
  // Emptied first, so that the one record counted below comes from this draw.
  context->Clear();
  renderer->ClearCalls();
  root->DrawAt(&g);
  EXPECT_EQ(renderer->CountOf("FillRectM"), 0) << "recorded, not drawn";
  EXPECT_EQ(context->GetRecords().size(), 1u);
  context->Clear();
}

namespace {

// A zoom that scales the canvas unevenly: an absolute-size clip takes the
// smaller factor.
class FixedZoom : public KitTest::MouseZoom {
 public:
  const KitTransform2D* GetTransform() const override { return &transform; }
  KitTransform2D transform = KitTransform2D::MakeScale(0.75f, 0.5f);
};

}  // namespace

TEST_F(ClipDrawTest, AbsoluteSizeFollowsTheZoomEveryUpdate) {
  registry.SetZoomManager(std::make_shared<FixedZoom>());
  auto clip = Clip::CreateDetached("c");
  clip->SetScale(3, 4);
  clip->UpdateClip(0.0f);
  EXPECT_EQ(clip->GetScale(), Kit::KitVector2(3, 4));
  // With the flag off, the update above left (3, 4) alone. With it on, the scale is overwritten by
  // 0.75 on both axes, the first factor given to MakeScale; multiplying would have given 2.25 and
  // 3.
  clip->SetAbsoluteSize(true);
  clip->UpdateClip(0.0f);
  EXPECT_EQ(clip->GetScale(), Kit::KitVector2(0.75f, 0.75f));
}
