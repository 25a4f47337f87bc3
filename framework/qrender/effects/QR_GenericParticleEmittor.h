// QR_GenericParticleEmittor: one placed particle stream of a generic
// definition. Update (render thread, once a frame) places it, spawns the
// particles that are due with their first values and schedules the
// simulation; Simulate (the kernel, on a worker of the particle scheduler or
// on the render thread) advances every live particle through the phases of
// the definition and writes its vertices, sorted far to near for SORT
// definitions. An emitter is simulated by one job at a time, and its random
// numbers come from its own generator, so a run on the worker pool writes
// the same bytes as a run on one thread.
//
// Vertices (own array, myNumVertices of GetVertexSize() bytes): 24 bytes
// position (3 floats), colour (blue, green, red, alpha), u, v (floats); 32
// bytes (normal-mapped or six-point-lit definitions) position, colour, then
// u, v, a, b (16-bit, times 256) and sin, cos of the angle times 32767, the
// additive alpha and the flip code (2 plain, 0 flipped).
#pragma once

#include "QC_Matrix44.h"
#include "QR_Particle.h"
#include "QR_ParticleEmittor.h"

#include <memory>
#include <vector>

class QR_SharedGenericParticleData;
class QR_View;

// The world's hooks the simulation calls (null when absent): the wind; the
// ground's material name hash (0 none) and tint at a spawn position; whether
// a segment hits the world (hit point and normal out); the end of a
// simulation that may have tested collisions; extra velocity from world
// forces for a position, a velocity and a step.
struct QR_ParticleHooks
{
	static inline bool (*ourHasWind)(const f32 (&aPosition)[3]) = nullptr;
	static inline void (*ourGetWind)(const f32 (&aPosition)[3], f32 (&aWindOut)[3]) = nullptr;
	static inline u32 (*ourGetGroundInfo)(const f32 (&aPosition)[3], u32& aTintOut) = nullptr;
	static inline bool (*ourTestCollision)(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHitOut)[3],
		f32 (&aNormalOut)[3], s32 aFlag) = nullptr;
	static inline void (*ourEndCollisions)() = nullptr;
	static inline void (*ourGetForce)(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aStep,
		f32 (&aForceOut)[3]) = nullptr;
};

// The clock the emitters run on: the renderer's time and frame step in
// seconds and the frame number, set once a frame by the world.
struct QR_ParticleClock
{
	static inline f32 ourTime = 0.0f;
	static inline f32 ourStep = 0.0f;
	static inline s32 ourFrame = 1;
};

class QR_GenericParticleEmittor : public QR_ParticleEmittor
{
public:
	// While set, a far emitter that was not drawn since its last update
	// updates only on one frame in five (its myUpdateSlot).
	static inline bool ourLimitLoddedUpdatesFlag = true;
	// The renderer switch QR_ParticlesEnableTintColor: TINTCOLOR particles
	// take the ground's tint only while it is on.
	static inline bool ourEnableTintColorFlag = true;
	// The world's heat-haze collection switch: while set, post-effect
	// emitters append their quads to their definition's heat-haze lists.
	static inline bool ourCollectHeatHazeFlag = false;

	enum : s32
	{
		// A FASTSTART pre-run takes at most this many 0.1-second steps.
		MAX_FAST_START_STEPS = 300,
		LARGE_BUFFER_BYTES = 4194304,
		// Vertices a draw of the direct path takes at most (whole quads).
		DIRECT_CHUNK_VERTICES = 4000,
	};

	QR_GenericParticleEmittor();
	~QR_GenericParticleEmittor() override;

	// Takes a reference on aData (null: none; false for another kind), drops
	// the particles, starts the emitter for an ENABLED definition and picks
	// the random window.
	bool SetSharedData(QR_SharedParticleData* aData) override;
	void Start() override;
	void Kill() override;
	void StopEmitting() override { myEmittingFlag = false; }
	bool Trigger(f32 aTime) override;
	bool IsActive() const override { return myActiveFlag; }
	// Spawns what is due and, when aVisibleFlag, schedules the simulation.
	void Update(const QC_Matrix44* aParentMatrix, bool aVisibleFlag) override;
	// Finds the cluster-lighting bone and the connected bone in the owner's
	// template.
	void SetOwner(QR_MainObject* anOwner, s32 aBone) override;
	f32 GetRadius() const override;
	s32 GetPostFx() const override;
	void SetRandomSeed(u32 aSeed) { myRandom.Seed(aSeed); }
	s32 GetVertexSize() const;

	// QR_ParticleEmittor.
	QR_SharedParticleData* GetSharedData() const override;
	bool FillBuffers(QR_ViewItem& anItem, u8* someVertices, s32& aVertexPosition, s32 aVertexCapacity,
		u16* someIndices, s32& anIndexPosition, s32 anIndexCapacity) override;
	void Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32 aFirstVertex, s32 aSecondWord) override;
	void Simulate() override;
	bool UsesNormalMappedShader() const override;
	bool UsesSixPointLightShader() const override;
	bool UsesClusterLight() const override;
	bool IsFogged() const override;

	s32 myOwnerBone = -1;
	s32 myClusterBone = 0;
	struct QR_MainObjectBone* myConnectedBone = nullptr; // the CONNECTTOBONE bone's state in the owner
	QR_SharedGenericParticleData* myDefinition = nullptr; // one reference
	std::vector<QR_Particle> myParticles; // the ring, myMaxParticles slots once spawning began
	s32 myLastUpdateFrame = 0;
	s32 myLastSimulateFrame = 0;
	s32 myWriteIndex = 0;
	s32 myOldestIndex = 0;
	bool myEmittingFlag = false;
	f32 myStartTime = 0.0f;
	f32 myLastSpawnTime = 0.0f;
	f32 myLastWindTime = -1000.0f;
	f32 myRandomOffset = 0.0f;
	f32 myRandomSpread = 1.0f;
	f32 myPrevPosition[3] = {};
	f32 myDistanceFade = 1.0f;
	bool myActiveFlag = false;
	const f32* myAppVelocity; // 3 floats
	const f32* myAppSize;
	const f32* myAppRotVel;
	const f32* myAppAlpha;
	std::vector<u8> myVertices;
	s32 myNumVertices = 0;
	f32 myLastSpawnPosition[3] = {2e6f, 2e6f, 2e6f};
	QR_View* myView = nullptr;
	s32 myUpdateSlot = 0; // 0..4: the frames (number modulo 5) a far undrawn emitter updates on
	f32 myTimeOverride = 0.0f;
	f32 myStepOverride = 0.0f;

	// One emitter of each sub-definition per spawned particle, placed at the
	// particle's last position; deleted once it is no longer active, and all
	// of them by Kill.
	struct SubEmitter
	{
		std::unique_ptr<QR_ParticleEmittor> myEmitter;
		const QR_Particle* myParticle; // a slot of myParticles (allocated once)
	};
	std::vector<SubEmitter> mySubEmitters;

private:
	struct SortRecord
	{
		f32 myDistance;
		s32 mySortIndex;
		s32 mySlot;
		s32 myVertexByte;
	};

	f32 PrivWindow() { return myRandomOffset + myRandom.Next() * myRandomSpread; }
	f32 PrivWindowLerp(f32 aMin, f32 aMax) { return aMin + (aMax - aMin) * PrivWindow(); }
	f32 PrivSign() { return (myRandom.Next15() & 1) ? -1.0f : 1.0f; }
	// Whether a sphere of aRadius round the emitter is in its view (true
	// without a view).
	bool PrivInView(f32 aRadius) const;
	// A far emitter not drawn since its last update, off its update slot.
	bool PrivThrottledFar(s32 aDrawn, s32 aFrame) const;
	// To the camera of myView (which must be set).
	f32 PrivCameraDistanceSquared() const;
	QR_ParticleColor PrivRandomColor(const QR_ParticleColor& aFrom, const QR_ParticleColor& aTo);
	void PrivFastStart(const QC_Matrix44* aParentMatrix);
	void PrivPlace(const QC_Matrix44* aParentMatrix);
	void PrivSpawn(s32 aCount, f32 aStep, f32 aNow, f32 anAge, const f32 (&aMoveDelta)[3], bool aReplaceFlag);
	void PrivInitParticle(QR_Particle& aParticle, f32 aLife);
	void PrivApplyPhase(QR_Particle& aParticle, s32 aPhase);
	// The ground collisions of a PHYSICAL particle (hooks installed): lands
	// it, bounces it or lets it rest and fade. False when it died; aPosition
	// becomes where it is drawn and anAlpha its alpha byte.
	bool PrivCollide(QR_Particle& aParticle, bool aFirstFlag, f32 aStep, f32 aTau, f32 aT, f32 aSize, f32 anAlpha,
		f32 aFade, f32 (&aPosition)[3], s32& anAlphaOut, const QR_ParticleColor& aColor);
	void PrivStartSubEmitters(const QR_Particle& aParticle);
	void PrivUpdateSubEmitters(bool aVisibleFlag);
	// The walk of a streak: the previous particle's values, and whether a
	// segment was written yet.
	struct StreakWalk
	{
		struct Point
		{
			f32 myPosition[3];
			f32 mySize;
			u32 myColor;
			s32 myFrame;
			f32 myAddAlpha;
			f32 myU;
		};
		Point myPrevious{};
		bool myHasPreviousFlag = false;
		bool myEmittedFlag = false;
	};
	s32 PrivWriteStreak(StreakWalk& aWalk, QR_Particle& aParticle, const f32 (&aPosition)[3], f32 aSize,
		const f32 (&aCamera)[3], u32 aColor, s32 aFrame, f32 anAddAlpha, u8* anOut);
	void PrivCollectHeatHaze(const u8* aQuad, s32 aStride, f32 anAddAlpha);
	void PrivDrawDirect(const std::vector<QR_ParticleEmittor*>& someMerged);
	void PrivDrawDirectRibbons(const std::vector<QR_ParticleEmittor*>& someMerged);
	void PrivWriteQuad(const QR_Particle& aParticle, const f32 (&aPosition)[3], f32 aSize, f32 anAngle,
		const f32 (&anAxisX)[3], const f32 (&anAxisY)[3], u32 aColor, s32 aFrame, f32 anAddAlpha, u8* anOut) const;

	QR_ParticleRandom myRandom;
	std::vector<SortRecord> mySortRecords;
	std::vector<u8> mySortedVertices;
};
