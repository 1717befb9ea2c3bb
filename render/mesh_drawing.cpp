/*
 * Uploads the model and current camera matrices to an effect once, then lets the shared pass loop
 * draw the mesh in each pass.
 */
#include "render/mesh_drawing.h"

#include "platform/gfx/effect.h"
#include "render/camera.h"
#include "render/mesh.h"
#include "render/passes.h"

void SetCameraMatrices(gfx::Effect* program, const Matrix4& model) {
  const CCamera* camera = GetCurrentCamera();
  if (!program || !camera) return;
  program->SetMatrix("g_mModel", model);
  program->SetMatrix("g_mView", camera->GetView());
  program->SetMatrix("g_mProj", camera->GetProjection());
  Matrix4 modelView = model;
  program->SetMatrix("g_mModelView", modelView.Multiply(camera->GetView()));
}

bool DrawMesh(gfx::Effect* program, const CMesh* mesh, const Matrix4& model) {
  // Checked here too because SetCameraMatrices returns silently, which would leave the draw using
  // whatever matrices the program already held.
  if (!program || !mesh || !GetCurrentCamera()) return false;
  SetCameraMatrices(program, model);
  return RunPasses(program, [mesh] { mesh->DrawSubsets(); });
}
