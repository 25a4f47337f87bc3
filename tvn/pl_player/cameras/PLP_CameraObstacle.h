// PLP_CameraObstacle: a client building as the strategy camera meets it:
// its collision instance in the world (the camera rises over it, or sinks
// only where it is free of it), the point the camera looks for it at, and
// its fade (the building between the camera and its own position is made
// see-through). The buildings (objects/PLP_Building) are these; the
// cameras' folder lies below the objects', so the view hands the camera
// the buildings near a point through its links
// (PLP_CameraManager::ViewLinks::myCollectBuildings).
//
// An obstacle that goes away leaves the lists of every camera
// (PLP_TvnCamera::ForgetObstacle), so no camera keeps a building the view
// has deleted. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_CollisionInstance;

class PLP_CameraObstacle
{
public:
	PLP_CameraObstacle() = default;
	PLP_CameraObstacle(const PLP_CameraObstacle&) = delete;
	PLP_CameraObstacle& operator=(const PLP_CameraObstacle&) = delete;

	virtual const TVNO_CollisionInstance& GetCameraCollision() const = 0;
	// Where the building stands (the fade tests the segment from the
	// camera to it).
	virtual QC_Vector3f GetCameraTarget() const = 0;
	// anAlpha (0..255) on the representation, aColour (0x000000 to
	// 0xffffff) on its model and representation; the units inside fade with
	// it at anAlpha.
	virtual void SetCameraFade(u32 anAlpha, u32 aColour) = 0;

protected:
	~PLP_CameraObstacle();
};
