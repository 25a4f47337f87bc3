// QR_SharedGenericParticleData: the full description of one particle stream,
// read from a ".pe" file whose first line is "GENERIC". The emitters and the
// simulation read its fields every frame and never change them, except the
// heat-haze lists, which the simulation refills once a frame.
//
// The file format. Lines as QF_File::ReadLine gives them (leading and
// trailing blanks and "//" comments dropped, empty lines skipped), keys in
// this fixed order; [optional] keys may be left out, and the line that did
// not match is tried against the next key:
//
//   FLAGS <words>                  flag words (QR_ParticleFlags), case kept
//   [CLUSTERLIGHTINGBONE <name>]
//   [CONNECTTOBONE <name>]
//   [FLIPVPROBABILITY <f>]         default 0.5 with RANDOMFLIPV, else 0
//   [NUMSUBPES <n>] + n name lines  0..MAX_SUB_DEFINITIONS
//   RADIUS <f> [REMOVEDIST <f> [POSTFX <d> [WINDAFFECT <f> [SPREAD <f>]]]]
//   [FADEOUTTIME <start> <duration>] [FASTSTART <f>] [THICKNESS <f>]
//   [EXTRAMEMSIZE <f>] [SHADEHARDNESS <f>]
//   EMITORIGIN POINT | RECTANGLE w d | CIRCLE a b | BOX x y z | SPHERE x y z
//   TYPE CAMERAFACING | 3D | STREAK | STRETCHSTREAK
//   SURFACE <name> / TEXTURE <name> / [TEXTURE2 <name>] / [TEXTURE3 <name>]
//   with TEXTUREANIMATED: NUMTEXTURES <n> (1..MAX_FRAMES),
//     PARTICLEWIDTH <px>, PARTICLEHEIGHT <px>, [MAXSTARTFRAME <n>],
//     [ANIMTIME <s> | ANIMTIMEMIN <s> + ANIMTIMEMAX <s>]
//   [DETAILTEX <5 values>]
//   TEXTUREROTATION NONE | RANDOMONCEINTERVAL a b | RANDOMONCE
//     | RANDOMONCE_PLUSMINUS | SPEED a b | RANDOMDIR a b
//   TOTALTIME <s>   SPAWNTIME <s>   SPACE WORLD | EMITTOR
//   VELX, VELY, VELZ, SIZE: <min> <max> [<modifier>]
//   [ROTVEL <min> <max> [<modifier>]]  [ADDALPHA <start> <end> <modifier>]
//   ALPHA <a> <b> [R1 G1 B1 x1 R2 G2 B2 x2 [<modifier> [<extra>]]]
//   [MATERIAL <name>]
//   [LOOPTEXTUREANIM <0|1>] [RANDTEXTUREANIMSTART ..] [FORCEONEPARTICLE ..]
//   [FORCESPAWNONMOVE ..] [TINTCOLOR ..]
//   NUM_PHASES <n> (1..MAX_PHASES), then n phase blocks:
//     LENGTH <s> [LENGTHMAX <s>]  SPACE WORLD | EMITTOR
//     VELX, VELY, VELZ, SIZE: <min> <max> <mode>
//     [ROTVEL <min> <max> <mode>] [ADDALPHA <start> <end> <mode>]
//     ALPHA <a> <b> <mode> [R1 G1 B1 X R2 G2 B2 Y [Z]]
//   (modes SET, ADD, MOD, APPDEFINED, case ignored)
//
// A failure (a required key missing, a keyword refused, a bad phase block, an
// atlas that does not fit its texture, a count out of its range, a texture
// of no size, more than MAX_PARTICLES particles) records renderer error 10 and fails the load; a surface that
// cannot be had and a failed buffer reservation fail it without an error.
#pragma once

#include "QR_SharedParticleData.h"

#include <string>
#include <vector>

class QR_SurfaceInstance;

class QR_SharedGenericParticleData : public QR_SharedParticleData
{
public:
	enum : s32
	{
		MAX_FRAMES = 1024, // NUMTEXTURES
		MAX_PHASES = 64, // NUM_PHASES
		MAX_SUB_DEFINITIONS = 64, // NUMSUBPES
		MAX_BATCH_PARTICLES = 2728, // particles of one draw: 2728 x 4 vertices fit 16-bit indices
		BYTES_PER_PARTICLE = 24,
		MAX_PARTICLES = 1 << 20, // ring slots of one emitter; a definition asking more is refused
	};

	QR_SharedGenericParticleData();

	f32 myRadius = 1.0f;
	f32 myRemoveDistSqr = 1e15f;
	f32 myInvRemoveDist;
	QR_SurfaceInstance* mySurfaceInstance = nullptr; // owned
	s32 myZFeatherPass = -1;
	s32 myTexDetailPass = -1;
	s32 myZFeatherTexDetailPass = -1;
	f32 myTotalTime = 1.0f; // seconds
	f32 myExtraMemSize = 5.0f;
	QR_EmitOriginShape myEmitOrigin = QR_EMITORIGIN_POINT;
	f32 myEmitOriginSize[3] = {};
	QR_ParticleType myType = QR_PARTICLETYPE_CAMERAFACING;
	std::vector<QR_ParticlePhase> myPhases;
	f32 mySpawnTime = 0.5f; // seconds between spawns
	f32 myPhaseLengthSum = 0.0f;
	f32 myVelocityMin[3] = {};
	f32 myVelocityMax[3] = {};
	u8 mySpace = 0; // 0 world, 1 emitter
	s32 myVelocityModifier[3] = {};
	f32 mySizeMin = 0.0f;
	f32 mySizeMax = 0.0f;
	s32 mySizeModifier = 0;
	f32 myRotVelMin = 0.0f; // radians per second
	f32 myRotVelMax = 0.0f;
	s32 myRotVelModifier = 0;
	f32 myAlphaStart = 255.0f;
	f32 myAlphaEnd = 255.0f;
	s32 myAlphaModifier = 0;
	f32 myAddAlphaStart = 255.0f;
	f32 myAddAlphaEnd = 255.0f;
	s32 myAddAlphaModifier = 0;
	QR_ParticleColor myColor1;
	QR_ParticleColor myColor2;
	s32 myAlphaExtra = 0; // read, not used
	s32 myNumPhases = 0;
	s32 myMaxParticles = 1;
	std::vector<QR_ParticleFrame> myFrames;
	std::vector<QR_ParticleFrame16> myFrames16;
	s32 myNumFrames = 0;
	s32 myMaxStartFrame = 0;
	f32 myAnimTimeMin = 0.0f; // seconds per frame
	f32 myAnimTimeMax = 0.0f;
	QR_TextureRotationMode myTextureRotation = QR_TEXTUREROTATION_NONE;
	f32 myDetailTex[5] = {0.0f, 0.0f, 2.5f, 100.0f, 200.0f};
	u32 myMaterial = 0; // QC_HashString of the name; 0 any
	f32 myWindAffect = 0.0f;
	f32 mySpread = 1.0f; // 0..1
	f32 myInvMaxSize = 1e7f;
	f32 myFadeOutStart = 9999.0f; // seconds
	f32 myFadeOutTime = 1.0f;
	f32 myFastStart = 0.0f;
	f32 myShadeHardness = 0.0f;
	f32 myRotationMin = 0.0f; // degrees
	f32 myRotationMax = 0.0f;
	f32 myFlipVProbability = 0.0f;
	f32 myMeanSize = 1.0f;
	f32 myThickness = 1.0f; // 0..1
	std::string myClusterLightingBone;
	std::string myConnectToBone;
	std::vector<std::string> mySubNames;
	std::vector<QR_SharedParticleData*> mySubDefinitions; // one reference each
	std::vector<QR_ParticlePostFxVertex> myPostFxVertices;
	std::vector<u16> myPostFxIndices;
	s32 myPostFxFrame = 0;
	u32 myFlags = 0;
	s32 myMaxSpawnPerUpdate = 400;
	s32 myPostFx = 0; // 0 none, 1 heat haze
	std::string myFileName;

protected:
	// Destroys the surface instance and releases the sub-definitions.
	~QR_SharedGenericParticleData() override;
	[[nodiscard]] bool Load(QF_File& aFile) override;

private:
	class Reader;
	void PrivReleaseSubDefinitions();
	[[nodiscard]] bool PrivReadHead(Reader& aReader);
	[[nodiscard]] bool PrivReadSurface(Reader& aReader);
	[[nodiscard]] bool PrivReadFrames(Reader& aReader);
	[[nodiscard]] bool PrivReadMotion(Reader& aReader);
	[[nodiscard]] bool PrivReadPhase(Reader& aReader, QR_ParticlePhase& aPhase);
	[[nodiscard]] bool PrivSetUp();
	void PrivLowerInvMaxSize(f32 aMaximum);
};
