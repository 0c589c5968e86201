#pragma once

#include "app/core/IZoomManager.h"

namespace KitTest {

// A zoom manager for tests of the layers below the application: window,
// world and canvas coordinates are one and the same 1024 by 768 space, with
// no zoom and no transform, and the test places the mouse. The application's
// own zoom manager is tested with the app.
class MouseZoom : public Kit::IZoomManager {
 public:
  void ResetView() override {}
  void Shutdown() override {}
  Kit::ZoomGameSize GetGameSize() const override { return {1024, 768}; }
  Kit::ZoomView GetDefaultView() const override { return {kScreen, kScreen}; }
  void Init(int, int) override {}
  void SetWindowSize(int, int, bool) override {}
  void SetView(const Kit::ZoomView&) override {}
  void SetZoom(double) override {}
  Kit::KitVector2 SetCenter(float x, float y) override { return {x, y}; }
  void Refresh() override {}
  void ZoomTo(float, float, float) override {}
  void Update(float) override {}
  double GetZoom() const override { return 1.0; }
  Kit::KitVector2 GetCenter() const override { return {512.0f, 384.0f}; }
  Kit::TRect<double> GetSourceRect() const override { return kScreen; }
  Kit::TRect<double> GetDestRect() const override { return kScreen; }
  Kit::TRect<double> GetRotatedDestRect() const override { return kScreen; }
  const Kit::KitTransform2D* GetTransform() const override { return nullptr; }
  Kit::KitVector2 GetMousePos() const override { return mMouse; }
  Kit::KitVector2 GetMouseCanvasPos() const override { return mMouse; }
  Kit::KitVector2 GetMouseWindowPos() const override { return mMouse; }
  Kit::KitVector2 GetMouseUnrotatedPos() const override { return mMouse; }
  Kit::KitVector2 WindowToUnrotated(float x, float y) const override { return {x, y}; }
  Kit::KitVector2 UnrotatedToWindow(float x, float y) const override { return {x, y}; }
  Kit::KitVector2 WindowToWorld(float x, float y) const override { return {x, y}; }
  Kit::KitVector2 WorldToCanvas(float x, float y) const override { return {x, y}; }
  Kit::KitVector2 WorldPointToCanvas(const Kit::KitVector2& point) const override { return point; }
  void ClipWorldToCanvas(Kit::TTransform&) const override {}
  void ClipCanvasToWorld(Kit::TTransform&) const override {}
  void SetMouseWindowPos(float x, float y) override { mMouse = {x, y}; }
  void SetMouseWorldPos(float x, float y) override { mMouse = {x, y}; }

  Kit::KitVector2 mMouse{0.0f, 0.0f};

 private:
  inline static const Kit::TRect<double> kScreen{0.0, 0.0, 1024.0, 768.0};
};

}  // namespace KitTest
