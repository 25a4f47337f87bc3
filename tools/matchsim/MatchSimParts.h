// matchsim's stand-ins for the unit parts that take orders, until the unit
// behaviour brings the real ones: while a MatchSimParts lives, the mover
// blocks without a real mover yet ("VehicleMover", "TankMover",
// "CopterMover"),
// "MultipleShooter" and "Container" make these parts through the part
// registry; the destructor gives the registry back what it had before.
//
// They keep no state of their own, so that a match saved and loaded goes on
// as the one that never stopped: the mover puts its unit at the target at
// once (a move has always arrived when the unit's order queue looks), the
// shooter takes every target and the container every load and unload.
// Main thread only; one instance at a time.
#pragma once

#include "PLG_Unit.h"
#include "PLG_UnitOrderParts.h"
#include "PLG_UnitParasite.h"
#include "PLG_UnitParasiteRegistry.h"
#include "QC_Hash.h"

#include <cmath>

class MatchSimParts
{
public:
	MatchSimParts()
	{
		for (u32 i = 0; i < NUM_BLOCKS; ++i)
		{
			const PLG_UnitParasiteRegistry::Entry* entry = PLG_UnitParasiteRegistry::Find(QC_HashString(ourBlocks[i].myName));
			myPrevious[i] = entry ? entry->myFactory : nullptr;
			(void)PLG_UnitParasiteRegistry::Register(ourBlocks[i].myName, ourBlocks[i].myFactory);
		}
	}
	~MatchSimParts()
	{
		for (u32 i = 0; i < NUM_BLOCKS; ++i)
			(void)PLG_UnitParasiteRegistry::Register(ourBlocks[i].myName, myPrevious[i]);
	}
	MatchSimParts(const MatchSimParts&) = delete;
	MatchSimParts& operator=(const MatchSimParts&) = delete;

private:
	class Mover : public PLG_UnitParasite, public PLG_OrderMover
	{
	public:
		using PLG_UnitParasite::PLG_UnitParasite;

		bool MoveToPosition(const QC_Vector3f& aPosition, f32 aHeading, f32 /*aSpeed*/, bool /*aBackwardsFlag*/, s32 /*aPathType*/) override
		{
			myUnit->SetPosition(aPosition);
			myUnit->SetBodyHeading(aHeading);
			return true;
		}
		bool MoveToPositionByPath(s32 /*aPathIndex*/, const QC_Vector3f& aPosition, const QC_Vector3f& /*aFacing*/, f32 aHeading, f32 aSpeed,
			s32 /*aValue*/, s32 /*anOtherValue*/) override
		{
			return MoveToPosition(aPosition, aHeading, aSpeed, false, PLG_Unit::NO_PATH_TYPE);
		}
		bool Follow(PLG_Unit* aTarget, f32 /*aDistance*/, f32 /*aValue*/, s32 /*aPathType*/) override { return aTarget != nullptr; }
		void SetBuildingTarget(TVNO_GameObject* /*aBuilding*/) override {}
		void StopMovement() override {}
		void ResetPredictions() override {}
		bool GetMoveTarget(QC_Vector3f& /*aTarget*/) const override { return false; }
		bool IsMoving() const override { return false; }
		bool HasPendingTarget() const override { return false; }
		f32 EstimatePathLength(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const override
		{
			const f32 x = aTo.x - aFrom.x;
			const f32 z = aTo.z - aFrom.z;
			return std::sqrt(x * x + z * z);
		}
	};

	class Shooter : public PLG_UnitParasite, public PLG_OrderShooter
	{
	public:
		using PLG_UnitParasite::PLG_UnitParasite;

		bool HasCurrentShooter() const override { return true; }
		bool IsCurrentShooterBusyFiring() const override { return false; }
		bool MustStandStillToFire() const override { return false; }
		bool CurrentShooterSupportsDirectFire() const override { return false; }
		void SetDirectFireMode(bool /*aFlag*/) override {}
		void DropAims() override {}
		void ClearTargets() override {}
		bool SetTarget(TVNO_GameObject* aTarget, bool /*aNeutralBuildingFlag*/, bool /*anAcquireFlag*/) override { return aTarget != nullptr; }
		bool SetTargets(const PLG_OrderTargets& someTargets, s32 /*aMode*/) override { return someTargets.Count() > 0; }
		bool SetTargetPosition(const QC_Vector3f& /*aPosition*/) override { return true; }
		void AimAt(const QC_Vector3f& /*aPosition*/) override {}
		void AimAtObject(TVNO_GameObject* /*aTarget*/) override {}
		bool HasTarget() const override { return false; }
	};

	class Container : public PLG_UnitParasite, public PLG_OrderContainer
	{
	public:
		using PLG_UnitParasite::PLG_UnitParasite;

		bool TakeAttackOrder(const PLG_OrderTargets* /*someTargets*/, const QC_Vector3f* /*aPosition*/) override { return false; }
		bool Unload(PLG_Unit* aPassenger) override { return aPassenger != nullptr; }
		bool UnloadAll() override { return true; }
		bool LoadSquad(s32 /*aSquadId*/, s32 /*aValue*/) override { return true; }
		bool HidesPassengers() const override { return true; }
		bool MovesWithPassengers() const override { return true; }
		bool IsFixed() const override { return false; }
		bool IsWaitingForBoarders() const override { return false; }
		void CancelWaitingForBoarders() override {}
		void StopLoading() override {}
	};

	template <typename Part>
	static PLG_UnitParasite* Make(PLG_Unit& aUnit, u32 /*anInstanceId*/, const Ice* /*aBlock*/)
	{
		return new Part(&aUnit);
	}

	struct Block
	{
		const char* myName;
		PLG_UnitParasiteRegistry::Factory myFactory;
	};
	enum : u32
	{
		NUM_BLOCKS = 5,
	};
	static constexpr Block ourBlocks[NUM_BLOCKS] = {
		{"VehicleMover", &Make<Mover>},
		{"TankMover", &Make<Mover>},
		{"CopterMover", &Make<Mover>},
		{"MultipleShooter", &Make<Shooter>},
		{"Container", &Make<Container>},
	};
	PLG_UnitParasiteRegistry::Factory myPrevious[NUM_BLOCKS] = {};
};
