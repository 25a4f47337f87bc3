// libFuzzer target: any bytes as a compiled states file. Builds the state
// manager from it as a mission set-up does, then feeds every input to an
// object in each state read and runs the timers and one proximity pass.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNO_StateManager.h"

#include "FuzzFiles.h"
#include "TVNO_TestGameObject.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/states.ice";
	if (!FuzzWriteInput(input, aData, aSize) || !TVNO_StateManager::Create(input.c_str()))
		return 0;
	TVNO_StateManager* manager = TVNO_StateManager::GetInstance();
	{
		TVNO_TestGameObject object(1, QC_Vector3f(12.0f, 0.0f, 12.0f));
		for (TVNO_State* state : manager->GetStates())
		{
			for (s32 input = 0; input <= STATE_INPUT_UNKNOWN; ++input)
			{
				object.SetState(state, 0.0f);
				(void)manager->DoInput(&object, input);
			}
		}
		manager->UpdateStateTimers();
		manager->GetWorkList().SetSize(0);
		manager->GetWorkList().Add(&object);
		manager->UpdateProximity();
	}
	TVNO_StateManager::Destroy();
	return 0;
}
