#pragma once

#include <atomic>
#include <cstdint>

namespace Kit {

// The interlocked operations, on 32-bit words. Each answers what the Win32
// call answers: the value before the exchange, or the value after the
// increment or decrement.
inline std::int32_t InterlockedCompareExchange(std::atomic<std::int32_t>& target,
                                               std::int32_t exchange, std::int32_t comparand) {
  target.compare_exchange_strong(comparand, exchange);
  return comparand;
}

inline std::int32_t InterlockedExchange(std::atomic<std::int32_t>& target, std::int32_t value) {
  return target.exchange(value);
}

inline std::int32_t InterlockedIncrement(std::atomic<std::int32_t>& target) {
  return target.fetch_add(1) + 1;
}

inline std::int32_t InterlockedDecrement(std::atomic<std::int32_t>& target) {
  return target.fetch_sub(1) - 1;
}

}  // namespace Kit
