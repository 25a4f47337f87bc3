#include "QR_ModelMeshDraw.h"

#include "QC_Matrix44.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_DrawObjectRecord.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_SplinePath.h"
#include "QR_TemplateObject.h"
#include "QR_TextureAnimation.h"
#include "QR_View.h"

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

void QR_SetMeshTextureAnimation(QR_DrawObjectRecord& anObject, const QR_Mesh& aMesh)
{
	const QR_MeshLayerData& layers = aMesh.myLayerData;
	QR_TextureAnimation animation;
	animation.myTime = anObject.myAnimationTime;
	for (s32 t = 0; t < QR_DrawObjectRecord::TEXTURE_SETS; ++t)
	{
		const QR_MeshLayerAnimation& layer = layers.myLayers[t];
		QR_TextureSlotAnimation& slot = animation.mySlots[t];
		slot.mySpeedFactor = layer.myScale;
		slot.myScrollU = layer.myScrollU;
		slot.myScrollV = layer.myScrollV;
		slot.myRotationSpeed = layer.myRotationSpeed;
		for (s32 k = 0; k < 3; ++k)
			slot.myScaleWave[k] = layer.myValues[k];
		slot.myWaveType = layer.myWord;
		QR_TextureTransform transform;
		const QR_SplinePath* path = layers.myPaths[t];
		if (path && path->myNumChannels <= QR_SplinePath::MAX_CHANNELS)
		{
			f32 values[QR_SplinePath::MAX_CHANNELS] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
			path->Evaluate(animation.myTime * slot.mySpeedFactor, values);
			for (s32 k = 0; k < 3; ++k)
			{
				transform.myPosition[k] = values[k];
				transform.myScale[k] = values[6 + k];
			}
			transform.myHeading = values[3];
		}
		else
			QR_ComputeTextureAnimation(t, transform, animation);
		QR_DrawTextureAnimation& target = anObject.myTextureAnimations[t];
		target.myScroll[0] = transform.myPosition[0];
		target.myScroll[1] = transform.myPosition[2];
		target.myScale[0] = transform.myScale[0];
		target.myScale[1] = transform.myScale[2];
		target.myAngle = transform.myHeading;
	}
}

bool QR_PrepareModelMesh(const QR_MeshInstance& aRecord, u32 aLevel, const QR_View& aView,
	const QC_Matrix44& aProjection, QR_DrawObjectRecord& anObject)
{
	const QC_Matrix44& view = aView.myViewMatrix;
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
		ourWorldView = view;
	}
	else
	{
		QC_Matrix44::Multiply(ourWorldView, aRecord.myBone->myMatrix, view);
		ourPaletteColors.push_back(aRecord.myBone->myColor);
	}
	ourProjection = aProjection;
	// The wind block's point is taken relative to the drawn object: a skin
	// group's instance, a rigid mesh's bone.
	const QC_Matrix44& placed = aRecord.myPaletteLength > 0 ? object.myMatrix : aRecord.myBone->myMatrix;
	for (s32 k = 0; k < 3; ++k)
		anObject.myTranslation[k] = placed.m[3][k];
	// Shaders that are not generated (the distortion queue) read the object's
	// place through the current world-view matrix.
	QR_View::ourCurrentWorldView = &ourWorldView;
	// The generated mesh shaders take the object's values as their inputs,
	// also behind a wrapper (user value 1 "DEPTH_SORT", 2 "CAMERA_FACING"),
	// which draws through the default shader it wraps.
	const u32 kind = shader->GetFlags();
	QR_VertexShader* drawing = kind == 1 || kind == 2 ? QR_VertexShader::GetDefaultShader() : shader;
	if (auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(drawing))
	{
		QR_NormalMeshConstantInputs& inputs = generated->myConstantInputs;
		inputs.myObjectToEye = &ourWorldView.m[0][0];
		inputs.myProjection = &ourProjection.m[0][0];
		inputs.myBones = ourPalette.empty() ? nullptr : ourPalette.data();
		inputs.myBoneColors = ourPaletteColors.data();
		inputs.myBoneCount = s32(ourPalette.size() / 16);
		// The lights' world positions and directions go into eye space.
		std::memcpy(inputs.myViewMatrix, &view.m[0][0], sizeof(inputs.myViewMatrix));
		// The world block (world-space camera vector, tangent frame and
		// reflection) turns eye-space vectors back with the view's inverse:
		// the camera's world matrix, which the view matrix is built from.
		std::memcpy(inputs.myCameraToWorld, &aView.myCamera.myWorldMatrix.m[0][0], sizeof(inputs.myCameraToWorld));
	}
	QR_SetMeshTextureAnimation(anObject, *mesh);
	return shader->SetConstants(&anObject);
}

bool QR_DrawModelMesh(const QR_MeshInstance& aRecord, f32 aDistance)
{
	QR_Mesh* mesh = aRecord.myMesh;
	return mesh && mesh->myVertexShader && mesh->myVertexShader->DrawMesh(mesh, aDistance, 0);
}
