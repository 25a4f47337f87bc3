// libFuzzer target: any bytes as the player view's cover file, loaded into a
// fresh cover map; every point kept must lie in its bucket, and a slot asked
// for cover anywhere must end on a kept point or where it was. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "PLP_CoverMap.h"
#include "PLP_Formation.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/coverfile.nnn";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	std::unique_ptr<PLP_CoverMap> map = std::make_unique<PLP_CoverMap>();
	(void)map->Load(input.c_str());
	for (s32 bx = 0; bx < PLP_CoverMap::ourBucketsPerSide; ++bx)
	{
		for (s32 bz = 0; bz < PLP_CoverMap::ourBucketsPerSide; ++bz)
		{
			const QC_GrowingArray<PLP_CoverPoint>& bucket = *map->GetBucket(bx, bz);
			for (s32 k = 0; k < bucket.Count(); ++k)
			{
				if (s32(bucket[k].myX / PLP_CoverMap::ourBucketSize) != bx || s32(bucket[k].myZ / PLP_CoverMap::ourBucketSize) != bz)
					std::abort();
			}
		}
	}
	// The first bytes also place a slot and a radius over cover ground.
	std::vector<u8> ground(size_t(PLP_CoverMap::ourGroundGridSide) * PLP_CoverMap::ourGroundGridSide, 0x80);
	f32 values[3] = { 100.0f, 100.0f, 30.0f };
	std::memcpy(values, aData, aSize < sizeof(values) ? aSize : sizeof(values));
	PLP_FormationSlot slot;
	slot.myPosition.x = values[0];
	slot.myPosition.z = values[1];
	PLP_CoverPoint* held = nullptr;
	const bool placedFlag = map->AssignCoverPoints(values[2], &held, &slot, 1, ground.data());
	if (placedFlag != (held != nullptr) || (held && (held->myX != slot.myPosition.x || held->myZ != slot.myPosition.z)))
		std::abort();
	return 0;
}
