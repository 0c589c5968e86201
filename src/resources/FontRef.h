#pragma once

namespace boost::archive {
class binary_iarchive;
class binary_oarchive;
}  // namespace boost::archive

namespace Kit {

class Font;

// A font reference in a binary archive: one byte, 1 when set and 0 when
// not, then for a set font its resource id. Loading resolves the id through
// the resource manager's font lookup, so an id it does not know (or a font
// not loaded) comes back as null.
void SaveFontRef(boost::archive::binary_oarchive& archive, Font* font);
void LoadFontRef(boost::archive::binary_iarchive& archive, Font*& font);

}  // namespace Kit
