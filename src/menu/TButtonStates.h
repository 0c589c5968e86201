#pragma once

#include <functional>
#include <memory>
#include <string>

struct TButton;

// A button state S is played on the keyframe animation that moves the
// button's holder, from its named frame S to "End" followed by S; the
// callback runs when that frame is reached, or at once when the layout does
// not define the state.
void PlayButtonState(const std::shared_ptr<TButton>& button, const std::string& state,
                     std::function<void()> callback);
// "Kill" of the current state, then "Init" of the new one, then the new one.
void SwitchButtonState(const std::shared_ptr<TButton>& button, const std::string& state,
                       std::function<void()> callback);
