// libFuzzer target: any bytes as the computer players' analysis file of a
// 1539 x 1539 map at resolutions 2 and 2. A file that is read must write
// back to the same bytes, and its queries must stay inside the layers. Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "PL_CAI_TerrainData.h"

#include "FuzzFiles.h"

#include <cstdlib>
#include <memory>

// The file's grid has 513 x 513 cells whatever the map's size, so that the
// smallest valid file is about 5.3 MB (a few thousand building records more
// fit below the limit): inputs may be far larger than libFuzzer's default of
// 1 MB.
extern "C" int LLVMFuzzerInitialize(int* anArgCount, char*** someArguments)
{
	FuzzDefaultOptions(anArgCount, someArguments, {"-max_len=6000000"});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	std::unique_ptr<PL_CAI_TerrainData> data(PL_CAI_TerrainData::CreateForReading(2, 2, 1539.0f, 1539.0f));
	if (!data || !data->LoadFromBytes(aData, aSize, "input"))
		return 0;
	QC_GrowingArray<u8> bytes;
	if (!data->SaveToBytes(bytes) || size_t(bytes.Count()) != aSize)
		std::abort();
	for (s32 i = 0; i < bytes.Count(); ++i)
	{
		if (bytes[i] != aData[i])
			std::abort();
	}
	for (const PL_CAI_BuildingRecord& record : data->GetBuildings())
	{
		(void)data->GetTerrainValue(1, record.myPosition);
		(void)data->LineCrossesBuilding(record.myPosition.x, record.myPosition.z, 0.0f, 0.0f, -1, -1);
	}
	while (data->GetBuildings().Count() > 0)
		data->OnBuildingDestroyed(s32(data->GetBuildings()[0].myId));
	return 0;
}
