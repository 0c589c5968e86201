#pragma once

namespace Kit {

// The library's "HoItem" and "item" builders, in place of the scene
// system's plain clips.
void RegisterHiddenObjectSceneElements();

}  // namespace Kit
