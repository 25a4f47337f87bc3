/*
 * Takes fences from prop data to the ground: AddProp loads the physics data, Parse builds the
 * fences and PrivEnter lists them in the standing grid. A blast or a unit moves them to the
 * falling list, and Update moves them to the fallen grid once their fall ends. A fence must be in
 * just one of these three stores, since the destructor deletes whatever they hold. The knocking
 * and re-seating calls share the scratch list myResults and clear it first, so none of them may
 * run inside another.
 */
#include "TVNP_FenceContainer.h"

#include "PL3D_Primitives.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_UnitType.h"
#include "PLP_Unit.h"
#include "QC_Debug.h"
#include "TVNO_PropType.h"
#include "TVNP_CarWreck.h"
#include "TVNP_Fence.h"
#include "TVNP_Prop.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
	// A missing member reads as 0, so an angle or extent left out of the data counts as 0.
	f32 locFloat(const Ice* aNode, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	// A missing member reads as 0 here too: an element without "myIsFence" is no fence, and one
	// without "myType" passes as type 0.
	s32 locInt(const Ice* aNode, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueInt(member) : 0;
	}
}

// One range serves both axes, so the grid is square. Dividing by one less than the side puts aMax
// itself in the last column: over 0 to 470 a cell is 10 wide, and 470 / 10 gives cell 47 of 0 to
// 47.
TVNP_FenceContainer::TVNP_FenceContainer(f32 aMin, f32 aMax)
	: myMin(aMin)
	, myCellSize((aMax - aMin) / f32(ourGridSide - 1))
	, myStanding(size_t(ourGridSide * ourGridSide))
	, myFallen(size_t(ourGridSide * ourGridSide))
{
	myFalling.reserve(10);
	myResults.reserve(10);
}

TVNP_FenceContainer::~TVNP_FenceContainer()
{
	for (TVNP_Fence* fence : GetAll())
		delete fence;
	for (TVNP_CarWreck* wreck : myWrecks)
		delete wreck;
}

// The list is a copy but the fences stay the container's, and a later Update can delete wreck
// parts among them.
std::vector<TVNP_Fence*> TVNP_FenceContainer::GetAll() const
{
	std::vector<TVNP_Fence*> all;
	for (const std::vector<TVNP_Fence*>& cell : myStanding)
		all.insert(all.end(), cell.begin(), cell.end());
	all.insert(all.end(), myFalling.begin(), myFalling.end());
	for (const std::vector<TVNP_Fence*>& cell : myFallen)
		all.insert(all.end(), cell.begin(), cell.end());
	return all;
}

s32 TVNP_FenceContainer::GetStandingCount() const
{
	size_t count = 0;
	for (const std::vector<TVNP_Fence*>& cell : myStanding)
		count += cell.size();
	return s32(count);
}

s32 TVNP_FenceContainer::GetFallenCount() const
{
	size_t count = 0;
	for (const std::vector<TVNP_Fence*>& cell : myFallen)
		count += cell.size();
	return s32(count);
}

bool TVNP_FenceContainer::PrivCell(const QC_Vector3f& aPosition, s32& aCellX, s32& aCellZ) const
{
	const f32 x = (aPosition.x - myMin) / myCellSize;
	const f32 z = (aPosition.z - myMin) / myCellSize;
	// The test is negated so that a NaN position fails as well; converting NaN to s32 below would
	// be undefined.
	if (!(x >= 0.0f && z >= 0.0f && x < f32(ourGridSide) && z < f32(ourGridSide)))
		return false;
	aCellX = s32(x);
	aCellZ = s32(z);
	return true;
}

void TVNP_FenceContainer::PrivEnter(Grid& aGrid, TVNP_Fence* aFence)
{
	s32 x = 0;
	s32 z = 0;
	if (!PrivCell(aFence->GetPosition(), x, z))
	{
		// Off the grid: kept in the corner cell so that it is still owned.
		x = 0;
		z = 0;
	}
	// PrivLeave looks in the cell stored here instead of working it out again, so it finds fences
	// that lie off the grid or have moved since.
	aFence->myCell[0] = x;
	aFence->myCell[1] = z;
	aGrid[size_t(x + z * ourGridSide)].push_back(aFence);
}

void TVNP_FenceContainer::PrivLeave(Grid& aGrid, TVNP_Fence* aFence)
{
	std::vector<TVNP_Fence*>& cell = aGrid[size_t(aFence->myCell[0] + aFence->myCell[1] * ourGridSide)];
	const auto found = std::find(cell.begin(), cell.end(), aFence);
	if (found == cell.end())
		return;
	// The cell's last entry moves into its place.
	*found = cell.back();
	cell.pop_back();
}

// Takes whole cells without measuring each fence, so the result can hold fences beyond aRadius.
// With myMin 0 and cells 10 wide, x 25 and radius 8 give columns floor(1.7) = 1 to floor(3.3) = 3.
// It appends without clearing, which lets ReseatFences join two grids.
void TVNP_FenceContainer::PrivCollect(const Grid& aGrid, f32 anX, f32 aZ, f32 aRadius, std::vector<TVNP_Fence*>& aResult) const
{
	const s32 firstX = std::max(0, s32(std::floor((anX - aRadius - myMin) / myCellSize)));
	// Floor matters when the circle lies wholly below the grid: -0.5 becomes -1 and the loop
	// visits nothing, where a plain cast would give 0 and visit the first column.
	const s32 lastX = std::min(ourGridSide - 1, s32(std::floor((anX + aRadius - myMin) / myCellSize)));
	const s32 firstZ = std::max(0, s32(std::floor((aZ - aRadius - myMin) / myCellSize)));
	const s32 lastZ = std::min(ourGridSide - 1, s32(std::floor((aZ + aRadius - myMin) / myCellSize)));
	for (s32 z = firstZ; z <= lastZ; ++z)
	{
		for (s32 x = firstX; x <= lastX; ++x)
		{
			const std::vector<TVNP_Fence*>& cell = aGrid[size_t(x + z * ourGridSide)];
			aResult.insert(aResult.end(), cell.begin(), cell.end());
		}
	}
}

void TVNP_FenceContainer::AddProp(TVNP_Prop& aProp)
{
	const std::string& name = aProp.GetPhysModel();
	if (name.empty())
		return;
	std::string key = name;
	std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	std::unique_ptr<IceOwner>& physics = myPhysics[key];
	// The entry stays even if the load gives no data, so a failed file is not tried again for the
	// next prop with that name.
	if (!physics)
		physics = std::make_unique<IceOwner>(PLCO_LoadDataFile(name.c_str()));
	if (!physics->Get())
		return;
	TVNP_CarWreck* wreck = nullptr;
	if (aProp.GetType().IsWreckable())
	{
		// If no wreck can be made, the pointer stays null and Parse builds plain fences instead.
		wreck = TVNP_CarWreck::Create(&aProp, myPropDamaged);
		if (wreck)
			myWrecks.push_back(wreck);
	}
	Parse(physics->Get(), aProp, wreck);
}

void TVNP_FenceContainer::Parse(const Ice* aPhysics, TVNP_Prop& aProp, TVNP_CarWreck* aWreck)
{
	const Ice* bodies = Ice::GetMember(aPhysics, "myRigidBodies", Ice::FAIL_SILENT);
	const u32 bodyCount = Ice::GetNumMembers(bodies, true);
	for (u32 b = 0; b < bodyCount; ++b)
	{
		const Ice* body = Ice::GetMemberAtIndex(bodies, b);
		const Ice* elements = Ice::GetMember(body, "myElements", Ice::FAIL_SILENT);
		const u32 elementCount = Ice::GetNumMembers(elements, true);
		for (u32 e = 0; e < elementCount; ++e)
		{
			const Ice* element = Ice::GetMemberAtIndex(elements, e);
			if (locInt(element, "myIsFence") == 0)
				continue;
			const s32 type = locInt(element, "myType");
			if (type != 0 && type != 2)
			{
				QC_LOG("Unknown element type %d, no collision object generated", type);
				continue;
			}
			const QC_Matrix33 rotation = TVNP_Prop::RotationFromAngles(locFloat(element, "myRotHPB.myX"), locFloat(element, "myRotHPB.myY"),
				locFloat(element, "myRotHPB.myZ"));
			const QC_Vector3f extents(locFloat(element, "myExtents.myX"), locFloat(element, "myExtents.myY"), locFloat(element, "myExtents.myZ"));
			// The half-length is the length of the extents vector: (0, 3, 4) gives 5.
			const f32 halfLength = std::sqrt(extents.x * extents.x + extents.y * extents.y + extents.z * extents.z);
			const char* animated = Ice::GetMemberValue(body, "myName", Ice::FAIL_SILENT);
			const char* position = Ice::GetMemberValue(body, "myMeshBone", Ice::FAIL_SILENT);
			TVNP_Fence* fence = nullptr;
			if (aWreck)
			{
				TVNP_CarWreckPart* part = TVNP_CarWreckPart::Create(*aWreck, aProp, animated, position, rotation, halfLength);
				// The wreck's list is how PrivUpdateWrecks later finds the parts it must unlist
				// and delete.
				if (part)
					aWreck->GetParts().push_back(part);
				fence = part;
			}
			else
				fence = TVNP_Fence::Create(aProp, animated, position, rotation, halfLength);
			if (fence)
				PrivEnter(myStanding, fence);
			// A body gives one fence at most: the search ends here even if Create returned null.
			break;
		}
	}
}

void TVNP_FenceContainer::KnockFencesByExplosion(const QC_Vector3f& aPosition, f32 aFenceRadius, f32 /*aTreeRadius*/)
{
	// The forest's trees within the tree radius fall with the vegetation's
	// own blast.
	myResults.clear();
	// The fences are gathered first because PrivLeave reorders and shortens the cells they come
	// from.
	PrivCollect(myStanding, aPosition.x, aPosition.z, aFenceRadius, myResults);
	for (TVNP_Fence* fence : myResults)
	{
		const f32 dx = fence->GetPosition().x - aPosition.x;
		const f32 dz = fence->GetPosition().z - aPosition.z;
		// Height does not count: a fence 15 units away on x and z starts to fall after 15 / 30 =
		// 0.5 seconds.
		fence->KnockOverByBlast(aPosition, 1.0f, std::sqrt(dx * dx + dz * dz) * ourBlastDelayPerUnit);
		PrivLeave(myStanding, fence);
		myFalling.push_back(fence);
	}
}

void TVNP_FenceContainer::KnockFencesByUnit(const PLP_Unit& aUnit, const QC_Vector3f& aVelocity)
{
	if (!aUnit.myUnitType)
		return;
	const QC_Vector3f& position = *aUnit.GetPosition();
	myResults.clear();
	PrivCollect(myStanding, position.x, position.z, 2.0f * aUnit.GetRadius(), myResults);
	// Starting far back makes the push follow the direction of travel: at x 50 with velocity 2 it
	// comes from x -150. With zero velocity it comes from the unit's own position.
	const QC_Vector3f from = position - aVelocity * 100.0f;
	for (TVNP_Fence* fence : myResults)
	{
		if (!fence->OverlapsUnit(aUnit))
			continue;
		fence->KnockOver(from, 1.0f, 0.0f);
		PrivLeave(myStanding, fence);
		myFalling.push_back(fence);
	}
}

void TVNP_FenceContainer::ReseatFences(const QC_Vector3f& aCentre, f32 aRadius)
{
	myResults.clear();
	PrivCollect(myStanding, aCentre.x, aCentre.z, aRadius, myResults);
	// Falling fences are in no grid, so they are added whatever their distance.
	myResults.insert(myResults.end(), myFalling.begin(), myFalling.end());
	PrivCollect(myFallen, aCentre.x, aCentre.z, aRadius, myResults);
	for (TVNP_Fence* fence : myResults)
	{
		if (fence->HasPositionNode())
			fence->Reseat();
	}
}

void TVNP_FenceContainer::Update(f32 aFrameTime)
{
	// Runs from the end so that the entry swapped into slot i has already had its step this frame;
	// going forwards would skip it.
	for (s32 i = s32(myFalling.size()) - 1; i >= 0; --i)
	{
		TVNP_Fence* fence = myFalling[size_t(i)];
		if (fence->UpdateFall(aFrameTime))
			continue;
		myFalling[size_t(i)] = myFalling.back();
		myFalling.pop_back();
		PrivEnter(myFallen, fence);
	}
	PrivUpdateWrecks();
}

void TVNP_FenceContainer::PrivUpdateWrecks()
{
	for (s32 i = s32(myWrecks.size()) - 1; i >= 0; --i)
	{
		TVNP_CarWreck* wreck = myWrecks[size_t(i)];
		if (wreck->UpdateWreck())
			continue;
		// The parts still standing go with the wreck.
		const std::vector<TVNP_CarWreckPart*> parts = wreck->GetParts();
		// The loop uses a copy of the parts list, because the wreck's own list goes when the wreck
		// is deleted. Parts leave the grid before they are deleted so that no cell keeps a dead
		// pointer.
		for (TVNP_CarWreckPart* part : parts)
			PrivLeave(myStanding, part);
		delete wreck;
		myWrecks[size_t(i)] = myWrecks.back();
		myWrecks.pop_back();
		for (TVNP_CarWreckPart* part : parts)
			delete part;
	}
}

// The colour follows the store that holds the fence, not the fence's own state.
void TVNP_FenceContainer::DrawDebug(PL3D_Primitives& aPrimitives) const
{
	constexpr f32 width = 0.2f;
	for (const std::vector<TVNP_Fence*>& cell : myStanding)
	{
		for (const TVNP_Fence* fence : cell)
			aPrimitives.DrawLine(fence->GetEndA(), fence->GetEndB(), width, ourStandingColor);
	}
	for (const TVNP_Fence* fence : myFalling)
		aPrimitives.DrawLine(fence->GetEndA(), fence->GetEndB(), width, ourFallingColor);
	for (const std::vector<TVNP_Fence*>& cell : myFallen)
	{
		for (const TVNP_Fence* fence : cell)
			aPrimitives.DrawLine(fence->GetEndA(), fence->GetEndB(), width, ourFallenColor);
	}
}
