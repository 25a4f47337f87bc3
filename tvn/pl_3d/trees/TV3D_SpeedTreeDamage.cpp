// The trees' damage: explosions, the game's states replayed, craters that
// leave trees floating, the fire's fade as the burn, the effect models'
// slots, and the falls.
#include "TV3D_SpeedTreeDamage.h"

#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeCells.h"
#include "TV3D_SpeedTreeCraterList.h"
#include "TV3D_SpeedTreeEffects.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "PLCO_MapOverlay.h"
#include "QC_Quaternion.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr u32 locBit(s32 aBit) { return 1u << aBit; }

	// Destroy, knock, burn and push over below these multiples of the
	// explosion's size, by the explosion's type.
	constexpr f32 locResponse[3][4] = {
		{0.333f, 0.667f, 1.0f, 0.0f},
		{1.0f, 0.0f, 0.0f, 3.0f},
		{0.0f, 0.0f, 1.0f, 0.0f},
	};
	// The blast front's speed (units a second).
	constexpr f32 locBlastSpeed = 55.0f;
	constexpr f32 locDegreesPerRadian = 57.2957795f;

	f32 locNow()
	{
		return QI_Time::ourCurrentTime.load();
	}

	f32 locBoxHeight(const TV3D_SpeedTreeObject& aTree)
	{
		return aTree.GetHeight(false);
	}

	void locMarkFallen(TV3D_SpeedTreeObject& aTree)
	{
		TV3D_SpeedTreeTemplateData* shared = aTree.GetTemplate();
		TV3D_SpeedTreeForest* forest = shared ? shared->myOwnerForest : nullptr;
		// The tree's index also addresses its state in the owner forest, so it is checked against
		// that array; a tree without an owner forest is left unmarked.
		if (forest && aTree.myIndex >= 0 && aTree.myIndex < forest->myTreeStates.Count())
			forest->myTreeStates[aTree.myIndex] |= TV3D_SpeedTreeForest::STATE_FALLEN;
	}

	// Puts a spawned model into a slot, the tree listed with the effect
	// trees when it had none; fades it out over aSeconds.
	void locPutInSlot(TV3D_SpeedTree& aManager, TV3D_SpeedTreeObject& aTree, s32 aSlot, PL3D_Rep* aModel, f32 aSeconds)
	{
		TV3D_SpeedTreeDamage& damage = aTree.GetDamage();
		// This test has to come before the slot is filled. UpdateBurning and OnModelRemoved walk
		// only the list of effect trees, so an unlisted tree would keep a stale model pointer.
		if (damage.IsEmpty())
			aManager.AddEffectTree(&aTree);
		damage.mySlots[aSlot] = aModel;
		TV3D_SpeedTreeFadeOutModel(*aModel, aSeconds);
	}

	f32 locLength(const f32 (&aVector)[3])
	{
		return std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
	}
}

// ---------------------------------------------------------------------------
// The fall motion

bool TV3D_SpeedTreeFall::Evaluate(f32 aTime, QC_Matrix44& anOut) const
{
	// Written as a negated comparison so that a time that is not a number also ends the fall. The
	// stored matrix is returned as it is, without blending, and true tells that the fall is over.
	if (!(aTime < myDuration))
	{
		anOut = myFallen;
		return true;
	}
	// A negative time counts as 0 and holds the tree upright. For a duration of 2, time 0.5 gives
	// t = 0.25.
	const f32 t = myDuration > 0.0f ? std::max(aTime, 0.0f) / myDuration : 1.0f;
	const QC_Quaternion upright = QC_Quaternion::FromMatrix(QC_Matrix44());
	const QC_Quaternion lying = QC_Quaternion::FromMatrix(myFallen);
	QC_Quaternion::ToMatrix(QC_Quaternion::Nlerp(upright, lying, f64(t)), anOut);
	// The result is a pure rotation; the tree's position has to come from elsewhere.
	for (s32 k = 0; k < 3; ++k)
		anOut.m[3][k] = 0.0f;
	return false;
}

// ---------------------------------------------------------------------------
// The tree's falls and effect models

void TV3D_SpeedTreeObject::StartFall(f32 aHeading, bool aGroundFlag)
{
	// Turns a heading into the matrix of the lying tree and starts a motion towards it. The
	// direction is built in world space, optionally tilted to the ground, turned into the tree's
	// own frame and then made the up row of the matrix. Heading 0 falls along +z, a quarter turn
	// along +x.
	const f32 h = GetHeight(true);
	// 1.
	f32 d[3] = {std::sin(aHeading), 0.0f, std::cos(aHeading)};
	if (aGroundFlag)
	{
		const f32 gx = myPosition[0] + d[0] * h * 0.5f;
		const f32 gz = myPosition[2] + d[2] * h * 0.5f;
		// The ground is sampled half the tree's height away, and the trunk is aimed at that point.
		// With h = 10, heading 0 and ground 1 below the foot, the direction is (0, -1, 5) / 5.1.
		// Heights of 0 or less, or not a number, count as 0.
		f32 gy = TV3D_SpeedTreeGroundHeight(gx, gz);
		if (!(gy > 0.0f))
			gy = 0.0f;
		f32 toward[3] = {gx - myPosition[0], gy - myPosition[1], gz - myPosition[2]};
		const f32 length = locLength(toward);
		if (length > 0.0f)
			for (s32 k = 0; k < 3; ++k)
				d[k] = toward[k] / length;
		else
		{
			d[0] = d[1] = 0.0f;
			d[2] = 1.0f;
		}
	}
	// Where the push-over model lies: half the tree's height along the fall.
	TV3D_SpeedTreeDamage& damage = GetDamage();
	// Only x and z are stepped through; the height is the foot's. This must happen before the next
	// step, which turns d out of world space.
	for (s32 k = 0; k < 3; k += 2)
		damage.myTarget[k] = myPosition[k] + d[k] * h * 0.5f;
	damage.myTarget[1] = myPosition[1];
	// 2. Into the tree's own frame (the base rows carry the size factor:
	// the direction is made unit length again).
	if (myHeading != 0.0f)
	{
		// The dot products with the base rows multiply by the transposed matrix, which undoes the
		// rotation without a full inverse.
		f32 local[3];
		for (s32 j = 0; j < 3; ++j)
			local[j] = d[0] * myBaseMatrix.m[j][0] + d[1] * myBaseMatrix.m[j][1] + d[2] * myBaseMatrix.m[j][2];
		const f32 length = locLength(local);
		if (length > 0.0f)
			for (s32 k = 0; k < 3; ++k)
				d[k] = local[k] / length;
	}
	// 3. The up axis along d; the side row across it, the third their
	// cross product (for a level fall (0, c, 0)).
	const f32 c = d[2] > 0.0f ? -1.0f : 1.0f;
	// The sign c makes side[0] equal to |d[2]|, so the side row never points towards -x and the
	// tree tips without a half turn about its trunk. For d = (0, 0, 1), c is -1, the side (1, 0,
	// 0) and the third row (0, -1, 0).
	f32 side[3] = {-c * d[2], 0.0f, c * d[0]};
	const f32 sideLength = locLength(side);
	QC_Matrix44 fallen;
	// A vertical direction has no side axis; the matrix then stays as constructed.
	if (sideLength > 0.0f)
	{
		for (f32& v : side)
			v /= sideLength;
		const f32 third[3] = {side[1] * d[2] - side[2] * d[1], side[2] * d[0] - side[0] * d[2], side[0] * d[1] - side[1] * d[0]};
		for (s32 k = 0; k < 3; ++k)
		{
			fallen.m[0][k] = side[k];
			fallen.m[1][k] = d[k];
			fallen.m[2][k] = third[k];
		}
	}
	// 4.
	delete myFallMotion;
	// A new fall replaces a running one. The duration is copied here, so callers must set
	// myFallDuration before they start the fall.
	myFallMotion = new TV3D_SpeedTreeFall();
	myFallMotion->myFallen = fallen;
	myFallMotion->myDuration = myFallDuration;
	myMatrixStaleFlag = true;
}

// The tree falls away from the source; directly above or below it the heading is 0. A source at
// the origin and a tree at x = 3, z = 4 give atan2(0.6, 0.8), about 36.87 degrees. The stored
// heading is cut to 36, while the fall itself uses the exact angle.
void TV3D_SpeedTreeObject::StartFallFrom(const f32 (&aSource)[3], bool aGroundFlag)
{
	const f32 dx = myPosition[0] - aSource[0];
	const f32 dz = myPosition[2] - aSource[2];
	const f32 l = std::sqrt(dx * dx + dz * dz);
	const f32 heading = l > 0.0f ? std::atan2(dx / l, dz / l) : std::atan2(0.0f, 1.0f);
	myFallHeading = s16(s32(heading * locDegreesPerRadian));
	StartFall(heading, aGroundFlag);
}

// The damage record is created on first use. The methods below that only inspect it test myDamage
// instead, so that asking does not allocate one.
TV3D_SpeedTreeDamage& TV3D_SpeedTreeObject::GetDamage()
{
	if (!myDamage)
		myDamage = new TV3D_SpeedTreeDamage();
	return *myDamage;
}

namespace
{
	// The slots a fade mask selects: bit 3 slot 0, bit 4 slot 1, bit 2 slot
	// 2, bit 8 slot 3.
	constexpr u32 locSlotBits[TV3D_SpeedTreeDamage::SLOT_COUNT] = {1u << 3, 1u << 4, 1u << 2, 1u << 8};
}

// Returns whether a selected slot held a model. The slots stay filled while the models fade;
// RemoveDamageModel empties them.
bool TV3D_SpeedTreeObject::FadeDamageModels(u32 aMask)
{
	bool anyFlag = false;
	if (!myDamage)
		return false;
	for (s32 slot = 0; slot < TV3D_SpeedTreeDamage::SLOT_COUNT; ++slot)
		if ((aMask & locSlotBits[slot]) && myDamage->mySlots[slot])
		{
			TV3D_SpeedTreeFadeOutModel(*myDamage->mySlots[slot], 0.5f);
			anyFlag = true;
		}
	return anyFlag;
}

bool TV3D_SpeedTreeObject::HasDamageModel(u32 aMask) const
{
	if (!myDamage)
		return false;
	for (s32 slot = 0; slot < TV3D_SpeedTreeDamage::SLOT_COUNT; ++slot)
		if ((aMask & locSlotBits[slot]) && myDamage->mySlots[slot])
			return true;
	return false;
}

// Forgets the model without deleting it. Emptying the birds' slot also sets FLAG_BIRD_READY again.
bool TV3D_SpeedTreeObject::RemoveDamageModel(const PL3D_Rep* aModel)
{
	if (!myDamage || !aModel)
		return false;
	bool foundFlag = false;
	for (s32 slot = 0; slot < TV3D_SpeedTreeDamage::SLOT_COUNT; ++slot)
		if (myDamage->mySlots[slot] == aModel)
		{
			myDamage->mySlots[slot] = nullptr;
			if (slot == TV3D_SpeedTreeDamage::SLOT_BIRDS)
				myFlags |= FLAG_BIRD_READY;
			foundFlag = true;
		}
	return foundFlag;
}

void TV3D_SpeedTreeObject::DeleteDamageModels()
{
	if (!myDamage)
		return;
	for (PL3D_Rep*& model : myDamage->mySlots)
	{
		// The slot is emptied first, so it never points at a model that is being deleted.
		PL3D_Rep* gone = model;
		model = nullptr;
		TV3D_SpeedTreeDeleteModel(gone);
	}
}

// ---------------------------------------------------------------------------
// The manager's damage

f32 TV3D_SpeedTree::AnimationDuration(const TV3D_SpeedTreeObject& aTree, f32 aFactor)
{
	// Taller trees take longer, within 0.2 to 5 seconds. Height 20 at size 1 gives 1.2 * 3 = 3.6
	// for a knocked tree and 1.2 * 0.667 = 0.8 for a pushed one; height 100 knocked would be 6 and
	// is held at 5.
	const f32 h = locBoxHeight(aTree);
	return std::clamp((h * aTree.mySizeFactor * 0.01f + 1.0f) * aFactor, 0.2f, 5.0f);
}

void TV3D_SpeedTree::AddEffectTree(TV3D_SpeedTreeObject* aTree)
{
	if (aTree)
		(void)myEffectTrees.AddUnique(aTree);
}

// Refills the shared scratch list that locForTreesNear reads, so the two calls belong together,
// with no other collection in between.
void TV3D_SpeedTree::PrivCollectCells(const f32 (&aCentre)[3], f32 aReach)
{
	(void)myCellScratch.SetSize(0);
	PL3D_WorldCell* first = TV3D_SpeedTreeCellAt(aCentre[0], aCentre[2]);
	if (first)
		(void)myCellScratch.Add(first);
	// A lattice one cell apart over the square, its far edges included (a
	// walk that stopped short of them would miss the cells the square only
	// reaches with its last part).
	const f32 step = myCellSize > 0.0f ? myCellSize : 50.0f;
	const f32 minX = aCentre[0] - aReach, maxX = aCentre[0] + aReach;
	const f32 minZ = aCentre[2] - aReach, maxZ = aCentre[2] + aReach;
	// The loops below end only when they reach the far edge, which an infinite bound or one that
	// is not a number would prevent. The centre's cell stays collected.
	if (!std::isfinite(minX) || !std::isfinite(minZ) || !std::isfinite(maxX) || !std::isfinite(maxZ))
		return;
	// With centre 100, reach 60 and step 50 the samples are 40, 90, 140 and 160: min() pins the
	// last one to the edge. A reach of 0 takes a single sample. Neighbouring samples can share a
	// cell, hence AddUnique.
	for (f32 x = minX;; x = std::min(x + step, maxX))
	{
		for (f32 z = minZ;; z = std::min(z + step, maxZ))
		{
			if (PL3D_WorldCell* cell = TV3D_SpeedTreeCellAt(x, z))
				(void)myCellScratch.AddUnique(cell);
			if (z >= maxZ)
				break;
		}
		if (x >= maxX)
			break;
	}
}

namespace
{
	// Calls aVisit for every tree of the manager's scratch cells; without a
	// world (no cells) for every tree of every forest.
	template <typename Visit>
	void locForTreesNear(TV3D_SpeedTree& aManager, Visit&& aVisit)
	{
		// An empty list alone is not enough for the fallback: where the world has cells, it means
		// that no cell was reached.
		if (aManager.myCellScratch.Count() == 0 && !TV3D_SpeedTreeHasWorldCells())
		{
			for (TV3D_SpeedTreeForest* forest : aManager.myForests)
				for (TV3D_SpeedTreeObject* tree : forest->myTrees)
					if (tree)
						aVisit(*tree);
			return;
		}
		for (PL3D_WorldCell* cell : aManager.myCellScratch)
		{
			const QC_GrowingArray<void*>* trees = TV3D_SpeedTreeCellList(cell, 2);
			if (!trees)
				continue;
			for (void* entry : *trees)
				if (entry)
					aVisit(*static_cast<TV3D_SpeedTreeObject*>(entry));
		}
	}
}

// The response depends on the distance divided by the size. A type 0 blast of size 30 destroys
// below 9.99 units, knocks below 20.01 and burns below 30. Only one response is applied to a tree.
void TV3D_SpeedTree::ApplyExplosion(const f32 (&aPosition)[3], f32 aSize)
{
	// 1.
	if (!(aSize >= 1.0f) || !std::isfinite(aSize) || !std::isfinite(aPosition[0]) || !std::isfinite(aPosition[1])
		|| !std::isfinite(aPosition[2]))
		return;
	// The fraction of the size carries the type: 40.1 is type 1, 40.2 type 2, anything else type
	// 0. The tolerance is needed because a float does not hold these fractions exactly.
	const f32 fraction = aSize - std::floor(aSize);
	const s32 type = std::fabs(fraction - 0.1f) < 0.01f ? 1 : std::fabs(fraction - 0.2f) < 0.01f ? 2 : 0;
	const f32(&row)[4] = locResponse[type];
	const f32 largest = std::max({row[0], row[1], row[2], row[3]});
	// 2.
	PrivCollectCells(aPosition, largest * aSize);
	const f32 now = locNow();
	s32 explodeModels = 0;
	s32 fires = 0;
	locForTreesNear(*this, [&](TV3D_SpeedTreeObject& aTree) {
		// 3. A tree the game counts as changed stays as it is.
		// The game's flag word decides (the tree's own when it has none);
		// every change goes to both.
		const u32 flags = aTree.GetDamageFlags();
		// Bits 2 and 3 allow destruction and burning further down; a tree with neither is left
		// alone altogether.
		if ((flags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK) || !(flags & (locBit(2) | locBit(3))))
			return;
		// GetDamageFlags may return the tree's own word. Clearing and setting the same bits twice
		// gives the same result, so that case needs no test.
		auto change = [&aTree](u32 aCleared, u32 aSet) {
			aTree.myFlags = (aTree.myFlags & ~aCleared) | aSet;
			u32& game = aTree.GetDamageFlags();
			game = (game & ~aCleared) | aSet;
		};
		f32 offset[3];
		for (s32 k = 0; k < 3; ++k)
			offset[k] = aTree.myPosition[k] - aPosition[k];
		const f32 d = locLength(offset);
		const f32 q = d / aSize;
		if (q >= largest)
			return;
		// The blast front needs time to arrive: a tree 110 units away starts to fall after 2
		// seconds. Destruction and fire do not wait.
		const f32 delay = d / locBlastSpeed;
		const TV3D_SpeedTreeTemplateData* shared = aTree.GetTemplate();
		// 4. Destroyed.
		if ((q < row[0] && (flags & locBit(2))) || (flags & locBit(1)))
		{
			// Bit 1 leads here at any distance within the largest reach, even outside the destroy
			// ring.
			aTree.myFade = 0.0f;
			if (type == 0 && shared && !shared->myExplodeModel.IsEmpty())
			{
				const f32 facing[3] = {0.0f, 0.0f, 1.0f};
				if (PL3D_Rep* model = TV3D_SpeedTreeSpawnModel(shared->myExplodeModel.GetText(), aTree.myPosition, facing))
				{
					// The count runs per explosion: the first five models keep their shadows, the
					// sixth and later ones cast none.
					if (++explodeModels >= 6)
						TV3D_SpeedTreeModelCastsNoShadow(*model);
					locPutInSlot(*this, aTree, TV3D_SpeedTreeDamage::SLOT_DEBRIS, model, 3.0f);
				}
			}
			(void)aTree.FadeDamageModels(locBit(3) | locBit(4) | locBit(8));
			change(locBit(2) | locBit(3) | locBit(4) | locBit(8) | locBit(9), TV3D_SpeedTreeObject::FLAG_DESTROYED);
		}
		// 5. Knocked.
		else if (q < row[1])
		{
			// The ring is already chosen here: a tree that fails this test is not passed on to
			// burning or pushing over.
			if ((flags & locBit(4)) && !(flags & (locBit(11) | locBit(12))))
			{
				aTree.myFallDuration = AnimationDuration(aTree, 3.0f);
				aTree.myFallStartTime = now + delay;
				aTree.StartFallFrom(aPosition, false);
				(void)aTree.FadeDamageModels(TV3D_SpeedTreeObject::SLOTS_ALL);
				change(locBit(3) | locBit(8) | locBit(9), locBit(11) | TV3D_SpeedTreeObject::FLAG_KNOCKED);
			}
		}
		// 6. Burnt.
		else if (q < row[2])
		{
			if ((flags & locBit(3)) && !(flags & locBit(11)))
			{
				if (shared && !shared->myBurnModel.IsEmpty())
				{
					// The fire sits at three quarters of the tree's height, so 9 units above the
					// foot of a tree 12 high.
					const f32 at[3] = {aTree.myWorldMatrix.m[3][0],
						aTree.myWorldMatrix.m[3][1] + 0.75f * aTree.GetHeight(true), aTree.myWorldMatrix.m[3][2]};
					const f32 facing[3] = {0.0f, 0.0f, 1.0f};
					if (PL3D_Rep* model = TV3D_SpeedTreeSpawnModel(shared->myBurnModel.GetText(), at, facing))
					{
						if (++fires >= 41)
							TV3D_SpeedTreeModelCastsNoShadow(*model);
						locPutInSlot(*this, aTree, TV3D_SpeedTreeDamage::SLOT_FIRE, model, 5.0f);
						aTree.GetDamage().myBurnStartTime = now;
					}
				}
				change(locBit(3) | locBit(8) | locBit(12), TV3D_SpeedTreeObject::FLAG_BURNT);
			}
		}
		// 7. Pushed over.
		else if (q < row[3] && (flags & locBit(9)))
		{
			// The duration comes first because StartFall copies it. Unlike a knocked tree, which
			// falls level, this one is laid onto the ground.
			aTree.myFallDuration = AnimationDuration(aTree, 0.667f);
			aTree.myFallStartTime = now + delay;
			aTree.StartFallFrom(aPosition, true);
			change(locBit(4) | locBit(8) | locBit(9), locBit(10) | TV3D_SpeedTreeObject::FLAG_PUSHED_OVER);
			locMarkFallen(aTree);
			(void)aTree.FadeDamageModels(TV3D_SpeedTreeObject::SLOTS_ALL);
		}
	});
}

// Brings a tree straight to the end of its damage, without effect models or blast delay. False
// means that the forest or tree index is out of range; an empty tree entry or flags without a
// damage state return true. The states are tested one by one, so burnt and pushed over can
// combine.
bool TV3D_SpeedTree::ApplyTreeState(u16 aForest, TV3D_SpeedTree& aManager, u32 aFlags, u16 aTree, s16 aHeadingDegrees)
{
	// 1.
	if (aForest >= aManager.myForests.Count() || !aManager.myForests[aForest])
		return false;
	TV3D_SpeedTreeForest& forest = *aManager.myForests[aForest];
	if (aTree >= forest.GetTreeCount())
		return false;
	TV3D_SpeedTreeObject* tree = forest.GetTree(aTree);
	if (!tree || !(aFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK))
		return true;
	// 2. The ground-shadow choice made when loading finished (bits 0 and 7)
	// is no damage: the tree keeps it, as a tree damaged live does.
	const u32 shadowFlags = tree->myFlags & (TV3D_SpeedTreeObject::FLAG_NO_GROUND_SHADOW | TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW);
	// The replay starts from a reset tree, so that earlier damage does not mix with the given
	// state.
	tree->Reset();
	tree->myFlags = (tree->myFlags & ~(TV3D_SpeedTreeObject::FLAG_NO_GROUND_SHADOW | TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW)) | shadowFlags;
	auto change = [tree](u32 aCleared, u32 aSet) {
		tree->myFlags = (tree->myFlags & ~aCleared) | aSet;
		u32& game = tree->GetDamageFlags();
		game = (game & ~aCleared) | aSet;
	};
	// 3.
	if (aFlags & TV3D_SpeedTreeObject::FLAG_DESTROYED)
	{
		tree->myFade = 0.0f;
		change(locBit(2) | locBit(3) | locBit(4) | locBit(8) | locBit(9), TV3D_SpeedTreeObject::FLAG_DESTROYED);
	}
	// 4.
	if (aFlags & TV3D_SpeedTreeObject::FLAG_BURNT)
	{
		change(locBit(3) | locBit(8) | locBit(12), TV3D_SpeedTreeObject::FLAG_BURNT);
		// No fire model will raise the burn here, so it is set to its full value at once.
		tree->SetBurnState(1.0f);
	}
	// 5. A knocked tree has fallen and faded away, as it ends live.
	if (aFlags & TV3D_SpeedTreeObject::FLAG_KNOCKED)
	{
		// Bit 11, which a live knock sets, is cleared here, and no fall is started.
		change(locBit(3) | locBit(4) | locBit(8) | locBit(9) | locBit(11), TV3D_SpeedTreeObject::FLAG_KNOCKED);
		tree->myFade = 0.0f;
	}
	// 6.
	if (aFlags & TV3D_SpeedTreeObject::FLAG_PUSHED_OVER)
	{
		change(locBit(4) | locBit(8) | locBit(9), locBit(10) | TV3D_SpeedTreeObject::FLAG_PUSHED_OVER);
		locMarkFallen(*tree);
		tree->myFallDuration = AnimationDuration(*tree, 0.667f);
		// The start lies 99 percent of the duration in the past. A fall of 0.8 seconds has 0.008
		// left, so the tree settles through the normal motion almost at once.
		tree->myFallStartTime = locNow() - tree->myFallDuration * 0.99f;
		tree->myFallHeading = aHeadingDegrees;
		tree->StartFall(f32(aHeadingDegrees) * 0.017453292f, true);
	}
	return true;
}

void TV3D_SpeedTree::AddCrater(PLCO_MapOverlay& aMark)
{
	// 1.
	if (aMark.myNegligibleFlag)
		return;
	// 2.
	const f32 centre[3] = {f32((aMark.myFirstColumn + aMark.myWidth / 2) * 3), 0.0f,
		f32((aMark.myFirstRow + aMark.myHeight / 2) * 3)};
	// Grid steps are 3 units and the halves are whole numbers: first column 10 and width 9 give a
	// centre x of (10 + 4) * 3 = 42 and a radius of 12.
	const f32 r = f32((aMark.myWidth / 2) * 3);
	// 3.
	PrivCollectCells(centre, r);
	// 4.
	TV3D_SpeedTreeCraterList* list = nullptr;
	locForTreesNear(*this, [&](TV3D_SpeedTreeObject& aTree) {
		const TV3D_SpeedTreeTemplateData* shared = aTree.GetTemplate();
		if (!shared)
			return;
		// The larger of height and width is used so that a lying tree is reached too. With r = 12
		// and a tree radius of 10, distance 20 is inside and 22 is not.
		const f32 radius = std::max(aTree.GetHeight(true), aTree.GetWidth());
		const f32 distance = std::hypot(aTree.myPosition[0] - centre[0], aTree.myPosition[2] - centre[2]);
		if (!(r > distance - radius))
			return;
		// The list is made for the first tree found, so a crater that reaches none takes no
		// reference.
		if (!list)
			list = new TV3D_SpeedTreeCraterList();
		(void)list->myTrees.AddUnique(&aTree);
	});
	// 5.
	if (!list)
		return;
	// The list outlives this call and needs the mark later. UpdateCraters or PrivClearDamageLists
	// gives the reference back.
	aMark.AddReference();
	list->myMark = &aMark;
	(void)myCraterLists.Add(list);
}

void TV3D_SpeedTree::UpdateCraters()
{
	const f32 now = locNow();
	// Both loops run backwards, so removing the current entry leaves those still to be visited in
	// place.
	for (s32 i = myCraterLists.Count() - 1; i >= 0; --i)
	{
		TV3D_SpeedTreeCraterList* list = myCraterLists[i];
		if (!list->myMark || !list->myMark->myFinishedFlag)
			continue;
		// 1.
		if (list->myStartTime < 0.0f)
			list->myStartTime = now;
		// 2. - 3.
		for (s32 t = list->myTrees.Count() - 1; t >= 0; --t)
		{
			TV3D_SpeedTreeObject& tree = *list->myTrees[t];
			const f32 h = tree.GetHeight(true);
			const f32 g = TV3D_SpeedTreeGroundHeight(tree.myPosition[0], tree.myPosition[2]);
			f32 g2 = 0.0f;
			f32 top = tree.myPosition[1] + h;
			// A lying tree can also be buried at its tip. The up row is made unit length because
			// it carries the size factor, and the tip lies h along it from the foot.
			if (tree.myFlags & TV3D_SpeedTreeObject::FLAG_PUSHED_OVER)
			{
				f32 up[3] = {tree.myWorldMatrix.m[1][0], tree.myWorldMatrix.m[1][1], tree.myWorldMatrix.m[1][2]};
				const f32 length = locLength(up);
				if (length > 0.0f)
					for (f32& v : up)
						v /= length;
				const f32 tip[3] = {tree.myPosition[0] + up[0] * h, tree.myPosition[1] + up[1] * h, tree.myPosition[2] + up[2] * h};
				g2 = TV3D_SpeedTreeGroundHeight(tip[0], tip[2]);
				top = tip[1];
			}
			bool leaveFlag = true;
			// A tree whose foot still has its ground, and whose tip is not covered, leaves the
			// list on this first pass.
			if (g < tree.myPosition[1] || g2 > top)
			{
				// The fade takes 3 seconds, so 1.5 seconds in gives 0.5. The min() keeps a tree
				// that is already fainter from coming back, and values below 0.01 end at exactly
				// 0.
				const f32 v = 1.0f - std::clamp((now - list->myStartTime) / 3.0f, 0.0f, 1.0f);
				tree.myFade = std::min(tree.myFade, v);
				leaveFlag = v < 0.01f || tree.myFade < 0.01f;
				if (leaveFlag)
					tree.myFade = 0.0f;
			}
			if (leaveFlag)
				(void)list->myTrees.RemoveCyclic(&tree);
		}
		// 4.
		if (list->myTrees.Count() == 0)
		{
			// The reference goes back before the list that holds the pointer is deleted.
			list->myMark->Release();
			delete list;
			(void)myCraterLists.RemoveAtIndex(i);
		}
	}
}

// The burn follows the fading fire: alpha 255 gives 0, 51 gives 0.8 and 0 gives 1. FindDamage is
// used so that no record is created.
void TV3D_SpeedTree::UpdateBurning()
{
	for (TV3D_SpeedTreeObject* tree : myEffectTrees)
	{
		const TV3D_SpeedTreeDamage* damage = tree ? tree->FindDamage() : nullptr;
		const PL3D_Rep* fire = damage ? damage->mySlots[TV3D_SpeedTreeDamage::SLOT_FIRE] : nullptr;
		if (fire)
			tree->SetBurnState(1.0f - f32(TV3D_SpeedTreeModelAlpha(*fire)) / 255.0f);
	}
}

void TV3D_SpeedTree::OnModelRemoved(const PL3D_Rep* aModel)
{
	if (!aModel)
		return;
	for (TV3D_SpeedTreeObject* tree : myEffectTrees)
		(void)tree->RemoveDamageModel(aModel);
	// The slots are cleared first, so an emptied tree can be recognised here. At most one tree
	// leaves the list per call, and the walk ends there because the list has changed.
	for (s32 i = 0; i < myEffectTrees.Count(); ++i)
	{
		TV3D_SpeedTreeObject* tree = myEffectTrees[i];
		const TV3D_SpeedTreeDamage* damage = tree->FindDamage();
		if (damage && !damage->IsEmpty())
			continue;
		(void)myEffectTrees.RemoveCyclic(tree);
		// A fully faded tree is taken out of visibility only now, after its last model has gone.
		if (tree->myFade == 0.0f)
			tree->myMayBeVisibleFlag = false;
		break;
	}
}

// The trees and the models in their slots are left alone; only the lists and the references on the
// marks go.
void TV3D_SpeedTree::PrivClearDamageLists()
{
	(void)myEffectTrees.SetSize(0);
	for (TV3D_SpeedTreeCraterList* list : myCraterLists)
	{
		if (list->myMark)
			list->myMark->Release();
		delete list;
	}
	(void)myCraterLists.SetSize(0);
}

// Bit 3 is what ApplyExplosion asks for before it burns a tree, so without a burn model it is
// removed from both words: 0x0C becomes 0x04. The mask applies only to the second branch of the
// choice.
void TV3D_SpeedTreeObject::SetGameFlags(u32 aGameFlags, bool aBurnModelFlag)
{
	myGameFlags = myLoadedGameFlags = aBurnModelFlag ? aGameFlags : aGameFlags & ~locBit(3);
}
