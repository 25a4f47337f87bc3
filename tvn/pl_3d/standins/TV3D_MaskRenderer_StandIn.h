// TV3D_MaskRenderer_StandIn: the mask renderers of the vegetation (subsystem
// 28, TV3D_MaskRenderer and TV3D_MaskRendererGpu) until they are built. They
// take the trees and models the props mask commands hand them; generating a
// mask is theirs, so until then generation writes nothing and fails, which
// the commands report with their failure reply. TV3D_MaskRenderer replaces it.
#pragma once

#include "QC_Types.h"

class QR_MainObject;

class TV3D_MaskRenderer_StandIn
{
public:
	explicit TV3D_MaskRenderer_StandIn(bool aGpuFlag) : myGpuFlag(aGpuFlag) {}

	void AddModel(QR_MainObject* /*aModel*/) { ++myModelCount; }
	// A dummy model of a LightWave cut-out at the prop's transform: none.
	QR_MainObject* CreateDummyMainObjectFromLWO(const char* /*aFile*/, const f32* /*aMatrix*/) { return nullptr; }
	[[nodiscard]] bool Generate(const char* /*aFile*/, s32 /*aWidth*/, s32 /*aHeight*/, const s32 (&/*aRect*/)[4],
		bool /*aPropsFlag*/, bool /*aTreesFlag*/, bool /*aWaterFlag*/, bool /*aTexturesFlag*/)
	{
		return false;
	}

	bool myGpuFlag;
	s32 myModelCount = 0;
};
