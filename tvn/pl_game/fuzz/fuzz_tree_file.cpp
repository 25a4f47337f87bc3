// libFuzzer target: any bytes as a map's compiled tree file. Reads the
// forests as a match set-up does, sets off explosions of each kind of size
// over the map and hands the changed trees to a joining player. Built only
// with -DTVN_FUZZ=ON (make fuzz).
#include "TVNG_SpeedTreeContainer.h"

#include "FuzzFiles.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_RecordingPlayer.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/speedtree.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	TVNG_SpeedTreeContainer trees;
	if (!trees.Load(input.c_str()))
		std::abort();
	const f32 sizes[] = { 20.0f, 10.1f, 30.2f, 1e30f, -5.0f };
	for (f32 size : sizes)
	{
		for (f32 at = -200.0f; at < 1800.0f; at += 250.0f)
			trees.ApplyExplosion(QC_Vector3f(at, 10.0f, 1600.0f - at), size);
	}
	static PLCO_PlayerInfoTable ourTable;
	static PLCO_TeamPair ourTeams;
	PLG_RecordingPlayer player(ourTable, 1, ourTeams, -1.0f);
	(void)trees.SendChangedDataToPlayer(player);
	for (s32 forest = 0; forest < trees.GetForestCount(); ++forest)
	{
		if (trees.GetForest(forest).myIndex != forest)
			std::abort();
	}
	return 0;
}
