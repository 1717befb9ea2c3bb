/*
 * Keeps a camera's two matrices in step with their inputs: a setter stores its values, then
 * rebuilds the matrix they feed. The current camera is a borrowed pointer, so it must outlive its
 * use here.
 */
#include "render/camera.h"

#include "render/device_context.h"

namespace {
CCamera* currentCamera = nullptr;
}  // namespace

CCamera::CCamera() { UpdateProjection(); }

void CCamera::SetPosition(const Vector3& eye) {
  position = eye;
  UpdateView();
}

void CCamera::SetTarget(const Vector3& newTarget, const Vector3& newUp) {
  up = newUp;
  target = newTarget;
  UpdateView();
}

void CCamera::SetNearFar(float near, float far) {
  nearPlane = near;
  farPlane = far;
  UpdateProjection();
}

// While up is still zero, before SetTarget, the view's 3x3 block is all zeros.
void CCamera::UpdateView() { view = Matrix4::MakeLookAt(position, target, up); }

void CCamera::UpdateProjection() {
  projection = Matrix4::MakePerspective(fovDegrees, viewWidth / viewHeight, nearPlane, farPlane);
}

void SetCurrentCamera(CCamera* camera) { currentCamera = camera; }

CCamera* GetCurrentCamera() { return currentCamera; }
