// The "BridgeLayer" part of a vehicle that unfolds a bridge where it stands.
// A lay order (StartLaying) takes a unit standing within 2 m of the chosen
// spot, places it there and waits "myDelay" seconds; then the bridge's deck
// (the footprints of the cutting boxes of the pathing body in the
// "myBridgePath" physics file, turned by the ordered heading and moved to
// the unit) is opened on the navigation meshes of infantry (path type 0) and
// vehicles (1), and the unit collides as the bridge (the collision
// hierarchy of the same file). A removal takes the same time and closes the
// deck again; a removal asked for while laying lets the laying run out and
// then removes. A killed layer closes its deck at once.
//
// States: 0 idle, 1 laying, 2 laid, 3 removing, 4 laying cancelled.
//
// Persistent type "PLG_BridgeLayer" under the unit's instance id, so that a
// loaded match goes on as the saved one would have:
//   member             size  meaning
//   "myState"          4     the state above; another value is refused
//   "myDeadline"       time  end of the laying or removal (game seconds)
//   "myBridgeHeading"  4     the ordered heading (radians)
//   "myHasHullsFlag"   1     the deck is open (laid, or removing after it)
// A loaded layer with an open deck builds its hulls and takes the bridge's
// collision again; the navigation meshes restore their own changes.
//
// Ownership: the part owns its pathing description and hulls and holds one
// reference on the bridge's collision shape; the unit owns the part. Times
// are game seconds of QI_Time. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"
#include "QC_Str.h"
#include "QC_Vector3.h"
#include "TVNO_CollisionInstance.h"

class Ice;
class TVNO_Hull;
class TVNO_PathingHull;

class PLG_BridgeLayer : public PLG_UnitParasite, public PLCO_Persistent<PLG_BridgeLayer>, public PLG_OrderBridgeLayer
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_BridgeLayer";

	enum : s32
	{
		STATE_IDLE = 0,
		STATE_LAYING = 1,
		STATE_LAID = 2,
		STATE_REMOVING = 3,
		STATE_LAYING_CANCELLED = 4,
	};
	// Horizontal distance (world units) within which a unit can lay at a spot.
	static constexpr f32 ourLayingReach = 2.0f;
	// The path types whose meshes take the deck: infantry and vehicles.
	static constexpr s32 ourDeckPathTypes = 2;

	// The part factory of the registry: null (logged by the unit) when
	// "myBridgePath" names no readable pathing description.
	static PLG_UnitParasite* Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock);
	// Takes over aDescription and holds a reference on aBridgeShape.
	PLG_BridgeLayer(PLG_Unit& aUnit, u32 anInstanceId, TVNO_PathingHull* aDescription, TVNO_CollisionObject* aBridgeShape, f32 aDelay,
		const char* aGetYObject);
	~PLG_BridgeLayer() override;

	// Only from idle, within ourLayingReach of aPosition: the unit is placed
	// at aPosition (x and z), the laying starts. True when it started.
	[[nodiscard]] bool StartLaying(const QC_Vector3f& aPosition, f32 aHeading);
	// Removing: false. Laying: the laying is marked cancelled (false).
	// Otherwise the removal starts (true).
	[[nodiscard]] bool RequestRemoval();

	bool IsLayingOrLaid() const { return myState == STATE_LAYING || myState == STATE_LAID; }
	bool IsLaid() const { return myState == STATE_LAID; }
	bool IsBusy() const { return myState == STATE_LAYING || myState == STATE_REMOVING || myState == STATE_LAYING_CANCELLED; }
	bool IsIdle() const { return myState == STATE_IDLE; }

	// The end of a laying or removal once its time is past. Always true.
	[[nodiscard]] bool Update() override;
	// Closes the deck and drops the hulls.
	void OnUnitKilled() override;
	void ShiftTimes(f32 aDelta) override { myDeadline += aDelta; }

	// PLG_OrderBridgeLayer.
	s32 GetState() const override { return myState; }
	bool LayBridge(const QC_Vector3f& aPosition, f32 aHeading) override { return StartLaying(aPosition, aHeading); }
	bool RemoveBridge() override { return RequestRemoval(); }

	f32 GetDeadline() const { return myDeadline; }
	f32 GetDelay() const { return myDelay; }
	f32 GetBridgeHeading() const { return myBridgeHeading; }
	const char* GetGetYObject() const { return myGetYObject.GetText() ? myGetYObject.GetText() : ""; }
	// Null while the deck is not open.
	const TVNO_Hull* GetDeckHull() const { return myDeckHull; }
	const TVNO_Hull* GetSideHull() const { return mySideHull; }

private:
	// The deck and side hulls at the unit's position (the deck is open).
	void PrivBuildHulls();
	void PrivDeleteHulls();
	// The deck opened (aCutFlag false) or closed on the meshes of path
	// types 0 and 1.
	void PrivChangeDeck(bool aCutFlag) const;
	// The unit's collision and the holder's change places; the holder takes
	// the unit's placement first.
	void PrivSwapCollision();
	void PrivLoad();

	QC_Str<char> myGetYObject;
	TVNO_CollisionInstance myCollisionHolder;
	f32 myDelay;
	s32 myState;
	f32 myDeadline;
	TVNO_PathingHull* myDescription;
	f32 myBridgeHeading;
	TVNO_Hull* myDeckHull;
	TVNO_Hull* mySideHull;
	u8 myHasHullsFlag;
};
