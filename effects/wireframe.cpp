/*
 * Switches the wireframe overlay purely through construction and destruction, with no per-frame
 * code here.
 */
#include "effects/wireframe.h"

#include "core/effect_class.h"
#include "effects/logo_3d.h"

CWireframe::CWireframe() { SetWireframeOverlay(true); }

CWireframe::~CWireframe() { SetWireframeOverlay(false); }

DEFINE_EFFECT_CLASS(Wireframe, EffectClassId::Wireframe);
