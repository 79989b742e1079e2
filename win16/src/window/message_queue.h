#pragma once

namespace win16 {
class System;
class MessageQueue {
 public:
  explicit MessageQueue(System &system);
  ~MessageQueue();

 private:
  System &system_;
};
}  // namespace win16
