// Small operations on a renderer camera (QR_Camera) for the free camera of
// the path editor and the other views that place a camera by angles. The
// orientation is a 3 x 3 matrix of rows m0, m1, m2 (m2 the viewing axis),
// packed as nine floats here and padded to four per row in the camera.
// Angles in radians: heading turns +z towards +x, pitch is positive looking
// down, bank rolls about the viewing axis. Any thread, one camera at a time.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class QR_Camera;

namespace TV3D_CameraHelpers
{
	void SetOrientation(QR_Camera& aCamera, const f32 (&aRows)[9]);
	void GetOrientation(const QR_Camera& aCamera, f32 (&aRowsOut)[9]);
	// Field of view max(aFov, 0.01), projection updated.
	void SetFieldOfView(QR_Camera& aCamera, f32 aFov);
	void SetViewport(QR_Camera& aCamera, s32 aX, s32 aY, s32 aWidth, s32 aHeight);
	// m0 = (sp sh sb + cb ch, cp sb, sp ch sb - cb sh),
	// m1 = (sp cb sh - ch sb, cp cb, sp cb ch + sh sb), m2 = (cp sh, -sp, cp ch).
	void OrientationFromAngles(f32 aHeading, f32 aPitch, f32 aBank, f32 (&aRowsOut)[9]);
	// heading = atan2(m20, m22), pitch = -asin(m21 clamped), bank = atan2(m01, m11).
	void AnglesFromOrientation(const f32 (&aRows)[9], f32& aHeadingOut, f32& aPitchOut, f32& aBankOut);
	// The pose of an up and a viewing direction: rows aUp x aForward,
	// aForward x that, aForward, each normalised (the identity when the
	// second row's squared length is below 0.00001), and aPosition.
	// Returns the orientation's rows.
	void SetPoseFromUpAndForward(QR_Camera& aCamera, const QC_Vector3f& anUp, const QC_Vector3f& aForward, const QC_Vector3f& aPosition,
		QC_Vector3f (&aRowsOut)[3]);
	// Straight down on the 1536 x 1536 map from (768, 768 d, 768), d = aspect
	// / tan(pi / 20), with a field of view of pi / 10.
	void SetTopDownOverview(QR_Camera& aCamera);
}
