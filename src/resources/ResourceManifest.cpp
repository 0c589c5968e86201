// The reading of resource manifests into the resource manager's records.

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "app/core/InputLimits.h"
#include "app/core/StringConversion.h"
#include "app/core/UTFReader.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"
#include "resources/IParticleSystem.h"
#include "resources/ResourceManager.h"

namespace Kit {
namespace {

// Decimal digits after optional blanks and a sign, up to the first other
// character; no digits give 0.
int ReadInt(const char* text) {
  // Where long is wider than int, the two tests clamp the value instead of letting the cast cut
  // off its high bits. "12px" gives 12, since strtol stops at the first character that is not a
  // digit.
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Comma-separated ints; each entry starts right after the previous comma,
// so an empty value gives one entry 0.
std::vector<std::int32_t> ReadIntList(const char* text) {
  std::vector<std::int32_t> values;
  for (const char* p = text;;) {
    // ReadInt stops at the comma by itself, so the text needs no splitting: "5,,7" gives 5, 0, 7
    // and "3," gives 3, 0.
    values.push_back(ReadInt(p));
    const char* const comma = std::strchr(p, ',');
    if (comma == nullptr) break;
    p = comma + 1;
  }
  return values;
}

// An absent attribute leaves out alone, so the record's own default stands, such as 1 for rows.
// One that is present without digits sets 0.
void ReadIntAttribute(const XMLElement& element, const char* name, std::int32_t& out) {
  const char* text = nullptr;
  if (element.HasAttribute(name, text)) out = ReadInt(text);
}

void ReadBoolAttribute(const XMLElement& element, const char* name, bool& out) {
  const char* text = nullptr;
  // The current value is also handed over as the fallback, so the field's default serves there
  // too.
  if (element.HasAttribute(name, text)) StringToBool(text, out, out);
}

void ReadFloatAttribute(const XMLElement& element, const char* name, float& out) {
  const char* text = nullptr;
  if (element.HasAttribute(name, text)) StringToFloat(text, out, out);
}

// The file name of a path without its folders and its extension.
std::string BaseName(const std::string& path) {
  // The folders go first, so a dot in a folder name is not taken for the extension. Only the last
  // extension goes: "fx/spark.big.xml" gives "spark.big".
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Takes off a single slash or backslash; empty text is returned as it is, which the test for empty
// must settle before back() is called.
std::string WithoutTrailingSlash(std::string text) {
  if (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

// The match is exact, including case. Unknown text gives false and leaves out unchanged.
bool ReadAnimType(const std::string& text, ImageAnimType& out) {
  if (text == "none") {
    out = AnimNone;
  } else if (text == "once") {
    out = AnimOnce;
  } else if (text == "loop") {
    out = AnimLoop;
  } else if (text == "pingpong") {
    out = AnimPingPong;
  } else {
    return false;
  }
  return true;
}

// NextElement can answer false without a syntax error; the text is then empty.
std::string ParserErrorText(const XMLParser& parser) {
  return parser.HasFailed() ? "XML syntax error" : "";
}

}  // namespace

bool ResourceManager::LoadResourceManifest(const std::string& path) {
  mParser = new XMLParser();
  if (!mParser->OpenFile(path, UTFReader::Ansi, true)) {
    // The error is recorded while mParser is still set, because Fail reads the line and file name
    // from it.
    Fail("Resource file not found: " + path);
    delete mParser;
    mParser = nullptr;
    return false;
  }
  XMLElement element(false);
  bool foundRoot = false;
  while (!mParser->HasFailed()) {
    if (!mParser->NextElement(element)) {
      // A document that ends or breaks before a start tag leaves foundRoot false, so the missing
      // root is reported after this and becomes the last error.
      Fail(ParserErrorText(*mParser));
      break;
    }
    // Whatever the parser reports ahead of the first start tag is passed over; that first tag
    // alone decides whether the root was found.
    if (element.mType == XMLElement::TYPE_START) {
      foundRoot = element.IsNamed("ResourceManifest");
      break;
    }
  }
  // Without the root the reading goes on as if the element met were it.
  if (!foundRoot) Fail("Expecting ResourceManifest tag");
  return ParseResources();
}

// Starts behind the root tag and takes one Resources section per round. ParseSection consumes the
// section's end tag, so the next element here is a new section or the end of the root, which is
// ignored.
bool ResourceManager::ParseResources() {
  XMLElement element(false);
  while (!mParser->HasFailed() && mParser->NextElement(element)) {
    if (element.mType == XMLElement::TYPE_START) {
      if (!element.IsNamed("Resources")) {
        Fail(std::string("Invalid Section '") + element.GetName() + "'");
        break;
      }
      std::string id;
      if (!element.GetAttribute("id", id) || id.empty()) {
        Fail("No id specified in section Resources.");
        break;
      }
      // ReadCommonAttributes stamps this name on each record of the section and adds the record to
      // the list chosen below.
      mCurrentGroup = id;
      {
        const std::lock_guard<std::recursive_mutex> lock(mMapLock);
        // Indexing creates the list on first use and finds it again for a repeated id. The pointer
        // remains good as further groups are added, since std::map does not move its elements.
        mCurrentList = &mGroupLists[id];
      }
      if (!ParseSection()) break;
    } else if (element.mType == XMLElement::TYPE_TEXT) {
      Fail("Element Not Expected ''");
      break;
    }
  }
  // A syntax error met inside ParseSection is reported here, as that method returns false without
  // a message when NextElement fails.
  if (mParser->HasFailed()) Fail(ParserErrorText(*mParser));
  delete mParser;
  // Null means that no manifest is being read: Fail then records the bare message, and
  // ReadCommonAttributes uses no prefix or group.
  mParser = nullptr;
  return !mFailed;
}

// Reads entries until the section's end tag, which gives true. False means the manifest can't be
// continued, and ParseResources then stops.
bool ResourceManager::ParseSection() {
  XMLElement element(false);
  for (;;) {
    if (!mParser->NextElement(element)) return false;
    if (element.mType == XMLElement::TYPE_END) return true;
    if (element.mType == XMLElement::TYPE_TEXT) {
      Fail("Element Not Expected ''");
      return false;
    }
    if (element.mType != XMLElement::TYPE_START) continue;

    // An unknown name stops the manifest rather than being skipped, so a new kind of entry needs
    // its own branch here.
    bool parsed = false;
    if (element.IsNamed("Image")) {
      parsed = ParseImageElement(element);
    } else if (element.IsNamed("Sound")) {
      parsed = ParseSoundElement(element);
    } else if (element.IsNamed("Font")) {
      parsed = ParseFontElement(element);
    } else if (element.IsNamed("SetDefaults")) {
      parsed = ParseSetDefaults(element);
    } else if (element.IsNamed("Music")) {
      parsed = ParseMusicElement(element);
    } else if (element.IsNamed("Particle")) {
      parsed = ParseParticleElement(element);
    } else {
      Fail(std::string("Invalid Section '") + element.GetName() + "'");
      return false;
    }
    if (!parsed) return false;
    if (!mParser->NextElement(element)) return false;
    // Entries hold attributes only: for an Image the element after the start tag must be its end
    // tag, and text or a nested tag in between is an error.
    if (element.mType != XMLElement::TYPE_END) {
      Fail("Unexpected element found.");
      return false;
    }
  }
}

// Outside a manifest (a record made at run time for an undeclared id) the
// record takes no prefix, no group and joins no group list, so the parse
// state of a manifest or of a running group load is left alone.
bool ResourceManager::ReadCommonAttributes(const XMLElement& element, BaseRes* record,
                                           ResMap& map) {
  const bool reading = mParser != nullptr;
  // Cleared on entry, so after a refusal the flag tells a duplicate id from a missing path.
  mHadDuplicate = false;
  std::string path;
  if (!element.GetAttribute("path", path)) {
    Fail("No path specified.");
    return false;
  }
  record->mPath = (reading ? mPathPrefix : std::string()) + path;
  const std::string idPrefix = reading ? mIdPrefix : std::string();
  std::string id;
  // The name is taken from the path when no id is given, and the id prefix applies either way:
  // prefix "SND_" and path "sfx/hit.ogg" give "SND_hit".
  record->mId = idPrefix + (element.GetAttribute("id", id) ? id : BaseName(record->mPath));
  record->mGroup = reading ? mCurrentGroup : std::string();

  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  if (!map.emplace(record->mId, record).second) {
    mHadDuplicate = true;
    Fail("Resource already defined.");
    return false;
  }
  // mCurrentList keeps its last value after a manifest has been read, so testing it alone would
  // put a run-time record into the last section's group.
  if (reading && mCurrentList != nullptr) {
    // Fonts load first when their group is loaded.
    if (record->mKind == KindFont) {
      // Several fonts of one group end up in the reverse of their manifest order.
      mCurrentList->push_front(record);
    } else {
      mCurrentList->push_back(record);
    }
  }
  return true;
}

bool ResourceManager::ParseSoundElement(const XMLElement& element) {
  auto record = std::make_unique<SoundRes>();
  if (!ReadCommonAttributes(element, record.get(), mSoundMap)) return false;
  record.release();
  return true;
}

// Music has no record type of its own: a plain BaseRes holds its id, group and path, and nothing
// is opened here.
bool ResourceManager::ParseMusicElement(const XMLElement& element) {
  auto record = std::make_unique<BaseRes>();
  record->mKind = KindMusic;
  if (!ReadCommonAttributes(element, record.get(), mMusicMap)) return false;
  record.release();
  return true;
}

// Registers the record first and then fills in the rest, so an entry refused for its animation is
// already in the map and the group list. The picture itself is not loaded.
bool ResourceManager::ParseImageElement(const XMLElement& element) {
  auto owned = std::make_unique<ImageRes>();
  if (!ReadCommonAttributes(element, owned.get(), mImageMap)) return false;
  ImageRes* const record = owned.release();

  ReadIntAttribute(element, "rows", record->mRows);
  ReadIntAttribute(element, "cols", record->mCols);
  ReadBoolAttribute(element, "iPhoneSpecific", record->mIPhoneSpecific);
  ReadBoolAttribute(element, "pcOnly", record->mPCOnly);
  ReadFloatAttribute(element, "iPhoneScale", record->mIPhoneScale);
  ReadFloatAttribute(element, "W", record->mWidth);
  ReadFloatAttribute(element, "H", record->mHeight);
  ReadIntAttribute(element, "HotSpotX", record->mHotSpotX);
  ReadIntAttribute(element, "HotSpotY", record->mHotSpotY);

  AnimInfo& anim = record->mAnimInfo;
  std::string animText;
  // Without the attribute the animation type keeps its default; text that ReadAnimType does not
  // know ends the manifest.
  if (element.GetAttribute("anim", animText) && !ReadAnimType(animText, anim.mAnimType)) {
    Fail("Invalid animation type.");
    return false;
  }
  // The delay, frame map and cel count below are read for animated images only; on a still image
  // those attributes are ignored, even if malformed.
  if (anim.mAnimType == AnimNone) return true;

  ReadIntAttribute(element, "framedelay", anim.mFrameDelay);
  // These three delays are not stored by this method; they go straight to Compute and are 0 when
  // absent.
  std::int32_t beginDelay = 0;
  std::int32_t endDelay = 0;
  std::int32_t pongDelay = 0;
  ReadIntAttribute(element, "begindelay", beginDelay);
  ReadIntAttribute(element, "enddelay", endDelay);
  ReadIntAttribute(element, "pongdelay", pongDelay);
  const char* list = nullptr;
  // One pointer can serve both lists because ReadIntList copies the numbers out before it is used
  // again.
  if (element.HasAttribute("perframedelay", list)) anim.mPerFrameDelay = ReadIntList(list);
  if (element.HasAttribute("framemap", list)) anim.mFrameMap = ReadIntList(list);
  // Rows x cols in 64 bits: a cel table beyond what a file may ask for is
  // refused before it is built.
  const std::int64_t cels = std::int64_t{record->mRows} * record->mCols;
  if (cels > static_cast<std::int64_t>(InputLimits::kMaxTableEntries)) {
    Fail("Too many animation cels.");
    return false;
  }
  // Comes last, once the frame delay, the delays per frame and the frame map have been filled in.
  anim.Compute(static_cast<int>(cels), beginDelay, endDelay, pongDelay);
  return true;
}

// Records only how the font is to be set up; mFont stays empty here. An absent attribute keeps the
// default, 1 for the scales and false for the switches.
bool ResourceManager::ParseFontElement(const XMLElement& element) {
  auto owned = std::make_unique<FontRes>();
  if (!ReadCommonAttributes(element, owned.get(), mFontMap)) return false;
  FontRes* const record = owned.release();
  ReadFloatAttribute(element, "corScaleX", record->mCorScaleX);
  ReadFloatAttribute(element, "corScaleY", record->mCorScaleY);
  ReadBoolAttribute(element, "upper", record->mUpper);
  ReadBoolAttribute(element, "filtering", record->mFiltering);
  ReadBoolAttribute(element, "correctCharWidths", record->mCorrectCharWidths);
  return true;
}

// A particle description is read at once; one that can't be read is
// recorded, and the record stays without a template.
bool ResourceManager::ParseParticleElement(const XMLElement& element) {
  auto owned = std::make_unique<ParticleRes>();
  if (!ReadCommonAttributes(element, owned.get(), mParticleMap)) return false;
  ParticleRes* const record = owned.release();
  record->mKind = KindParticle;

  record->mTemplate = MakeParticleSystem();
  // The template carries the record's full id, prefix included, and has it before its file is
  // read.
  if (record->mTemplate) record->mTemplate->SetName(record->mId);
  if (!record->mTemplate || !record->mTemplate->LoadFromFile(record->mPath)) {
    // The entry still counts as parsed, so ParseSection goes on to the next one, but Fail has set
    // mFailed and ParseResources will answer false.
    Fail("Particle file not found");
    record->mTemplate.reset();
    return true;
  }
  // The texture is handed over only if its image is already loaded. Nothing is loaded for it here,
  // and a texture not found or not yet loaded is no error.
  ImageRes* const texture = FindImageRes(record->mTemplate->GetInfoPath());
  if (texture != nullptr && texture->mImage && texture->mImage->IsLoaded()) {
    record->mTemplate->SetInfoResource(texture->mImage.get(), texture->mImage);
  }
  return true;
}

// Changes the prefixes for the entries that follow, not for those already read. They carry over
// into later sections until another SetDefaults names them.
bool ResourceManager::ParseSetDefaults(const XMLElement& element) {
  std::string text;
  if (element.GetAttribute("path", text)) {
    mPathPrefix = WithoutTrailingSlash(text);
    // The slash is put back only on a prefix with text, so path="" returns to bare paths, while
    // "fx" and "fx/" both give "fx/".
    if (!mPathPrefix.empty()) mPathPrefix += "/";
  }
  if (element.GetAttribute("idprefix", text)) mIdPrefix = WithoutTrailingSlash(text);
  return true;
}

// Any recorded error is a failure: a broken manifest ends the start-up and
// a failed resource stops its group's load.
void ResourceManager::Fail(const std::string& message) {
  // ReadCommonAttributes reports a duplicate with this lock already held, which works because the
  // mutex is recursive.
  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  mFailed = true;
  if (mParser == nullptr) {
    mErrorText = message;
    return;
  }
  mErrorText =
      "ResourceManager::" + message + " on Line " + std::to_string(mParser->GetCurrentLineNum());
  const std::string file = mParser->GetFileName();
  if (!file.empty()) mErrorText += " in File '" + file + "'";
}

}  // namespace Kit
