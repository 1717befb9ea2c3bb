#pragma once

#include "render/math.h"

// The one 3D camera every scene shares. Its matrices are rebuilt whenever an
// input changes, so the accessors are plain reads for the shaders
// ("g_mView", "g_mProj").
class CCamera {
 public:
  // Identity view until the first SetPosition or SetTarget; the projection is
  // built at once from the picture's aspect.
  CCamera();

  void SetPosition(const Vector3& eye);
  // up need not be unit length nor orthogonal to the view direction.
  void SetTarget(const Vector3& newTarget, const Vector3& newUp);
  void SetNearFar(float near, float far);

  const Vector3& GetPosition() const { return position; }
  const Matrix4& GetView() const { return view; }
  const Matrix4& GetProjection() const { return projection; }
  float GetDepthRange() const { return farPlane - nearPlane; }

  void UpdateView();
  // Reads the picture's aspect at the moment of the call.
  void UpdateProjection();

 private:
  Vector3 position = Vector3::Zero;
  Vector3 target = Vector3::Zero;
  Vector3 up = Vector3::Zero;
  Matrix4 view = Matrix4::Identity;
  Matrix4 projection = Matrix4::Identity;
  float fovDegrees = 60.0f;  // no setter: it stays 60
  float nearPlane = 0.1f;
  float farPlane = 2000.0f;
};

// The process-wide current camera; null until the sequencer sets it.
void SetCurrentCamera(CCamera* camera);
CCamera* GetCurrentCamera();
