// libFuzzer target: any bytes as a compiled data file, read as the explosion
// debris data (templates, house table, front-smoke set; then one cycle of a
// simulator with an explosion and the sprites built) and as a decal atlas
// description. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "Ice.h"
#include "PL3D_DebrisSimulator.h"
#include "PL3D_DecalManager.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/debris_data.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	Ice* root = Ice::Create(input.c_str());
	if (!root)
		return 0;
	{
		PL3D_DebrisSimulator simulator;
		(void)simulator.LoadDataFrom(root);
		simulator.AddExplosion(10.0f, 1.0f, 10.0f, 20.0f, 15.0f, 60.0f, 1.5f);
		simulator.SetFrameTime(0.1f);
		for (s32 frame = 0; frame < 3; ++frame)
		{
			simulator.AgeExplosions(0.1f);
			simulator.RunCycle();
		}
	}
	delete PL3D_DecalManager::LoadAtlasFrom(root, 256, 256);
	Ice::Delete(root);
	return 0;
}
