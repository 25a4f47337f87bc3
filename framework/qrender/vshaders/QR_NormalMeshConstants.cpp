/*
 * Gathers the vertex shader constants of a draw in a staging array that mirrors the register file,
 * then sends one contiguous range of it. Both classes choose the program variant, take the block
 * positions from the compiled record, check that everything fits and then fill fog, projection,
 * wind, lights, texture rows and bones. The blocks have to be written in the order and size the
 * record's register bases assume. Fog and projection are remembered between calls, so c1 to c6 are
 * sent again only after a change, while everything from c7 on is sent each time. Invalidate
 * forgets what was sent.
 */
#include "QR_NormalMeshConstants.h"

#include "QR_D3DVS_NormalMesh.h"
#include "QR_D3DVS_Normalmap.h"
#include "QR_Render.h"

#include <cstring>

namespace
{
	const f32 ourIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

	void SetRegister(f32* aRegister, f32 anX, f32 aY, f32 aZ, f32 aW)
	{
		aRegister[0] = anX;
		aRegister[1] = aY;
		aRegister[2] = aZ;
		aRegister[3] = aW;
	}

	// Column aColumn of a row-major 4x4 matrix as one register.
	void SetColumn(f32* aRegister, const f32* aMatrix, s32 aColumn)
	{
		// A row vector times the matrix is one dot product per column, so a register holds a whole
		// column, with the translation part in w.
		SetRegister(aRegister, aMatrix[aColumn], aMatrix[4 + aColumn], aMatrix[8 + aColumn], aMatrix[12 + aColumn]);
	}

	// Row vectors pass through aLeft first. aResult must not overlap an operand, since it is
	// filled while both are still read.
	void Multiply(const f32* aLeft, const f32* aRight, f32* aResult)
	{
		for (s32 r = 0; r < 4; ++r)
			for (s32 c = 0; c < 4; ++c)
			{
				f32 sum = 0.0f;
				for (s32 k = 0; k < 4; ++k)
					sum += aLeft[4 * r + k] * aRight[4 * k + c];
				aResult[4 * r + c] = sum;
			}
	}

	// A row vector through the matrix; aW 1 for points, 0 for directions.
	void Transform(const f32* aVector, f32 aW, const f32* aMatrix, f32 aResult[3])
	{
		for (s32 c = 0; c < 3; ++c)
			aResult[c] = aVector[0] * aMatrix[c] + aVector[1] * aMatrix[4 + c] + aVector[2] * aMatrix[8 + c]
				+ aW * aMatrix[12 + c];
	}

	void SetColorWord(f32* aRegister, u32 aWord, f32 aW)
	{
		SetRegister(aRegister, f32((aWord >> 16) & 255) / 255.0f, f32((aWord >> 8) & 255) / 255.0f,
			f32(aWord & 255) / 255.0f, aW);
	}

	// c1 and c2: scales and fog; c3-c6 the projection as columns.
	void SetFogRegisters(f32* aStaging, bool aFogFlag, const QR_NormalMeshConstantInputs& anInputs)
	{
		// Distance times scale plus offset is the fog factor: start 100 and end 300 give -0.005
		// and 1.5, so 1 at 100 and 0 at 300. The defaults 0 and 1 give a factor of 1 everywhere;
		// they also stay when start is not below end, which avoids a division by zero.
		f32 scale = 0.0f;
		f32 offset = 1.0f;
		if (aFogFlag && anInputs.myFogStart < anInputs.myFogEnd)
		{
			scale = -1.0f / (anInputs.myFogEnd - anInputs.myFogStart);
			offset = anInputs.myFogEnd / (anInputs.myFogEnd - anInputs.myFogStart);
		}
		// 0.005 and 1/1200 are the inverses of the two packed position scales, 1/1024 that of
		// packed texture coordinates.
		SetRegister(aStaging + 4 * 1, 0.005f, 1.0f / 1024.0f, scale, offset);
		SetRegister(aStaging + 4 * 2, anInputs.myFogMinimum, 1.0f - anInputs.myFogMinimum, anInputs.myFogExponent,
			1.0f / 1200.0f);
	}

	void SetProjectionRegisters(f32* aStaging, const f32* aProjection)
	{
		for (s32 c = 0; c < 4; ++c)
			SetColumn(aStaging + 4 * (3 + c), aProjection, c);
	}

	void SetWindRegisters(f32* aWind, const QR_NormalMeshConstantInputs& anInputs, f32 aLastW)
	{
		// Subtracting the object's translation gives the reference relative to the object. aLastW
		// differs by caller: 0 for the normal mesh, 1 for the normal map.
		SetRegister(aWind, anInputs.myWindReference[0] - anInputs.myObjectTranslation[0],
			anInputs.myWindReference[1] - anInputs.myObjectTranslation[1],
			anInputs.myWindReference[2] - anInputs.myObjectTranslation[2], anInputs.myWindSpeed);
		SetRegister(aWind + 4, anInputs.myWindColor[0] / 255.0f, anInputs.myWindColor[1] / 255.0f,
			anInputs.myWindColor[2] / 255.0f, anInputs.myWindAmplitude);
		const f32 bend = anInputs.myWindBend / 255.0f;
		SetRegister(aWind + 8, anInputs.myEyeUp[0] * bend, anInputs.myEyeUp[1] * bend, anInputs.myEyeUp[2] * bend, aLastW);
	}

	// The bone table: each bone times the object-to-eye matrix, three columns,
	// and with aColorFlag a colour register; rigid meshes one matrix. Returns
	// the register after the table.
	f32* SetBoneRegisters(f32* aBone, const QR_NormalMeshConstantInputs& anInputs, bool aSkinnedFlag, bool aColorFlag)
	{
		// A rigid mesh uses one matrix whatever myBoneCount says. The stride of three registers,
		// or four with a colour, has to match the multiplier applied to the vertices' bone
		// indices.
		const s32 count = aSkinnedFlag ? anInputs.myBoneCount : 1;
		for (s32 b = 0; b < count; ++b)
		{
			f32 matrix[16];
			if (!aSkinnedFlag)
				std::memcpy(matrix, anInputs.myObjectToEye ? anInputs.myObjectToEye : ourIdentity, sizeof(matrix));
			else if (anInputs.myObjectToEye)
				Multiply(anInputs.myBones + 16 * b, anInputs.myObjectToEye, matrix);
			else
				std::memcpy(matrix, anInputs.myBones + 16 * b, sizeof(matrix));
			for (s32 c = 0; c < 3; ++c)
				SetColumn(aBone + 4 * c, matrix, c);
			aBone += 12;
			if (aColorFlag)
			{
				SetColorWord(aBone, anInputs.myBoneColors ? anInputs.myBoneColors[b] : 0xffffffff, 1.0f);
				aBone += 4;
			}
		}
		return aBone;
	}

	// The negated world direction turned into eye space.
	void SetEyeDirection(f32* aRegister, const f32* aDirection, const f32* aViewMatrix, f32 aW)
	{
		// Negating makes the vector point towards the light, and w 0 in Transform leaves the view
		// translation out. The register's own w is free for a value of the caller's.
		const f32 negated[3] = {-aDirection[0], -aDirection[1], -aDirection[2]};
		f32 eye[3];
		Transform(negated, 0.0f, aViewMatrix, eye);
		SetRegister(aRegister, eye[0], eye[1], eye[2], aW);
	}

	void SetEyePosition(f32* aRegister, const QR_NormalMeshLight& aLight, const f32* aViewMatrix)
	{
		f32 eye[3];
		Transform(aLight.myPosition, 1.0f, aViewMatrix, eye);
		// The w component is the inverse range, 0.02 for a range of 50; a range of zero or less
		// takes a fixed value instead of dividing by it.
		SetRegister(aRegister, eye[0], eye[1], eye[2], aLight.myRange > 0.0f ? 1.0f / aLight.myRange : 999.99994f);
	}

	// Camera-to-world (the inverse view matrix) as three columns; without its
	// translation for a rotation.
	void SetCameraToWorld(f32* aRows, const f32* aCameraToWorld, bool aRotationFlag)
	{
		for (s32 c = 0; c < 3; ++c)
		{
			SetColumn(aRows + 4 * c, aCameraToWorld, c);
			if (aRotationFlag)
				aRows[4 * c + 3] = 0.0f;
		}
	}

	s32 LightVariant(const QR_NormalMeshConstantInputs& anInputs)
	{
		// Two lights give 3 with both directional, 4 with one and 5 with none. The formula holds
		// for at most two lights, which Build checks first.
		s32 directional = 0;
		for (s32 i = 0; i < anInputs.myLightCount; ++i)
			directional += anInputs.myLights[i].myType == QR_NormalMeshLight::DIRECTIONAL;
		if (anInputs.myLightCount == 0)
			return 0;
		if (anInputs.myLightCount == 1)
			return directional ? 1 : 2;
		return 5 - directional;
	}
}

void QR_NormalMeshConstants::Invalidate()
{
	std::memset(myStaging, 0, sizeof(myStaging));
	// The next Build sees a fog change unless its range is exactly this one, and then rewrites c1
	// to c6.
	myFogStart = -10000.0f;
	myFogEnd = -10000.0f;
	myProjection22 = 0.0f;
	myProjection11 = 0.0f;
}

// Fills the staging and reports the registers to send, from aFirstOut up to but not including
// anEndOut. The refusals all come before the staging or the remembered values change, so a false
// return leaves both as they were. On success fog and projection count as sent, so the caller has
// to upload the range.
bool QR_NormalMeshConstants::Build(const QR_D3DVS_CompiledVertexShaderData& aRecord,
	const QR_NormalMeshConstantInputs& anInputs, s32 anAvailableRegisters, s32& aVariantOut, s32& aFirstOut,
	s32& anEndOut)
{
	const QR_VertexShaderKey& key = aRecord.myKey;
	const bool specialFlag = anInputs.myViewMode == -1 || anInputs.myViewMode == -2;
	s32 variant = 0;
	if (specialFlag)
	{
		if (!aRecord.HasVariant(anInputs.myViewMode))
			return false;
		variant = anInputs.myViewMode;
	}
	else if (key.myDiffuseMode != 0 && anInputs.myLightSetFlag)
	{
		if (anInputs.myLightCount > 2)
			return false;
		variant = LightVariant(anInputs);
	}
	const QR_ShaderRegisterBases bases = aRecord.ComputeRegisterBases(variant);
	const s32 perBone = aRecord.myBoneColorFlag ? 4 : 3;
	const s32 bones = key.myCompressionMode != 0 ? anInputs.myBoneCount : 1;
	const s32 end = bases.myBoneBase + bones * perBone + anInputs.myExtraCount;
	// The bone table may end exactly at the available count: with base 20, three registers a bone
	// and 256 available, 78 bones pass (253) and 79 do not (256).
	if ((bases.myBoneBase - 1) + bones * perBone >= anAvailableRegisters || end > MAX_REGISTERS)
		return false;

	// c7 is the first register sent on every call; c1 to c6 join the range when they change.
	s32 first = 7;
	const f32* projection = anInputs.myProjection ? anInputs.myProjection : ourIdentity;
	if (anInputs.myFogStart != myFogStart || anInputs.myFogEnd != myFogEnd)
	{
		myFogStart = anInputs.myFogStart;
		myFogEnd = anInputs.myFogEnd;
		SetFogRegisters(myStaging, key.myFogFlag != 0, anInputs);
		myProjection22 = projection[10] + 1.0f; // forces the projection below
		first = 1;
	}
	// Only elements 10 and 5 are compared; they stand for the whole projection. A change here
	// alone sends from c3, while a fog change has already lowered the start to c1.
	if (projection[10] != myProjection22 || projection[5] != myProjection11)
	{
		myProjection22 = projection[10];
		myProjection11 = projection[5];
		SetProjectionRegisters(myStaging, projection);
		if (first != 1)
			first = 3;
	}

	if ((key.myFlags & QR_VSKEY_WIND) != 0)
	{
		SetWindRegisters(myStaging + 4 * bases.myWindBase, anInputs, 0.0f);
	}
	if (variant == -2)
		SetCameraToWorld(myStaging + 4 * bases.myTextureBase, anInputs.myCameraToWorld, false);

	if (!specialFlag && anInputs.myLightSetFlag && key.myDiffuseMode != 0)
	{
		f32* light = myStaging + 4 * bases.myLightBase;
		// One ambient register, then two a light and a third with specular: two specular lights
		// take 7 in all.
		SetColorWord(light, anInputs.myAmbientColor, 0.0f);
		light += 4;
		const bool overbrightFlag = (key.myFlags & (QR_VSKEY_OVERBRIGHT | QR_VSKEY_OVERBRIGHTHALF)) != 0;
		const f32 overbrightScale = (key.myFlags & QR_VSKEY_OVERBRIGHTHALF) ? 0.5f : 1.0f;
		for (s32 i = 0; i < anInputs.myLightCount; ++i)
		{
			const QR_NormalMeshLight& source = anInputs.myLights[i];
			const bool directionalFlag = source.myType == QR_NormalMeshLight::DIRECTIONAL;
			if (directionalFlag)
				SetEyeDirection(light, source.myDirection, anInputs.myViewMatrix, 1.0f);
			else
				SetEyePosition(light, source, anInputs.myViewMatrix);
			// Only a directional light in first place carries overbright; with the half flag a
			// value of 2 becomes 1.
			const f32 overbright =
				i == 0 && directionalFlag && overbrightFlag ? source.myOverbright * overbrightScale : 0.0f;
			SetRegister(light + 4, source.myColor[0], source.myColor[1], source.myColor[2], overbright);
			light += 8;
			if (key.mySpecularMode != 0)
			{
				// Mode 2 takes the specular colour from the inputs, other modes reuse the light's;
				// the power sits in w both times.
				if (key.mySpecularMode == 2)
					SetColorWord(light, anInputs.mySpecularColor, anInputs.mySpecularPower);
				else
					SetRegister(light, source.myColor[0], source.myColor[1], source.myColor[2],
						anInputs.mySpecularPower);
				light += 4;
			}
		}
	}

	if (!specialFlag)
	{
		s32 offset = 0;
		for (u32 n = 0; n < key.myTexSourceCount && n < QR_VertexShaderKey::MAX_TEX_SOURCES; ++n)
		{
			const u32 word = key.myTexSources[n];
			if (!(word & QR_VSSRC_CONSTANTS))
				continue;
			// The offset advances by this count, so it has to cover the rows written below, four
			// for QR_VSSRC_WORLD_UV01.
			const s32 count = QR_GetTexSourceRegisters(word);
			f32* rows = myStaging + 4 * (bases.myTextureBase + offset);
			switch (word & QR_VSSRC_CODE_MASK)
			{
			case QR_VSSRC_WORLD_REFLECTION:
				SetCameraToWorld(rows, anInputs.myCameraToWorld, true);
				break;
			case QR_VSSRC_WORLD_POSITION:
			case QR_VSSRC_SOFT_PARTICLE:
			case QR_VSSRC_WORLD_UV01:
				SetCameraToWorld(rows, anInputs.myCameraToWorld, false);
				if ((word & QR_VSSRC_CODE_MASK) == QR_VSSRC_WORLD_UV01)
					SetRegister(rows + 12, 1.0f / anInputs.myMapSize[0], 1.0f / anInputs.myMapSize[1], 0.0f, 0.0f);
				break;
			case QR_VSSRC_DISTANCE_FADE:
			{
				// Gives 1 at the fade start and 0 at its end: 80 and 100 yield -0.05 and 5. The
				// two must differ.
				const f32 range = anInputs.myFadeEnd - anInputs.myFadeStart;
				SetRegister(rows, -1.0f / range, anInputs.myFadeEnd / range, 0.0f, 0.0f);
				break;
			}
			default:
				// Zeros replace missing rows, since the staging may still hold those of an earlier
				// draw.
				if (anInputs.mySourceRows[n])
					std::memcpy(rows, anInputs.mySourceRows[n], sizeof(f32) * 4 * size_t(count));
				else
					std::memset(rows, 0, sizeof(f32) * 4 * size_t(count));
				break;
			}
			offset += count;
		}
	}

	f32* bone = SetBoneRegisters(
		myStaging + 4 * bases.myBoneBase, anInputs, key.myCompressionMode != 0, aRecord.myBoneColorFlag);
	if (anInputs.myExtraCount > 0)
		std::memcpy(bone, anInputs.myExtraConstants, sizeof(f32) * 4 * size_t(anInputs.myExtraCount));

	aVariantOut = variant;
	aFirstOut = first;
	anEndOut = end;
	return true;
}

bool QR_NormalMeshConstants::Upload(QR_Render& aRender, const QR_D3DVS_CompiledVertexShaderData& aRecord,
	const QR_NormalMeshConstantInputs& anInputs, s32 anAvailableRegisters, s32& aVariantOut)
{
	s32 first = 0;
	s32 end = 0;
	if (!Build(aRecord, anInputs, anAvailableRegisters, aVariantOut, first, end))
		return false;
	aRender.SetVertexShaderConstants(first, myStaging + 4 * first, end - first);
	return true;
}

void QR_NormalmapConstants::Invalidate()
{
	std::memset(myStaging, 0, sizeof(myStaging));
	myFogStart = -10000.0f;
	myFogEnd = -10000.0f;
	myProjection22 = 0.0f;
	myProjection11 = 0.0f;
}

// Builds and sends a pass in one step, with one light at most, no bone colours and no extra
// constants. Nothing is sent or remembered on a false return.
bool QR_NormalmapConstants::Upload(QR_Render& aRender, const QR_D3DVS_NM_CompiledVertexShader& aRecord,
	const QR_NormalMeshConstantInputs& anInputs, s32 anAvailableRegisters, s32& aVariantOut)
{
	const QR_VertexShaderKey& key = aRecord.myKey;
	const bool specialFlag = anInputs.myViewMode == -1 || anInputs.myViewMode == -2;
	const QR_NormalMeshLight* light = nullptr;
	s32 variant = QR_D3DVS_NM_CompiledVertexShader::VARIANT_AMBIENT;
	if (specialFlag)
	{
		if (!aRecord.HasVariant(anInputs.myViewMode))
			return false;
		variant = anInputs.myViewMode;
	}
	else if (anInputs.myPassLight >= 0 && anInputs.myPassLight < anInputs.myLightCount)
	{
		light = &anInputs.myLights[anInputs.myPassLight];
		if (light->myType == QR_NormalMeshLight::DIRECTIONAL)
			variant = QR_D3DVS_NM_CompiledVertexShader::VARIANT_DIRECTIONAL;
		else if (light->myType == QR_NormalMeshLight::POINT)
			variant = QR_D3DVS_NM_CompiledVertexShader::VARIANT_POINT;
		else if (light->myType == QR_NormalMeshLight::PROJECTED)
			variant = QR_D3DVS_NM_CompiledVertexShader::VARIANT_PROJECTED;
		else
			return false;
	}
	const QR_ShaderRegisterBases bases = aRecord.ComputeRegisterBases(variant);
	const bool skinnedFlag = key.myCompressionMode != 0;
	const s32 bones = skinnedFlag ? anInputs.myBoneCount : 1;
	const s32 end = bases.myBoneBase + 3 * bones;
	if (bones > QR_D3DVS_NM_CompiledVertexShader::GetBoneCapacity(bases.myBoneBase, anAvailableRegisters)
		|| end > QR_NormalMeshConstants::MAX_REGISTERS)
		return false;

	s32 first = 7;
	const f32* projection = anInputs.myProjection ? anInputs.myProjection : ourIdentity;
	// A change in fog or projection rewrites both, so the range starts at c1 or c7, never at c3.
	if (anInputs.myFogStart != myFogStart || anInputs.myFogEnd != myFogEnd || projection[10] != myProjection22
		|| projection[5] != myProjection11)
	{
		myFogStart = anInputs.myFogStart;
		myFogEnd = anInputs.myFogEnd;
		myProjection22 = projection[10];
		myProjection11 = projection[5];
		SetFogRegisters(myStaging, key.myFogFlag != 0, anInputs);
		SetProjectionRegisters(myStaging, projection);
		first = 1;
	}
	if ((key.myFlags & QR_VSKEY_WIND) != 0)
		SetWindRegisters(myStaging + 4 * bases.myWindBase, anInputs, 1.0f);
	if (variant == -2)
		SetCameraToWorld(myStaging + 4 * bases.myTextureBase, anInputs.myCameraToWorld, false);

	if (!specialFlag)
	{
		const bool fillFlag = (key.myFlags & QR_VSKEY_FILLLIGHTINAMBPASS) != 0;
		f32* block = myStaging + 4 * bases.myLightBase;
		// Without a light and without fill the block is empty and takes no registers.
		if (light || fillFlag)
		{
			// The fill direction's w carries overbright, so a light pass writes that register even
			// when there is no fill light. A value of 2 stays 2 with the full flag and becomes 1
			// with the half flag; otherwise w is 1.
			f32 w = 1.0f;
			if (light && (key.myFlags & QR_VSKEY_OVERBRIGHT))
				w = light->myOverbright;
			else if (light && (key.myFlags & QR_VSKEY_OVERBRIGHTHALF))
				w = light->myOverbright * 0.5f;
			SetEyeDirection(block, anInputs.myFillDirection, anInputs.myViewMatrix, w);
			block += 4;
			if (fillFlag)
			{
				std::memcpy(block, anInputs.myFillColor, sizeof(f32) * 4);
				block += 4;
			}
		}
		if (light)
		{
			if (light->myType == QR_NormalMeshLight::DIRECTIONAL)
				SetEyeDirection(block, light->myDirection, anInputs.myViewMatrix, 0.0f);
			else
				SetEyePosition(block, *light, anInputs.myViewMatrix);
			SetRegister(block + 4, light->myColor[0], light->myColor[1], light->myColor[2], 1.0f);
			block += 8;
			// A projected light shares the point light's position and range register and adds
			// three projector rows after the colour.
			if (light->myType == QR_NormalMeshLight::PROJECTED)
			{
				if (anInputs.myProjectorRows)
					std::memcpy(block, anInputs.myProjectorRows, sizeof(f32) * 12);
				else
					std::memset(block, 0, sizeof(f32) * 12);
			}
		}

		f32* rows = myStaging + 4 * bases.myTextureBase;
		// The write position is captured by reference, so each call moves it on, also when zeros
		// stand in for missing rows.
		auto copyRows = [&rows](const f32* aSource, s32 aCount) {
			if (aSource)
				std::memcpy(rows, aSource, sizeof(f32) * 4 * size_t(aCount));
			else
				std::memset(rows, 0, sizeof(f32) * 4 * size_t(aCount));
			rows += 4 * aCount;
		};
		if (aRecord.IsSet0Animated())
			copyRows(anInputs.mySourceRows[0], 5);
		if (aRecord.IsSet1Animated())
			copyRows(anInputs.mySourceRows[1], 2);
		if (aRecord.NeedsWorldBlock())
		{
			SetCameraToWorld(rows, anInputs.myCameraToWorld, true);
			rows += 12;
		}
		// With no such output the bound is -1 and the loop does not run. Registers are handed out
		// in output order, four for a world position and one for a fade.
		for (s32 r = 0; r <= aRecord.GetLastScreenOutput(); ++r)
		{
			if (key.myOutputCodes[r] == QR_VSOUT_WORLDPOSUV01)
			{
				SetCameraToWorld(rows, anInputs.myCameraToWorld, false);
				SetRegister(rows + 12, 1.0f / anInputs.myMapSize[0], 1.0f / anInputs.myMapSize[1], 0.0f, 0.0f);
				rows += 16;
			}
			else if (key.myOutputCodes[r] == QR_VSOUT_DISTANCEFADE)
			{
				const f32 range = anInputs.myFadeEnd - anInputs.myFadeStart;
				SetRegister(rows, -1.0f / range, anInputs.myFadeEnd / range, 0.0f, 0.0f);
				rows += 4;
			}
		}
	}
	SetBoneRegisters(myStaging + 4 * bases.myBoneBase, anInputs, skinnedFlag, false);

	aRender.SetVertexShaderConstants(first, myStaging + 4 * first, end - first);
	aVariantOut = variant;
	return true;
}
