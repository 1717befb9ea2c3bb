#include "platform/gfx/gl_texture_uploader.h"

#include <utility>
#include <vector>

#include "platform/gfx/gl_texel_format.h"

namespace gfx {

GlMadeTexture MakeTextureWithMips(const ImageData& image, std::span<const ImageData> levels, TexelLayout layout) {
  GlMadeTexture made{0, static_cast<uint32_t>(levels.size()) + 1, layout};
  glGenTextures(1, &made.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, made.name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(made.levels - 1));
  SetLayoutSwizzle(layout);
  // Storage for the whole chain first, then each level copied in. Defined
  // level by level instead, the loader thread's copies held up the device
  // thread's draws for as long as they took (20-80 ms for a 2048 x 2048
  // picture); copies into storage made ahead do not.
  SpecifyStorage(layout, made.levels, image.width, image.height);
  // One level's narrow texels at a time; gone once the texture is made.
  std::vector<uint8_t> packed;
  for (uint32_t level = 0; level < made.levels; ++level) {
    const ImageData& texels = level == 0 ? image : levels[level - 1];
    const void* bytes = texels.rgba.data();
    if (layout != TexelLayout::Rgba) {
      PackTexels(texels, layout, packed);
      bytes = packed.data();
    }
    CopyLevel(layout, static_cast<GLint>(level), texels.width, texels.height, bytes);
  }
  return made;
}

GlTextureUploader::GlTextureUploader(std::unique_ptr<GlContext> sharedContext) : context(std::move(sharedContext)) {
  std::promise<bool> ready;
  std::future<bool> readyLater = ready.get_future();
  thread = std::thread([this, &ready] { Run(ready); });
  running = readyLater.get();
}

GlTextureUploader::~GlTextureUploader() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  thread.join();
}

std::future<GlTextureUploader::Result> GlTextureUploader::Submit(ImageData image, std::vector<ImageData> levels,
                                                                TexelLayout layout) {
  std::lock_guard<std::mutex> lock(mutex);
  jobs.push_back({std::move(image), std::move(levels), layout, {}});
  std::future<Result> result = jobs.back().promise.get_future();
  changed.notify_all();
  return result;
}

void GlTextureUploader::Run(std::promise<bool>& ready) {
  if (!context->MakeCurrent()) {
    context.reset();
    ready.set_value(false);
    return;
  }
  // Rows of one- and two-byte texels come unpadded, as on the device's context.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ready.set_value(true);
  std::unique_lock<std::mutex> lock(mutex);
  while (true) {
    changed.wait(lock, [&] { return stopping || !jobs.empty(); });
    if (jobs.empty()) break;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    lock.unlock();
    Result result;
    result.width = job.image.width;
    result.height = job.image.height;
    result.texture = MakeTextureWithMips(job.image, job.levels, job.layout);
    glBindTexture(GL_TEXTURE_2D, 0);
    result.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence must reach the GPU before another context waits on it.
    glFlush();
    // The picture's memory goes as soon as it is on the device.
    job.image = {};
    job.levels = {};
    job.promise.set_value(result);
    lock.lock();
  }
  lock.unlock();
  // Released on this thread, where it is current.
  context.reset();
}

}  // namespace gfx
