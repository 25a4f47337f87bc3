/*
 * Keeps a camera's matrices in step with its parameters: the setters store their values and end in
 * UpdateProjection, which rebuilds both projections. IsSphereCulled reads myProjection, which
 * leaves out the image scales and offsets that a perspective myRenderProjection includes. An
 * aspect given to SetViewport lasts only until the next update with aspect 0, such as the one in
 * SetNearFar or SetFieldOfView.
 */
#include "QR_Camera.h"

#include "QR_Render.h"

#include <cmath>

bool QR_Camera::ourLockCullingFlag = false;

namespace
{
	constexpr s32 QR_CAMERA_DEFAULT_WIDTH = 640;
	constexpr s32 QR_CAMERA_DEFAULT_HEIGHT = 480;

	void QR_CameraZero(QC_Matrix44& aMatrix)
	{
		for (s32 row = 0; row < 4; ++row)
			for (s32 column = 0; column < 4; ++column)
				aMatrix.m[row][column] = 0.0f;
	}
}

QR_Camera::QR_Camera()
	: myNearPlane(1.0f)
	, myFarPlane(1000.0f)
	, myFarPlaneSquared(1000000.0f)
	, myFieldOfView(1.5707964f)
	, myOrthoUnit(0.1f)
	, myOrthoXFactor(1.0f)
	, myOrthoYFactor(1.0f)
	, myViewportX(0)
	, myViewportY(0)
	, myViewportWidth(QR_Render::ourRenderer != nullptr ? QR_Render::ourRenderer->mySettings.myWidth : QR_CAMERA_DEFAULT_WIDTH)
	, myViewportHeight(QR_Render::ourRenderer != nullptr ? QR_Render::ourRenderer->mySettings.myHeight : QR_CAMERA_DEFAULT_HEIGHT)
	, myProjectionXScale(1.0f)
	, myProjectionYScale(1.0f)
	, myProjectionXOffset(0.0f)
	, myProjectionYOffset(0.0f)
	, myOrthographicFlag(false)
{
	UpdateProjection(0.0f);
}

void QR_Camera::UpdateProjection(float aAspect)
{
	if (!ourLockCullingFlag)
		myCullingMatrix = myWorldMatrix;
	if (myOrthographicFlag)
		PrivUpdateOrthographic();
	else
		PrivUpdatePerspective(aAspect);
}

void QR_Camera::PrivUpdateOrthographic()
{
	// Depth -e..+e around the camera's position maps to 0..1.
	float sx = 2.0f / (static_cast<float>(myViewportWidth) * myOrthoXFactor * myOrthoUnit);
	// A height of 480 pixels at 0.1 units each shows 48 world units, so the scale is 2 / 48.
	float sy = 2.0f / (static_cast<float>(myViewportHeight) * myOrthoYFactor * myOrthoUnit);
	float e = (myFarPlane - myNearPlane) / 2.0f;
	QR_CameraZero(myRenderProjection);
	myRenderProjection.m[0][0] = sx;
	myRenderProjection.m[1][1] = sy;
	// With near 1 and far 1000 the divisor is 999: a point 499.5 behind the camera gets -0.5 + 0.5
	// = 0, one 499.5 ahead gets 1. The planes must differ.
	myRenderProjection.m[2][2] = 1.0f / (2.0f * e);
	myRenderProjection.m[3][2] = 0.5f;
	myRenderProjection.m[3][3] = 1.0f;
	myProjection = myRenderProjection;
}

void QR_Camera::PrivUpdatePerspective(float aAspect)
{
	if (aAspect <= 0.0f)
		aAspect = myViewportHeight != 0 ? static_cast<float>(myViewportWidth) / static_cast<float>(myViewportHeight) : 1.0f;
	float f = 1.0f / std::tan(myFieldOfView / 2.0f);
	float depthRange = myFarPlane - myNearPlane;
	QR_CameraZero(myProjection);
	myProjection.m[0][0] = f;
	// At 640 x 480 and a field of view of pi/2, f is 1 and this term 1.333.
	myProjection.m[1][1] = f * aAspect;
	myProjection.m[2][2] = myFarPlane / depthRange;
	myProjection.m[2][3] = 1.0f;
	myProjection.m[3][2] = -myNearPlane * myFarPlane / depthRange;

	// Render projection = P' x T: P' scales the x and y terms, T shifts the
	// image by the offsets in normalised device units.
	QC_Matrix44 scaled = myProjection;
	scaled.m[0][0] *= myProjectionXScale;
	scaled.m[1][1] *= myProjectionYScale;
	// Only the offsets are set because a new matrix is the identity. Row 3 is weighted by w, so
	// the shift survives the perspective divide unchanged.
	QC_Matrix44 shift;
	shift.m[3][0] = myProjectionXOffset;
	shift.m[3][1] = myProjectionYOffset;
	QC_Matrix44::Multiply(myRenderProjection, scaled, shift);
}

void QR_Camera::SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, float aAspect)
{
	myViewportX = aX;
	myViewportY = aY;
	myViewportWidth = aWidth;
	myViewportHeight = aHeight;
	UpdateProjection(aAspect);
}

void QR_Camera::SetNearFar(float aNear, float aFar)
{
	myNearPlane = aNear;
	myFarPlane = aFar;
	myFarPlaneSquared = aFar * aFar;
	UpdateProjection(0.0f);
}

void QR_Camera::SetFieldOfView(float aAngle)
{
	// Written so that NaN also becomes 0.01; an angle of 0 would make f infinite.
	myFieldOfView = aAngle > 0.01f ? aAngle : 0.01f;
	UpdateProjection(0.0f);
}

bool QR_Camera::IsSphereCulled(const float (&aClip)[4], float aRadius) const
{
	const float x = aClip[0];
	const float y = aClip[1];
	const float z = aClip[2];
	const float w = aClip[3];
	// Just above the square root of 2: at a field of view of pi/2, a point at distance d beyond a
	// side plane exceeds w by 1.414 d.
	const float side = aRadius * 1.42f;
	const float xExtent = myProjection.m[0][0] * side;
	const float yExtent = myProjection.m[1][1] * side;
	const float zExtent = myProjection.m[2][2] * aRadius;
	return x + xExtent < -w || x - xExtent > w || y - yExtent > w || y + yExtent < -w ||
		z + zExtent < myProjection.m[3][2] || z - zExtent > myFarPlane;
}
