// "text": a clip showing a text from the text tables, or the text itself.

#include "animation/TRenderableString.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "app/core/System.h"
#include "app/core/XMLElement.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"

namespace Kit {
namespace {

// Only the two corner values shift the text sideways; any other alignment, including an unknown
// one, gives 0.
int HorizontalAlignment(int align) {
  if (align == ALIGN_LEFT_TOP) return -1;
  if (align == ALIGN_RIGHT_BOTTOM) return 1;
  return 0;
}

}  // namespace

void BuildTextElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  TextAttributes attributes;
  ReadTextAttributes(element, attributes);
  // Without a resource manager the font is null, and the text is still built with that null font.
  Font* const font = System::GetResourceManager()
                         ? System::GetResourceManager()->FindFont(attributes.msFont)
                         : nullptr;
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  PlaceElementClip(*clip, attributes);
  std::string id = attributes.msText;
  // The prefix is cut only when something follows it: "L#TITLE" becomes "TITLE", while a bare "L#"
  // has size 2 and stays as it is.
  if (id.size() > 2 && id.compare(0, 2, "L#") == 0) id.erase(0, 2);
  auto text = std::make_shared<TRenderableString>(id, font);
  // Zero or a negative value leaves the wrap width unset.
  if (attributes.mWordWrap > 0) text->SetWrapWidth(static_cast<float>(attributes.mWordWrap));
  const Color color = ElementColor(attributes.mColor);
  text->SetColorRGBA(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
  text->SetSize(attributes.mWidth, attributes.mHeight);
  // AlignElementClip is not used for text; the alignment goes to the string, which also receives
  // the size.
  text->SetHAlign(HorizontalAlignment(attributes.mAlign));
  std::string valign;
  // This is read from the element itself and not from the attribute set. The match is exact, so a
  // missing value or another spelling leaves the string's own default.
  if (element.GetAttribute("valign", valign)) {
    if (valign == "top") text->SetVAlign(1);
    if (valign == "bottom") text->SetVAlign(2);
    if (valign == "center") text->SetVAlign(0);
  }
  clip->SetContent(text);
  CentreElementClip(*clip, attributes);
  clip->SetVisible(attributes.mbVisible);
  AttachElementClip(parent, clip);
  scene.ExpectEnd();
}

}  // namespace Kit
