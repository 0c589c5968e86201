#pragma once

namespace Kit {

class ClipBase;
class Graphics;

// A hook around the drawing of one clip: called before its content is drawn
// and again after its children are drawn.
class TRenderModifer {
 public:
  TRenderModifer() = default;
  TRenderModifer(const TRenderModifer&) = default;
  TRenderModifer& operator=(const TRenderModifer&) = default;
  virtual ~TRenderModifer() = default;

  virtual void BeforeDraw(ClipBase& clip, Graphics& g) = 0;
  virtual void AfterDraw(ClipBase& clip, Graphics& g) = 0;
  // A new copy for a cloned clip, which the caller wraps in a shared pointer.
  virtual TRenderModifer* Clone() const = 0;
};

}  // namespace Kit
