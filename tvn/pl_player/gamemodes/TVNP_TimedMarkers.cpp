/*
 * Runs a list of minimap icons that change size and alpha linearly with the time used up. Adding a
 * marker places its icon at once; each update places it again with the interpolated values and
 * drops markers with no time left. A marker owns no icon beyond its latest id, so the update
 * stores whatever id the set returns.
 */
#include "TVNP_TimedMarkers.h"

#include <algorithm>

TVNP_TimedMarkerList::TVNP_TimedMarkerList(TVNP_MinimapIconSet& anIcons)
	: myIcons(anIcons)
{
	(void)myMarkers.Init(10, 10);
}

TVNP_TimedMarkerList::~TVNP_TimedMarkerList()
{
	myMarkers.DeleteAll();
}

u32 TVNP_TimedMarkerList::PrivColor(f32 anAlpha)
{
	// Clamping keeps the alpha within one byte; 0.5 gives 127, so the colour is 0x7FFFFFFF, white
	// at half alpha.
	const u32 alpha = u32(std::clamp(anAlpha, 0.0f, 1.0f) * 255.0f);
	return (alpha << 24) | 0x00FFFFFFu;
}

void TVNP_TimedMarkerList::AddTimedMarker(const char* anIcon, f32 anX, f32 aZ, f32 aStartSize, f32 aStartAlpha,
	f32 anEndSize, f32 anEndAlpha, f32 aDuration)
{
	Marker* marker = new Marker;
	marker->myDuration = aDuration;
	marker->myRemaining = aDuration;
	marker->myStartSize = aStartSize;
	marker->myEndSize = anEndSize;
	marker->myStartAlpha = aStartAlpha;
	marker->myEndAlpha = anEndAlpha;
	marker->myIcon = anIcon ? anIcon : "";
	marker->myX = anX;
	marker->myZ = aZ;
	marker->myIconId = myIcons.SetIcon(marker->myIcon.c_str(), anX, aZ, aStartSize, aStartSize, PrivColor(aStartAlpha));
	// No time left makes the next update delete the marker without placing an icon.
	if (marker->myIconId == -1)
		marker->myRemaining = 0.0f;
	if (!myMarkers.Add(marker))
	{
		myIcons.RemoveIcon(marker->myIconId);
		delete marker;
	}
}

void TVNP_TimedMarkerList::UpdateTimedMarkers(f32 aFrameTime)
{
	for (s32 i = 0; i < myMarkers.Count();)
	{
		Marker& marker = *myMarkers[i];
		// A duration of zero or less never gets past this test, so the division below cannot be by
		// zero.
		if (marker.myIconId != -1 && marker.myRemaining > 0.0f)
		{
			// Taken before the time is reduced: with 1.5 of 2 seconds left t is 0.25, and a size
			// going from 10 to 20 is drawn at 12.5.
			const f32 t = 1.0f - marker.myRemaining / marker.myDuration;
			const f32 size = marker.myStartSize + (marker.myEndSize - marker.myStartSize) * t;
			const f32 alpha = marker.myStartAlpha + (marker.myEndAlpha - marker.myStartAlpha) * t;
			marker.myRemaining = std::max(0.0f, marker.myRemaining - aFrameTime);
			marker.myIconId = myIcons.SetIcon(marker.myIcon.c_str(), marker.myX, marker.myZ, size, size, PrivColor(alpha));
			// An icon the set refuses on the way goes with the next update
			// instead of staying for ever unadvanced.
			if (marker.myIconId == -1)
				marker.myRemaining = 0.0f;
		}
		if (marker.myRemaining > 0.0f)
		{
			++i;
			continue;
		}
		if (marker.myIconId != -1)
			myIcons.RemoveIcon(marker.myIconId);
		delete myMarkers[i];
		// The index stays put, so the marker moved here is handled in this same pass.
		myMarkers[i] = myMarkers[myMarkers.Count() - 1];
		(void)myMarkers.SetSize(myMarkers.Count() - 1);
	}
}
