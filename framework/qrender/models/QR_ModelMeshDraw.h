// Drawing one model mesh through its vertex shader, shared by the instances
// drawn at once (QR_MainObject::Render with myDrawImmediately) and the view's
// drawing of queued model items (QR_ModelItemDrawer).
#pragma once

#include "QC_Types.h"

class QC_Matrix44;
class QR_Mesh;
class QR_MeshInstance;
class QR_View;
struct QR_DrawObjectRecord;

// Makes the record's mesh current on its vertex shader: activates the mesh's
// compiled entry and hands the shader its matrices and the projection. A
// skin group (palette length above 0) gets the palette of its bones (each
// bone's inverse rest matrix x its world matrix, only the bones that the
// level's bone mask keeps) with their colours, and aView's view matrix as
// its world-view matrix; a single bone gets its world matrix x the view
// matrix. The world block's camera-to-world matrix is aView's camera world
// matrix (the view matrix's inverse). The object constants get anObject
// (its light set lights the mesh, in aView's eye space), with
// the mesh's texture animation at anObject's animation time written in
// (QR_SetMeshTextureAnimation) and the world translation of the instance (a
// skin group) or of the bone (a rigid mesh), which the wind block's point is
// taken relative to. False (nothing made current) when the mesh
// has no vertex shader or compiled entry.
bool QR_PrepareModelMesh(const QR_MeshInstance& aRecord, u32 aLevel, const QR_View& aView,
	const QC_Matrix44& aProjection, QR_DrawObjectRecord& anObject);

// anObject's transforms of texture sets 0 and 1 from aMesh's animated
// layers at anObject's animation time: a layer's texture animation path
// evaluated at that time x the layer's speed factor (its scale, 1 once
// prepared): position x and z the scroll, heading the angle, scale x and z
// the scale; else its scroll, rotation and scale wave (layer values: first
// scale, second scale, period; the layer word the wave type) through
// QR_ComputeTextureAnimation.
void QR_SetMeshTextureAnimation(QR_DrawObjectRecord& anObject, const QR_Mesh& aMesh);

// Draws the prepared mesh at the squared distance (its level of detail).
bool QR_DrawModelMesh(const QR_MeshInstance& aRecord, f32 aDistance);
