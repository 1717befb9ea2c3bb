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
#include "platform/base/image_data.h"
#include "platform/gfx/texel_layout.h"

namespace gfx {

// A texture with its whole mip chain, as the device makes it.
struct GlMadeTexture {
  GLuint name = 0;
  uint32_t levels = 0;
  TexelLayout layout = TexelLayout::Rgba;
};
// Uploads the picture and the levels below it (BuildMipLevels) into a new
// texture, bound on unit 0 of the current context, in the layout given: a
// narrow one only for a picture LayoutOf gives it for, whose levels are
// grey too, as each is filtered channel by channel.
GlMadeTexture MakeTextureWithMips(const ImageData& image, std::span<const ImageData> levels, TexelLayout layout);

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

  // Returns once the thread's context is current there, or refused.
  explicit GlTextureUploader(std::unique_ptr<GlContext> sharedContext);
  // Makes what is queued, then lets its context go.
  ~GlTextureUploader();
  GlTextureUploader(const GlTextureUploader&) = delete;
  GlTextureUploader& operator=(const GlTextureUploader&) = delete;

  // False when the thread's context could not be made current there: it
  // then makes nothing and has ended.
  bool Running() const { return running; }
  // From any thread.
  std::future<Result> Submit(ImageData image, std::vector<ImageData> levels, TexelLayout layout);

 private:
  struct Job {
    ImageData image;
    std::vector<ImageData> levels;
    TexelLayout layout;
    std::promise<Result> promise;
  };
  void Run(std::promise<bool>& ready);

  std::unique_ptr<GlContext> context;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Job> jobs;
  bool stopping = false;
  bool running = false;
  std::thread thread;
};

}  // namespace gfx
