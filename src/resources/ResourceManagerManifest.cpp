// The reading of resource manifests into the resource manager's records.

#include <memory>
#include <mutex>
#include <string>

#include "resources/ResourceKindHandler.h"
#include "resources/ResourceManager.h"
#include "app/core/UTFReader.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"

namespace Kit {
namespace {

// The file name of a path without its folders and its extension.
std::string BaseName(const std::string& path) {
  // Either separator counts: "images/ui\ok.png" gives "ok". Cutting the folders first keeps a dot
  // in a folder name from being taken for the extension.
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Removes one separator at most, so "images//" becomes "images/".
std::string WithoutTrailingSlash(std::string text) {
  if (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

std::string ParserErrorText(const XMLParser& parser) {
  return parser.HasFailed() ? "XML syntax error" : "";
}

}  // namespace

bool ResourceManager::LoadResourceManifest(const std::string& path) {
  // A non-null mParser is what marks a manifest as being read: Fail then adds the position and
  // marks the failure, and ReadCommonAttributes applies prefixes and group.
  mParser = std::make_unique<XMLParser>();
  if (!mParser->OpenFile(path, UTFReader::Ansi, true)) {
    // Fail comes before the reset because it needs the parser to count this as a manifest error.
    Fail("Resource file not found: " + path);
    mParser.reset();
    return false;
  }
  XMLElement element(false);
  bool foundRoot = false;
  while (!mParser->HasFailed()) {
    if (!mParser->NextElement(element)) {
      Fail(ParserErrorText(*mParser));
      break;
    }
    if (element.mType == XMLElement::TYPE_START) {
      foundRoot = element.IsNamed("ResourceManifest");
      break;
    }
  }
  // Without the root the reading goes on as if the element met were it.
  if (!foundRoot) Fail("Expecting ResourceManifest tag");
  return ParseResources();
}

// Expects mParser to be open and past the root tag, and leaves it null on each way out. End tags
// at this level, such as the root's, are passed over.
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
      mCurrentGroup = id;
      {
        const std::lock_guard<std::recursive_mutex> lock(mMapLock);
        // A group named by several sections keeps one list that grows with each. Map nodes do not
        // move, so the pointer stays valid while other groups are added.
        mCurrentList = &mGroupLists[id];
      }
      if (!ParseSection()) break;
    } else if (element.mType == XMLElement::TYPE_TEXT) {
      Fail("Element Not Expected ''");
      break;
    }
  }
  if (mParser->HasFailed()) Fail(ParserErrorText(*mParser));
  mParser.reset();
  return !mFailed;
}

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

    // SetDefaults has no handler because it makes no record; it changes the prefixes for the
    // entries after it.
    ResourceKindHandler* const kind = HandlerForElement(element);
    if (!kind && !element.IsNamed("SetDefaults")) {
      Fail(std::string("Invalid Section '") + element.GetName() + "'");
      return false;
    }
    if (!(kind ? kind->Parse(*this, element) : ParseSetDefaults(element))) return false;
    // An entry must be empty: whatever comes next has to be its end tag, which is consumed here so
    // that the loop starts at the following entry.
    if (!mParser->NextElement(element)) return false;
    if (element.mType != XMLElement::TYPE_END) {
      Fail("Unexpected element found.");
      return false;
    }
  }
}

// Outside a manifest (a record made at run time for an undeclared id) the
// record takes no prefix, no group and joins no group list, so the parse
// state of a manifest or of a running group load is left alone.
bool ResourceManager::ReadCommonAttributes(const XMLElement& element,
                                           std::unique_ptr<BaseRes> owned, ResMap& map) {
  // The plain pointer is kept because ownership moves into the map below; after a refused
  // insertion it must not be used.
  BaseRes* const record = owned.get();
  const bool reading = mParser != nullptr;
  mHadDuplicate = false;
  std::string path;
  if (!element.GetAttribute("path", path)) {
    Fail("No path specified.");
    return false;
  }
  record->mPath = (reading ? mPathPrefix : std::string()) + path;
  const std::string idPrefix = reading ? mIdPrefix : std::string();
  std::string id;
  // With path prefix "images/", id prefix "IMG_" and path "ui/ok.png" but no id, the path is
  // "images/ui/ok.png" and the id "IMG_ok".
  record->mId = idPrefix + (element.GetAttribute("id", id) ? id : BaseName(record->mPath));
  record->mGroup = reading ? mCurrentGroup : std::string();

  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  // The lock covers both the map and the group list, so another thread holding it never sees the
  // record in one and not the other.
  if (!map.emplace(record->mId, std::move(owned)).second) {
    mHadDuplicate = true;
    Fail("Resource already defined.");
    return false;
  }
  if (reading && mCurrentList != nullptr) {
    // Adding at the front puts kinds that load first ahead of the rest, in the reverse of their
    // manifest order.
    if (HandlerOf(record->mKind).LoadsFirst()) {
      mCurrentList->push_front(record);
    } else {
      mCurrentList->push_back(record);
    }
  }
  return true;
}

// ParseSection calls the handler directly and not through this method or the four like it below.
bool ResourceManager::ParseSoundElement(const XMLElement& element) {
  return HandlerOf(KindSound).Parse(*this, element);
}

bool ResourceManager::ParseMusicElement(const XMLElement& element) {
  return HandlerOf(KindMusic).Parse(*this, element);
}

bool ResourceManager::ParseImageElement(const XMLElement& element) {
  return HandlerOf(KindImage).Parse(*this, element);
}

bool ResourceManager::ParseFontElement(const XMLElement& element) {
  return HandlerOf(KindFont).Parse(*this, element);
}

bool ResourceManager::ParseParticleElement(const XMLElement& element) {
  return HandlerOf(KindParticle).Parse(*this, element);
}

// An attribute that is absent leaves its prefix as it was, while an empty path clears the path
// prefix. Both "images" and "images/" give "images/"; the id prefix gets no slash back.
bool ResourceManager::ParseSetDefaults(const XMLElement& element) {
  std::string text;
  if (element.GetAttribute("path", text)) {
    mPathPrefix = WithoutTrailingSlash(text);
    if (!mPathPrefix.empty()) mPathPrefix += "/";
  }
  if (element.GetAttribute("idprefix", text)) mIdPrefix = WithoutTrailingSlash(text);
  return true;
}

// An error in a manifest fails the manifest (and so the start-up); outside
// one, an error (a lookup that found nothing) is only recorded and belongs
// to no group load. Resources that fail to load go to RecordLoadFailure.
void ResourceManager::Fail(const std::string& message) {
  // The lock has to be recursive: ReadCommonAttributes calls this while holding it.
  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  if (mParser != nullptr) mFailed = true;
  mErrorText = WithPosition(message);
}

void ResourceManager::ReportManifestProblem(const std::string& message, const std::string& detail) {
  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  const std::string text = WithPosition(message);
  RecordLoadFailure(text + " (" + detail + ")");
  // RecordLoadFailure has made the longer text the last error, so the text without the detail is
  // put back afterwards.
  mErrorText = text;
}

std::string ResourceManager::WithPosition(const std::string& message) const {
  if (mParser == nullptr) return message;
  std::string text =
      "ResourceManager::" + message + " on Line " + std::to_string(mParser->GetCurrentLineNum());
  const std::string file = mParser->GetFileName();
  if (!file.empty()) text += " in File '" + file + "'";
  return text;
}

}  // namespace Kit
