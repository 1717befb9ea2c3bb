#include "assets/asset_prefetch.h"

#include <algorithm>

#include "assets/asset_table.h"
#include "platform/formats/png_decoder.h"

namespace {

// How many pictures may wait decoded beyond the asset taken last: enough to
// keep every worker busy through a run of large pictures, few enough that
// the decoded copies waiting for their upload stay small. Meshes are small
// and come first, so they do not count: the pictures start with them, and
// the largest, needed right after the shader programs, are in by then.
constexpr size_t kReadAhead = 12;

}  // namespace

AssetPrefetch::~AssetPrefetch() { Stop(); }

void AssetPrefetch::Start(uint32_t workers, gfx::Device* textureDevice) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!threads.empty() || stopping) return;
  device = textureDevice;
  // A file that cannot be used is left to its loader, which says why.
  auto add = [&](Kind kind, const AssetRow& row, size_t largest) {
    os::ResourceBytes bytes = os::FindResource(row.id, "RCDATA", largest);
    if (bytes.data) jobs.push_back({kind, row.id, std::move(bytes)});
  };
  for (const AssetRow& row : AssetTable.meshes) add(Kind::Mesh, row, formats::kLargestXFile);
  firstImage = jobs.size();
  for (const AssetRow& row : AssetTable.textures) add(Kind::Image, row, formats::kLargestPngFile);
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
  for (Job& job : jobs) job.bytes = {};
}

void AssetPrefetch::Work() {
  std::unique_lock<std::mutex> lock(mutex);
  while (true) {
    changed.wait(lock, [&] {
      return stopping || (next < jobs.size() && next < std::max(taken, firstImage) + kReadAhead);
    });
    if (stopping) return;
    Job& job = jobs[next++];
    if (job.state != State::Waiting) continue;  // its loader read it itself
    job.state = State::Reading;
    lock.unlock();
    // Each job is only touched by its worker until it is marked done.
    if (job.kind == Kind::Mesh) {
      job.mesh = formats::LoadXFileMesh(job.bytes.data, job.bytes.size);
    } else {
      job.image = formats::DecodePng(job.bytes.data, job.bytes.size);
      if (job.image && device) {
        job.texture = device->CreateTextureAhead(std::move(*job.image));
        if (job.texture) job.image.reset();
      }
    }
    lock.lock();
    job.state = State::Done;
    changed.notify_all();
  }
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
    job.bytes = {};
    changed.notify_all();
    return nullptr;
  }
  changed.notify_all();
  changed.wait(lock, [&] { return job.state == State::Done; });
  job.state = State::Taken;
  job.bytes = {};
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
  return job ? std::move(job->image) : std::nullopt;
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
  job.bytes = {};
  changed.notify_all();
  return std::move(job.texture);
}
