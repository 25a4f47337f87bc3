// QR_Camera: where a view looks from and how it projects. A plain value type:
// the camera's world matrix, its projection, the viewport rectangle inside the
// render target and a frozen copy of the world matrix for culling.
//
// Matrices are used with row vectors (v' = v * M). Rows 0 to 2 of the world
// matrix hold the camera's right, up and forward axes, row 3 its position.
// The field of view is horizontal, in radians; the vertical extent follows
// from the aspect ratio. Depth maps 0 at the near plane to 1 at the far plane.
//
// Whoever changes the world matrix, the planes, the field of view or the
// viewport calls UpdateProjection (or a setter that calls it). Main thread,
// or one thread per camera.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"

class QR_Camera
{
public:
	// Identity matrices, near 1, far 1000, field of view pi/2, the viewport the
	// render size (640 x 480 without a renderer), then UpdateProjection with
	// automatic aspect.
	QR_Camera();
	QR_Camera(const QR_Camera& aOther) = default;
	// Copies all of it: the four matrices, the parameters and the flag.
	QR_Camera& operator=(const QR_Camera& aOther) = default;

	// Recomputes the projection and the render projection. An aspect of 0 or
	// below means viewport width / viewport height; an empty viewport then
	// gives aspect 1 instead of dividing by zero. Unless culling is locked the
	// world matrix is copied into the culling matrix first.
	void UpdateProjection(float aAspect);
	void SetViewport(s32 aX, s32 aY, s32 aWidth, s32 aHeight, float aAspect);
	void SetNearFar(float aNear, float aFar);
	// Angles not above 0.01 radians are raised to 0.01.
	void SetFieldOfView(float aAngle);

	// True when a sphere of radius aRadius whose centre has the clip-space
	// coordinates aClip (x, y, z, w: the centre times a view-projection of this
	// camera) lies outside the frustum: sideways against the projection's
	// diagonal terms with the radius times 1.42, in depth against the near term
	// and the far plane with the radius itself.
	bool IsSphereCulled(const float (&aClip)[4], float aRadius) const;

	// The console variable "LockCulling" (the world renderer registers its
	// address): while set, cameras keep their culling matrix and views their
	// culling view-projection.
	static bool ourLockCullingFlag;

	QC_Matrix44 myWorldMatrix;
	QC_Matrix44 myRenderProjection;
	QC_Matrix44 myProjection;
	QC_Matrix44 myCullingMatrix;
	float myNearPlane;
	float myFarPlane;
	float myFarPlaneSquared;
	float myFieldOfView;
	// World units per pixel of an orthographic camera, and its extra scales.
	float myOrthoUnit;
	float myOrthoXFactor;
	float myOrthoYFactor;
	s32 myViewportX;
	s32 myViewportY;
	s32 myViewportWidth;
	s32 myViewportHeight;
	float myProjectionXScale;
	float myProjectionYScale;
	// Image shift in normalised device units.
	float myProjectionXOffset;
	float myProjectionYOffset;
	bool myOrthographicFlag;

private:
	void PrivUpdateOrthographic();
	void PrivUpdatePerspective(float aAspect);
};
