#pragma once

#include "hotel/building/TRequest.h"

// A request that can be seen: a visible flag with show and hide callbacks,
// and two switches that show it when it starts and hide it, before its
// complete or cancel callback, when it ends. It draws nothing itself; its
// maker binds the callbacks to what puts the request plate up and takes it
// down.
class TVisualRequest : public TRequest {
 public:
  ~TVisualRequest() override;

  // The request's set-up, then not visible and not shown on start.
  bool Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& game,
            const std::shared_ptr<TCustomer>& requester, const std::shared_ptr<TItem>& item,
            float delay) override;

  // Fires the show or hide callback only when the value changes.
  virtual void SetVisible(bool visible);
  virtual bool IsVisible() const { return mbVisible; }
  virtual void SetShowOnStart(bool show) { mbShowOnStart = show; }
  virtual bool GetShowOnStart() const { return mbShowOnStart; }
  virtual void SetHideOnEnd(bool hide) { mbHideOnEnd = hide; }
  virtual bool GetHideOnEnd() const { return mbHideOnEnd; }
  virtual void SetOnShow(RequestCallback f) { mOnShow = std::move(f); }
  virtual RequestCallback GetOnShow() const { return mOnShow; }
  virtual void SetOnHide(RequestCallback f) { mOnHide = std::move(f); }
  virtual RequestCallback GetOnHide() const { return mOnHide; }

 protected:
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void FireShow();
  virtual void FireHide();

  void FireStart() override;
  void FireComplete() override;
  void FireCancel() override;

  bool mbVisible = false;
  bool mbShowOnStart = false;
  bool mbHideOnEnd = false;
  RequestCallback mOnShow;
  RequestCallback mOnHide;
};
