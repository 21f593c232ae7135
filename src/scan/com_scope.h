#pragma once
// COM initialised on the calling thread for the life of the object (nothing off Windows).

namespace tessvar {

class ComScope {
 public:
  // Initialises COM on this thread. The thread that owns the object.
  ComScope();
  // Uninitialises it again.
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_ = false;
};

}  // namespace tessvar
