// libFuzzer target: any bytes as a LightWave motion file. Loads them and
// evaluates the path before, inside and past its keys, looping or not.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNO_SplinePath.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/input.mot";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;

	TVNO_SplinePath* path = TVNO_SplinePath::Load(input.c_str());
	if (!path)
		return 0;
	f32 values[TVNO_SplinePath::MAX_CHANNELS];
	const f32 times[] = {-1.0f, 0.0f, 0.01f, 0.5f, 1.0f, 2.5f, 30.0f, 1e9f};
	for (f32 time : times)
	{
		path->Evaluate(time, values);
		(void)path->GetPosition(time);
		(void)path->GetAngles(time);
	}
	path->Release();
	return 0;
}
