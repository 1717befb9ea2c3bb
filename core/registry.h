#pragma once

// Makes every object of T a member of one process-wide list. The head is
// constant-initialised, so objects in any translation unit can link
// themselves during static initialisation, in any order.
template <class T>
class CRegistered {
 public:
  explicit CRegistered(bool link) {
    if (link) Link();
  }
  ~CRegistered() { Unlink(); }
  CRegistered(const CRegistered&) = delete;
  CRegistered& operator=(const CRegistered&) = delete;

  // Pushes this object at the front.
  void Link() {
    T* self = static_cast<T*>(this);
    T* oldHead = registryHead;
    next = oldHead;
    registryHead = self;
    if (oldHead) oldHead->prev = self;
  }

  void Unlink() {
    T* self = static_cast<T*>(this);
    if (!prev) {
      if (next) next->prev = nullptr;
      if (registryHead == self) registryHead = next;
    } else {
      if (next) next->prev = prev;
      prev->next = next;
    }
    prev = next = nullptr;
  }

  T* prev = nullptr;
  T* next = nullptr;
  static constinit inline T* registryHead = nullptr;
};
