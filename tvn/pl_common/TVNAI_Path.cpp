/*
 * Builds and trims a list of way points while keeping a running length beside it, and saves and
 * restores both. Appending and dropping at the end adjust the length by one segment; dropping at
 * the front leaves it alone. The length is stored as a plain member and the points as numbered
 * dynamic members, so a load fills them independently.
 */
#include "TVNAI_Path.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"

#include <cstring>

namespace
{
	const char* const locWaypointType = "TVNAI_Waypoint";
}

TVNAI_Path::TVNAI_Path(u32 anId, s32 aPathType)
	: PLCO_Persistent<TVNAI_Path>(anId)
	, myPathType(aPathType)
	, myLength(0.0f)
{
	myWaypoints.Init(100, 100, true);
	AddMemoryMember("myPathType", &myPathType);
	AddMemoryMember("myLength", &myLength);
	// The array is set up and both fields are registered before saved values are read.
	LoadMembers();
}

TVNAI_Path::~TVNAI_Path() = default;

void TVNAI_Path::AddWaypoint(const QC_Vector2f& aPoint)
{
	if (myWaypoints.Count() > 0)
		myLength += (aPoint - myWaypoints[myWaypoints.Count() - 1]).Length();
	myWaypoints.Add(aPoint);
}

void TVNAI_Path::RemoveLastWaypoint()
{
	s32 count = myWaypoints.Count();
	if (count == 0)
		return;
	if (count < 2)
		myLength = 0.0f;
	else
		myLength -= (myWaypoints[count - 1] - myWaypoints[count - 2]).Length();
	myWaypoints.SetSize(count - 1);
}

void TVNAI_Path::RemoveLastWaypoints(s32 aCount)
{
	for (s32 i = 0; i < aCount && myWaypoints.Count() > 0; ++i)
		RemoveLastWaypoint();
}

void TVNAI_Path::RemoveFirstWaypoints(s32 aCount)
{
	if (aCount <= 0)
		return;
	myWaypoints.RemoveFirst(aCount < myWaypoints.Count() ? aCount : myWaypoints.Count());
}

const QC_Vector2f& TVNAI_Path::GetWaypointFromEnd(s32 aFromEnd) const
{
	// With 5 points, 1 gives index 3; 7 gives -3, which is clamped to 0.
	s32 index = myWaypoints.Count() - aFromEnd - 1;
	return myWaypoints[index < 0 ? 0 : index];
}

bool TVNAI_Path::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 1; i <= myWaypoints.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locWaypointType, u32(i));
		if (!member)
			return false;
		member->AddFloatParameter("wp_x", myWaypoints[i - 1].x);
		member->AddFloatParameter("wp_z", myWaypoints[i - 1].y);
	}
	return true;
}

bool TVNAI_Path::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locWaypointType) != 0)
		return false;
	// Bypasses AddWaypoint because the saved myLength already counts these segments.
	myWaypoints.Add(QC_Vector2f(aMember.GetFloatParameter("wp_x"), aMember.GetFloatParameter("wp_z")));
	return true;
}
