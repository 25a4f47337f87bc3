// PLP_Unit: the player view's picture of one unit of the simulation. Made by
// the client unit table (PLP_UnitContainer::CreateUnit) when the game
// reports the unit, kept in the table's slot of its unit id, and deleted when
// the game reports it destroyed or removed. It decides nothing about the
// match: it holds what the events told it (position, heading, health, owner,
// team, experience, orders) and owns the parts that turn that into a
// picture and sound: the visual representation with its model (made
// through the 3D world), a mover that smooths the model's motion between
// unit frames, the weapon set, carriers, the bridge layer, the direct-fire,
// repair, blower, sound-source and stealth parts and the abilities (through
// the client game objects' maker). It tells the view's unit voice feedback
// and combat grid (PLP_UnitVoice) when it is shot at, hurt or kills, and
// carries what the voices keep of it (myVoiceState).
//
// A unit is a client game object (TVNO_GameObject): its timed state comes
// from the object-state manager; it has a hide count (created hidden; the
// fog of war shows it) and is left out of picking while hidden. Its
// collision is its type's shape (a sphere of the type's radius for a type
// without one), placed where the unit stands; picking's last pass and the
// collision tests use it.
//
// Persistence: the persistent type "PLP_Unit" (its id the unit-create
// event's persistence key, or one above the highest of the live units)
// keeps "myMoveTarget" (12 bytes) and one dynamic member per queued order
// (type "PLP_Unit::QueuedOrder", the order's id), whose own members are
// "myType" (4 bytes) and "myPosition" (12 bytes). A unit made while a save
// game loads takes them back.
//
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_CollisionInstance.h"
#include "TVNO_GameObject.h"
#include "PLP_UnitVoice.h"

#include <memory>
#include <vector>

class Ice;
struct PLCO_AimRecord;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_PlayerInfo;
class PLCO_UnitType;
class PLP_AnimationTable;
class PLP_Mover;
class PLP_PhysRep;
class PL3D_Primitives;
class PL3D_World;
class QG_GuiDrawer;
class PLP_Stealth;
class PLP_UnitContainer;
class PLP_UnitParasite;
class PLP_UnitRelations;
class PLP_VisualRep;
class PLP_GenericModel;
class PLP_UnitEffects;
class PLP_MultipleShooter;
class PLP_Container;
class PLP_BridgeLayer;
class PLP_Repair;
class PLP_EngineSoundSource;
class PLP_AimerSoundSource;
class TVNP_DirectFireModeParasite;
class TVNO_StateManager;
class PLP_PredefinedSquad;
class PLP_SquadContainer;
struct PLP_Pose;
struct PLP_CoverPoint;
class TV3D_WaterTrail;

class PLP_Unit : public PLCO_Persistent<PLP_Unit>, public TVNO_GameObject
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_Unit";

	enum : s32
	{
		MAX_QUEUED_ORDERS = 16,
		NO_BUILDING = -1,
	};
	// What the unit-create event gives.
	struct CreateInfo
	{
		u32 myPersistenceKey = 0;
		const PLCO_PlayerInfo* myOwner = nullptr;
		s32 myTeam = 0;
		u16 myId = 0;
		// Not const: a type without a collision shape takes the units' sphere
		// from the first unit made.
		PLCO_UnitType* myType = nullptr;
		QC_Vector3f myPosition;
		f32 myHeading = 0.0f;
		s32 myHealth = 0;
		s32 myFireBehaviour = 0;
		f32 myExperience = 0.0f;
		s32 mySquadId = 0;
		s32 myFortificationId = 0;
		u8 myDirectFirePlayerSlot = 0;
		bool myIsReplacementUnitFlag = false;
		const PLCO_PlayerInfo* myLocalPlayer = nullptr;
		PLP_UnitRelations* myRelations = nullptr;
		PLP_SquadContainer* mySquads = nullptr;
		// The view's effect container (none: the unit's parts show no
		// projectiles or models).
		PLP_UnitEffects* myEffects = nullptr;
		// The view's unit voice feedback and combat grid (none: the unit is
		// silent and marks no combat).
		PLP_UnitVoice* myUnitFeedback = nullptr;
		// The infantry's animation table (none: the unit plays its parts'
		// animations by name and index).
		const PLP_AnimationTable* myAnimationTable = nullptr;
	};
	// A queued order: type 0 a move, 1 an attack; its position.
	class QueuedOrder : public PLCO_Persistent<QueuedOrder>
	{
	public:
		static constexpr const char* ourPersistentTypeName = "PLP_Unit::QueuedOrder";
		// anId 0: one above the highest of the live orders.
		explicit QueuedOrder(u32 anId);
		s32 myType = 0;
		QC_Vector3f myPosition{ 0.0f, 0.0f, 0.0f };
	};

	// A unit of aInfo's type with its parts; null (logged) when a part
	// cannot be made, and then nothing of it is left.
	static PLP_Unit* Create(const CreateInfo& anInfo);
	~PLP_Unit() override;

	// Creation steps.
	bool Infest();
	bool InitVisualRep();
	void UpdateExperienceLevel();

	// Once a frame, from the table.
	void Update();
	// A unit frame: position, body heading, aim heading (by which the
	// shooters turn), the two frame values stored unchanged (the game
	// unit's look pitch and roll: the body's pitch and bank), and the
	// shooters' aim records (aShooterCount of them; none when 0). Angles in
	// radians.
	void ApplyFrame(const QC_Vector3f& aPosition, f32 aHeading, f32 anAimHeading, f32 aFrameValueA, f32 aFrameValueB,
		u32 aShooterCount = 0, const PLCO_AimRecord* someAimRecords = nullptr);
	// The body's pitch and bank of the last frame (frame values A and B),
	// which a helicopter's mover eases its model into.
	f32 GetPitch() const { return myFrameValueA; }
	f32 GetBank() const { return myFrameValueB; }
	// A health change; aReportFlag: the owner is the local player.
	void SetHealth(s32 aHealth, s32 aHitDirection, bool aReportFlag);
	// The fog of war's visibility.
	void SetVisible(bool aVisibleFlag);

	// Persistence: the queued orders as dynamic members; only queued orders
	// are taken back (another type is refused).
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	// The persistent id.
	u32 GetPersistentId() const { return GetInstanceId(); }
	// The key the player object's table of assigned units knows the unit
	// by: its persistent id, the game's instance id of the unit (never 0).
	u32 GetAssignmentKey() const { return GetPersistentId(); }

	// TVNO_GameObject.
	s32 GetObjectType() const override { return 0; }
	void SetState(TVNO_State* aState, f32 aTransitionTime) override;
	f32 GetRadius() const override;
	const QC_Vector3f* GetPosition() const override { return &myPosition; }
	void SetPosition(const QC_Vector3f& aPosition) override;
	bool IsSimpleObject() const override { return true; }
	QC_Vector3f GetHalfExtents() const override;
	const QC_Matrix33* GetOrientation() const override { return &myOrientation; }

	// The segment test on the unit's collision placed at its position and
	// heading (world points; the hit point and normal are written only on a
	// hit): the projectiles' test of the units they pass. Client units are
	// not in the client objects' grids, whose ray and sphere queries do not
	// see them.
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const;
	const TVNO_CollisionInstance& GetCollision() const { return myCollision; }

	// Orders and targets.
	void SetMoveTarget(const QC_Vector3f& aPosition);
	void SetLongMoveTarget(f32 aX, f32 aZ);
	void SetTeam(s32 aTeam);
	bool AddQueuedOrder(s32 aType, const QC_Vector3f& aPosition);
	void ClearQueuedOrders();
	// Deletes the oldest order; false when none is queued.
	bool RemoveOldestQueuedOrder();
	u32 GetQueuedOrderCount() const { return u32(myQueuedOrders.Count()); }
	const QueuedOrder& GetQueuedOrder(u32 anIndex) const { return *myQueuedOrders[s32(anIndex)]; }

	// Presentation.
	void Blink(bool anOnFlag);
	// The picture file the units of the player with profile aProfileId
	// wear, or null, from the online client's picture cache, options record
	// and friends list: none without an active cache; without an options
	// record the picture is looked up; the master switch off shows none; a
	// friend's picture follows the friends switch, anybody else's the switch
	// of everybody else's.
	static const char* FindPlayerContent(u32 aProfileId);
	// The owner's own picture (a file of the picture cache, or null): with
	// a file name and a model, the file becomes the model's custom texture;
	// otherwise nothing changes.
	void ApplyPlayerContent(const char* aFileName);
	void SetFrozen(bool aFrozenFlag);
	void SetHidden(bool aHiddenFlag);
	// The building slot the unit stands in (-1 none); the unit is hidden
	// while it stands in one.
	void SetBuildingSlot(s32 aSlot);
	s32 GetBuildingSlot() const { return myBuildingSlot; }
	void Alert();
	bool IsHeldBack() const { return myHeldBackTime >= 0.0f; }
	bool IsHidden() const { return myHideCount > 0; }
	s32 GetHideCount() const { return myHideCount; }
	bool IsModelShown() const;
	// -1 without a running hit flash, else a value from 0.6 up.
	f32 GetHitFlashValue();
	// The wake on the water, once a frame while the unit is not held back.
	void UpdateWaterTrail();
	TV3D_WaterTrail* GetWaterTrail() const { return myWaterTrail.get(); }
	// The unload animation of a unit that leaves its carrier along the
	// direction of the angles (aPitch, aHeading), and its end.
	void PlayUnload(f32 aPitch, f32 aHeading);
	void PlayIdle();
	// A drop model of the carrier's spline model at the seat offset a unit
	// left by (the generic model through the effect container): it hangs
	// at the carrier while units leave it, then stays with it 3.5 s.
	void AddSplineDropModel(const char* aModelFile, const QC_Vector3f& anOffset, f32 aPitch, f32 aHeading);
	// The drop models' steps of the frame.
	void ReleaseSplineDropModels();
	void UpdateCarriedModels();
	// A drop model (not owned: the effect container's) and its offset from
	// the unit.
	struct DropModel
	{
		PLP_GenericModel* myModel = nullptr;
		QC_Vector3f myOffset;
	};
	const std::vector<DropModel>& GetSplineDropModels() const { return mySplineDropModels; }
	const std::vector<DropModel>& GetCarriedModels() const { return myCarriedModels; }

	// Queries.
	f32 GetSpeed() const;
	s32 GetOrderSlot(s32 anIndex) const;
	bool HasOrder(s32 anOrder) const;
	bool IsInForest() const;
	bool IsContainableAndFree() const;
	bool IsFreeToAct() const;
	// The unit that holds this one (list 2 of the relations), or null.
	PLP_Unit* GetContainerOf() const;
	bool IsLocalPlayers() const { return myOwner && myOwner == myLocalPlayerRecord; }
	// The squad of the local player's squad container with this unit's
	// squad id, or null.
	PLP_PredefinedSquad* GetSquad() const;
	// The squad of the unit aUnit of the current table; null for an id of
	// 512 or more, an empty slot or a unit without a squad.
	static PLP_PredefinedSquad* GetSquad(u16 aUnit);
	// Asks the game (as aPlayer) to disband the unit when it is the local
	// player's.
	void Disband(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer) const;
	// The unit was shot at (anAttacker null: by infantry): the cells around
	// it are in combat, and its attacker's combined type is kept for the
	// under-fire report. A projectile that hits the unit calls it with its
	// shooter.
	void OnShotAt(const PLP_Unit* anAttacker);
	// Called on the killer of aVictim (null: unknown): the local player's
	// unit reports a kill of the other team; the kill chatter in any case.
	void PlayKillFeedback(PLP_Unit* aVictim);
	// The current weapon's answers (the multiple shooter's current
	// shooter); neutral without one: no reload, no shot estimate, the fire
	// position is the unit's, no aim direction.
	f32 GetReloadProgress() const;
	bool GetShotEstimate(const QC_Vector3f& aPoint, f32& aSpread, f32& aDistance, f32& aReach) const;
	QC_Vector3f GetFirePosition() const;
	QC_Vector3f GetAimDirection() const;
	// Ignored with bit 7 set, or without a shooter of that index.
	void SelectShooter(u32 anIndex);

	PLP_Mover* GetMover() const { return myMover; }
	// A unit made while no client script host ran has no mover for its
	// type's "PythonMover" entry: once the host has installed
	// PLP_Mover::ourScriptMoverFactory this makes it, as Infest would have
	// (PLP_UnitContainer::CreateWaitingScriptMovers). True when the unit got
	// its mover; false when it waits for none, the maker is still missing,
	// or the maker failed (logged; the unit's frames go on placing its model).
	bool CreateWaitingScriptMover();
	PLP_VisualRep* GetVisualRep() const { return myVisualRep.get(); }
	PLP_PhysRep* GetPhysRep() const;
	PLP_MultipleShooter* GetMultipleShooter() const { return myMultipleShooter; }
	PLP_Container* GetContainer() const { return myContainer; }
	PLP_BridgeLayer* GetBridgeLayer() const { return myBridgeLayer; }
	// Infantry plays its animations from its animation table.
	bool HasAnimationTable() const { return myAnimationTable != nullptr; }
	// The table's animation for aStance and anAction, moving or standing;
	// null without a table or an entry.
	const char* FindTableAnimation(s32 aStance, s32 anAction, bool aMovingFlag) const;
	// True while the state transition of a change of stance runs (its
	// posture transition plays).
	bool IsChangingPosture() const { return myPostureChangeFlag && IsInTransition(); }
	const QC_GrowingArray<PLP_UnitParasite*>& GetParasites() const { return myParasites; }

	// The entries of the view's debug menu the developer overlay reads.
	struct DebugEntries
	{
		bool myPhysicsRepFlag = false;
		bool myVisualRepFlag = false;
		bool myCrouchingFlag = false;
		bool myStressFlag = false;
	};
	// The developer overlay (PLP_UnitDebug.cpp): the squad leader's mark and
	// what anEntries switch on, through aPrimitives, and its texts through
	// aDrawer where the unit stands on aWorld's screen (none without them).
	// The view calls it only while its debug menu is open.
	void DrawDebug(const DebugEntries& anEntries, PL3D_Primitives& aPrimitives, QG_GuiDrawer* aDrawer,
		const PL3D_World* aWorld) const;
	// The part of the unit type's "SpecialAbility" entry (one of the
	// parasites); null when the type has none.
	PLP_UnitParasite* GetSpecialAbility() const { return mySpecialAbility; }
	// Makes the special abilities' part of an entry (the client game
	// objects install it with the player view); null: none can be made
	// (logged by the maker), and the unit is not made. Without a maker
	// units have no abilities.
	static inline PLP_UnitParasite* (*ourSpecialAbilityFactory)(const Ice* anEntry, PLP_Unit& aUnit) = nullptr;
	// The model's pose (what the picture shows).
	const PLP_Pose& GetModelPose() const;

	// The ground map of 3 m cells (512 x 512 bytes, bit 7 forest) the
	// forest test reads; null: no forest anywhere.
	static inline const u8* ourGroundMap = nullptr;
	// The blink suppression switch of the player view.
	static inline bool ourBlinkSuppressedFlag = false;
	// The last hit-flash value, shared by all units.
	static inline f32 ourLastHitFlashValue = 1.0f;
	// The creation failures a test provokes: the visual representation
	// cannot be made.
	static inline bool ourFailVisualRepFlag = false;

	// Identity and ownership.
	u16 myId = 0;
	const PLCO_UnitType* myUnitType = nullptr;
	const PLCO_PlayerInfo* myOwner = nullptr;
	s32 myPreviousTeam = 0;
	s32 mySquadId = 0;
	s32 myFortificationId = 0;
	u8 myDirectFirePlayerSlot = 0;
	bool myIsReplacementUnitFlag = false;
	bool mySquadLeaderFlag = false;
	const PLCO_PlayerInfo* myLocalPlayerRecord = nullptr;
	PLP_UnitRelations* myRelations = nullptr;
	PLP_SquadContainer* mySquads = nullptr;
	s32 myMaintenance = 0;
	bool mySquadFeedbackGivenFlag = false;

	// Motion.
	QC_Vector3f myPosition;
	QC_Vector3f myAnchorPosition;
	QC_Vector3f myPreviousPosition;
	QC_Vector3f myPrePreviousPosition;
	f32 myFrameSpeed = 0.0f;
	f32 mySpeedSampleTime = 0.0f;
	f32 myHeading = 0.0f;
	f32 myAimHeading = 0.0f;
	// The game unit's look pitch and roll of the last frame, radians in
	// [0, 2 pi) (GetPitch, GetBank).
	f32 myFrameValueA = 0.0f;
	f32 myFrameValueB = 0.0f;
	QC_Vector3f myMoveTarget;
	f32 myLongMoveTarget[2] = { 0.0f, 0.0f };
	bool myIsLongMoveFlag = false;
	f32 mySpeed = 0.0f;
	f32 myDirectControlSpeed = 0.0f;
	bool myDirectControlFlag = false;
	f32 mySpeedFactor = 1.0f;
	s32 myPathType = -1;
	s32 myMoverClass = 1;
	bool myHasInfantryMoverFlag = false;
	s32 myPendingAnimation = 0;
	// Set by an explosion's state input (the unit state feed), cleared by
	// the unit's next frame update.
	u8 myExplosionInputFlag = 0;
	s32 myAnimationState = 0;
	const PLP_AnimationTable* myAnimationTable = nullptr;
	// The last state change changed the stance.
	bool myPostureChangeFlag = false;

	// Health, experience, combat.
	s32 myHealth = 0;
	f32 myExperience = 0.0f;
	s32 myExperienceLevel = 0;
	s32 myFireBehaviour = 0;
	bool myWasHitFlag = false;
	s32 myHitDirection = 0;
	bool myHitFlashFlag = false;
	f32 myHitFlashStart = 0.0f;
	f32 myHitFlashDuration = 0.0f;
	f32 myDamageReportTime = 0.0f;
	s32 myAttackerCombinedType = 0;
	bool myInEnemyAntiAirRangeFlag = false;
	bool myWasInEnemyAntiAirRangeFlag = false;
	f32 myArmor[6] = {};
	f32 myViewRange = 0.0f;
	f32 myEyeHeight = 0.0f;

	// Parts and their flags.
	PLP_Mover* myMover = nullptr;
	PLP_Stealth* myStealth = nullptr;
	// Parts that are also in the parasite list (which owns them), and the
	// repair part, owned outside it.
	PLP_MultipleShooter* myMultipleShooter = nullptr;
	PLP_Container* myContainer = nullptr;
	PLP_BridgeLayer* myBridgeLayer = nullptr;
	PLP_Repair* myRepair = nullptr; // owned
	// The cover point a group move gave the unit (the player view's cover
	// map holds it), null for none; given back when the unit goes.
	PLP_CoverPoint* myCoverPoint = nullptr;
	PLP_UnitEffects* myEffectContainer = nullptr;
	TVNP_DirectFireModeParasite* myDirectFireMode = nullptr;
	PLP_EngineSoundSource* myEngineSoundSource = nullptr;
	PLP_AimerSoundSource* myAimerSoundSource = nullptr;
	f32 myLastTargetingTime = 0.0f;
	// The unit's collision: its type's shape from creation, a state's shape
	// once a state with one is entered, a laid bridge's while its bridge
	// layer has it down. Placed at the position and heading by SetPosition.
	TVNO_CollisionInstance myCollision;
	bool myIsRepairerFlag = false;
	bool myIsBridgeLayerFlag = false;
	bool myHasDirectFireModeFlag = false;
	bool myHasPhysicalBodyFlag = false;
	bool myHasMultipleShooterFlag = false;
	bool myHasContainerFlag = false;
	bool myHasBlowerFlag = false;
	s32 myContainableType = 0;
	s32 myCPCContainableType = 0;
	u32 myPreferredCPCSlotHash = 0;
	bool myIsResidentFlag = false;
	bool myIsLandableFlag = false;
	s32 myBuildingId = NO_BUILDING;
	s32 myBuildingSlot = -1;
	bool myWasInBuildingFlag = false;

	// Visibility and presentation.
	bool myIsVisibleFlag = false;
	bool myHiddenByContainerFlag = false;
	f32 myHeldBackTime = -1.0f;
	f32 mySpawnHighlightTime = 0.0f;
	bool myBlinkFlag = false;
	// The unit's icon rectangle this frame (pixels; -1 unset) and its
	// highlight, written by the unit icons and the unit bar, read by the
	// in-world pick.
	f32 myScreenRect[4] = { -1.0f, -1.0f, -1.0f, -1.0f };
	bool myHighlightFlag = false;
	f32 myStaggerTime = 0.0f;
	bool myUnloadFlag = false;
	bool mySplineDropFlag = false;
	// What the unit voice feedback keeps of the unit: its voices,
	// cooldowns, stress levels and flags.
	PLP_UnitVoiceState myVoiceState;
	PLP_UnitVoice* myUnitFeedback = nullptr;
	bool myAnimationRestartFlags[2] = { false, false };
	// The wake's smoothed positions, velocity and direction.
	QC_Vector3f myTrailOldPosition;
	QC_Vector3f myTrailPreviousPosition;
	QC_Vector3f myTrailPosition;
	QC_Vector3f myTrailVelocity;
	QC_Vector3f myTrailDirection{ 1.0f, 0.0f, 0.0f };

private:
	void PrivUpdateDropModels(bool aSkipReleaseFlag);
	explicit PLP_Unit(u32 aPersistentId);
	void PrivAddParasite(PLP_UnitParasite* aPart);
	void PrivApplyHighlight();
	bool PrivMayPlayAnimation() const;

	s32 myHideCount = 0;
	// The state manager the unit's states belong to (the match's): a unit
	// that outlives it must not touch its states again.
	const TVNO_StateManager* myStateManager = nullptr;
	QC_Matrix33 myOrientation;
	QC_GrowingArray<PLP_UnitParasite*> myParasites;
	// The type's "PythonMover" entry whose mover waits for the client
	// script host (null: none waits), and whether that mover is to be the
	// unit's mover (no mover entry after it made one).
	const Ice* myWaitingScriptMover = nullptr;
	bool myWaitingScriptMoverKeptFlag = false;
	PLP_UnitParasite* mySpecialAbility = nullptr;
	QC_GrowingArray<QueuedOrder*> myQueuedOrders;
	std::unique_ptr<PLP_VisualRep> myVisualRep;
	std::unique_ptr<TV3D_WaterTrail> myWaterTrail;
	std::vector<DropModel> mySplineDropModels;
	std::vector<DropModel> myCarriedModels;
};
