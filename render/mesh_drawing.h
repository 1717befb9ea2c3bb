#pragma once

#include "render/math.h"

class CMesh;
namespace gfx {
class Effect;
}

// The 3D scenes' shared drawing of meshes with the current camera.

// Sets g_mModel, g_mView, g_mProj and g_mModelView (model x view) from the
// current camera and the model matrix; nothing without a camera or program.
void SetCameraMatrices(gfx::Effect* program, const Matrix4& model);
// Those matrices, then every pass of the selected technique draws the mesh
// subset by subset. False when nothing was drawn.
bool DrawMesh(gfx::Effect* program, const CMesh* mesh, const Matrix4& model);
