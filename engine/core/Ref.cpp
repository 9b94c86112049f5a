// Ref: reference counting and the autorelease pool.
#include "engine/core/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {
// Frees an object when its count falls to zero and holds autoreleased references in a list until
// drain() gives them back. An object starts with one reference, and autorelease() passes that one
// on without raising the count.
std::atomic<std::size_t> liveObjects{0};
}

Ref::Ref() { ++liveObjects; }

Ref::~Ref() { --liveObjects; }

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain of a freed object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release of a freed object");
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().add(this);
  return this;
}

std::size_t Ref::liveObjectCount() { return liveObjects.load(); }

AutoreleasePool& AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
  std::vector<Ref*> pending;
  // Releasing may run destructors that autorelease more objects; the swap keeps them from growing
  // the vector being walked.
  pending.swap(objects_);
  for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
