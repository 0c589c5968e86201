#pragma once

#include <memory>
#include <string>
#include <vector>

class TUpgrade;

// Reads an upgrade list: entries of an integer cost, a comma and a
// parenthesised set of key=value items, for example
//   0,(value=1.0),150,(value=1.25,clip=Extras.Lamp,group=0110)
// Entries whose cost is not a whole number are skipped. False when a
// "value" is not a number, or is beyond the signed 32-bit whole numbers
// (its users add the values up as points and percents; such a value is
// noted in outOfRange): the list, and so its configuration, is unusable.
bool ParseUpgradeList(const std::string& text, std::vector<std::shared_ptr<TUpgrade>>& levels,
                      std::vector<std::string>& outOfRange);
