// TV3D_MaskRendererGpu_StandIn: the props mask drawn on the graphics card
// (the vegetation's TV3D_MaskRendererGpu, "GeneratePropsMaskGPU") until it
// is built. It takes the models the command hands it; generating the mask is
// its, so until then generation writes nothing and fails, which the command
// reports with its failure reply. TV3D_MaskRendererGpu replaces it.
#pragma once

#include "QC_Types.h"

class QR_MainObject;

class TV3D_MaskRendererGpu_StandIn
{
public:
	void AddModel(QR_MainObject* /*aModel*/) { ++myModelCount; }
	// A dummy model of a LightWave cut-out at the prop's transform: none.
	QR_MainObject* CreateDummyMainObjectFromLWO(const char* /*aFile*/, const f32* /*aMatrix*/) { return nullptr; }
	[[nodiscard]] bool Generate(const char* /*aFile*/, s32 /*aWidth*/, s32 /*aHeight*/, const s32 (&/*aRect*/)[4],
		bool /*aPropsFlag*/, bool /*aTreesFlag*/, bool /*aWaterFlag*/, bool /*aTexturesFlag*/)
	{
		return false;
	}

	s32 myModelCount = 0;
};
