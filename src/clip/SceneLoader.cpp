// Reading scene and library files: one forward pass over the parser's
// events, creating, configuring and attaching each clip as its element
// arrives.

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "app/core/InputLimits.h"
#include "app/core/PakInterfaceBase.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "app/core/UTFReader.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"
#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/SceneElements.h"
#include "clip/SceneReaders.h"
#include "platform/log/Log.h"

namespace Kit {

namespace {

const char kCantOpen[] = "Nie mogę otworzyć pliku %s";

void WriteToLog(const SceneLoadError& error) {
  Log(LogLevel::Warning,
      error.mFile + ", line " + std::to_string(error.mLine) + ": " + error.mMessage);
}

// One recorder serves all scenes. As a function-local static it is built on first use, so it can
// be set or called at any time during start-up.
Scene::LoadErrorRecorder& Recorder() {
  static Scene::LoadErrorRecorder recorder = WriteToLog;
  return recorder;
}

// The files being loaded, outermost first: a file met again while it is
// still being read would recurse without end.
std::vector<std::string>& FilesInProgress() {
  static std::vector<std::string> files;
  return files;
}

// Keeps a path on the list for the length of a scope. The destructor also runs when a load error
// unwinds, and since loads nest strictly, the last entry is the one to remove.
class FileInProgress {
 public:
  explicit FileInProgress(const std::string& path) { FilesInProgress().push_back(path); }
  ~FileInProgress() { FilesInProgress().pop_back(); }
  FileInProgress(const FileInProgress&) = delete;
  FileInProgress& operator=(const FileInProgress&) = delete;
};

// Paths are compared as exact text, so two spellings of one file count as two files.
bool IsInProgress(const std::string& path) {
  const auto& files = FilesInProgress();
  return std::find(files.begin(), files.end(), path) != files.end();
}

// What a message names an event by: its name, or for text the start of the
// text itself.
std::string EventName(const XMLElement& element) {
  if (element.mType != XMLElement::TYPE_TEXT) return element.GetName() ? element.GetName() : "";
  std::string text = WStringToString(element.GetValueW());
  const std::size_t first = text.find_first_not_of(kWhitespaceChars);
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(kWhitespaceChars);
  // Cuts the surrounding whitespace and keeps at most 40 characters. For two spaces, "ab cd" and a
  // line break, first is 2 and last is 6, which gives a length of 5.
  return text.substr(first, std::min<std::size_t>(last - first + 1, 40));
}

bool IsStart(const XMLElement& element, const char* name) {
  return element.mType == XMLElement::TYPE_START && element.IsNamed(name);
}

// Counts one level up for as long as it lives, also when a load error
// leaves the level.
class Nesting {
 public:
  explicit Nesting(int& depth) : mDepth(depth) { ++mDepth; }
  ~Nesting() { --mDepth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  int& mDepth;
};

}  // namespace

void Scene::SetLoadErrorRecorder(LoadErrorRecorder recorder) { Recorder() = std::move(recorder); }

void Scene::RecordCaughtError(const char* message) const {
  // An empty std::function throws when called, so a null recorder has to be caught before the call
  // at the end.
  if (!Recorder()) return;
  SceneLoadError error;
  error.mMessage = message;
  // File and line come from the parser in use at this moment, so callers must record an error
  // before they reset or replace mParser.
  if (mParser) {
    error.mFile = mParser->GetFileName();
    error.mLine = mParser->GetCurrentLineNum();
  }
  Recorder()(error);
}

void Scene::OpenOrRaise(const std::string& normalized, const std::string& shown) {
  // The list is asked first, so a file already being read is not opened a second time. Both cases
  // raise the same message, which shows the path as the caller wrote it.
  if (IsInProgress(normalized) || !mParser->OpenFile(normalized, UTFReader::Ansi, true)) {
    RaiseSceneError(kCantOpen, shown.c_str());
  }
}

bool Scene::LoadSceneFile(const std::string& path) {
  mRoot = Clip::Create("_root", GetSelf());
  mLibrary = Clip::Create("_library", GetSelf());
  mLoaded = false;
  mFilePath = path;
  std::string normalized = path;
  NormalizePath(normalized);
  try {
    mParser = std::make_shared<XMLParser>();
    OpenOrRaise(normalized, path);
    // Must come after OpenOrRaise, which would otherwise find this very file on the list and
    // refuse it. It covers the whole read, nested merges and includes among it.
    const FileInProgress guard(normalized);
    XMLElement element;
    if (mParser->HasFailed() || !mParser->NextElement(element)) {
      mParser.reset();
      return false;
    }
    if (element.mType != XMLElement::TYPE_START) {
      RaiseSceneError("Nieoczekiwana sekcja '%s'", EventName(element).c_str());
    }
    if (!element.IsNamed("scene")) {
      RaiseSceneError("Oczekiwalem sekcji 'scene'a dostalem '%s'", element.GetName());
    }
    LoadSceneBody();
    mParser.reset();
    mLoaded = true;
    return true;
  } catch (const xSceneException& error) {
    RecordCaughtError(error.what());
    mRoot = Clip::Create("_root", GetSelf());
  } catch (const std::exception& error) {
    RecordCaughtError(error.what());
    mLibrary = Clip::Create("_library", GetSelf());
  } catch (...) {
    RecordCaughtError("unknown error");
    mLibrary = Clip::Create("_library", GetSelf());
  }
  mLoadState = LOAD_IDLE;
  // Dropped only now, because the handlers above take the file name and line of the error from it.
  mParser.reset();
  return false;
}

// Reads the sections of a scene up to its end event. They may stand in any order and "variables"
// may repeat, but a second "library" or "root" fails its flag test and falls through to the error
// branch.
void Scene::LoadSceneBody() {
  if (mParser->HasFailed()) {
    mLoadState = LOAD_IDLE;
    return;
  }
  bool libraryRead = false;
  bool rootRead = false;
  XMLElement element;
  while (mParser->NextElement(element)) {
    if (element.mType == XMLElement::TYPE_END) break;
    if (IsStart(element, "library") && !libraryRead) {
      libraryRead = true;
      mLoadState = LOAD_LIBRARY;
      mLibrary = Clip::Create("_library", GetSelf());
      CreateContent(mLibrary);
    } else if (IsStart(element, "root") && !rootRead) {
      rootRead = true;
      mLoadState = LOAD_ROOT;
      ReadClipElement(element, nullptr, true);
    } else if (IsStart(element, "variables")) {
      mLoadState = LOAD_VARIABLES;
      LoadVariables();
    } else if (IsStart(element, "properties")) {
      if (!mParser->SkipToEnd("properties")) break;
    } else {
      RaiseSceneError("Nieoczekiwana sekcja '%s' ", EventName(element).c_str());
    }
  }
  // Also reached when the events run out before the end of the scene, so a file that stops early
  // is refused unless its root was read.
  if (!rootRead) RaiseSceneError("Brak sekcji 'root' w scenie !");
  mLoadState = LOAD_IDLE;
}

void Scene::AddVariable(const std::string& name, const std::shared_ptr<sVar>& var) {
  // The first definition of a name wins. The list grows only when the map took the name, which
  // keeps both tables holding the same variables.
  if (!mVars.emplace(name, var).second) return;
  mVarList.push_back(var);
}

// A missing or already used name adds nothing, yet the end event is still consumed, so the
// caller's loop goes on with the next sibling.
void Scene::ReadVar(const XMLElement& element) {
  std::string name;
  if (ReadStringAttribute(element, "name", name) && !mVars.count(name)) {
    std::string value;
    element.GetAttribute("value", value);
    AddVariable(name, std::make_shared<sVar>(value));
  }
  ExpectEnd();
}

void Scene::ReadStruct(const XMLElement& element) {
  std::string name;
  if (ReadStringAttribute(element, "name", name) && !mVars.count(name)) {
    auto var = std::make_shared<sVar>();
    var->mSubVars = std::make_shared<std::vector<sNamedSubVar>>();
    // Every attribute becomes a sub-variable, "name" included.
    for (const auto& [key, text] : element.GetAttributes()) {
      std::string value = text ? text : "";
      // "L#abc" is stored as "abc", while a bare "L#" has a size of 2 and stays as it is.
      if (value.size() > 2 && value.compare(0, 2, "L#") == 0) value.erase(0, 2);
      var->mSubVars->push_back({key, value});
    }
    AddVariable(name, var);
  }
  ExpectEnd();
}

void Scene::MergeVariables(const XMLElement& element) {
  std::string path;
  PakFileHandle* file = nullptr;
  // Opened only to see whether the file exists: a missing one is passed over without a recorded
  // error, and LoadSceneFile opens it again itself.
  if (ReadStringAttribute(element, "scene", path) && (file = p_fopen(path.c_str(), "rb"))) {
    p_fclose(file);
    // The merged file is loaded in full into a scene of its own with its own parser, so this
    // scene's clips and reading position stay untouched. The list of files in progress is shared,
    // which stops scenes that merge each other.
    const std::shared_ptr<Scene> sub = Create();
    sub->SetParticleManager(mParticleManager);
    if (sub->LoadSceneFile(path)) {
      // Names this scene already has keep their value. The walk is over the map, so merged
      // variables join mVarList in name order, not in the order of their file. The shared pointers
      // keep them alive after sub is gone.
      for (const auto& [name, var] : sub->mVars) AddVariable(name, var);
    }
  }
  ExpectEnd();
}

// Stricter than CreateContent: text or an unknown element raises an error here instead of being
// passed over.
void Scene::LoadVariables() {
  if (mParser->HasFailed()) return;
  XMLElement element;
  while (mParser->NextElement(element)) {
    if (element.mType == XMLElement::TYPE_END) return;
    if (element.mType == XMLElement::TYPE_TEXT) {
      RaiseSceneError("Nieoczekiwana sekcja '%s' ", EventName(element).c_str());
    }
    if (element.IsNamed("var")) {
      ReadVar(element);
    } else if (element.IsNamed("struct")) {
      ReadStruct(element);
    } else if (element.IsNamed("merge")) {
      MergeVariables(element);
    } else {
      RaiseSceneError("Nieoczekiwany obiekt '%s' ", element.GetName());
    }
  }
}

// Works in a fixed order: settings that need no children, then the children, then colour and group
// mask, and the attachment last.
ClipBase::Ptr Scene::ReadClipElement(const XMLElement& element, const ClipBase::Ptr& parent,
                                     bool isRoot) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  if (isRoot) attributes.mName = "_root";
  const std::shared_ptr<Clip> clip = Clip::Create(attributes.mName, GetSelf());
  ApplyClipPlacement(*clip, attributes);
  clip->SetDrawCenter(attributes.mbDrawCenter, static_cast<std::uint32_t>(attributes.mCenterColor));
  clip->SetVisible(attributes.mbVisible);
  clip->SetDrawAbsolute(attributes.mbDrawAbsolute);
  clip->SetAbsoluteSize(attributes.mbAbsoluteSize);
  // Set this early so that GetClip can resolve "_root" paths while the children are still being
  // read.
  if (isRoot) mRoot = clip;
  ReadChildrenBeforeAttaching(clip);
  // SetColor passes the combined colour to the children present at that moment, so it has to
  // follow the reading of them. On a held clip it stores the colour and gives it to the clip's own
  // content only.
  clip->SetColor(static_cast<std::uint32_t>(attributes.mColor));
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  if (parent) {
    parent->AddChild(ClipBase::Ptr(clip));
  } else {
    // Nothing attaches the root, so it hands its transform down itself.
    clip->OnTransformChanged();
  }
  return clip;
}

// Holding saves repeated walks. In a chain root, a, b, c without it, b would hand down to 1 clip,
// a to 2 and the root to 3, which is 6 steps; with a and b held, only the root's 3 remain.
void Scene::ReadChildrenBeforeAttaching(const std::shared_ptr<Clip>& clip) {
  // Taken before the counter goes up, so it is true just for the element that finds no other open.
  // That clip is never held itself.
  const bool outermost = mOpenAttachLast == 0;
  if (!outermost) {
    clip->HoldHandDown(true);
    mHeldClips.push_back(clip);
  }
  // Released also when a load error leaves the element, so no clip of a
  // tree that stays keeps its hand-down held.
  struct Release {
    Scene& scene;
    bool outermost;
    ~Release() {
      --scene.mOpenAttachLast;
      if (outermost) scene.ReleaseHeldClips();
    }
  } const release{*this, outermost};
  // Follows the guard directly, with nothing between that can throw, so the guard's decrement
  // always has its increment.
  ++mOpenAttachLast;
  CreateContent(clip);
}

void Scene::ReleaseHeldClips() {
  for (const std::weak_ptr<Clip>& held : mHeldClips) {
    // The list holds weak pointers because a load error can destroy a clip before it was attached;
    // such a clip is skipped.
    if (const std::shared_ptr<Clip> clip = held.lock()) clip->HoldHandDown(false);
  }
  mHeldClips.clear();
}

// Recursive through the builders: a builder for an element with children calls this again for its
// new clip, and that call consumes the events up to the clip's end. Text between elements is
// ignored.
void Scene::CreateContent(const ClipBase::Ptr& clip) {
  if (mParser->HasFailed()) return;
  // Counted before the test, so a depth equal to the limit is still read and the next one raises.
  // The level drops again when the error unwinds.
  const Nesting level(mContentDepth);
  if (mContentDepth > InputLimits::kMaxNestingDepth) {
    RaiseSceneError("Zbyt gleboko zagniezdzone elementy (wiecej niz %d poziomow)",
                    InputLimits::kMaxNestingDepth);
  }
  XMLElement element;
  while (mParser->NextElement(element)) {
    if (element.mType == XMLElement::TYPE_END) return;
    if (element.mType != XMLElement::TYPE_START) continue;
    if (const SceneElementBuilder* builder = FindSceneElement(element.GetName())) {
      (*builder)(*this, element, clip);
    }
  }
}

// For elements that may have no content: text, a child element or the end of the events raises an
// error.
void Scene::ExpectEnd() {
  XMLElement element;
  if (!mParser->NextElement(element) || element.mType != XMLElement::TYPE_END) {
    RaiseSceneError("Brak zamkniecia elementu");
  }
}

// Reads another file in the middle of the current one by swapping the parser. Errors are caught
// here, so the including file goes on after a failed include, and clips attached before the error
// stay in the library.
bool Scene::LoadLibraryFile(const std::string& path) {
  const std::shared_ptr<XMLParser> previous = mParser;
  mParser = std::make_shared<XMLParser>();
  // The file's clips go to the library, not below the element that
  // includes it, so no outer element will hand anything down to them.
  const int openAttachLast = std::exchange(mOpenAttachLast, 0);
  // An existing library is kept and added to, so several files can fill it one after the other.
  if (!mLibrary) mLibrary = Clip::Create("_library", GetSelf());
  bool loaded = false;
  try {
    OpenOrRaise(path, path);
    const FileInProgress guard(path);
    XMLElement element;
    if (!mParser->HasFailed() && mParser->NextElement(element)) {
      if (element.mType != XMLElement::TYPE_START) {
        RaiseSceneError("Nieoczekiwana sekcja '%s'", EventName(element).c_str());
      }
      if (!element.IsNamed("library")) {
        RaiseSceneError("Oczekiwalem sekcji 'library'a dostalem '%s'", element.GetName());
      }
      CreateContent(mLibrary);
      loaded = true;
    }
  } catch (const std::exception& error) {
    RecordCaughtError(error.what());
  } catch (...) {
    RecordCaughtError("unknown error");
  }
  // Restored after the handlers, so a recorded error names the included file, and the outer loops
  // then continue at the event where they stopped.
  mParser = previous;
  mOpenAttachLast = openAttachLast;
  return loaded;
}

}  // namespace Kit
