// PLP_PhysRep: the physical representation of one model instance: the rigid
// bodies (PLP_PhysPart), joints, ragdoll, force actions and timed explosions
// that the model's physics data describes. It is the client-side physics of
// what moves by simulation rather than by the game: debris and collapsing
// parts of props and buildings, the bodies of vehicles, the bodies of dead
// units (death effects). It never touches the game's state; it only moves
// model bones and starts presentation effects.
//
// Creators return null when there is nothing to simulate (callers keep the
// model static then), and for an owner without a model, before the cache is
// asked. The physics data of a file is read once (from the model's template
// when that carries a physics image, else from the file) and kept in a
// process-wide cache with the collision shapes built from it; the player-side
// physics purges the cache at its shutdown. The representation belongs to
// its creator, who deletes it (Destroy runs in the destructor).
//
// Main thread only (the cache, counters and pending list included).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Matrix44.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TV3D_PhysicsData.h"

#include <memory>
#include <string>

class PL3D_Rep;
class PLP_PhysPart;
class QP_Constraint;
class QP_Engine;
class QP_Ragdoll;
class QP_RigidBody;
class QP_Shape;
class QP_ShapeDrawer;
class PL3D_Primitives;
class QR_MainObject;
class QR_TemplateObject;

// The physics data of one file with the shapes built from it.
struct PLP_PhysRepCacheEntry
{
	PLP_PhysRepCacheEntry() = default;
	~PLP_PhysRepCacheEntry();
	PLP_PhysRepCacheEntry(const PLP_PhysRepCacheEntry&) = delete;
	PLP_PhysRepCacheEntry& operator=(const PLP_PhysRepCacheEntry&) = delete;

	std::string myFileName; // lower case
	TV3D_PhysicsData myData;
	QC_GrowingArray<QP_Shape*> myShapes; // by rigid-body index, one reference each, null until built
	bool myEmptyFlag = false;
};

// What a death effect is made from: the chosen death model's files and the
// velocity every part starts with.
struct PLP_DeathInfo
{
	std::string myPhysFile;
	std::string myRagdollPhysFile;
	std::string myGibPhysFile;
	QC_Vector3f myVelocity;
};

class PLP_PhysRep
{
public:
	enum : s32
	{
		STATUS_WORKING = 1,
		STATUS_BUILT = 0,
		STATUS_NOTHING = 2,
	};
	enum : s32
	{
		DEATH_PHYSICS = 0,
		DEATH_RAGDOLL = 1,
		DEATH_GIB = 2,
	};
	struct TimedExplosion
	{
		u32 myState = 0; // four-character animation id, 0 none
		u32 mySound = 0; // name hash, 0 none
		s32 myBone = -1;
		f32 myTime = 0.0f; // seconds after creation
		f32 myRadius = 0.0f;
		f32 myStrength = 0.0f;
		f32 myProbability = 0.0f;
	};
	// Told when a part's body wakes, while the representation is in the world.
	class WakeListener
	{
	public:
		virtual ~WakeListener() = default;
		virtual void OnPartsWoken(PLP_PhysRep& aRep) = 0;
	};
	// The local player's explosion game event (position, radius, strength,
	// explosion force, forest-destruction radius); set by the player view
	// while it lives and has its in-game input, null otherwise.
	using SpawnExplosionHook = void (*)(const QC_Vector3f& aPosition, f32 aRadius, f32 aStrength, f32 aForce, f32 aForestRadius);
	static inline SpawnExplosionHook ourSpawnExplosion = nullptr;

	static constexpr s32 ourMaxLive = 10000;
	static constexpr s32 ourMaxRagdolls = 8;

	// Props, buildings and explosion debris (counted against the live cap).
	[[nodiscard]] static PLP_PhysRep* Create(const char* aFileName, PL3D_Rep* anOwner);
	// The body of a unit's visual representation (not counted); aStatus
	// (optional) is STATUS_BUILT, or STATUS_NOTHING when the file yields no
	// physics object for the model (not an error).
	[[nodiscard]] static PLP_PhysRep* CreateUnit(const char* aFileName, PL3D_Rep* anOwner, s32* aStatus = nullptr);
	// The body of a dead unit's death model *aModelSlot, by kind
	// (DEATH_PHYSICS, DEATH_RAGDOLL, DEATH_GIB); capped by the physics detail.
	[[nodiscard]] static PLP_PhysRep* CreateDeathEffect(s32 aKind, QR_MainObject** aModelSlot, const PLP_DeathInfo& anInfo);
	~PLP_PhysRep();
	PLP_PhysRep(const PLP_PhysRep&) = delete;
	PLP_PhysRep& operator=(const PLP_PhysRep&) = delete;
	void Destroy();

	// The cache entry of a file (made and read on the first request); null
	// only when none can be made.
	[[nodiscard]] static PLP_PhysRepCacheEntry* FindOrCreateCacheEntry(const char* aFileName, const QR_TemplateObject* aTemplate);
	static void PurgeEmptyCacheEntries();
	static void PurgeCache();
	[[nodiscard]] static s32 GetCacheCount() { return ourCache.Count(); }

	void SetState(u32 aStateId);
	[[nodiscard]] QP_RigidBody* GetMainBody() const;
	[[nodiscard]] PLP_PhysPart* GetMainPart() const;
	[[nodiscard]] f32 GetWaterDepthFactor() const;
	void TeleportMainPart(const QC_Matrix44& aPose);
	void MoveMainPart(const QC_Matrix44& aPose);
	void ResetRestingParts();
	void ActivateParts();
	void SetPartVelocities(const QC_Vector3f& aVelocity);
	void Sink(f32 aDepth);
	void UpdateRagdoll();
	// UpdateRagdoll of every representation with a ragdoll (player-side
	// physics update).
	static void UpdateRagdolls();
	void AddWakeListener(WakeListener* aListener);
	void OnPartActivated();
	// Notifies every non-null part (in list order) while in the world.
	void NotifyParts();
	// Removes the first occurrence of aPart from the parts (order kept).
	bool RemovePart(PLP_PhysPart* aPart);
	void RemoveFromWorld();
	void AddToWorld();
	// Draws every part's collision shape through aDrawer; the first form
	// through PartDrawer into aPrimitives (the view's debug overlays):
	// boxes as boxes, spheres as spheres, capsules and cylinders by the box
	// along their length (the capsule with its two end spheres), convex
	// pieces by their box, all in ourPartColor.
	void DrawParts(PL3D_Primitives& aPrimitives);
	void DrawParts(QP_ShapeDrawer& aDrawer);
	static constexpr u32 ourPartColor = 0x7F00FFFFu;
	// Fires the due timed explosions; true while some remain.
	bool UpdateExplosions();
	static void UpdatePendingExplosions();

	[[nodiscard]] static bool RagdollsAllowed();
	[[nodiscard]] static bool CanCreateDeathEffect();
	[[nodiscard]] static f32 GetDeathEffectCap();
	[[nodiscard]] static s32 GetLiveCount() { return ourLiveCount; }
	[[nodiscard]] static s32 GetRagdollCount() { return ourRagdollCount; }
	[[nodiscard]] static s32 GetDeathEffectCount() { return ourDeathEffectCount; }
	[[nodiscard]] static s32 GetPendingCount() { return ourPending.Count(); }
	// The frame counter the parts' once-a-frame work keys on; the player-side
	// physics advances it once per update.
	[[nodiscard]] static u32 GetFrame() { return ourFrame; }
	static void AdvanceFrame() { ++ourFrame; }
	// The map's extent in world units (1500 x 1500 until the first build).
	[[nodiscard]] static f32 GetMapWidth() { return ourMapWidth; }
	[[nodiscard]] static f32 GetMapDepth() { return ourMapDepth; }

	[[nodiscard]] const QC_GrowingArray<PLP_PhysPart*>& GetParts() const { return myParts; }
	[[nodiscard]] const QC_GrowingArray<QP_Constraint*>& GetJoints() const { return myJoints; }
	[[nodiscard]] const QC_GrowingArray<TimedExplosion>& GetTimedExplosions() const { return myTimedExplosions; }
	[[nodiscard]] QR_MainObject* GetModel() const { return myModel; }
	[[nodiscard]] PL3D_Rep* GetOwner() const { return myOwner; }
	// The world the representation was made in, null once it is gone.
	[[nodiscard]] QP_Engine* GetWorld() const;
	// Valid until the player-side physics purges the cache at its shutdown.
	[[nodiscard]] PLP_PhysRepCacheEntry* GetCacheEntry() const { return myCacheEntry; }
	[[nodiscard]] const QC_Matrix44& GetTransform() const { return myTransform; }
	[[nodiscard]] const QC_Vector3f& GetPivotOffset() const { return myPivotOffset; }
	[[nodiscard]] bool IsUnit() const { return myUnitFlag; }
	[[nodiscard]] bool IsDeathEffect() const { return myDeathEffectFlag; }
	[[nodiscard]] bool IsInWorld() const { return myInWorldFlag; }
	[[nodiscard]] bool HasRagdoll() const { return myRagdoll != nullptr; }
	[[nodiscard]] QP_Ragdoll* GetRagdoll() const;
	[[nodiscard]] s32 GetVariant() const { return myVariant; }
	[[nodiscard]] u32 GetStateId() const { return myStateId; }
	[[nodiscard]] f32 GetSunk() const { return mySunk; }
	// Times the main part was put in place at once.
	[[nodiscard]] u32 GetTeleportCount() const { return myTeleportCount; }

	// The record of the physics event hand-over: two integers and a value;
	// the flag is set by a value above 0 and never cleared.
	struct EventRecord
	{
		s32 myFirst = 0;
		s32 mySecond = 0;
		f32 myValue = 0.0f;
		bool mySetFlag = false;
	};
	void SetEventRecord(s32 aFirst, s32 aSecond, f32 aValue);
	[[nodiscard]] const EventRecord& GetEventRecord() const { return myEventRecord; }

private:
	struct RagdollLink;
	PLP_PhysRep(PL3D_Rep* anOwner, QR_MainObject* aModel, PLP_PhysRepCacheEntry* anEntry);
	[[nodiscard]] static PLP_PhysRep* PrivCreate(const char* aFileName, PL3D_Rep* anOwner, QR_MainObject* aModel, bool aUnitFlag,
		bool aDeathEffectFlag, s32* aStatus);
	[[nodiscard]] bool PrivBuild(s32* aStatus);
	void PrivSetPivot(const PLP_PhysPart& aPart);
	void InitJoints();
	void PrivSetUpExplosions();
	void PrivFire(const TimedExplosion& anExplosion);

	QC_Matrix44 myTransform;
	QC_GrowingArray<TimedExplosion> myTimedExplosions;
	QC_GrowingArray<PLP_PhysPart*> myParts; // owned
	QC_GrowingArray<QP_Constraint*> myJoints; // one reference each
	QC_GrowingArray<WakeListener*> myWakeListeners;
	QC_Vector3f myPivotOffset;
	PLP_PhysPart* myMainPart = nullptr;
	QP_Engine* myWorld = nullptr;
	u32 myWorldSerial = 0;
	PL3D_Rep* myOwner = nullptr;
	QR_MainObject* myModel = nullptr;
	PLP_PhysRepCacheEntry* myCacheEntry = nullptr;
	std::unique_ptr<RagdollLink> myRagdoll;
	f32 myExplosionClock = 0.0f;
	u32 myExplosionFrame = 0;
	u32 myStateId = 0;
	bool myUnitFlag = false;
	bool myDeathEffectFlag = false;
	bool myInWorldFlag = true;
	f32 mySunk = 0.0f;
	s32 myVariant = 0;
	u32 myTeleportCount = 0;
	EventRecord myEventRecord;

	static inline QC_GrowingArray<PLP_PhysRepCacheEntry*> ourCache;
	static inline s32 ourLiveCount = 0;
	static inline s32 ourRagdollCount = 0;
	static inline s32 ourDeathEffectCount = 0;
	static inline QC_GrowingArray<PLP_PhysRep*> ourPending;
	static inline QC_GrowingArray<PLP_PhysRep*> ourRagdollReps;
	static inline u32 ourFrame = 1;
	static inline f32 ourMapWidth = 1500.0f;
	static inline f32 ourMapDepth = 1500.0f;
};

// A four-character id from its text (0 unless exactly four characters).
[[nodiscard]] u32 PLP_FourCharacterId(const std::string& aText);
