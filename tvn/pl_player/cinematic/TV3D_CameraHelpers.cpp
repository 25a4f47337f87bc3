/*
 * Converts between heading, pitch and bank angles, packed 3 x 3 rows and the upper rows of a
 * camera's world matrix, and places cameras with them. The angle functions work on plain rows,
 * which SetOrientation then writes into a camera; the top-down view chains the two. Field of view
 * and viewport changes go through the camera's own methods, so that its projection follows. No
 * state is kept between calls.
 */
#include "TV3D_CameraHelpers.h"

#include "QR_Camera.h"

#include <algorithm>
#include <cmath>

// Row 3 of the matrix, the position, is left as it is, so position and orientation can be set in
// either order.
void TV3D_CameraHelpers::SetOrientation(QR_Camera& aCamera, const f32 (&aRows)[9])
{
	for (s32 row = 0; row < 3; ++row)
	{
		for (s32 column = 0; column < 3; ++column)
			aCamera.myWorldMatrix.m[row][column] = aRows[row * 3 + column];
		aCamera.myWorldMatrix.m[row][3] = 0.0f;
	}
}

void TV3D_CameraHelpers::GetOrientation(const QR_Camera& aCamera, f32 (&aRowsOut)[9])
{
	for (s32 row = 0; row < 3; ++row)
		for (s32 column = 0; column < 3; ++column)
			aRowsOut[row * 3 + column] = aCamera.myWorldMatrix.m[row][column];
}

void TV3D_CameraHelpers::SetFieldOfView(QR_Camera& aCamera, f32 aFov)
{
	aCamera.myFieldOfView = std::max(aFov, 0.01f);
	aCamera.UpdateProjection(0.0f);
}

void TV3D_CameraHelpers::SetViewport(QR_Camera& aCamera, s32 aX, s32 aY, s32 aWidth, s32 aHeight)
{
	aCamera.SetViewport(aX, aY, aWidth, aHeight, 0.0f);
}

void TV3D_CameraHelpers::OrientationFromAngles(f32 aHeading, f32 aPitch, f32 aBank, f32 (&aRowsOut)[9])
{
	const f32 sh = std::sin(aHeading), ch = std::cos(aHeading);
	const f32 sp = std::sin(aPitch), cp = std::cos(aPitch);
	const f32 sb = std::sin(aBank), cb = std::cos(aBank);
	const f32 rows[9] = {sp * sh * sb + cb * ch, cp * sb, sp * ch * sb - cb * sh, sp * cb * sh - ch * sb, cp * cb, sp * cb * ch + sh * sb,
		cp * sh, -sp, cp * ch};
	std::copy(rows, rows + 9, aRowsOut);
}

// Reads back the elements where OrientationFromAngles leaves simple products: m20 / m22 is
// tan(heading) and m01 / m11 is tan(bank), cos(pitch) cancelling out.
void TV3D_CameraHelpers::AnglesFromOrientation(const f32 (&aRows)[9], f32& aHeadingOut, f32& aPitchOut, f32& aBankOut)
{
	aHeadingOut = std::atan2(aRows[6], aRows[8]);
	// Rounding can push the element slightly past 1, where asin would give NaN.
	aPitchOut = -std::asin(std::clamp(aRows[7], -1.0f, 1.0f));
	aBankOut = std::atan2(aRows[1], aRows[4]);
}

void TV3D_CameraHelpers::SetTopDownOverview(QR_Camera& aCamera)
{
	aCamera.myFieldOfView = 0.31415927f;
	// A viewport without height counts as square: the distance is then 1 / 0.1584 = 6.31, a camera
	// height of about 4849.
	const f32 aspect = aCamera.myViewportHeight > 0 ? f32(aCamera.myViewportWidth) / f32(aCamera.myViewportHeight) : 1.0f;
	const f32 distance = aspect / std::tan(0.15707964f);
	aCamera.UpdateProjection(0.0f);
	aCamera.myWorldMatrix.m[3][0] = 768.0f;
	aCamera.myWorldMatrix.m[3][1] = 768.0f * distance;
	aCamera.myWorldMatrix.m[3][2] = 768.0f;
	f32 rows[9];
	OrientationFromAngles(0.0f, 1.5707964f, 0.0f, rows);
	SetOrientation(aCamera, rows);
}

void TV3D_CameraHelpers::SetPoseFromUpAndForward(
	QR_Camera& aCamera, const QC_Vector3f& anUp, const QC_Vector3f& aForward, const QC_Vector3f& aPosition, QC_Vector3f (&aRowsOut)[3])
{
	const QC_Vector3f x = anUp.Cross(aForward);
	const QC_Vector3f y = aForward.Cross(x);
	// Parallel or zero inputs span no plane and could not be normalised. For unit vectors the
	// limit is an angle of about 0.18 degrees.
	if (y.Length2() < 0.00001f)
	{
		aRowsOut[0].Set(1.0f, 0.0f, 0.0f);
		aRowsOut[1].Set(0.0f, 1.0f, 0.0f);
		aRowsOut[2].Set(0.0f, 0.0f, 1.0f);
	}
	else
	{
		aRowsOut[0] = x.GetNormalized();
		aRowsOut[1] = y.GetNormalized();
		aRowsOut[2] = aForward.GetNormalized();
	}
	auto& m = aCamera.myWorldMatrix.m;
	for (s32 row = 0; row < 3; ++row)
	{
		m[row][0] = aRowsOut[row].x;
		m[row][1] = aRowsOut[row].y;
		m[row][2] = aRowsOut[row].z;
		m[row][3] = 0.0f;
	}
	m[3][0] = aPosition.x;
	m[3][1] = aPosition.y;
	m[3][2] = aPosition.z;
	m[3][3] = 1.0f;
}
