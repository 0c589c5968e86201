#pragma once

#include <cstddef>
#include <cstdint>

// The numbers of the shift's rules that a designer tunes: what each
// service, checkout and loss is worth, how fast a fast service is and how
// many actions the player may queue. The shift's configuration tree holds
// them (`THotelConfig::mRules`); every rule reads them from there.
struct TShiftRules {
  // Points: a delivery, a cat and a checkout are worth these times their
  // combo run; a service such as combing or a wake-up a flat servicePoints.
  std::int32_t deliveryPoints = 10;
  std::int32_t servicePoints = 20;
  std::int32_t checkoutPoints = 50;
  // A checkout's tip per heart the guest kept, times draculaTipFactor from
  // a Dracula.
  std::int32_t tipPoints = 10;
  std::int32_t draculaTipFactor = 4;
  // A delivery within fastServiceSeconds of a request that never expired.
  std::int32_t fastServicePoints = 20;
  float fastServiceSeconds = 3.0f;
  // A guest dropped into a room of its colour, per room of that colour in
  // a row; a room with flowers adds its own points and sets the guest's
  // hearts to flowersHearts.
  std::int32_t colorMatchPoints = 20;
  std::int32_t flowersPoints = 10;
  std::int32_t flowersHearts = 5;
  // A guest that leaves unserved.
  std::int32_t customerLostPoints = -100;
  // The player's queue: its length, and while a tutorial step shows.
  std::size_t actionLimit = 20;
  std::size_t tutorialActionLimit = 1;
};
