// libFuzzer target: any bytes as a slot scene file (a LightWave scene of null
// objects), read both as a unit's slot file and as a building's slot set in
// its four orientations. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_Slot.h"
#include "PLCO_SlotFile.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.lws";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	delete PLCO_SlotFile::Load(input.c_str());

	PLCO_Slot* slot = PLCO_Slot::Create(input.c_str());
	for (s32 orientation = 0; slot && orientation < PLCO_Slot::ourNumOrientations; ++orientation)
	{
		const PLCO_Slot::RotatedRep* rep = slot->GetRep(orientation);
		for (s32 side = 0; rep && side < PLCO_Slot::NUM_SIDES; ++side)
		{
			if (rep->mySides[side].Count() != 0 && rep->mySides[side].Count() != rep->mySlotsPerSide)
				std::abort();
		}
	}
	delete slot;
	return 0;
}
