// libFuzzer target: any bytes as a camera path file. The path is loaded
// (or refused, leaving the previous one), evaluated over its length in the
// three spline types, saved as text and loaded again; the second load must
// succeed, since the writer's own text always parses.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "TV3D_CinematicCamera.h"

#include "QC_Str.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static TV3D_CinematicCamera* camera = new TV3D_CinematicCamera();
	std::vector<char> text(reinterpret_cast<const char*>(aData), reinterpret_cast<const char*>(aData) + aSize);
	if (!camera->LoadCampathText(text.data(), u32(text.size()), "fuzz.campath"))
		return 0;
	const f32 end = camera->myDuration;
	for (s32 spline = 0; spline < 3; ++spline)
	{
		camera->mySplineType = spline;
		camera->myBasisDirtyFlag = true;
		for (s32 step = 0; step <= 8; ++step)
		{
			const f32 time = end * f32(step) / 8.0f;
			camera->myPlayTime = time;
			(void)camera->GetPosition(time);
			(void)camera->GetLookDirection(time);
			(void)camera->GetUpVector(time);
			(void)camera->GetFov(time);
			QC_Vector3f position;
			QC_Vector3f rotation;
			camera->AccumulateShakes(time, true, position, rotation);
		}
	}
	QC_Str<char> saved;
	camera->WriteCampathText(saved);
	if (!camera->LoadCampathText(saved.GetText(), saved.GetLength(), "fuzz.campath"))
		std::abort();
	return 0;
}
