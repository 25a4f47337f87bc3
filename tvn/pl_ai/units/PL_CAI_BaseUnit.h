// What one bot knows of one unit of the match (identity, AI type, position,
// heading, health, team and owner, squad, visibility) and the bookkeeping of
// the last order it gave the unit; the base of the AI game unit
// (PL_CAI_GameUnit). The bot player keeps the fields current from the game's
// events; enemy units are known only through what the bot's team sees.
//
// The plain orders (ClearOrders, CeaseFire, Attack) leave through the game's
// command interface in the bot's name (the game wrapper's player), after a
// check that the bot owns the unit: an order to another player's unit is
// refused with a log line and marks the order failed. A command the game
// refuses marks the order failed too.
//
// Each unit owns its fire-power analyser (PL_CAI_BaseUnit_AnalyzerComponent).
// Times are game seconds of the engine clock (QI_Time), distances world
// units, the heading radians. Main thread only.
#pragma once

#include "PL_CAI_BaseUnit_AnalyzerComponent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QI_Time.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class Ice;
class PL_CAI_BaseTypeContainer;
class PL_CAI_GameWrapper;
class PL_CAI_UnitRelation;
struct PL_CAI_ShooterEntry;
struct PL_CAI_Type;

class PL_CAI_BaseUnit
{
public:
	// Order states (myCurrentOrder).
	enum : s32
	{
		ORDER_ATTACKING = 0,
		ORDER_MOVING = 1,
		ORDER_IDLE = 2,
		ORDER_HOLDING = 3,
		ORDER_UNDER_TRANSPORT = 4,
		ORDER_TRANSPORTING = 5,
		ORDER_HANDLE_TURRET = 6,
		ORDER_HEALING = 8,
		ORDER_ENTERING_BUILDING = 10,
		ORDER_INSIDE_BUILDING = 11,
	};
	// Order responses (myOrderResponse).
	enum : s32
	{
		RESPONSE_ACCEPTED = 0,
		RESPONSE_FAILED = 1,
		RESPONSE_PENDING = 2,
	};
	// Special-ability states.
	enum : s32
	{
		ABILITY_READY = 0,
		ABILITY_PENDING = 1,
		ABILITY_UNAVAILABLE = 2,
	};
	// Path mover classes (myPathMoverClass).
	enum : s32
	{
		MOVER_INFANTRY = 0,
		MOVER_VEHICLE = 1,
		MOVER_AIR = 3,
	};
	static constexpr u32 ourNumUnitIds = 512;
	static constexpr u8 ourNoOwner = 255;

	// What the unit is made with (the unit's creation event).
	struct Identity
	{
		u16 myId = 0;
		// The AI type (null: the match has no AI types) and its id.
		const PL_CAI_Type* myType = nullptr;
		s32 myTypeId = -1;
		// The bot's door to the game: its player, own slot and command
		// interface. Borrowed.
		PL_CAI_GameWrapper* myGameWrapper = nullptr;
		// The slot of the unit's owner.
		u8 myOwner = ourNoOwner;
		s32 myTeam = 0;
		QC_Vector3f myPosition;
		// The AI root's unit relations. Borrowed.
		PL_CAI_UnitRelation* myRelations = nullptr;
		f32 myHeading = 0.0f;
		s32 myHealth = 0;
		f32 myExperience = 0.0f;
		s32 mySquadId = -1;
		s32 myFortificationId = -1;
	};

	explicit PL_CAI_BaseUnit(const Identity& anIdentity);
	virtual ~PL_CAI_BaseUnit();
	PL_CAI_BaseUnit(const PL_CAI_BaseUnit&) = delete;
	PL_CAI_BaseUnit& operator=(const PL_CAI_BaseUnit&) = delete;

	// Makes the analyser component, the zone distances and the preferred
	// range. aTypes and anAIFile may be null.
	bool Init(const PL_CAI_BaseTypeContainer* aTypes, const Ice* anAIFile);

	// The plain orders; false when refused (not owned, or by the game).
	// ClearOrders resets the order position to the unit's position, owned
	// or not.
	bool ClearOrders();
	bool CeaseFire();
	bool Attack(u16 aTargetId);
	// At the ground position below (x, z): the larger of the ground height
	// and the height of map objects there.
	bool Attack(const QC_Vector3f& aPosition);
	// Whether the game would take this unit's attack at the unit aTargetId:
	// the game's own test of an attack's target (the line of fire left
	// out; false for a unit the bot does not own); true without a game.
	bool CanAttack(u16 aTargetId) const;

	// The frame event: position, heading (radians) and whether a shooter of
	// the unit was active. Inline: every bot takes every unit's frame at
	// every step.
	void SetFrame(const QC_Vector3f& aPosition, f32 aHeading, bool aFiringFlag)
	{
		const f32 now = QI_Time::ourCurrentTime;
		if (aPosition.x != myPosition.x || aPosition.y != myPosition.y || aPosition.z != myPosition.z)
		{
			const f32 elapsed = now - myLastFrameTime;
			if (elapsed > 0.0f)
			{
				const f32 dx = aPosition.x - myPosition.x;
				const f32 dy = aPosition.y - myPosition.y;
				const f32 dz = aPosition.z - myPosition.z;
				myMeasuredSpeed = std::sqrt(dx * dx + dy * dy + dz * dz) / elapsed;
			}
		}
		else
		{
			myMeasuredSpeed = 0.0f;
		}
		myLastFrameTime = now;
		myPosition = aPosition;
		myHeading = aHeading;
		myIsFiringFlag = aFiringFlag;
	}
	// The last shot lies within the best shooter's cycle (reload time +
	// fire rate x magazine) before now; false without shooters and for a
	// unit that never fired.
	bool IsInFiringCycle() const;
	// The type's myCapacity less the units this one carries (container
	// relations with this unit first); 0 without a type.
	s32 GetFreeCapacity() const;
	// Of the type's best shooter; 0 without one.
	f32 GetMinRange() const;
	f32 GetMaxRange() const;
	// myZoneDistances becomes the ground distance (x, z) to each position.
	void ComputeZoneDistances(const std::vector<QC_Vector3f>& someZonePositions);

	// The bot's own player owns the unit.
	bool IsOwnedByBot() const;
	// The unit's fire power (its analyser's); 0 before Init.
	f32 GetFirePower() const { return myAnalyzer ? myAnalyzer->GetFirePower() : 0.0f; }
	// The unit type's maximum health; 0 without a type.
	s32 GetMaxHealth() const;
	const PL_CAI_ShooterEntry* GetBestShooter() const;

	// First the fields every unit frame and the per-step sorting and sight
	// flags touch, in one or two cache lines: a bot walks all of its units
	// each step.
	// Set at construction only: a unit stays in the slot of its id.
	const u16 myId;
	bool myIsFiringFlag = false;
	bool myIsVisibleFlag = false;
	u8 myOwner;
	s32 myTeam;
	QC_Vector3f myPosition;
	f32 myHeading;
	f32 myMeasuredSpeed = 0.0f;
	f32 myLastFrameTime;
	const PL_CAI_Type* myType;
	s32 myFortificaitonId;
	s32 myHealth;
	s32 myTypeId;
	QC_Vector3f myOrderPosition;
	s32 myOrderBuilding = -1;
	s32 mySquadId;
	s32 myPathMoverClass = MOVER_VEHICLE;
	s32 myCurrentOrder = ORDER_IDLE;
	bool myIsTransporting = false;
	f32 myPreferredRange = 0.0f;
	s32 mySpecialAbilityOffensiveReady = ABILITY_UNAVAILABLE;
	s32 mySpecialAbilityDefensiveReady = ABILITY_UNAVAILABLE;
	f32 mySpecialAbilityPendingFallbackTimestamp = 0.0f;
	bool myHomingThreatFlag = false;
	f32 myCreatationTimeStamp;
	s32 myOrderResponse = RESPONSE_FAILED;
	bool myIsMovingFlag = false;
	PL_CAI_GameWrapper* myGameWrapper;
	PL_CAI_UnitRelation* myRelations;
	std::unique_ptr<PL_CAI_BaseUnit_AnalyzerComponent> myAnalyzer;
	// Game seconds of the last projectile launch; -1 before the first.
	f32 myLastFireTime = -1.0f;
	f32 myExperience;
	std::string myStateText;
	std::vector<f32> myZoneDistances;

private:
	bool PrivOwnedForOrder(const char* anOrderName);
	// Marks the order pending, or failed when the game refuses it.
	bool PrivSent(bool aTakenFlag);
};
