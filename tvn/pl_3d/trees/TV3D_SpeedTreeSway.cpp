// The trees' sway waves and the units that bend them: the waves' list and
// fronts, the sources listed in the world's cells for one frame, and what a
// tree asks of a source (a wave's push, a unit's squash and push-over).
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeDamage.h"
#include "TV3D_SpeedTreeEffects.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SwayWave.h"

#include "QI_Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	f32 locNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	// aVector normalised times aScale into anOut; zero for a zero vector.
	void locScaledNormal(const f32 (&aVector)[3], f32 aScale, f32 (&anOut)[3])
	{
		const f32 length = std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
		for (s32 k = 0; k < 3; ++k)
			anOut[k] = length > 0.0f ? aVector[k] / length * aScale : 0.0f;
	}
}

// Stores a heap copy that mySwayWaves owns and UpdateSwayWaves later deletes. For KIND_WAVE the
// caller's myRadius is taken as the final size: it moves to myFullRadius and the current radius
// starts at 0.
void TV3D_SpeedTree::AddSwayWave(const TV3D_SwayWave& aWave)
{
	TV3D_SwayWave* wave = new TV3D_SwayWave(aWave);
	wave->myStartTime = locNow();
	if (wave->myKind == TV3D_SwayWave::KIND_WAVE)
	{
		wave->myFullRadius = aWave.myRadius;
		wave->myRadius = 0.0f;
		// Written as a negated >= so that a NaN also becomes 0.1. The expansion time is a divisor
		// in UpdateSwayWaves.
		if (!(wave->myExpansionTime >= 0.1f))
			wave->myExpansionTime = 0.1f;
	}
	// The list refused the pointer, so nothing else would free the copy.
	if (!mySwayWaves.Add(wave))
		delete wave;
}

void TV3D_SpeedTree::UpdateSwayWaves()
{
	const f32 now = locNow();
	// Counting down keeps the indices still to be visited valid when an entry is removed.
	for (s32 i = mySwayWaves.Count() - 1; i >= 0; --i)
	{
		TV3D_SwayWave* wave = mySwayWaves[i];
		const f32 age = now - wave->myStartTime;
		// A duration of -1 marks a wave that does not expire. An expired one is dropped before it
		// can be listed in the cells again.
		if (wave->myDuration != -1.0f && wave->myDuration < age)
		{
			delete wave;
			(void)mySwayWaves.RemoveCyclic(wave);
			continue;
		}
		// Grows linearly, then holds: full radius 20 and expansion time 2 give 5 at age 0.5 and 20
		// from age 2 on. It must be set before RegisterInCells, which sizes its square by
		// myRadius.
		wave->myRadius = wave->myFullRadius * std::min(1.0f, age / wave->myExpansionTime);
		RegisterInCells(*wave, 0);
	}
}

// Works in x and z only, so height plays no part in which cells are chosen. A radius of 10 reaches
// 11 to each side. The cells get the source's address, not a copy.
void TV3D_SpeedTree::RegisterInCells(TV3D_SpeedTreeSource& aSource, s32 aList)
{
	const f32 b = 1.1f * aSource.myRadius;
	TV3D_SpeedTreeAddToCells(aSource.myPosition[0] - b, aSource.myPosition[2] - b, aSource.myPosition[0] + b,
		aSource.myPosition[2] + b, aList, &aSource);
}

void TV3D_SpeedTree::RegisterUnits()
{
	// Last frame's records give the units' previous places.
	const s32 capacity = TV3D_SpeedTreeUnitCount();
	// A copy is needed because myUnits is resized and refilled just below.
	std::vector<TV3D_SpeedTreeUnit> previous(myUnits.begin(), myUnits.end());
	(void)myUnits.SetSize(capacity);
	// The test for zero keeps &myUnits[0] from being taken on an empty array.
	const s32 count = capacity > 0
		? TV3D_SpeedTreeCollectUnits(&myUnits[0], capacity, previous.data(), s32(previous.size()))
		: 0;
	(void)myUnits.SetSize(count);
	// Addresses of elements go to the cells, so this must follow the last SetSize.
	for (TV3D_SpeedTreeUnit& unit : myUnits)
		RegisterInCells(unit, 1);
}

// Gives the push of a wave's front as it passes the tree, and restarts the tree's impulse while
// the push lasts. Outside that short time the result is zero and the tree is left unchanged.
void TV3D_SpeedTree::GetWaveWind(const TV3D_SwayWave& aWave, TV3D_SpeedTreeObject& aTree, f32 (&aPushOut)[3]) const
{
	aPushOut[0] = aPushOut[1] = aPushOut[2] = 0.0f;
	const f32 offset[3] = {aTree.myPosition[0] - aWave.myPosition[0], aTree.myPosition[1] - aWave.myPosition[1],
		aTree.myPosition[2] - aWave.myPosition[2]};
	const f32 d = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
	// 1.
	if (d > aWave.myRadius)
		return;
	// 2.
	const f32 share = aWave.myFullRadius > 0.0f ? std::min(d / aWave.myFullRadius, 1.0f) : 0.0f;
	// 3.
	const f32 now = locNow();
	// The front needs longer to reach distant trees. With full radius 20, expansion time 2 and a
	// tree at distance 10, share is 0.5 and the front arrives 1 second after the start.
	const f32 passed = now - (aWave.myStartTime + aWave.myExpansionTime * share);
	const f32 length = std::min((aTree.myRandomPhase * 0.2f + 1.5f) * aWave.myExpansionTime, 0.2f);
	// 4.
	if (passed < 0.0f || passed >= length)
		return;
	// The push climbs from 0 to its peak within length and then stops. In the case above, 0.1
	// seconds after arrival with length 0.2, it is 0.5 x 0.75 = 0.375 of the strength.
	const f32 magnitude = (passed / length) * (1.0f - share * share) * aWave.myStrength;
	aTree.myImpulseStartTime = now;
	aTree.myImpulseActiveFlag = false;
	// One and a half times what remains of the wave after the push: duration 5 gives (5 - 1.2) x
	// 1.5 = 5.7. An endless wave (-1) comes out negative and falls back to 1. The tree's duration
	// is only ever raised here, so a longer one stays.
	const f32 k = (aWave.myDuration - (aWave.myExpansionTime * share + length)) * 1.5f;
	const f32 lasting = k > 0.0f ? k : 1.0f;
	if (aTree.myImpulseDuration < lasting)
		aTree.myImpulseDuration = lasting;
	// 5.
	const f32 direction[3] = {offset[0], offset[1] * 0.25f, offset[2]};
	// Height is cut to a quarter before normalising, which flattens the direction but leaves the
	// length equal to magnitude.
	locScaledNormal(direction, magnitude, aPushOut);
}

// Unlike GetWaveWind this works for any point, changes no tree, and starts at full force when the
// front arrives.
void TV3D_SpeedTree::GetWaveForce(const f32 (&aPoint)[3], const TV3D_SwayWave& aWave, f32 (&aForceOut)[3]) const
{
	aForceOut[0] = aForceOut[1] = aForceOut[2] = 0.0f;
	const f32 offset[3] = {aPoint[0] - aWave.myPosition[0], aPoint[1] - aWave.myPosition[1], aPoint[2] - aWave.myPosition[2]};
	// 1.
	const f32 m = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
	if (m > aWave.myRadius)
		return;
	// 2.
	const f32 l = std::sqrt(offset[0] * offset[0] + 16.0f * offset[1] * offset[1] + offset[2] * offset[2]);
	// l counts height four times, so the force fades sooner above or below the wave's centre than
	// beside it. The reach test above uses the plain distance m.
	const f32 r = aWave.myFullRadius > 0.0f ? std::min(l / aWave.myFullRadius, 1.0f) : 0.0f;
	// 3.
	const f32 t = aWave.myFullRadius > 0.0f ? aWave.myExpansionTime * m / aWave.myFullRadius : 0.0f;
	const f32 v = locNow() - (aWave.myStartTime + t);
	// 4. (A wave whose front arrives as it ends pushes nothing.)
	const f32 rest = aWave.myDuration - t;
	if (v < 0.0f || rest == 0.0f)
		return;
	// Falls linearly to zero over half the time left after arrival: with rest 4, one second after
	// the front the first factor is 0.5, and from two seconds on it is 0.
	const f32 w = std::max(0.0f, 1.0f - 2.0f * v / rest) * (1.0f - r * r) * aWave.myStrength;
	// 5.
	const f32 direction[3] = {offset[0], offset[1] * 0.15f, offset[2]};
	locScaledNormal(direction, w * 0.4f, aForceOut);
}

// Returns the eighth power of distance over radius: 0 at the unit's centre, about 0.004 at half
// the radius, 0.43 at 0.9 and 1 at the edge. It isn't clamped, so beyond the radius it exceeds 1.
// Units that don't bend trees give 1.
f32 TV3D_SpeedTree::GetSquashFactor(const TV3D_SpeedTreeObject& aTree, const TV3D_SpeedTreeUnit& aUnit)
{
	if (aUnit.myKind != TV3D_SpeedTreeUnit::KIND_BENDS_TREES)
		return 1.0f;
	const f32 dx = aTree.myPosition[0] - aUnit.myPosition[0];
	const f32 dy = aTree.myPosition[1] - aUnit.myPosition[1];
	const f32 dz = aTree.myPosition[2] - aUnit.myPosition[2];
	const f32 ratio = aUnit.myRadius > 0.0f ? std::sqrt(dx * dx + dy * dy + dz * dz) / aUnit.myRadius : 1.0f;
	// Only a NaN fails this test, since the ratio can't be negative.
	if (!(ratio >= 0.0f))
		return 0.0f;
	const f32 r2 = ratio * ratio;
	const f32 r4 = r2 * r2;
	return r4 * r4;
}

// Returns true only when this call started the fall. A tree with a fall motion is refused, so a
// unit standing on it for many frames starts it once.
bool TV3D_SpeedTree::TryPushOver(TV3D_SpeedTreeObject& aTree, const TV3D_SpeedTreeUnit& aUnit)
{
	// 1.
	if (aTree.HasFallMotion() || aUnit.myKind != TV3D_SpeedTreeUnit::KIND_BENDS_TREES)
		return false;
	// 2.
	const f32 dx = aTree.myPosition[0] - aUnit.myPosition[0];
	const f32 dy = aTree.myPosition[1] - aUnit.myPosition[1];
	const f32 dz = aTree.myPosition[2] - aUnit.myPosition[2];
	// The negated form also refuses a NaN distance, and a radius of 0 reaches no tree.
	if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < aUnit.myRadius))
		return false;
	// 3. (The fade waits for the main thread: this runs in the trees'
	// frame.)
	QueueFade(aTree, TV3D_SpeedTreeObject::SLOTS_ALL);
	aTree.myFallDuration = AnimationDuration(aTree, 2.5f);
	aTree.myFallStartTime = locNow();
	aTree.StartFallFrom(aUnit.myPosition, false);
	return true;
}

// Keeps the pointer without taking ownership; null switches the wind source off in the trees
// listed now.
void TV3D_SpeedTree::SetWindSystem(const TV3D_WindSystem* aSystem)
{
	myWindSystem = aSystem;
	for (TV3D_SpeedTreeForest* forest : myForests)
		for (TV3D_SpeedTreeObject* tree : forest->myTrees)
			if (tree)
				tree->myWindSource = aSystem ? 1 : 0;
}

// Position and direction are copied, but the tree is held by address and must live until
// SpawnPending has run.
void TV3D_SpeedTree::QueueSpawn(TV3D_SpeedTreeObject& aTree, s32 aSlot, const char* aModel, const f32 (&aPosition)[3],
	const f32 (&aDirection)[3], f32 aSeconds)
{
	PendingSpawn spawn{&aTree, aSlot, aModel, {aPosition[0], aPosition[1], aPosition[2]},
		{aDirection[0], aDirection[1], aDirection[2]}, aSeconds};
	myPendingSpawns.push_back(spawn);
}

void TV3D_SpeedTree::QueueFade(TV3D_SpeedTreeObject& aTree, u32 aMask)
{
	myPendingFades.emplace_back(&aTree, aMask);
}

// Fades run before spawns, so a mask queued earlier can't hit a model created in the loop below.
void TV3D_SpeedTree::SpawnPending()
{
	for (const auto& [tree, mask] : myPendingFades)
		(void)tree->FadeDamageModels(mask);
	myPendingFades.clear();
	for (const PendingSpawn& spawn : myPendingSpawns)
	{
		TV3D_SpeedTreeObject& tree = *spawn.myTree;
		TV3D_SpeedTreeDamage& damage = tree.GetDamage();
		// An occupied slot drops the request, so of two requests for one slot the first that
		// yields a model wins.
		PL3D_Rep* model = damage.mySlots[spawn.mySlot] ? nullptr : TV3D_SpeedTreeSpawnModel(spawn.myModel, spawn.myPosition, spawn.myDirection);
		if (!model)
		{
			// Reached with an empty slot only when the spawn itself gave no model; the bird flag
			// is then set on the tree.
			if (spawn.mySlot == TV3D_SpeedTreeDamage::SLOT_BIRDS && !damage.mySlots[spawn.mySlot])
				tree.myFlags |= TV3D_SpeedTreeObject::FLAG_BIRD_READY;
			continue;
		}
		TV3D_SpeedTreeFadeOutModel(*model, spawn.mySeconds);
		// Must be tested before the slot is filled, so that the tree joins the effect list with
		// its first model only.
		if (damage.IsEmpty())
			AddEffectTree(&tree);
		damage.mySlots[spawn.mySlot] = model;
	}
	myPendingSpawns.clear();
}
