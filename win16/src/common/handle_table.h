// Maps 16-bit handles to objects the layer owns. Handles are handed out in
// rising order and a freed handle is not reused until the numbers wrap, so
// that a stale handle fails instead of reaching a newer object.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace win16 {

template <typename T>
class HandleTable {
 public:
  // first: the lowest handle this table gives out (some kinds reserve low
  // numbers, as module handles reserve 0 to 32 for errors).
  explicit HandleTable(uint16_t first = 1) : first_(first), next_(first) {}

  // Returns 0 when every handle is in use.
  uint16_t add(std::unique_ptr<T> object) {
    if (objects_.size() >= static_cast<size_t>(0x10000 - first_)) return 0;
    while (objects_.count(next_) != 0 || next_ < first_) next_ = next_ < first_ ? first_ : uint16_t(next_ + 1);
    uint16_t h = next_;
    next_ = next_ == 0xFFFF ? first_ : uint16_t(next_ + 1);
    objects_.emplace(h, std::move(object));
    return h;
  }

  T *get(uint16_t handle) const {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }

  std::unique_ptr<T> take(uint16_t handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    auto object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  bool remove(uint16_t handle) { return objects_.erase(handle) != 0; }
  size_t size() const { return objects_.size(); }

  template <typename F>
  void for_each(F &&f) const {
    for (auto &[h, obj] : objects_) f(h, *obj);
  }

 private:
  uint16_t first_;
  uint16_t next_;
  std::unordered_map<uint16_t, std::unique_ptr<T>> objects_;
};

}  // namespace win16
