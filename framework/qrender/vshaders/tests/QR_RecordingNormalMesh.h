// The generated normal-mesh shader for tests: its compiled records compute
// the register bases and compile nothing (failing while myFailFlag is set),
// counted in myCompiles; it binds, uploads and draws nothing.
#pragma once

#include "QR_D3DVS_NormalMesh.h"
#include "QR_RecordingCompiledData.h"

class QR_RecordingNormalMesh : public QR_D3DVS_NormalMesh
{
public:
	QR_D3DVS_CompiledVertexShaderData* CreateCompiledData() override
	{
		++myCompiles;
		return new QR_RecordingCompiledData(myFailFlag);
	}
	bool SetDeviceShader(s32 /*aVariant*/) override { return true; }
	bool Activate(QR_VertexShaderEntry* anEntry) override
	{
		myCurrentEntry = anEntry;
		return true;
	}
	bool SetConstants(const QR_DrawObjectRecord* /*anObject*/) override { return true; }
	bool AddMesh(QR_Mesh* /*aMesh*/) override { return true; }
	bool DrawMesh(QR_Mesh* /*aMesh*/, f32 /*aDistance*/, u32 /*aRandom*/) override { return true; }
	void GetVertexPosition(const QR_Mesh* /*aMesh*/, s32 /*anIndex*/, f32 aPositionOut[3]) override
	{
		aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
	}

	bool myFailFlag = false;
	s32 myCompiles = 0;
};
