// Texture-coordinate animation: the transform the generated vertex shaders
// give a texture slot from the slot's scroll, rotation and scale wave.
#pragma once

#include "QC_Types.h"

struct QR_DrawTextureAnimation;

// A texture slot's transform: position (u in x, v in z), heading, pitch and
// bank in radians, scale.
struct QR_TextureTransform
{
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myHeading = 0.0f;
	f32 myPitch = 0.0f;
	f32 myBank = 0.0f;
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};
};

// One slot's animation.
struct QR_TextureSlotAnimation
{
	f32 mySpeedFactor = 1.0f; // multiplies the record's time
	f32 myScrollU = 0.0f; // per second
	f32 myScrollV = 0.0f;
	f32 myRotationSpeed = 0.0f; // degrees per second
	// {first scale, second scale, period}; the wave runs only when all three
	// are above 0.
	f32 myScaleWave[3] = {0.0f, 0.0f, 0.0f};
	s32 myWaveType = 0; // QR_Waveform's type
};

struct QR_TextureAnimation
{
	enum : s32
	{
		SLOT_COUNT = 8,
	};

	f32 myTime = 0.0f; // seconds
	QR_TextureSlotAnimation mySlots[SLOT_COUNT];
};

// The transform of texture slot aSlot (0 to SLOT_COUNT - 1) at the record's
// time: scroll u x t into x, scroll v x t into z, rotation speed x t as the
// heading, scale {1, 0, 1}; the scale wave then sets the x and z scale to
// 1 / first + wave x (1 / second - 1 / first), the wave taken at the
// fractional part of t / period.
void QR_ComputeTextureAnimation(s32 aSlot, QR_TextureTransform& aTransformOut, const QR_TextureAnimation& anAnimation);

// A wave over one period, x in 0..1: type 0 sin(pi x); 1 a step (1 from 0.5
// on); 2 a triangle (2x up to 0.5, then 2 - 2x, clamped to 0..1); 3 a ramp x;
// any other type 0.5.
f32 QR_Waveform(s32 aType, f32 aPhase);

enum : s32
{
	QR_TEXTURE_SET_ROWS = 5, // registers of an animated texture set
};

// The registers of an animated texture set (float4 each, as the generated
// shaders read them): rows 0 and 1 turn (u, v, 1) into the set's u and v,
// scaled about the texture's centre (0.5, 0.5), turned by the angle
// (u' = u cos - v sin, v' = u sin + v cos) and scrolled; rows 2 to 4 are the
// inverse of that rotation, which turns tangent-space vectors with the
// texture. With aMatrix (the object's own texture matrix, 4x4 row-major
// applied to (u, v, 1, 0)) rows 0 and 1 are its first two columns and the
// angle that of its first row.
void QR_MakeTextureSetRows(
	const QR_DrawTextureAnimation& anAnimation, const f32* aMatrix, f32 (&someRows)[4 * QR_TEXTURE_SET_ROWS]);
