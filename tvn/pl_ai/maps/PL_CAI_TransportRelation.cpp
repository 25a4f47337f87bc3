/*
 * Reset and Set overwrite a relation in place, and neither touches the transporter's last known
 * health.
 */
#include "PL_CAI_TransportRelation.h"

void PL_CAI_TransportRelation::Reset(f32 aTime)
{
	myTransporterId = -1;
	myTransportedUnitIds.clear();
	myTargetPosition = QC_Vector3f(-1.0f, -1.0f, -1.0f);
	myTransportState = 0;
	myTransportIsIntact = false;
	myCreationTime = aTime;
}

void PL_CAI_TransportRelation::Set(s16 aTransporterId, const u16* someUnitIds, s32 aCount, f32 anX, f32 aY, f32 aZ, s32 aSquadId, f32 aTime)
{
	myTransporterId = aTransporterId;
	// A null pointer or a count that is not positive makes the range empty, so the old ids are
	// still dropped.
	myTransportedUnitIds.assign(someUnitIds, someUnitIds + (someUnitIds && aCount > 0 ? aCount : 0));
	myTargetPosition = QC_Vector3f(anX, aY, aZ);
	myTransportedSquadId = aSquadId;
	myTransportIsIntact = true;
	myCreationTime = aTime;
}

void PL_CAI_TransportRelation::Free()
{
	// Swapping releases the storage, which the clear() in Reset keeps for reuse.
	std::vector<u16>().swap(myTransportedUnitIds);
}
