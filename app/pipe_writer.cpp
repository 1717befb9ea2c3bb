#include "app/pipe_writer.h"

#include <utility>

#include "platform/os/child_process.h"
#include "platform/os/priority.h"

namespace {

// Frames waiting for the pipe: enough to ride over an encoder's uneven
// pace, few enough to keep the memory small.
constexpr size_t kQueuedFrames = 4;

}  // namespace

PipeWriter::PipeWriter(os::ChildProcess& process, Prepare prepareFrame)
    : child(process), prepare(std::move(prepareFrame)), thread([this] { Run(); }) {}

PipeWriter::~PipeWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  thread.join();
}

std::vector<uint8_t> PipeWriter::TakeBuffer() {
  std::lock_guard<std::mutex> lock(mutex);
  if (spare.empty()) return {};
  std::vector<uint8_t> buffer = std::move(spare.back());
  spare.pop_back();
  return buffer;
}

bool PipeWriter::Push(std::vector<uint8_t> frame) {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return failed || queued.size() < kQueuedFrames; });
  if (failed) return false;
  queued.push_back(std::move(frame));
  changed.notify_all();
  return true;
}

bool PipeWriter::Drain() {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return failed || (queued.empty() && !writing); });
  return !failed;
}

void PipeWriter::Run() {
  // Preparing and writing frames must not take processor time the frame
  // loop's drawing wants; a full queue stops the drawing and gives it back.
  os::RunThisThreadInBackground();
  std::unique_lock<std::mutex> lock(mutex);
  while (true) {
    changed.wait(lock, [&] { return stopping || !queued.empty(); });
    if (queued.empty()) return;  // stopping with nothing left
    std::vector<uint8_t> frame = std::move(queued.front());
    queued.pop_front();
    writing = true;
    lock.unlock();
    bool written = false;
    if (!failed) {
      const std::span<const uint8_t> bytes = prepare ? prepare(frame) : std::span<const uint8_t>(frame);
      written = child.Write(bytes.data(), bytes.size());
    }
    lock.lock();
    writing = false;
    if (!written) {
      failed = true;
      queued.clear();
    }
    spare.push_back(std::move(frame));
    changed.notify_all();
  }
}
