#pragma once
#include <epoxy/gl.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "platform/gfx/gl_context.h"
#include "platform/gfx/image_data.h"
#include "platform/gfx/texel_layout.h"

namespace gfx {

// A texture with its whole mip chain, as the device makes it.
struct GlMadeTexture {
  GLuint name = 0;
  uint32_t levels = 0;
  TexelLayout layout = TexelLayout::Rgba;
};
// Uploads the picture and the levels below it (BuildMipLevels) into a new
// texture, bound on unit 0 of the current context, in the narrowest layout
// that holds the picture: the levels of a grey picture are grey too, as
// each is filtered channel by channel.
GlMadeTexture MakeTextureWithMips(const ImageData& image, std::span<const ImageData> levels);

// Makes textures on a thread of its own, with a context sharing the
// device's objects, so uploading a large picture never holds up a frame. Each result comes with a fence the device's
// thread waits on before it draws with the texture.
class GlTextureUploader {
 public:
  struct Result {
    GlMadeTexture texture;
    uint32_t width = 0, height = 0;
    GLsync fence = nullptr;
  };

  // Returns once the thread's context is ready and warmed up.
  explicit GlTextureUploader(std::unique_ptr<GlContext> sharedContext);
  // Makes what is queued, then lets its context go.
  ~GlTextureUploader();
  GlTextureUploader(const GlTextureUploader&) = delete;
  GlTextureUploader& operator=(const GlTextureUploader&) = delete;

  // From any thread.
  std::future<Result> Submit(ImageData image, std::vector<ImageData> levels);

 private:
  struct Job {
    ImageData image;
    std::vector<ImageData> levels;
    std::promise<Result> promise;
  };
  void Run(std::promise<void>& ready);

  std::unique_ptr<GlContext> context;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> jobs;
  bool stopping = false;
  std::thread thread;
};

}  // namespace gfx
