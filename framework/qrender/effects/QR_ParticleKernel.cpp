// The simulation kernel of a generic emitter: phases, interpolation, texture
// frames, wind and the quads of camera-facing particles, sorted far to near.
#include "QR_GenericParticleEmittor.h"

#include "QR_ParticleRender.h"
#include "QR_Render.h"
#include "QR_SharedGenericParticleData.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	const s32 locAlphaLimit = 8; // ParticleAlphaLimit
	const f32 locWindMemory = 5.0f; // seconds wind keeps acting after it was reported

	u32 locPackColor(const QR_ParticleColor& aColor, s32 anAlpha)
	{
		// Blue is the lowest byte and alpha the highest. Alpha is masked, not clamped, so 256
		// would wrap to 0: callers keep it in 0..255.
		return u32(aColor.myBlue) | (u32(aColor.myGreen) << 8) | (u32(aColor.myRed) << 16) | (u32(anAlpha & 255) << 24);
	}

	u8 locLerpByte(u8 aFrom, u8 aTo, f32 aT)
	{
		return u8(std::clamp(s32(f32(aFrom) + (f32(aTo) - f32(aFrom)) * aT), 0, 255));
	}

	// The camera of the emitter's view: right, up and forward axes, position
	// and near plane (a camera at the origin looking along +z without one).
	struct KernelCamera
	{
		f32 myAxes[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
		f32 myPosition[3] = {};
		f32 myNear = 1.0f;
	};

	const QR_Texture* locFirstTexture(const QR_SharedGenericParticleData& aDefinition)
	{
		// Null when the definition has no surface or no texture in its first slot; PrivWriteStreak
		// then lets u stand still along the ribbon.
		const QR_SurfaceInstance* instance = aDefinition.mySurfaceInstance;
		if (!instance || instance->mySlots.empty() || instance->mySlots[0].myTextures.empty())
			return nullptr;
		return instance->mySlots[0].myTextures[0];
	}

	KernelCamera locCamera(const QR_View* aView)
	{
		KernelCamera camera;
		if (!aView)
			return camera;
		// Rows 0 to 2 of the world matrix are the axes, row 3 the position.
		for (s32 row = 0; row < 3; ++row)
			for (s32 c = 0; c < 3; ++c)
				camera.myAxes[row][c] = aView->myCamera.myWorldMatrix.m[row][c];
		for (s32 c = 0; c < 3; ++c)
			camera.myPosition[c] = aView->myCamera.myWorldMatrix.m[3][c];
		camera.myNear = aView->myCamera.myNearPlane;
		return camera;
	}
}

// Writes four vertices around aPosition. Each lies aSize along dir and aSize x thickness along nor
// from the centre, so the quad is twice aSize long. The caller provides room for four strides at
// anOut and a frame index that exists in the definition.
void QR_GenericParticleEmittor::PrivWriteQuad(const QR_Particle& aParticle, const f32 (&aPosition)[3], f32 aSize,
	f32 anAngle, const f32 (&anAxisX)[3], const f32 (&anAxisY)[3], u32 aColor, s32 aFrame, f32 anAddAlpha, u8* anOut) const
{
	const QR_SharedGenericParticleData& d = *myDefinition;
	const f32 c = std::cos(anAngle);
	const f32 s = std::sin(anAngle);
	const f32 thickness = d.myThickness;
	f32 dir[3];
	f32 nor[3];
	for (s32 k = 0; k < 3; ++k)
	{
		// dir and nor are the two axes turned by the angle: at angle 0 dir is axis Y and nor is
		// axis X, so vertices 0 to 3 run upper left, upper right, lower right, lower left.
		dir[k] = s * anAxisX[k] + c * anAxisY[k];
		nor[k] = c * anAxisX[k] - s * anAxisY[k];
	}
	const f32 signs[4][2] = {{1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}};
	const bool flipped = aParticle.myParticleFlags & QR_Particle::FLAG_FLIPV;
	static const s32 plainCorners[4] = {0, 1, 2, 3};
	// Flipping swaps the texture corners of the two vertices at the same end of dir, which mirrors
	// the image along nor; the positions stay as they are.
	static const s32 flippedCorners[4] = {1, 0, 3, 2};
	const s32* corners = flipped ? flippedCorners : plainCorners;
	const s32 stride = GetVertexSize();
	for (s32 v = 0; v < 4; ++v)
	{
		u8* out = anOut + v * stride;
		f32 position[3];
		for (s32 k = 0; k < 3; ++k)
			position[k] = aPosition[k] + aSize * signs[v][0] * dir[k] + aSize * thickness * signs[v][1] * nor[k];
		// Both layouts begin with 12 bytes of position and 4 of colour, and have texture
		// coordinates at byte 16. The 24-byte one stores two floats there and ends; the longer one
		// stores four 16-bit values and 8 more bytes.
		std::memcpy(out, position, 12);
		std::memcpy(out + 12, &aColor, 4);
		const s32 corner = corners[v];
		if (stride == 24)
		{
			std::memcpy(out + 16, d.myFrames[size_t(aFrame)].myCorners[corner], 8);
			continue;
		}
		std::memcpy(out + 16, d.myFrames16[size_t(aFrame)].myCorners[corner], 8);
		// Sine and cosine are scaled to the 16-bit range, so 1.0 becomes 32767. The last value
		// tells the flipped quad (0) from the plain one (2).
		const s16 extra[4] = {s16(s * 32767.0f), s16(c * 32767.0f), s16(anAddAlpha), s16(flipped ? 0 : 2)};
		std::memcpy(out + 24, extra, 8);
	}
}

// Brings each living particle to the current time and writes its vertices to myVertices, where
// FillBuffers, Draw and the direct paths read them. Position, size and colour are computed from
// the phase start, so a second call in a frame repeats them; what is added up step by step moves
// only on the frame's first call.
void QR_GenericParticleEmittor::Simulate()
{
	if (QR_ParticleRender::ourShadowPassFlag.load())
	{
		// An emitter that was never updated has nothing to show in the shadow pass; one that was
		// takes the view being rendered, so that its quads face that camera.
		if (myLastUpdateFrame == 0)
			return;
		myView = QR_View::ourCurrentView;
	}
	if (!myDefinition || myNumParticles == 0)
	{
		// A zero count makes FillBuffers and Draw pass over the emitter instead of using the
		// vertices of an earlier call.
		myNumVertices = 0;
		return;
	}
	const QR_SharedGenericParticleData& d = *myDefinition;
	const s32 frame = QR_ParticleClock::ourFrame;
	// Guards the values that grow by dt (rotation, frame time, wind, bounces): without it an
	// emitter simulated for two passes would run them at double speed.
	const bool first = myLastSimulateFrame != frame;
	myLastSimulateFrame = frame;
	// An override of exactly 0 means none, so a time of 0 cannot be forced this way.
	const f32 dt = myStepOverride != 0.0f ? myStepOverride : QR_ParticleClock::ourStep;
	const f32 now = myTimeOverride != 0.0f ? myTimeOverride : QR_ParticleClock::ourTime;

	f32 fade = 1.0f;
	const f32 x = now - myStartTime;
	// With a fade-out start of 10 and a time of 4, an age of 12 gives 0.5 and an age above 14
	// kills the emitter. A fade-out time of 0 turns this off, which also keeps the division below
	// valid.
	if (x > d.myFadeOutStart && d.myFadeOutTime != 0.0f)
	{
		if (x > d.myFadeOutStart + d.myFadeOutTime)
		{
			Kill();
			return;
		}
		fade = 1.0f - (x - d.myFadeOutStart) / d.myFadeOutTime;
	}
	const f32 totalFade = myDistanceFade * fade;
	const KernelCamera camera = locCamera(myView);
	f32 axisX[3];
	f32 axisY[3];
	for (s32 k = 0; k < 3; ++k)
	{
		axisX[k] = camera.myAxes[0][k];
		axisY[k] = camera.myAxes[1][k];
	}
	// The axes start as the camera's right and up. An aligned axis is replaced by the emitter's
	// own matrix row, or by the fixed world axis with NONBONESPACEWORLDSPACE.
	if (d.myFlags & QR_PARTICLE_WORLDSPACEALIGNEDX)
		for (s32 k = 0; k < 3; ++k)
			axisX[k] = (d.myFlags & QR_PARTICLE_NONBONESPACEWORLDSPACE) ? (k == 0 ? 1.0f : 0.0f) : myWorldMatrix.m[0][k];
	if (d.myFlags & QR_PARTICLE_WORLDSPACEALIGNEDY)
	{
		// WORLDSPACEZBONE puts the Z axis in the place of Y as the quad's second axis.
		const s32 row = (d.myFlags & QR_PARTICLE_WORLDSPACEZBONE) ? 2 : 1;
		for (s32 k = 0; k < 3; ++k)
			axisY[k] = (d.myFlags & QR_PARTICLE_NONBONESPACEWORLDSPACE) ? (k == row ? 1.0f : 0.0f) : myWorldMatrix.m[row][k];
	}

	bool wind = false;
	if (d.myWindAffect != 0.0f && QR_ParticleHooks::ourHasWind && QR_ParticleHooks::ourGetWind)
	{
		// Wind is asked for once at the emitter's origin; its strength is read later at each
		// particle. The remembered time bridges gaps of up to five seconds between reports.
		const f32 position[3] = {myWorldMatrix.m[3][0], myWorldMatrix.m[3][1], myWorldMatrix.m[3][2]};
		if (QR_ParticleHooks::ourHasWind(position))
			myLastWindTime = now;
		wind = now - myLastWindTime <= locWindMemory;
	}

	// Heat haze: the definition's lists start afresh with the frame's first
	// post-effect emitter (all of them run on the render thread).
	QR_SharedGenericParticleData& shared = *myDefinition;
	const bool heatHaze = ourCollectHeatHazeFlag && d.myPostFx != 0;
	if (heatHaze && shared.myPostFxFrame != frame)
	{
		shared.myPostFxFrame = frame;
		shared.myPostFxVertices.clear();
		shared.myPostFxIndices.clear();
	}

	const bool quads = d.myType == QR_PARTICLETYPE_CAMERAFACING || d.myType == QR_PARTICLETYPE_3D;
	// A forced time turns sorting off, so the quads then stay in the order of the walk.
	const bool sorting = (d.myFlags & QR_PARTICLE_SORT) && d.myType == QR_PARTICLETYPE_CAMERAFACING && myTimeOverride == 0.0f;
	const s32 stride = GetVertexSize();
	// Four vertices a particle is the most the loop writes: a quad takes four, a streak two for
	// each particle it joins. The writes below do no bounds check and rely on this size.
	myVertices.resize(size_t(myNumParticles) * size_t(stride) * 4);
	mySortRecords.clear();
	s32 bytes = 0;
	const s32 capacity = s32(myParticles.size());
	const s32 numPhases = d.myNumPhases;
	// Streaks (and INVERTDRAWORDER) walk from the oldest particle, the others
	// from the newest.
	const bool streak = d.myType == QR_PARTICLETYPE_STREAK || d.myType == QR_PARTICLETYPE_STRETCHSTREAK;
	// Of the two streak types only STREAK always walks from the oldest; a STRETCHSTREAK starts at
	// the newest unless INVERTDRAWORDER is set.
	const bool oldestFirst = d.myType == QR_PARTICLETYPE_STREAK || (d.myFlags & QR_PARTICLE_INVERTDRAWORDER);
	StreakWalk walk;
	for (s32 n = 0; n < myNumParticles; ++n)
	{
		// The ring wraps: with 8 slots, the oldest at 6 and 4 particles, oldest first gives 6, 7,
		// 0, 1 and newest first 1, 0, 7, 6.
		const s32 slot = oldestFirst ? (myOldestIndex + n) % capacity : (myOldestIndex + myNumParticles - 1 - n) % capacity;
		QR_Particle& p = myParticles[size_t(slot)];
		// A particle may die before an older one and then stays in the ring as a dead slot until
		// the older ones are gone.
		if (p.myPhase >= numPhases)
			continue;
		// A loop, not a test, since a long step can cross several phases and a phase may have
		// length 0. The start moves on by the phase's length, not to now, so no time is lost.
		while (now - p.myPhaseStart >= p.myPhaseLength)
		{
			p.myPhase = u16(p.myPhase + 1);
			if (p.myPhase >= numPhases)
				break;
			const f32 length = p.myPhaseLength;
			p.myPhaseStart += length;
			for (s32 k = 0; k < 3; ++k)
			{
				// Length times the average velocity, taken before the velocity is moved on. With
				// velocity 2, delta 4 and length 0.5 the particle moves 0.5 x 4 = 2, then starts
				// the next phase at velocity 6.
				p.myPosition[k] += length * 0.5f * (2.0f * p.myVelocity[k] + p.myVelocityDelta[k]);
				p.myVelocity[k] += p.myVelocityDelta[k];
			}
			const QR_ParticlePhase& next = d.myPhases[p.myPhase];
			p.myPhaseLength = next.myLengthMin + (next.myLengthMax - next.myLengthMin) * myRandom.Next();
			// The old targets become the new starting values before PrivApplyPhase gets the new
			// phase, so nothing jumps at the boundary.
			p.myAlpha = p.myAlphaTarget;
			p.myAddAlpha = p.myAddAlphaTarget;
			p.myColor = p.myColorTarget;
			p.mySize += p.mySizeDelta;
			p.myRotVel += p.myRotVelDelta;
			PrivApplyPhase(p, p.myPhase);
		}
		if (p.myPhase >= numPhases)
			continue;
		// tau is the time in the phase in seconds, t the same as a fraction below 1. Velocities
		// use tau, values given as a change over the phase use t.
		const f32 tau = now - p.myPhaseStart;
		const f32 t = p.myPhaseLength > 0.0f ? tau / p.myPhaseLength : 0.0f;
		s32 alpha = s32((p.myAlpha + (p.myAlphaTarget - p.myAlpha) * t) * totalFade + 0.5f);
		if (quads)
		{
			// Stretches the faint end so that it drops out sooner: 8 stays 8, 7 becomes 4, and 6
			// or less becomes 0 or negative and is skipped below.
			if (alpha >= 1 && alpha < locAlphaLimit)
				alpha = 4 * alpha - 3 * locAlphaLimit;
			// The skip comes before rotation, texture time and wind, so these stand still while a
			// quad is too faint. Streaks are not skipped, as a missing particle would change the
			// ribbon's shape.
			if (alpha <= 1)
				continue;
		}
		alpha = std::max(alpha, 0);
		const f32 addAlpha = std::trunc(p.myAddAlpha + (p.myAddAlphaTarget - p.myAddAlpha) * t);
		const f32 size = p.mySize + t * p.mySizeDelta;

		s32 frameIndex = 0;
		if (d.myFlags & QR_PARTICLE_TEXTUREANIMATED)
		{
			// Texture time grows only once a frame, but the index below is worked out on every
			// call.
			if (first)
				p.myFrameTime += p.myFrameRate * dt;
			frameIndex = s32(p.myFrameTime) + p.myStartFrame;
			// With 8 frames, index 10 becomes 2 when looping and 7 when not.
			if (frameIndex >= d.myNumFrames)
				frameIndex = (d.myFlags & QR_PARTICLE_LOOPTEXTUREANIM) ? frameIndex % d.myNumFrames : d.myNumFrames - 1;
		}

		f32 position[3];
		// The same formula as at a phase's end: at t = 1 and tau = length it gives the position
		// the loop above steps to, so the path is continuous.
		for (s32 k = 0; k < 3; ++k)
			position[k] = p.myPosition[k] + p.myVelocity[k] * tau + p.myVelocityDelta[k] * t * tau * 0.5f;
		QR_ParticleColor color;
		color.myBlue = locLerpByte(p.myColor.myBlue, p.myColorTarget.myBlue, t);
		color.myGreen = locLerpByte(p.myColor.myGreen, p.myColorTarget.myGreen, t);
		color.myRed = locLerpByte(p.myColor.myRed, p.myColorTarget.myRed, t);
		// White means no tint and must be skipped, because the scale below has 128 as its neutral
		// value and 255 would nearly double the channel.
		if (p.myTint != 0xffffff)
		{
			u8* channels[3] = {&color.myBlue, &color.myGreen, &color.myRed};
			for (s32 k = 0; k < 3; ++k)
			{
				const u32 tint = (p.myTint >> (8 * k)) & 255;
				// 100 x 128 = 12800, shifted by 7, gives 100 again. 200 x 255 = 51000 is past
				// 32768 and becomes 255, where the shift alone would overflow the byte.
				const u32 product = u32(*channels[k]) * tint;
				*channels[k] = product >= 32768 ? 255 : u8(product >> 7);
			}
		}

		// Collision comes before myLastPosition is overwritten, since it needs the old place as
		// the start of its segment. It may replace position and alpha; false means the particle
		// has just died.
		if ((d.myFlags & QR_PARTICLE_PHYSICAL) && QR_ParticleHooks::ourTestCollision
			&& !PrivCollide(p, first, dt, tau, t, size, p.myAlpha + (p.myAlphaTarget - p.myAlpha) * t, totalFade, position,
				alpha, color))
			continue;
		for (s32 k = 0; k < 3; ++k)
			p.myLastPosition[k] = position[k];
		if (first)
			p.myRotation += (p.myRotVel + t * p.myRotVelDelta) * dt;
		const f32 angle = p.myRotation + p.myAlignAngle;
		// Only the local position goes to world space. myLastPosition was stored before this, so
		// collision compares points of the same space on the next call.
		if (d.myFlags & QR_PARTICLE_EMITTORSPACE)
		{
			f32 world[3];
			for (s32 k = 0; k < 3; ++k)
				world[k] = position[0] * myWorldMatrix.m[0][k] + position[1] * myWorldMatrix.m[1][k]
					+ position[2] * myWorldMatrix.m[2][k] + myWorldMatrix.m[3][k];
			std::copy(world, world + 3, position);
		}

		if (streak)
			bytes += PrivWriteStreak(walk, p, position, size, camera.myPosition, locPackColor(color, alpha), frameIndex,
				addAlpha, myVertices.data() + bytes);
		if (d.myType == QR_PARTICLETYPE_CAMERAFACING)
		{
			f32 toParticle[3];
			for (s32 k = 0; k < 3; ++k)
				toParticle[k] = position[k] - camera.myPosition[k];
			// Depth is measured along the camera's forward axis from the near plane, not from the
			// eye.
			const f32 depth = toParticle[0] * camera.myAxes[2][0] + toParticle[1] * camera.myAxes[2][1]
				+ toParticle[2] * camera.myAxes[2][2] - camera.myNear;
			// Fades a quad out as it nears the near plane, instead of letting the plane cut it. At
			// size 10 the range is 3.5; a depth of 1.75 turns alpha 200 into 99, and a depth of 0
			// or less draws nothing.
			const f32 nearRange = 0.35f * size;
			bool drawn = true;
			if (depth < nearRange)
			{
				if (depth <= 0.0f)
					drawn = false;
				else
					alpha = s32(s64(alpha) * s64(depth / (nearRange + 1e-6f) * 65535.0f) / 65535);
			}
			if (drawn)
			{
				PrivWriteQuad(p, position, size, angle, axisX, axisY, locPackColor(color, alpha), frameIndex, addAlpha,
					myVertices.data() + bytes);
				// Reads the finished quad back from the buffer, so it must run before bytes moves
				// past it.
				if (heatHaze)
					PrivCollectHeatHaze(myVertices.data() + bytes, stride, addAlpha);
				if (sorting)
				{
					// The squared distance orders the same as the distance and spares a root. The
					// record also keeps the quad's byte offset, as skipped particles leave slot
					// and quad numbers out of step.
					const f32 distance = toParticle[0] * toParticle[0] + toParticle[1] * toParticle[1] + toParticle[2] * toParticle[2];
					mySortRecords.push_back({distance, p.mySortIndex, slot, bytes});
				}
				bytes += 4 * stride;
			}
			// Without wind the carried velocity is dropped at once, so a later gust builds up from
			// zero.
			if (!wind)
				std::fill(p.myWindVelocity, p.myWindVelocity + 3, 0.0f);
			else if (first)
			{
				f32 w[3];
				QR_ParticleHooks::ourGetWind(position, w);
				f32 delta[3];
				f32 deltaSquared = 0.0f;
				f32 windSquared = 0.0f;
				f32 currentSquared = 0.0f;
				for (s32 k = 0; k < 3; ++k)
				{
					delta[k] = w[k] - p.myWindVelocity[k];
					deltaSquared += delta[k] * delta[k];
					windSquared += w[k] * w[k];
					currentSquared += p.myWindVelocity[k] * p.myWindVelocity[k];
				}
				// A particle picks up stronger wind at 200 units a second and slows to weaker wind
				// at 15. With dt 0.02, at rest in a wind of 10, the step is 4 and k about 0.4, so
				// it reaches about 4.
				const f32 rate = dt * (windSquared > currentSquared ? 200.0f : 15.0f);
				// The small constant keeps the division valid when particle and wind already
				// agree.
				const f32 k = rate / std::sqrt(deltaSquared + 0.001f);
				for (s32 c = 0; c < 3; ++c)
				{
					// At k of 1 or more the wind velocity is taken as it is, which prevents
					// overshoot on long steps.
					p.myWindVelocity[c] = k >= 1.0f ? w[c] : p.myWindVelocity[c] + k * delta[c];
					// The push goes into the phase's start position, so it lasts, and shows from
					// the next simulation on because this quad is already written.
					p.myPosition[c] += d.myWindAffect * dt * p.myWindVelocity[c];
				}
			}
		}
	}

	if (QR_ParticleHooks::ourEndCollisions)
		QR_ParticleHooks::ourEndCollisions();
	// The ring gives slots back only at its oldest end, so this stops at the first living particle
	// even if dead ones follow.
	while (myNumParticles > 0 && myParticles[size_t(myOldestIndex)].myPhase >= numPhases)
	{
		myOldestIndex = (myOldestIndex + 1) % capacity;
		--myNumParticles;
	}
	myNumVertices = bytes / stride;
	if (sorting && !mySortRecords.empty())
	{
		// Far first; equal distances keep the order of the last sort, so the
		// key is strict and the result does not depend on the algorithm.
		std::sort(mySortRecords.begin(), mySortRecords.end(), [](const SortRecord& aA, const SortRecord& aB) {
			if (aA.myDistance != aB.myDistance)
				return aA.myDistance > aB.myDistance;
			return aA.mySortIndex < aB.mySortIndex;
		});
		mySortedVertices.resize(size_t(bytes));
		for (size_t i = 0; i < mySortRecords.size(); ++i)
		{
			const SortRecord& record = mySortRecords[i];
			// This rank breaks ties in the next sort, so quads at equal distance do not change
			// places from frame to frame.
			myParticles[size_t(record.mySlot)].mySortIndex = u16(i);
			// Quads move whole into a second buffer, because copying within myVertices would
			// overwrite quads still to be read.
			std::memcpy(mySortedVertices.data() + i * size_t(4 * stride), myVertices.data() + record.myVertexByte,
				size_t(4 * stride));
		}
		std::copy(mySortedVertices.begin(), mySortedVertices.end(), myVertices.begin());
	}
	if (QR_Render::ourRenderer && QR_Render::ourRenderer->myParticleBatcher)
		QR_Render::ourRenderer->myParticleBatcher->myActiveParticles.fetch_add(myNumVertices / 4);
}

// A particle that has not landed is tested along the segment it moved since
// its last simulation (both ends lowered by 0.9 of its size); a hit lands it:
// its velocity moves into myPosition, its colour and alpha freeze, and
// myVelocity x and y become its bounciness and remaining life. A landed
// particle bounces (gravity, 10 % drag a second, reflection losing
// bounciness) until its bounciness is below 0.05, then rests, fading out
// four times a second.
bool QR_GenericParticleEmittor::PrivCollide(QR_Particle& p, bool aFirstFlag, f32 aStep, f32 aTau, f32 aT, f32 aSize,
	f32 anAlpha, f32 aFade, f32 (&aPosition)[3], s32& anAlphaOut, const QR_ParticleColor& aColor)
{
	// The test points lie below the centre by this much, so a particle lands with its lower part
	// and not when its middle reaches the ground.
	const f32 lift = 0.9f * aSize;
	auto lowered = [lift](const f32* aPoint, f32 (&anOut)[3]) {
		for (s32 k = 0; k < 3; ++k)
			anOut[k] = aPoint[k];
		anOut[1] -= lift;
	};
	f32 from[3];
	f32 to[3];
	f32 hit[3];
	f32 normal[3];
	// While in flight myPosition and myVelocity have their usual meaning; after landing the same
	// fields hold velocity, bounciness and life, so the flag must be checked before they are read.
	if (!(p.myParticleFlags & QR_Particle::FLAG_LANDED))
	{
		// Not tested on its first simulation, while it has not moved from its
		// spawn point (all three coordinates: one falling straight down keeps
		// its x and must land all the same).
		if (p.myLastPosition[0] == p.myPosition[0] && p.myLastPosition[1] == p.myPosition[1]
			&& p.myLastPosition[2] == p.myPosition[2])
			return true;
		if (QR_ParticleHooks::ourGetForce)
		{
			f32 middle[3];
			// The average velocity since the phase began, which is the one that carried the
			// particle to aPosition.
			for (s32 k = 0; k < 3; ++k)
				middle[k] = p.myVelocity[k] + p.myVelocityDelta[k] * aT * 0.5f;
			f32 force[3] = {};
			QR_ParticleHooks::ourGetForce(aPosition, middle, 0.1f, force);
			for (s32 k = 0; k < 3; ++k)
			{
				// The start is moved back by what the extra velocity adds in tau seconds, so the
				// particle keeps its present place and only its path from here on changes.
				p.myVelocity[k] += force[k];
				p.myPosition[k] -= force[k] * aTau;
			}
		}
		lowered(p.myLastPosition, from);
		lowered(aPosition, to);
		if (!QR_ParticleHooks::ourTestCollision(from, to, hit, normal, 1))
			return true;
		for (s32 k = 0; k < 3; ++k)
		{
			// Position must be overwritten from velocity before velocity is reused below. The
			// drawn position goes back to the last one before the hit, from which the first bounce
			// step starts.
			p.myPosition[k] = p.myVelocity[k] + p.myVelocityDelta[k] * aT * 0.5f;
			p.myVelocityDelta[k] = 0.0f;
			aPosition[k] = p.myLastPosition[k];
		}
		p.myParticleFlags |= QR_Particle::FLAG_LANDED;
		p.myColor = p.myColorTarget = aColor;
		// The alpha is stored without the emitter's fade, which Simulate and the rest phase below
		// still apply on each call.
		p.myAlpha = p.myAlphaTarget = anAlpha;
		p.myVelocity[0] = 1.0f; // bounciness
		p.myVelocity[1] = 1.0f; // remaining life
		p.myVelocity[2] = 0.0f;
		return true;
	}

	f32& bounciness = p.myVelocity[0];
	f32& life = p.myVelocity[1];
	if (aFirstFlag)
		p.myPhaseStart += aStep; // the phase clock stands still
	if (bounciness >= 0.05f)
	{
		// A further call in the same frame only shows the stored place again; a second step would
		// move the particle twice and draw extra random numbers.
		if (!aFirstFlag)
		{
			std::copy(p.myLastPosition, p.myLastPosition + 3, aPosition);
			return true;
		}
		f32 v[3] = {p.myPosition[0], p.myPosition[1], p.myPosition[2]};
		f32 next[3];
		// The step uses the velocity from before gravity and drag; their effect is first seen in
		// the next step.
		for (s32 k = 0; k < 3; ++k)
			next[k] = p.myLastPosition[k] + v[k] * aStep;
		if (QR_ParticleHooks::ourGetForce)
		{
			f32 force[3] = {};
			QR_ParticleHooks::ourGetForce(next, v, 0.1f, force);
			for (s32 k = 0; k < 3; ++k)
				v[k] += force[k];
		}
		v[1] -= 9.8f * aStep;
		for (f32& component : v)
			component -= component * aStep * 0.1f;
		lowered(p.myLastPosition, from);
		lowered(next, to);
		if (QR_ParticleHooks::ourTestCollision(from, to, hit, normal, 1))
		{
			// Drawn before the scatter values below. The order of the draws decides each
			// particle's path for a given seed, so moving one changes the outcome.
			const f32 u = myRandom.Next();
			const f32 u2 = myRandom.Next();
			const f32 along = v[0] * normal[0] + v[1] * normal[1] + v[2] * normal[2];
			// Removes the part of the velocity going into the surface and adds some back outwards.
			// With bounciness 1, u = 0 and a straight fall at 10, the factor 1.35 leaves 3.5
			// upwards.
			for (s32 k = 0; k < 3; ++k)
				v[k] -= normal[k] * along * (1.0f + bounciness * (0.35f + 0.5f * u));
			// Starting at 1, it takes 29 hits to fall below 0.05, where the particle comes to
			// rest.
			bounciness *= 0.9f;
			// These are multiplied by the whole bounciness at each hit, so animation and spin die
			// down faster than bounciness itself.
			p.myFrameRate *= bounciness;
			p.myRotVel *= bounciness;
			for (f32& component : v)
				component *= (0.75f + 0.15f * u2) * bounciness;
			const f32 length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
			// Scatters the direction sideways by up to 0.3 of the speed and lifts it by 0.1 to
			// 0.3, then scales back to the old length, so that the scatter adds no energy.
			v[0] += (2.0f * myRandom.Next() - 1.0f) * 0.3f * length;
			v[2] += (2.0f * myRandom.Next() - 1.0f) * 0.3f * length;
			v[1] += (0.1f + 0.2f * myRandom.Next()) * length;
			const f32 offset = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
			// Skips the scaling for a particle with no speed left, which would divide by zero.
			if (offset > 0.0f)
				for (f32& component : v)
					component *= length / offset;
			// The hit lies on the lowered segment, so the lift is added again to get back to the
			// particle's centre.
			for (s32 k = 0; k < 3; ++k)
				next[k] = hit[k];
			next[1] += lift;
		}
		p.myRotVelDelta = p.myRotVel;
		for (s32 k = 0; k < 3; ++k)
		{
			// The new velocity goes back into myPosition. The place itself survives only through
			// aPosition, which Simulate copies to myLastPosition.
			p.myPosition[k] = v[k];
			aPosition[k] = next[k];
		}
		return true;
	}
	if (aFirstFlag)
		life = std::max(0.0f, life - aStep * 4.0f);
	anAlphaOut = s32(anAlpha * life * aFade + 0.5f);
	std::copy(p.myLastPosition, p.myLastPosition + 3, aPosition);
	if (life < 0.001f || anAlphaOut < 2)
	{
		// The phase count is the mark of a dead particle: Simulate then skips it and frees its
		// slot once it is the oldest.
		p.myPhase = u16(myDefinition->myNumPhases);
		return false;
	}
	return true;
}

// The quad just written, as four heat-haze vertices (the additive alpha in
// the colour's alpha byte) and two triangles of the quad index pattern.
void QR_GenericParticleEmittor::PrivCollectHeatHaze(const u8* aQuad, s32 aStride, f32 anAddAlpha)
{
	QR_SharedGenericParticleData& shared = *myDefinition;
	const size_t base = shared.myPostFxVertices.size();
	// Room for 16384 quads per definition and frame, shared by its emitters; a quad beyond that is
	// left out whole, so the indices never wrap.
	if (base + 4 > 65536)
		return; // 16-bit indices
	const u32 alpha = u32(std::clamp(s32(anAddAlpha), 0, 255)) << 24;
	for (s32 v = 0; v < 4; ++v)
	{
		const u8* in = aQuad + v * aStride;
		QR_ParticlePostFxVertex vertex;
		std::memcpy(vertex.myPosition, in, 12);
		u32 color;
		std::memcpy(&color, in + 12, 4);
		// Colour stays, but the quad's own alpha is replaced by the additive one.
		vertex.myColor = (color & 0xffffffu) | alpha;
		if (aStride == 24)
		{
			std::memcpy(&vertex.myU, in + 16, 4);
			std::memcpy(&vertex.myV, in + 20, 4);
		}
		else
		{
			s16 uv[2];
			std::memcpy(uv, in + 16, 4);
			// The short layout holds texture coordinates in steps of 1/256, so 128 is 0.5.
			vertex.myU = f32(uv[0]) / 256.0f;
			vertex.myV = f32(uv[1]) / 256.0f;
		}
		shared.myPostFxVertices.push_back(vertex);
	}
	// Both triangles share the edge from 1 to 3. A quad starting at vertex 4 gets 4, 5, 7 and 5,
	// 6, 7.
	static const u16 pattern[6] = {0, 1, 3, 1, 2, 3};
	for (u16 index : pattern)
		shared.myPostFxIndices.push_back(u16(base + index));
}

// One particle of a streak: from the second particle of the walk on, a
// pair of vertices either side of it (P -/+ G w, w the unit vector of
// (camera - P) x (previous - P)); the first segment also gives the previous
// particle its pair. A particle at the previous one's place (STRETCHSTREAK:
// within 0.01) adds nothing. STREAK runs u along the ribbon (set once per
// particle) between the frame's top and bottom v; STRETCHSTREAK takes the
// frame's corners 0 and 1 for the first pair, 3 and 2 for the later ones.
// The bytes written.
s32 QR_GenericParticleEmittor::PrivWriteStreak(StreakWalk& aWalk, QR_Particle& aParticle, const f32 (&aPosition)[3],
	f32 aSize, const f32 (&aCamera)[3], u32 aColor, s32 aFrame, f32 anAddAlpha, u8* anOut)
{
	const QR_SharedGenericParticleData& d = *myDefinition;
	const bool stretch = d.myType == QR_PARTICLETYPE_STRETCHSTREAK;
	StreakWalk::Point point;
	std::copy(aPosition, aPosition + 3, point.myPosition);
	point.mySize = aSize;
	point.myColor = aColor;
	point.myFrame = aFrame;
	point.myAddAlpha = anAddAlpha;
	// The first particle has no direction yet, so it is only remembered and writes nothing; a
	// streak of one particle stays empty. A negative myStreakU means not set yet.
	if (!aWalk.myHasPreviousFlag)
	{
		if (aParticle.myStreakU < 0.0f)
			aParticle.myStreakU = 0.0f;
		point.myU = aParticle.myStreakU;
		aWalk.myPrevious = point;
		aWalk.myHasPreviousFlag = true;
		return 0;
	}
	f32 back[3];
	f32 eye[3];
	f32 squared = 0.0f;
	for (s32 k = 0; k < 3; ++k)
	{
		back[k] = aWalk.myPrevious.myPosition[k] - aPosition[k];
		eye[k] = aCamera[k] - aPosition[k];
		squared += back[k] * back[k];
	}
	// The remembered particle stays as it was, so the next one is measured from the last point
	// that was accepted.
	if (squared == 0.0f || (stretch && squared <= 0.0001f))
		return 0;
	f32 w[3] = {eye[1] * back[2] - eye[2] * back[1], eye[2] * back[0] - eye[0] * back[2], eye[0] * back[1] - eye[1] * back[0]};
	const f32 length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
	// When the camera lies on the line of the segment the product is zero; w then stays zero and
	// the pair falls together in one point instead of dividing by zero.
	if (length > 0.0f)
		for (f32& value : w)
			value /= length;
	if (aParticle.myStreakU < 0.0f)
	{
		// u grows with the distance from the previous particle: at a ratio of 1, a distance of 3
		// adds 1.5. As the value is then kept in the particle, the texture does not slide when the
		// ribbon moves or loses its tail.
		const QR_Texture* texture = locFirstTexture(d);
		const f32 ratio = texture && texture->myHeight > 0 ? f32(texture->myWidth) * d.myInvMaxSize / f32(texture->myHeight) : 0.0f;
		aParticle.myStreakU = aWalk.myPrevious.myU + std::sqrt(squared) * ratio * 0.5f;
	}
	point.myU = aParticle.myStreakU;
	const s32 stride = GetVertexSize();
	s32 written = 0;
	// Both pairs of the first segment use the same w, as the first particle has no segment of its
	// own before it.
	auto pair = [&](const StreakWalk::Point& aPoint, bool aFirstPairFlag) {
		for (s32 side = 0; side < 2; ++side)
		{
			u8* out = anOut + written;
			f32 position[3];
			const f32 sign = side == 0 ? -1.0f : 1.0f;
			for (s32 k = 0; k < 3; ++k)
				position[k] = aPoint.myPosition[k] + sign * aPoint.mySize * w[k];
			std::memcpy(out, position, 12);
			std::memcpy(out + 12, &aPoint.myColor, 4);
			// STRETCHSTREAK: corners 0, 1 first, then 3, 2; STREAK: u along
			// the ribbon, v the frame's top (corner 0) or bottom (corner 3).
			const s32 corner = stretch ? (aFirstPairFlag ? side : 3 - side) : (side == 0 ? 0 : 3);
			if (stride == 24)
			{
				f32 uv[2] = {d.myFrames[size_t(aPoint.myFrame)].myCorners[corner][0],
					d.myFrames[size_t(aPoint.myFrame)].myCorners[corner][1]};
				if (!stretch)
					uv[0] = aPoint.myU;
				std::memcpy(out + 16, uv, 8);
			}
			else
			{
				s16 packed[4];
				std::memcpy(packed, d.myFrames16[size_t(aPoint.myFrame)].myCorners[corner], 8);
				// u is stored in steps of 1/256: 1.5 becomes 384.
				if (!stretch)
					packed[0] = s16(aPoint.myU * 256.0f);
				std::memcpy(out + 16, packed, 8);
				// The same fields as in PrivWriteQuad, with sine 0 and cosine 1, as a ribbon has
				// no rotation.
				const s16 extra[4] = {0, 32767, s16(aPoint.myAddAlpha), 0};
				std::memcpy(out + 24, extra, 8);
			}
			written += stride;
		}
	};
	// The first joined segment writes four vertices and each later one two, so three joined
	// particles give six.
	if (!aWalk.myEmittedFlag)
		pair(aWalk.myPrevious, true);
	pair(point, false);
	aWalk.myEmittedFlag = true;
	aWalk.myPrevious = point;
	return written;
}

// Copies the simulated vertices into the shared buffer and notes in the view item where they
// begin. False means there was no room, and both positions are then unchanged. Simulate must have
// run before.
bool QR_GenericParticleEmittor::FillBuffers(QR_ViewItem& anItem, u8* someVertices, s32& aVertexPosition,
	s32 aVertexCapacity, u16* someIndices, s32& anIndexPosition, s32 anIndexCapacity)
{
	if (myNumVertices == 0 || GetPostFx() != 0)
	{
		// -2 marks an item without prepared vertices. The result is still true, since nothing ran
		// out of room.
		anItem.myParticleFirstVertex = -2;
		return true;
	}
	// Quads start on a whole quad of this emitter's vertex size, so that the
	// shared quad indices serve them from base vertex offset / size; a STREAK
	// ribbon starts on a whole vertex and writes its own indices, two
	// triangles a segment.
	const bool streak = myDefinition->myType == QR_PARTICLETYPE_STREAK;
	const s32 size = GetVertexSize();
	const s32 align = streak ? size : 4 * size;
	// Rounds up: with 24-byte vertices a quad takes 96 bytes, so position 100 becomes 192.
	const s32 offset = (aVertexPosition + align - 1) / align * align;
	const s32 bytes = myNumVertices * size;
	if (offset + bytes > aVertexCapacity)
		return false;
	anItem.myParticleSecondWord = -1;
	if (streak)
	{
		// Each segment joins two neighbouring pairs: six vertices give two segments and twelve
		// indices.
		const s32 segments = myNumVertices / 2 - 1;
		if (anIndexPosition + 6 * segments > anIndexCapacity)
			return false;
		for (s32 k = 0; k < segments; ++k)
		{
			// Indices count vertices from the start of the shared buffer, not of this ribbon. Each
			// segment starts two vertices on, so it shares a pair with the one before.
			const s32 i = offset / size + 2 * k;
			const s32 pattern[6] = {i, i + 1, i + 2, i + 1, i + 3, i + 2};
			for (s32 j = 0; j < 6; ++j)
				someIndices[anIndexPosition + 6 * k + j] = u16(pattern[j]);
		}
		// For a STREAK this is its first index, which Draw gets back as aSecondWord; for the other
		// types it stays -1.
		anItem.myParticleSecondWord = anIndexPosition;
		anIndexPosition += 6 * segments;
	}
	std::memcpy(someVertices + offset, myVertices.data(), size_t(bytes));
	anItem.myParticleFirstVertex = offset;
	aVertexPosition = offset + bytes;
	return true;
}

// Draws this emitter together with the merged ones in one call from the shared buffers, or passes
// them to PrivDrawDirect when aFirstVertex is negative. Merged emitters are cast without a check,
// so they must be generic emitters, and they are drawn with this one's surface, type and vertex
// size.
void QR_GenericParticleEmittor::Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32 aFirstVertex,
	s32 aSecondWord)
{
	if ((myNumVertices == 0 && someMerged.empty()) || GetPostFx() != 0)
		return;
	QR_Render* render = QR_Render::ourRenderer;
	QR_ParticleRender* batcher = render ? render->myParticleBatcher : nullptr;
	s32 vertices = myNumVertices;
	++myDrawCount;
	for (QR_ParticleEmittor* emitter : someMerged)
	{
		auto* other = static_cast<QR_GenericParticleEmittor*>(emitter);
		vertices += other->myNumVertices;
		++other->myDrawCount;
	}
	if (!batcher || vertices == 0)
		return;
	// The shadow pass leaves the object constants alone; elsewhere they are set before either way
	// of drawing.
	if (!QR_ParticleRender::ourShadowPassFlag.load() && myDefinition->mySurfaceInstance)
		render->SetObjectConstants(myDefinition->mySurfaceInstance, 0xff000000u, 0.0f, -1);
	const s32 size = GetVertexSize();
	if (aFirstVertex < 0)
	{
		PrivDrawDirect(someMerged);
		return;
	}
	if (!batcher->myVertexBuffer)
		return;
	// Merged emitters wrote their vertices (and a STREAK its indices) right
	// after this one's.
	batcher->myVertexBuffer->myStride = size;
	const s32 baseVertex = aFirstVertex / size;
	if (myDefinition->myType == QR_PARTICLETYPE_STREAK)
	{
		// Segments are counted for each ribbon by itself, since separate ribbons are not joined:
		// six and four vertices give 12 + 6 indices, where ten in one ribbon would give 24.
		s32 indices = 6 * (myNumVertices / 2 - 1);
		for (QR_ParticleEmittor* emitter : someMerged)
			indices += 6 * (static_cast<QR_GenericParticleEmittor*>(emitter)->myNumVertices / 2 - 1);
		render->DrawIndexedVertexBufferRange(&batcher->myVertexBuffer, batcher->myIndexBuffer, QR_PRIM_TRIANGLE_LIST,
			baseVertex, vertices, aSecondWord, indices / 3);
	}
	else
	{
		QR_IndexBuffer* quads = myDefinition->myType == QR_PARTICLETYPE_STRETCHSTREAK ? batcher->myPairQuadIndices
																					  : batcher->myQuadIndices;
		// Six shared indices serve four vertices, so base vertex 8 starts at index 12. This works
		// only because FillBuffers aligned the start to a whole quad.
		render->DrawIndexedVertexBufferRange(&batcher->myVertexBuffer, quads, QR_PRIM_TRIANGLE_LIST, baseVertex,
			vertices, baseVertex / 4 * 6, vertices / 4 * 6 / 3);
	}
	// The batcher counted these particles as it had them written
	// (QR_ParticleRender::FillEmitterBuffers): no second count here.
}

// Without prepared vertices (the shadow pass, or buffers that did not lock):
// each emitter's quads go through the renderer's dynamic vertex buffer in
// chunks of whole quads.
void QR_GenericParticleEmittor::PrivDrawDirect(const std::vector<QR_ParticleEmittor*>& someMerged)
{
	QR_Render* render = QR_Render::ourRenderer;
	QR_ParticleRender* batcher = render->myParticleBatcher;
	QR_VertexBuffer* buffer = render->myDynamicVertexBuffer;
	QR_IndexBuffer* quads = myDefinition->myType == QR_PARTICLETYPE_STRETCHSTREAK ? batcher->myPairQuadIndices
																				  : batcher->myQuadIndices;
	if (!buffer || !quads)
		return;
	const s32 size = GetVertexSize();
	buffer->myStride = size;
	// Ribbons share pairs between segments, which the shared quad indices cannot express, so they
	// go a separate way.
	if (myDefinition->myType == QR_PARTICLETYPE_STREAK)
	{
		PrivDrawDirectRibbons(someMerged);
		return;
	}
	auto drawEmitter = [&](const QR_GenericParticleEmittor& anEmitter) {
		for (s32 done = 0; done < anEmitter.myNumVertices;)
		{
			const s32 chunk = std::min(anEmitter.myNumVertices - done, s32(DIRECT_CHUNK_VERTICES));
			void* pointer = nullptr;
			s32 first = 0;
			// The Direct3D 9 ring may hand out a start inside a quad: three spare
			// vertices let the chunk begin on the next whole quad.
			const s32 spare = QR_Render::ourRendererType == 1 ? 3 : 0;
			// A failed lock ends the drawing for this emitter and those after it; chunks already
			// sent stay drawn.
			if (!render->LockDynamicVertexBuffer(buffer, &pointer, chunk + spare, &first))
				return false;
			// A start of 6 skips two vertices to 8, so the quad indices begin at 12; a start
			// already on a whole quad skips none.
			const s32 skip = spare > 0 ? (4 - first % 4) % 4 : 0;
			first += skip;
			std::memcpy(static_cast<u8*>(pointer) + size_t(skip) * size_t(size),
				anEmitter.myVertices.data() + size_t(done) * size_t(size), size_t(chunk) * size_t(size));
			render->DrawIndexedVertexBufferRange(&buffer, quads, QR_PRIM_TRIANGLE_LIST, first, chunk, first / 4 * 6,
				chunk / 4 * 2);
			done += chunk;
		}
		return true;
	};
	if (!drawEmitter(*this))
		return;
	for (QR_ParticleEmittor* emitter : someMerged)
		if (!drawEmitter(*static_cast<QR_GenericParticleEmittor*>(emitter)))
			return;
}

// A STREAK ribbon without prepared vertices: its vertices and segment
// indices locked together in chunks of an even number of vertices, each
// chunk after the first starting two vertices back so that the ribbon stays
// joined.
void QR_GenericParticleEmittor::PrivDrawDirectRibbons(const std::vector<QR_ParticleEmittor*>& someMerged)
{
	QR_Render* render = QR_Render::ourRenderer;
	QR_VertexBuffer* buffer = render->myDynamicVertexBuffer;
	QR_IndexBuffer* indexBuffer = render->myDynamicIndexBuffer;
	if (!indexBuffer)
		return;
	const s32 size = GetVertexSize();
	auto drawRibbon = [&](const QR_GenericParticleEmittor& anEmitter) {
		// Four vertices are the least that form a segment, so shorter ribbons draw nothing.
		for (s32 start = 0; anEmitter.myNumVertices - start >= 4;)
		{
			// Clearing the lowest bit keeps pairs whole, as a chunk ending between the two sides
			// of a pair would twist the next one.
			const s32 chunk = std::min(anEmitter.myNumVertices - start, s32(DIRECT_CHUNK_VERTICES)) & ~1;
			const s32 segments = chunk / 2 - 1;
			void* vertices = nullptr;
			u16* indices = nullptr;
			s32 base = 0;
			if (!render->LockDynamicBuffers(buffer, indexBuffer, &vertices, chunk, &indices, 6 * segments, &base))
				return false;
			std::memcpy(vertices, anEmitter.myVertices.data() + size_t(start) * size_t(size), size_t(chunk) * size_t(size));
			for (s32 k = 0; k < segments; ++k)
			{
				// base is where the lock placed the chunk, so the indices are built again for each
				// one.
				const s32 i = base + 2 * k;
				const s32 pattern[6] = {i, i + 1, i + 2, i + 1, i + 3, i + 2};
				for (s32 j = 0; j < 6; ++j)
					indices[6 * k + j] = u16(pattern[j]);
			}
			QR_VertexBuffer* streams[1] = {buffer};
			render->DrawIndexedVertexBuffer(streams, indexBuffer, QR_PRIM_TRIANGLE_LIST, chunk, 2 * segments);
			if (start + chunk >= anEmitter.myNumVertices)
				break;
			// Repeats the last pair: after a chunk of 100 vertices from 0 the next starts at 98.
			// Going on at 100 would leave out the segment between the two chunks.
			start += chunk - 2;
		}
		return true;
	};
	if (!drawRibbon(*this))
		return;
	for (QR_ParticleEmittor* emitter : someMerged)
		if (!drawRibbon(*static_cast<QR_GenericParticleEmittor*>(emitter)))
			return;
}
