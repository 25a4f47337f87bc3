// A compiled record of the generated shaders for tests: computes the register
// bases like a back end and compiles nothing; fails on request.
#pragma once

#include "QR_D3DVS_NormalMesh.h"

class QR_RecordingCompiledData : public QR_D3DVS_CompiledVertexShaderData
{
public:
	explicit QR_RecordingCompiledData(bool aFailFlag) : myFailFlag(aFailFlag) {}
	bool CreateVertexShader(s32 /*aVariant*/) override { return !myFailFlag; }
	void Unload() override { ++myUnloadCount; }
	bool CreateVariants() override
	{
		for (s32 variant = -2; variant < VARIANT_COUNT; ++variant)
		{
			if (QR_ShaderRegisterBases* bases = GetVariant(variant))
			{
				*bases = ComputeRegisterBases(variant);
				if (!CreateVertexShader(variant))
					return false;
			}
		}
		return true;
	}

	bool myFailFlag;
	s32 myUnloadCount = 0;
};

