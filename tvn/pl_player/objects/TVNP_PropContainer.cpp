/*
 * Fills a match with map props from the mission's instance data and keeps them in step with
 * damage, craters and drawing. ReloadProps walks the instance layers, and CreateProp puts each
 * accepted one into an owning list, a bucket grid and, depending on its place and bounds, the
 * borrowed object containers. Damage events look props up by id in the lists, while craters find
 * them by place through the grids. Craters arrive through a global hook of the 3D world and wait
 * in a queue, so ProcessBlasts must run regularly. The grids and the bridge list hold plain
 * pointers into the owning lists and have to be emptied with them.
 */
#include "TVNP_PropContainer.h"

#include "Ice.h"
#include "PLCO_MapOverlay.h"
#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "QG_GuiDrawer.h"
#include "PLCO_MissionInfo.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_PropType.h"
#include "TVNP_Bridge.h"
#include "TVNP_FenceContainer.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_Prop.h"
#include "TVNP_VirtualProp.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <cstring>
#include <strings.h>

namespace
{
	// Craters shallower than this (a signed byte of map offset) leave props
	// and fences alone.
	constexpr s8 locShallowestBlast = -15;
	// Map cells are 3 world units a side.
	constexpr f32 locCellSize = 3.0f;
	constexpr f32 locPickLength = 1000.0f;
	// The square of locPickLength, since hits are compared by squared distance; a hit at exactly
	// 1000 units is already too far.
	constexpr f32 locPickDistance2 = 1000000.0f;

	// Compares the last four characters without regard to case; a null or shorter name is no tree.
	bool locIsTree(const char* aModel)
	{
		const size_t length = aModel ? std::strlen(aModel) : 0;
		return length >= 4 && strcasecmp(aModel + length - 4, ".spt") == 0;
	}

	// One non-zero half extent is enough, so a flat type still has bounds.
	bool locHasBounds(const TVNO_PropType& aType)
	{
		const QC_Vector3f& half = aType.GetBoundingHalfExtents();
		return half.x != 0.0f || half.y != 0.0f || half.z != 0.0f;
	}

	// Destroyable, forced visible ("TVN_FORCE_VISIBLE_ON_VERYLOW") or with
	// a shape of bounding radius 2 or more.
	bool locMattersAtVeryLow(const TVNO_PropType& aType)
	{
		// A type may have no shape, in which case only the two flags can keep it.
		const TVNO_CollisionObject* shape = aType.GetCollision().GetObject();
		return aType.IsDestroyable() || aType.IsForcedVisibleOnVeryLow() || (shape && shape->GetRadius() >= 2.0f);
	}

	f32 locPropDistance2(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const QC_Vector3f d = aTo - aFrom;
		return d.x * d.x + d.y * d.y + d.z * d.z;
	}
}

// On failure the destructor takes the half-filled container down again, including the crater hook
// its constructor set.
TVNP_PropContainer* TVNP_PropContainer::Create(TVNP_GameObjectContainer* aMain, TVNP_GameObjectContainer* aLineOfSight,
	const PLCO_MissionInfo& aMission, TVNO_PropTypeSet& aTypes, TVNP_FenceContainer* aFences)
{
	TVNP_PropContainer* container = new TVNP_PropContainer(aMain, aLineOfSight, aMission, aTypes, aFences);
	if (container->ReloadProps())
		return container;
	delete container;
	return nullptr;
}

TVNP_PropContainer::TVNP_PropContainer(TVNP_GameObjectContainer* aMain, TVNP_GameObjectContainer* aLineOfSight,
	const PLCO_MissionInfo& aMission, TVNO_PropTypeSet& aTypes, TVNP_FenceContainer* aFences)
	: myMain(aMain)
	, myLineOfSight(aLineOfSight)
	, myFences(aFences)
	, myMission(aMission)
	, myTypes(aTypes)
{
	(void)myVirtualProps.Init(512, 128);
	(void)myPlainProps.Init(512, 128);
	(void)myDestroyableProps.Init(64, 64);
	(void)myBridges.Init(4, 4);
	(void)myBlasts.Init(4, 8);
	(void)myResults.Init(32, 32);
	myDestroyedPropIds.reserve(100);
	// The world tells the props of the craters it applies: the loose ones in
	// it go, and the ground's sinking under the new mark waits in the blast
	// queue until it has finished.
	PL3D_World::ourCraterHookContext = this;
	// The hook is one global slot, so the container created last receives the craters. It gets the
	// container back through aContext.
	PL3D_World::ourCraterHook = [](const PL3D_Crater& aCrater, PLCO_MapOverlay* aHeightOverlay, void* aContext) {
		TVNP_PropContainer* props = static_cast<TVNP_PropContainer*>(aContext);
		// The throw test runs at once with the crater's own radius, whereas the lowering needs the
		// finished overlay. A null overlay is ignored by QueueBlast.
		props->RemovePropsInCrater(QC_Vector3f(aCrater.myPosition[0], aCrater.myPosition[1], aCrater.myPosition[2]), aCrater.myRadius);
		props->QueueBlast(aHeightOverlay);
	};
}

TVNP_PropContainer::~TVNP_PropContainer()
{
	// Another container may have taken the hook since; only the current holder may clear it.
	if (PL3D_World::ourCraterHookContext == this)
	{
		PL3D_World::ourCraterHook = nullptr;
		PL3D_World::ourCraterHookContext = nullptr;
	}
	for (TVNP_VirtualProp* prop : myVirtualProps)
	{
		// The line-of-sight container only borrows the pointer, so it has to let go before the
		// delete.
		if (myLineOfSight)
			myLineOfSight->RemoveLocked(prop);
		delete prop;
	}
	myVirtualProps.Clear();
	PrivDeleteProps(myPlainProps);
	PrivDeleteProps(myDestroyableProps);
	// Craters still waiting are dropped unapplied, but the reference taken in QueueBlast must be
	// given back.
	for (PLCO_MapOverlay* crater : myBlasts)
		crater->Release();
	myBlasts.Clear();
}

// Serves both owning lists. Bridges are deleted here too, as myBridges merely repeats pointers
// from these lists.
void TVNP_PropContainer::PrivDeleteProps(QC_GrowingArray<TVNP_Prop*>& aList)
{
	for (TVNP_Prop* prop : aList)
	{
		if (myMain)
			myMain->Remove(prop);
		delete prop;
	}
	(void)aList.SetSize(0);
}

bool TVNP_PropContainer::ReloadProps()
{
	PrivDeleteProps(myPlainProps);
	PrivDeleteProps(myDestroyableProps);
	(void)myBridges.SetSize(0);
	// The entries point at the props just deleted; a bucket left over would hand dead pointers to
	// CollectPropsNear.
	for (auto& bucket : myPlainGrid)
		bucket.reset();
	for (auto& bucket : myDestroyableGrid)
		bucket.reset();
	myTypeLookups = 0;
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		if (!PrivWalkInstances(myMission.GetPropInstances(layer)))
			return false;
	}
	return true;
}

// Only missing type data ends the walk with false, and with it the reload. Other problems skip the
// one instance and the walk goes on.
bool TVNP_PropContainer::PrivWalkInstances(const Ice* anInstances)
{
	u32 lastHash = 0;
	const Ice* typeNode = nullptr;
	TVNO_PropType* type = nullptr;
	const u32 count = Ice::GetNumMembers(anInstances, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(anInstances, i);
		const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
		const u32 hash = QC_HashString(typeName ? typeName : "");
		// 3. A run of one type looks it up once.
		if (!typeNode || hash != lastHash)
		{
			// The null test forces the lookup for the first instance, whatever its hash. Types in
			// the order A, A, B, A cost three lookups, because only the previous type is
			// remembered.
			typeNode = myMission.GetPropTypeByHash(hash);
			++myTypeLookups;
			lastHash = hash;
			// Forgets the type object of the previous run, so it is fetched anew for the new node.
			type = nullptr;
		}
		if (!typeNode)
		{
			QC_ERROR("TVNP_PropContainer::ReloadProps(): failed to find prop type data '%s'", typeName ? typeName : "");
			return false;
		}
		// 4. Props have an empty slot file; buildings a named one.
		const char* slotFile = Ice::GetMemberValue(typeNode, "mySlotFile", Ice::FAIL_SILENT);
		// A missing value is skipped just like a named slot file; only a value that is present and
		// empty marks a prop.
		if (!slotFile || slotFile[0])
			continue;
		// 5.
		if (!type || type->GetName() != Ice::GetName(typeNode))
			type = myTypes.FindType(Ice::GetName(typeNode));
		if (!type)
		{
			QC_LOG("ARTTEAM: failed to create prop of type '%s'", typeName ? typeName : "");
			continue;
		}
		// 6.
		QC_Vector3f position;
		QC_Vector3f degrees;
		Ice::GetPositionAndHPB(instance, position, degrees);
		// The instance data holds degrees, but CreateProp takes radians.
		const QC_Vector3f angles = TVNP_GameObject_Static::MapRadians(degrees);
		const Ice* colour = Ice::GetMember(instance, "myColor", Ice::FAIL_SILENT);
		// The colour is packed as 0xRRGGBB and white when absent. For example 0x804020 gives the
		// tint 128, 64, 32.
		const u32 rgb = colour ? Ice::GetColorRGB(colour) : 0xFFFFFFu;
		const f32 tint[3] = { f32((rgb >> 16) & 255), f32((rgb >> 8) & 255), f32(rgb & 255) };
		// 7. Trees belong to the forest.
		if (locIsTree(type->GetVisualModel()))
			continue;
		// 8. At the very-low detail only props that matter are made.
		if (PL3D_Render::IsVeryLowQuality() && !locMattersAtVeryLow(*type))
			continue;
		// 9.
		const char* name = Ice::GetMemberValue(instance, "myName", Ice::FAIL_SILENT);
		const char* visual = Ice::GetMemberValue(typeNode, "myVisualModel", Ice::FAIL_SILENT);
		// Only a message: the instance still goes on to CreateProp.
		if (!visual || !visual[0])
			QC_LOG("ARTTEAM: No visual model for prop '%s'", typeName ? typeName : "");
		// 10. The instance's name hash is its id, as the game keeps it.
		if (!CreateProp(angles, position, *type, typeNode, s32(Ice::GetName(instance)), name, type->IsDestroyable(), tint, 255))
			QC_LOG("ARTTEAM: failed to create prop of type '%s'", typeName ? typeName : "");
	}
	return true;
}

bool TVNP_PropContainer::PrivIsNearPlayfield(const QC_Vector3f& aPosition) const
{
	return myMission.IsNearPlayfield(aPosition);
}

// The caller's flag, not the type, decides between the plain and the destroyable list. When the
// prop itself fails, the virtual prop made before it stays.
bool TVNP_PropContainer::CreateProp(const QC_Vector3f& anAngles, const QC_Vector3f& aPosition, TVNO_PropType& aType, const Ice* /*aTypeNode*/,
	s32 anId, const char* aName, bool aDestroyableFlag, const f32 (&aColour)[3], u8 anAlpha)
{
	// 1.
	const QC_Matrix33 rotation = TVNP_GameObject_Static::RotationFromAngles(anAngles.x, anAngles.y, anAngles.z);
	// Both object containers ask for nearness and bounds, the fences for nearness alone. The lists
	// ask for neither, so a far prop is still found by its id.
	const bool nearFlag = PrivIsNearPlayfield(aPosition);
	const bool boundsFlag = locHasBounds(aType);
	// 2. The virtual prop.
	if (TVNP_VirtualProp* virtualProp = TVNP_VirtualProp::Create(aType, rotation, anId, aPosition))
	{
		if (nearFlag && boundsFlag && myLineOfSight)
			myLineOfSight->AddLocked(virtualProp);
		(void)myVirtualProps.Add(virtualProp);
	}
	// 3. The prop: a bridge when its type has repair links.
	TVNP_Prop* prop = nullptr;
	if (aType.GetRepairLinks().Count() != 0)
		prop = TVNP_Bridge::Create(aPosition, aType, anId, rotation, aColour, anAlpha, aName, myTypes);
	else
	{
		prop = new TVNP_Prop(anId, aType, aName, aPosition);
		if (!prop->Init(aPosition, rotation, aColour, anAlpha, nullptr))
		{
			// Nothing else knows the prop yet, so it can be deleted without removing it anywhere.
			delete prop;
			prop = nullptr;
		}
	}
	if (!prop)
		return false;
	// 4.
	if (nearFlag && boundsFlag && myMain)
		myMain->Add(prop);
	if (nearFlag && myFences)
		myFences->AddProp(*prop);
	// 5.
	QC_GrowingArray<TVNP_Prop*>& list = aDestroyableFlag ? myDestroyableProps : myPlainProps;
	(void)list.Add(prop);
	PrivEnter(aDestroyableFlag ? myDestroyableGrid : myPlainGrid, prop);
	// 6.
	if (prop->GetObjectType() == 5)
		(void)myBridges.Add(prop);
	return true;
}

// Files the prop under the one bucket its position falls in. A prop without a model or outside the
// square is left out, so blasts never reach it, though it stays in its list.
void TVNP_PropContainer::PrivEnter(BucketGrid& aGrid, TVNP_Prop* aProp)
{
	if (!aProp->GetModel())
		return;
	const QC_Vector3f& position = *aProp->GetPosition();
	// Written as a negated range so that a NaN coordinate is refused as well.
	if (!(position.x >= 0.0f && position.x <= ourBucketGridSize && position.z >= 0.0f && position.z <= ourBucketGridSize))
		return;
	// A position on the far edge, 1536 / 96 = 16, is pulled back into bucket 15. Position (200,
	// 100) gives x 2 and z 1, so index 2 + 1 * 16 = 18.
	const s32 x = std::min(s32(position.x / ourBucketSize), ourBucketsPerSide - 1);
	const s32 z = std::min(s32(position.z / ourBucketSize), ourBucketsPerSide - 1);
	std::unique_ptr<Bucket>& bucket = aGrid[size_t(x + z * ourBucketsPerSide)];
	if (!bucket)
	{
		bucket = std::make_unique<Bucket>();
		bucket->myBox[0] = f32(x) * ourBucketSize;
		bucket->myBox[1] = f32(z) * ourBucketSize;
		bucket->myBox[2] = ourBucketSize;
		bucket->myBox[3] = ourBucketSize;
	}
	const f32 radius = aProp->GetRepRadius();
	bucket->myEntries.push_back({ aProp, { position.x, position.y, position.z }, radius });
	// The box grows to take the entry's circle in.
	f32* box = bucket->myBox;
	// All four edges are worked out before any is written, because the far edges need the old
	// origin. In the bucket from x 192 to 288, a prop at 200 with radius 20 moves the near edge to
	// 180 and makes the width 108.
	const f32 minX = std::min(box[0], position.x - radius);
	const f32 minZ = std::min(box[1], position.z - radius);
	const f32 maxX = std::max(box[0] + box[2], position.x + radius);
	const f32 maxZ = std::max(box[1] + box[3], position.z + radius);
	box[0] = minX;
	box[1] = minZ;
	box[2] = maxX - minX;
	box[3] = maxZ - minZ;
}

// Tests whole buckets, not single props, so callers must check the distance themselves. It walks
// the entire grid because a grown box can reach beyond its own square. Results are appended;
// aResult is not emptied first.
void TVNP_PropContainer::PrivCollect(const BucketGrid& aGrid, f32 anX, f32 aZ, f32 aRadius, QC_GrowingArray<TVNP_Prop*>& aResult)
{
	for (const std::unique_ptr<Bucket>& bucket : aGrid)
	{
		if (!bucket)
			continue;
		const f32* box = bucket->myBox;
		if (box[0] > anX + aRadius || box[0] + box[2] < anX - aRadius || box[1] > aZ + aRadius || box[1] + box[3] < aZ - aRadius)
			continue;
		for (const BucketEntry& entry : bucket->myEntries)
			(void)aResult.Add(entry.myProp);
	}
}

// A prop sits in one bucket of one grid, so a call adds it at most once.
void TVNP_PropContainer::CollectPropsNear(f32 anX, f32 aZ, f32 aRadius, QC_GrowingArray<TVNP_Prop*>& aResult) const
{
	PrivCollect(myDestroyableGrid, anX, aZ, aRadius, aResult);
	PrivCollect(myPlainGrid, anX, aZ, aRadius, aResult);
}

void TVNP_PropContainer::OnPropDamaged(s32 anId, s32 aState, bool anEffectsFlag)
{
	TVNP_Prop* prop = nullptr;
	// The plain list is searched first, so it wins if an id occurs in both lists.
	for (TVNP_Prop* candidate : myPlainProps)
	{
		if (candidate->GetName() == anId)
		{
			prop = candidate;
			break;
		}
	}
	if (!prop)
		prop = FindDestroyableProp(anId);
	if (!prop)
		return;
	// States 0 and 3 pass even when repeated, so a second state 3 is applied again and appends its
	// id again.
	if (aState == prop->GetDamageState() && aState != TVNP_Prop::STATE_STANDING && aState != TVNP_Prop::STATE_DESTROYED)
		return;
	prop->SetDamageState(aState, anEffectsFlag);
	if (aState == TVNP_Prop::STATE_DESTROYED)
	{
		// Held just for the append, which may move the storage while another thread copies the
		// ids.
		std::lock_guard<std::recursive_mutex> guard(myLock);
		myDestroyedPropIds.push_back(anId);
	}
}

bool TVNP_PropContainer::OnRepairablePropDamaged(s32 anId, s32 aState, s32 aHealth, s32 aFaction, bool anEffectsFlag)
{
	// Only a bridge (kind 5) takes it.
	TVNP_Prop* prop = FindDestroyableProp(anId);
	if (!prop || prop->GetObjectType() != 5)
		return false;
	// Kind 5 is what makes this cast valid. The arguments go in as faction, health, state, the
	// reverse of the event's order.
	static_cast<TVNP_Bridge*>(prop)->SetBridgeState(aFaction, aHealth, aState, anEffectsFlag);
	return true;
}

void TVNP_PropContainer::QueueBlast(PLCO_MapOverlay* aCrater)
{
	if (!aCrater)
		return;
	// The reference is taken before the crater enters the list and returned at once if the list
	// cannot take it.
	aCrater->AddReference();
	if (!myBlasts.Add(aCrater))
		aCrater->Release();
}

void TVNP_PropContainer::ProcessBlasts()
{
	// The index advances only past craters that stay; after a removal the same index holds a
	// crater not yet looked at.
	for (s32 i = 0; i < myBlasts.Count();)
	{
		PLCO_MapOverlay* crater = myBlasts[i];
		if (!crater->myFinishedFlag)
		{
			++i;
			continue;
		}
		(void)myBlasts.RemoveAtIndex(i);
		// The comparison is strict: a deepest offset of -15 changes nothing, -16 does.
		if (crater->myDeepestOffset < locShallowestBlast)
		{
			// Turns map cells into world units: width 10 from column 100 gives (5 + 100) * 3 =
			// 315. An odd width rounds its half down.
			const f32 centreX = (f32(crater->myWidth / 2) + f32(crater->myFirstColumn)) * locCellSize;
			const f32 centreZ = (f32(crater->myHeight / 2) + f32(crater->myFirstRow)) * locCellSize;
			// Half the width in world units, 3 / 2 per cell, so 10 cells give 15. The height plays
			// no part in it.
			const f32 radius = f32(crater->myWidth) * 1.5f;
			(void)myResults.SetSize(0);
			CollectPropsNear(centreX, centreZ, radius, myResults);
			for (TVNP_Prop* prop : myResults)
			{
				const QC_Vector3f& position = *prop->GetPosition();
				const f32 dx = position.x - centreX;
				const f32 dz = position.z - centreZ;
				// The exact test that the bucket search leaves open: the prop's bounding circle
				// must overlap the crater's. With radii 5 and 15 the reach is 20, so offsets of 12
				// and 15 pass, as 400 > 369.
				const f32 reach = prop->GetRepRadius() + radius;
				if (reach * reach > dx * dx + dz * dz)
					prop->ApplyCrater(*crater);
			}
			if (myFences)
				myFences->ReseatFences(QC_Vector3f(centreX, 0.0f, centreZ), radius);
		}
		// Ends the queue's reference, for shallow craters too; the overlay must not be used after
		// this.
		crater->Release();
	}
}

// Looks at plain props only. A thrown prop stays in its list and grid as an object without a
// representation, so pointers to it remain valid.
void TVNP_PropContainer::RemovePropsInCrater(const QC_Vector3f& aCentre, f32 aRadius)
{
	for (TVNP_Prop* prop : myPlainProps)
	{
		if (prop->IsThrownByCrater(aCentre, aRadius))
			prop->RemoveFromPlay();
	}
}

TVNP_Prop* TVNP_PropContainer::FindDestroyableProp(s32 anId) const
{
	for (TVNP_Prop* prop : myDestroyableProps)
	{
		if (prop->GetName() == anId)
			return prop;
	}
	return nullptr;
}

TVNP_Prop* TVNP_PropContainer::PickDestroyableProp(const QC_Vector3f& anOrigin, const QC_Vector3f& aDirection) const
{
	// The reach is 1000 units only for a direction of length 1. A longer one stretches the
	// segment, but hits from 1000 units on are still refused by the starting value of best.
	const QC_Vector3f end = anOrigin + aDirection * locPickLength;
	f32 best = locPickDistance2;
	TVNP_Prop* picked = nullptr;
	for (TVNP_Prop* prop : myDestroyableProps)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		if (prop->IntersectSegment(anOrigin, end, hit, normal) && locPropDistance2(anOrigin, hit) < best)
		{
			best = locPropDistance2(anOrigin, hit);
			picked = prop;
		}
	}
	return picked;
}

std::vector<s32> TVNP_PropContainer::GetDestroyedPropIds() const
{
	// The copy is made before the guard is released, so the caller can read it without the lock.
	std::lock_guard<std::recursive_mutex> guard(myLock);
	return myDestroyedPropIds;
}

void TVNP_PropContainer::DrawBridgeHealthBars(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld, s32 aLocalTeam) const
{
	for (TVNP_Prop* prop : myBridges)
	{
		// CreateProp puts only props of kind 5 in this list, which the cast relies on.
		TVNP_Bridge& bridge = *static_cast<TVNP_Bridge*>(prop);
		if (!bridge.IsHealthBarShown())
			continue;
		const QC_Vector3f& position = *bridge.GetPosition();
		// A maximum of 0 gives an empty bar instead of a division by zero; health 150 of 600 gives
		// 0.25.
		const f32 fraction = bridge.GetMaxHealth() > 0 ? std::clamp(f32(bridge.GetHealth()) / f32(bridge.GetMaxHealth()), 0.0f, 1.0f) : 0.0f;
		const s32 team = bridge.GetTeam();
		// The local team is tested first, so team 0 counts as neutral only when it is not the
		// local team.
		const u32 colour = team == aLocalTeam ? ourLocalBarColour : (team != 0 ? ourEnemyBarColour : ourNeutralBarColour);
		// The callback replaces the plain bar altogether, whatever it returns.
		if (myDrawSingleBar)
		{
			(void)myDrawSingleBar(position, fraction, colour);
			continue;
		}
		const f32 place[3] = { position.x, position.y, position.z };
		f32 screen[2] = { 0.0f, 0.0f };
		f32 depth = 0.0f;
		if (aWorld.WorldToScreen(place, screen, depth) != PL3D_World::SCREEN_ON)
			continue;
		// The bar is centred on the point and ends at its height: a screen x of 0.5 gives 0.47 to
		// 0.53.
		const f32 left = screen[0] - ourBarWidth * 0.5f;
		const f32 top = screen[1] - ourBarHeight;
		const f32 back[4] = { left, top, left + ourBarWidth, top + ourBarHeight };
		aDrawer.DrawRect(back, 1.0f, 0xFF000000u, ourBarBackColour);
		// Drawn after the back so that it lies over it, growing from the left: a fraction of 0.25
		// fills 0.015 of the 0.06.
		const f32 filled[4] = { left, top, left + ourBarWidth * fraction, top + ourBarHeight };
		aDrawer.DrawRect(filled, 0.0f, 0u, colour);
	}
}

void TVNP_PropContainer::DrawPropNames(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld) const
{
	for (const QC_GrowingArray<TVNP_Prop*>* list : { &myPlainProps, &myDestroyableProps })
	{
		for (const TVNP_Prop* prop : *list)
		{
			// A copy, since the name is lower-cased in place and the prop's own must not change.
			std::string name = prop->GetPropName();
			if (name.empty())
				continue;
			// The unsigned char matters: std::tolower is undefined for negative values, which
			// plain char can give for non-ASCII letters.
			std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
			const QC_Vector3f& position = *prop->GetPosition();
			const f32 place[3] = { position.x, position.y, position.z };
			f32 screen[2] = { 0.0f, 0.0f };
			f32 depth = 0.0f;
			if (aWorld.WorldToScreen(place, screen, depth) != PL3D_World::SCREEN_ON)
				continue;
			const f32 rect[4] = { screen[0], screen[1], screen[0] + 0.3f, screen[1] + 0.05f };
			aDrawer.PrintTextA(0, rect, name.c_str(), 0xFFFFFFFFu, false);
		}
	}
}
