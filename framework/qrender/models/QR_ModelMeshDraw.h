// Drawing one model mesh through its vertex shader, shared by the instances
// drawn at once (QR_MainObject::Render with myDrawImmediately) and the view's
// drawing of queued model items (QR_ModelItemDrawer).
#pragma once

#include "QC_Types.h"

class QC_Matrix44;
class QR_MeshInstance;
struct QR_DrawObjectRecord;

// Makes the record's mesh current on its vertex shader: activates the mesh's
// compiled entry and hands the shader its matrices and the projection. A
// skin group (palette length above 0) gets the palette of its bones (each
// bone's inverse rest matrix x its world matrix, only the bones that the
// level's bone mask keeps) with their colours, and aView as its world-view
// matrix; a single bone gets its world matrix x aView. The object constants
// get anObject (its light set lights the mesh, in aView's eye space). False
// (nothing made current) when the mesh has no vertex shader or compiled entry.
bool QR_PrepareModelMesh(const QR_MeshInstance& aRecord, u32 aLevel, const QC_Matrix44& aView,
	const QC_Matrix44& aProjection, const QR_DrawObjectRecord& anObject);

// Draws the prepared mesh at the squared distance (its level of detail).
bool QR_DrawModelMesh(const QR_MeshInstance& aRecord, f32 aDistance);
