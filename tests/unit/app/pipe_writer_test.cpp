// The capture's writer thread: frames reach the encoder's input whole and
// in order, the thread runs at the lowest priority, and a reader that stops
// makes the writes fail instead of hanging the frame loop.
#include "app/pipe_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/os/child_process.h"

namespace {

// One value fills the whole frame, so a single byte read back tells which frame it came from.
std::vector<uint8_t> Frame(uint8_t value, size_t size) { return std::vector<uint8_t>(size, value); }

TEST(PipeWriter, FramesArriveWholeAndInOrderAndBuffersComeBack) {
  const std::string path = testing::TempDir() + "pipe_writer_frames.bin";
  std::string error;
  // The argument after the script becomes $0, so the path needs no escaping inside the script.
  auto child = os::ChildProcess::Start({"sh", "-c", "cat > \"$0\"", path}, error);
  ASSERT_TRUE(child) << error;
  constexpr size_t kSize = 300000;  // larger than a pipe holds at once
  {
    // The scope ends the writer before Finish is called on the child it writes to.
    PipeWriter writer(*child);
    for (uint8_t i = 0; i < 20; ++i) {
      std::vector<uint8_t> buffer = writer.TakeBuffer();
      // Early buffers may be handed out before any frame was written and come back, so the
      // capacity is checked only from i = 11 on.
      if (i > 10) {
        EXPECT_GE(buffer.capacity(), kSize) << "a written frame's buffer is used again";
      }
      buffer.assign(kSize, i);
      ASSERT_TRUE(writer.Push(std::move(buffer)));
    }
    // The writing happens on another thread, so a failure after the last push can show only here.
    EXPECT_TRUE(writer.Drain());
  }
  EXPECT_EQ(child->Finish(), 0);
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(written.size(), 20 * kSize);
  // Samples the middle of each frame: frame 3 is read at 3 * 300000 + 150000 = 1050000 and must
  // hold 3.
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(written[i * kSize + kSize / 2], i) << "frame " << i;
  std::remove(path.c_str());
}

TEST(PipeWriter, WhatThePreparationGivesIsWhatIsWritten) {
  const std::string path = testing::TempDir() + "pipe_writer_prepared.bin";
  std::string error;
  auto child = os::ChildProcess::Start({"sh", "-c", "cat > \"$0\"", path}, error);
  ASSERT_TRUE(child) << error;
  // Declared outside the writer's scope because the span returned below points into it and must
  // stay valid while the writer uses it.
  std::vector<uint8_t> half;  // the writer thread's, as a conversion keeps it
  {
    // Halves the frame and adds one to each byte, so a frame written unprepared would fail both
    // the size check and the value check.
    PipeWriter writer(*child, [&half](const std::vector<uint8_t>& frame) {
      half.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(frame.size() / 2));
      for (uint8_t& byte : half) byte = static_cast<uint8_t>(byte + 1);
      return std::span<const uint8_t>(half);
    });
    for (uint8_t i = 0; i < 10; ++i) ASSERT_TRUE(writer.Push(Frame(i, 200000)));
    EXPECT_TRUE(writer.Drain());
  }
  EXPECT_EQ(child->Finish(), 0);
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(written.size(), 10 * 100000u);
  // Frame 3 now takes 100000 bytes, so it is read at 300005 and must hold 3 + 1 = 4.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(written[i * 100000 + 5], i + 1) << "frame " << i;
  std::remove(path.c_str());
}

TEST(PipeWriter, PreparesAndWritesAtTheLowestPriorityLeavingTheCallersAlone) {
  std::string error;
  auto child = os::ChildProcess::Start({"sh", "-c", "cat > /dev/null"}, error);
  ASSERT_TRUE(child) << error;
  // Linux keeps the nice value per thread, so the thread's own id is asked about, not the process
  // id.
  const int callers = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  int writers = callers;
  {
    PipeWriter writer(*child, [&writers](const std::vector<uint8_t>& frame) {
      writers = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
      return std::span<const uint8_t>(frame);
    });
    ASSERT_TRUE(writer.Push(Frame(1, 1000)));
    EXPECT_TRUE(writer.Drain());
  }
  EXPECT_EQ(child->Finish(), 0);
  // 19 is the highest nice value and so the lowest priority.
  EXPECT_EQ(writers, 19);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))), callers);
}

TEST(PipeWriter, AReaderThatStopsFailsThePushesAndTheDrain) {
  std::string error;
  auto child = os::ChildProcess::Start({"sh", "-c", "head -c 1000 > /dev/null"}, error);
  ASSERT_TRUE(child) << error;
  // Declared after the child, so it is destroyed before it.
  PipeWriter writer(*child);
  bool pushed = true;
  for (int i = 0; i < 50 && pushed; ++i) pushed = writer.Push(Frame(7, 100000));
  // Whether a push already fails or only the drain does depends on how soon the writer thread
  // meets the closed pipe, so either is accepted. Drain is called only if all 50 pushes were
  // taken.
  EXPECT_FALSE(pushed && writer.Drain()) << "the pipe closed after 1000 bytes";
  // Ten bytes would fit into a pipe easily, so it is the earlier failure that refuses them.
  EXPECT_FALSE(writer.Push(Frame(8, 10))) << "nothing more is taken";
}

}  // namespace
