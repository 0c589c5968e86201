#pragma once

// The name prefixes that choose the class of a guest, intruder, visitor or
// shop item configuration. Only the prefix is compared, so "CatLady" is a
// cat and "Items" a shop item.
inline constexpr const char* kClientPrefix = "Client";
inline constexpr const char* kHucksterPrefix = "Huckster";
inline constexpr const char* kGrannyPrefix = "Granny";
inline constexpr const char* kCatPrefix = "Cat";
inline constexpr const char* kVisitorPrefix = "Visitor";
inline constexpr const char* kItemPrefix = "Item";
