#pragma once

#include <memory>
#include <string>

#include "app/core/IResourceGroup.h"

namespace Kit {

class IFont;
class Widget;

// What widgets need of the layers above them: the application, its input
// and cursor services, the default font, the resource groups and the background loader.
// The application implements it and registers itself with SetWidgetHost.
class IWidgetHost {
 public:
  virtual ~IWidgetHost() = default;

  // The application has the focus: buttons light up under the mouse only
  // then.
  virtual bool IsActive() = 0;
  virtual bool IsShiftDown() const = 0;
  virtual bool IsControlDown() const = 0;
  virtual void SetCursor(int cursorId) = 0;
  virtual int GetCursor() const = 0;
  // The cursor manager draws image cursors (the custom-cursor setting).
  virtual bool UsesImageCursors() const = 0;
  // Sets the zoom manager's view and the renderer's transform from the
  // widget's own view.
  virtual void ApplyWidgetView(Widget& widget) = 0;
  // The resource manager's default font, the font a widget starts drawing
  // with.
  virtual IFont* GetDefaultFont() = 0;

  // The platform services' yes-or-no query consulted before a widget loads
  // its first-load groups (false on the desktop).
  virtual bool SkipsFirstLoadGroups() const = 0;
  // The named group, or empty when the resource manager has none.
  virtual std::shared_ptr<IResourceGroup> GetResGroup(const std::string& name) = 0;
  virtual void LoadMetaAtlas(const std::string& name) = 0;
  virtual void QueueResGroup(const std::shared_ptr<IResourceGroup>& group) = 0;
  virtual void StartResourceLoader() = 0;
  // A text field took or released the keyboard focus (the input manager's
  // text-field notices).
  virtual void TextFieldFocused(Widget& field) = 0;
  virtual void TextFieldReleased() = 0;
};

// The registered host, or null before the application registers one; every
// widget operation that needs it does nothing without it.
IWidgetHost* GetWidgetHost();
void SetWidgetHost(IWidgetHost* host);

}  // namespace Kit
