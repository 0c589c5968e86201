#pragma once

#include "hotel/core/TPointEffect.h"

// The point events the shift itself raises in large pop-ups, and their
// ember-orange colour.
constexpr std::int32_t kGoalReachedEvent = 19;
constexpr std::int32_t kExpertReachedEvent = 20;
constexpr std::int32_t kGoEvent = 22;
inline const Kit::Color kLargePopupColor(255, 154, 10, 255);

// The hotel's pop-up: the point events of a shift (a service delivered, a
// tip, a goal reached, a guest lost, the start signal) and their texts.
class THotelPointEffect : public TPointEffect {
 public:
  // Empty when the template or its parent clip is missing.
  static std::shared_ptr<THotelPointEffect> Create(const std::shared_ptr<IGame>& owner,
                                                   const std::string& templateName,
                                                   std::int32_t mode, float x, float y);
  // The template "PointEffect".
  static std::shared_ptr<THotelPointEffect> CreateDefault(const std::shared_ptr<IGame>& owner,
                                                          float x, float y, std::int32_t mode);

  std::string GetTextId(std::int32_t event) const override;
};
