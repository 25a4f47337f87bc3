// TVNP_TimedMarkerList: short-lived minimap markers. Each is an icon at a
// position that grows or shrinks and fades between its start and end size
// and alpha over its lifetime, then disappears. The markers place their icons
// through the minimap's icon set (TVNP_MinimapIconSet); the player view owns
// the list and updates it once a frame. Sizes are icon widths and heights,
// alphas 0..1, times seconds. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <string>

// The minimap's icons as the timed markers use them.
class TVNP_MinimapIconSet
{
public:
	virtual ~TVNP_MinimapIconSet() = default;
	// Places the icon aName at (anX, aZ) with the size and colour (ARGB);
	// the icon's id, or -1 when the set refuses it (an unknown icon). Placing
	// again may replace the previous icon; the caller keeps the latest id.
	virtual s32 SetIcon(const char* aName, f32 anX, f32 aZ, f32 aWidth, f32 aHeight, u32 aColor) = 0;
	virtual void RemoveIcon(s32 anId) = 0;
};

class TVNP_TimedMarkerList
{
public:
	struct Marker
	{
		f32 myDuration = 0.0f;
		f32 myRemaining = 0.0f;
		f32 myStartSize = 0.0f;
		f32 myEndSize = 0.0f;
		f32 myStartAlpha = 0.0f;
		f32 myEndAlpha = 0.0f;
		std::string myIcon;
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
		s32 myIconId = -1;
	};

	explicit TVNP_TimedMarkerList(TVNP_MinimapIconSet& anIcons);
	~TVNP_TimedMarkerList();
	TVNP_TimedMarkerList(const TVNP_TimedMarkerList&) = delete;
	TVNP_TimedMarkerList& operator=(const TVNP_TimedMarkerList&) = delete;

	// A marker shown at once with the start size and alpha; one the icon set
	// refuses goes at the next update.
	void AddTimedMarker(const char* anIcon, f32 anX, f32 aZ, f32 aStartSize, f32 aStartAlpha, f32 anEndSize, f32 anEndAlpha,
		f32 aDuration);
	// Advances every marker by aFrameTime; removes the markers whose time
	// has run out (the last moves into the freed place).
	void UpdateTimedMarkers(f32 aFrameTime);

	s32 Count() const { return myMarkers.Count(); }
	const Marker& Get(s32 anIndex) const { return *myMarkers[anIndex]; }

private:
	static u32 PrivColor(f32 anAlpha);

	TVNP_MinimapIconSet& myIcons;
	QC_GrowingArray<Marker*> myMarkers; // owned
};
