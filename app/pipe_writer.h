#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace os {
class ChildProcess;
}

// Writes frames into a child process's input on a thread of its own, at the
// lowest priority, so the frame loop draws the next frames while the encoder
// takes this one. At most a few frames wait; their buffers are used again.
class PipeWriter {
 public:
  // Turns a queued frame into the bytes to write, on the writer thread (in
  // parallel with the frames being drawn); what it returns stays valid
  // until its next call. Without one, frames are written as queued.
  using Prepare = std::function<std::span<const uint8_t>(const std::vector<uint8_t>& frame)>;
  explicit PipeWriter(os::ChildProcess& child, Prepare prepare = {});
  // Writes what is queued, then stops.
  ~PipeWriter();
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // An empty buffer for the next frame (one written earlier, when there is).
  std::vector<uint8_t> TakeBuffer();
  // Queues the frame, waiting while the queue is full; false once a write
  // has failed (nothing more is written then).
  bool Push(std::vector<uint8_t> frame);
  // Waits until every queued frame is written; false when a write failed.
  bool Drain();

 private:
  void Run();

  os::ChildProcess& child;
  Prepare prepare;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<uint8_t>> queued;
  std::vector<std::vector<uint8_t>> spare;
  bool writing = false;
  bool failed = false;
  bool stopping = false;
  std::thread thread;
};
