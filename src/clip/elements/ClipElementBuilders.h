/*
 * Declares the functions that turn XML elements of a scene file into clips, values and graphs.
 * They share one signature so that RegisterClipSceneElements can enter each under its element
 * name. A builder receives the scene to fill, the element to read and the clip to attach its
 * result to. That parent may be null, so a builder has to test it before adding a child.
 */
#pragma once

// The builders of the scene system's own content elements, one file each.

#include "clip/SceneElements.h"

namespace Kit {

void BuildIncludeElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildClipElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildIntElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildFloatElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildBoolElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildStringElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildImportElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildMergeElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildHoItemElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildItemElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildAnimationElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildTimelinesElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
// The graph goes to the scene itself, so the parent is not used.
void BuildGraphElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildSoundElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);

}  // namespace Kit
