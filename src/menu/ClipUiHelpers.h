#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/Color.h"

namespace Kit {

class ClipBase;
class Font;
class Scene;

// Texts, colours and draw modes set on clips and whole clip trees, keeping a
// text clip's shadow siblings (the same name followed by "Shadow",
// "ShadowLeft", ...) equal to it. Functions taking a clip do nothing without
// one; text setters compare before they set, so calling them every frame
// costs no look-up.
using ClipPtr = std::shared_ptr<ClipBase>;

// The nine suffixes of shadow siblings, in the order they are updated.
const std::vector<std::string>& ShadowSuffixes();

void SetClipTextKey(const std::string& textId, const ClipPtr& clip);
void SetClipText(const std::wstring& text, const ClipPtr& clip);
void SetTextKeyWithShadows(const std::string& textId, const ClipPtr& clip);
void SetTextWithShadows(const std::wstring& text, const ClipPtr& clip);
void SetTextWithShadowsA(const std::string& text, const ClipPtr& clip);
// The clip at the dotted path below the scene's root; its shadow siblings
// are updated even when the clip itself holds no text.
void SetChildTextKeyWithShadows(const std::string& path, const std::string& textId, Scene& scene);
void SetChildTextWithShadows(const std::string& path, const std::wstring& text, Scene& scene);
void SetChildTextWithShadowsA(const std::string& path, const std::string& text, Scene& scene);

// The displayed text's width in its font; 0 without a text or a font.
float GetTextWidth(const ClipPtr& clip);
// Width of the widest line and height of all lines, after unescaping.
std::pair<float, float> MeasureMultilineText(Font* font, const std::wstring& text);
// "\\\\" to one backslash, "\\n" to a newline, two spaces to one.
void UnescapeText(std::wstring& text);
void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines);
void SplitWString(std::wstring text, const std::wstring& delimiter, bool trim,
                  std::vector<std::wstring>& out);
std::wstring NextWStringToken(const std::wstring& delimiter, bool trim, std::wstring& text);
// Without the blanks (space, tab, carriage return, line feed) at both ends.
std::wstring TrimWide(const std::wstring& text);

// The content then shows exactly the colour.
void SetClipColor(const ClipPtr& clip, const Color& color);
void SetClipColorRecursive(const ClipPtr& clip, const Color& color);
// Both the own and the inherited colour carry the alpha byte, so the shown
// opacity is the byte applied twice; the menus' look relies on it.
void SetClipAlpha(float alpha, const ClipPtr& clip);
void FadeClip(float alpha, const ClipPtr& clip);
void SetClipDrawMode(const ClipPtr& clip, bool additive);
void SetClipTreeDrawMode(const ClipPtr& clip, bool additive);
// Colours the image children of the first all-image level of each branch.
void SetClipTint(const ClipPtr& clip, const Color& color);

// Binary digits read from the last character, spaces and hyphens skipped,
// at most 32; -1 and false on any other character or without a digit.
bool ParseBitMask(const std::string& text, int& mask);

}  // namespace Kit
