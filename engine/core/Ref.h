// Ref: intrusive reference counting for every engine object, the autorelease pool drained after
// each frame, and the two-phase construction helper behind every `create(...)`.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Drops one reference; the object deletes itself when none is left.
  void release();
  // Hands one reference to the current pool, which releases it when it is drained.
  Ref* autorelease();
  unsigned getReferenceCount() const { return referenceCount_; }

  // Number of engine objects alive in the process (tests check that scenes are freed).
  static std::size_t liveObjectCount();

 protected:
  Ref();

 private:
  unsigned referenceCount_ = 1;
};

// Holds objects handed over by autorelease() until the end of the frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void add(Ref* object);
  // Releases every object added so far; objects added during the drain wait for the next one.
  void drain();
  bool contains(const Ref* object) const;
  std::size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Two-phase construction: allocate, run the initialiser, and either autorelease the object or
// free it and return null when the initialiser reports failure.
template <class T, class... Args>
T* createObject(Args&&... args) {
  T* object = new T();
  if (object->init(std::forward<Args>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// A retaining pointer for code outside the scene graph that keeps an engine object alive.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : object_(object) {  // NOLINT: implicit on purpose, like a raw pointer
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefPtr() {
    if (object_) object_->release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { *this = RefPtr(); }

 private:
  T* object_ = nullptr;
};

}  // namespace engine
