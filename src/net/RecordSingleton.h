// RecordSingleton: the three static operations every client data record shares. A parser calls
// forceInstance() so that a reply never mixes with an older one; screens call instance() again
// after each event instead of keeping a pointer.
#pragma once

#include <memory>

template <class Record>
class RecordSingleton {
 public:
  // The record, created empty (numbers 0, texts and lists empty) when absent.
  static Record* instance() {
    std::unique_ptr<Record>& record = slot();
    if (!record) record = std::make_unique<Record>();
    return record.get();
  }
  // Destroys the current record and returns a fresh empty one.
  static Record* forceInstance() {
    std::unique_ptr<Record>& record = slot();
    record.reset();
    record = std::make_unique<Record>();
    return record.get();
  }
  static void freeInstance() { slot().reset(); }
  static bool hasInstance() { return slot() != nullptr; }

 private:
  static std::unique_ptr<Record>& slot() {
    static std::unique_ptr<Record> record;
    return record;
  }
};
