// PLP_PhysPart: one rigid body of a physical representation (PLP_PhysRep).
// It builds its collision shape (shared through the representation's cache
// entry) and its body from one rigid-body definition of the physics data,
// drives the model bone named like it, reacts to contacts with sounds,
// animations, explosions and broken joints, dents a wreck as it takes hits
// and fades away after its lifetime.
//
// The physics world reports to the part through its listener callback,
// which only queues the report; the queue is handled once per update of the
// player-side physics (ProcessContacts). Owned and deleted by its
// representation. Main thread, except the listener callback (see above).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QP_Listener.h"

#include <string>

class PLP_PhysRep;
class QP_Action;
class QP_RigidBody;
struct TV3D_PhysicsData;

class PLP_PhysPart : public QP_Listener
{
public:
	// Interaction kinds (also the collision layers the body uses).
	enum : s32
	{
		KIND_DEBRIS = 1,
		KIND_DRIVEN = 2,
		KIND_WRECK = 6,
		KIND_BOUNCED_OUT = 8,
		KIND_PUSHABLE = 10,
	};
	struct Event
	{
		u32 myTriggerState = 0; // four-character animation id, 0 none
		std::string mySoundFile;
		f32 myRadius = 0.0f;
		f32 myStrength = 0.0f;
		s32 myMaxCount = 2;
		f32 myMinInterval = 2.0f; // seconds
		u32 myJointFlags = 0;
		s32 myFiredCount = 0;
		f32 myLastFireTime = -1.0e9f;
		bool myDisabledFlag = false;
	};
	struct WreckLink
	{
		u32 myState = 0;
		f32 myProgress = 0.0f;
		s32 myMeshBone = -1;
		f32 myLargestDiameter = 0.0f;
		QC_Vector3f myStartPosition;
	};
	// One queued report of the physics world.
	struct Contact
	{
		enum : s32
		{
			KIND_CONTACT = 2,
			KIND_ACTIVATED = 3,
			KIND_WATER = 4,
		};
		QP_RigidBody* myOwnBody = nullptr;
		QP_RigidBody* myOtherBody = nullptr;
		QC_Vector3f myPosition;
		QC_Vector3f myNormal;
		f32 mySpeed = 0.0f;
		s32 myKind = 0;
	};

	PLP_PhysPart(PLP_PhysRep& aRep, bool aMainWishFlag);
	~PLP_PhysPart() override;
	PLP_PhysPart(const PLP_PhysPart&) = delete;
	PLP_PhysPart& operator=(const PLP_PhysPart&) = delete;

	// Builds shape and body from the definition of rigid body anIndex; false
	// (the caller deletes the part) when the definition has no physical
	// element, the model lacks the bone (logged) or no shape results.
	[[nodiscard]] bool Init(const TV3D_PhysicsData& aData, s32 anIndex);
	// Moves the model bone onto the body, at most once per physics frame
	// unless forced (the owner placed the body itself).
	void UpdateVisualRep(bool aForceFlag = false);
	// Advances the lifetime clock and fades the part (lifetime list only).
	void UpdateLifetime(f32 aFrameTime);
	void SetKind(s32 aKind);
	// Puts the body back on its bone's current pose.
	void ResetToBone();
	void LinkLifetime();
	void UnlinkLifetime();
	// Queues the world's reports (may be called from the physics step).
	void OnEvent(const QP_Event& anEvent) override;

	// Handles and empties the queue of reports (player-side physics update).
	static void ProcessContacts();
	// UpdateLifetime of every part in the lifetime list.
	static void UpdateLifetimes(f32 aFrameTime);
	// The part that listens to a body (null for other listeners).
	[[nodiscard]] static PLP_PhysPart* FromListener(QP_Listener* aListener);
	[[nodiscard]] static s32 GetQueuedContactCount() { return ourContacts.Count(); }
	[[nodiscard]] static s32 GetLifetimeListCount();

	[[nodiscard]] QP_RigidBody* GetBody() const { return myBody; }
	[[nodiscard]] const std::string& GetName() const { return myName; }
	[[nodiscard]] s32 GetBone() const { return myBone; }
	[[nodiscard]] s32 GetKind() const { return myKind; }
	[[nodiscard]] bool IsMain() const { return myMainFlag; }
	void SetMain(bool aMainFlag) { myMainFlag = aMainFlag; }
	[[nodiscard]] bool IsDynamic() const { return myDynamicFlag; }
	[[nodiscard]] bool IsVisible() const { return myVisibleFlag; }
	[[nodiscard]] bool IsStarted() const { return myStartedFlag; }
	[[nodiscard]] bool HasMeshes() const { return myHasMeshesFlag; }
	[[nodiscard]] s32 GetWaterDepth() const { return myWaterDepth; }
	[[nodiscard]] s32 GetMaxBounces() const { return myMaxBounces; }
	[[nodiscard]] s32 GetBounceCount() const { return myBounceCount; }
	[[nodiscard]] f32 GetLifetime() const { return myLifetime; }
	[[nodiscard]] f32 GetClock() const { return myClock; }
	[[nodiscard]] const QC_GrowingArray<u32>& GetStates() const { return myStates; }
	[[nodiscard]] const QC_GrowingArray<Event>& GetImpactEvents() const { return myImpactEvents; }
	[[nodiscard]] const QC_GrowingArray<Event>& GetHitEvents() const { return myHitEvents; }
	[[nodiscard]] const WreckLink* GetWreckLink() const { return myWreckLink; }
	[[nodiscard]] s32 GetForceActionCount() const { return myForceActions.Count(); }
	[[nodiscard]] PLP_PhysRep& GetRep() const { return myRep; }

	// Sounds the parts' events asked for (played when a sound engine exists).
	static inline u32 ourSoundRequests = 0;
	// The lifetime a part keeps when its definition gives none (seconds).
	static constexpr f32 ourNoLifetime = 1000000.0f;

private:
	void PrivConvertEvents(const TV3D_PhysicsData& aData, s32 anIndex);
	bool PrivMakeBody(const TV3D_PhysicsData& aData, s32 anIndex);
	void PrivMakeForceActions(const TV3D_PhysicsData& aData, s32 anIndex);
	void PrivContact(const Contact& aContact);
	void PrivCountBounce(const PLP_PhysPart& anOther);
	void PrivTryEvent(Event& anEvent, const QC_Vector3f& aPosition);
	void PrivAdvanceWreck(f32 anAmount);
	void PrivSplash(const Contact& aContact);
	void PrivStop();
	void PrivClampToMap(QC_Matrix44& aPose);

	PLP_PhysPart* myNext = nullptr; // lifetime list
	PLP_PhysPart* myPrevious = nullptr;
	QC_GrowingArray<Event> myImpactEvents;
	QC_GrowingArray<Event> myHitEvents;
	QC_GrowingArray<u32> myStates;
	QC_GrowingArray<QP_Action*> myForceActions; // one reference each
	std::string myName;
	PLP_PhysRep& myRep;
	QP_RigidBody* myBody = nullptr; // one reference
	WreckLink* myWreckLink = nullptr; // owned
	f32 myLastBounceTime = 0.0f;
	f32 myLifetime = ourNoLifetime;
	f32 myClock = -1000000.0f;
	u32 myVisualFrame = ~0u;
	s32 myBone = -1;
	s32 myKind = KIND_DEBRIS;
	u8 myWaterDepth = 2;
	u8 myBounceCount = 0;
	u8 myMaxBounces = 10;
	bool myMainFlag;
	bool myHasMeshesFlag = false;
	bool myDynamicFlag = false;
	bool myStartedFlag = false;
	bool myVisibleFlag = true;
	bool myLinkedFlag = false;

	static inline QC_GrowingArray<Contact> ourContacts;
	static inline PLP_PhysPart* ourLifetimeHead = nullptr;
};
