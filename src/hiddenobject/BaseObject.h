#pragma once

#include <memory>
#include <string>

#include "clip/transform/TClipContent.h"
#include "clip/transform/TTransformTree.h"

namespace HGE {
class hgeParticleSystem;
}

namespace Kit {

class ButtonEx;
class ClipBase;
class Scene;
class TakeUseGamesBase;
class cTooltip;

class BaseObject;

// The handle of a scene object: its index in the process-wide table of 256
// objects, -1 for none. Hints, draw delegates and saves refer to objects by
// it, so a deleted object simply stops being found.
struct BaseObjectRef {
  static constexpr int kTableSize = 256;

  int mIndex = -1;

  bool IsValid() const { return Get() != nullptr; }
  // Null for an index outside the table or a free entry.
  BaseObject* Get() const;
};

// From the entry after start (the first one for a negative start), the
// first object of that name; callers walk all objects of one name by
// passing the previous result as the next start.
BaseObjectRef FindObjectIndex(int start, const std::string& name);
BaseObjectRef FindObjectIndex(const std::string& name);

// The common base of every interactive thing of a hidden-object location: a
// clip of a scene whose content is a small draw delegate (so drawing or
// moving the clip draws or moves the object), an invisible button over the
// object that turns mouse input into the virtual calls below, and an entry
// in the object table.
class BaseObject : public TRenderable {
 public:
  // What a clip holds in place of the object: it draws the table entry of
  // its index, so a copy left in another clip draws nothing once the object
  // is gone.
  class BaseRenderDelegate : public TUpdatable {
   public:
    BaseRenderDelegate() = default;
    BaseRenderDelegate(int index, bool followTransform)
        : mIndex(index), mFollowTransform(followTransform) {}

    TClipContent* Clone() override { return new BaseRenderDelegate(mIndex, mFollowTransform); }
    void Draw(Graphics* g, const KitTransform2D& world) override;
    // With mFollowTransform the object takes the clip's world position.
    void SetWorldTransform(const KitTransform2D& world) override;

    int mIndex = -1;
    bool mFollowTransform = false;
  };

  // Made only by loading: no table entry, no scene, nothing attached.
  BaseObject();
  // Takes the lowest free table entry and puts the delegate into the clip
  // at parentPath + "." + name; an empty name becomes "BaseObject%02d" of
  // the index, an empty path "_root".
  BaseObject(const char* name, const char* parentPath, std::weak_ptr<Scene> scene);
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;
  ~BaseObject() override;

  TClipContent* Clone() override = 0;
  // The clip draws the object only while no container draws it.
  void Draw(Graphics* g, const KitTransform2D& world) override;

  virtual bool CreateSizedButton(int width, int height, bool recreate);
  virtual bool CreateImageButton(const std::string& imageName, bool recreate);
  virtual bool CreateButton(bool recreate);
  virtual void SetUseHitMap(bool on);
  // What containers that draw their objects call.
  virtual void DrawDirect(Graphics* g);
  virtual void SetPosition(float x, float y);
  virtual void DrawObject(Graphics* g);
  virtual void OnPress();
  virtual void OnRightPress();
  virtual void OnRelease();
  virtual void OnMouseEnter();
  virtual void OnMouseLeave();

  // Enters a loaded object at its saved mIndex; false when another object
  // holds that entry. An index outside the table enters nothing.
  bool EnterInTable();
  std::shared_ptr<ClipBase> GetClip() const;
  bool AttachRenderDelegate();
  void DetachRenderDelegate();
  std::shared_ptr<ButtonEx> GetButton() const { return mButton; }
  void ReleaseButton();
  std::weak_ptr<Scene> GetScene() const { return mScene; }
  // The object's centre.
  KitVector2 GetWorldPosition() const { return mTransform->GetWorldPosition(); }
  // The button mWidth by mHeight, centred on the object.
  void UpdateButtonRect();
  void SetHitMapImage(const std::string& name);
  void SetHint(const std::string& text) { mHint = text; }
  void SetContext(const std::string& text) { mContext = text; }
  // Through the game at the object's centre; empty without an id or a game.
  std::shared_ptr<HGE::hgeParticleSystem> SpawnParticle(const std::string& resourceId, bool keep);

  // Registered as "BaseObject::mSetActive".
  void mSetActive(bool active);
  void SetBlocked(bool blocked);
  void SetMouseTransparent(bool transparent);

  TakeUseGamesBase* mGame = nullptr;
  int mWidth = 1;
  int mHeight = 1;
  int mHintArg = -1;
  std::string mHint;
  std::string mContext;
  cTooltip* mHoverPopup = nullptr;
  float mHoverTime = 5.0f;
  float mAuxValue = 0.8f;
  std::shared_ptr<TTransformTree> mTransform = std::make_shared<TTransformTree>();
  bool mDrawnByContainer = true;
  bool mAuxFlag = false;
  std::weak_ptr<BaseObject> mSelf;
  bool mEnabled = true;
  bool mPressed = false;
  bool mHovered = false;
  bool mMouseEnabled = true;
  bool mUnblocked = true;
  bool mActive = true;
  bool mUseHitMap = false;
  bool mGlimmering = false;
  std::string mName;
  std::string mParentPath;
  std::shared_ptr<BaseRenderDelegate> mRenderDelegate;
  int mIndex = -1;
  std::shared_ptr<ButtonEx> mButton;
  std::weak_ptr<Scene> mScene;

 protected:
  // The button takes input exactly while the object is unblocked,
  // mouse-enabled and active.
  void UpdateButtonEnabled();
  // Moves the button so that it is centred on (x, y), with integer halves.
  void CentreButtonOn(float x, float y);
  void BindButtonCallbacks();
};

}  // namespace Kit
