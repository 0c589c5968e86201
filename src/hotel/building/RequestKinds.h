#pragma once

#include <array>
#include <cstdint>

// The services a guest can ask for, the items the player carries and the
// nuisances the player clears: each has a kind with a fixed name (used in
// level files and as the key of item templates) and a category.
struct ERequestKind {
  enum TYPE : std::int32_t {
    Luggage = 0,
    Potion = 1,
    Drink = 2,
    Food = 3,
    Book = 4,
    Cash = 5,
    Gift = 6,
    Perfume = 7,
    Charm = 8,
    Laundry = 9,
    LaundrySpecial = 10,
    Reception = 11,
    Trap = 12,
    IgorMess = 13,
    IgorPool = 14,
    Cat = 15,
    Granny = 16,
    GrannyAnnoy = 17,
    WakeUp = 18,
    Velvio = 19,
    VelvioAnnoy = 20,
    DevilAnnoy = 21,
    Yeti = 22,
    Flasher = 23,
    Sleepwalk = 24
  };
};

// Bits; a kind carries one of them or none.
struct ERequestCategory {
  enum TYPE : std::int32_t { None = 0, Laundry = 1, Carry = 2, Service = 4 };
};

struct sRequestKindInfo {
  std::int32_t kind;
  std::int32_t category;
  const char* name;
};

// Every kind once; searched linearly, so the order carries no meaning.
extern const std::array<sRequestKindInfo, 25> gRequestKinds;

// The record of a kind; null for a kind outside the table.
const sRequestKindInfo* FindRequestKindInfo(std::int32_t kind);
