#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/formats/xfile.h"
#include "platform/gfx/device.h"
#include "platform/base/image_data.h"
#include "platform/os/embedded_resources.h"

// Reads the asset table's meshes and pictures ahead of the preload on
// worker threads: X files parsed, PNGs decoded (and handed to the device to
// be made into textures on its own thread, where it offers that), in
// preload order and at most a few assets ahead of the one taken last, so a
// preload step only takes the finished result. The order of loading, and what each
// cache holds at each frame, do not change: a result is only taken by the
// loader of its asset, and an asset that is not (or no longer) read ahead
// is read by its loader as before.
class AssetPrefetch {
 public:
  AssetPrefetch() = default;
  // Stops the workers: results not taken are dropped.
  ~AssetPrefetch();
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  // Starts reading the table ahead; once only. Resource bytes are looked up
  // here, on the calling thread; the workers only decode them. With a
  // device, decoded pictures go on to its CreateTextureAhead.
  void Start(uint32_t workers, gfx::Device* device = nullptr);
  // The result for that mesh or picture, waiting for it when it is being
  // read; none when it is not read ahead (or was taken already), and also
  // when reading it failed, which its loader then finds out for itself.
  std::optional<formats::XFileMesh> TakeMesh(int32_t id);
  std::optional<gfx::ImageData> TakeImage(int32_t id);
  // The texture being made from that picture, when the device took it;
  // otherwise none (and TakeImage gives the picture).
  std::unique_ptr<gfx::PendingTexture> TakeTexture(int32_t id);
  void Stop();

 private:
  enum class Kind { Mesh, Image };
  enum class State { Waiting, Reading, Done, Taken };
  struct Job {
    Kind kind;
    int32_t id;
    os::ResourceBytes bytes;  // held until the job is taken
    State state = State::Waiting;
    std::optional<formats::XFileMesh> mesh;
    std::optional<gfx::ImageData> image;
    std::unique_ptr<gfx::PendingTexture> texture;
  };

  void Work();
  // The job of that asset, or -1.
  int32_t Find(Kind kind, int32_t id) const;
  // Waits for the job and moves its result out.
  Job* Take(Kind kind, int32_t id, std::unique_lock<std::mutex>& lock);

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Job> jobs;
  std::vector<std::thread> threads;
  gfx::Device* device = nullptr;
  size_t next = 0;        // the first job no worker has started
  size_t taken = 0;       // jobs before this one are all taken or passed
  size_t firstImage = 0;  // the meshes' jobs come before it
  bool stopping = false;
};
