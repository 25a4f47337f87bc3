// Recording stand-ins for the unit parts that take orders (mover, multiple
// shooter, container, repairer, special abilities, bridge layer, resident,
// blower). While a PLG_RecordingOrderParts lives, the mover blocks
// ("InfantryMover", "VehicleMover", "TankMover", "CopterMover"),
// "MultipleShooter", "Container", "Repairer" and "SpecialAbility" make these
// parts through the part registry; the other kinds, which no demo unit type
// carries, are given to a unit with Attach. Every call a part gets is one
// line "<unit id> <part> <call>[ <arguments>]" in myJournal; the answers
// come from myAnswers.
//
// A mover keeps the target of its last move until Arrive; with
// myTeleportFlag it puts the unit at the target at once and keeps none, so
// that a saved match goes on as the one that never stopped.
//
// One instance at a time (the registry and the journal are process-wide).
#pragma once

#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"
#include "PLG_UnitParasiteRegistry.h"
#include "QC_Hash.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Swaps the registry's factories for ones that make recording parts, so a test can check which
// calls an order causes without real movement or firing. The constructor saves the earlier
// factories and installs its own, units made from then on get these parts, and the destructor puts
// the earlier factories back. Parts hold no pointer to the recorder: at each call they find the
// living one through ourCurrent, append to its journal and read its answers. A part that outlives
// the recorder writes nothing and uses the default answers.
class PLG_RecordingOrderParts
{
public:
	// Read afresh at each call, so a test can change an answer between two orders. The defaults
	// accept every order except that a container does not take over an attack.
	struct Answers
	{
		bool myMoveFlag = true;
		bool myFollowFlag = true;
		bool myTargetFlag = true;
		bool myMustStandStillFlag = false;
		bool myContainerTakesAttackFlag = false;
		bool myUnloadFlag = true;
		bool myLoadFlag = true;
		bool myRepairFlag = true;
		bool myLayFlag = true;
		bool myRemoveFlag = true;
		bool myEnterFlag = true;
		bool myLeaveFlag = true;
		bool myInsideFlag = false;
		bool myTeleportFlag = false;
		// The movers' own path type.
		s32 myPathType = 0;
	};

	PLG_RecordingOrderParts()
	{
		// Set before the factories are registered, so a part made by them finds its journal from
		// the start.
		ourCurrent = this;
		for (u32 i = 0; i < NUM_BLOCKS; ++i)
		{
			// The earlier factory has to be read before Register replaces it; otherwise the
			// destructor would put the recording factory back. A name without an entry is
			// remembered as null.
			const PLG_UnitParasiteRegistry::Entry* entry = PLG_UnitParasiteRegistry::Find(QC_HashString(ourBlocks[i].myName));
			myPrevious[i] = entry ? entry->myFactory : nullptr;
			(void)PLG_UnitParasiteRegistry::Register(ourBlocks[i].myName, ourBlocks[i].myFactory);
		}
	}
	~PLG_RecordingOrderParts()
	{
		for (u32 i = 0; i < NUM_BLOCKS; ++i)
			(void)PLG_UnitParasiteRegistry::Register(ourBlocks[i].myName, myPrevious[i]);
		// From here on, parts still owned by living units write no lines, instead of reaching into
		// a destroyed journal.
		ourCurrent = nullptr;
	}
	// Gives aBlockName back the part it made before this stand-in took it.
	void Restore(const char* aBlockName)
	{
		// The saved factory stays in myPrevious, so the destructor registers the same one again. A
		// name outside ourBlocks changes nothing.
		for (u32 i = 0; i < NUM_BLOCKS; ++i)
		{
			if (QC_HashString(ourBlocks[i].myName) == QC_HashString(aBlockName))
				(void)PLG_UnitParasiteRegistry::Register(ourBlocks[i].myName, myPrevious[i]);
		}
	}
	// A copy's destructor would put the earlier factories back and clear ourCurrent while the
	// first recorder still lives.
	PLG_RecordingOrderParts(const PLG_RecordingOrderParts&) = delete;
	PLG_RecordingOrderParts& operator=(const PLG_RecordingOrderParts&) = delete;

	class Part : public PLG_UnitParasite
	{
	public:
		Part(PLG_Unit* aUnit, const char* aName)
			: PLG_UnitParasite(aUnit)
			, myName(aName)
		{
		}

	protected:
		void Write(const std::string& aCall) const
		{
			// The unit id is read at the time of the call. Unit 12 being told to stop gives "12
			// mover StopMovement".
			if (ourCurrent)
				ourCurrent->myJournal.push_back(std::to_string(myUnit->GetUnitId()) + " " + myName + " " + aCall);
		}
		static const Answers& Answer()
		{
			// Stands in when no recorder lives, so a reference can be returned in either case.
			static const Answers ourNone;
			return ourCurrent ? ourCurrent->myAnswers : ourNone;
		}
		static std::string Point(const QC_Vector3f& aPoint)
		{
			// %g drops trailing zeros and keeps six significant digits, so (300, 0, 380.5) becomes
			// "300 0 380.5" and expected lines can be written by hand. Three such numbers and two
			// spaces fit the 64 characters.
			char text[64];
			std::snprintf(text, sizeof(text), "%g %g %g", double(aPoint.x), double(aPoint.y), double(aPoint.z));
			return text;
		}
		static std::string Number(f32 aValue)
		{
			char text[32];
			std::snprintf(text, sizeof(text), "%g", double(aValue));
			return text;
		}
		static std::string Id(const TVNO_GameObject* anObject)
		{
			return anObject ? std::to_string(PLG_Unit::GetObjectId(anObject)) : "none";
		}

		// Only the pointer is kept, so the name must outlive the part; the classes below pass
		// string literals.
		const char* myName;
	};

	class Mover : public Part, public PLG_OrderMover
	{
	public:
		explicit Mover(PLG_Unit* aUnit)
			: Part(aUnit, "mover")
		{
		}
		bool MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 aSpeed, bool aBackwardsFlag, s32 aPathType) override
		{
			// Flags are written as 0 or 1. Position (300, 0, 380), heading 1.5, speed 0, forwards,
			// path type 2 gives "MoveToPosition 300 0 380 1.5 0 0 2".
			Write("MoveToPosition " + Point(aPosition) + " " + Number(aHeading) + " " + Number(aSpeed) + " " +
				std::to_string(aBackwardsFlag) + " " + std::to_string(aPathType));
			return PrivStart(aPosition);
		}
		// The facing is the one argument left out of the journal line, so a test cannot check it
		// here.
		bool MoveToPositionByPath(s32 aPathIndex, const QC_Vector3f& aPosition, const QC_Vector3f& /*aFacing*/, f32 aHeading, f32 aSpeed,
			s32 aValue, s32 anOtherValue) override
		{
			Write("MoveToPositionByPath " + std::to_string(aPathIndex) + " " + Point(aPosition) + " " + Number(aHeading) + " " +
				Number(aSpeed) + " " + std::to_string(aValue) + " " + std::to_string(anOtherValue));
			return PrivStart(aPosition);
		}
		// Sets no move target even when the answer is yes, so IsMoving does not change through a
		// follow order.
		bool Follow(PLG_Unit* aTarget, f32 aDistance, f32 aValue, s32 aPathType) override
		{
			Write("Follow " + Id(aTarget) + " " + Number(aDistance) + " " + Number(aValue) + " " + std::to_string(aPathType));
			return Answer().myFollowFlag;
		}
		void SetBuildingTarget(PLG_OrderBuilding* aBuilding) override
		{
			Write("SetBuildingTarget " + (aBuilding ? std::to_string(aBuilding->GetBuildingId()) : std::string("none")));
		}
		void StopMovement() override
		{
			Write("StopMovement");
			myHasTargetFlag = false;
		}
		void ResetPredictions() override { Write("ResetPredictions"); }
		// Writes aTarget even when it returns false; it then holds the last target, or zero before
		// the first move.
		bool GetMoveTarget(QC_Vector3f& aTarget) const override
		{
			aTarget = myTarget;
			return myHasTargetFlag;
		}
		bool IsMoving() const override { return myHasTargetFlag; }
		bool HasPendingTarget() const override { return false; }
		s32 GetPathType() const override { return Answer().myPathType; }
		// Straight distance on the ground plane; height is ignored. From (0, 5, 0) to (3, 9, 4) it
		// gives 5.
		f32 EstimatePathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override
		{
			const f32 x = aTo.x - aFrom.x;
			const f32 z = aTo.z - aFrom.z;
			return std::sqrt(x * x + z * z);
		}
		// The unit reaches its target.
		void Arrive()
		{
			if (myHasTargetFlag)
				myUnit->SetPosition(myTarget);
			myHasTargetFlag = false;
		}

	private:
		// Shared end of both move orders, reached after the call is journaled, so a refused move
		// still leaves its line. A refusal keeps an earlier target untouched.
		bool PrivStart(const QC_Vector3f& aPosition)
		{
			if (!Answer().myMoveFlag)
				return false;
			if (Answer().myTeleportFlag)
			{
				myUnit->SetPosition(aPosition);
				return true;
			}
			myTarget = aPosition;
			myHasTargetFlag = true;
			return true;
		}

		QC_Vector3f myTarget{0.0f, 0.0f, 0.0f};
		bool myHasTargetFlag = false;
	};

	class Shooter : public Part, public PLG_OrderShooter
	{
	public:
		explicit Shooter(PLG_Unit* aUnit)
			: Part(aUnit, "shooter")
		{
		}
		bool HasCurrentShooter() const override { return true; }
		bool IsCurrentShooterBusyFiring() const override { return false; }
		bool MustStandStillToFire() const override { return Answer().myMustStandStillFlag; }
		bool CurrentShooterSupportsDirectFire() const override { return true; }
		bool CanTakeTarget(TVNG_Agent&) override { return true; }
		u16 GetCurrentTargetUnit() const override { return 0xFFFF; }
		s32 GetShooterCount() const override { return 0; }
		u8 WriteFrameAims(PLCO_AimRecord* /*someRecords*/, u8 /*aRoom*/) override { return 0; }
		// Leaves no journal line, so tests that compare whole journals do not see it.
		void OnMoveOrder() override {}
		void SetDirectFireMode(bool aFlag) override { Write("SetDirectFireMode " + std::to_string(aFlag)); }
		void SetCurrentShooterFiring(bool aFlag) override { Write("SetCurrentShooterFiring " + std::to_string(aFlag)); }
		void DropAims() override { Write("DropAims"); }
		void ClearTargets() override { Write("ClearTargets"); }
		bool SetTarget(TVNO_GameObject* aTarget, bool aNeutralBuildingFlag, bool anAcquireFlag) override
		{
			Write("SetTarget " + Id(aTarget) + " " + std::to_string(aNeutralBuildingFlag) + " " + std::to_string(anAcquireFlag));
			return Answer().myTargetFlag;
		}
		bool SetTargets(const PLG_OrderTargets& someTargets, s32 aMode) override
		{
			// Targets come in list order: units 7 and 9 with mode 1 give "SetTargets 7 9 mode 1",
			// an empty list gives "SetTargets mode 1".
			std::string line = "SetTargets";
			for (const TVNO_GameObject* target : someTargets)
				line += " " + Id(target);
			Write(line + " mode " + std::to_string(aMode));
			return Answer().myTargetFlag;
		}
		bool SetTargetPosition(const QC_Vector3f& aPosition) override
		{
			Write("SetTargetPosition " + Point(aPosition));
			return Answer().myTargetFlag;
		}
		void AimAt(const QC_Vector3f& aPosition) override { Write("AimAt " + Point(aPosition)); }
		void AimAtObject(TVNO_GameObject* aTarget) override { Write("AimAtObject " + Id(aTarget)); }
		// Stays false even after an accepted SetTarget, because targets are journaled but not
		// kept.
		bool HasTarget() const override { return false; }
	};

	class Container : public Part, public PLG_OrderContainer
	{
	public:
		explicit Container(PLG_Unit* aUnit)
			: Part(aUnit, "container")
		{
		}
		bool TakeAttackOrder(const PLG_OrderTargets* /*someTargets*/, const QC_Vector3f* /*aPosition*/) override
		{
			Write("TakeAttackOrder");
			return Answer().myContainerTakesAttackFlag;
		}
		bool Unload(PLG_Unit* aPassenger) override
		{
			Write("Unload " + Id(aPassenger));
			return Answer().myUnloadFlag;
		}
		// Shares myUnloadFlag with Unload, so a test cannot refuse one and accept the other at the
		// same time.
		bool UnloadAll() override
		{
			Write("UnloadAll");
			return Answer().myUnloadFlag;
		}
		bool LoadSquad(s32 aSquadId, s32 aValue) override
		{
			Write("LoadSquad " + std::to_string(aSquadId) + " " + std::to_string(aValue));
			return Answer().myLoadFlag;
		}
		bool HidesPassengers() const override { return true; }
		bool MovesWithPassengers() const override { return true; }
		bool IsFixed() const override { return false; }
		bool IsHeldInPlace() const override { return false; }
		bool IsWaitingForBoarders() const override { return false; }
		void CancelWaitingForBoarders() override { Write("CancelWaitingForBoarders"); }
		void StopLoading() override { Write("StopLoading"); }
	};

	class Repairer : public Part, public PLG_OrderRepairer
	{
	public:
		explicit Repairer(PLG_Unit* aUnit)
			: Part(aUnit, "repairer")
		{
		}
		bool Repair(PLG_Unit* aTarget) override
		{
			Write("Repair " + Id(aTarget));
			return Answer().myRepairFlag;
		}
		void StopRepair() override { Write("StopRepair"); }
	};

	class Abilities : public Part, public PLG_OrderAbilities
	{
	public:
		explicit Abilities(PLG_Unit* aUnit)
			: Part(aUnit, "abilities")
		{
		}
		void CancelAbilities() override { Write("CancelAbilities"); }
		void SendAbilityStates() override {}
	};

	class BridgeLayer : public Part, public PLG_OrderBridgeLayer
	{
	public:
		explicit BridgeLayer(PLG_Unit* aUnit)
			: Part(aUnit, "bridge")
		{
		}
		s32 GetState() const override { return myState; }
		// Does not touch myState even when accepted; a test that needs another state sets the
		// public field itself.
		bool LayBridge(const QC_Vector3f& aPosition, f32 aHeading) override
		{
			Write("LayBridge " + Point(aPosition) + " " + Number(aHeading));
			return Answer().myLayFlag;
		}
		bool RemoveBridge() override
		{
			Write("RemoveBridge");
			// Only an accepted removal returns the state to IDLE; a refused one leaves it as the
			// test set it.
			if (Answer().myRemoveFlag)
				myState = IDLE;
			return Answer().myRemoveFlag;
		}

		s32 myState = IDLE;
	};

	class Resident : public Part, public PLG_OrderResident
	{
	public:
		explicit Resident(PLG_Unit* aUnit)
			: Part(aUnit, "resident")
		{
		}
		bool IsInsideBuilding() const override { return Answer().myInsideFlag; }
		bool EnterBuilding(PLG_OrderBuilding* aBuilding, s32 aValue) override
		{
			// A null building is written as 0 here, whereas the mover's SetBuildingTarget writes
			// "none".
			Write("EnterBuilding " + std::to_string(aBuilding ? aBuilding->GetBuildingId() : 0) + " " + std::to_string(aValue));
			return Answer().myEnterFlag;
		}
		bool LeaveBuilding(const QC_Vector3f& aPosition) override
		{
			Write("LeaveBuilding " + Point(aPosition));
			return Answer().myLeaveFlag;
		}
	};

	class Blower : public Part, public PLG_OrderBlower
	{
	public:
		explicit Blower(PLG_Unit* aUnit)
			: Part(aUnit, "blower")
		{
		}
		void Arm(f32 aTime) override { Write("Arm " + Number(aTime)); }
	};

	// Gives aUnit a part of aSlot's kind made here (the unit owns it);
	// returns it.
	template <typename P>
	static P* Attach(PLG_Unit& aUnit, PLG_UnitParasite*& aSlot)
	{
		// P must take the unit alone in its constructor and derive from PLG_UnitParasite. The
		// unit's list takes ownership, so the caller must not delete the returned pointer.
		P* part = new P(&aUnit);
		(void)aUnit.myParasites.Add(part);
		aSlot = part;
		return part;
	}

	// Grows in call order across all units; nothing here empties it, so a test clears it to look
	// at one order alone.
	std::vector<std::string> myJournal;
	Answers myAnswers;

private:
	template <typename P>
	static PLG_UnitParasite* Make(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* /*aBlock*/)
	{
		return new P(&aUnit);
	}

	struct Block
	{
		const char* myName;
		PLG_UnitParasiteRegistry::Factory myFactory;
	};
	enum : u32
	{
		// Sizes both ourBlocks and myPrevious, which share their index. Raising it without adding
		// an entry would leave a null name for the constructor to hash; an entry too many does not
		// compile.
		NUM_BLOCKS = 8,
	};
	static constexpr Block ourBlocks[NUM_BLOCKS] = {
		{"InfantryMover", &Make<Mover>},
		{"VehicleMover", &Make<Mover>},
		{"TankMover", &Make<Mover>},
		{"CopterMover", &Make<Mover>},
		{"MultipleShooter", &Make<Shooter>},
		{"Container", &Make<Container>},
		{"Repairer", &Make<Repairer>},
		{"SpecialAbility", &Make<Abilities>},
	};
	PLG_UnitParasiteRegistry::Factory myPrevious[NUM_BLOCKS] = {};
	static inline PLG_RecordingOrderParts* ourCurrent = nullptr;
};
