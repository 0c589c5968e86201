// The traversals of a clip tree (draw and update) and the two hand-downs
// that keep it consistent between frames: the world transform and the
// colour.
#include "clip/Clip.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "clip/Scene.h"
#include "clip/TAlphaSource.h"
#include "clip/TRenderModifer.h"
#include "clip/TTransModifer.h"
#include "graphics/GuiGraphics.h"

namespace Kit {

bool Clip::PassesGroupTest() const {
  const std::shared_ptr<Scene> scene = mScene.lock();
  return !scene || (scene->mGroupMask & GetGroupMask()) != 0;
}

void Clip::FollowAlphaSource() {
  const std::shared_ptr<TAlphaSource> source = mAlphaSource.lock();
  if (!source) return;
  const float alpha = source->GetAlpha();
  if (alpha == static_cast<float>(mInheritedColor.mAlpha / 255.0)) return;
  mInheritedColor.mAlpha = static_cast<int>(alpha * 255.0f);
  SetInheritedColor(mInheritedColor);
}

KitTransform2D Clip::ModifiedWorldTransform() {
  if (!mTransModifier) return GetWorldMatrix();
  const KitTransform2D local = mMyTransform;
  // The modifier acts first, in the clip's own space; the content and the
  // children are handed the modified transform, and the local transform is
  // then put back without telling anyone.
  SetMyTransform(mTransModifier->GetTransform() * local);
  const KitTransform2D world = GetWorldMatrix();
  mMyTransform = local;
  return world;
}

void Clip::DrawClip(Graphics* g, const KitTransform2D& transform) {
  if (!mVisible || !PassesGroupTest()) return;
  FollowAlphaSource();
  const KitTransform2D final = ModifiedWorldTransform() * transform;
  // The GUI context stays alive as the process-wide one.
  Graphics* context = g;
  if (mDrawAbsolute && g) context = GetGuiGraphics(*g).get();
  if (mRenderModifier && context) mRenderModifier->BeforeDraw(*this, *context);
  if (mContent) mContent->Draw(context, final);
  // A draw may add or remove clips; the copy keeps the walk valid.
  const ChildList children = mChildren;
  for (const Ptr& child : children) child->DrawClip(context, transform);
  if (mRenderModifier && context) mRenderModifier->AfterDraw(*this, *context);
}

void Clip::DrawAt(Graphics* g, float x, float y) {
  KitTransform2D t;
  t.Translate(x, y);
  DrawClip(g, t);
}

void Clip::UpdateClip(float dt) {
  if (!PassesGroupTest()) return;
  // Contents and callbacks may edit the tree; hold on to what is updated.
  const std::shared_ptr<TClipContent> content = mContent;
  if (content) content->Update(dt);
  const ChildList children = mChildren;
  for (const Ptr& child : children) child->UpdateClip(dt);
  if (const std::shared_ptr<TTransModifer> modifier = mTransModifier) modifier->Update(dt);
  if (mAbsoluteSize) {
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const KitTransform2D* view = zoom ? zoom->GetTransform() : nullptr;
    if (view) SetScale(view->mScaleX, view->mScaleX);
  }
}

void Clip::OnTransformChanged() {
  const KitTransform2D world = GetWorldMatrix();
  if (const std::shared_ptr<TClipContent> content = mContent) content->SetWorldTransform(world);
  if (mbHandDownHeld) return;
  // Indexed, each child held while it runs, so a change of the list from
  // below never leaves the walk on a freed element.
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    const Ptr child = mChildren[i];
    child->SetBaseTransform(world);
  }
}

void Clip::SetColor(const Color& color) {
  mColor = color;
  const Color combined = mColor * mInheritedColor;
  for (std::size_t i = 0; i < mChildren.size() && !mbHandDownHeld; ++i) {
    const Ptr child = mChildren[i];
    child->SetInheritedColor(combined);
  }
  if (const std::shared_ptr<TClipContent> content = mContent) content->SetInheritedColor(combined);
}

void Clip::SetInheritedColor(const Color& color) {
  mInheritedColor = color;
  SetColor(mColor);
}

void Clip::ApplyTransModifier() {
  if (!mTransModifier) return;
  SetMyTransform(mMyTransform * mTransModifier->GetTransform());
}

}  // namespace Kit
