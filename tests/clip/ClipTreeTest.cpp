/*
 * Checks how a clip tree keeps its structure while children are added, moved, renamed, replaced,
 * copied and looked up. The tests edit a small tree and then compare the ordered child names, the
 * parent links and the returned pointers. These have to stay in step after an edit, so several
 * tests check more than one of them after the same call. Adders and replacers report a refusal by
 * null or false, and callers have to look at the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clip/Clip.h"
#include "support/ClipProbes.h"
#include "clip/ClipPath.h"
#include "clip/Scene.h"

using Kit::Clip;
using Kit::ClipBase;
using Kit::KitTransform2D;
using KitTest::ProbeContent;

namespace {

std::vector<std::string> Names(ClipBase& clip) {
  std::vector<std::string> names;
  for (const auto& child : clip.GetChildren()) names.push_back(child->GetName());
  return names;
}

using Names_t = std::vector<std::string>;

// A root with children X, A, Y.
struct Tree {
  // Members are initialised in declaration order and the other three call into root, so root has
  // to stay first. These pointers also keep a clip alive after a test removes it from the tree.
  std::shared_ptr<Clip> root = Clip::CreateDetached("_root");
  ClipBase::Ptr x = root->AddChild(std::make_shared<ProbeContent>("x"), "X");
  ClipBase::Ptr a = root->AddChild(std::make_shared<ProbeContent>("a"), "A");
  ClipBase::Ptr y = root->AddChild(std::make_shared<ProbeContent>("y"), "Y");
};

}  // namespace

TEST(ClipTree, AddersRefuseADuplicateNonEmptyNameButTakeUnnamedChildren) {
  Tree t;
  // A refused add returns null and leaves the list as it was. The empty name is exempt here, so
  // two unnamed children can stand side by side.
  EXPECT_EQ(t.root->AddChild(std::make_shared<ProbeContent>(), "A"), nullptr);
  EXPECT_NE(t.root->AddChild(std::make_shared<ProbeContent>(), ""), nullptr);
  EXPECT_NE(t.root->AddChild(std::make_shared<ProbeContent>(), ""), nullptr);
  EXPECT_EQ(Names(*t.root), (Names_t{"X", "A", "Y", "", ""}));
  EXPECT_EQ(t.a->GetParent(), t.root);

  // Moving an existing clip: refused by name, or taken from its old parent.
  auto other = Clip::CreateDetached("other");
  auto moved = other->AddChild(std::make_shared<ProbeContent>(), "M");
  // An existing clip is checked by its own name. If accepted, the same pointer comes back and the
  // clip leaves its former parent's list.
  EXPECT_EQ(t.root->AddChild(Clip::CreateDetached("A")), nullptr);
  EXPECT_EQ(t.root->AddChild(moved), moved);
  EXPECT_EQ(other->GetChildCount(), 0);
  EXPECT_EQ(moved->GetParent(), t.root);

  // The bool forms also refuse an empty name when an unnamed child exists,
  // and an anchor that is not a child.
  EXPECT_FALSE(t.root->InsertChildBefore(t.a, Clip::CreateDetached("")));
  EXPECT_FALSE(t.root->InsertChildAfter(other, ClipBase::Ptr(Clip::CreateDetached("Q"))));
  EXPECT_TRUE(t.root->InsertChildBefore(t.a, Clip::CreateDetached("B")));
  EXPECT_TRUE(t.root->InsertChildAfter(t.a, ClipBase::Ptr(Clip::CreateDetached("C"))));
  EXPECT_EQ(Names(*t.root), (Names_t{"X", "B", "A", "C", "Y", "", "", "M"}));
}

TEST(ClipTree, NewChildrenGoAfterTheirAnchorOrAtTheEnd) {
  Tree t;
  auto probe = std::make_shared<ProbeContent>();
  auto after = t.root->InsertChildAfter(t.x, probe, "AfterX");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetContent(), probe);
  // When content and a name are given, an unknown anchor means append, whereas the bool form that
  // takes a clip returns false. The duplicate check holds even with a valid anchor, as Y shows
  // below.
  t.root->InsertChildAfter(Clip::CreateDetached("stranger"), std::make_shared<ProbeContent>(),
                           "End");
  EXPECT_EQ(Names(*t.root), (Names_t{"X", "AfterX", "A", "Y", "End"}));
  EXPECT_EQ(t.root->InsertChildAfter(t.a, std::make_shared<ProbeContent>(), "Y"), nullptr);
}

TEST(ClipTree, NewChildTakesTheParentWorldTransformAndContentHearsIt) {
  auto root = Clip::CreateDetached("r");
  root->SetPosition(100, 50);
  auto probe = std::make_shared<ProbeContent>();
  auto child = root->AddChild(probe, "c");
  // Nothing is rotated or scaled, so world is parent plus local: 100 + 20 and 50 + 20. The probe
  // is told of changes made to the clip and to its parent.
  child->SetPosition(20, 20);
  EXPECT_EQ(child->GetWorldPosition(), Kit::KitVector2(120, 70));
  ASSERT_FALSE(probe->worlds.empty());
  EXPECT_EQ(probe->worlds.back().m20, 120.0f);
  root->Move({1, 1});
  EXPECT_EQ(probe->worlds.back().m20, 121.0f);
  EXPECT_EQ(probe->worlds.back().m21, 71.0f);
  // The root now stands at (101, 51), so the absolute (120, 70) is stored as the local (19, 19).
  child->SetAbsolutePosition(120, 70);
  EXPECT_EQ(child->GetPosition(), Kit::KitVector2(19, 19));
}

TEST(ClipTree, LookupByNamesAndDottedPaths) {
  auto root = Clip::CreateDetached("_root");
  auto a = root->AddChild(std::make_shared<ProbeContent>(), "A");
  auto b = a->AddChild(std::make_shared<ProbeContent>(), "B");
  auto unnamed = a->AddChild(std::make_shared<ProbeContent>(), "");
  auto deep = unnamed->AddChild(std::make_shared<ProbeContent>(), "D");

  struct Case {
    const char* path;
    ClipBase::Ptr expected;
  };
  // Paths start below the clip that is asked. Case matters, a trailing dot is dropped, and an
  // empty part in the middle stands for an unnamed child: A..D goes through A and the unnamed clip
  // to D. A leading dot asks for an unnamed child of root, which has none.
  const Case cases[] = {
      {"A.B", b},       {"a.B", nullptr},   {"", nullptr},  {"A", a},
      {"A.", a},        {"A.B.", b},        {"A..D", deep}, {".A", nullptr},
      {"A.C", nullptr}, {"A.B.C", nullptr}, {"A.", a},
  };
  for (const Case& c : cases) EXPECT_EQ(root->FindChild(c.path), c.expected) << c.path;

  // The full path begins with the topmost clip's own name. Handed back to FindChild on root, it
  // would look for a child called _root.
  EXPECT_EQ(b->GetFullPath(), "_root.A.B");
  EXPECT_EQ(root->GetFullPath(), "_root");
  EXPECT_EQ(root->GetChild(-1), nullptr);
  EXPECT_EQ(root->GetChild(root->GetChildCount()), nullptr);
  EXPECT_EQ(root->GetChild(0), a);
  EXPECT_TRUE(deep->IsDescendantOf(root.get()));
  EXPECT_FALSE(root->IsDescendantOf(a.get()));
}

TEST(ClipTree, PathOfMoreThanAHundredPartsIsRefusedWhole) {
  // A chain of 101 clips named "n"; the path to the last has 101 parts.
  auto top = Clip::CreateDetached("top");
  ClipBase::Ptr at = top;
  std::string path;
  // Each clip has a different parent, so the repeated name is no duplicate. At index 99 the path
  // has 100 parts and is found; index 100 makes it one too long, and the lookup fails although
  // that clip exists.
  for (int i = 0; i < Kit::kMaxClipPathParts + 1; ++i) {
    at = at->AddChild(std::make_shared<ProbeContent>(), "n");
    path += i ? ".n" : "n";
    if (i == Kit::kMaxClipPathParts - 1) {
      EXPECT_EQ(top->FindChild(path), at) << "a path of exactly 100 parts is fine";
    }
  }
  EXPECT_EQ(top->FindChild(path), nullptr);
  const char* const* parts = nullptr;
  // The refusal is signalled by -1, not by a shortened result, so check the return value before
  // reading parts.
  EXPECT_EQ(Kit::SplitClipPath(path, parts), -1);
  EXPECT_EQ(Kit::SplitClipPath(path + ".", parts), -1) << "a trailing dot adds no part";
}

TEST(ClipTree, DuplicateSiblingNamesMadeByRenamingFindTheFirst) {
  Tree t;
  // SetName makes no duplicate check, unlike the adders. The lookup then goes by list order, where
  // a stands before y.
  t.y->SetName("A");
  EXPECT_EQ(t.root->FindChild("A"), t.a);
}

TEST(ClipTree, LookupsAndTheNameCheckFollowRenamesRemovalsAndCopies) {
  // The steps build on each other: the children are X, A, Z, Y after the first successful add, and
  // X, A, Y, Z once Z has been removed and added again.
  Tree t;
  // Renamed: found under the new name only, and the old one is free.
  t.y->SetName("Z");
  EXPECT_EQ(t.root->FindChild("Z"), t.y);
  EXPECT_EQ(t.root->FindChild("Y"), nullptr);
  EXPECT_FALSE(t.root->AddChild(std::make_shared<KitTest::ProbeContent>(), "Z"));
  const ClipBase::Ptr y2 = t.root->AddChild(std::make_shared<KitTest::ProbeContent>(), "Y");
  EXPECT_EQ(t.root->FindChild("Y"), y2);
  // Removed: the name is free again.
  EXPECT_TRUE(t.root->RemoveChild(std::string("Z")));
  EXPECT_EQ(t.root->FindChild("Z"), nullptr);
  EXPECT_TRUE(t.root->AddChild(std::make_shared<KitTest::ProbeContent>(), "Z"));
  // A clip renamed while out of the list leaves the list's names alone.
  t.y->SetName("A");
  EXPECT_EQ(t.root->FindChild("A"), t.a);
  // Replaced: the clone stands under the old name.
  const ClipBase::Ptr replaced = t.root->ReplaceChildWithClone(t.y, "A", false);
  EXPECT_EQ(t.root->FindChild("A"), replaced);
  EXPECT_EQ(t.a->GetParent(), nullptr);
  // A copy finds its own children, not the source's.
  const ClipBase::Ptr copy = t.root->CloneTree();
  EXPECT_NE(copy->FindChild("A"), replaced);
  EXPECT_EQ(copy->FindChild("A")->GetParent(), copy);
  EXPECT_EQ(copy->FindChild("Y")->GetParent(), copy);
  // An unnamed child, once named, no longer counts as the unnamed one.
  const auto loose = Kit::Clip::CreateDetached("");
  const ClipBase::Ptr unnamed = t.root->AddChild(std::make_shared<KitTest::ProbeContent>(), "");
  EXPECT_FALSE(t.root->InsertChildBefore(t.root->FindChild("A"), loose));
  unnamed->SetName("Named");
  EXPECT_EQ(t.root->FindChild("Named"), unnamed);
  EXPECT_TRUE(t.root->InsertChildBefore(t.root->FindChild("A"), loose));
  // The names must be freed along with the children, or the last add would be refused as a
  // duplicate.
  t.root->RemoveAll();
  EXPECT_EQ(t.root->FindChild("A"), nullptr);
  EXPECT_TRUE(t.root->AddChild(std::make_shared<KitTest::ProbeContent>(), "A"));
}

TEST(ClipTree, SetParentRefusesItselfAndItsDescendants) {
  Tree t;
  auto grandchild = t.a->AddChild(std::make_shared<ProbeContent>(), "G");
  // Either link would close a loop, and a walk up the parents would not end. The refusal is
  // silent: the old parent, here none, simply stays.
  t.root->SetParent(grandchild);
  EXPECT_EQ(t.root->GetParent(), nullptr);
  t.root->SetParent(t.root);
  EXPECT_EQ(t.root->GetParent(), nullptr);
  // This sets one side only: x becomes the parent without listing a as a child. AddChild is the
  // call that moves a clip with both sides in step.
  t.a->SetParent(t.x);
  EXPECT_EQ(t.a->GetParent(), t.x) << "the link alone never changes a child list";
  EXPECT_EQ(t.x->GetChildCount(), 0);
}

TEST(ClipTree, ReorderingMovesOnlyChildren) {
  Tree t;
  // Front is the end of the list and back is index 0. PlaceAbove puts a clip directly after its
  // anchor, so Y, A, X becomes A, Y, X below.
  t.root->BringToFront(t.x);
  EXPECT_EQ(Names(*t.root), (Names_t{"A", "Y", "X"}));
  t.root->SendToBack(t.y);
  EXPECT_EQ(Names(*t.root), (Names_t{"Y", "A", "X"}));
  t.root->PlaceAbove(t.y, t.a);
  EXPECT_EQ(Names(*t.root), (Names_t{"A", "Y", "X"}));
  t.root->PlaceAbove(t.a, Clip::CreateDetached("stranger"));
  EXPECT_EQ(Names(*t.root), (Names_t{"Y", "X", "A"})) << "an unknown anchor means the end";
  // Here the clip itself is the stranger, not the anchor. Reordering does not adopt it, and the
  // list stays as it was.
  t.root->BringToFront(Clip::CreateDetached("stranger"));
  EXPECT_EQ(Names(*t.root), (Names_t{"Y", "X", "A"}));
}

TEST(ClipTree, RemovingClearsTheParentAndKeepsTheSubtree) {
  Tree t;
  auto g = t.a->AddChild(std::make_shared<ProbeContent>(), "G");
  EXPECT_FALSE(t.root->RemoveChild(std::string("nope")));
  EXPECT_FALSE(t.root->RemoveChild(std::string("")));
  // The removed clip loses its parent but keeps its own child, so the subtree stays whole. A
  // second removal, by pointer, finds nothing and returns false.
  EXPECT_TRUE(t.root->RemoveChild(std::string("A")));
  EXPECT_EQ(t.a->GetParent(), nullptr);
  EXPECT_EQ(t.a->GetChild(0), g);
  EXPECT_EQ(Names(*t.root), (Names_t{"X", "Y"}));
  EXPECT_FALSE(t.root->RemoveChild(t.a));
  EXPECT_TRUE(t.root->RemoveChildWithContent(t.y->GetRenderable()));
  EXPECT_EQ(Names(*t.root), (Names_t{"X"}));
  t.root->RemoveAll();
  EXPECT_EQ(t.root->GetChildCount(), 0);
  EXPECT_EQ(t.x->GetParent(), nullptr);
  EXPECT_EQ(t.root->GetContent(), nullptr);
}

TEST(ClipTree, ReplacingAChildByACloneTakesItsPlaceAndName) {
  Tree t;
  auto tmpl = Clip::CreateDetached("B");
  tmpl->AddChild(std::make_shared<ProbeContent>("inner"), "inner");
  t.a->SetPosition(5, 6);
  // The clone takes over index 1 and the name A, while the template stays B. With false as the
  // last argument the old (5, 6) is dropped in favour of the template's (0, 0).
  auto clone = t.root->ReplaceChildWithClone(tmpl, "A", false);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Names(*t.root), (Names_t{"X", "A", "Y"}));
  EXPECT_EQ(t.root->GetChild(1), clone);
  EXPECT_EQ(t.a->GetParent(), nullptr);
  EXPECT_EQ(clone->GetPosition(), Kit::KitVector2(0, 0));
  EXPECT_EQ(tmpl->GetName(), "B");

  auto kept = t.root->ReplaceChildWithClone(tmpl, "Y", true);
  EXPECT_EQ(kept->GetName(), "Y");
  t.y->SetPosition(1, 2);
  auto moved = t.root->ReplaceChildWithContent(std::make_shared<ProbeContent>(), "X", true);
  EXPECT_EQ(moved->GetName(), "X");

  // Refused in turn: a null template, an unnamed template, a target that no child is called, and
  // an empty target name. The template needs a name even though the clone would not keep it.
  EXPECT_EQ(t.root->ReplaceChildWithClone(nullptr, "A", false), nullptr);
  EXPECT_EQ(t.root->ReplaceChildWithClone(Clip::CreateDetached(""), "A", false), nullptr);
  EXPECT_EQ(t.root->ReplaceChildWithClone(tmpl, "missing", false), nullptr);
  EXPECT_EQ(t.root->ReplaceChildWithContent(std::make_shared<ProbeContent>(), "", false), nullptr);
}

TEST(ClipTree, ReplacingWithKeepTransformCopiesTheOldTransform) {
  Tree t;
  t.a->SetPosition(5, 6);
  t.a->SetRotation(0.5f);
  auto probe = std::make_shared<ProbeContent>();
  auto fresh = t.root->ReplaceChildWithContent(probe, "A", true);
  EXPECT_EQ(fresh->GetPosition(), Kit::KitVector2(5, 6));
  EXPECT_EQ(fresh->GetRotation(), 0.5f);
  EXPECT_EQ(fresh->GetContent(), probe);
  // The new content must hear of the kept transform too. Root stands at the origin, so world x
  // equals the local 5.
  ASSERT_FALSE(probe->worlds.empty());
  EXPECT_EQ(probe->worlds.back().m20, 5.0f);
}

TEST(ClipTree, CloneTreeMakesNewChildrenOwnedByTheCopy) {
  auto scene = Kit::Scene::Create();
  auto root = Clip::Create("T", scene);
  root->SetColor(Kit::Color(10, 20, 30, 40));
  root->SetVisible(false);
  root->SetGroupMask(6);
  root->SetPosition(3, 4);
  root->SetTransModifier(std::make_shared<KitTest::FixedModifier>(KitTransform2D()));
  auto c1 = root->AddChild(std::make_shared<ProbeContent>("one"), "c1");
  auto c2 = root->AddChild(std::make_shared<ProbeContent>("two"), "c2");

  // Children, contents and the modifier must be new objects, while the scene is shared. Otherwise
  // a change to the copy would show up in the source.
  auto copy = root->CloneTree();
  ASSERT_EQ(copy->GetChildCount(), 2);
  EXPECT_NE(copy->GetChild(0), c1);
  EXPECT_EQ(copy->GetChild(0)->GetParent(), copy);
  EXPECT_EQ(c1->GetParent(), root);
  EXPECT_NE(copy->GetChild(1)->GetContent(), c2->GetContent());
  EXPECT_EQ(std::dynamic_pointer_cast<ProbeContent>(copy->GetChild(1)->GetContent())->tag, "two");
  EXPECT_NE(copy->GetTransModifier(), root->GetTransModifier());
  EXPECT_NE(copy->GetTransModifier(), nullptr);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetScene(), scene);
  EXPECT_EQ(copy->GetName(), "T");
  EXPECT_FALSE(copy->IsVisible());
  EXPECT_EQ(copy->GetGroupMask(), 6);
  EXPECT_EQ(copy->GetPosition(), Kit::KitVector2(3, 4));
  EXPECT_EQ(copy->GetColor(), root->GetColor());
  // The copy's pointer to itself has to be its own; one carried over from root would lead
  // transform changes to the source.
  EXPECT_EQ(copy->GetTransformPtr(), copy);

  // A clone added under a parent takes the parent's world transform.
  auto parent = Clip::CreateDetached("P");
  parent->SetPosition(100, 0);
  // (100, 0) plus the cloned (3, 4) gives (103, 4). The clone keeps the name T, so a second one is
  // refused.
  auto added = parent->AddChildClone(root);
  EXPECT_EQ(added->GetWorldPosition(), Kit::KitVector2(103, 4));
  EXPECT_EQ(parent->AddChildClone(root), nullptr) << "same name";
  EXPECT_EQ(parent->AddChildClone(nullptr), nullptr);
  auto after = parent->InsertChildCloneAfter(Clip::CreateDetached("none"),
                                             ClipBase::Ptr(Clip::CreateDetached("Z")));
  EXPECT_EQ(parent->GetChild(1), after) << "unknown anchor appends";
}

TEST(ClipTree, ClipWithoutSelfGivesADetachedTransform) {
  // Made without Create or CreateDetached, this clip has no shared owner for a pointer to join.
  // GetTransformPtr therefore returns a different object, so a caller gets something usable but
  // not the clip's own transform.
  Clip bare;
  auto t = bare.GetTransformPtr();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t.get(), static_cast<Kit::TTransform*>(&bare));
}

TEST(ClipTree, ContentsReachedByPathThroughTheScene) {
  auto scene = Kit::Scene::Create();
  scene->mRoot = Clip::Create("_root", scene);
  auto probe = std::make_shared<ProbeContent>();
  // AddChild returns the new child, so Health hangs below HUD. Paths for GetChildClipContent
  // include the root's name, unlike those for FindChild.
  scene->mRoot->AddChild(probe, "HUD")->AddChild(probe, "Health");
  EXPECT_EQ(Kit::GetChildClipContent(scene, "_root.HUD.Health"), probe);
  EXPECT_EQ(Kit::GetChildClipContent(scene, "_root.HUD.Mana"), nullptr);
  EXPECT_EQ(Kit::GetChildClipContent(nullptr, "_root"), nullptr);
}
