/*
 * Runs the timed laying and removal of a bridge as a small state machine. An order sets a state
 * and a deadline, and Update does the real work on the first call after that time. The hulls, the
 * deck on the navigation meshes and the unit's collision must change in a fixed order, because the
 * mesh change reads the deck hull. Create builds both shapes from one physics file, and a loaded
 * layer rebuilds them from its saved state.
 */
#include "PLG_BridgeLayer.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_GameObject_Destroyable_Path.h"
#include "TVNG_NavMeshManager.h"
#include "TVNO_CollisionObject_Hierarchy.h"
#include "TVNO_Hull.h"
#include "TVNO_PathingHull.h"

#include <cmath>

PLG_UnitParasite* PLG_BridgeLayer::Create(PLG_Unit& aUnit, u32 anInstanceId, const Ice* aBlock)
{
	IceOwner file(PLCO_LoadDataFile(Ice::GetMemberValue(aBlock, "myBridgePath", Ice::FAIL_SILENT)));
	const Ice* description = TVNG_GameObject_Destroyable_Path::PhysicsDescriptionOf(file.Get());
	TVNO_PathingHull* hull = description ? TVNO_PathingHull::Create(description) : nullptr;
	TVNO_CollisionObject_Hierarchy* shape = hull ? TVNO_CollisionObject_Hierarchy::Create(description) : nullptr;
	// A null shape stands for a failure at any of the three steps above; hull may be null here,
	// which delete accepts.
	if (!shape)
	{
		delete hull;
		return nullptr;
	}
	return new PLG_BridgeLayer(aUnit, anInstanceId, hull, shape, Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDelay", aBlock),
		Ice::GetMemberValue(aBlock, "myBridgeGetYObject", Ice::FAIL_SILENT));
}

PLG_BridgeLayer::PLG_BridgeLayer(PLG_Unit& aUnit, u32 anInstanceId, TVNO_PathingHull* aDescription, TVNO_CollisionObject* aBridgeShape,
	f32 aDelay, const char* aGetYObject)
	: PLG_UnitParasite(&aUnit)
	, PLCO_Persistent<PLG_BridgeLayer>(anInstanceId)
	, myGetYObject(aGetYObject ? aGetYObject : "")
	, myCollisionHolder(aBridgeShape)
	, myDelay(aDelay)
	, myState(STATE_IDLE)
	, myDeadline(0.0f)
	, myDescription(aDescription)
	, myBridgeHeading(0.0f)
	, myDeckHull(nullptr)
	, mySideHull(nullptr)
	, myHasHullsFlag(0)
{
	// PrivLoad fills the members registered here, so it has to come last.
	AddMemoryMember("myState", &myState);
	AddTimeMember("myDeadline", &myDeadline);
	AddMemoryMember("myBridgeHeading", &myBridgeHeading);
	AddMemoryMember("myHasHullsFlag", &myHasHullsFlag);
	PrivLoad();
}

PLG_BridgeLayer::~PLG_BridgeLayer()
{
	PrivDeleteHulls();
	delete myDescription;
}

void PLG_BridgeLayer::PrivLoad()
{
	if (!PLCO_PersistenceManager::IsLoading())
		return;
	(void)LoadMembers();
	// The hulls come into being when a laying ends, so state 1 with the flag set is refused. State
	// 2 without the flag passes, since a killed layer keeps its state but loses its hulls.
	const bool validFlag = myState >= STATE_IDLE && myState <= STATE_LAYING_CANCELLED && std::isfinite(myDeadline) &&
		std::isfinite(myBridgeHeading) && (!myHasHullsFlag || myState == STATE_LAID || myState == STATE_REMOVING);
	if (!validFlag)
	{
		QC_ERROR("PLG_BridgeLayer: unit %u: saved state %d is not valid, refused", u32(myUnit->GetUnitId()), myState);
		PLCO_PersistenceManager::NoteLoadFailure();
		myState = STATE_IDLE;
		myDeadline = 0.0f;
		myBridgeHeading = 0.0f;
		myHasHullsFlag = 0;
		return;
	}
	// The deck's mesh change is restored by the navigation mesh manager;
	// the hulls and the bridge's collision are the layer's own.
	if (!myHasHullsFlag)
		return;
	PrivBuildHulls();
	PrivSwapCollision();
}

bool PLG_BridgeLayer::StartLaying(const QC_Vector3f& aPosition, f32 aHeading)
{
	if (myState != STATE_IDLE)
		return false;
	QC_Vector3f position = *myUnit->GetPosition();
	const f32 dx = position.x - aPosition.x;
	const f32 dz = position.z - aPosition.z;
	// Squares are compared and height is ignored: offsets of 1 and 1.5 give 3.25, within 4;
	// offsets of 2 and 1 give 5 and are refused.
	if (dx * dx + dz * dz > ourLayingReach * ourLayingReach)
		return false;
	// The mover stands still for the laying: a movement under way ends.
	if (PLG_OrderMover* mover = myUnit->GetOrderMover(); mover && mover->IsMoving())
		mover->StopMovement();
	position.x = aPosition.x;
	position.z = aPosition.z;
	myUnit->SetPosition(position);
	myBridgeHeading = aHeading;
	myState = STATE_LAYING;
	myDeadline = QI_Time::ourCurrentTime + myDelay;
	return true;
}

// A removal from idle is accepted too; with no hulls it just runs out its time. The cancelled
// state must also pass, as Update relies on it.
bool PLG_BridgeLayer::RequestRemoval()
{
	if (myState == STATE_REMOVING)
		return false;
	if (myState == STATE_LAYING)
	{
		myState = STATE_LAYING_CANCELLED;
		return false;
	}
	myState = STATE_REMOVING;
	myDeadline = QI_Time::ourCurrentTime + myDelay;
	return true;
}

bool PLG_BridgeLayer::Update()
{
	if (QI_Time::ourCurrentTime <= myDeadline)
		return true;
	switch (myState)
	{
	case STATE_LAYING:
		// The hulls come first: PrivChangeDeck does nothing without a deck hull.
		PrivBuildHulls();
		PrivChangeDeck(false);
		PrivSwapCollision();
		myState = STATE_LAID;
		break;
	case STATE_REMOVING:
		if (myHasHullsFlag)
		{
			// The deck is closed with the same hull that opened it, so this precedes the deletion.
			// The second swap gives the unit its own collision back.
			PrivChangeDeck(true);
			PrivDeleteHulls();
			PrivSwapCollision();
		}
		myState = STATE_IDLE;
		break;
	case STATE_LAYING_CANCELLED:
		// The unit's remove order moves the layer on to removing; a unit
		// that refuses it (it is dying) leaves the layer idle.
		(void)myUnit->RemoveBridge();
		// The state is tested again so that a removal just started is not overwritten.
		if (myState == STATE_LAYING_CANCELLED)
			myState = STATE_IDLE;
		break;
	default:
		break;
	}
	return true;
}

void PLG_BridgeLayer::OnUnitKilled()
{
	if (myHasHullsFlag)
		PrivChangeDeck(true);
	PrivDeleteHulls();
}

void PLG_BridgeLayer::PrivBuildHulls()
{
	// Makes a repeated call replace the hulls instead of leaking them.
	PrivDeleteHulls();
	myDeckHull = new TVNO_Hull();
	mySideHull = new TVNO_Hull();
	const QC_Vector3f& position = *myUnit->GetPosition();
	for (const TVNO_PathingHull::Box& box : myDescription->myBoxes)
		TVNG_GameObject_Destroyable_Path::AddBoxFootprint(box, position, myBridgeHeading, box.myIsCutting ? *myDeckHull : *mySideHull);
	myHasHullsFlag = 1;
}

void PLG_BridgeLayer::PrivDeleteHulls()
{
	delete myDeckHull;
	delete mySideHull;
	myDeckHull = nullptr;
	mySideHull = nullptr;
	myHasHullsFlag = 0;
}

void PLG_BridgeLayer::PrivChangeDeck(bool aCutFlag) const
{
	TVNG_NavMeshManager* manager = TVNG_NavMeshManager::ourInstance;
	if (!manager || !myDeckHull || myDeckHull->GetPointCount() == 0)
		return;
	for (s32 pathType = 0; pathType < ourDeckPathTypes; ++pathType)
		(void)(aCutFlag ? manager->CutPathHull(*myDeckHull, pathType) : manager->AddPathHull(*myDeckHull, pathType));
}

void PLG_BridgeLayer::PrivSwapCollision()
{
	myCollisionHolder.SetPosition(*myUnit->GetPosition());
	myCollisionHolder.SetTransform(*myUnit->GetOrientation());
	// The unit's collision is copied before it is replaced, so that the holder can keep it for the
	// next swap.
	const TVNO_CollisionInstance unitCollision(myUnit->GetCollision());
	myUnit->SetCollision(myCollisionHolder);
	myCollisionHolder.CopyTransform(unitCollision);
}
