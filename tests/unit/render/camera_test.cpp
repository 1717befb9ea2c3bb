/*
 * Moves cameras through their setters and compares the resulting view and projection with fixed
 * numbers or with what Matrix4 builds from the same input. The projection takes its aspect from
 * the globals viewWidth and viewHeight, so each test sets these through a scoped object before it
 * relies on a projection. The current camera is global too and keeps the pointer it is given, so a
 * test that sets it to a local camera puts null back before that camera is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/display.h"
#include "render/camera.h"

namespace {

// Sets the picture size for one test and puts the previous one back.
class PictureSize {
 public:
  // The initialisers read the globals before the body overwrites them; assigning first would save
  // the new size and lose the old one.
  PictureSize(float width, float height) : savedWidth(viewWidth), savedHeight(viewHeight) {
    viewWidth = width;
    viewHeight = height;
  }
  ~PictureSize() {
    viewWidth = savedWidth;
    viewHeight = savedHeight;
  }

 private:
  float savedWidth, savedHeight;
};

// EXPECT_FLOAT_EQ allows a few units in the last place, which suits expected entries written with
// about eight digits.
void ExpectMatrixEq(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(actual.m[i][j], expected.m[i][j]) << "entry " << i << j;
}

// The projection every scene is tuned for: 60 degrees, 1280 x 720, 0.1 .. 2000.
const Matrix4 kStartProjection{0.97427857f, 0, 0, 0,  //
                               0, 1.7320508f, 0, 0,   //
                               0, 0, -1.0001f, -1,    //
                               0, 0, -0.20001f, 0};

// What the sequencer does with the camera when it starts.
void RunStartUpSequence(CCamera& camera) {
  // The view is rebuilt along the way: after SetPosition the up vector is still zero, so the view
  // becomes usable with SetTarget.
  camera.SetNearFar(0.1f, 2000);
  camera.SetPosition({0, 0, 180});
  camera.SetTarget({0, 0, 0}, {0, 1, 0});
  SetCurrentCamera(&camera);
}

TEST(CurrentCamera, IsEmptyUntilSetAndThenTheStoredPointer) {
  // Holds as long as no test run earlier in this process leaves a camera set.
  EXPECT_EQ(GetCurrentCamera(), nullptr);
  PictureSize size(1280, 720);
  CCamera first, second;
  SetCurrentCamera(&first);
  EXPECT_EQ(GetCurrentCamera(), &first);
  SetCurrentCamera(&second);
  EXPECT_EQ(GetCurrentCamera(), &second);
  SetCurrentCamera(nullptr);
}

TEST(Camera, FreshOneHasTheIdentityViewAndTheTunedProjection) {
  PictureSize size(1280, 720);
  const CCamera camera;
  ExpectMatrixEq(camera.GetView(), Matrix4::Identity);
  ExpectMatrixEq(camera.GetProjection(), kStartProjection);
  EXPECT_FLOAT_EQ(camera.GetDepthRange(), 1999.9f);
  const Vector3& position = camera.GetPosition();
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(position.y, 0.0f);
  EXPECT_EQ(position.z, 0.0f);
}

TEST(Camera, StartUpSequenceLooksAtTheOriginFrom180) {
  PictureSize size(1280, 720);
  CCamera camera;
  RunStartUpSequence(camera);

  EXPECT_EQ(GetCurrentCamera(), &camera);
  // The last row carries the move: the world origin ends up at z = -180, in front of a camera that
  // looks down -Z.
  ExpectMatrixEq(camera.GetView(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -180, 1});
  ExpectMatrixEq(camera.GetProjection(), kStartProjection);
  EXPECT_FLOAT_EQ(camera.GetDepthRange(), 1999.9f);
  EXPECT_EQ(camera.GetPosition().z, 180.0f);
  SetCurrentCamera(nullptr);
}

TEST(Camera, DegenerateViewsGiveAZeroBlockWithoutFailing) {
  PictureSize size(1280, 720);
  struct Case {
    const char* name;
    Vector3 position, target, up;
  };
  const Case cases[] = {
      // Between the start-up steps the up vector is still zero.
      {"zero up", {0, 0, 180}, {0, 0, 0}, {0, 0, 0}},
      {"position on the target", {5, 6, 7}, {5, 6, 7}, {0, 1, 0}},
      {"up along the view direction", {0, 300, 0}, {0, 0, 0}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCamera camera;
    // Target and up go in first here, so the rebuild made by SetPosition is the one that sees all
    // three vectors of the case.
    camera.SetTarget(c.target, c.up);
    camera.SetPosition(c.position);
    const Matrix4& view = camera.GetView();
    // The translation row must be zero as well, even for the camera at z = 180; just the corner
    // entry stays 1.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(view.m[i][j], i == 3 && j == 3 ? 1.0f : 0.0f) << i << j;
  }
}

TEST(Camera, EveryMoveRebuildsTheViewFromAllThreeVectors) {
  PictureSize size(1280, 720);
  CCamera camera;
  RunStartUpSequence(camera);
  // The remaining checks work on the camera object itself and need no current camera.
  SetCurrentCamera(nullptr);

  camera.SetPosition({30, -40, 120});
  ExpectMatrixEq(camera.GetView(), Matrix4::MakeLookAt({30, -40, 120}, {0, 0, 0}, {0, 1, 0}));

  camera.SetTarget({10, 20, -5}, {0, 0, 1});
  ExpectMatrixEq(camera.GetView(), Matrix4::MakeLookAt({30, -40, 120}, {10, 20, -5}, {0, 0, 1}));

  // Moving never touches the projection.
  ExpectMatrixEq(camera.GetProjection(), kStartProjection);
}

TEST(Camera, ProjectionReadsThePictureAspectWhenRebuilt) {
  struct Case {
    float width, height;
    float near, far;
  };
  // The aspects are 1024 / 576 = 1.78, 1920 / 1200 = 1.6 and 1; the last case also moves the
  // planes, for a depth range of 101 - 1 = 100.
  const Case cases[] = {
      {1024, 576, 0.1f, 2000},   // letterboxed 4:3 mode, still 16:9
      {1920, 1200, 0.1f, 2000},  // 16:10 fills the mode
      {800, 800, 1, 101},
  };
  for (const Case& c : cases) {
    CCamera camera;
    {
      // The size lasts for this inner block alone. The projection read after it must still show
      // the case's aspect, so it has to be computed inside SetNearFar and not when it is read.
      PictureSize size(c.width, c.height);
      camera.SetNearFar(c.near, c.far);
    }
    ExpectMatrixEq(camera.GetProjection(),
                   Matrix4::MakePerspective(60, c.width / c.height, c.near, c.far));
    EXPECT_FLOAT_EQ(camera.GetDepthRange(), c.far - c.near);
  }
}

}  // namespace
