/*
 * Create allocates a descriptor and leaves the filling to Init, which divides the map's world size
 * by the resolution.
 */
#include "PL_CAI_InfluenceMapView.h"

#include "PLCO_Map.h"

std::unique_ptr<PL_CAI_InfluenceMapView> PL_CAI_InfluenceMapView::Create(s32 aResolution, void* aData)
{
	std::unique_ptr<PL_CAI_InfluenceMapView> view(new PL_CAI_InfluenceMapView);
	(void)Init(*view, aResolution, aData);
	return view;
}

bool PL_CAI_InfluenceMapView::Init(PL_CAI_InfluenceMapView& aView, s32 aResolution, void* aData)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	aView.myData = aData;
	aView.myResolution = aResolution;
	// Both conditions guard the division: 8 cells over 1600 world units give a width of 200.
	aView.myCellWidth = map && aResolution > 0 ? map->GetWorldSizeX() / f32(aResolution) : 0.0f;
	aView.myCellHeight = map && aResolution > 0 ? map->GetWorldSizeZ() / f32(aResolution) : 0.0f;
	return true;
}
