// Reading the data elements among a clip's children: "Timelines" for the
// clip's keyframe animation, and "graph".

#include <memory>

#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"
#include "clip/Scene.h"
#include "clip/SceneReaders.h"
#include "clip/TTimeAnimation.h"

namespace Kit {

namespace {

// Ends the read loops below: each loader stops at the end tag of its own element, which leaves the
// shared parser just past it for the calling loop.
bool IsEndOf(const XMLElement& element, const char* name) {
  return element.mType == XMLElement::TYPE_END && element.IsNamed(name);
}

bool IsStartOf(const XMLElement& element, const char* name) {
  return element.mType == XMLElement::TYPE_START && element.IsNamed(name);
}

// Null for a null clip and for content of another class; the callers then still read their
// elements but store nothing.
std::shared_ptr<TTimeAnimation> AnimationOf(const ClipBase::Ptr& clip) {
  return clip ? std::dynamic_pointer_cast<TTimeAnimation>(clip->GetContent()) : nullptr;
}

// Makes a new object on each call, so no two keys share a point; a missing coordinate becomes 0.
std::shared_ptr<KitVector2> ReadPoint(const XMLElement& element) {
  auto point = std::make_shared<KitVector2>();
  ReadFloatAttribute(element, "x", point->x, 0.0f);
  ReadFloatAttribute(element, "y", point->y, 0.0f);
  return point;
}

std::shared_ptr<float> ReadFloatValue(const XMLElement& element, float defaultValue) {
  auto value = std::make_shared<float>();
  ReadFloatAttribute(element, "value", *value, defaultValue);
  return value;
}

std::shared_ptr<std::string> ReadTextValue(const XMLElement& element) {
  auto text = std::make_shared<std::string>();
  ReadStringAttribute(element, "value", *text);
  return text;
}

// The result is the word's place in the list, so the order of the words matters: "goto" gives 2.
// The match is exact, case included, and an unknown word gives NO_COMMAND.
int CommandNumber(const std::string& word) {
  const char* const words[] = {"play", "stop", "goto", "gotoandplay", "gotoandstop"};
  for (int i = 0; i < 5; ++i) {
    if (word == words[i]) return i;
  }
  return sNamedFrame::NO_COMMAND;
}

}  // namespace

void Scene::LoadTimelines(const XMLElement&, const ClipBase::Ptr& clip) {
  XMLElement element;
  while (mParser->NextElement(element) && !IsEndOf(element, "Timelines")) {
    if (IsStartOf(element, "Timeline")) {
      sTimeline timeline;
      // Moves the same parser through the timeline's children, so it runs even when the clip has
      // no animation; otherwise this loop would have to walk over the key frames itself.
      LoadTimeline(element, timeline);
      if (const auto animation = AnimationOf(clip)) animation->AddTimeline(std::move(timeline));
    } else if (IsStartOf(element, "NamedFrames")) {
      LoadNamedFrames(element, clip);
    }
  }
}

void Scene::LoadTimeline(const XMLElement& start, sTimeline& timeline) {
  // A missing or empty Id throws before any key is read, so no nameless timeline reaches the
  // animation.
  if (!ReadStringAttribute(start, "Id", timeline.mName)) {
    RaiseSceneError("Brak atrybutu 'Id' w sekcji 'Timeline'");
  }
  XMLElement element;
  while (mParser->NextElement(element) && !IsEndOf(element, "Timeline")) {
    if (!IsStartOf(element, "KeyFrame")) continue;
    sKeyFrame key;
    LoadKeyFrame(element, key);
    timeline.mKeys.push_back(std::move(key));
  }
}

// An element that is present fills its own member of the key, and one that is absent leaves that
// member as it was. A repeated element replaces the earlier value.
void Scene::LoadKeyFrame(const XMLElement&, sKeyFrame& key) {
  XMLElement e;
  while (mParser->NextElement(e) && !IsEndOf(e, "KeyFrame")) {
    // An end tag can match IsNamed too, so without this it would be handled as a second value of
    // the same element.
    if (e.mType == XMLElement::TYPE_END) continue;
    if (e.IsNamed("Time")) {
      ReadIntAttribute(e, "value", key.mFrame, -1);
    } else if (e.IsNamed("Interpolation")) {
      ReadIntAttribute(e, "value", key.mInterpolation, 0);
    } else if (e.IsNamed("Position")) {
      key.mPosition = ReadPoint(e);
    } else if (e.IsNamed("Scale")) {
      key.mScale = ReadPoint(e);
    } else if (e.IsNamed("Pivot")) {
      key.mPivot = ReadPoint(e);
    } else if (e.IsNamed("Rotation")) {
      key.mRotation = ReadFloatValue(e, 0.0f);
    } else if (e.IsNamed("Show")) {
      // The bool must exist before the reader can write through the pointer. A Show without a
      // value counts as true.
      key.mShow = std::make_shared<bool>();
      ReadBoolAttribute(e, "value", *key.mShow, true);
    } else if (e.IsNamed("Opacity")) {
      key.mOpacity = ReadFloatValue(e, 1.0f);
    } else if (e.IsNamed("ImagePath")) {
      key.mImagePath = ReadTextValue(e);
    } else if (e.IsNamed("File")) {
      key.mFile = ReadTextValue(e);
    } else if (e.IsNamed("Volume")) {
      key.mVolume = ReadFloatValue(e, 0.0f);
    } else if (e.IsNamed("State")) {
      int state = 2;
      ReadIntAttribute(e, "value", state, 2);
      // 2 stores true and 4 stores false. Another number, such as 3, leaves mState untouched,
      // while a State without a value counts as 2.
      if (state == 2 || state == 4) key.mState = std::make_shared<bool>(state == 2);
    } else if (e.IsNamed("TextColor")) {
      int color = -1;
      ReadIntAttribute(e, "value", color, -1);
      // The cast turns a negative int into the unsigned number with the same 32 bits, so the
      // default -1 becomes 0xffffffff.
      key.mTextColor = std::make_shared<Color>(static_cast<std::uint32_t>(color));
    } else if (e.IsNamed("Text")) {
      key.mText = ReadTextValue(e);
    }
  }
}

void Scene::LoadNamedFrames(const XMLElement&, const ClipBase::Ptr& clip) {
  const std::shared_ptr<TTimeAnimation> animation = AnimationOf(clip);
  XMLElement e;
  while (mParser->NextElement(e) && !IsEndOf(e, "NamedFrames")) {
    if (!IsStartOf(e, "NamedFrame")) continue;
    sNamedFrame frame;
    ReadStringAttribute(e, "Name", frame.mName);
    ReadIntAttribute(e, "Time", frame.mFrame, -1);
    ReadStringAttribute(e, "CommandParams", frame.mCommandParams);
    ReadIntAttribute(e, "delay", frame.mDelay, 0);
    ReadBoolAttribute(e, "random_delay", frame.mRandomDelay, false);
    std::string command;
    // Without a Command the frame keeps its initial mCommand; an unknown word sets NO_COMMAND.
    if (ReadStringAttribute(e, "Command", command)) frame.mCommand = CommandNumber(command);
    // Follows from the delay just read: 5 gives true, while 0, a negative or a missing delay gives
    // false.
    frame.mHasDelay = frame.mDelay > 0;
    if (animation) animation->AddNamedFrame(frame);
  }
}

void Scene::LoadGraph(const XMLElement& start) {
  std::string name;
  ReadStringAttribute(start, "name", name);
  TGraph graph(name);
  XMLElement element;
  while (mParser->NextElement(element) && !IsEndOf(element, "graph")) {
    auto node = std::make_shared<TGraphNode>();
    // Reads through to the node's end tag, so the next pass of this loop starts after the whole
    // node.
    LoadGraphNode(element, *node);
    // A node with an empty name, or with a name already in the graph, is refused here and left
    // out.
    graph.AddNode(node);
  }
  // Has to wait for the last node, because a link may name a node that comes later in the file. A
  // weight of 2 from (0,0) to (3,4) becomes a cost of 2 * 5 = 10.
  graph.Finish();
  mGraphs.push_back(graph);
}

void Scene::LoadGraphNode(const XMLElement& start, TGraphNode& node) {
  ReadStringAttribute(start, "name", node.mName);
  ReadStringAttribute(start, "id", node.mId);
  ReadFloatAttribute(start, "transx", node.mX, 0.0f);
  ReadFloatAttribute(start, "transy", node.mY, 0.0f);
  // Without a group all 32 bits are set, so the node shares a bit with every mask except 0.
  ReadBitMaskAttribute(start, "group", node.mGroups, 0xffffffffu);
  XMLElement element;
  while (mParser->NextElement(element) && !IsEndOf(element, "node")) {
    if (!element.IsNamed("neighbour")) continue;
    auto link = std::make_shared<TGraphNeighbour>();
    if (!ReadStringAttribute(element, "name", link->mName)) continue;
    // This is still the bare weight. Finish later multiplies it by a distance, which is never
    // negative, so refusing negative weights here also keeps negative costs out.
    ReadFloatAttribute(element, "weight", link->mWeight, 0.0f);
    // A negative cost would let the shortest-path search go round in
    // circles for ever.
    if (link->mWeight < 0.0f) {
      RaiseSceneError("Ujemna waga polaczenia z '%s' do '%s'", node.mName.c_str(),
                      link->mName.c_str());
    }
    ReadBitMaskAttribute(element, "group", link->mGroups, 0xffffffffu);
    node.mNeighbours.push_back(link);
  }
}

}  // namespace Kit
