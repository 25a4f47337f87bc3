// One transport of a squad: which unit carries it, where to, in what state.
// Held in the commander data's list of transport relations, which persists
// it ("PL_CAI_TransportRelation" with "myTransporterId",
// "myTransportedSquadId", "myTransportedUnit" and the target "x", "y", "z").
// Times are game seconds. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

struct PL_CAI_TransportRelation
{
	// The transporter's unit id; -1 for none.
	s16 myTransporterId = -1;
	std::vector<u16> myTransportedUnitIds;
	s32 myTransportedSquadId = 0;
	// Where the transport goes; (-1, -1, -1) while unset.
	QC_Vector3f myTargetPosition = QC_Vector3f(-1.0f, -1.0f, -1.0f);
	// The platoon's transport state; 0 at creation.
	s32 myTransportState = 0;
	// True when set from values, false after a reset.
	bool myTransportIsIntact = false;
	// Kept by the platoon; not set here.
	s32 myTransporterLastUpdateHealth = 0;
	// When the record was set or reset.
	f32 myCreationTime = 0.0f;

	// No transporter, no units, target unset, state 0, not intact, created
	// at aTime.
	void Reset(f32 aTime);
	// A transport of the given units by aTransporterId to (x, y, z); state
	// and last health stay as they were.
	void Set(s16 aTransporterId, const u16* someUnitIds, s32 aCount, f32 anX, f32 aY, f32 aZ, s32 aSquadId, f32 aTime);
	// Releases the unit ids.
	void Free();
};
