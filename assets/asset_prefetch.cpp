#include "assets/asset_prefetch.h"

#include "assets/asset_table.h"
#include "assets/raw_resource.h"
#include "platform/formats/png_decoder.h"
#include "platform/os/thread_priority.h"

namespace {

// How many assets may wait decoded beyond the one taken last: enough to
// keep every worker busy through a run of large pictures, few enough that
// the decoded copies waiting for their upload stay small.
constexpr size_t kReadAhead = 12;
// And how much the decoded pictures on their way to the device may take
// at once: two of the largest (one being made into a texture while the
// next decodes) and a few small ones. More only raises the peak memory;
// the textures are ready long before their frame either way.
constexpr size_t kPictureBytesAhead = size_t{40} << 20;

}  // namespace

AssetPrefetch::~AssetPrefetch() { Stop(); }

void AssetPrefetch::Start(uint32_t workers, gfx::Device* textureDevice) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!threads.empty() || stopping) return;
  device = textureDevice;
  auto add = [&](Kind kind, const AssetRow& row) {
    uint32_t size = 0;
    const void* bytes = LoadRawResource(row.id, "RCDATA", &size);
    if (!bytes) return;
    const size_t picture = kind == Kind::Image ? formats::PngDecodedBytes(bytes, size).value_or(0) : 0;
    jobs.push_back({kind, row.id, bytes, size, picture});
  };
  for (const AssetRow& row : AssetTable.meshes) add(Kind::Mesh, row);
  for (const AssetRow& row : AssetTable.textures) add(Kind::Image, row);
  for (uint32_t i = 0; i < workers; ++i) threads.emplace_back([this] { Work(); });
}

void AssetPrefetch::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  for (std::thread& thread : threads) thread.join();
  threads.clear();
}

void AssetPrefetch::Work() {
  os::LowerThreadPriority();
  std::unique_lock<std::mutex> lock(mutex);
  while (true) {
    changed.wait(lock, [&] { return stopping || MayStartNext(); });
    if (stopping) return;
    Job& job = jobs[next++];
    if (job.state != State::Waiting) continue;  // its loader read it itself
    job.state = State::Reading;
    picturesHeld += job.pictureBytes;
    lock.unlock();
    // Each job is only touched by its worker until it is marked done.
    bool pictureHeld = false;
    if (job.kind == Kind::Mesh) {
      job.mesh = formats::LoadXFileMesh(job.bytes, job.size);
    } else {
      job.image = formats::DecodePng(job.bytes, job.size);
      if (job.image && device) job.texture = device->CreateTextureAhead(std::move(*job.image));
      if (job.texture) {
        job.image.reset();
        // Done only once the picture is on the device: its memory is free
        // then, and the loader would wait for that anyway.
        job.texture->Wait();
      }
      pictureHeld = job.image.has_value();
    }
    lock.lock();
    if (!pictureHeld) picturesHeld -= job.pictureBytes;
    job.state = State::Done;
    changed.notify_all();
  }
}

bool AssetPrefetch::MayStartNext() const {
  if (next >= jobs.size() || next >= taken + kReadAhead) return false;
  // A job its loader took over costs nothing; a picture larger than the
  // whole allowance still goes, alone.
  const Job& job = jobs[next];
  return job.state != State::Waiting || picturesHeld == 0 || picturesHeld + job.pictureBytes <= kPictureBytesAhead;
}

int32_t AssetPrefetch::Find(Kind kind, int32_t id) const {
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].kind == kind && jobs[i].id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

AssetPrefetch::Job* AssetPrefetch::Take(Kind kind, int32_t id, std::unique_lock<std::mutex>& lock) {
  const int32_t found = Find(kind, id);
  if (found < 0 || threads.empty()) return nullptr;
  Job& job = jobs[static_cast<size_t>(found)];
  if (job.state == State::Taken) return nullptr;
  // The preload goes in table order: whatever lies before this job will
  // never be asked for by the preload again.
  if (static_cast<size_t>(found) + 1 > taken) taken = static_cast<size_t>(found) + 1;
  if (job.state == State::Waiting) {
    // Not started: the loader reads it at once rather than wait in line.
    job.state = State::Taken;
    changed.notify_all();
    return nullptr;
  }
  changed.notify_all();
  changed.wait(lock, [&] { return job.state == State::Done; });
  job.state = State::Taken;
  return &job;
}

std::optional<formats::XFileMesh> AssetPrefetch::TakeMesh(int32_t id) {
  std::unique_lock<std::mutex> lock(mutex);
  Job* job = Take(Kind::Mesh, id, lock);
  return job ? std::move(job->mesh) : std::nullopt;
}

std::optional<gfx::ImageData> AssetPrefetch::TakeImage(int32_t id) {
  std::unique_lock<std::mutex> lock(mutex);
  Job* job = Take(Kind::Image, id, lock);
  if (!job || !job->image) return std::nullopt;
  // The picture is the loader's now.
  picturesHeld -= job->pictureBytes;
  return std::move(job->image);
}

std::unique_ptr<gfx::PendingTexture> AssetPrefetch::TakeTexture(int32_t id) {
  std::unique_lock<std::mutex> lock(mutex);
  const int32_t found = Find(Kind::Image, id);
  if (found < 0 || threads.empty()) return nullptr;
  Job& job = jobs[static_cast<size_t>(found)];
  // Only a finished job can have one; waiting for it is TakeImage's.
  if (job.state == State::Reading) changed.wait(lock, [&] { return job.state == State::Done; });
  if (job.state != State::Done || !job.texture) return nullptr;
  if (static_cast<size_t>(found) + 1 > taken) taken = static_cast<size_t>(found) + 1;
  job.state = State::Taken;
  changed.notify_all();
  return std::move(job.texture);
}
