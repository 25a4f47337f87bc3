// PLP_MapMarker: an icon on the minimap (a perimeter point's owner icon, a
// player's map signal, a script's marker) that can blink a number of times,
// expire and delete itself when its blinking ends. Markers persist in save
// games ("PLP_MapMarker").
//
// PLP_MapMarkerList holds the markers the minimap shows: it creates them,
// updates them once a frame (deleting those that answer false, the last
// moving into the freed place) and hands the lit ones to the minimap's icon
// drawing. Until the minimap screen exists, the player view owns the list
// and the icons it draws are kept for the frame (GetDrawnIcons). After a
// load the list takes over the markers the save game held.
//
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Str.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <memory>
#include <string>
#include <vector>

class PLP_MapMarker : public PLCO_Persistent<PLP_MapMarker>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_MapMarker";

	// A marker made by a load (anId the saved one), or a fresh one (0) that
	// Init fills.
	explicit PLP_MapMarker(u32 anId = 0);

	void Init(const QC_Vector3f& aPosition, u32 aNameHash, f32 aRadius, const char* anIconName, s32 aNumFlashes, u32 aColor,
		bool aDeleteWhenFlashFinishedFlag, f32 aFlashTime, f32 aTimeToDie);
	// False when the marker is to be deleted now. aFrozenFlag: the screen
	// blur of a pause screen runs (nothing changes).
	bool Update(bool aFrozenFlag);

	u32 myName = 0;
	QC_Vector3f myPosition;
	QC_Vector3f myDirectionPoint;
	f32 myRadius = 0.0f;
	QC_Str<char16_t> myToolTipText;
	QC_Str<char> myIconName;
	s32 myNumFlashes = 0;
	f32 myTimeForNextFlash = 0.0f;
	f32 myFlashTime = 0.5f;
	f32 myTimeToDie = 0.0f;
	u8 myIsEnabledFlag = 1;
	u32 myColor = 0;
	u8 myDeleteWhenFlashFinishedFlag = 0;
	u8 myActiveFlag = 1;
	u8 myIconKind = 0;
	u8 myDirectionFlag = 0;
};

class PLP_MapMarkerList
{
public:
	// One icon drawn in a frame.
	struct Icon
	{
		std::string myFile;
		f32 myX;
		f32 myZ;
		f32 mySize;
		u32 myColor;
	};

	PLP_MapMarkerList();
	~PLP_MapMarkerList();
	PLP_MapMarkerList(const PLP_MapMarkerList&) = delete;
	PLP_MapMarkerList& operator=(const PLP_MapMarkerList&) = delete;

	// The marker of that name, made (flash time 0.5, no expiry, kept when
	// done) when there is none.
	PLP_MapMarker* FindOrCreate(u32 aNameHash, const QC_Vector3f& aPosition, f32 aRadius, const char* anIconName,
		s32 aNumFlashes, u32 aColor);
	// A map signal: deleted when its blinking ends, 0.5-second phases, no
	// expiry.
	PLP_MapMarker* CreateSignal(const QC_Vector3f& aPosition, f32 aRadius, const char* anIconName, s32 aNumFlashes, u32 aColor);
	PLP_MapMarker* Create(const QC_Vector3f& aPosition, u32 aNameHash, f32 aRadius, const char* anIconName, s32 aNumFlashes,
		u32 aColor, bool aDeleteWhenFlashFinishedFlag, f32 aFlashTime, f32 aTimeToDie);
	// The marker of that name, or null.
	PLP_MapMarker* Find(u32 aNameHash) const;
	// Deletes the first marker of that name (the last marker takes its
	// place); a name no marker has changes nothing. Always true.
	bool RemoveMarker(u32 aNameHash);
	// Updates every marker (deleting those that are done) and draws the
	// active, lit ones.
	void UpdateAndDraw(bool aFrozenFlag);
	// Takes over the markers a save game held (made while it loads).
	void AdoptLoadedMarkers();

	s32 GetCount() const { return s32(myMarkers.size()); }
	PLP_MapMarker* GetAt(s32 anIndex) const
	{
		return anIndex >= 0 && anIndex < GetCount() ? myMarkers[size_t(anIndex)].get() : nullptr;
	}
	const std::vector<Icon>& GetDrawnIcons() const { return myDrawnIcons; }

private:
	std::vector<std::unique_ptr<PLP_MapMarker>> myMarkers;
	std::vector<Icon> myDrawnIcons;
};
