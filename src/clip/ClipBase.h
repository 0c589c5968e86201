#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/Color.h"
#include "app/core/KitVector2.h"
#include "clip/transform/TTransform.h"

namespace Kit {

class Graphics;
class Scene;
class TAlphaSource;
class TRenderModifer;
class TTransModifer;

// The interface of a clip: a named transform node with at most one content,
// optional modifiers, two colours, a few flags and an ordered list of child
// clips. `Clip` is its implementation; every clip is held by a shared
// pointer. Operations that answer a clip answer null when there is none.
class ClipBase : public TTransform {
 public:
  using Ptr = std::shared_ptr<ClipBase>;
  using ChildList = std::vector<Ptr>;

  // Drawing and updating.
  virtual void DrawClip(Graphics* g, const KitTransform2D& transform) = 0;
  virtual void DrawAt(Graphics* g, float x, float y) = 0;
  virtual void DrawAt(Graphics* g) = 0;
  virtual void UpdateClip(float dt) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() const = 0;

  // Lookup. Names compare exactly; a dotted path is relative to this clip.
  virtual Ptr FindChild(const char* const* parts, int count) = 0;
  virtual Ptr FindChild(const std::string& path) = 0;
  virtual std::shared_ptr<TRenderable> GetRenderable() const = 0;
  virtual std::shared_ptr<TClipContent> GetContent() const = 0;
  virtual const std::string& GetName() const = 0;
  virtual std::shared_ptr<TTransform> GetTransformPtr() = 0;
  virtual KitVector2 GetPosition() const = 0;
  virtual KitVector2 GetWorldPosition() const = 0;
  virtual std::shared_ptr<Scene> GetScene() const = 0;
  virtual int GetChildCount() const = 0;
  virtual Ptr GetChild(int index) const = 0;
  virtual ChildList& GetChildren() = 0;
  virtual std::shared_ptr<TTransModifer> GetTransModifier() const = 0;
  virtual std::string GetFullPath() const = 0;
  // Own colour times inherited colour.
  virtual Color GetColor() const = 0;
  virtual void SetGroupMask(std::int32_t mask) = 0;
  virtual std::int32_t GetGroupMask() const = 0;

  // Order of the children; a child that is not in the list is left alone.
  virtual void BringToFront(const Ptr& child) = 0;
  virtual void PlaceAbove(const Ptr& child, const Ptr& anchor) = 0;
  virtual void SendToBack(const Ptr& child) = 0;

  // A new content is told the world transform at once.
  virtual void SetContent(const std::shared_ptr<TClipContent>& content) = 0;
  virtual void SetContent(const std::shared_ptr<TRenderable>& renderable) = 0;
  // Refuses this clip and its own descendants.
  virtual void SetParent(const Ptr& parent) = 0;
  virtual Ptr GetParent() const = 0;
  virtual void SetRenderModifier(const std::shared_ptr<TRenderModifer>& modifier) = 0;
  virtual void SetTransModifier(const std::shared_ptr<TTransModifer>& modifier) = 0;
  virtual void SetDrawCenter(bool drawCenter, std::uint32_t centerColor) = 0;
  virtual void SetAlphaSource(const std::weak_ptr<TAlphaSource>& source) = 0;
  // Bakes the modifier's transform into the local transform, after it.
  virtual void ApplyTransModifier() = 0;

  // Adders: a non-empty name that a child already carries is refused.
  virtual Ptr AddChild(const std::shared_ptr<TClipContent>& content, const std::string& name) = 0;
  virtual Ptr AddChildClone(const Ptr& clipTemplate) = 0;
  virtual Ptr AddChild(const std::shared_ptr<TRenderable>& renderable, const std::string& name) = 0;
  virtual Ptr InsertChildCloneAfter(const Ptr& anchor, const Ptr& clipTemplate) = 0;
  virtual Ptr InsertChildAfter(const Ptr& anchor, const std::shared_ptr<TClipContent>& content,
                               const std::string& name) = 0;
  virtual Ptr ReplaceChildWithClone(const Ptr& clipTemplate, const std::string& name,
                                    bool keepTransform) = 0;
  virtual Ptr ReplaceChildWithContent(const std::shared_ptr<TRenderable>& renderable,
                                      const std::string& name, bool keepTransform) = 0;
  virtual bool RemoveChildWithContent(const std::shared_ptr<TRenderable>& renderable) = 0;
  virtual bool RemoveChild(const std::string& name) = 0;
  virtual bool RemoveChild(const Ptr& child) = 0;
  virtual void RemoveAll() = 0;
  // Moves an existing clip here, taking it from its old parent.
  virtual Ptr AddChild(const Ptr& child) = 0;
  virtual bool InsertChildBefore(const Ptr& anchor, const Ptr& child) = 0;
  virtual bool InsertChildAfter(const Ptr& anchor, const Ptr& child) = 0;

  virtual void Move(const KitVector2& delta) = 0;
  virtual void SetPosition(float x, float y) = 0;
  virtual void SetAbsolutePosition(float x, float y) = 0;
  virtual void SetName(const std::string& name) = 0;
  // 0xAARRGGBB.
  virtual void SetColor(std::uint32_t argb) = 0;
  virtual void SetColor(const Color& color) = 0;
  virtual void SetDrawAbsolute(bool on) = 0;
  virtual bool IsDrawAbsolute() const = 0;
  virtual void SetAbsoluteSize(bool on) = 0;
  virtual bool IsAbsoluteSize() const = 0;
  // A deep copy of the subtree, without a parent.
  virtual Ptr CloneTree() = 0;
  virtual void SetBaseTransform(const KitTransform2D& m) = 0;
  virtual bool IsDescendantOf(const ClipBase* clip) const = 0;

  // A shared pointer to any kind of content picks the content forms above,
  // which would otherwise be ambiguous between content and renderable.
  template <class T>
  void SetContent(const std::shared_ptr<T>& content) {
    SetContent(std::static_pointer_cast<TClipContent>(content));
  }
  template <class T>
  Ptr AddChild(const std::shared_ptr<T>& content, const std::string& name) {
    return AddChild(std::static_pointer_cast<TClipContent>(content), name);
  }
  template <class T>
  Ptr InsertChildAfter(const Ptr& anchor, const std::shared_ptr<T>& content,
                       const std::string& name) {
    return InsertChildAfter(anchor, std::static_pointer_cast<TClipContent>(content), name);
  }
};

}  // namespace Kit
