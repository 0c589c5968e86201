#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "clip/ClipBase.h"

namespace Kit {

class TAlphaSource;

// A node of a clip tree. A parent owns its children; a child refers to its
// parent, its scene and itself through weak pointers only. A clip is made by
// Create or CloneTree and always lives in a shared pointer.
class Clip : public ClipBase {
 public:
  static std::shared_ptr<Clip> Create(const std::string& name, const std::shared_ptr<Scene>& scene);
  static std::shared_ptr<Clip> CreateDetached(const std::string& name);

  Clip() = default;
  // Copies every field as it stands (children as shared pointers, mSelf
  // included); CloneTree corrects the copy at once.
  Clip(const Clip& other);
  Clip& operator=(const Clip&) = delete;
  ~Clip() override;

  using ClipBase::AddChild;
  using ClipBase::InsertChildAfter;
  using ClipBase::SetContent;

  TClipContent* Clone() override { return nullptr; }
  void SetInheritedColor(const Color& color) override;
  void OnTransformChanged() override;

  void DrawClip(Graphics* g, const KitTransform2D& transform) override;
  void DrawAt(Graphics* g, float x, float y) override;
  void DrawAt(Graphics* g) override { DrawAt(g, 0.0f, 0.0f); }
  void UpdateClip(float dt) override;
  void SetVisible(bool visible) override { mVisible = visible; }
  void Show(bool visible) override { SetVisible(visible); }
  bool IsVisible() const override { return mVisible; }

  Ptr FindChild(const char* const* parts, int count) override;
  Ptr FindChild(const std::string& path) override;
  std::shared_ptr<TRenderable> GetRenderable() const override;
  std::shared_ptr<TClipContent> GetContent() const override { return mContent; }
  const std::string& GetName() const override { return mName; }
  std::shared_ptr<TTransform> GetTransformPtr() override;
  KitVector2 GetPosition() const override { return m_translation; }
  KitVector2 GetWorldPosition() const override { return TTransform::GetWorldPosition(); }
  std::shared_ptr<Scene> GetScene() const override { return mScene.lock(); }
  int GetChildCount() const override { return static_cast<int>(mChildren.size()); }
  Ptr GetChild(int index) const override;
  // The list itself; callers read or copy it. Its edits go through the
  // operations below, which keep the index of names beside it.
  ChildList& GetChildren() override { return mChildren; }
  std::shared_ptr<TTransModifer> GetTransModifier() const override { return mTransModifier; }
  std::string GetFullPath() const override;
  Color GetColor() const override { return mColor * mInheritedColor; }
  void SetGroupMask(std::int32_t mask) override { mGroupMask = mask; }
  std::int32_t GetGroupMask() const override { return mGroupMask; }

  void BringToFront(const Ptr& child) override;
  void PlaceAbove(const Ptr& child, const Ptr& anchor) override;
  void SendToBack(const Ptr& child) override;

  void SetContent(const std::shared_ptr<TClipContent>& content) override;
  void SetContent(const std::shared_ptr<TRenderable>& renderable) override;
  void SetParent(const Ptr& parent) override;
  Ptr GetParent() const override { return mParent.lock(); }
  void SetRenderModifier(const std::shared_ptr<TRenderModifer>& modifier) override {
    mRenderModifier = modifier;
  }
  void SetTransModifier(const std::shared_ptr<TTransModifer>& modifier) override {
    mTransModifier = modifier;
  }
  void SetDrawCenter(bool drawCenter, std::uint32_t centerColor) override;
  void SetAlphaSource(const std::weak_ptr<TAlphaSource>& source) override { mAlphaSource = source; }
  void ApplyTransModifier() override;

  Ptr AddChild(const std::shared_ptr<TClipContent>& content, const std::string& name) override;
  Ptr AddChildClone(const Ptr& clipTemplate) override;
  Ptr AddChild(const std::shared_ptr<TRenderable>& renderable, const std::string& name) override;
  Ptr InsertChildCloneAfter(const Ptr& anchor, const Ptr& clipTemplate) override;
  Ptr InsertChildAfter(const Ptr& anchor, const std::shared_ptr<TClipContent>& content,
                       const std::string& name) override;
  Ptr ReplaceChildWithClone(const Ptr& clipTemplate, const std::string& name,
                            bool keepTransform) override;
  Ptr ReplaceChildWithContent(const std::shared_ptr<TRenderable>& renderable,
                              const std::string& name, bool keepTransform) override;
  bool RemoveChildWithContent(const std::shared_ptr<TRenderable>& renderable) override;
  bool RemoveChild(const std::string& name) override;
  bool RemoveChild(const Ptr& child) override;
  void RemoveAll() override;
  Ptr AddChild(const Ptr& child) override;
  bool InsertChildBefore(const Ptr& anchor, const Ptr& child) override;
  bool InsertChildAfter(const Ptr& anchor, const Ptr& child) override;

  void Move(const KitVector2& delta) override { TTransform::Move(delta); }
  void SetPosition(float x, float y) override { TTransform::SetPosition(x, y); }
  void SetAbsolutePosition(float x, float y) override {
    TTransform::mTTransformSetTranslationAbsolute(x, y);
  }
  // A child renamed in its parent's list is found under its new name.
  void SetName(const std::string& name) override;
  void SetColor(std::uint32_t argb) override { SetColor(Color(argb)); }
  void SetColor(const Color& color) override;
  void SetDrawAbsolute(bool on) override { mDrawAbsolute = on; }
  bool IsDrawAbsolute() const override { return mDrawAbsolute; }
  void SetAbsoluteSize(bool on) override { mAbsoluteSize = on; }
  bool IsAbsoluteSize() const override { return mAbsoluteSize; }
  Ptr CloneTree() override;
  void SetBaseTransform(const KitTransform2D& m) override { TTransform::SetBaseTransform(m); }
  bool IsDescendantOf(const ClipBase* clip) const override;

  // Index of the first child named exactly so, or -1.
  int FindChildIndex(const std::string& name) const;

  // While held, a change of this clip's transform or colour reaches its
  // content but not its children. The scene loader holds a clip that an
  // outer clip element will hand its transform and colour down through
  // anyway, so a deep nest of clips is handed down once, not once per level.
  void HoldHandDown(bool held) { mbHandDownHeld = held; }
  // This clip and every clip below it belong to that scene from now on:
  // they take its group mask, and lookups through their scene find the
  // tree they now stand in.
  void MoveToScene(const std::shared_ptr<Scene>& scene);

 private:
  explicit Clip(const std::string& name) : mName(name) {}

  // Whether the scene's group mask lets this clip take part.
  bool PassesGroupTest() const;
  void FollowAlphaSource();
  // The modified world transform, handed down as a side effect.
  KitTransform2D ModifiedWorldTransform();
  // Steps 3 to 5 of every adder: parent, base transform, content.
  void Adopt(const Ptr& child, const std::shared_ptr<TClipContent>& content);
  bool HasChildNamed(const std::string& name) const;
  // The first child named exactly so, or null.
  Ptr FindChildNamed(const std::string& name) const;
  // Keep the index of names in step with mChildren.
  void IndexChild(const Ptr& child);
  void UnindexChild(const ClipBase& child);
  void RebuildChildIndex();
  void ReindexRenamedChild(const ClipBase& child, const std::string& oldName);
  int IndexOf(const ClipBase* child) const;
  Ptr Self() const { return mSelf.lock(); }
  Ptr NewChild(const std::string& name);
  Ptr ReplaceChildAt(int index, const Ptr& replacement, bool keepTransform,
                     const std::shared_ptr<TClipContent>& content);
  bool InsertExisting(const Ptr& anchor, const Ptr& child, int offset);

  std::string mName;
  std::shared_ptr<TClipContent> mContent;
  std::shared_ptr<TTransModifer> mTransModifier;
  std::shared_ptr<TRenderModifer> mRenderModifier;
  std::weak_ptr<TAlphaSource> mAlphaSource;
  Color mInheritedColor{255, 255, 255, 255};
  Color mColor{255, 255, 255, 255};
  std::weak_ptr<ClipBase> mParent;
  std::weak_ptr<Scene> mScene;
  std::weak_ptr<Clip> mSelf;
  ChildList mChildren;
  // The named children by name, and the count of unnamed ones: the adders'
  // name check and lookups by name take the same time however many
  // children a clip has. Several entries of one name arise only when a
  // child is renamed.
  std::unordered_multimap<std::string, Ptr> mChildrenByName;
  std::size_t mUnnamedChildren = 0;
  bool mbHandDownHeld = false;
  bool mVisible = true;
  bool mDrawCenter = false;
  std::uint32_t mCenterColor = 0xff000000u;
  std::int32_t mGroupMask = -1;
  bool mDrawAbsolute = false;
  bool mAbsoluteSize = false;
};

// The content of the clip at a dotted path of the scene, or null.
std::shared_ptr<TClipContent> GetChildClipContent(const std::shared_ptr<Scene>& scene,
                                                  const std::string& path);

}  // namespace Kit
