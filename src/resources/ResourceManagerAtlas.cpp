/*
 * Reads XML descriptions of texture atlases and notes on the image records where each picture lies
 * in its atlas. LoadMetaAtlas opens the description and hands one parser down through
 * ParseMetaAtlas, ParseAtlasSet, ParseAtlas and ParseAtlasImage; a level that succeeds has read
 * its own end tag, so its caller resumes right after it. Set and atlas numbers come from the order
 * in the description and name the texture files. A false result travels up and ends the reading,
 * while placements recorded before it remain. No texture is loaded here.
 */
#include "resources/ResourceManager.h"

#include "resources/ImageLoadLock.h"
#include "Renderer/Image.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererLock.h"
#include "app/core/InputLimits.h"
#include "app/core/PathHelpers.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"
#include "app/core/UTFReader.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace Kit {

namespace {

constexpr int kDefaultAtlasSize = 1024;
// No texture the game makes is larger than a picture a file may ask for.
constexpr int kLargestAtlasSize = static_cast<int>(InputLimits::kMaxImageSide);

// "width" and "height": absent is 0, out of range is 1024, then rounded up
// to a power of two of at least 1.
int AtlasSize(const XMLElement& element, const char* name) {
  // Within the limit, 300 becomes 512 and 512 stays 512; a value of 1 or less never enters the
  // loop and gives 1.
  const char* text = nullptr;
  int value = 0;
  if (element.HasAttribute(name, text)) StringToInt(text, value, kDefaultAtlasSize);
  if (value > kLargestAtlasSize) value = kDefaultAtlasSize;
  int size = 1;
  while (size < value) size <<= 1;
  return size;
}

// The whole text must be the number: no blanks, nothing after it.
bool StrictInt(const char* text, int& out) {
  const char* const end = text + std::strlen(text);
  const auto [ptr, error] = std::from_chars(text, end, out);
  // The pointer test refuses trailing text, so "12px" fails although from_chars reads 12 from it;
  // empty text, a leading plus sign and a number too large for int fail as well.
  return error == std::errc() && ptr == end && ptr != text;
}

// An absent attribute is accepted and gives 0; one that is present but malformed gives false.
bool OptionalStrictInt(const XMLElement& element, const char* name, int& out) {
  const char* text = nullptr;
  out = 0;
  return !element.HasAttribute(name, text) || StrictInt(text, out);
}

// For baseName "ui", set 0 and atlas 1 give the folder plus "ui1", and set 2 and atlas 3 give the
// folder plus "ui2_3".
std::string AtlasTexturePath(const std::string& folder, const std::string& baseName, int set,
                             int atlas) {
  std::string path = folder + baseName;
  if (set > 0) path += std::to_string(set) + "_";
  return path + std::to_string(atlas);
}

}  // namespace

bool ResourceManager::LoadMetaAtlas(const std::string& name) {
  std::string path = mAtlasFolder + name;
  XMLParser parser;
  if (!parser.OpenFile(path, UTFReader::Ansi, false)) {
    // The second try adds ".xml" unless the name already ends so in upper or lower case. A dot in
    // a folder name does no harm, since the text after it then differs from ".xml".
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && ToLowerCopy(path.substr(dot)) == ".xml") return false;
    path += ".xml";
    if (!parser.OpenFile(path, UTFReader::Ansi, false)) return false;
  }
  const std::string baseName = GetFileName(path, true);

  XMLElement element;
  if (!parser.NextElement(element) || element.mType != XMLElement::TYPE_START) return false;
  // Set 0 stands for a description with one unnumbered set; ParseMetaAtlas counts its sets from 1.
  if (element.IsNamed("AtlasSet")) return ParseAtlasSet(parser, baseName, 0);
  if (element.IsNamed("MetaAtlas")) return ParseMetaAtlas(parser, baseName);
  return false;
}

bool ResourceManager::ParseMetaAtlas(XMLParser& parser, const std::string& baseName) {
  int set = 1;
  XMLElement element;
  while (!parser.HasFailed()) {
    if (!parser.NextElement(element)) return false;
    if (element.mType == XMLElement::TYPE_START) {
      if (!element.IsNamed("AtlasSet") || !ParseAtlasSet(parser, baseName, set)) return false;
      ++set;
    } else if (element.mType == XMLElement::TYPE_END) {
      return true;
    }
  }
  return true;
}

bool ResourceManager::ParseAtlasSet(XMLParser& parser, const std::string& baseName, int set) {
  // The count restarts in each set and picks the texture file, so reordering Atlas elements
  // changes which texture their images are placed in.
  int atlas = 1;
  XMLElement element;
  while (!parser.HasFailed()) {
    if (!parser.NextElement(element)) return false;
    if (element.mType == XMLElement::TYPE_START) {
      if (!element.IsNamed("Atlas") || !ParseAtlas(parser, element, baseName, atlas, set))
        return false;
      ++atlas;
    } else if (element.mType == XMLElement::TYPE_END) {
      return true;
    }
  }
  return true;
}

bool ResourceManager::ParseAtlas(XMLParser& parser, const XMLElement& element,
                                 const std::string& baseName, int atlas, int set) {
  // The placements share ownership of this description, so it outlives the call only if at least
  // one image record took it.
  auto desc = std::make_shared<AtlasDesc>();
  desc->mWidth = AtlasSize(element, "width");
  desc->mHeight = AtlasSize(element, "height");
  desc->mPath = AtlasTexturePath(mAtlasTextureFolder, baseName, set, atlas);

  XMLElement child;
  while (!parser.HasFailed()) {
    if (!parser.NextElement(child)) return false;
    if (child.mType == XMLElement::TYPE_START) {
      if (child.IsNamed("Image") && !ParseAtlasImage(parser, child, desc)) return false;
    } else if (child.mType == XMLElement::TYPE_TEXT) {
      return false;
    } else if (child.mType == XMLElement::TYPE_END) {
      return true;
    }
  }
  return true;
}

bool ResourceManager::ParseAtlasImage(XMLParser& parser, const XMLElement& element,
                                      const std::shared_ptr<AtlasDesc>& atlas) {
  std::string path;
  const char* xText = nullptr;
  const char* yText = nullptr;
  if (!element.GetAttribute("path", path) || !element.HasAttribute("X", xText) ||
      !element.HasAttribute("Y", yText)) {
    return false;
  }
  AtlasInfo placement;
  // A position or size that is not a whole number ends the description.
  if (!StrictInt(xText, placement.mX) || !StrictInt(yText, placement.mY) ||
      !OptionalStrictInt(element, "W", placement.mW) ||
      !OptionalStrictInt(element, "H", placement.mH)) {
    return false;
  }
  std::string rotText;
  if (element.GetAttribute("rot", rotText)) StringToBool(rotText, placement.mRotated, false);
  placement.mAtlas = atlas;

  std::vector<std::string> ids;
  XMLElement child;
  // Each ID must be followed directly by its end tag; text or another element ends the
  // description. An ID without an id attribute is skipped.
  for (;;) {
    if (!parser.NextElement(child)) return false;
    if (child.mType == XMLElement::TYPE_END) break;
    if (child.mType != XMLElement::TYPE_START || !child.IsNamed("ID")) return false;
    std::string id;
    if (child.GetAttribute("id", id)) ids.push_back(id);
    if (!parser.NextElement(child) || child.mType != XMLElement::TYPE_END) return false;
  }
  // An empty id makes FindImageInAtlas match by path alone, so an Image without ids still gets its
  // placement.
  if (ids.empty()) ids.emplace_back();

  const std::shared_ptr<Renderer> renderer = System::GetRenderer();
  const std::shared_ptr<Image> image = renderer ? renderer->CreateImage() : nullptr;

  // The renderer lock is taken before the image lock, and the map lock of FindImageInAtlas comes
  // inside both; code that needs several of them must keep this order to avoid a deadlock.
  const RendererLock rendererLock;
  const CriticalSectionGuard imageLock(gImageLoadLock);
  for (size_t i = 0; i < ids.size(); ++i) {
    ImageRes* record = FindImageInAtlas(path, ids[i]);
    // An undeclared picture gets a record of its own. If that id is taken, the record stored under
    // the path without extension serves, and failing that the id is passed over.
    if (!record) record = MakeUndeclaredImage(path);
    if (!record)
      record = static_cast<ImageRes*>(FindRecord(RecordsOf(KindImage), RemoveExtension(path)));
    if (!record) continue;
    if (record->mAtlasInfo && record->mAtlasInfo->mAtlas) --record->mAtlasInfo->mAtlas->mVersion;
    if (i == 0) ++atlas->mVersion;
    // Each record gets its own copy of the placement, but the copies share one AtlasDesc and one
    // image object, which is null without a renderer.
    record->mAtlasInfo = std::make_shared<AtlasInfo>(placement);
    record->mImage = image;
  }
  return true;
}

ResourceManager::ImageRes* ResourceManager::FindImageInAtlas(const std::string& path,
                                                             const std::string& id) {
  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  // The map is ordered by id, so among several records with the same path and an empty id the
  // lowest id wins.
  for (const auto& [key, record] : RecordsOf(KindImage)) {
    if (PathsEqualNoCase(record->mPath, path) && (id.empty() || record->mId == id)) {
      return static_cast<ImageRes*>(record.get());
    }
  }
  return nullptr;
}

}  // namespace Kit
