// "Image" and "ImageEx": a clip showing an image, and the element's children
// in that clip. Without an image the clip is never attached, so it is
// dropped with its children.

#include "Renderer/Image.h"
#include "animation/TImageExRenderable.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "app/core/System.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"

namespace Kit {

void BuildImageElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ImageAttributes attributes;
  ReadImageAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  // This pointer only proves that the image exists and supplies its cel size below; the content is
  // made from the path, not from the pointer.
  Image* const image = attributes.mPath.empty() || !System::GetResourceManager()
                           ? nullptr
                           : System::GetResourceManager()->GetImagePtr(attributes.mPath);
  if (image) {
    auto content = std::make_shared<TImageExRenderable>(attributes.mPath);
    content->mSetVisible(attributes.mbVisible);
    // The colour is set below in either case; this flag carries whether the element gave one.
    content->mbColorize = attributes.mbHasColor;
    content->mbReversed = attributes.mbReversedAnim;
    // The draw mode is touched only for additive images, so others keep the mode the content was
    // constructed with.
    if (attributes.mbAdditive) content->SetDrawMode(1);
    content->SetColor(ElementColor(attributes.mImageColor));
    content->SetStartFrame(attributes.miStartFrame);
    content->mPanSpeedU = attributes.mfUPan;
    content->mPanSpeedV = attributes.mfVPan;
    content->SetLinearFilter(attributes.mbFiltering);
    content->SetBlending(attributes.mbUseAlpha);
    if (attributes.mbPaused) content->Pause();
    PlaceElementClip(*clip, attributes);
    AlignElementClip(*clip, attributes, image->GetCelWidth(), image->GetCelHeight());
    clip->SetContent(content);
    CentreElementClip(*clip, attributes);
    AttachElementClip(parent, clip);
  }
  // This runs with or without an image, so the children are read from the scene either way. With
  // an image the clip is already attached by now, unlike the modifier elements, whose children are
  // read before attaching.
  scene.CreateContent(clip);
}

}  // namespace Kit
