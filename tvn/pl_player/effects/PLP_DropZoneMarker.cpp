/*
 * Stands a model at the position that a context callback gives for a player slot, raised to the
 * ground where needed and turned towards the map centre. Create() makes and places the model, and
 * Update() may fetch the position again and move it. The context is held by reference and used in
 * the destructor, so it must outlive the marker.
 */
#include "PLP_DropZoneMarker.h"

#include "PLP_EffectContext.h"
#include "PLP_EffectWorld.h"

#include "PL3D_Rep.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

PLP_DropZoneMarker::PLP_DropZoneMarker(const PLP_EffectContext& aContext, u8 anIndex)
	: PLP_Effect(KIND_DROP_ZONE_MARKER)
	, myContext(aContext)
	, myIndex(anIndex)
	, myTeam(aContext.GetSlotTeam(anIndex))
{
}

PLP_DropZoneMarker::~PLP_DropZoneMarker()
{
	if (myRep)
	{
		if (myContext.myWorld)
			myContext.myWorld->ReleaseRep(myRep, 0.0f);
		else
			delete myRep;
	}
}

f32 PLP_DropZoneMarker::HeadingToCentre(const QC_Vector3f& aPosition)
{
	f32 dx = 768.0f - aPosition.x;
	f32 dz = 768.0f - aPosition.z;
	const f32 length = std::sqrt(dx * dx + dz * dz);
	if (length > 0.0f)
	{
		dx /= length;
		dz /= length;
	}
	// The angle runs from +z towards +x: position (768, 0) gives 0, and (0, 768) gives atan2(1,
	// 0), about 1.57.
	return std::atan2(dx, dz);
}

void PLP_DropZoneMarker::PrivPlace()
{
	QC_Vector3f zone;
	// When the callback is unset or answers false, the last position stays in use.
	if (myContext.myDropZone && myContext.myDropZone(myIndex, zone))
		myPosition = zone;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
		myPosition.y = std::max(myPosition.y, map->GetGroundY(myPosition.x, myPosition.z, false, true));
	myHeading = HeadingToCentre(myPosition);
}

PLP_DropZoneMarker* PLP_DropZoneMarker::Create(const PLP_EffectContext& aContext, u8 anIndex, const char* aModelFile)
{
	if (!aModelFile || !aModelFile[0])
	{
		QC_ERROR("ARTTEAM: No filename set for drop zone marker model, can't load");
		return nullptr;
	}
	PLP_DropZoneMarker* marker = new PLP_DropZoneMarker(aContext, anIndex);
	marker->PrivPlace();
	marker->myRep = aContext.myWorld ? aContext.myWorld->CreateProjectile(aModelFile, marker->myPosition) : nullptr;
	if (!marker->myRep)
	{
		QC_ERROR("ARTTEAM: Failed to create model for dropzone marker '%s'", aModelFile);
		// myRep is still null here, so the destructor has no model to release.
		delete marker;
		return nullptr;
	}
	aContext.myWorld->PlaceRep(*marker->myRep, marker->myPosition, marker->myHeading, 0.0f, 0.0f);
	return marker;
}

bool PLP_DropZoneMarker::Update()
{
	if (!myContext.mySeesAllFlag && myRep && myContext.myWorld && PLCO_Map::GetInstance())
	{
		PrivPlace();
		myContext.myWorld->PlaceRep(*myRep, myPosition, myHeading, 0.0f, 0.0f);
	}
	return true;
}

void PLP_DropZoneMarker::SetVisible(bool aVisibleFlag)
{
	if (!myRep)
		return;
	if (aVisibleFlag)
		myRep->SetAlpha(255);
	myRep->SetVisible(aVisibleFlag);
}
