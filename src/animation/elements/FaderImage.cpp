// What the three fader elements share: the image lookup and the placing.

#include "animation/elements/FaderImage.h"

#include "Renderer/Image.h"
#include "animation/TFader.h"
#include "app/core/System.h"
#include "resources/ResourceManager.h"

namespace Kit {

// The result is a plain pointer that owns nothing. Callers test it for null and skip building the
// fader, which leaves their clip unattached.
Image* FindFaderImage(const ImageAttributes& attributes) {
  if (attributes.mPath.empty() || !System::GetResourceManager()) return nullptr;
  return System::GetResourceManager()->GetImagePtr(attributes.mPath);
}

void PlaceAndAttachFader(const std::shared_ptr<Clip>& clip, const ImageAttributes& attributes,
                         Image& image, const std::shared_ptr<TFader>& fader,
                         const ClipBase::Ptr& parent) {
  PlaceElementClip(*clip, attributes);
  // Alignment goes by one cel's size, so an image with several cels is aligned by a single cel and
  // not by its whole area.
  AlignElementClip(*clip, attributes, image.GetCelWidth(), image.GetCelHeight());
  clip->SetContent(fader);
  CentreElementClip(*clip, attributes);
  AttachElementClip(parent, clip);
}

}  // namespace Kit
