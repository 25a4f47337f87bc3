/*
 * Fills the constant inputs of the generated mesh shaders from a draw object record: lights, one
 * normal-map pass, wind and texture sets. The larger results go into the caller's arrays and the
 * inputs keep pointers to them, so those arrays must outlive the use of the inputs.
 * QR_SetObjectLightInputs has to run before QR_SetNormalmapPassInputs, which reads the light count
 * it left, and the view matrix must already be set for a projector pass. A null object record is
 * accepted throughout.
 */
#include "QR_ObjectLightInputs.h"

#include "QR_DrawObjectRecord.h"
#include "QC_Matrix44.h"
#include "QR_Light.h"
#include "QR_MathUtil.h"

void QR_SetObjectLightInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	QR_NormalMeshLight (&someLights)[2])
{
	const QR_LightSet* set = anObject ? anObject->myLightSet : nullptr;
	anInputs.myLightSetFlag = set != nullptr;
	anInputs.myAmbientColor = set ? set->myAmbientColor : 0;
	anInputs.myLights = someLights;
	anInputs.myLightCount = 0;
	if (!set)
		return;
	for (s32 i = 0; i < set->myLightCount && i < 2; ++i)
	{
		const QR_Light* light = set->myLights[i];
		if (!light)
			continue;
		// The count moves on only for a light that exists, so the written lights stay packed: with
		// {null, A}, A lands in place 0 while its colour still comes from entry 1 of the set.
		QR_NormalMeshLight& target = someLights[anInputs.myLightCount++];
		// The array is reused between draws, so the record is reset before its fields are filled.
		target = QR_NormalMeshLight();
		target.myType = light->myType;
		target.myRange = light->myRange;
		for (s32 c = 0; c < 3; ++c)
		{
			target.myPosition[c] = light->myPosition[c];
			target.myDirection[c] = light->myDirection[c];
			target.myColor[c] = set->myLightColors[i][c];
		}
	}
}

void QR_SetNormalmapPassInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	const QR_Light* aPassLight, const QR_Light* aFillLight, f32 (&someProjectorRows)[12])
{
	// The place among the lights QR_SetObjectLightInputs wrote (null ones
	// skipped).
	anInputs.myPassLight = anInputs.myLightCount;
	const QR_LightSet* set = anObject ? anObject->myLightSet : nullptr;
	if (aPassLight && set)
	{
		// Counts as the light writer does, null entries skipped and two entries at most, so the
		// place indexes the packed array: for {null, A} and pass light A it is 0, not 1.
		s32 place = 0;
		for (s32 i = 0; i < set->myLightCount && i < 2; ++i)
		{
			if (!set->myLights[i])
				continue;
			if (set->myLights[i] == aPassLight)
			{
				anInputs.myPassLight = place;
				break;
			}
			++place;
		}
	}

	const QR_NormalMeshConstantInputs defaults;
	for (s32 c = 0; c < 3; ++c)
		anInputs.myFillDirection[c] = aFillLight ? aFillLight->myDirection[c] : defaults.myFillDirection[c];
	for (s32 c = 0; c < 4; ++c)
		anInputs.myFillColor[c] = aFillLight ? (c < 3 ? aFillLight->myColor[c] : aFillLight->myRange) : defaults.myFillColor[c];

	anInputs.myProjectorRows = nullptr;
	// Leaving here keeps the projector rows null and the caller's array untouched. The last test
	// catches a projector that is not among the object's lights.
	if (!aPassLight || aPassLight->myType != QR_LIGHT_PROJECTOR || anInputs.myPassLight >= anInputs.myLightCount)
		return;
	QC_Matrix44 projector;
	for (s32 row = 0; row < 3; ++row)
	{
		for (s32 column = 0; column < 3; ++column)
			projector.m[row][column] = aPassLight->myRotation.m[row][column];
		projector.m[3][row] = aPassLight->myPosition[row];
	}
	QR_MathUtil::MakeProjectorMatrix(projector, QC_Matrix44(), aPassLight->myParameters[0], aPassLight->myParameters[1]);
	// Eye space back to the world: the inverse of the view's rotation and
	// translation.
	const f32* view = anInputs.myViewMatrix;
	// The transpose inverts the rotation only while the view has no scale. The translation is
	// turned back and negated: an unrotated view with translation (0, 0, 5) gives -5 in m[3][2].
	QC_Matrix44 eyeToWorld;
	for (s32 row = 0; row < 3; ++row)
	{
		for (s32 column = 0; column < 3; ++column)
			eyeToWorld.m[row][column] = view[4 * column + row];
		eyeToWorld.m[3][row] = -(view[12] * view[4 * row] + view[13] * view[4 * row + 1] + view[14] * view[4 * row + 2]);
	}
	QC_Matrix44 eyeToTexture;
	QC_Matrix44::Multiply(eyeToTexture, eyeToWorld, projector);
	// Column 2, the depth, is not needed for a texture lookup. Each chosen column is stored as a
	// row, so the shader can take its dot product with (x, y, z, 1).
	const s32 columns[3] = {0, 1, 3};
	for (s32 r = 0; r < 3; ++r)
		for (s32 k = 0; k < 4; ++k)
			someProjectorRows[4 * r + k] = eyeToTexture.m[k][columns[r]];
	anInputs.myProjectorRows = someProjectorRows;
}

void QR_SetObjectWindInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	const f32 (&aReference)[3])
{
	static const QR_DrawObjectRecord ourNone;
	const QR_DrawObjectRecord& object = anObject ? *anObject : ourNone;
	for (s32 k = 0; k < 3; ++k)
	{
		anInputs.myWindReference[k] = aReference[k];
		anInputs.myObjectTranslation[k] = object.myTranslation[k];
		anInputs.myWindColor[k] = object.myWindBytes[k];
	}
	anInputs.myWindBend = object.myWindBytes[3];
	anInputs.myWindSpeed = object.myWindSpeed;
	anInputs.myWindAmplitude = object.myWindAmplitude;
}

void QR_SetTextureSetInputs(QR_NormalMeshConstantInputs& anInputs, const QR_DrawObjectRecord* anObject,
	const QR_VertexShaderKey* aKey, f32 (&someRows)[2][4 * QR_TEXTURE_SET_ROWS])
{
	const QR_DrawObjectRecord none;
	const QR_DrawObjectRecord& object = anObject ? *anObject : none;
	for (s32 t = 0; t < QR_DrawObjectRecord::TEXTURE_SETS; ++t)
	{
		// Without a key both sets are written, since no source code can exclude one.
		if (aKey && (aKey->myTexSources[t] & QR_VSSRC_CODE_MASK) >= QR_VSSRC_EYE_POSITION)
		{
			// Not a texture set: none of the rows an earlier draw pointed at.
			if (anInputs.mySourceRows[t] == someRows[t])
				anInputs.mySourceRows[t] = nullptr;
			// Only a pointer into this call's own array is cleared above; rows set from elsewhere
			// for this source stay.
			continue;
		}
		QR_MakeTextureSetRows(object.myTextureAnimations[t], object.myTextureMatrices[t], someRows[t]);
		anInputs.mySourceRows[t] = someRows[t];
	}
}
