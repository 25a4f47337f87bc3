// The values a particle definition is made of: the kinds of definition, the
// value modes, particle types, emission shapes, the flag word and the records
// of one phase and one texture frame. Plain data shared by the definitions,
// the emitters and the batcher.
#pragma once

#include "QC_Types.h"

// The kind word of a definition (QR_SharedParticleData::myKind).
enum QR_ParticleDataKind : s32
{
	QR_PARTICLEDATA_GENERIC = 0,
	QR_PARTICLEDATA_COMPOUND = 1,
};

// How a phase value combines with the particle's value: SET replaces it, ADD
// adds to it, MOD multiplies it, APPDEFINED reads a value the application
// sets. INVALID marks any other keyword (the file is refused).
enum QR_ParticleValueMode : s32
{
	QR_PARTICLEVALUE_SET = 0,
	QR_PARTICLEVALUE_ADD = 1,
	QR_PARTICLEVALUE_MOD = 2,
	QR_PARTICLEVALUE_APPDEFINED = 3,
	QR_PARTICLEVALUE_INVALID = 6,
};

enum QR_ParticleType : s32
{
	QR_PARTICLETYPE_CAMERAFACING = 0,
	QR_PARTICLETYPE_3D = 1,
	QR_PARTICLETYPE_STREAK = 2,
	QR_PARTICLETYPE_STRETCHSTREAK = 3,
};

enum QR_EmitOriginShape : s32
{
	QR_EMITORIGIN_POINT = 0,
	QR_EMITORIGIN_RECTANGLE = 1,
	QR_EMITORIGIN_CIRCLE = 2,
	QR_EMITORIGIN_BOX = 3,
	QR_EMITORIGIN_SPHERE = 4,
};

enum QR_TextureRotationMode : s32
{
	QR_TEXTUREROTATION_NONE = 0,
	QR_TEXTUREROTATION_RANDOM = 1, // a random rotation at spawn
};

// The flag word of a generic definition. Most come from the FLAGS line; the
// comments name the others' source.
enum QR_ParticleFlags : u32
{
	QR_PARTICLE_EMITTORSPACE = 0x1,
	QR_PARTICLE_TEXTUREANIMATED = 0x2,
	QR_PARTICLE_ENABLED = 0x4,
	QR_PARTICLE_LOOPTEXTUREANIM = 0x10, // its own key
	QR_PARTICLE_FORCEONEPARTICLE = 0x20, // its own key
	QR_PARTICLE_FORCESPAWNONMOVE = 0x40, // its own key
	QR_PARTICLE_TINTCOLOR = 0x80, // its own key
	QR_PARTICLE_NORMALMAPPED = 0x100, // a texture layer named with NORMALMAP
	QR_PARTICLE_RANDTEXTUREANIMSTART = 0x200, // its own key
	QR_PARTICLE_SORT = 0x400,
	QR_PARTICLE_CLUSTERLIGHTING = 0x800,
	QR_PARTICLE_EXTRAMEM = 0x1000,
	QR_PARTICLE_SIXPOINTLIGHT = 0x2000, // surface name
	QR_PARTICLE_SIXPOINTLIGHT_ADDITIVE = 0x4000, // surface name
	QR_PARTICLE_DISABLEONLOWEND = 0x8000,
	QR_PARTICLE_RANDOMFLIPV = 0x10000,
	QR_PARTICLE_VELOCITYORIENTEDROTATION = 0x20000,
	QR_PARTICLE_DISABLEZFEATHER = 0x40000,
	QR_PARTICLE_WORLDSPACEALIGNEDX = 0x80000,
	QR_PARTICLE_WORLDSPACEALIGNEDY = 0x100000,
	QR_PARTICLE_NORMALIZEEMITTOR = 0x200000,
	QR_PARTICLE_WORLDSPACEZBONE = 0x400000,
	QR_PARTICLE_INVERTDRAWORDER = 0x800000,
	QR_PARTICLE_PHYSICAL = 0x1000000,
	QR_PARTICLE_NONBONESPACEWORLDSPACE = 0x2000000,
	QR_PARTICLE_ALIGNONCE = 0x4000000,
	QR_PARTICLE_NOFOG = 0x8000000,
	QR_PARTICLE_CASTSHADOWS = 0x10000000,
	QR_PARTICLE_ADDITIVE = 0x20000000, // surface name
	// The vertices carry the 16-bit frame form (normal-mapped or six-point lit).
	QR_PARTICLE_SHORTFRAMES = QR_PARTICLE_NORMALMAPPED | QR_PARTICLE_SIXPOINTLIGHT,
};

// A colour as stored in the definition: blue, green, red, 0.
struct QR_ParticleColor
{
	u8 myBlue = 255;
	u8 myGreen = 255;
	u8 myRed = 255;
	u8 myZero = 0;
};

// One phase of a particle's life: its length range and how its values change.
struct QR_ParticlePhase
{
	f32 myLengthMin = 0.0f; // seconds
	f32 myLengthMax = 0.0f;
	f32 myVelocityMin[3] = {};
	f32 myVelocityMax[3] = {};
	u8 mySpace = 0; // 0 world, 1 turned by the orientation at spawn
	bool myColor1IsCurrent = false;
	bool myColor2IsCurrent = false;
	bool myColorFromAlpha = false;
	QR_ParticleValueMode myVelocityMode[3] = {QR_PARTICLEVALUE_SET, QR_PARTICLEVALUE_SET, QR_PARTICLEVALUE_SET};
	f32 mySizeMin = 0.0f;
	f32 mySizeMax = 0.0f;
	QR_ParticleValueMode mySizeMode = QR_PARTICLEVALUE_SET;
	f32 myRotVelMin = 0.0f; // radians per second
	f32 myRotVelMax = 0.0f;
	QR_ParticleValueMode myRotVelMode = QR_PARTICLEVALUE_ADD;
	f32 myAlphaStart = 0.0f; // 0..255
	f32 myAlphaEnd = 0.0f;
	f32 myAddAlphaStart = 0.0f;
	f32 myAddAlphaEnd = 0.0f;
	QR_ParticleColor myColor1;
	QR_ParticleColor myColor2;
	QR_ParticleValueMode myAlphaMode = QR_PARTICLEVALUE_SET;
	QR_ParticleValueMode myAddAlphaMode = QR_PARTICLEVALUE_ADD;
};

// One texture frame: four corners, top-left, top-right, bottom-right,
// bottom-left. The float form holds u, v per corner; the 16-bit form holds
// u, v times 256 and the corner's unit coordinates a, b times 256.
struct QR_ParticleFrame
{
	f32 myCorners[4][2] = {};
};

struct QR_ParticleFrame16
{
	s16 myCorners[4][4] = {};
};

// One vertex of the heat-haze lists (24 bytes): position, colour, u, v.
struct QR_ParticlePostFxVertex
{
	f32 myPosition[3] = {};
	u32 myColor = 0;
	f32 myU = 0.0f;
	f32 myV = 0.0f;
};
static_assert(sizeof(QR_ParticlePostFxVertex) == 24, "heat-haze vertices are 24 bytes");
