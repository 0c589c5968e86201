/*
 * Changes the text, colour, alpha and draw mode of what clips show, and holds the string routines
 * this needs. The helpers cast a clip's content to text or image and leave other contents and null
 * clips alone. The shadow forms repeat a text on the siblings named after the clip, and the tree
 * forms run the single-clip form on each clip below. Text is measured by resolving escapes,
 * splitting into lines and taking the widest.
 */
#include "menu/ClipUiHelpers.h"

#include "animation/TImageExRenderable.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "resources/Font.h"
#include "app/core/StringHelpers.h"

#include <algorithm>
#include <functional>

namespace Kit {

namespace {

const Color kWhite(255, 255, 255, 255);

std::shared_ptr<TRenderableString> TextOf(const ClipPtr& clip) {
  return clip ? std::dynamic_pointer_cast<TRenderableString>(clip->GetContent()) : nullptr;
}

std::shared_ptr<TImageExRenderable> ImageOf(const ClipPtr& clip) {
  return clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
}

bool IsBlank(const wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// The clip, then its descendants depth first in child order.
void ForTree(const ClipPtr& clip, const std::function<void(const ClipPtr&)>& f) {
  // This walks the live child list, so f must not add or remove children.
  if (!clip) return;
  f(clip);
  for (int i = 0; i < clip->GetChildCount(); ++i) ForTree(clip->GetChild(i), f);
}

// The clip must not be null; callers check that first. For a clip "Title" this reaches siblings
// such as "TitleShadow" and "TitleShadowLeft", and suffixes without a clip are skipped.
void ForShadowSiblings(const ClipPtr& clip, const std::function<void(const ClipPtr&)>& f) {
  const ClipPtr parent = clip->GetParent();
  if (!parent) return;
  for (const std::string& suffix : ShadowSuffixes()) {
    if (const ClipPtr sibling = parent->FindChild(clip->GetName() + suffix)) f(sibling);
  }
}

// Replaces only the alpha of the inherited colour, keeping its red, green and blue, while the
// content's own colour becomes white with the same alpha. Callers pass the same object as content
// and target.
void TakeAlpha(TClipContent& content, Color inherited, const std::uint8_t alpha, auto& target) {
  inherited.mAlpha = alpha;
  content.SetInheritedColor(inherited);
  target.SetColor(Color(255, 255, 255, alpha));
}

bool AllChildrenAreImages(const ClipPtr& clip) {
  for (int i = 0; i < clip->GetChildCount(); ++i) {
    if (!ImageOf(clip->GetChild(i))) return false;
  }
  return true;
}

// The apply flag says whether the images directly below this clip take the colour. A level with
// any non-image child passes the walk on with the flag off; an all-image level reached that way is
// not coloured itself but turns the flag on for the level below it.
void TintWalk(const ClipPtr& clip, const Color& color, const bool apply) {
  const int count = clip->GetChildCount();
  if (count == 0) return;
  if (!AllChildrenAreImages(clip)) {
    for (int i = 0; i < count; ++i) TintWalk(clip->GetChild(i), color, false);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const ClipPtr child = clip->GetChild(i);
    if (apply) {
      // The cast cannot give null here, because AllChildrenAreImages has just passed for these
      // children.
      ImageOf(child)->SetInheritedColor(color);
    } else {
      TintWalk(child, color, true);
    }
  }
}

}  // namespace

const std::vector<std::string>& ShadowSuffixes() {
  static const std::vector<std::string> suffixes = {
      "Shadow",        "ShadowLeft",       "ShadowRight",    "ShadowBottom",     "ShadowTop",
      "ShadowLeftTop", "ShadowLeftBottom", "ShadowRightTop", "ShadowRightBottom"};
  return suffixes;
}

void SetClipTextKey(const std::string& textId, const ClipPtr& clip) {
  const std::shared_ptr<TRenderableString> text = TextOf(clip);
  // An unchanged id returns early, so repeated calls do not set the text again.
  if (!text || text->GetTextId() == textId) return;
  text->SetText(textId);
  // An empty id clears what is shown.
  if (textId.empty()) text->SetTextW(L"");
}

void SetClipText(const std::wstring& value, const ClipPtr& clip) {
  const std::shared_ptr<TRenderableString> text = TextOf(clip);
  if (text && text->GetText() != value) text->SetTextW(value);
}

void SetTextKeyWithShadows(const std::string& textId, const ClipPtr& clip) {
  // The clip itself must hold text, or its shadows are not touched either. The SetChild forms only
  // need the clip to exist.
  if (!TextOf(clip)) return;
  SetClipTextKey(textId, clip);
  ForShadowSiblings(clip, [&](const ClipPtr& sibling) { SetClipTextKey(textId, sibling); });
}

void SetTextWithShadows(const std::wstring& text, const ClipPtr& clip) {
  if (!TextOf(clip)) return;
  SetClipText(text, clip);
  ForShadowSiblings(clip, [&](const ClipPtr& sibling) { SetClipText(text, sibling); });
}

void SetTextWithShadowsA(const std::string& text, const ClipPtr& clip) {
  SetTextWithShadows(StringToWString(text), clip);
}

void SetChildTextKeyWithShadows(const std::string& path, const std::string& textId, Scene& scene) {
  const ClipPtr root = scene.mRoot;
  const ClipPtr clip = root ? root->FindChild(path) : nullptr;
  if (!clip) return;
  SetClipTextKey(textId, clip);
  ForShadowSiblings(clip, [&](const ClipPtr& sibling) { SetClipTextKey(textId, sibling); });
}

void SetChildTextWithShadows(const std::string& path, const std::wstring& text, Scene& scene) {
  const ClipPtr root = scene.mRoot;
  const ClipPtr clip = root ? root->FindChild(path) : nullptr;
  if (!clip) return;
  SetClipText(text, clip);
  ForShadowSiblings(clip, [&](const ClipPtr& sibling) { SetClipText(text, sibling); });
}

void SetChildTextWithShadowsA(const std::string& path, const std::string& text, Scene& scene) {
  SetChildTextWithShadows(path, StringToWString(text), scene);
}

float GetTextWidth(const ClipPtr& clip) {
  const std::shared_ptr<TRenderableString> text = TextOf(clip);
  if (!text || text->GetFont() == nullptr) return 0.0f;
  return text->GetFont()->StringWidth(text->GetText());
}

std::pair<float, float> MeasureMultilineText(Font* font, const std::wstring& text) {
  if (font == nullptr || text.empty()) return {0.0f, 0.0f};
  std::wstring copy = text;
  // Escapes go first, so that a written backslash and n counts as a line break when the text is
  // split.
  UnescapeText(copy);
  std::vector<std::wstring> lines;
  SplitLines(copy, lines);
  float width = 0.0f;
  for (const std::wstring& line : lines) width = std::max(width, font->StringWidth(line));
  // Two lines give twice the font height. Text of blanks alone splits into no lines and measures 0
  // by 0.
  return {width, font->GetHeight() * static_cast<float>(lines.size())};
}

void UnescapeText(std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  // A replaced pair is consumed whole: its result never pairs with what
  // follows, though that character may start a pair of its own.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
    if (c == L'\\' && next == L'\\') {
      out.push_back(L'\\');
    } else if (c == L'\\' && next == L'n') {
      out.push_back(L'\n');
    } else if (c == L' ' && next == L' ') {
      // Three blanks become two: the first pair gives one and the third stands alone.
      out.push_back(L' ');
    } else {
      out.push_back(c);
      // Skips the extra increment below, which consumes the second character of a pair.
      continue;
    }
    ++i;
  }
  text = std::move(out);
}

std::wstring TrimWide(const std::wstring& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  // For text of blanks alone, first has reached last and the result is empty.
  return text.substr(first, last - first);
}

// Cuts text at the first delimiter, returns what came before it and leaves the rest in text.
// Without a delimiter the token is the whole text and text ends empty.
std::wstring NextWStringToken(const std::wstring& delimiter, const bool trim, std::wstring& text) {
  const std::size_t at = text.find(delimiter);
  std::wstring token;
  if (at == std::wstring::npos) {
    token = text;
    text.clear();
  } else {
    token = text.substr(0, at);
    text.erase(0, at + delimiter.size());
  }
  if (trim) {
    token = TrimWide(token);
    // The rest is trimmed too, and line breaks count as blanks, so when splitting at line breaks
    // empty lines disappear: "a", two breaks and "b" give two lines.
    text = TrimWide(text);
  }
  return token;
}

// The delimiter must not be empty: it would match at position 0 without shortening the text, and
// the loop would not end.
void SplitWString(std::wstring text, const std::wstring& delimiter, const bool trim,
                  std::vector<std::wstring>& out) {
  if (trim) text = TrimWide(text);
  out.clear();
  if (text.empty()) return;
  while (!text.empty() && text.find(delimiter) != std::wstring::npos) {
    out.push_back(NextWStringToken(delimiter, trim, text));
  }
  // What follows the last delimiter is added even when empty, so "a,b," split at commas gives "a",
  // "b" and an empty piece. Empty text gave no pieces above.
  out.push_back(text);
}

void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines) {
  SplitWString(text, L"\n", true, lines);
}

void SetClipColor(const ClipPtr& clip, const Color& color) {
  if (const std::shared_ptr<TImageExRenderable> image = ImageOf(clip)) {
    image->SetInheritedColor(color);
    // White replaces any colour set earlier on the content itself, so only the inherited colour
    // tints it.
    image->SetColor(kWhite);
  }
  if (const std::shared_ptr<TRenderableString> text = TextOf(clip)) {
    text->SetInheritedColor(color);
    text->SetColor(kWhite);
  }
}

void SetClipColorRecursive(const ClipPtr& clip, const Color& color) {
  ForTree(clip, [&](const ClipPtr& c) { SetClipColor(c, color); });
}

void SetClipAlpha(const float alpha, const ClipPtr& clip) {
  // The clamp keeps the conversion within a byte. The fraction is dropped, so 0.5 becomes 127.5
  // and then 127.
  const float scaled = std::clamp(alpha * 255.0f, 0.0f, 255.0f);
  const auto byte = static_cast<std::uint8_t>(scaled);
  if (const std::shared_ptr<TImageExRenderable> image = ImageOf(clip)) {
    TakeAlpha(*image, image->GetInheritedColor(), byte, *image);
  }
  if (const std::shared_ptr<TRenderableString> text = TextOf(clip)) {
    TakeAlpha(*text, text->GetInheritedColor(), byte, *text);
  }
}

void FadeClip(const float alpha, const ClipPtr& clip) {
  // Each clip gets this same alpha, whatever alpha it had before.
  ForTree(clip, [&](const ClipPtr& c) { SetClipAlpha(alpha, c); });
}

void SetClipDrawMode(const ClipPtr& clip, const bool additive) {
  if (const std::shared_ptr<TImageExRenderable> image = ImageOf(clip)) {
    image->SetDrawMode(additive ? 1 : 0);
  }
}

void SetClipTreeDrawMode(const ClipPtr& clip, const bool additive) {
  ForTree(clip, [&](const ClipPtr& c) { SetClipDrawMode(c, additive); });
}

void SetClipTint(const ClipPtr& clip, const Color& color) {
  if (!clip) return;
  // When the children are all images they take the colour directly; otherwise TintWalk looks
  // further down.
  TintWalk(clip, color, AllChildrenAreImages(clip));
}

bool ParseBitMask(const std::string& text, int& mask) {
  mask = 0;
  std::uint32_t bits = 0;
  int digits = 0;
  // Reads from the right, so the last digit is bit 0: "0110" sets bits 1 and 2 and gives 6. After
  // 32 digits it stops, and characters further left are not checked.
  for (auto it = text.rbegin(); it != text.rend() && digits < 32; ++it) {
    const char c = *it;
    // Blanks and dashes only group digits: "01-10" also gives 6.
    if (c == ' ' || c == '-') continue;
    if (c != '0' && c != '1') {
      // A failure leaves every bit set, so a caller that ignores the result gets a mask without
      // restriction.
      mask = -1;
      return false;
    }
    // The unsigned shift keeps bit 31 well defined.
    if (c == '1') bits |= 1u << digits;
    ++digits;
  }
  if (digits == 0) {
    mask = -1;
    return false;
  }
  mask = static_cast<int>(bits);
  return true;
}

}  // namespace Kit
