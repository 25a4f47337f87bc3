// libFuzzer target: any bytes as a bloom set-up file, read under a few
// set-up names; every phase read keeps its blur passes in range and its
// ramp builds its texture's pixels and name. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "TV3D_BloomPhase.h"
#include "TV3D_BloomSetup.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string text(reinterpret_cast<const char*>(aData), aSize);
	for (const char* name : {"default", "test", "glow", "flash", ""})
	{
		TV3D_BloomSetup setup;
		(void)setup.LoadFromText(text.data(), u32(text.size()), "fuzz.ini", name);
		for (const TV3D_BloomPhase* phase : setup.myPhases)
		{
			if (phase->myBlurPasses < 0 || phase->myBlurPasses > TV3D_BloomPhase::MAX_BLUR_PASSES)
				__builtin_trap();
			if (phase->myHasRampFlag)
			{
				u32 pixels[TV3D_BloomColorRamp::WIDTH * TV3D_BloomColorRamp::HEIGHT];
				phase->myRamp.BuildPixels(pixels);
				char rampName[32];
				phase->myRamp.MakeTextureName(rampName);
			}
		}
	}
	return 0;
}
