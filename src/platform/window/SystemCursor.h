#pragma once

#include <memory>

namespace Kit {

// One of the desktop's own cursor shapes.
class SystemCursor {
 public:
  enum class Shape { Arrow, Hand, Wait };

  // Null when the video layer can't make the cursor.
  static std::unique_ptr<SystemCursor> Create(Shape shape);
  ~SystemCursor();
  SystemCursor(const SystemCursor&) = delete;
  SystemCursor& operator=(const SystemCursor&) = delete;

  // Makes this the cursor shown over the game's windows.
  void Select() const;

 private:
  explicit SystemCursor(void* cursor) : mCursor(cursor) {}
  void* mCursor;
};

}  // namespace Kit
