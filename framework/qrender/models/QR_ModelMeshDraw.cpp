#include "QR_ModelMeshDraw.h"

#include "QC_Matrix44.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_TemplateObject.h"

#include <cstring>
#include <vector>

namespace
{
	// The last prepared mesh's palette and matrices; the shader reads them
	// until the next mesh is prepared (render thread).
	std::vector<f32> ourPalette;
	std::vector<u32> ourPaletteColors;
	QC_Matrix44 ourWorldView;
	QC_Matrix44 ourProjection;
}

bool QR_PrepareModelMesh(const QR_MeshInstance& aRecord, u32 aLevel, const QC_Matrix44& aView,
	const QC_Matrix44& aProjection, const QR_DrawObjectRecord& anObject)
{
	QR_Mesh* mesh = aRecord.myMesh;
	QR_VertexShader* shader = mesh ? mesh->myVertexShader : nullptr;
	if (!shader || !mesh->myCompiledEntry || !shader->Activate(mesh->myCompiledEntry))
		return false;
	ourPalette.clear();
	ourPaletteColors.clear();
	const QR_MainObject& object = *aRecord.myObject;
	if (aRecord.myPaletteLength > 0)
	{
		const u8* mask = mesh->myBoneMasks && aLevel < mesh->myLodCount ? mesh->myBoneMasks[aLevel] : nullptr;
		for (s32 k = 0; k < aRecord.myPaletteLength; ++k)
		{
			if (mask && (u32(k) >= mesh->myBoneMaskLength || !mask[k]))
				continue;
			const s32 b = aRecord.myFirstBone + k;
			QC_Matrix44 inverseRest;
			std::memcpy(inverseRest.m, object.myTemplate->myBones[b].myInverseRest, sizeof(inverseRest.m));
			QC_Matrix44 entry;
			QC_Matrix44::Multiply(entry, inverseRest, object.myBones[b].myMatrix);
			ourPalette.insert(ourPalette.end(), &entry.m[0][0], &entry.m[0][0] + 16);
			ourPaletteColors.push_back(object.myBones[b].myColor);
		}
		ourWorldView = aView;
	}
	else
	{
		QC_Matrix44::Multiply(ourWorldView, aRecord.myBone->myMatrix, aView);
		ourPaletteColors.push_back(aRecord.myBone->myColor);
	}
	ourProjection = aProjection;
	// The generated mesh shaders take the object's values as their inputs.
	if (auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(shader))
	{
		QR_NormalMeshConstantInputs& inputs = generated->myConstantInputs;
		inputs.myObjectToEye = &ourWorldView.m[0][0];
		inputs.myProjection = &ourProjection.m[0][0];
		inputs.myBones = ourPalette.empty() ? nullptr : ourPalette.data();
		inputs.myBoneColors = ourPaletteColors.data();
		inputs.myBoneCount = s32(ourPalette.size() / 16);
		// The lights' world positions and directions go into eye space.
		std::memcpy(inputs.myViewMatrix, &aView.m[0][0], sizeof(inputs.myViewMatrix));
	}
	return shader->SetConstants(&anObject);
}

bool QR_DrawModelMesh(const QR_MeshInstance& aRecord, f32 aDistance)
{
	QR_Mesh* mesh = aRecord.myMesh;
	return mesh && mesh->myVertexShader && mesh->myVertexShader->DrawMesh(mesh, aDistance, 0);
}
