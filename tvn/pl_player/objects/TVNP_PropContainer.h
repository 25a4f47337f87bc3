// TVNP_PropContainer: the client props of a match, made from the mission's
// prop instances (the single-player, the map's and the cinematics instance
// data, each "myPropInstances" in order): for each instance whose type has
// an empty "mySlotFile" (a non-empty one is a building) a virtual prop (in
// the line-of-sight container) and a TVNP_Prop, a TVNP_Bridge for a type
// with repair links (in the main object container when it has bounds and
// lies strictly within 300 units of the playfield; the fence container gets
// it then too). Props are kept as plain or destroyable
// ("myIsDestroyableFlag") lists, each with a bucket grid of 16 x 16 buckets
// of 96 units over (0, 0) to (1536, 1536). The container applies what the
// game reports: prop-damaged and repairable-prop events, and craters that
// lower the ground under props and re-seat the fences (the blast queue).
//
// Ownership: the virtual, plain and destroyable props and the bucket grids
// are the container's; the object containers, the mission and the type set
// are borrowed; each queued crater holds one reference until it is
// handled. The destroyed prop ids are appended under the lock (other
// threads read them); everything else runs on the main thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Ice;
class PL3D_World;
class QG_GuiDrawer;
class PLCO_MapOverlay;
class PLCO_MissionInfo;
class QC_Matrix33;
class TVNO_PropType;
class TVNO_PropTypeSet;
class TVNP_FenceContainer;
class TVNP_GameObjectContainer;
class TVNP_Prop;
class TVNP_VirtualProp;

class TVNP_PropContainer
{
public:
	// The bucket grids' square and size.
	static constexpr f32 ourBucketGridSize = 1536.0f;
	static constexpr s32 ourBucketsPerSide = 16;
	static constexpr f32 ourBucketSize = ourBucketGridSize / f32(ourBucketsPerSide);
	// How far outside the playfield props still enter the object containers.
	static constexpr f32 ourPlayfieldMargin = 300.0f;

	// A container filled by ReloadProps, or null (nothing left) when that
	// fails.
	// aFences (may be null) gets the props inside the widened playfield.
	[[nodiscard]] static TVNP_PropContainer* Create(TVNP_GameObjectContainer* aMain, TVNP_GameObjectContainer* aLineOfSight,
		const PLCO_MissionInfo& aMission, TVNO_PropTypeSet& aTypes, TVNP_FenceContainer* aFences = nullptr);
	~TVNP_PropContainer();
	TVNP_PropContainer(const TVNP_PropContainer&) = delete;
	TVNP_PropContainer& operator=(const TVNP_PropContainer&) = delete;

	// Makes the plain and destroyable props again from the instances (the
	// virtual props are kept). False, logged, when an instance names a type
	// the mission lacks (the props made so far stay).
	[[nodiscard]] bool ReloadProps();
	// One prop: its virtual prop, the prop, its lists and grids. False when
	// the prop cannot be made. Angles in radians.
	bool CreateProp(const QC_Vector3f& anAngles, const QC_Vector3f& aPosition, TVNO_PropType& aType, const Ice* aTypeNode, s32 anId,
		const char* aName, bool aDestroyableFlag, const f32 (&aColour)[3], u8 anAlpha);

	// The game's prop-damaged event: a repeated state 1 or 2 does nothing;
	// a state 3 records the id as destroyed.
	void OnPropDamaged(s32 anId, s32 aState, bool anEffectsFlag);
	// The game's repairable-prop event; whether a bridge took it.
	bool OnRepairablePropDamaged(s32 anId, s32 aState, s32 aHealth, s32 aFaction, bool anEffectsFlag);
	// Keeps one reference on aCrater until ProcessBlasts handles it (null:
	// nothing). The world's crater hook queues the height overlay of every
	// ground mark the landscape makes.
	void QueueBlast(PLCO_MapOverlay* aCrater);
	// Once a frame: every crater the map has finished leaves the queue; a
	// deep one (deepest offset below -15) lowers the props around it.
	void ProcessBlasts();
	// A crater of aRadius around aCentre that the 3D world applies (the
	// container hears of them from its creation on): the plain props it
	// throws away (TVNP_Prop::IsThrownByCrater) leave play.
	void RemovePropsInCrater(const QC_Vector3f& aCentre, f32 aRadius);

	// Once a frame: a health bar for each bridge whose bar shows now
	// (TVNP_Bridge::IsHealthBarShown) above the screen place of its
	// position, filled by health / maximum health (0..1), in the local
	// team's colour when the bridge's team is aLocalTeam, the enemy's for
	// another team and the neutral one for none; through myDrawSingleBar
	// when the HUD gives it.
	void DrawBridgeHealthBars(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld, s32 aLocalTeam) const;
	// The HUD's single health bar over a world point (position, fraction,
	// colour), set by the view once its unit icons exist; none: the plain
	// bar above.
	std::function<bool(const QC_Vector3f& aPosition, f32 aFraction, u32 aColor)> myDrawSingleBar;
	static constexpr u32 ourLocalBarColour = 0xFF30C030u;
	static constexpr u32 ourEnemyBarColour = 0xFFD03020u;
	static constexpr u32 ourNeutralBarColour = 0xFFE0D040u;
	// The bar's size as fractions of the screen, and its back.
	static constexpr f32 ourBarWidth = 0.06f;
	static constexpr f32 ourBarHeight = 0.008f;
	static constexpr u32 ourBarBackColour = 0xC0000000u;

	// The developer overlay: each named prop's name, lower-cased, at the
	// screen place of its position (props off the screen are left out).
	void DrawPropNames(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld) const;

	TVNP_Prop* FindDestroyableProp(s32 anId) const;
	// The destroyable prop the segment from anOrigin along 1000 x
	// aDirection hits first.
	TVNP_Prop* PickDestroyableProp(const QC_Vector3f& anOrigin, const QC_Vector3f& aDirection) const;
	// The props (plain first, then destroyable) of the buckets whose boxes
	// overlap the square of aRadius around (x, z).
	void CollectPropsNear(f32 anX, f32 aZ, f32 aRadius, QC_GrowingArray<TVNP_Prop*>& aResult) const;

	const QC_GrowingArray<TVNP_VirtualProp*>& GetVirtualProps() const { return myVirtualProps; }
	QC_GrowingArray<TVNP_VirtualProp*>& GetVirtualProps() { return myVirtualProps; }
	const QC_GrowingArray<TVNP_Prop*>& GetPlainProps() const { return myPlainProps; }
	const QC_GrowingArray<TVNP_Prop*>& GetDestroyableProps() const { return myDestroyableProps; }
	const QC_GrowingArray<TVNP_Prop*>& GetBridges() const { return myBridges; }
	s32 GetBlastCount() const { return myBlasts.Count(); }
	// A copy of the destroyed ids, taken under the lock.
	std::vector<s32> GetDestroyedPropIds() const;
	// Type lookups of the last reload (a run of one type looks it up once).
	s32 GetTypeLookups() const { return myTypeLookups; }

private:
	struct BucketEntry
	{
		TVNP_Prop* myProp;
		f32 myPosition[3];
		f32 myRadius;
	};
	struct Bucket
	{
		std::vector<BucketEntry> myEntries;
		f32 myBox[4]; // x, z, width, depth
	};
	using BucketGrid = std::array<std::unique_ptr<Bucket>, ourBucketsPerSide * ourBucketsPerSide>;

	TVNP_PropContainer(TVNP_GameObjectContainer* aMain, TVNP_GameObjectContainer* aLineOfSight, const PLCO_MissionInfo& aMission,
		TVNO_PropTypeSet& aTypes, TVNP_FenceContainer* aFences);
	bool PrivWalkInstances(const Ice* anInstances);
	void PrivDeleteProps(QC_GrowingArray<TVNP_Prop*>& aList);
	bool PrivIsNearPlayfield(const QC_Vector3f& aPosition) const;
	static void PrivEnter(BucketGrid& aGrid, TVNP_Prop* aProp);
	static void PrivCollect(const BucketGrid& aGrid, f32 anX, f32 aZ, f32 aRadius, QC_GrowingArray<TVNP_Prop*>& aResult);

	TVNP_GameObjectContainer* myMain;
	TVNP_GameObjectContainer* myLineOfSight;
	TVNP_FenceContainer* myFences;
	const PLCO_MissionInfo& myMission;
	TVNO_PropTypeSet& myTypes;
	QC_GrowingArray<TVNP_VirtualProp*> myVirtualProps;
	QC_GrowingArray<TVNP_Prop*> myPlainProps;
	QC_GrowingArray<TVNP_Prop*> myDestroyableProps;
	QC_GrowingArray<TVNP_Prop*> myBridges;
	BucketGrid myPlainGrid;
	BucketGrid myDestroyableGrid;
	QC_GrowingArray<PLCO_MapOverlay*> myBlasts;
	mutable QC_GrowingArray<TVNP_Prop*> myResults;
	mutable std::recursive_mutex myLock;
	std::vector<s32> myDestroyedPropIds;
	s32 myTypeLookups = 0;
};
