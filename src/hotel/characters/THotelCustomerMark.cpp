// The tag over a waiting guest that shows its colour kind.
#include "hotel/characters/THotelCustomer.h"

#include "clip/ClipBase.h"

#include <string>

void THotelCustomer::UpdateColourMark() {
  const std::shared_ptr<Kit::ClipBase> clip = GetClip();
  const std::shared_ptr<Kit::ClipBase> mark = clip ? clip->FindChild("Mark") : nullptr;
  if (!mark) return;
  const bool waiting = meState == ECustomerState::InReception && !GetRoomShared();
  mark->SetVisible(waiting);
  if (!waiting) return;
  // A kind without a tag of its own wears the white one, as its tint is.
  const std::int32_t kind = GetColorKind();
  const std::string own = "Kind" + std::to_string(kind >= 1 && kind <= 5 ? kind : 0);
  for (int i = 0; i < mark->GetChildCount(); ++i) {
    if (const std::shared_ptr<Kit::ClipBase> tag = mark->GetChild(i))
      tag->SetVisible(tag->GetName() == own);
  }
}
