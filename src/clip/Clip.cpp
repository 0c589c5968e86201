/*
 * Keeps a tree of named clips, each with an ordered child list, optional content and a link to its
 * parent. Lookups go through an index of names beside the list, mChildrenByName for named children
 * and a plain count for unnamed ones, so code that adds, removes or renames a child must update
 * both. Adding runs through Adopt, which sets parent and base transform, and then the list and the
 * index; removing clears the parent link first. CloneTree makes a shallow copy and then replaces
 * each shared part with its own.
 */
#include "clip/Clip.h"

#include <algorithm>
#include <iterator>

#include "clip/ClipPath.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "clip/TRenderModifer.h"
#include "clip/TTransModifer.h"

namespace Kit {

std::shared_ptr<Clip> Clip::Create(const std::string& name, const std::shared_ptr<Scene>& scene) {
  std::shared_ptr<Clip> clip(new Clip(name));
  clip->mScene = scene;
  // Adopt passes Self() to children as their parent, so the clip must know its own shared pointer
  // before it takes any.
  clip->mSelf = clip;
  return clip;
}

std::shared_ptr<Clip> Clip::CreateDetached(const std::string& name) {
  return Create(name, nullptr);
}

// A shallow copy: it still shares content, modifiers and children with the other clip, and mSelf
// still names that clip. CloneTree must put all of this right before the copy is used or
// destroyed, since RemoveAll in the destructor would cut the original's children from their
// parent.
Clip::Clip(const Clip& other)
    : ClipBase(other),
      mName(other.mName),
      mContent(other.mContent),
      mTransModifier(other.mTransModifier),
      mRenderModifier(other.mRenderModifier),
      mAlphaSource(other.mAlphaSource),
      mInheritedColor(other.mInheritedColor),
      mColor(other.mColor),
      mParent(other.mParent),
      mScene(other.mScene),
      mSelf(other.mSelf),
      mChildren(other.mChildren),
      mChildrenByName(other.mChildrenByName),
      mUnnamedChildren(other.mUnnamedChildren),
      mVisible(other.mVisible),
      mDrawCenter(other.mDrawCenter),
      mCenterColor(other.mCenterColor),
      mGroupMask(other.mGroupMask),
      mDrawAbsolute(other.mDrawAbsolute),
      mAbsoluteSize(other.mAbsoluteSize) {}

Clip::~Clip() { RemoveAll(); }

// --- lookup -----------------------------------------------------------------

int Clip::FindChildIndex(const std::string& name) const {
  // The index answers a miss without walking the list.
  if (name.empty() ? mUnnamedChildren == 0 : mChildrenByName.find(name) == mChildrenByName.end()) {
    return -1;
  }
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    if (mChildren[i]->GetName() == name) return static_cast<int>(i);
  }
  return -1;
}

ClipBase::Ptr Clip::FindChildNamed(const std::string& name) const {
  if (!name.empty()) {
    const auto [first, last] = mChildrenByName.equal_range(name);
    if (first == last) return nullptr;
    // A single match comes straight from the index. SetName does not check for duplicates, so
    // siblings can share a name; then the list is searched and the first in child order wins.
    if (std::next(first) == last) return first->second;
  }
  const int i = FindChildIndex(name);
  return i < 0 ? nullptr : mChildren[i];
}

ClipBase::Ptr Clip::FindChild(const char* const* parts, int count) {
  if (count < 1 || !parts || !parts[0]) return nullptr;
  const Ptr child = FindChildNamed(parts[0]);
  if (!child || count == 1) return child;
  // Each level uses up one part: for A, B, C this clip finds A and hands it the remaining two.
  return child->FindChild(parts + 1, count - 1);
}

ClipBase::Ptr Clip::FindChild(const std::string& path) {
  if (path.empty()) return nullptr;
  const char* const* parts = nullptr;
  const int count = SplitClipPath(path, parts);
  return FindChild(parts, count);
}

std::shared_ptr<TRenderable> Clip::GetRenderable() const {
  return std::dynamic_pointer_cast<TRenderable>(mContent);
}

std::shared_ptr<TTransform> Clip::GetTransformPtr() {
  if (const Ptr self = Self()) return self;
  // Without a self pointer the caller gets a fresh transform, and changes to it do not reach this
  // clip.
  return std::make_shared<TTransform>();
}

ClipBase::Ptr Clip::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return mChildren[index];
}

std::string Clip::GetFullPath() const {
  if (const Ptr parent = GetParent()) return parent->GetFullPath() + "." + mName;
  return mName;
}

bool Clip::IsDescendantOf(const ClipBase* clip) const {
  // A clip counts as its own descendant, which lets SetParent refuse the clip itself along with
  // everything below it.
  if (clip == this) return true;
  const Ptr parent = GetParent();
  return parent && parent->IsDescendantOf(clip);
}

// --- the index of names -----------------------------------------------------

void Clip::IndexChild(const Ptr& child) {
  if (child->GetName().empty()) {
    ++mUnnamedChildren;
  } else {
    mChildrenByName.emplace(child->GetName(), child);
  }
}

// Call this while the child still has the name it was indexed under; a clip renamed in its
// parent's list goes through ReindexRenamedChild instead.
void Clip::UnindexChild(const ClipBase& child) {
  if (child.GetName().empty()) {
    --mUnnamedChildren;
    return;
  }
  const auto [first, last] = mChildrenByName.equal_range(child.GetName());
  for (auto it = first; it != last; ++it) {
    // Siblings may share the name, so the entry is matched by pointer.
    if (it->second.get() == &child) {
      mChildrenByName.erase(it);
      return;
    }
  }
}

void Clip::RebuildChildIndex() {
  mChildrenByName.clear();
  mUnnamedChildren = 0;
  for (const Ptr& child : mChildren) IndexChild(child);
}

// Runs after the child has taken its new name: oldName finds the stale entry, and IndexChild files
// the child under the name it has now.
void Clip::ReindexRenamedChild(const ClipBase& child, const std::string& oldName) {
  // The parent link alone does not put a clip in the list: only a child
  // that is there moves in the index.
  const int i = IndexOf(&child);
  if (i < 0) return;
  if (oldName.empty()) {
    --mUnnamedChildren;
  } else {
    const auto [first, last] = mChildrenByName.equal_range(oldName);
    for (auto it = first; it != last; ++it) {
      if (it->second.get() == &child) {
        mChildrenByName.erase(it);
        break;
      }
    }
  }
  IndexChild(mChildren[i]);
}

// --- simple setters ---------------------------------------------------------

void Clip::SetName(const std::string& name) {
  if (name == mName) return;
  const std::string oldName = std::move(mName);
  mName = name;
  if (const auto parent = std::dynamic_pointer_cast<Clip>(GetParent())) {
    parent->ReindexRenamedChild(*this, oldName);
  }
}

void Clip::SetContent(const std::shared_ptr<TClipContent>& content) {
  mContent = content;
  // Content keeps its own world transform, so it gets the current one as soon as it is attached.
  if (mContent) mContent->SetWorldTransform(GetWorldMatrix());
}

void Clip::SetContent(const std::shared_ptr<TRenderable>& renderable) {
  // The cast picks the TClipContent overload; without it this method would call itself forever.
  SetContent(std::static_pointer_cast<TClipContent>(renderable));
}

void Clip::SetParent(const Ptr& parent) {
  // A parent from the clip's own subtree would close a loop, and GetFullPath and IsDescendantOf
  // would then recurse without end. The refusal is silent and keeps the old link.
  if (parent && parent->IsDescendantOf(this)) return;
  // Sets the link alone; the callers look after the child lists of both parents.
  mParent = parent;
}

void Clip::SetDrawCenter(bool drawCenter, std::uint32_t centerColor) {
  mDrawCenter = drawCenter;
  mCenterColor = centerColor;
}

// --- order of children ------------------------------------------------------

int Clip::IndexOf(const ClipBase* child) const {
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    if (mChildren[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

// The front is the end of the list. The name index holds no positions, so reordering leaves it
// untouched.
void Clip::BringToFront(const Ptr& child) {
  const int i = IndexOf(child.get());
  if (i < 0) return;
  mChildren.erase(mChildren.begin() + i);
  mChildren.push_back(child);
}

void Clip::SendToBack(const Ptr& child) {
  const int i = IndexOf(child.get());
  if (i < 0) return;
  mChildren.erase(mChildren.begin() + i);
  mChildren.insert(mChildren.begin(), child);
}

void Clip::PlaceAbove(const Ptr& child, const Ptr& anchor) {
  const int i = IndexOf(child.get());
  if (i < 0) return;
  // The argument may refer to an element of mChildren itself, which the erase would shift or
  // destroy.
  const Ptr kept = child;
  mChildren.erase(mChildren.begin() + i);
  // Looked up after the erase, so the index fits the shortened list. Placing A above C in A B C D
  // leaves B C D, finds C at 1 and inserts at 2: B C A D. An anchor that is not found, or is the
  // child itself, sends the child to the end.
  const int a = IndexOf(anchor.get());
  if (a < 0) {
    mChildren.push_back(kept);
  } else {
    mChildren.insert(mChildren.begin() + a + 1, kept);
  }
}

// --- adding -----------------------------------------------------------------

bool Clip::HasChildNamed(const std::string& name) const {
  return name.empty() ? mUnnamedChildren > 0 : mChildrenByName.find(name) != mChildrenByName.end();
}

ClipBase::Ptr Clip::NewChild(const std::string& name) { return Create(name, GetScene()); }

// Does not touch the child list or the index; callers do that next. Content comes last because
// SetContent passes on the child's world matrix, which needs the base transform first.
void Clip::Adopt(const Ptr& child, const std::shared_ptr<TClipContent>& content) {
  child->SetParent(Self());
  child->SetBaseTransform(GetWorldMatrix());
  if (content) child->SetContent(content);
}

ClipBase::Ptr Clip::AddChild(const std::shared_ptr<TClipContent>& content,
                             const std::string& name) {
  // A taken name is refused before anything is created, but unnamed children may be added in any
  // number.
  if (!name.empty() && HasChildNamed(name)) return nullptr;
  const Ptr child = NewChild(name);
  Adopt(child, content);
  mChildren.push_back(child);
  IndexChild(child);
  return child;
}

ClipBase::Ptr Clip::AddChild(const std::shared_ptr<TRenderable>& renderable,
                             const std::string& name) {
  return AddChild(std::static_pointer_cast<TClipContent>(renderable), name);
}

ClipBase::Ptr Clip::AddChildClone(const Ptr& clipTemplate) {
  if (!clipTemplate) return nullptr;
  // The clone keeps its template's name, so a named template can be added once until that child is
  // renamed or removed.
  if (!clipTemplate->GetName().empty() && HasChildNamed(clipTemplate->GetName())) return nullptr;
  const Ptr child = clipTemplate->CloneTree();
  Adopt(child, nullptr);
  mChildren.push_back(child);
  IndexChild(child);
  return child;
}

ClipBase::Ptr Clip::InsertChildCloneAfter(const Ptr& anchor, const Ptr& clipTemplate) {
  if (!clipTemplate) return nullptr;
  if (!clipTemplate->GetName().empty() && HasChildNamed(clipTemplate->GetName())) return nullptr;
  const Ptr child = clipTemplate->CloneTree();
  Adopt(child, nullptr);
  const int a = IndexOf(anchor.get());
  // With children A B C and anchor A the clone lands at index 1: A X B C. An unknown anchor means
  // the end of the list.
  mChildren.insert(a < 0 ? mChildren.end() : mChildren.begin() + a + 1, child);
  IndexChild(child);
  return child;
}

ClipBase::Ptr Clip::InsertChildAfter(const Ptr& anchor,
                                     const std::shared_ptr<TClipContent>& content,
                                     const std::string& name) {
  if (!name.empty() && HasChildNamed(name)) return nullptr;
  const Ptr child = NewChild(name);
  Adopt(child, content);
  const int a = IndexOf(anchor.get());
  mChildren.insert(a < 0 ? mChildren.end() : mChildren.begin() + a + 1, child);
  IndexChild(child);
  return child;
}

ClipBase::Ptr Clip::AddChild(const Ptr& child) {
  if (!child) return nullptr;
  if (!child->GetName().empty() && HasChildNamed(child->GetName())) return nullptr;
  // Must come before Adopt, since RemoveChild clears the parent link that Adopt sets. An unnamed
  // child of this same clip passes the name check and so moves to the end.
  if (const Ptr old = child->GetParent()) old->RemoveChild(child);
  Adopt(child, nullptr);
  mChildren.push_back(child);
  IndexChild(child);
  return child;
}

bool Clip::InsertExisting(const Ptr& anchor, const Ptr& child, int offset) {
  // The name check also refuses a child of this clip, so taking it from its
  // old parent never moves the anchor.
  if (!child || HasChildNamed(child->GetName())) return false;
  // A missing anchor fails here, before the child leaves its old parent, so a refused call changes
  // nothing.
  const int a = IndexOf(anchor.get());
  if (a < 0) return false;
  if (const Ptr old = child->GetParent()) old->RemoveChild(child);
  Adopt(child, nullptr);
  // Offset 0 takes the anchor's place and pushes it back; offset 1 lands just behind it, so an
  // anchor at 2 puts the child at 3.
  mChildren.insert(mChildren.begin() + a + offset, child);
  IndexChild(child);
  return true;
}

bool Clip::InsertChildBefore(const Ptr& anchor, const Ptr& child) {
  return InsertExisting(anchor, child, 0);
}

bool Clip::InsertChildAfter(const Ptr& anchor, const Ptr& child) {
  return InsertExisting(anchor, child, 1);
}

// --- replacing and removing -------------------------------------------------

ClipBase::Ptr Clip::ReplaceChildAt(int index, const Ptr& replacement, bool keepTransform,
                                   const std::shared_ptr<TClipContent>& content) {
  // The index is not checked here and must come from a successful search. Holding the old child
  // keeps it alive after its slot is overwritten below.
  const Ptr old = mChildren[index];
  replacement->SetParent(Self());
  replacement->SetBaseTransform(GetWorldMatrix());
  // Copies the transform part alone, not name, children or content. It replaces the base set just
  // above as well, so OnTransformChanged follows, and content is attached after that to receive
  // the final matrix.
  if (keepTransform) static_cast<TTransform&>(*replacement) = static_cast<const TTransform&>(*old);
  replacement->OnTransformChanged();
  if (content) replacement->SetContent(content);
  old->SetParent(nullptr);
  UnindexChild(*old);
  mChildren[index] = replacement;
  IndexChild(replacement);
  return replacement;
}

ClipBase::Ptr Clip::ReplaceChildWithClone(const Ptr& clipTemplate, const std::string& name,
                                          bool keepTransform) {
  if (!clipTemplate || clipTemplate->GetName().empty()) return nullptr;
  const int i = FindChildIndex(name);
  if (i < 0) return nullptr;
  const Ptr clone = clipTemplate->CloneTree();
  // Renamed while it has no parent, so no index is involved; ReplaceChildAt then files it under
  // the name of the child it replaces.
  clone->SetName(name);
  return ReplaceChildAt(i, clone, keepTransform, nullptr);
}

ClipBase::Ptr Clip::ReplaceChildWithContent(const std::shared_ptr<TRenderable>& renderable,
                                            const std::string& name, bool keepTransform) {
  if (name.empty()) return nullptr;
  const int i = FindChildIndex(name);
  if (i < 0) return nullptr;
  return ReplaceChildAt(i, NewChild(name), keepTransform, renderable);
}

bool Clip::RemoveChildWithContent(const std::shared_ptr<TRenderable>& renderable) {
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    // Removes the first match alone. A null renderable matches the first child that has no
    // renderable content.
    if (mChildren[i]->GetRenderable() == renderable) {
      const Ptr child = mChildren[i];
      child->SetParent(nullptr);
      UnindexChild(*child);
      mChildren.erase(mChildren.begin() + i);
      return true;
    }
  }
  return false;
}

bool Clip::RemoveChild(const std::string& name) {
  if (name.empty()) return false;
  const int i = FindChildIndex(name);
  if (i < 0) return false;
  const Ptr child = mChildren[i];
  child->SetParent(nullptr);
  // Needs the child's name, so it comes while the local pointer still holds the child; the erase
  // may drop the list's last reference.
  UnindexChild(*child);
  mChildren.erase(mChildren.begin() + i);
  return true;
}

bool Clip::RemoveChild(const Ptr& child) {
  // Matches by identity among direct children, so unnamed clips and namesakes can be removed too.
  const int i = IndexOf(child.get());
  if (i < 0) return false;
  const Ptr kept = mChildren[i];
  kept->SetParent(nullptr);
  UnindexChild(*kept);
  mChildren.erase(mChildren.begin() + i);
  return true;
}

void Clip::RemoveAll() {
  // The list is emptied before the children are told, and the local copy keeps them alive
  // meanwhile. A child that is also held elsewhere lives on without a parent.
  const ChildList children = std::move(mChildren);
  mChildren.clear();
  mChildrenByName.clear();
  mUnnamedChildren = 0;
  for (const Ptr& child : children) child->SetParent(nullptr);
  mContent.reset();
}

// --- cloning ----------------------------------------------------------------

ClipBase::Ptr Clip::CloneTree() {
  std::shared_ptr<Clip> copy(new Clip(*this));
  copy->mSelf = copy;
  // The copy belongs to no parent until one adopts it, but it keeps the template's scene.
  copy->mParent.reset();
  if (mTransModifier) copy->mTransModifier.reset(mTransModifier->Clone());
  if (mRenderModifier) copy->mRenderModifier.reset(mRenderModifier->Clone());
  copy->mContent.reset();
  if (mContent) copy->SetContent(std::shared_ptr<TClipContent>(mContent->Clone()));
  // An animation copied with the clip that owns it drives the copy, not
  // the template it was copied from.
  if (const auto animation = std::dynamic_pointer_cast<TTimeAnimation>(copy->mContent)) {
    // An animation that drives some other clip keeps that owner.
    if (animation->GetOwner().get() == this) animation->SetOwner(copy);
  }
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    // The copied list still points at the template's children, so each slot gets its own clone, in
    // the same order.
    copy->mChildren[i] = mChildren[i]->CloneTree();
    copy->mChildren[i]->SetParent(copy);
  }
  // The copied index still leads to the template's children and must be built anew from the cloned
  // list.
  copy->RebuildChildIndex();
  return copy;
}

void Clip::MoveToScene(const std::shared_ptr<Scene>& scene) {
  // Walks the subtree with its own stack instead of recursion, so deep trees do not use up the
  // call stack. Children that are not a Clip are skipped together with what lies below them.
  std::vector<Clip*> pending{this};
  while (!pending.empty()) {
    Clip* const clip = pending.back();
    pending.pop_back();
    clip->mScene = scene;
    for (const Ptr& child : clip->mChildren) {
      if (auto* const below = dynamic_cast<Clip*>(child.get())) pending.push_back(below);
    }
  }
}

std::shared_ptr<TClipContent> GetChildClipContent(const std::shared_ptr<Scene>& scene,
                                                  const std::string& path) {
  if (!scene) return nullptr;
  const ClipBase::Ptr clip = scene->GetClip(path);
  // Null can mean no scene, no clip at the path, or a clip without content.
  return clip ? clip->GetContent() : nullptr;
}

}  // namespace Kit
