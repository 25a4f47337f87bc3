// libFuzzer target: any bytes as a model file (".qrb"), read through
// QR_TemplateObject::GetTemplate on the recording renderer with the mesh
// tests' vertex shader as "NORMAL_MESH" (any number of bones) and "SKIN24"
// (24 bones, so that bone groups split). A template read must keep its
// limits: meshes' indices below their vertex count, levels within the
// vertices and indices, at most eight texture layers. Every template is
// released again. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"

#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	void CheckMesh(const QR_Mesh* aMesh)
	{
		if (!aMesh)
			return;
		if (aMesh->myKey.myTexSourceCount > 8)
			std::abort();
		for (u32 i = 0; aMesh->myIndexData && i < aMesh->myIndexCount; ++i)
			if (aMesh->myIndexData[i] >= aMesh->myVertexCount)
				std::abort();
		for (u32 l = 0; l < aMesh->myLodCount; ++l)
		{
			const QR_MeshLod& lod = aMesh->myLods[l];
			if (u64(lod.myFirstIndex) + lod.myIndexCount > aMesh->myIndexCount
				|| u64(lod.myFirstVertex) + lod.myVertexCount > aMesh->myVertexCount)
				std::abort();
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static QR_RecordingLog ourLog;
	static QR_RecordingRender* ourRender = [] {
		auto* render = new QR_RecordingRender;
		render->myVertexShaderVersion = 0x200;
		QR_Render::ourRenderer = render;
		new QR_MeshTestShader(&ourLog, "NORMAL_MESH");
		return render;
	}();
	static struct SkinShader : QR_MeshTestShader
	{
		SkinShader() : QR_MeshTestShader(&ourLog, "SKIN24") {}
		s32 GetMaxBones(const QR_Mesh* /*aMesh*/) override { return 24; }
	} ourSkinShader;
	(void)ourRender;
	ourLog.myLines.clear();

	const std::string name = FuzzFolder() + "/input.qrb";
	if (!FuzzWriteInput(name, aData, aSize))
		return 0;
	QR_TemplateObject* loaded = QR_TemplateObject::GetTemplate(name.c_str(), QR_LOADFLAG_ALL);
	if (loaded)
	{
		for (u32 b = 0; b < loaded->myBoneCount; ++b)
			CheckMesh(loaded->myBones[b].myMesh);
		QR_TemplateObject::Release(loaded);
	}
	std::remove(name.c_str());
	return 0;
}
