#pragma once

#include "hotel/core/config/TRuleConfigs.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of a guest's request list: the kind, the start delay the guest
// gives it, and the chance (0 to 1) that the guest asks for it at all.
class TRequestConfig : public TBaseConfig {
 public:
  TRequestConfig() = default;
  TRequestConfig(int kind, float delay, float probability)
      : miKind(kind), mfDelay(delay), mfProbability(probability) {}

  std::int32_t miKind = -1;
  float mfDelay = 0.0f;
  float mfProbability = 1.0f;
};

// What every guest kind shares: its template clip, patience, colour kind
// and request list ("Requests": pairs of a delay and a kind name with an
// optional probability in parentheses, 0,Food,3.5,Drink(0.5)). Unusable
// without a template or without a recognised request.
class TCustomerConfig : public TCharacterConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;
  // The request kind of a name; false when it names none.
  virtual bool ParseRequestKind(const std::string& name, int& kind) const = 0;

  std::string msTemplate;
  float mfPatience = 30.0f;
  float mfPatiencePenalty = 5.0f;
  std::int32_t miColor = 0;
  std::vector<TRequestConfig> mRequests;

 private:
  // False when a delay or a probability is not a number, which makes the
  // whole list, and so the guest, unusable.
  bool ReadRequests(const std::string& list);
};
