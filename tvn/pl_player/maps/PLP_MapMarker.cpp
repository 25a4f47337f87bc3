/*
 * Keeps blinking map markers and rebuilds the list of icons to draw on each update. Create and its
 * two shorthands fill a marker through Init; UpdateAndDraw then runs Update on the markers, which
 * switches the lit flag against the clock QI_Time::ourCurrentTime and answers whether the marker
 * stays. A marker from a save game skips Init and gets its values in the constructor. The list
 * owns the markers, so a pointer it hands out is good only until that marker is deleted.
 */
#include "PLP_MapMarker.h"

#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "QI_Time.h"

#include <algorithm>

namespace
{
	constexpr f32 locDefaultFlashTime = 0.5f;
}

// myActiveFlag, myIconKind, myDirectionFlag and myDirectionPoint are not registered, so a loaded
// marker starts with their initial values and is therefore active.
PLP_MapMarker::PLP_MapMarker(u32 anId)
	: PLCO_Persistent<PLP_MapMarker>(anId)
	, myPosition(0.0f, 0.0f, 0.0f)
	, myDirectionPoint(0.0f, 0.0f, 0.0f)
{
	(void)AddMemoryMember("myName", &myName);
	(void)AddMemoryMember("myPosition", &myPosition);
	(void)AddMemoryMember("myRadius", &myRadius);
	AddLocStringMember("myToolTipText", &myToolTipText);
	AddStringMember("myIconName", &myIconName);
	(void)AddMemoryMember("myNumFlashes", &myNumFlashes);
	AddTimeMember("myTimeForNextFlash", &myTimeForNextFlash);
	AddTimeMember("myFlashTime", &myFlashTime);
	AddTimeMember("myTimeToDie", &myTimeToDie);
	(void)AddMemoryMember("myIsEnabledFlag", &myIsEnabledFlag);
	(void)AddMemoryMember("myColor", &myColor);
	(void)AddMemoryMember("myDeleteWhenFlashFinishedFlag", &myDeleteWhenFlashFinishedFlag);
	(void)LoadMembers();
}

void PLP_MapMarker::Init(const QC_Vector3f& aPosition, u32 aNameHash, f32 aRadius, const char* anIconName, s32 aNumFlashes,
	u32 aColor, bool aDeleteWhenFlashFinishedFlag, f32 aFlashTime, f32 aTimeToDie)
{
	myPosition = aPosition;
	myName = aNameHash;
	myRadius = aRadius;
	myIconName = anIconName ? anIconName : "";
	myNumFlashes = aNumFlashes;
	myColor = aColor;
	myDeleteWhenFlashFinishedFlag = aDeleteWhenFlashFinishedFlag ? 1 : 0;
	myFlashTime = aFlashTime;
	myTimeToDie = aTimeToDie;
	// The marker starts lit, so its first change, one flash time from now, turns it dark.
	myTimeForNextFlash = QI_Time::ourCurrentTime + aFlashTime;
	myIsEnabledFlag = 1;
	myActiveFlag = 1;
	myIconKind = 0;
	myDirectionFlag = 0;
}

// A flash is a dark phase and the return of the light, and is counted at that return. With two
// flashes of 0.5 started at time 10, the marker goes dark at 10.5, lit at 11.0 (one left), dark at
// 11.5 and lit at 12.0 (none left), where the delete flag decides whether it goes. One that is
// kept stays lit.
bool PLP_MapMarker::Update(bool aFrozenFlag)
{
	if (!myActiveFlag || aFrozenFlag)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	// Zero means no expiry; other values are compared with the clock itself, so they are points in
	// time, not durations.
	if (myTimeToDie != 0.0f && now >= myTimeToDie)
		return !myDeleteWhenFlashFinishedFlag;
	if (myNumFlashes <= 0 || now < myTimeForNextFlash)
		return true;
	if (myIsEnabledFlag)
	{
		myIsEnabledFlag = 0;
		myTimeForNextFlash = now + myFlashTime;
		return true;
	}
	myIsEnabledFlag = 1;
	--myNumFlashes;
	if (myNumFlashes > 0)
	{
		myTimeForNextFlash = now + myFlashTime;
		return true;
	}
	return !myDeleteWhenFlashFinishedFlag;
}

// ---------------------------------------------------------------------------
// The list

PLP_MapMarkerList::PLP_MapMarkerList() = default;
PLP_MapMarkerList::~PLP_MapMarkerList() = default;

PLP_MapMarker* PLP_MapMarkerList::Create(const QC_Vector3f& aPosition, u32 aNameHash, f32 aRadius, const char* anIconName,
	s32 aNumFlashes, u32 aColor, bool aDeleteWhenFlashFinishedFlag, f32 aFlashTime, f32 aTimeToDie)
{
	auto marker = std::make_unique<PLP_MapMarker>();
	marker->Init(aPosition, aNameHash, aRadius, anIconName, aNumFlashes, aColor, aDeleteWhenFlashFinishedFlag, aFlashTime,
		aTimeToDie);
	myMarkers.push_back(std::move(marker));
	return myMarkers.back().get();
}

PLP_MapMarker* PLP_MapMarkerList::FindOrCreate(
	u32 aNameHash, const QC_Vector3f& aPosition, f32 aRadius, const char* anIconName, s32 aNumFlashes, u32 aColor)
{
	// Name 0 matches nothing here, so such a call makes a new marker. A marker that is found comes
	// back unchanged, the other arguments unused.
	for (const std::unique_ptr<PLP_MapMarker>& marker : myMarkers)
	{
		if (aNameHash != 0 && marker->myName == aNameHash)
			return marker.get();
	}
	return Create(aPosition, aNameHash, aRadius, anIconName, aNumFlashes, aColor, false, locDefaultFlashTime, 0.0f);
}

PLP_MapMarker* PLP_MapMarkerList::CreateSignal(
	const QC_Vector3f& aPosition, f32 aRadius, const char* anIconName, s32 aNumFlashes, u32 aColor)
{
	return Create(aPosition, 0, aRadius, anIconName, aNumFlashes, aColor, true, locDefaultFlashTime, 0.0f);
}

void PLP_MapMarkerList::UpdateAndDraw(bool aFrozenFlag)
{
	myDrawnIcons.clear();
	for (size_t i = 0; i < myMarkers.size();)
	{
		if (!myMarkers[i]->Update(aFrozenFlag))
		{
			// The index does not advance, so the marker moved in from the end is still updated in
			// this pass.
			myMarkers[i] = std::move(myMarkers.back());
			myMarkers.pop_back();
			continue;
		}
		const PLP_MapMarker& marker = *myMarkers[i];
		if (marker.myActiveFlag && marker.myIsEnabledFlag)
			myDrawnIcons.push_back({ marker.myIconName.GetText() ? marker.myIconName.GetText() : "", marker.myPosition.x,
				marker.myPosition.z, marker.myRadius, marker.myColor });
		++i;
	}
}

void PLP_MapMarkerList::AdoptLoadedMarkers()
{
	if (!PLCO_PersistenceManager::IsLoading())
		return;
	const PLCO_PersistenceDatabaseRead* database = PLCO_PersistenceManager::GetDatabaseRead(PLP_MapMarker::ourPersistentTypeName);
	if (!database)
		return;
	// The loaded markers are appended to those already held, so a second call during the same load
	// would add them again.
	for (s32 i = 0; i < database->GetLumpCount(); ++i)
	{
		const PLCO_PersistenceDatabaseReadLump* lump = database->GetLumpAt(i);
		if (lump)
			myMarkers.push_back(std::make_unique<PLP_MapMarker>(lump->GetInstanceId()));
	}
}

bool PLP_MapMarkerList::RemoveMarker(u32 aNameHash)
{
	for (size_t i = 0; i < myMarkers.size(); ++i)
		if (myMarkers[i]->myName == aNameHash)
		{
			myMarkers[i] = std::move(myMarkers.back());
			myMarkers.pop_back();
			return true;
		}
	return true;
}

PLP_MapMarker* PLP_MapMarkerList::Find(u32 aNameHash) const
{
	for (const std::unique_ptr<PLP_MapMarker>& marker : myMarkers)
		if (marker->myName == aNameHash)
			return marker.get();
	return nullptr;
}
