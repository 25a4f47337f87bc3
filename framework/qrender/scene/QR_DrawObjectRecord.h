// QR_DrawObjectRecord: what a drawn object hands its vertex shader's object
// constants (QR_VertexShader::SetConstants) besides the matrices: the lights
// its view gathered for it this frame, its animation time and the transforms
// of its animated texture sets. Render thread.
#pragma once

#include "QC_Types.h"

struct QR_LightSet;

// An animated texture set's transform at the object's animation time: the
// scroll (u, v), the scale about the texture's centre (u, v) and the
// rotation angle in radians.
struct QR_DrawTextureAnimation
{
	f32 myScroll[2] = {0.0f, 0.0f};
	f32 myScale[2] = {1.0f, 1.0f};
	f32 myAngle = 0.0f;
};

struct QR_DrawObjectRecord
{
	enum : s32
	{
		TEXTURE_SETS = 2, // the texture sets a mesh animates: 0 and 1
	};

	// Owned by the view that gathered it, valid until its next BeginFrame;
	// null: the object is drawn unlit.
	const QR_LightSet* myLightSet = nullptr;
	// Seconds since the drawn bone's animation started.
	f32 myAnimationTime = 0.0f;
	// The texture animation of sets 0 and 1 (the identity when not animated).
	QR_DrawTextureAnimation myTextureAnimations[TEXTURE_SETS];
	// The object's own texture matrix of a set, which replaces its texture
	// animation: 4x4, row-major, applied to the row (u, v, 1, 0), so rows 0
	// and 1 weigh u and v and row 2 is the offset. Null: none.
	const f32* myTextureMatrices[TEXTURE_SETS] = {nullptr, nullptr};
	// What a mesh whose key has the wind flag (0x20000) reads beside the
	// renderer-wide point (QR_D3DVS_NormalMesh::ourWindReference): the drawn
	// object's world translation, which the point is taken relative to; the
	// block's speed and amplitude (the extra light's radius and intensity);
	// three colour bytes (red, green, blue, scaled to 0..1) and a fourth, the
	// bend along the view's up direction.
	f32 myTranslation[3] = {0.0f, 0.0f, 0.0f};
	f32 myWindSpeed = 0.0f;
	f32 myWindAmplitude = 0.0f;
	u8 myWindBytes[4] = {0, 0, 0, 0};
};
