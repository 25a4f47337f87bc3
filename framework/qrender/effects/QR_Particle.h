// QR_Particle: one slot of a generic emitter's ring of particles, and the
// emitter's random generator.
#pragma once

#include "QC_Types.h"
#include "QR_ParticleTypes.h"

struct QR_Particle
{
	enum : u16
	{
		FLAG_FLIPV = 1,
		FLAG_LANDED = 2,
	};

	f32 myBirthTime = 0.0f; // seconds
	f32 myPhaseStart = 0.0f;
	f32 myPhaseLength = 0.0f;
	f32 myPosition[3] = {}; // at the start of the current phase
	f32 myLastPosition[3] = {}; // of the last simulation
	f32 myWindVelocity[3] = {};
	f32 myVelocity[3] = {}; // at the start of the phase
	f32 myVelocityDelta[3] = {}; // change over the phase
	f32 mySize = 0.0f;
	f32 mySizeDelta = 0.0f;
	f32 myRotVel = 0.0f; // radians per second
	f32 myRotVelDelta = 0.0f;
	f32 myAlpha = 0.0f; // 0..255
	f32 myAlphaTarget = 0.0f;
	QR_ParticleColor myColor;
	QR_ParticleColor myColorTarget;
	f32 myRotation = 0.0f; // radians
	f32 myAlignAngle = 0.0f;
	u32 myTint = 0xffffff;
	f32 myFrameTime = 0.0f; // frames
	f32 myFrameRate = 0.0f; // frames per second
	f32 myAddAlpha = 0.0f;
	f32 myAddAlphaTarget = 0.0f;
	f32 myStreakU = -1.0f;
	f32 myOrientation[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
	u16 myStartFrame = 0;
	u16 myPhase = 0; // the number of phases once dead
	u16 mySortIndex = 0; // position in the last sorted order
	u16 myParticleFlags = 0;
};

// The particle generator: seed = seed x 214013 + 2531011; a value in [0, 1)
// from 23 bits of the seed. Each emitter owns one, so what an emitter draws
// does not depend on the thread that simulates it.
class QR_ParticleRandom
{
public:
	explicit QR_ParticleRandom(u32 aSeed = 1) : mySeed(aSeed) {}
	void Seed(u32 aSeed) { mySeed = aSeed; }
	f32 Next()
	{
		mySeed = mySeed * 214013u + 2531011u;
		const u32 bits = 0x3f800000u | ((mySeed >> 8) & 0x7fffffu);
		f32 value;
		__builtin_memcpy(&value, &bits, sizeof(value));
		return value - 1.0f;
	}
	// 0 to 32767.
	s32 Next15()
	{
		mySeed = mySeed * 214013u + 2531011u;
		return s32((mySeed >> 16) & 0x7fffu);
	}

private:
	u32 mySeed;
};
