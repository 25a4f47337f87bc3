// The per-draw vertex-shader constants of the normal-mesh program: picks the
// variant for the object's lights and fills the registers that variant reads,
// in the layout of the compiled record's bases (c1, c2 fog and scales, c3-c6
// the projection stored as columns, from c7 the per-object block: wind,
// camera-to-world of special variant -2, ambience and lights, texture
// sources, bones, extra constants). Fog and projection registers are sent
// only when they changed, so an upload starts at c1, c3 or c7; the whole
// upload is one contiguous call.
//
// The inputs record holds what the view, the renderer and the drawn object
// give; the scene and mesh records fill it once they exist. Matrices are
// 4x4, row-major, used with row vectors. Render thread, under the device lock.
#pragma once

#include "QC_Types.h"
#include "QR_VertexShaderKey.h"

class QR_D3DVS_CompiledVertexShaderData;
class QR_D3DVS_NM_CompiledVertexShader;
class QR_Render;

struct QR_NormalMeshLight
{
	enum : s32
	{
		DIRECTIONAL = 0,
		POINT = 1,
		PROJECTED = 4,
	};
	s32 myType = DIRECTIONAL;
	f32 myPosition[3] = {}; // world, point lights
	f32 myDirection[3] = {0.0f, 0.0f, 1.0f}; // world, directional lights
	f32 myRange = 0.0f;
	f32 myColor[3] = {1.0f, 1.0f, 1.0f};
	f32 myOverbright = 1.0f;
};

struct QR_NormalMeshConstantInputs
{
	// View and renderer.
	s32 myViewMode = 0; // 0, or the special variant -1 / -2
	f32 myFogStart = 0.0f;
	f32 myFogEnd = 0.0f;
	f32 myFogMinimum = 0.0f;
	f32 myFogExponent = 1.0f;
	const f32* myProjection = nullptr; // null: identity
	f32 myViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	f32 myCameraToWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // inverse of the view matrix
	f32 myEyeUp[3] = {0.0f, 1.0f, 0.0f}; // the view's up direction in eye space
	f32 myFadeStart = 750.0f;
	f32 myFadeEnd = 1000.0f;
	f32 myMapSize[2] = {1.0f, 1.0f}; // x and z
	f32 myWindReference[3] = {};
	const f32* myExtraConstants = nullptr; // float4 each
	s32 myExtraCount = 0;

	// The drawn object.
	const f32* myObjectToEye = nullptr; // null: none
	const f32* myBones = nullptr; // 16 floats a bone
	const u32* myBoneColors = nullptr; // a word a bone (bytes blue, green, red, alpha)
	s32 myBoneCount = 0;
	bool myLightSetFlag = false;
	u32 myAmbientColor = 0; // bytes blue, green, red, alpha
	const QR_NormalMeshLight* myLights = nullptr; // directional first
	s32 myLightCount = 0;
	f32 myObjectTranslation[3] = {};
	f32 myWindSpeed = 0.0f;
	f32 myWindAmplitude = 0.0f;
	u8 myWindColor[3] = {};
	u8 myWindBend = 0;
	u32 mySpecularColor = 0;
	f32 mySpecularPower = 0.0f;
	// Rows an output's source takes from the object or the renderer's tables
	// (texture projection, screen matrix, spherical light, screen blend,
	// animated texture sets), float4 each; null rows upload zeros.
	const f32* mySourceRows[QR_VertexShaderKey::MAX_TEX_SOURCES] = {};

	// Normal-map passes only: the light of the pass (an index at or beyond
	// the light count is the ambient pass), the view's fill light (world
	// direction and colour), and a projected light's three projector rows
	// (float4 each). Animated texture sets take their rows from
	// mySourceRows[0] (2-row transform, then the 3-row inverse rotation) and
	// mySourceRows[1] (2-row transform).
	s32 myPassLight = 0;
	f32 myFillDirection[3] = {0.0f, -1.0f, 0.0f};
	f32 myFillColor[4] = {};
	const f32* myProjectorRows = nullptr;
};

class QR_NormalMeshConstants
{
public:
	enum : s32
	{
		MAX_REGISTERS = 256,
	};

	QR_NormalMeshConstants() { Invalidate(); }

	// Forgets what was sent: the next upload starts at c1.
	void Invalidate();

	// Picks the variant and fills the staging registers. False without
	// touching the cached state when the record lacks the special variant,
	// the light set holds more than two lights, or the registers up to the
	// bone table and the bones reach anAvailableRegisters.
	bool Build(const QR_D3DVS_CompiledVertexShaderData& aRecord, const QR_NormalMeshConstantInputs& anInputs,
		s32 anAvailableRegisters, s32& aVariantOut, s32& aFirstOut, s32& anEndOut);

	// Build, then one SetVertexShaderConstants from the first register to
	// the end of the per-object block.
	bool Upload(QR_Render& aRender, const QR_D3DVS_CompiledVertexShaderData& aRecord,
		const QR_NormalMeshConstantInputs& anInputs, s32 anAvailableRegisters, s32& aVariantOut);

	// Register aRegister (c1 and up) of the staging array.
	const f32* GetRegister(s32 aRegister) const { return myStaging + 4 * aRegister; }

private:
	f32 myStaging[4 * MAX_REGISTERS];
	f32 myFogStart;
	f32 myFogEnd;
	f32 myProjection22;
	f32 myProjection11;
};

// The normal-map counterpart: one light per pass, c0-c6 as above (fog and
// projection compared together, so an upload starts at c1 or c7), the light
// block of the pass, the texture block, three registers a bone; no extra
// constants and no commit step.
class QR_NormalmapConstants
{
public:
	QR_NormalmapConstants() { Invalidate(); }

	void Invalidate();

	// False without touching the cached state when the record lacks the
	// special variant, the pass light's type has no variant, or the bone table
	// with three registers a bone and one more exceeds anAvailableRegisters.
	bool Upload(QR_Render& aRender, const QR_D3DVS_NM_CompiledVertexShader& aRecord,
		const QR_NormalMeshConstantInputs& anInputs, s32 anAvailableRegisters, s32& aVariantOut);

	const f32* GetRegister(s32 aRegister) const { return myStaging + 4 * aRegister; }

private:
	f32 myStaging[4 * QR_NormalMeshConstants::MAX_REGISTERS];
	f32 myFogStart;
	f32 myFogEnd;
	f32 myProjection22;
	f32 myProjection11;
};
