/*
 * Spawns and ages the start values of the particles of one definition, held in a ring buffer with
 * the sub-emitters that follow them. Start arms the emitter; Update then runs once per frame,
 * places it, decides whether it may spawn, works out how many particles are due and passes them to
 * PrivSpawn. From there each new particle goes through PrivInitParticle for its birth values and
 * PrivApplyPhase for the changes of its first phase. A visible emitter is handed to
 * QR_ParticleScheduler for simulation, so movement is not computed here. A fast start replays
 * Update on an overridden clock, and Kill or a change of definition empties everything.
 */
#include "QR_GenericParticleEmittor.h"

#include "QR_ParticleRender.h"
#include "QR_ParticleScheduler.h"
#include "QR_Render.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_View.h"

#include "QC_Debug.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// What APPDEFINED values read until an owner points them elsewhere.
	const f32 locZeros[3] = {};
	s32 locCreationCount = 0;
	const f32 locTwoPi = 6.28318530718f;

	f32 locLerp(f32 aFrom, f32 aTo, f32 aT)
	{
		return aFrom + (aTo - aFrom) * aT;
	}

}

// The running creation count seeds the random generator, so emitters of the same definition do not
// produce identical particles. The app pointers start at zeros so that they can be read before an
// owner sets them.
QR_GenericParticleEmittor::QR_GenericParticleEmittor()
	: myAppVelocity(locZeros), myAppSize(locZeros), myAppRotVel(locZeros), myAppAlpha(locZeros),
	  myRandom(u32(++locCreationCount))
{
	// Spreads the emitters over five groups; PrivThrottledFar lets a far emitter through only in
	// the frames of its own group.
	myUpdateSlot = locCreationCount % 5;
}

// Going through SetSharedData takes the emitter out of the shadow list and gives back the
// definition's reference.
QR_GenericParticleEmittor::~QR_GenericParticleEmittor()
{
	(void)SetSharedData(nullptr);
}

// Swaps the definition and drops all running particles; null only detaches. Data of another kind
// is refused before anything changes, so the emitter goes on with its old definition.
bool QR_GenericParticleEmittor::SetSharedData(QR_SharedParticleData* aShared)
{
	if (aShared && aShared->myKind != QR_PARTICLEDATA_GENERIC)
		return false;
	QR_SharedGenericParticleData* aData = static_cast<QR_SharedGenericParticleData*>(aShared);
	// The new reference is taken before the old one is released, so setting the same definition
	// again cannot drop its last reference in between.
	if (aData)
		aData->AddRef();
	// The sub-emitter records hold plain pointers into myParticles, so they have to go before the
	// particles do.
	mySubEmitters.clear();
	myParticles.clear();
	myNumParticles = 0;
	if (myDefinition)
	{
		// The flag is read from the old definition, so this has to happen before its Release.
		if ((myDefinition->myFlags & QR_PARTICLE_CASTSHADOWS) && QR_Render::ourRenderer
			&& QR_Render::ourRenderer->myParticleBatcher)
			QR_Render::ourRenderer->myParticleBatcher->RemoveShadowEmitter(this);
		myDefinition->Release();
	}
	myDefinition = aData;
	if (!aData)
		return true;
	// Start reads myDefinition and does nothing without one, which is why the member is assigned
	// first.
	if (aData->myFlags & QR_PARTICLE_ENABLED)
		Start();
	if ((aData->myFlags & QR_PARTICLE_CASTSHADOWS) && QR_Render::ourRenderer && QR_Render::ourRenderer->myParticleBatcher)
		QR_Render::ourRenderer->myParticleBatcher->AddShadowEmitter(this);
	// The offset leaves room for the spread: with a spread of 0.3 it is the random number times
	// 0.7, so offset plus spread stays within 1 for random numbers up to 1.
	myRandomOffset = myRandom.Next() * (1.0f - aData->mySpread);
	myRandomSpread = aData->mySpread;
	return true;
}

QR_SharedParticleData* QR_GenericParticleEmittor::GetSharedData() const
{
	return myDefinition;
}

f32 QR_GenericParticleEmittor::GetRadius() const
{
	return myDefinition ? myDefinition->myRadius : 1.0f;
}

s32 QR_GenericParticleEmittor::GetPostFx() const
{
	return myDefinition ? myDefinition->myPostFx : 0;
}

// Bytes per vertex; the normal mapped and the six-point light shaders take the larger layout.
s32 QR_GenericParticleEmittor::GetVertexSize() const
{
	return (UsesNormalMappedShader() || UsesSixPointLightShader()) ? 32 : 24;
}

bool QR_GenericParticleEmittor::UsesNormalMappedShader() const
{
	return myDefinition && (myDefinition->myFlags & QR_PARTICLE_NORMALMAPPED);
}

bool QR_GenericParticleEmittor::UsesSixPointLightShader() const
{
	return myDefinition && (myDefinition->myFlags & QR_PARTICLE_SIXPOINTLIGHT);
}

bool QR_GenericParticleEmittor::UsesClusterLight() const
{
	return myDefinition && (myDefinition->myFlags & QR_PARTICLE_CLUSTERLIGHTING);
}

// An emitter without a definition counts as fogged.
bool QR_GenericParticleEmittor::IsFogged() const
{
	return !myDefinition || !(myDefinition->myFlags & QR_PARTICLE_NOFOG);
}

// Can be called on a running emitter: that renews the start time and the emitting state but keeps
// the particles and the movement history. It does nothing without a definition, or on the lowest
// particle setting when the definition is disabled there.
void QR_GenericParticleEmittor::Start()
{
	if (!myDefinition)
		return;
	if ((myDefinition->myFlags & QR_PARTICLE_DISABLEONLOWEND) && QR_Render::ourRenderer
		&& QR_Render::ourRenderer->mySettings.myParticlesPerfSetting == 0)
		return;
	if (!myActiveFlag)
	{
		for (s32 c = 0; c < 3; ++c)
		{
			myPrevPosition[c] = myWorldMatrix.m[3][c];
			// A position this far out marks that nothing has spawned yet; Update tests for more
			// than 1e6 and then starts from the real position, so no movement is measured from a
			// stale place.
			myLastSpawnPosition[c] = 2e6f;
		}
	}
	const f32 now = QR_ParticleClock::ourTime;
	myActiveFlag = true;
	myEmittingFlag = true;
	myStartTime = now;
	// The first particle is due at once: now - interval can round up in
	// floats (100 - 0.1), leaving less than a whole interval to the update,
	// so the time steps back until the gap is whole.
	const f32 due = myDefinition->mySpawnTime;
	f32 last = now - due;
	while (now - last < due)
		last = std::nextafter(last, -1e30f);
	// A restart never moves the last spawn back in time. If the last one was at 99.95 and the
	// emitter restarts at 100 with an interval of 0.1, then 99.95 stays and no extra particle is
	// due.
	myLastSpawnTime = std::max(myLastSpawnTime, last);
	// Zero marks the next update as the first one, which allows a fast start and the single burst
	// of FORCEONEPARTICLE.
	myLastUpdateFrame = 0;
	myLastSimulateFrame = 0;
}

// Stops at once and drops the particles, while the definition stays so that Start can run it
// again. The sub-emitters go first because they point into the particle array; the emptied array
// is allocated anew by the next spawning update.
void QR_GenericParticleEmittor::Kill()
{
	myActiveFlag = false;
	mySubEmitters.clear();
	myParticles.clear();
	myNumParticles = 0;
	myNumVertices = 0;
}

// Restarts the emitter while aTime is within the definition's total time and returns true.
// Otherwise, and for FORCEONEPARTICLE definitions at any time, it stops the emission and returns
// false.
bool QR_GenericParticleEmittor::Trigger(f32 aTime)
{
	if (myDefinition && aTime < myDefinition->myTotalTime && !(myDefinition->myFlags & QR_PARTICLE_FORCEONEPARTICLE))
	{
		Start();
		return true;
	}
	StopEmitting();
	return false;
}

void QR_GenericParticleEmittor::PrivPlace(const QC_Matrix44* aParentMatrix)
{
	if (aParentMatrix)
		QC_Matrix44::Multiply(myWorldMatrix, myPlacement, *aParentMatrix);
	else
		myWorldMatrix = myPlacement;
	// Only the three axes are brought to unit length, so a scaled parent still moves the emitter
	// but no longer scales it. An axis of length zero is left as it is to avoid the division by
	// zero.
	if (myDefinition->myFlags & QR_PARTICLE_NORMALIZEEMITTOR)
	{
		for (s32 row = 0; row < 3; ++row)
		{
			f32* axis = myWorldMatrix.m[row];
			const f32 length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
			if (length > 0.0f)
				for (s32 c = 0; c < 3; ++c)
					axis[c] /= length;
		}
	}
}

// The emitter runs FASTSTART seconds ahead in 0.1-second steps on its first
// update; the number of steps is bounded, so a huge value cannot keep the
// render thread in the loop (nor a time so large that 0.1 no longer moves it).
void QR_GenericParticleEmittor::PrivFastStart(const QC_Matrix44* aParentMatrix)
{
	const f32 now = QR_ParticleClock::ourTime;
	// The small subtraction absorbs float error: 0.1 as a float times 10 is slightly above 1 and
	// would round up to 2 steps. The limit is applied in doubles, before the conversion to an
	// integer could overflow.
	const s32 steps = s32(std::min(std::ceil(f64(myDefinition->myFastStart) * 10.0 - 1e-3), f64(MAX_FAST_START_STEPS)));
	f32 t = now - f32(steps) * 0.1f;
	myStepOverride = 0.1f;
	myStartTime = myLastSpawnTime = t;
	for (s32 step = 0; step < steps && now > t; ++step)
	{
		// An override of 0 means that none is set, so a step that falls exactly on time 0 is moved
		// to 0.001. The override also keeps the nested Update from entering the fast start again.
		myTimeOverride = t == 0.0f ? 0.001f : t;
		Update(aParentMatrix, true);
		// Update has just reset the draw count; 1 makes the next step count as drawn, so
		// PrivThrottledFar does not skip it.
		myDrawCount = 1;
		// Pretends that the step belonged to the previous frame. Otherwise the next step, and the
		// real update after the loop, would be taken for a second update in the same frame and
		// spawn nothing.
		myLastUpdateFrame = QR_ParticleClock::ourFrame - 1;
		t += 0.1f;
	}
	myTimeOverride = 0.0f;
	myStepOverride = 0.0f;
}

// Runs the emitter for one frame, or for one step of a fast start. Definitions with a spawn limit
// below 1 or a spawn time near zero are turned away at the top, since both values are divisors
// further down.
void QR_GenericParticleEmittor::Update(const QC_Matrix44* aParentMatrix, bool aVisibleFlag)
{
	if (!myDefinition || myDefinition->myMaxSpawnPerUpdate < 1 || myDefinition->mySpawnTime < 1e-7f)
		return;
	// The draw count since the last update is taken and reset here; zero means not drawn, which
	// allows the throttling below.
	const s32 drawn = myDrawCount;
	myDrawCount = 0;
	if (!myActiveFlag)
		return;
	myView = QR_View::ourCurrentView;
	const s32 frame = QR_ParticleClock::ourFrame;
	if (myLastUpdateFrame == 0 && myDefinition->myFastStart > 0.0f && myTimeOverride == 0.0f)
		PrivFastStart(aParentMatrix);
	if (myLastUpdateFrame == frame)
	{
		// A second update in the frame (another view): drawn only where seen.
		if (aVisibleFlag && PrivInView(myDefinition->myRadius))
			QR_ParticleScheduler::ScheduleSimulation(this);
		PrivUpdateSubEmitters(aVisibleFlag);
		return;
	}
	const bool firstUpdate = myLastUpdateFrame == 0;
	myLastUpdateFrame = frame;
	const f32 now = myTimeOverride != 0.0f ? myTimeOverride : QR_ParticleClock::ourTime;
	const f32 age = firstUpdate ? 0.0f : now - myStartTime;
	const u32 flags = myDefinition->myFlags;
	// FORCEONEPARTICLE spawns in the first update only; other definitions spawn until the total
	// time is reached.
	const bool spawning = myEmittingFlag && !((flags & QR_PARTICLE_FORCEONEPARTICLE) && !firstUpdate)
		&& age < myDefinition->myTotalTime;
	if (!spawning)
	{
		// Once spawning is over the emitter lives on until its last particle is gone, then it
		// becomes inactive, and a parent removes it from its sub-emitters.
		if (myNumParticles == 0)
		{
			Kill();
			return;
		}
		PrivPlace(aParentMatrix);
		if (aVisibleFlag)
			QR_ParticleScheduler::ScheduleSimulation(this);
		PrivUpdateSubEmitters(aVisibleFlag);
		return;
	}
	PrivPlace(aParentMatrix);
	// The radius grows with the particles' possible lifetime, as they may travel: a phase length
	// sum of 10 triples it, anything up to 3.3 leaves it unchanged.
	if (!PrivInView(myDefinition->myRadius * std::max(1.0f, 0.3f * myDefinition->myPhaseLengthSum))
		|| PrivThrottledFar(drawn, frame))
	{
		// The skipped time counts as spent, so the emitter does not release a burst when it comes
		// back into view.
		myLastSpawnTime = now;
		return;
	}

	// The ring gets its full size at once and is never resized while in use, because the
	// sub-emitters keep pointers to its slots. Allocating only after the view test spares memory
	// for emitters that are not seen.
	if (myParticles.empty())
	{
		const size_t bytes = size_t(myDefinition->myMaxParticles) * sizeof(QR_Particle);
		if (bytes > size_t(LARGE_BUFFER_BYTES))
			QC_ERROR("ARTTEAM: Particle %s uses more then 4MB of memory", myDefinition->myFileName.c_str());
		myParticles.assign(size_t(myDefinition->myMaxParticles), QR_Particle());
		myWriteIndex = myOldestIndex = myNumParticles = 0;
	}

	f32 position[3];
	f32 moveDelta[3];
	for (s32 c = 0; c < 3; ++c)
	{
		position[c] = myWorldMatrix.m[3][c];
		// Points backwards, from the new position to the old one, so that PrivSpawn can lay the
		// older particles of this update along the way travelled.
		moveDelta[c] = myPrevPosition[c] - position[c];
		myPrevPosition[c] = position[c];
	}
	const QR_ParticleRender* batcher = QR_Render::ourRenderer ? QR_Render::ourRenderer->myParticleBatcher : nullptr;
	f32 rate = batcher ? batcher->myEmitRate : 1.0f;
	// On the lower particle settings emitters far from the camera emit less.
	if (myView && QR_Render::ourRenderer && QR_Render::ourRenderer->mySettings.myParticlesPerfSetting < 2)
	{
		const f32 squared = PrivCameraDistanceSquared();
		if (squared > 0.1f * myDefinition->myRemoveDistSqr)
			rate *= 1.1f - squared / myDefinition->myRemoveDistSqr;
	}
	const f32 interval = myDefinition->mySpawnTime / rate;
	const f32 elapsed = now - myLastSpawnTime;
	s32 count = s32(elapsed / interval);
	// Nothing has spawned since the start: the position becomes the origin of all movement, so no
	// trail is drawn from the old place.
	if (myLastSpawnPosition[0] > 1e6f)
	{
		for (s32 c = 0; c < 3; ++c)
		{
			myLastSpawnPosition[c] = myPrevPosition[c] = position[c];
			moveDelta[c] = 0.0f;
		}
	}

	const f32 progress = std::min(age / myDefinition->myTotalTime, 1.0f);
	f32 step = 0.0f;
	const bool forced = flags & (QR_PARTICLE_FORCEONEPARTICLE | QR_PARTICLE_FORCESPAWNONMOVE);
	// Replace mode: the spawns of this update take the newest particle's slot
	// (the head of a streak follows the emitter).
	bool replace = false;
	const s32 type = myDefinition->myType;
	const bool streak = type == QR_PARTICLETYPE_STREAK || type == QR_PARTICLETYPE_STRETCHSTREAK;
	if (!forced && (myDefinition->mySizeModifier == 1 || myDefinition->mySizeModifier == 2))
	{
		// Spawns come closer together while the particle size is small. Halfway through the total
		// time both modifiers give 0.55, so 1 second at an interval of 0.1 yields 18 particles
		// instead of 10; the step then spreads them evenly over the elapsed time.
		const f32 factor = myDefinition->mySizeModifier == 1 ? 1.0f - 0.9f * progress : 0.1f + 0.9f * progress;
		count = s32(elapsed / (factor * interval));
		step = count > 0 ? elapsed / f32(count) : 0.0f;
	}
	else if (type == QR_PARTICLETYPE_STRETCHSTREAK)
	{
		// The first update makes two particles, the ends of the streak. Later updates write both
		// spawns into the newest slot, so one end stays and the other follows the emitter.
		count = 2;
		step = 0.0f;
		replace = myNumParticles > 0;
	}
	else if (flags & QR_PARTICLE_FORCESPAWNONMOVE)
	{
		// One particle every mean size of the way moved since the last spawn
		// (none for a definition of no size).
		f32 spacing = 0.5f * (myDefinition->mySizeMin + myDefinition->mySizeMax);
		if (myDefinition->mySizeModifier == 1)
			spacing *= 1.0f - 0.9f * progress;
		else if (myDefinition->mySizeModifier == 2)
			spacing *= 0.1f + 0.9f * progress;
		f32 squared = 0.0f;
		for (s32 c = 0; c < 3; ++c)
			squared += (myLastSpawnPosition[c] - position[c]) * (myLastSpawnPosition[c] - position[c]);
		// With sizes 1 to 3 the spacing is 2, so a way of 10 at rate 1 gives 5 particles, up to
		// the limit per update.
		count = spacing > 0.0f ? s32(std::sqrt(squared) / spacing * rate) : 0;
		count = std::min(count, myDefinition->myMaxSpawnPerUpdate);
		step = count > 0 ? elapsed / f32(count) : 0.0f;
	}
	else if (flags & QR_PARTICLE_FORCEONEPARTICLE)
	{
		// Despite the flag's name this is a burst of up to the spawn limit, scaled by the rate but
		// at least one; a step of 0 gives all of them the same birth time.
		count = std::max(1, s32(f32(myDefinition->myMaxSpawnPerUpdate) * rate));
		step = 0.0f;
	}
	else if (count > myDefinition->myMaxSpawnPerUpdate)
	{
		// The allowed particles are stretched over the same time span. If 20 are due at an
		// interval of 0.1 and 5 are allowed, they lie 0.4 apart and still cover 2 seconds.
		step = f32(count) * interval / f32(myDefinition->myMaxSpawnPerUpdate);
		count = myDefinition->myMaxSpawnPerUpdate;
	}
	else if (count == 0 && streak && myNumParticles > 0)
	{
		// Nothing is due yet, but the head of the streak has to stay at the emitter. A lone
		// particle gets a second one as head; after that the head is rewritten.
		count = 1;
		step = interval;
		replace = myNumParticles > 1;
	}
	else
		step = interval;
	// Rewriting the head is no real spawn, so the time of the next regular one is not pushed back.
	if (count > 0 && !replace)
		myLastSpawnTime = now;
	// Short-lived particles of these types are not spawned out of sight. The last spawn time has
	// already moved on, so they are not made up for later.
	if (!aVisibleFlag
		&& (myDefinition->myType == QR_PARTICLETYPE_CAMERAFACING || myDefinition->myType == QR_PARTICLETYPE_3D)
		&& myDefinition->myPhaseLengthSum < 1.0f)
		count = 0;
	PrivSpawn(count, step, now, age, moveDelta, replace);
	if (aVisibleFlag)
		QR_ParticleScheduler::ScheduleSimulation(this);
	PrivUpdateSubEmitters(aVisibleFlag);
}

// Starts one sub-emitter per sub-definition and ties it to the particle's slot in the ring. The
// reference has to be to the element in myParticles and not to a copy, as its address is kept.
void QR_GenericParticleEmittor::PrivStartSubEmitters(const QR_Particle& aParticle)
{
	const std::vector<QR_SharedParticleData*>& definitions = myDefinition->mySubDefinitions;
	for (size_t i = 0; i < definitions.size(); ++i)
	{
		QR_ParticleEmittor* emitter = QR_ParticleEmittor::Create(definitions[i]);
		if (!emitter)
			continue;
		// The sub-emitters of a particle get distinct biases in the order of the definitions: 0,
		// 0.1, 0.2 and so on.
		emitter->myDistanceBias = f32(i) * 0.1f;
		emitter->SpreadDistanceBias();
		emitter->SetOwner(myOwner, myOwnerBone);
		emitter->Start();
		mySubEmitters.push_back({std::unique_ptr<QR_ParticleEmittor>(emitter), &aParticle});
	}
}

// Each sub-emitter follows its particle: the emitter's axes with the
// particle's last position. During a fast start it runs on the same clock.
void QR_GenericParticleEmittor::PrivUpdateSubEmitters(bool aVisibleFlag)
{
	for (size_t i = 0; i < mySubEmitters.size();)
	{
		SubEmitter& record = mySubEmitters[i];
		QC_Matrix44 parent = myWorldMatrix;
		for (s32 c = 0; c < 3; ++c)
			parent.m[3][c] = record.myParticle->myLastPosition[c];
		auto* generic = dynamic_cast<QR_GenericParticleEmittor*>(record.myEmitter.get());
		if (generic && myTimeOverride != 0.0f)
		{
			if (generic->myLastUpdateFrame == 0)
			{
				// Start stamped the sub-emitter with the real time, while the fast start replays
				// the past. Shifting both times back puts it on the replayed clock.
				generic->myStartTime -= myDefinition->myFastStart;
				generic->myLastSpawnTime -= myDefinition->myFastStart;
			}
			// With its time overridden the sub-emitter follows the parent's steps and does not run
			// a fast start of its own.
			generic->myTimeOverride = myTimeOverride;
			generic->myStepOverride = myStepOverride;
		}
		record.myEmitter->Update(&parent, aVisibleFlag);
		if (generic && myTimeOverride != 0.0f)
		{
			// The same preparation as in PrivFastStart: the sub-emitter counts as drawn and as
			// updated one frame earlier, so the next step in this frame is not skipped.
			generic->myTimeOverride = generic->myStepOverride = 0.0f;
			generic->myDrawCount = 1;
			--generic->myLastUpdateFrame;
		}
		if (!record.myEmitter->IsActive())
		{
			// The last record takes the place of the finished one.
			if (i + 1 != mySubEmitters.size())
				mySubEmitters[i] = std::move(mySubEmitters.back());
			mySubEmitters.pop_back();
			// The index stays, because this place now holds a record that has not been updated
			// yet.
			continue;
		}
		++i;
	}
}

// Tests the emitter's bounding sphere against the camera in clip space. Without a view everything
// counts as visible.
bool QR_GenericParticleEmittor::PrivInView(f32 aRadius) const
{
	if (!myView)
		return true;
	const f32 point[4] = {myWorldMatrix.m[3][0], myWorldMatrix.m[3][1], myWorldMatrix.m[3][2], 1.0f};
	f32 clip[4];
	myView->myCullViewProjection.MultiplyVector4(point, clip);
	return !myView->myCamera.IsSphereCulled(clip, aRadius);
}

// True when a far emitter that was not drawn since its last update should skip this frame. With
// slot 3 it still updates in frames 3, 8, 13 and so on.
bool QR_GenericParticleEmittor::PrivThrottledFar(s32 aDrawn, s32 aFrame) const
{
	if (!ourLimitLoddedUpdatesFlag || aDrawn != 0 || !myView || aFrame % 5 == myUpdateSlot)
		return false;
	return PrivCameraDistanceSquared() * myView->myLodScaleSquared >= myDefinition->myRemoveDistSqr;
}

// Reads myView without a test, so callers have to make sure that there is one. The square is
// compared with squared distances, which saves the root.
f32 QR_GenericParticleEmittor::PrivCameraDistanceSquared() const
{
	f32 squared = 0.0f;
	for (s32 c = 0; c < 3; ++c)
	{
		const f32 delta = myWorldMatrix.m[3][c] - myView->myCamera.myWorldMatrix.m[3][c];
		squared += delta * delta;
	}
	return squared;
}

QR_ParticleColor QR_GenericParticleEmittor::PrivRandomColor(const QR_ParticleColor& aFrom, const QR_ParticleColor& aTo)
{
	// One random value serves all three channels, so the result lies on the line between the two
	// colours and no foreign hue appears.
	const f32 t = PrivWindow();
	QR_ParticleColor color;
	color.myBlue = u8(locLerp(aFrom.myBlue, aTo.myBlue, t));
	color.myGreen = u8(locLerp(aFrom.myGreen, aTo.myGreen, t));
	color.myRed = u8(locLerp(aFrom.myRed, aTo.myRed, t));
	return color;
}

// Creates the due particles from the oldest to the newest, so the ring stays in order of birth.
// With 4 particles the first is placed three quarters of the way back and born 3 steps ago; the
// last sits at the emitter and is born now.
void QR_GenericParticleEmittor::PrivSpawn(s32 aCount, f32 aStep, f32 aNow, f32 anAge, const f32 (&aMoveDelta)[3],
	bool aReplaceFlag)
{
	const QR_SharedGenericParticleData& d = *myDefinition;
	const s32 capacity = s32(myParticles.size());
	for (s32 k = aCount - 1; k >= 0; --k)
	{
		f32 o[3] = {};
		const f32* size = d.myEmitOriginSize;
		switch (d.myEmitOrigin)
		{
		case QR_EMITORIGIN_RECTANGLE:
			// The sizes are half extents: a size of 2 spreads from -2 to 2. The rectangle lies in
			// the plane of the emitter's first and third axes.
			o[0] = size[0] * (2.0f * PrivWindow() - 1.0f);
			o[2] = size[1] * (2.0f * PrivWindow() - 1.0f);
			break;
		case QR_EMITORIGIN_CIRCLE:
		case QR_EMITORIGIN_SPHERE:
		{
			// The distance is used without a square root, so the particles gather towards the
			// centre.
			const f32 f = PrivWindow();
			const f32 theta = locTwoPi * PrivWindow();
			if (d.myEmitOrigin == QR_EMITORIGIN_CIRCLE)
			{
				o[0] = size[0] * std::cos(theta) * f;
				o[2] = size[1] * std::sin(theta) * f;
			}
			else
			{
				const f32 phi = locTwoPi * PrivWindow();
				o[0] = size[0] * std::cos(phi) * std::cos(theta) * f;
				o[1] = size[1] * std::sin(phi) * f;
				o[2] = size[2] * std::cos(phi) * std::sin(theta) * f;
			}
			break;
		}
		case QR_EMITORIGIN_BOX:
			for (s32 c = 0; c < 3; ++c)
				o[c] = size[c] * (2.0f * PrivWindow() - 1.0f);
			break;
		default:
			break;
		}
		f32 spawn[3];
		const f32 along = aCount > 0 ? f32(k) / f32(aCount) : 0.0f;
		for (s32 c = 0; c < 3; ++c)
		{
			// In emitter space only the local offset is stored; neither the emitter's position nor
			// its movement enters.
			if (d.myFlags & QR_PARTICLE_EMITTORSPACE)
				spawn[c] = o[c];
			else
				spawn[c] = myWorldMatrix.m[3][c] + along * aMoveDelta[c] + o[0] * myWorldMatrix.m[0][c]
					+ o[1] * myWorldMatrix.m[1][c] + o[2] * myWorldMatrix.m[2][c];
		}

		// The ground under the spawn point: another material than the
		// definition's cancels the particle; its tint may colour it.
		u32 tint = 0xffffff;
		if (QR_ParticleHooks::ourGetGroundInfo && (d.myMaterial != 0 || (d.myFlags & QR_PARTICLE_TINTCOLOR)))
		{
			const u32 material = QR_ParticleHooks::ourGetGroundInfo(spawn, tint);
			// Ground of material 0 cancels nothing. The test comes before a slot is taken, so a
			// cancelled particle leaves the ring and the last spawn position untouched.
			if (material != 0 && d.myMaterial != 0 && material != d.myMaterial)
				continue;
		}

		// A STREAK spawn within 0.2 of the last one moves the newest particle.
		bool replace = aReplaceFlag && myNumParticles > 0;
		if (!replace && d.myType == QR_PARTICLETYPE_STREAK && myNumParticles > 0)
		{
			f32 squared = 0.0f;
			for (s32 c = 0; c < 3; ++c)
				squared += (spawn[c] - myLastSpawnPosition[c]) * (spawn[c] - myLastSpawnPosition[c]);
			// 0.04 is the square of 0.2. A replacement leaves myLastSpawnPosition alone, so slow
			// movement adds up until the distance is reached and a new particle is laid.
			replace = squared < 0.04f;
		}
		s32 slot = myWriteIndex;
		// The newest slot is the one before the write index; adding the capacity keeps the result
		// from going negative, so write index 0 of 8 leads to slot 7.
		if (replace)
			slot = (myWriteIndex + capacity - 1) % capacity;
		else
		{
			// When the ring is full the write index stands on the oldest particle, which is
			// overwritten, so the oldest index moves on and the count stays.
			if (myNumParticles == capacity)
				myOldestIndex = (myOldestIndex + 1) % capacity;
			else
				++myNumParticles;
			myWriteIndex = (myWriteIndex + 1) % capacity;
			for (s32 c = 0; c < 3; ++c)
				myLastSpawnPosition[c] = spawn[c];
		}

		QR_Particle& p = myParticles[size_t(slot)];
		p = QR_Particle();
		p.myBirthTime = p.myPhaseStart = aNow - f32(k) * aStep;
		// The share of the emitter's total time that had passed when this particle was born, not
		// the particle's own age. The -1 below switches the scaling by that share off.
		const f32 q = std::clamp((anAge - f32(k) * aStep) / d.myTotalTime, 0.0f, 1.0f);
		const f32 life = (d.myFlags & QR_PARTICLE_FORCEONEPARTICLE) ? -1.0f : q;
		for (s32 c = 0; c < 3; ++c)
			p.myPosition[c] = p.myLastPosition[c] = spawn[c];
		PrivInitParticle(p, life);
		if ((d.myFlags & QR_PARTICLE_TINTCOLOR) && ourEnableTintColorFlag)
			p.myTint = tint & 0xffffff;
		// A replaced slot keeps the sub-emitters that already follow it; starting more here would
		// pile them up with each update.
		if (!replace)
			PrivStartSubEmitters(p);
	}
}

// Draws the birth values of a particle from the definition. The position and birth time are set by
// PrivSpawn and not touched here.
void QR_GenericParticleEmittor::PrivInitParticle(QR_Particle& p, f32 aLife)
{
	const QR_SharedGenericParticleData& d = *myDefinition;
	// Two factors over the emitter's life: h falls from 1 to 0.1 and i rises from 0.1 to 1, so at
	// a quarter of the life they are 0.775 and 0.325. A negative aLife makes both 1.
	const f32 h = aLife < 0.0f ? 1.0f : 1.0f - 0.9f * aLife;
	const f32 i = aLife < 0.0f ? 1.0f : 0.1f + 0.9f * aLife;
	if ((d.myFlags & QR_PARTICLE_RANDTEXTUREANIMSTART) && d.myNumFrames > 0)
		p.myStartFrame = u16(myRandom.Next15() % (d.myMaxStartFrame > 0 ? d.myMaxStartFrame : d.myNumFrames));
	if (d.myFlags & QR_PARTICLE_TEXTUREANIMATED)
	{
		const f32 frameTime = d.myAnimTimeMin + f32(myRandom.Next15()) * (d.myAnimTimeMax - d.myAnimTimeMin) / 32767.0f;
		// A frame time of 0.1 seconds gives 10 frames per second; a time of zero gives rate 0
		// instead of a division by zero.
		p.myFrameRate = frameTime > 0.0f ? 1.0f / frameTime : 0.0f;
	}
	// The emitter's axes are copied at birth, so the particle's phases keep this direction even if
	// the emitter turns later.
	for (s32 row = 0; row < 3; ++row)
		for (s32 c = 0; c < 3; ++c)
			p.myOrientation[row][c] = myWorldMatrix.m[row][c];
	p.myPhaseLength = locLerp(d.myPhases[0].myLengthMin, d.myPhases[0].myLengthMax, myRandom.Next());

	f32 velocity[3];
	for (s32 c = 0; c < 3; ++c)
	{
		velocity[c] = PrivWindowLerp(d.myVelocityMin[c], d.myVelocityMax[c]);
		switch (d.myVelocityModifier[c])
		{
		case 1:
		case 2:
			velocity[c] *= PrivSign();
			break;
		case 3:
			velocity[c] *= h;
			break;
		case 4:
			velocity[c] *= i;
			break;
		default:
			break;
		}
	}
	// Spreads the velocity around the vertical axis. One angle serves both components, so equal
	// values of 5 give a ring of speed 5, unequal ones an ellipse.
	if (d.myVelocityModifier[0] == 2 || d.myVelocityModifier[2] == 2)
	{
		const f32 radius = std::sqrt(velocity[0] * velocity[0] + velocity[2] * velocity[2]);
		const f32 theta = locTwoPi * myRandom.Next();
		velocity[0] *= std::cos(theta);
		velocity[2] *= std::sin(theta);
		if (d.myVelocityModifier[1] == 2)
		{
			const f32 rMin = std::sqrt(d.myVelocityMin[0] * d.myVelocityMin[0] + d.myVelocityMin[2] * d.myVelocityMin[2]);
			const f32 rMax = std::sqrt(d.myVelocityMax[0] * d.myVelocityMax[0] + d.myVelocityMax[2] * d.myVelocityMax[2]);
			const f32 t = std::fabs(rMax - rMin) <= 0.001f ? 0.5f : (radius - rMin) / (rMax - rMin);
			// Shapes a dome: full vertical speed at the smallest radius, none at the largest. When
			// both radii are nearly equal t is 0.5, which leaves 0.75 of the speed and avoids the
			// division by almost zero.
			velocity[1] *= 1.0f - t * t;
		}
	}
	for (s32 c = 0; c < 3; ++c)
		p.myVelocity[c] = d.mySpace == 1
			? velocity[0] * myWorldMatrix.m[0][c] + velocity[1] * myWorldMatrix.m[1][c] + velocity[2] * myWorldMatrix.m[2][c]
			: velocity[c];

	p.mySize = PrivWindowLerp(d.mySizeMin, d.mySizeMax);
	p.myRotVel = PrivWindowLerp(d.myRotVelMin, d.myRotVelMax);
	p.myAlpha = PrivWindowLerp(d.myAlphaStart, d.myAlphaEnd);
	p.myAddAlpha = PrivWindowLerp(d.myAddAlphaStart, d.myAddAlphaEnd);
	p.myColor = PrivRandomColor(d.myColor1, d.myColor2);
	// Indexed by the modifier: 1 takes the falling factor, 2 the rising one. The tests below let
	// only these two values through.
	const f32 scale[5] = {1.0f, h, i, 1.0f, 1.0f};
	if (d.mySizeModifier == 1 || d.mySizeModifier == 2)
		p.mySize *= scale[d.mySizeModifier];
	if (d.myAlphaModifier == 1 || d.myAlphaModifier == 2)
		p.myAlpha *= scale[d.myAlphaModifier];
	if (d.myAddAlphaModifier == 1 || d.myAddAlphaModifier == 2)
		p.myAddAlpha *= scale[d.myAddAlphaModifier];
	switch (d.myRotVelModifier)
	{
	case 1:
		p.myRotVel *= PrivSign();
		break;
	case 2:
		p.myRotVel *= h;
		break;
	case 3:
		p.myRotVel *= h * PrivSign();
		break;
	case 4:
		p.myRotVel *= i;
		break;
	case 5:
		p.myRotVel *= i * PrivSign();
		break;
	default:
		break;
	}
	// The definition gives degrees, the particle stores radians: 90 becomes about 1.571.
	p.myRotation = d.myTextureRotation == QR_TEXTUREROTATION_RANDOM
		? locLerp(d.myRotationMin, d.myRotationMax, myRandom.Next()) * 0.0174532925f
		: 0.0f;
	// Has to follow the values above, because the first phase measures its changes from the
	// particle's current velocity, size, rotation speed, alpha and colour.
	PrivApplyPhase(p, 0);
	if ((d.myFlags & QR_PARTICLE_RANDOMFLIPV) && d.myFlipVProbability > myRandom.Next())
		p.myParticleFlags |= QR_Particle::FLAG_FLIPV;
}

// Sets what the particle is to reach in the given phase. Velocity, size and rotation speed are
// stored as differences from the current values, alpha and colour as the targets themselves, so
// the particle must hold its current values when this is called.
void QR_GenericParticleEmittor::PrivApplyPhase(QR_Particle& p, s32 aPhase)
{
	const QR_ParticlePhase& phase = myDefinition->myPhases[size_t(aPhase)];
	f32 value[3];
	for (s32 c = 0; c < 3; ++c)
	{
		value[c] = PrivWindowLerp(phase.myVelocityMin[c], phase.myVelocityMax[c]);
		// For velocities the owner's value multiplies the drawn one, while for size and rotation
		// speed it replaces it. Until the owner supplies one it is 0.
		if (phase.myVelocityMode[c] == QR_PARTICLEVALUE_APPDEFINED)
			value[c] *= myAppVelocity[c];
	}
	// Turned with the axes stored at birth, before ADD and MOD are applied, so these modes work on
	// the turned components.
	if (phase.mySpace == 1)
	{
		f32 turned[3];
		for (s32 c = 0; c < 3; ++c)
			turned[c] = value[0] * p.myOrientation[0][c] + value[1] * p.myOrientation[1][c] + value[2] * p.myOrientation[2][c];
		std::copy(turned, turned + 3, value);
	}
	for (s32 c = 0; c < 3; ++c)
	{
		const f32 current = p.myVelocity[c];
		f32 result = value[c];
		if (phase.myVelocityMode[c] == QR_PARTICLEVALUE_ADD)
			result = current + value[c];
		else if (phase.myVelocityMode[c] == QR_PARTICLEVALUE_MOD)
			result = current * value[c];
		// With a current speed of 10, a value of 4 gives -6 when it is set, 4 with ADD and 30 with
		// MOD.
		p.myVelocityDelta[c] = result - current;
	}
	auto target = [this](QR_ParticleValueMode aMode, f32 aMin, f32 aMax, f32 aCurrent, const f32* anApp) {
		if (aMode == QR_PARTICLEVALUE_APPDEFINED)
			return *anApp;
		const f32 value = PrivWindowLerp(aMin, aMax);
		return aMode == QR_PARTICLEVALUE_ADD ? aCurrent + value : aMode == QR_PARTICLEVALUE_MOD ? aCurrent * value : value;
	};
	p.mySizeDelta = target(phase.mySizeMode, phase.mySizeMin, phase.mySizeMax, p.mySize, myAppSize) - p.mySize;
	p.myRotVelDelta = target(phase.myRotVelMode, phase.myRotVelMin, phase.myRotVelMax, p.myRotVel, myAppRotVel) - p.myRotVel;
	if (phase.myAlphaMode == QR_PARTICLEVALUE_APPDEFINED)
		p.myAlphaTarget = *myAppAlpha;
	else
	{
		const f32 value = PrivWindowLerp(phase.myAlphaStart, phase.myAlphaEnd);
		p.myAlphaTarget = phase.myAlphaMode == QR_PARTICLEVALUE_ADD ? p.myAlpha + value
			: phase.myAlphaMode == QR_PARTICLEVALUE_MOD               ? p.myAlpha * value / 255.0f
																	  : value;
	}
	const f32 addValue = PrivWindowLerp(phase.myAddAlphaStart, phase.myAddAlphaEnd);
	p.myAddAlphaTarget = phase.myAddAlphaMode == QR_PARTICLEVALUE_ADD ? p.myAddAlpha + addValue
		: phase.myAddAlphaMode == QR_PARTICLEVALUE_MOD               ? p.myAddAlpha * addValue / 255.0f
																	 : addValue;
	// Grey derived from the alpha target takes precedence, so that target has to be ready by now.
	// Otherwise an end marked as current stands for the particle's present colour, and with both
	// ends marked the target equals it.
	if (phase.myColorFromAlpha)
	{
		const u8 grey = u8(std::clamp(s32(p.myAlphaTarget * 255.0f), 0, 255));
		p.myColorTarget.myBlue = p.myColorTarget.myGreen = p.myColorTarget.myRed = grey;
	}
	else if (phase.myColor1IsCurrent && phase.myColor2IsCurrent)
		p.myColorTarget = p.myColor;
	else if (phase.myColor1IsCurrent)
		p.myColorTarget = PrivRandomColor(p.myColor, phase.myColor2);
	else if (phase.myColor2IsCurrent)
		p.myColorTarget = PrivRandomColor(p.myColor, phase.myColor1);
	else
		p.myColorTarget = PrivRandomColor(phase.myColor1, phase.myColor2);
}
