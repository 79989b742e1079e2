/*
 * Constructors that bind the System reference, and defaulted destructors, for WindowManager and
 * MessageQueue.
 */
#include "window/message_queue.h"
#include "window/window_manager.h"
namespace win16 {
WindowManager::WindowManager(System &s) : system_(s) {}
WindowManager::~WindowManager() = default;
MessageQueue::MessageQueue(System &s) : system_(s) {}
MessageQueue::~MessageQueue() = default;
}  // namespace win16
