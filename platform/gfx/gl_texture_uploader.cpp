#include "platform/gfx/gl_texture_uploader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gfx {

GlMadeTexture MakeTextureWithMips(const ImageData& image) {
  GlMadeTexture made;
  made.levels = 1;
  for (uint32_t size = std::max(image.width, image.height); size > 1; size /= 2) ++made.levels;
  glGenTextures(1, &made.name);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, made.name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(made.levels - 1));
  glGenerateMipmap(GL_TEXTURE_2D);
  return made;
}

void WarmUpMipmapPrograms() {
  const uint8_t pixels[6 * 3 * 4] = {};
  for (const auto& [w, h] : {std::pair{4u, 2u}, std::pair{6u, 3u}}) {
    ImageData image{w, h, std::vector<uint8_t>(pixels, pixels + size_t{w} * h * 4)};
    GlMadeTexture made = MakeTextureWithMips(image);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &made.name);
  }
  glFinish();
}

GlTextureUploader::GlTextureUploader(std::unique_ptr<GlContext> sharedContext) : context(std::move(sharedContext)) {
  std::promise<void> ready;
  std::future<void> readyLater = ready.get_future();
  thread = std::thread([this, &ready] { Run(ready); });
  readyLater.wait();
}

GlTextureUploader::~GlTextureUploader() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  thread.join();
}

std::future<GlTextureUploader::Result> GlTextureUploader::Submit(ImageData image) {
  std::lock_guard<std::mutex> lock(mutex);
  jobs.push_back({std::move(image), {}});
  std::future<Result> result = jobs.back().promise.get_future();
  changed.notify_all();
  return result;
}

void GlTextureUploader::Run(std::promise<void>& ready) {
  context->MakeCurrent();
  WarmUpMipmapPrograms();
  ready.set_value();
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
    result.texture = MakeTextureWithMips(job.image);
    glBindTexture(GL_TEXTURE_2D, 0);
    result.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence must reach the GPU before another context waits on it.
    glFlush();
    job.image = {};  // the picture's memory goes as soon as it is on the device
    job.promise.set_value(result);
    lock.lock();
  }
  lock.unlock();
  // Released on this thread, where it is current.
  context.reset();
}

}  // namespace gfx
