#include "platform/gfx/gl_texture_uploader.h"

#include <utility>
#include <vector>

namespace gfx {

GlMadeTexture MakeTextureWithMips(const ImageData& image, std::span<const ImageData> levels) {
  GlMadeTexture made;
  made.levels = static_cast<uint32_t>(levels.size()) + 1;
  glGenTextures(1, &made.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, made.name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(made.levels - 1));
  // Storage for the whole chain first, then each level copied in. Defined
  // level by level instead, the loader thread's copies held up the device
  // thread's draws for as long as they took (20-80 ms for a 2048 x 2048
  // picture); copies into storage made ahead do not.
  glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(made.levels), GL_RGBA8, static_cast<GLsizei>(image.width),
                 static_cast<GLsizei>(image.height));
  for (uint32_t level = 0; level < made.levels; ++level) {
    const ImageData& texels = level == 0 ? image : levels[level - 1];
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(texels.width),
                    static_cast<GLsizei>(texels.height), GL_RGBA, GL_UNSIGNED_BYTE, texels.rgba.data());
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

std::future<GlTextureUploader::Result> GlTextureUploader::Submit(ImageData image, std::vector<ImageData> levels) {
  std::lock_guard<std::mutex> lock(mutex);
  jobs.push_back({std::move(image), std::move(levels), {}});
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
    result.texture = MakeTextureWithMips(job.image, job.levels);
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
