/*
 * Simulates explosion debris as one pool of particles: blast fronts spread from explosions, tear
 * pieces and smoke out of houses and the ground, and push whatever is in the air. RunCycle is the
 * spine: it updates the fronts, emits, moves the particles, removes the dead, sorts the rest by
 * template and writes four vertices for each. RunParallel cuts the heavy stages into chunks and
 * waits for them, so the jobs share explosions, houses and templates without a lock and lock only
 * to take a pool slot. ThreadMain runs one cycle for each signal of myWork and then signals
 * myDrawable and myIdle. Callers outside the cycle get their push from a locked snapshot of the
 * explosions.
 */
#include "PL3D_DebrisSimulator.h"

#include "PL3D_Rep.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_ThreadLocalBlock.h"
#include "QR_MainObject.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QT_PooledThread.h"
#include "QT_TaskGroup.h"
#include "TV3D_ShadowStencilInstance.h"
#include "TV3D_ShadowStencilTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// The simulator that ParticlePushHook serves. The constructor and the destructor change it under
// PrivPushLock, so the hook can hold that lock and use the object for the whole call.
std::atomic<PL3D_DebrisSimulator*> PL3D_DebrisSimulator::ourCurrent{nullptr};

namespace
{
	constexpr f32 locTwoPi = 6.28318530718f;

	// Uniform between the two limits, at the cost of one number from the calling thread's
	// generator. With -2 and 2 a Rand of 0.75 gives 1.
	f32 locLerp(f32 aMin, f32 aMax)
	{
		return aMin + (aMax - aMin) * PL3D_DebrisSimulator::Rand();
	}

	f32 locLength(const f32 (&aVector)[3])
	{
		return std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
	}

	f32 locDistance(const f32* aA, const f32* aB)
	{
		const f32 d[3] = {aA[0] - aB[0], aA[1] - aB[1], aA[2] - aB[2]};
		return locLength(d);
	}

	f32 locDot(const f32* aA, const f32* aB)
	{
		return aA[0] * aB[0] + aA[1] * aB[1] + aA[2] * aB[2];
	}

	f32 locFlushDenormal(f32 aValue)
	{
		return std::fpclassify(aValue) == FP_SUBNORMAL ? 0.0f : aValue;
	}

	// A point of mesh space into world space (row vectors).
	void locToWorld(const QC_Matrix44& aMatrix, const f32 (&aLocal)[3], f32 (&aWorld)[3])
	{
		// Row 3 holds the translation, and the vector stands on the left, so component k gathers
		// column k.
		for (s32 k = 0; k < 3; ++k)
			aWorld[k] = aLocal[0] * aMatrix.m[0][k] + aLocal[1] * aMatrix.m[1][k] + aLocal[2] * aMatrix.m[2][k]
				+ aMatrix.m[3][k];
	}

	// A world point into mesh space: the translation taken off, then the
	// inverse rotation.
	void locToLocal(const QC_Matrix44& aMatrix, const f32* aWorld, f32 (&aLocal)[3])
	{
		const f32 d[3] = {aWorld[0] - aMatrix.m[3][0], aWorld[1] - aMatrix.m[3][1], aWorld[2] - aMatrix.m[3][2]};
		// Dotting with the rows multiplies by the transpose, which is the inverse only for a pure
		// rotation. With a scaled matrix the mesh-space distances compared with world lengths in
		// PrivCollapse and PrivEdges would no longer agree.
		for (s32 k = 0; k < 3; ++k)
			aLocal[k] = locDot(d, aMatrix.m[k]);
	}

	// Each shadow mesh of a house with its placement and the explosion centre
	// in its space.
	template <typename Each>
	void locForEachMesh(const PL3D_DebrisHouse& aHouse, const f32* anExplosionCentre, Each anEach)
	{
		// Meshes and matrices are paired by index, and a surplus on either side is left out.
		// myMeshes must not be null here; both callers test it first.
		const size_t meshCount = std::min(aHouse.myMeshes->size(), aHouse.myMeshMatrices.size());
		for (size_t m = 0; m < meshCount; ++m)
		{
			const QC_Matrix44& matrix = aHouse.myMeshMatrices[m];
			f32 centre[3];
			locToLocal(matrix, anExplosionCentre, centre);
			anEach((*aHouse.myMeshes)[m], matrix, centre);
		}
	}

	// The strength of a front at distance aDistance (measured as the rule
	// says) at its time aFrontTime; 0 outside the front.
	f32 locFrontStrength(const PL3D_DebrisExplosion& anExplosion, f32 aFrontTime)
	{
		// The front acts from the moment it arrives until the hold time is over, both ends
		// excluded. The negated test also turns a NaN into 0.
		if (!(aFrontTime > 0.0f && aFrontTime < anExplosion.myHoldTime))
			return 0.0f;
		// Falls linearly over the hold time: with a hold of 2 and a current force of 10, a front
		// time of 0.5 gives 0.75 * 10 = 7.5.
		return (1.0f - aFrontTime / anExplosion.myHoldTime) * anExplosion.myCurrentForce;
	}

	f32 locMember(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aName, aNode);
	}

	// One half-open range of a job, in the form a task can carry to locRunChunk.
	struct locChunk
	{
		PL3D_DebrisSimulator* mySimulator;
		PL3D_DebrisSimulator::Job myJob;
		s32 myBegin;
		s32 myEnd;
	};

	void locRunChunk(void* anArgument)
	{
		const locChunk& chunk = *static_cast<const locChunk*>(anArgument);
		chunk.myJob(chunk.mySimulator, chunk.myBegin, chunk.myEnd);
	}
}

// --- Templates ---

std::vector<u16> PL3D_DebrisTemplate::MakeCorners(s32 aFramesX, s32 aFramesY)
{
	// Eight values a frame, u and v for each of four corners, in units of 1/4096 of the texture.
	// In a sheet of 4 by 2, frame 5 is x 1, y 1: left 1024, right 2048, top 2048, bottom 4096.
	// PrivBuildSprite reads them in this corner order. A sheet without frames gives an empty list.
	std::vector<u16> corners;
	if (aFramesX <= 0 || aFramesY <= 0)
		return corners;
	for (s32 y = 0; y < aFramesY; ++y)
		for (s32 x = 0; x < aFramesX; ++x)
		{
			const u16 left = u16((x * 4096) / aFramesX);
			const u16 right = u16((x * 4096 + 4096) / aFramesX);
			const u16 top = u16((y * 4096) / aFramesY);
			const u16 bottom = u16((y * 4096 + 4096) / aFramesY);
			for (u16 value : {left, top, right, top, right, bottom, left, bottom})
				corners.push_back(value);
		}
	return corners;
}

// Takes a snapshot of a house for the cycle. The matrices are copied, but myRep and myMeshes still
// point into the rep and its shadow template, so both must outlive the use of anOut. On false
// anOut is untouched.
bool PL3D_DebrisHouse::FromRep(const PL3D_Rep* aRep, PL3D_DebrisHouse& anOut)
{
	if (!aRep || !aRep->myModel)
		return false;
	const QR_MainObject& model = *aRep->myModel;
	anOut.myRep = aRep;
	for (s32 k = 0; k < 3; ++k)
		anOut.myPosition[k] = model.myMatrix.m[3][k];
	anOut.myRadius = model.GetBoundingRadius(false);
	anOut.myRadiusWithLights = model.GetBoundingRadius(true);
	// The stencil shadow's parts and where its instance places them now.
	const TV3D_ShadowInstance* shadow = aRep->myShadowInstance;
	const TV3D_ShadowTemplate* shadowTemplate = shadow ? shadow->GetTemplate() : nullptr;
	anOut.myStencilFlag = shadowTemplate && shadowTemplate->GetType() == TV3D_ShadowTemplate::TYPE_STENCIL;
	anOut.myMeshes = nullptr;
	anOut.myMeshMatrices.clear();
	if (anOut.myStencilFlag)
	{
		const auto* stencil = static_cast<const TV3D_ShadowStencilInstance*>(shadow);
		// The cast rests on myStencilFlag, which says that the template is of the stencil type.
		anOut.myMeshes = &stencil->GetStencilTemplate()->GetParts();
		for (const TV3D_ShadowStencilPartState& state : stencil->GetPartStates())
			anOut.myMeshMatrices.push_back(state.mySource ? *state.mySource : model.myMatrix);
	}
	anOut.myLowerSetOnlyFlag = false;
	anOut.mySplitHeight = 0.0f;
	return true;
}

// --- Life ---

PL3D_DebrisSimulator::PL3D_DebrisSimulator(QT_Supervisor* aSupervisor)
	: myParticles(new PL3D_DebrisParticle[POOL_SIZE])
	, myVertices(new PL3D_DebrisVertex[size_t(POOL_SIZE) * 4])
	, myTasks(new QT_TaskGroup(aSupervisor ? aSupervisor : QT_Supervisor::GetProcessSupervisor()))
{
	// All four must exist before the first Signal. Idle and drawable start signalled, so a first
	// waiter gets through although no cycle has run yet.
	for (QT_Semaphore* semaphore : {&myIdle, &myDrawable, &myExited, &myWork})
		semaphore->Create();
	myIdle.Signal();
	myDrawable.Signal();
	QT_MutexLock lock(PrivPushLock());
	ourCurrent.store(this, std::memory_order_release);
}

QT_Mutex& PL3D_DebrisSimulator::PrivPushLock()
{
	// A function's static is made on first use, so the lock also serves callers that come while no
	// simulator exists.
	static QT_Mutex ourLock;
	return ourLock;
}

// Nothing here asks ThreadMain to quit. A thread running it must have signalled myExited before,
// because it uses the semaphores destroyed below.
PL3D_DebrisSimulator::~PL3D_DebrisSimulator()
{
	for (PL3D_DebrisTemplate& debrisTemplate : myTemplates)
		if (debrisTemplate.mySurface)
		{
			delete debrisTemplate.mySurface;
			debrisTemplate.mySurface = nullptr;
		}
	{
		QT_MutexLock lock(PrivPushLock());
		// Clears the pointer only if it still names this object, so a newer simulator stays
		// current. Taking the lock also waits for a push that is being computed from this object's
		// snapshot.
		PL3D_DebrisSimulator* self = this;
		(void)ourCurrent.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
	}
	// Tasks still pending work on this object's members, so they have to finish before anything
	// they use goes away.
	myTasks->Wait();
	for (QT_Semaphore* semaphore : {&myIdle, &myDrawable, &myExited, &myWork})
		semaphore->Destroy();
}

s32 PL3D_DebrisSimulator::GetPendingTaskCount() const
{
	return myTasks->GetPendingCount();
}

// --- Data ---

bool PL3D_DebrisSimulator::LoadData()
{
	Ice* root = Ice::Create("zadiv/explosiondebris.ice");
	if (!root)
		return false;
	// The tree is deleted right after, so LoadDataFrom must copy what it wants to keep.
	const bool loadedFlag = LoadDataFrom(root);
	Ice::Delete(root);
	return loadedFlag;
}

bool PL3D_DebrisSimulator::LoadDataFrom(const Ice* aRoot)
{
	if (!aRoot)
		return false;
	const Ice* templates = Ice::GetMember(aRoot, "myTemplates", Ice::FAIL_LOG);
	if (!templates)
		return false;
	// The templates come first: PrivReadSet turns names into indices of myTemplates and drops a
	// name it can't find there.
	PrivReadTemplates(templates);
	const Ice* houses = Ice::GetMember(aRoot, "myHouses", Ice::FAIL_LOG);
	if (!houses)
		return false;
	const Ice* rows = Ice::GetMember(houses, "myHouses", Ice::FAIL_LOG);
	const u32 rowCount = Ice::GetNumMembers(rows, true);
	for (u32 i = 0; i < rowCount; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(rows, i);
		PL3D_DebrisHouseType row;
		row.myNumParticlesMod = locMember(entry, "myNumParticlesMod");
		PrivReadSet(Ice::GetMember(entry, "myUpperParticleTemplates", Ice::FAIL_LOG), row.myUpper);
		PrivReadSet(Ice::GetMember(entry, "myLowerParticleTemplates", Ice::FAIL_LOG), row.myLower);
		PrivReadSet(Ice::GetMember(entry, "myGroundSmoke.myParticleTemplates", Ice::FAIL_LOG), row.mySmoke);
		myHouseTypes.push_back(std::move(row));
	}
	PrivReadSet(Ice::GetMember(aRoot, "myGroundSmoke.myParticleTemplates", Ice::FAIL_LOG), myFrontSmoke);
	return true;
}

void PL3D_DebrisSimulator::PrivReadTemplates(const Ice* aList)
{
	const u32 count = Ice::GetNumMembers(aList, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* node = Ice::GetMemberAtIndex(aList, i);
		PL3D_DebrisTemplate t;
		const char* name = Ice::GetMemberValue(node, "myName", Ice::FAIL_LOG);
		t.myName = name ? name : "";
		t.myProbability = locMember(node, "myProbability");
		const char* surface = Ice::GetMemberValue(node, "mySurface", Ice::FAIL_LOG);
		t.mySurfaceName = surface ? surface : "";
		const char* diffuse = Ice::GetMemberValue(node, "myDiffuseTexture", Ice::FAIL_LOG);
		t.myDiffuseTexture = diffuse ? diffuse : "";
		const char* normal = Ice::GetMemberValue(node, "myNormalTexture", Ice::FAIL_LOG);
		t.myNormalTexture = normal ? normal : "";
		t.myMinSize = locMember(node, "myMinSize");
		t.myMaxSize = locMember(node, "myMaxSize");
		t.myMaxRotationSpeed = locMember(node, "myMaxRotationSpeed");
		t.myMinAnimSpeed = locMember(node, "myMinAnimSpeed");
		t.myMaxAnimSpeed = locMember(node, "myMaxAnimSpeed");
		t.myFadeInTime = locMember(node, "myFadeInTime");
		t.myFadeOutTime = locMember(node, "myFadeOutTime");
		t.myMinRestitution = locMember(node, "myMinRestitution");
		t.myMaxRestitution = locMember(node, "myMaxRestitution");
		t.myMinWindDrag = locMember(node, "myMinWindDrag");
		t.myMaxWindDrag = locMember(node, "myMaxWindDrag");
		t.myStartSpeedMin = locMember(node, "myStartSpeedMin");
		t.myStartSpeedMax = locMember(node, "myStartSpeedMax");
		t.myRedMin = locMember(node, "myRedMin");
		t.myRedMax = locMember(node, "myRedMax");
		t.myGreenMin = locMember(node, "myGreenMin");
		t.myGreenMax = locMember(node, "myGreenMax");
		t.myBlueMin = locMember(node, "myBlueMin");
		t.myBlueMax = locMember(node, "myBlueMax");
		t.myFullAlpha = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myFullAlpha", node);
		t.myAnimFramesX = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myAnimFramesX", node);
		t.myAnimFramesY = Ice::GetMemberValueInt(Ice::FAIL_LOG, "myAnimFramesY", node);
		t.myCorners = PL3D_DebrisTemplate::MakeCorners(t.myAnimFramesX, t.myAnimFramesY);
		const char* move = Ice::GetMemberValue(node, "myMoveType", Ice::FAIL_LOG);
		// Only the exact text GroundHugging selects that movement; another value or none means
		// free flying.
		t.myMoveType = move && std::strcmp(move, "GroundHugging") == 0 ? PL3D_DebrisTemplate::MOVE_GROUND_HUGGING
																	   : PL3D_DebrisTemplate::MOVE_FREE_FLYING;
		// The surface's name decides, by case, whether the particle fades through its alpha.
		// Without "smoke" in it the sprite stays opaque.
		t.mySmokeFlag = t.mySurfaceName.find("smoke") != std::string::npos;
		// The surface with the diffuse and normal textures, when a renderer
		// can make it.
		if (QR_Render::ourRenderer && !t.mySurfaceName.empty())
		{
			QR_TextureOverride textures[2];
			(void)QR_TextureOverride::SetTexture(&textures[0], t.myDiffuseTexture.c_str());
			(void)QR_TextureOverride::SetTexture(&textures[1], t.myNormalTexture.c_str());
			t.mySurface = QR_Surface::GetSurfaceInstance(t.mySurfaceName.c_str(), 2, textures);
		}
		myTemplates.push_back(std::move(t));
	}
}

// Resolves a list of template names to indices. The first template of a name wins. A name listed
// twice is entered twice and its probability added twice, which doubles its weight in
// PickTemplate; the total must remain the sum over the entries.
void PL3D_DebrisSimulator::PrivReadSet(const Ice* aList, PL3D_DebrisTemplateSet& aSet) const
{
	const u32 count = Ice::GetNumMembers(aList, true);
	for (u32 i = 0; i < count; ++i)
	{
		const char* name = Ice::GetValue(Ice::GetMemberAtIndex(aList, i));
		if (!name)
			continue;
		for (size_t t = 0; t < myTemplates.size(); ++t)
			if (myTemplates[t].myName == name)
			{
				aSet.myTemplates.push_back(s32(t));
				aSet.myTotalProbability += myTemplates[t].myProbability;
				break;
			}
	}
}

// --- Random numbers ---

f32 PL3D_DebrisSimulator::Rand()
{
	// The state belongs to the calling thread, so jobs draw numbers without a lock. The unsigned
	// product is meant to wrap.
	u32& state = QC_GetThreadLocalBlock().myParticleSeed;
	state = state * 214013u + 2531011u;
	// The 23 random bits become the mantissa of a float in [1, 2); taking off 1 gives [0, 1).
	// Mantissa bits of 0x400000 make 1.5 and so 0.5.
	const u32 bits = 0x3F800000u | ((state >> 8) & 0x7FFFFFu);
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value - 1.0f;
}

void PL3D_DebrisSimulator::SeedThread(u32 aSeed)
{
	// Seeds the calling thread alone; worker threads keep their own sequences.
	QC_GetThreadLocalBlock().myParticleSeed = aSeed;
}

// --- Explosions ---

void PL3D_DebrisSimulator::AddExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aSpreadSpeed, f32 aForce, f32 aHoldTime)
{
	PL3D_DebrisExplosion e;
	e.myCentre[0] = aX;
	e.myCentre[1] = aY;
	e.myCentre[2] = aZ;
	e.myRadius = aRadius;
	e.mySpreadSpeed = aSpreadSpeed;
	e.myForce = aForce;
	e.myHoldTime = aHoldTime;
	// The time the front needs to reach the radius plus the hold behind it: radius 100, speed 50
	// and hold 2 give 4. The speed must be positive, as this and later steps divide by it.
	e.myLifetime = aRadius / aSpreadSpeed + aHoldTime;
	e.myCurrentForce = aForce;
	myExplosions.push_back(e);
}

// Removes explosions whose time is up by moving the last one into their slot, so the order of the
// list is not kept.
void PL3D_DebrisSimulator::AgeExplosions(f32 aFrameTime)
{
	for (size_t i = 0; i < myExplosions.size();)
	{
		PL3D_DebrisExplosion& e = myExplosions[i];
		e.myElapsedTime += aFrameTime;
		if (e.myElapsedTime > e.myLifetime)
		{
			// The last one moves into the slot and is aged in its turn.
			e = myExplosions.back();
			myExplosions.pop_back();
			continue;
		}
		++i;
	}
}

void PL3D_DebrisSimulator::PublishPushExplosions()
{
	// The cycle rewrites myExplosions in UpdateExplosions, so callers of the hook get a copy,
	// swapped under the lock along with the frame time that belongs to it.
	QT_MutexLock lock(PrivPushLock());
	myPushExplosions = myExplosions;
	myPushFrameTime = myFrameTime;
}

// Thins out the emission of large blasts among many houses. A house adds by its size and its
// closeness, g being 1 at the centre and 0 at the radius; beyond it adds nothing.
f32 PL3D_DebrisSimulator::PrivLoadFactor(const PL3D_DebrisExplosion& e) const
{
	f32 sum = 0.0f;
	for (const PL3D_DebrisHouse& house : myHouses)
	{
		const f32 g = 1.0f - locDistance(e.myCentre, house.myPosition) / e.myRadius;
		if (g >= 0.0f)
			sum += house.myRadius * (0.5f * e.myHoldTime + 1.0f) * g * e.myForce * 0.08f;
	}
	const f32 f = (e.myForce / e.mySpreadSpeed * e.myRadius * e.myRadius * 0.014f + sum) * 0.00002f;
	// Up to a load of 1 nothing is cut. A load of 2 gives 0.5, and from about 3.3 on the floor of
	// 0.3 holds.
	return f <= 1.0f ? 1.0f : std::max(1.0f / f, 0.3f);
}

void PL3D_DebrisSimulator::UpdateExplosions()
{
	for (PL3D_DebrisExplosion& e : myExplosions)
	{
		// Runs from 1 to 0 while the front spreads, since the lifetime less the hold is the
		// spreading time. With radius 100, speed 50 and hold 2, at time 1 d is 0.5 and the outer
		// radius 50; the inner radius is -50 and stays negative until the hold has passed.
		const f32 d = std::max(1.0f - e.myElapsedTime / (e.myLifetime - e.myHoldTime), 0.0f);
		e.myCurrentForce = e.myForce * d;
		e.myInnerRadius = (e.myElapsedTime - e.myHoldTime) * e.mySpreadSpeed;
		e.myOuterRadius = std::min(e.myRadius, e.mySpreadSpeed * e.myElapsedTime);
		// A factor above 1 stands for one not worked out yet. PrivLoadFactor returns at most 1, so
		// the walk over the houses happens once for an explosion, after 5 % of its life.
		if (e.myElapsedTime > 0.05f * e.myLifetime && e.myLoadFactor > 1.0f)
			e.myLoadFactor = PrivLoadFactor(e);
		// Blends from the load factor at full force to 1 at the end: factor 0.3 and d 0.5 give 0.5
		// + 0.15 = 0.65.
		e.myEmissionScale = (1.0f - d) + e.myLoadFactor * d;
	}
}

void PL3D_DebrisSimulator::ComputePush(const std::vector<PL3D_DebrisExplosion>& someExplosions, f32 aFrameTime,
	const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling, f32 (&aChangeOut)[3])
{
	// The changes of all explosions are summed, so the output has to start at zero.
	aChangeOut[0] = aChangeOut[1] = aChangeOut[2] = 0.0f;
	for (const PL3D_DebrisExplosion& e : someExplosions)
	{
		const f32 s = locDistance(aPosition, e.myCentre);
		f32 k = 0.0f;
		// The front time is the explosion's age less the time the front took to get here. A point
		// exactly at the centre gets no push.
		if (e.myRadius > s && s > 0.0f)
			k = locFrontStrength(e, e.myElapsedTime - s / e.mySpreadSpeed);
		// The direction is taken from a point 2 % of the radius below the centre, so things on the
		// ground are lifted as well as driven outwards.
		f32 d[3] = {aPosition[0] - e.myCentre[0], aPosition[1] - e.myCentre[1] + 0.02f * e.myRadius,
			aPosition[2] - e.myCentre[2]};
		const f32 length = locLength(d);
		// A k above 0 also means that myCurrentForce is not 0, which the division below relies on.
		if (!(k > 0.0f) || !(length > 0.001f))
			continue;
		for (f32& c : d)
			c /= length;
		// The speed still missing along the direction; something already faster than the front is
		// not slowed. At three quarters strength and a front speed of 50, a body moving outwards
		// at 20 lacks 37.5 - 20 = 17.5.
		const f32 want = std::max(k / e.myCurrentForce * e.mySpreadSpeed - locDot(aVelocity, d), 0.0f);
		// The push closes that gap only as fast as force and coupling allow: k 7.5, a frame of
		// 0.02 and coupling 2 permit 0.3.
		const f32 change = std::min(want, k * aFrameTime * aCoupling);
		for (s32 c = 0; c < 3; ++c)
			aChangeOut[c] += change * d[c];
	}
}

void PL3D_DebrisSimulator::ExplosionPush(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling,
	f32 (&aChangeOut)[3]) const
{
	// Uses the live list, which the jobs may read because UpdateExplosions has finished before
	// they start.
	ComputePush(myExplosions, myFrameTime, aPosition, aVelocity, aCoupling, aChangeOut);
}

void PL3D_DebrisSimulator::ParticlePushHook(const f32 (&aPosition)[3], const f32 (&aVelocity)[3], f32 aCoupling,
	f32 (&aForceOut)[3])
{
	aForceOut[0] = aForceOut[1] = aForceOut[2] = 0.0f;
	// Locked before the current simulator is looked up, and held to the end, so the destructor
	// can't pull the object away in between. Without a simulator the force is zero.
	QT_MutexLock lock(PrivPushLock());
	const PL3D_DebrisSimulator* simulator = GetCurrent();
	if (!simulator)
		return;
	ComputePush(simulator->myPushExplosions, simulator->myPushFrameTime, aPosition, aVelocity, aCoupling, aForceOut);
}

// --- The pool ---

s32 PL3D_DebrisSimulator::AllocParticle()
{
	// Emitting jobs run side by side, and the lock gives each its own slot. The count includes the
	// slot before the caller has filled it, so a caller must fill what it takes, and nothing may
	// walk the pool while emission runs.
	QT_MutexLock lock(myPoolLock);
	const s32 n = myLiveCount.load(std::memory_order_relaxed);
	// The count stops at POOL_SIZE - 1; from then on new particles are dropped until
	// RemoveDeadParticles makes room.
	if (n + 1 >= POOL_SIZE)
		return -1;
	myLiveCount.store(n + 1, std::memory_order_release);
	return n;
}

s32 PL3D_DebrisSimulator::PickTemplate(const PL3D_DebrisTemplateSet& aSet) const
{
	if (aSet.myTemplates.empty())
		return -1;
	// A weighted draw: r walks down the list, losing each probability it passes. With weights 1
	// and 3, r = 0.5 takes the first; r = 2.5 leaves 1.5 after it and takes the second. If
	// rounding leaves a rest at the end, the last entry stands. An empty set gives -1.
	f32 r = Rand() * aSet.myTotalProbability;
	s32 chosen = -1;
	for (s32 index : aSet.myTemplates)
	{
		chosen = index;
		const f32 p = myTemplates[size_t(index)].myProbability;
		if (p >= r)
			break;
		r -= p;
	}
	return chosen;
}

// Fills a slot from its template, except for position and velocity, which the caller must set
// because the slot may hold an earlier particle's values.
void PL3D_DebrisSimulator::InitParticle(PL3D_DebrisParticle& p, s32 aTemplate) const
{
	const PL3D_DebrisTemplate& t = myTemplates[size_t(aTemplate)];
	p.myTemplate = aTemplate;
	p.myRotation = Rand() * locTwoPi;
	p.myFadeIn = 0.0f;
	p.myLife = 1.0f;
	p.myEnergy = 1.0f;
	p.mySpin = locLerp(-t.myMaxRotationSpeed, t.myMaxRotationSpeed);
	p.mySize = locLerp(t.myMinSize, t.myMaxSize);
	p.myRestitution = locLerp(t.myMinRestitution, t.myMaxRestitution);
	p.myWindDrag = locLerp(t.myMinWindDrag, t.myMaxWindDrag);
	// A random start keeps sprites of one template from animating in step.
	p.myAnimPhase = Rand();
	p.myAnimSpeed = locLerp(t.myMinAnimSpeed, t.myMaxAnimSpeed);
	// The mask wraps instead of clamping, so the template's colour ranges have to stay within 0 to
	// 1: 1 gives 255, but 1.01 gives 257 and thus 1.
	const u32 red = u32(s32(255.0f * locLerp(t.myRedMin, t.myRedMax))) & 0xFFu;
	const u32 green = u32(s32(255.0f * locLerp(t.myGreenMin, t.myGreenMax))) & 0xFFu;
	const u32 blue = u32(s32(255.0f * locLerp(t.myBlueMin, t.myBlueMax))) & 0xFFu;
	p.myColor = 0xFF000000u | (red << 16) | (green << 8) | blue;
	p.myCollisionTimer = 0.0f;
}

void PL3D_DebrisSimulator::PrivEmitPiece(const PL3D_DebrisTemplateSet& aSet, const PL3D_DebrisExplosion& e,
	const f32 (&aWorld)[3])
{
	// An empty set takes no slot: a slot taken is always filled.
	if (aSet.myTemplates.empty())
		return;
	const s32 slot = AllocParticle();
	if (slot < 0)
		return;
	PL3D_DebrisParticle& p = myParticles[size_t(slot)];
	const s32 chosen = PickTemplate(aSet);
	InitParticle(p, chosen);
	f32 out[3] = {aWorld[0] - e.myCentre[0], aWorld[1] - e.myCentre[1], aWorld[2] - e.myCentre[2]};
	const f32 length = locLength(out);
	const PL3D_DebrisTemplate& t = myTemplates[size_t(chosen)];
	// The start speed is a random share of the front's speed, pointing away from the centre. A
	// point at the centre has no direction and starts at rest.
	const f32 speed = e.mySpreadSpeed * locLerp(t.myStartSpeedMin, t.myStartSpeedMax);
	for (s32 k = 0; k < 3; ++k)
	{
		p.myPosition[k] = aWorld[k];
		p.myVelocity[k] = length > 0.0f ? out[k] / length * speed : 0.0f;
	}
}

s32 PL3D_DebrisSimulator::HouseRow(f32 aX) const
{
	const s32 rows = s32(myHouseTypes.size());
	if (rows == 0)
		return -1;
	// World x below -10000 would make the expression negative: such x are
	// clamped to the first row's start.
	const s64 value = std::max<s64>(s64(10.0f * aX + 100000.0f), 0);
	// The row depends on x alone, so a mesh keeps its row from cycle to cycle while it stands
	// still. With 4 rows, x = 12.5 gives 100125 and row 1.
	return s32(value % rows);
}

const PL3D_DebrisTemplateSet* PL3D_DebrisSimulator::PrivHouseSet(const PL3D_DebrisHouse& aHouse,
	const PL3D_DebrisHouseType& aRow, f32 aWorldY) const
{
	const f32 split = aHouse.mySplitHeight;
	// A split that is NaN, infinite, denormal or huge can't divide the house, and the lower set
	// then serves for all of it. A point exactly at the split also counts as lower.
	const bool validSplit = split == 0.0f || (std::isnormal(split) && std::fabs(split) < 1.7014118e38f);
	if (aHouse.myLowerSetOnlyFlag || !validSplit)
		return &aRow.myLower;
	return aWorldY > split ? &aRow.myUpper : &aRow.myLower;
}

// --- Emission ---

void PL3D_DebrisSimulator::PrivCollapse(const PL3D_DebrisHouse& aHouse)
{
	// Runs on worker threads, one call for each changed house: it only reads the shared data and
	// writes to slots it got from AllocParticle.
	if (!aHouse.myStencilFlag || myHouseTypes.empty())
		return;
	const f32 r = aHouse.myRadius;
	if (aHouse.myMeshes)
		for (const PL3D_DebrisExplosion& e : myExplosions)
		{
			const f32 s0 = locDistance(aHouse.myPosition, e.myCentre);
			const f32 v = e.mySpreadSpeed;
			const f32 t = e.myElapsedTime;
			const f32 hold = e.myHoldTime;
			// Skips explosions whose active shell misses the house's sphere. With speed 50, time
			// 1, hold 1, outer radius 50 and house radius 10, centres up to 60 away pass.
			if (!(s0 <= e.myOuterRadius + r && s0 >= (t - 0.8f * hold) * v - r))
				continue;
			locForEachMesh(aHouse, e.myCentre, [&](const TV3D_ShadowStencilPart& mesh,
												  const QC_Matrix44& matrix, const f32 (&centre)[3]) {
				const PL3D_DebrisHouseType& row = myHouseTypes[size_t(HouseRow(matrix.m[3][0]))];
				const size_t vertexCount = mesh.myPositions.size() / 3;
				for (size_t f = 0; f + 2 < mesh.myFaces.size(); f += 3)
				{
					// The indices come from mesh data, so a triangle pointing past the vertices is
					// skipped rather than read.
					if (mesh.myFaces[f] >= vertexCount || mesh.myFaces[f + 1] >= vertexCount
						|| mesh.myFaces[f + 2] >= vertexCount)
						continue;
					const f32* a = &mesh.myPositions[size_t(mesh.myFaces[f]) * 3];
					const f32* b = &mesh.myPositions[size_t(mesh.myFaces[f + 1]) * 3];
					const f32* c = &mesh.myPositions[size_t(mesh.myFaces[f + 2]) * 3];
					const f32 ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
					const f32 ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
					const f32 cross[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
						ab[0] * ac[1] - ab[1] * ac[0]};
					// The cross product is twice the triangle's area. Adding Rand before cutting
					// to a whole number keeps the average right: an expected 2.4 gives 3 pieces in
					// 40 % of cases and 2 otherwise, and small triangles still emit now and then.
					const s32 count = s32(Rand() + locLength(cross) * e.myEmissionScale * e.myCurrentForce
						* row.myNumParticlesMod * 0.003f);
					for (s32 i = 0; i < count; ++i)
					{
						const f32 w1 = Rand(), w2 = Rand(), w3 = Rand();
						const f32 sum = w1 + w2 + w3;
						// Three zero weights would divide by zero. Any other weights, brought to a
						// sum of 1, give a point within the triangle.
						if (sum == 0.0f)
							continue;
						f32 local[3];
						for (s32 k = 0; k < 3; ++k)
							local[k] = (w1 * a[k] + w2 * b[k] + w3 * c[k]) / sum;
						// The front passed this point more than 0.8 of the hold time ago, so
						// nothing breaks off here any more.
						if (v * t - locDistance(local, centre) > 0.8f * v * hold)
							continue;
						f32 world[3];
						locToWorld(matrix, local, world);
						const f32 s = locDistance(world, e.myCentre);
						if (!(s < e.myRadius && s > 0.0f))
							continue;
						// The distance is shortened by the house's radius, so parts ahead of the
						// front break too: with speed 50, time 1 and radius 10, points up to 60
						// away emit although the front has come only to 50.
						if (!(locFrontStrength(e, t - (s - r) / v) > 0.0f))
							continue;
						PrivEmitPiece(*PrivHouseSet(aHouse, row, world[1]), e, world);
					}
				}
			});
		}
	// The ground smoke of a changed house, explosion or not.
	const PL3D_DebrisHouseType& row = myHouseTypes[size_t(HouseRow(aHouse.myPosition[0]))];
	// Grows with the square of the radius: radius 10 and a modifier of 1 give 20 puffs. They start
	// at rest in a square with sides of one radius around the house's position.
	const s32 count = s32(Rand() + row.myNumParticlesMod * r * r * 0.2f);
	for (s32 i = 0; i < count; ++i)
	{
		if (row.mySmoke.myTemplates.empty())
			break;
		const s32 slot = AllocParticle();
		if (slot < 0)
			break;
		PL3D_DebrisParticle& p = myParticles[size_t(slot)];
		InitParticle(p, PickTemplate(row.mySmoke));
		p.myPosition[0] = aHouse.myPosition[0] + r * (Rand() - 0.5f);
		p.myPosition[1] = aHouse.myPosition[1];
		p.myPosition[2] = aHouse.myPosition[2] + r * (Rand() - 0.5f);
		p.myVelocity[0] = p.myVelocity[1] = p.myVelocity[2] = 0.0f;
	}
}

void PL3D_DebrisSimulator::EmitCollapseDebris(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd)
{
	for (s32 i = aBegin; i < anEnd; ++i)
		aSimulator->PrivCollapse(aSimulator->myChangedHouses[size_t(i)]);
}

void PL3D_DebrisSimulator::EmitFrontSmoke()
{
	// Passed by reference to every TestSegment of this call, so one read hold can serve them all.
	// If it is set, it must be given back exactly once, after the last test.
	bool holdFlag = false;
	for (const PL3D_DebrisExplosion& e : myExplosions)
	{
		// Below 30 % of the force the term turns negative, the count drops to 0 or less, and the
		// ring stops smoking. Force 100 now at 60, scale 1, frame 0.02 and outer radius 50 give 30
		// * 0.02 * 50 * 0.1 = 3 puffs.
		const s32 count = s32(Rand() + (e.myCurrentForce - 0.3f * e.myForce) * e.myEmissionScale * myFrameTime
			* e.myOuterRadius * 0.1f);
		for (s32 i = 0; i < count; ++i)
		{
			const f32 angle = Rand() * locTwoPi;
			const f32 k = 0.99f + 0.01f * Rand();
			f32 ground[3] = {e.myCentre[0] + std::sin(angle) * e.myOuterRadius * k, 0.0f,
				e.myCentre[2] + std::cos(angle) * e.myOuterRadius * k};
			f32 normal[3];
			ground[1] = myWorld.SampleGround(ground[0], ground[2], normal);
			const f32 from[3] = {e.myCentre[0], e.myCentre[1] + 0.03f * e.myRadius, e.myCentre[2]};
			f32 hit[3], hitNormal[3];
			// Something stands between the raised centre and the ground point, so the smoke is
			// shielded there. A hit within 1 unit of the point is taken as the ground itself.
			if (myWorld.TestSegment(from, ground, hit, hitNormal, true, holdFlag) && locDistance(hit, ground) > 1.0f)
				continue;
			const f32 start[3] = {ground[0] + normal[0], ground[1] + normal[1], ground[2] + normal[2]};
			PrivEmitPiece(myFrontSmoke, e, start);
		}
	}
	if (holdFlag)
		PL3D_PhysicsReadHold::EndRead();
}

void PL3D_DebrisSimulator::PrivEdges(const PL3D_DebrisHouse& aHouse)
{
	// Unlike PrivCollapse this runs for all houses in each cycle, so its piece counts are scaled
	// by the frame time.
	if (!aHouse.myStencilFlag || !aHouse.myMeshes || myHouseTypes.empty())
		return;
	for (const PL3D_DebrisExplosion& e : myExplosions)
	{
		const f32 s0 = locDistance(aHouse.myPosition, e.myCentre);
		const f32 v = e.mySpreadSpeed;
		const f32 t = e.myElapsedTime;
		const f32 hold = e.myHoldTime;
		// A thinner shell than for collapses, 0.2 of the hold. The trailing side uses the radius
		// with lights.
		if (s0 > e.myOuterRadius + aHouse.myRadius || s0 < (t - 0.2f * hold) * v - aHouse.myRadiusWithLights)
			continue;
		locForEachMesh(aHouse, e.myCentre, [&](const TV3D_ShadowStencilPart& mesh, const QC_Matrix44& matrix,
											  const f32 (&centre)[3]) {
			const PL3D_DebrisHouseType& row = myHouseTypes[size_t(HouseRow(matrix.m[3][0]))];
			const size_t vertexCount = mesh.myPositions.size() / 3;
			const size_t faceCount = mesh.myFaceNormals.size() / 3;
			for (const TV3D_ShadowStencilEdge& edge : mesh.myEdges)
			{
				if (edge.myVertices[0] >= vertexCount || edge.myVertices[1] >= vertexCount
					|| edge.myFaces[0] >= faceCount || edge.myFaces[1] >= faceCount)
					continue;
				const f32* a = &mesh.myPositions[size_t(edge.myVertices[0]) * 3];
				const f32* b = &mesh.myPositions[size_t(edge.myVertices[1]) * 3];
				const f32 toA[3] = {a[0] - centre[0], a[1] - centre[1], a[2] - centre[2]};
				const bool front0 = locDot(&mesh.myFaceNormals[size_t(edge.myFaces[0]) * 3], toA) > 0.0f;
				const bool front1 = locDot(&mesh.myFaceNormals[size_t(edge.myFaces[1]) * 3], toA) > 0.0f;
				// Keeps the silhouette as seen from the explosion: edges where one face turns
				// towards the centre and the other away. One vertex is enough for both tests,
				// since it lies on both faces.
				if (front0 == front1)
					continue;
				// A rate for each cycle: an edge 4 long, force 50, frame 0.02 and factors of 1
				// give 0.04, so a piece in about one cycle of 25.
				const s32 count = s32(Rand() + locDistance(a, b) * e.myEmissionScale * e.myCurrentForce
					* row.myNumParticlesMod * myFrameTime * 0.01f);
				for (s32 i = 0; i < count; ++i)
				{
					const f32 w = Rand();
					f32 local[3];
					for (s32 k = 0; k < 3; ++k)
						local[k] = b[k] * (1.0f - w) + a[k] * w;
					if (v * t - locDistance(local, centre) > 0.2f * v * hold)
						continue;
					f32 world[3];
					locToWorld(matrix, local, world);
					const f32 s = locDistance(world, e.myCentre);
					if (!(s < e.myRadius && s > 0.0f))
						continue;
					// Here the plain distance counts, so an edge sheds pieces only once the front
					// has really reached it.
					if (!(locFrontStrength(e, t - s / v) > 0.0f))
						continue;
					PrivEmitPiece(*PrivHouseSet(aHouse, row, world[1]), e, world);
				}
			}
		});
	}
}

void PL3D_DebrisSimulator::EmitEdgeDebris(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd)
{
	for (s32 i = aBegin; i < anEnd; ++i)
		aSimulator->PrivEdges(aSimulator->myHouses[size_t(i)]);
}

// --- Simulation ---

void PL3D_DebrisSimulator::PrivSimulate(PL3D_DebrisParticle& p, bool& aHoldFlag) const
{
	const PL3D_DebrisTemplate& t = myTemplates[size_t(p.myTemplate)];
	const f32 dt = myFrameTime;
	const bool hugFlag = t.myMoveType == PL3D_DebrisTemplate::MOVE_GROUND_HUGGING;
	f32 push[3];
	ExplosionPush(p.myPosition, p.myVelocity, p.myWindDrag, push);
	// Turns negative and flips the velocity if drag times frame time exceeds 1. Drag 2 at 0.02
	// keeps 96 % of the speed.
	const f32 damping = 1.0f - p.myWindDrag * dt;
	p.myVelocity[0] = damping * (p.myVelocity[0] + push[0]);
	p.myVelocity[2] = damping * (p.myVelocity[2] + push[2]);
	f32 gravity = 10.0f;
	f32 probe[3] = {p.myPosition[0], p.myPosition[1], p.myPosition[2]};
	if (!hugFlag)
	{
		p.myVelocity[1] = damping * (p.myVelocity[1] + push[1]) - gravity * dt;
		// A flying piece is tested for collisions at its underside, a hugging one at its centre.
		// The bounce below undoes this offset.
		probe[1] -= 0.8f * p.mySize;
	}
	else
	{
		f32 normal[3];
		const f32 h = myWorld.SampleGround(p.myPosition[0], p.myPosition[2], normal);
		// The height is steered, not accelerated: the speed is set afresh to close the gap to 0.4
		// sizes above the ground, 5 units a second for each unit of error.
		p.myVelocity[1] = -5.0f * (p.myPosition[1] - (h + 0.4f * p.mySize));
		// Hugging particles lose life from birth; flying ones only after they have come to rest.
		p.myLife -= dt / t.myFadeOutTime;
		gravity = 0.0f;
	}
	// Damping shrinks a velocity towards 0 through denormal numbers, which many processors handle
	// slowly.
	for (f32& c : p.myVelocity)
		c = locFlushDenormal(c);
	if (t.mySmokeFlag)
		p.myFadeIn = std::min(p.myFadeIn + dt / t.myFadeInTime, 1.0f);
	const f32 horizontal = std::sqrt(p.myVelocity[0] * p.myVelocity[0] + p.myVelocity[2] * p.myVelocity[2]);
	// At rest: the piece stops and fades without moving or colliding. The fade starts slowly and
	// gains pace as energy falls: at 0.04 it runs at a fifth of the full rate, at 0 it takes
	// myFadeOutTime for a whole life. Below 0.01 even a push no longer wakes the piece.
	if (p.myEnergy < 0.05f && (p.myEnergy < 0.01f || horizontal < 0.01f))
	{
		p.myEnergy -= 0.01f * dt;
		p.myLife -= (0.05f - p.myEnergy) / t.myFadeOutTime * dt * 20.0f;
		p.myVelocity[0] = p.myVelocity[1] = p.myVelocity[2] = 0.0f;
		return;
	}
	// The timer picks the effort. Above 0 no test is made; from 0 to -1 a long look ahead decides
	// whether the exact test is needed; below -1 the exact test runs every frame.
	p.myCollisionTimer -= dt;
	if (p.myCollisionTimer <= 0.0f)
	{
		const f32 camera[3] = {myCamera.myWorldMatrix.m[3][0], myCamera.myWorldMatrix.m[3][1],
			myCamera.myWorldMatrix.m[3][2]};
		// Sets the physics option of the tests for pieces near the camera: one of size 0.2 has it
		// within 100 units.
		const bool physicsFlag = locDistance(p.myPosition, camera) < 500.0f * p.mySize;
		bool preciseFlag = p.myCollisionTimer < -1.0f;
		if (!preciseFlag)
		{
			// Looks 0.4 seconds ahead, and 2 units further down for a flying piece. A miss then
			// skips testing for 0.2 to 0.3 seconds, less than was looked over, and the random part
			// spreads the tests over frames.
			const f32 ahead[3] = {probe[0] + 0.4f * p.myVelocity[0], probe[1] + 0.4f * p.myVelocity[1] - 0.2f * gravity,
				probe[2] + 0.4f * p.myVelocity[2]};
			f32 hit[3], normal[3];
			if (myWorld.TestSegment(probe, ahead, hit, normal, physicsFlag, aHoldFlag))
				preciseFlag = true;
			else
				p.myCollisionTimer = 0.2f + 0.1f * Rand();
		}
		if (preciseFlag)
		{
			// A tenth longer than the coming move, so a surface right at its end is met now and
			// not stepped through.
			const f32 end[3] = {probe[0] + 1.1f * dt * p.myVelocity[0], probe[1] + 1.1f * dt * p.myVelocity[1],
				probe[2] + 1.1f * dt * p.myVelocity[2]};
			f32 hit[3], n[3];
			if (myWorld.TestSegment(probe, end, hit, n, physicsFlag, aHoldFlag))
			{
				// Keeps the exact test on after a bounce. Each miss adds 2 dt against the dt taken
				// above, so it takes about half a second without a hit to climb back to -1.
				p.myCollisionTimer = -1.5f;
				// Uses the energy from before this hit, so the reduction of energy must come after
				// it.
				p.myRestitution *= p.myEnergy;
				p.myEnergy *= 1.0f - dt;
				p.mySpin *= p.myEnergy;
				p.myAnimSpeed *= p.myEnergy;
				// Reflects and damps the part along the normal: moving into the surface at 10 with
				// restitution 0.5 gives along = -15, and the piece leaves at 5, before the energy
				// scales it.
				const f32 along = (1.0f + p.myRestitution) * locDot(n, p.myVelocity);
				for (s32 k = 0; k < 3; ++k)
				{
					p.myVelocity[k] -= along * n[k];
					p.myPosition[k] = hit[k];
					p.myVelocity[k] *= p.myEnergy;
				}
				if (!hugFlag)
					p.myPosition[1] += 0.8f * p.mySize;
				else
					for (s32 k = 0; k < 3; ++k)
						p.myPosition[k] += 0.1f * n[k];
				const f32 speed = locLength(p.myVelocity);
				if (speed > 0.001f)
				{
					// Scatters the bounce with a lean upwards, then scales back to the old speed,
					// so the scatter changes the direction and adds no energy.
					p.myVelocity[0] += (Rand() * 0.6f - 0.3f) * speed;
					p.myVelocity[2] += (Rand() * 0.6f - 0.3f) * speed;
					p.myVelocity[1] += (0.1f + Rand() * 0.2f) * speed;
					const f32 scale = speed / locLength(p.myVelocity);
					for (f32& c : p.myVelocity)
						c *= scale;
				}
				else
					p.myVelocity[0] = p.myVelocity[1] = p.myVelocity[2] = 0.0f;
			}
			else
				p.myCollisionTimer = std::min(p.myCollisionTimer + 2.0f * dt, -0.9f);
		}
	}
	// Wears down pieces that have dropped below height 0, so that they come to rest and are
	// removed. This is per cycle, not per second: an energy of 1 is under 0.01 after 44 cycles.
	if (p.myPosition[1] < 0.0f)
		p.myEnergy *= 0.9f;
	p.myRotation += p.mySpin * dt;
	for (s32 k = 0; k < 3; ++k)
		p.myPosition[k] += p.myVelocity[k] * dt;
	p.myAnimPhase += p.myAnimSpeed * dt;
}

void PL3D_DebrisSimulator::SimulateParticles(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd)
{
	// Each chunk has its own flag and gives its hold back itself, on the thread that ran the
	// tests.
	bool holdFlag = false;
	for (s32 i = aBegin; i < anEnd; ++i)
		aSimulator->PrivSimulate(aSimulator->myParticles[size_t(i)], holdFlag);
	if (holdFlag)
		PL3D_PhysicsReadHold::EndRead();
}

void PL3D_DebrisSimulator::RemoveDeadParticles()
{
	s32 n = myLiveCount.load(std::memory_order_acquire);
	for (s32 i = 0; i < n;)
	{
		if (myParticles[size_t(i)].myLife <= 0.0f)
		{
			// The last particle fills the gap, and i stays put so that it is examined as well. No
			// job may run meanwhile, since indices change.
			myParticles[size_t(i)] = myParticles[size_t(n - 1)];
			--n;
			continue;
		}
		++i;
	}
	myLiveCount.store(n, std::memory_order_release);
}

// Sorts the pool in place by swaps, so that each template owns one run from myFirstParticle up to
// but not including myEndParticle. Templates 1, 0, 1, 0 become 0, 0, 1, 1 with the runs 0 to 2 and
// 2 to 4. A template without particles gets an empty run.
void PL3D_DebrisSimulator::GroupByTemplate()
{
	const s32 n = myLiveCount.load(std::memory_order_acquire);
	s32 start = 0;
	for (size_t t = 0; t < myTemplates.size(); ++t)
	{
		const s32 id = s32(t);
		s32 index = start;
		s32 search = start;
		while (index < n)
		{
			if (myParticles[size_t(index)].myTemplate == id)
			{
				++index;
				continue;
			}
			// The search never goes back: what lies between index and search is already known to
			// belong to other templates.
			search = std::max(search, index + 1);
			while (search < n && myParticles[size_t(search)].myTemplate != id)
				++search;
			if (search >= n)
				break;
			std::swap(myParticles[size_t(index)], myParticles[size_t(search)]);
			++index;
		}
		myTemplates[t].myFirstParticle = start;
		myTemplates[t].myEndParticle = index;
		start = index;
	}
}

void PL3D_DebrisSimulator::PrivBuildSprite(s32 anIndex)
{
	const PL3D_DebrisParticle& p = myParticles[size_t(anIndex)];
	const PL3D_DebrisTemplate& t = myTemplates[size_t(p.myTemplate)];
	const f32* right = myCamera.myWorldMatrix.m[0];
	const f32* up = myCamera.myWorldMatrix.m[1];
	f32 centre[3] = {p.myPosition[0], p.myPosition[1], p.myPosition[2]};
	// A fading piece sinks out of sight, by two sizes over its whole life.
	if (t.myMoveType != PL3D_DebrisTemplate::MOVE_GROUND_HUGGING)
		centre[1] -= 2.0f * p.mySize * (1.0f - p.myLife);
	const f32 s = std::sin(p.myRotation);
	const f32 c = std::cos(p.myRotation);
	const f32 h = p.mySize;
	// Corner k = centre + R * a[k] * h + U * b[k] * h.
	const f32 a[4] = {s - c, s + c, -(s - c), -(s + c)};
	// Without rotation a is -1, 1, 1, -1 and b is 1, 1, -1, -1: top left, top right, bottom right,
	// bottom left, the same order as MakeCorners. The sprite is 2 h wide.
	const f32 b[4] = {s + c, c - s, -(s + c), -(c - s)};
	u32 color = p.myColor;
	if (t.mySmokeFlag)
	{
		const f32 alpha = std::clamp(p.myFadeIn * p.myLife, 0.0f, 1.0f);
		color = (color & 0x00FFFFFFu) | (u32(s32(f32(t.myFullAlpha) * alpha)) << 24);
	}
	const s32 frames = t.GetFrameCount();
	s32 frame = 0;
	if (frames > 0)
	{
		// The phase grows without limit and wraps here: 8 frames at phase 2.3 give 18 and frame 2.
		// A negative speed can make it negative, -0.3 giving -2, which is moved up to 6.
		frame = s32(f32(frames) * p.myAnimPhase) % frames;
		if (frame < 0)
			frame += frames;
	}
	const s16 sine = s16(32767.0f * s);
	const s16 cosine = s16(32767.0f * c);
	// The place follows from the particle's index, so chunks never write the same vertices and
	// need no lock. It also means that the pool must not be reordered after this.
	PL3D_DebrisVertex* out = &myVertices[size_t(anIndex) * 4];
	for (s32 k = 0; k < 4; ++k)
	{
		for (s32 i = 0; i < 3; ++i)
			out[k].myPosition[i] = centre[i] + right[i] * a[k] * h + up[i] * b[k] * h;
		out[k].myColor = color;
		// Without frames myCorners is empty and must not be indexed.
		out[k].myU = frames > 0 ? t.myCorners[size_t(frame) * 8 + size_t(k) * 2] : 0;
		out[k].myV = frames > 0 ? t.myCorners[size_t(frame) * 8 + size_t(k) * 2 + 1] : 0;
		out[k].mySin = sine;
		out[k].myCos = cosine;
	}
}

void PL3D_DebrisSimulator::BuildVertices(PL3D_DebrisSimulator* aSimulator, s32 aBegin, s32 anEnd)
{
	for (s32 i = aBegin; i < anEnd; ++i)
		aSimulator->PrivBuildSprite(i);
}

// --- The cycle and the thread ---

void PL3D_DebrisSimulator::RunParallel(Job aJob, s32 aCount)
{
	s32 begin = 0;
	for (s32 k = 0; k < CHUNK_COUNT; ++k)
	{
		// One more than the even share, so the chunks cover the count despite the rounding: 10
		// items in 4 chunks go 3, 3, 3, 1. With few items the last ranges are empty, which the
		// jobs accept.
		const s32 end = std::min(aCount, begin + aCount / CHUNK_COUNT + 1);
		const locChunk chunk = {this, aJob, begin, end};
		// Without a supervisor, or when posting fails, the range runs right here, so no work is
		// lost.
		if (!myTasks->GetSupervisor() || !myTasks->Post(&locRunChunk, chunk))
			aJob(this, begin, end);
		begin = end;
	}
	// Makes every stage a barrier: the next one may change what these jobs were reading.
	myTasks->Wait();
}

void PL3D_DebrisSimulator::RunCycle()
{
	// Must come first, as every later stage uses the forces, radii and emission scales set here.
	UpdateExplosions();
	RunParallel(&EmitCollapseDebris, s32(myChangedHouses.size()));
	// A changed house sheds its collapse debris once; kept in the list, it would do so in every
	// cycle.
	myChangedHouses.clear();
	EmitFrontSmoke();
	RunParallel(&EmitEdgeDebris, s32(myHouses.size()));
	RunParallel(&SimulateParticles, GetLiveCount());
	// Removing comes before grouping, and grouping before the vertices, because both move
	// particles to other indices. The live count is read afresh for the last stage.
	RemoveDeadParticles();
	GroupByTemplate();
	RunParallel(&BuildVertices, GetLiveCount());
	myCycleCount.fetch_add(1, std::memory_order_acq_rel);
}

void PL3D_DebrisSimulator::ThreadMain(QT_PooledThread* /*aThread*/, void* aSimulator)
{
	PL3D_DebrisSimulator& simulator = *static_cast<PL3D_DebrisSimulator*>(aSimulator);
	for (;;)
	{
		(void)simulator.myWork.Wait();
		// The flag is looked at only after a wake-up, so to end the thread it must be set first
		// and myWork signalled after.
		if (simulator.myQuitFlag.load(std::memory_order_acquire))
			break;
		simulator.RunCycle();
		simulator.myDrawable.Signal();
		simulator.myIdle.Signal();
	}
	// Signalled once more on the way out, so nobody is left waiting for a cycle that won't come.
	// myExited is last, because the thread doesn't touch the simulator after it.
	simulator.myDrawable.Signal();
	simulator.myIdle.Signal();
	simulator.myExited.Signal();
}
