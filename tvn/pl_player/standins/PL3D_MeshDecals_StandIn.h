// PL3D_MeshDecals_StandIn: decals projected onto a model (the scorch marks
// projectiles leave on props, buildings and bridges) until the 3D world's
// decal manager lays decals on meshes (it lays them on the ground only). It
// draws nothing: each request is kept (image, projection segment, radius,
// owner id, world cell) and removing an owner's decals drops its requests,
// so that what the objects asked for can be checked. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <algorithm>
#include <vector>

class PL3D_Rep;

class PL3D_MeshDecals_StandIn
{
public:
	struct Request
	{
		const PL3D_Rep* myModel;
		u32 myImage;
		QC_Vector3f myStart;
		QC_Vector3f myEnd;
		f32 myRadius;
		s32 myOwner;
		s32 myWorldCell;
	};

	// A decal of anImage projected along aStart to anEnd onto aModel.
	static void CreateDecal(const PL3D_Rep* aModel, u32 anImage, const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aRadius,
		s32 anOwner, s32 aWorldCell)
	{
		ourRequests.push_back({aModel, anImage, aStart, anEnd, aRadius, anOwner, aWorldCell});
	}
	// Every decal of the owner id goes.
	static void RemoveDecalsOf(s32 anOwner)
	{
		ourRequests.erase(std::remove_if(ourRequests.begin(), ourRequests.end(), [anOwner](const Request& r) { return r.myOwner == anOwner; }),
			ourRequests.end());
	}
	static std::vector<Request>& GetRequests() { return ourRequests; }

private:
	static inline std::vector<Request> ourRequests;
};
