/*
 * Makes the hidden image from the backend's CreateImage and hands a null result straight back.
 */
#include "Renderer/Renderer.h"

#include "Renderer/Image.h"

namespace Kit {

std::shared_ptr<Image> Renderer::CreateHiddenImage() {
  std::shared_ptr<Image> image = CreateImage();
  if (!image) return image;
  image->SetLoaded(true);
  image->SetDrawDisabled(true);
  return image;
}

}  // namespace Kit
