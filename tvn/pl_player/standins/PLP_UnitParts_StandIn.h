// The parts of a client unit whose own subsystems are not built yet:
//
// - PLP_PhysRep_StandIn, the visual representation's physical one: a
//   main body sized by the unit type's radius, a water-depth factor of 0 and
//   no pivot offset; moving or teleporting its main part places the model.
// - TV3D_SpringVehicles_StandIn, the process-wide spring vehicle manager
//   the movers drive: a vehicle is a record; reset and step give a pose that
//   stands at the reference point with the heading, pitching with the
//   forward acceleration and rolling with the sideways one, plus the last
//   impulse (which the next step uses up).
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <cmath>
#include <vector>

class PLP_VisualRep;

// One pose of a model or a spring vehicle: position, heading, pitch, bank.
struct PLP_Pose_StandIn
{
	f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myHeading = 0.0f;
	f32 myPitch = 0.0f;
	f32 myBank = 0.0f;
};

class TV3D_SpringVehicles_StandIn
{
public:
	struct Vehicle
	{
		s32 myWheelPairs = 0;
		s32 myConfigId = 0;
		f32 myHalfWidth = 0.0f;
		f32 myHalfLength = 0.0f;
		f32 myImpulse[2] = { 0.0f, 0.0f }; // pitch, bank of the next step
		u32 myResets = 0;
		u32 mySteps = 0;
		f32 myLastAcceleration[2] = { 0.0f, 0.0f };
		bool myLiveFlag = false;
	};
	static TV3D_SpringVehicles_StandIn& Get()
	{
		static TV3D_SpringVehicles_StandIn ourManager;
		return ourManager;
	}
	// A test makes every create fail while set.
	bool myFailCreateFlag = false;

	s32 Create(s32 aWheelPairs, s32 aConfigId, f32 /*aDepthFactor*/, f32 aHalfWidth, f32 aHalfLength)
	{
		if (myFailCreateFlag)
			return -1;
		Vehicle vehicle;
		vehicle.myWheelPairs = aWheelPairs;
		vehicle.myConfigId = aConfigId;
		vehicle.myHalfWidth = aHalfWidth;
		vehicle.myHalfLength = aHalfLength;
		vehicle.myLiveFlag = true;
		myVehicles.push_back(vehicle);
		return s32(myVehicles.size()) - 1;
	}
	void Destroy(s32 anIndex)
	{
		if (Vehicle* vehicle = Find(anIndex))
			vehicle->myLiveFlag = false;
	}
	PLP_Pose_StandIn Reset(s32 anIndex, const f32 (&aPosition)[3], f32 aHeading)
	{
		PLP_Pose_StandIn pose = PrivPose(aPosition, aHeading);
		if (Vehicle* vehicle = Find(anIndex))
		{
			++vehicle->myResets;
			vehicle->myImpulse[0] = vehicle->myImpulse[1] = 0.0f;
		}
		return pose;
	}
	PLP_Pose_StandIn Step(s32 anIndex, const f32 (&aPosition)[3], f32 aHeading, f32 anAccelerationX, f32 anAccelerationZ)
	{
		PLP_Pose_StandIn pose = PrivPose(aPosition, aHeading);
		Vehicle* vehicle = Find(anIndex);
		if (!vehicle)
			return pose;
		++vehicle->mySteps;
		vehicle->myLastAcceleration[0] = anAccelerationX;
		vehicle->myLastAcceleration[1] = anAccelerationZ;
		// Forward and sideways parts of the acceleration in the vehicle's frame.
		const f32 forward = anAccelerationX * std::sin(aHeading) + anAccelerationZ * std::cos(aHeading);
		const f32 side = anAccelerationX * std::cos(aHeading) - anAccelerationZ * std::sin(aHeading);
		pose.myPitch = -ourPitchPerAcceleration * forward + vehicle->myImpulse[0];
		pose.myBank = ourBankPerAcceleration * side + vehicle->myImpulse[1];
		vehicle->myImpulse[0] = vehicle->myImpulse[1] = 0.0f;
		return pose;
	}
	void Impulse(s32 anIndex, f32 aStrength, f32 aHeadingSine, f32 aHeadingCosine, f32 aDirectionX, f32 aDirectionZ)
	{
		if (Vehicle* vehicle = Find(anIndex))
		{
			vehicle->myImpulse[0] += ourImpulseAngle * aStrength * (aDirectionX * aHeadingSine + aDirectionZ * aHeadingCosine);
			vehicle->myImpulse[1] += ourImpulseAngle * aStrength * (aDirectionX * aHeadingCosine - aDirectionZ * aHeadingSine);
		}
	}
	Vehicle* Find(s32 anIndex)
	{
		return anIndex >= 0 && anIndex < s32(myVehicles.size()) && myVehicles[size_t(anIndex)].myLiveFlag
			? &myVehicles[size_t(anIndex)]
			: nullptr;
	}
	u32 CountLive() const
	{
		u32 count = 0;
		for (const Vehicle& vehicle : myVehicles)
			count += vehicle.myLiveFlag ? 1u : 0u;
		return count;
	}
	void Clear() { myVehicles.clear(); }

	static constexpr f32 ourPitchPerAcceleration = 0.02f; // radians per m/s²
	static constexpr f32 ourBankPerAcceleration = 0.02f;
	static constexpr f32 ourImpulseAngle = 0.01f; // radians per unit of strength

private:
	static PLP_Pose_StandIn PrivPose(const f32 (&aPosition)[3], f32 aHeading)
	{
		PLP_Pose_StandIn pose;
		for (s32 i = 0; i < 3; ++i)
			pose.myPosition[i] = aPosition[i];
		pose.myHeading = aHeading;
		return pose;
	}
	std::vector<Vehicle> myVehicles;
};

class PLP_PhysRep_StandIn
{
public:
	explicit PLP_PhysRep_StandIn(PLP_VisualRep& aVisualRep) : myVisualRep(aVisualRep) {}
	bool HasMainBody() const { return true; }
	f32 GetWaterDepthFactor() const { return 0.0f; }
	// Half the main body's size in x and z.
	f32 GetHalfWidth() const;
	f32 GetHalfLength() const;
	f32 GetPivotX() const { return 0.0f; }
	f32 GetPivotZ() const { return 0.0f; }
	void TeleportMainPart(const PLP_Pose_StandIn& aPose);
	void MoveMainPart(const PLP_Pose_StandIn& aPose);
	void ResetRestingParts() {}
	u32 GetTeleports() const { return myTeleports; }
	// Leaving and entering the physics world (the bridge layer's laid
	// bridge takes the body out); counted.
	void RemoveFromWorld() { myInWorldFlag = false; }
	void AddToWorld() { myInWorldFlag = true; }
	bool IsInWorld() const { return myInWorldFlag; }

private:
	PLP_VisualRep& myVisualRep;
	u32 myTeleports = 0;
	bool myInWorldFlag = true;
};

// The animation table of an infantry unit until the animation manager of the
// client game objects gives the real ones: for a stance (0 standing, 1
// crouched, others as 0) and a column (0 plain, 6 turning right, 7 turning
// left, 8 fast, 9 and 11 halting, 1 firing, 2 hit, 10 unloading) the
// animation played while moving and while standing.
struct PLP_AnimationTable_StandIn
{
	static const char* Get(s32 aStance, s32 aColumn, bool aMovingFlag)
	{
		const bool crouchedFlag = aStance == 1;
		switch (aColumn)
		{
		case 1: return "FIR1";
		case 2: return "HUR0";
		case 6: return "TRNR";
		case 7: return "TRNL";
		case 8: return aMovingFlag ? "RUN_" : "STND";
		case 9:
		case 11: return "HALT";
		case 10: return "UNLD";
		default: break;
		}
		if (crouchedFlag)
			return aMovingFlag ? "CRWL" : "CRCH";
		return aMovingFlag ? "WALK" : "STND";
	}
};

// A unit's wake on the water until the atmosphere's water trails
// (TV3D_WaterTrail) are built: it keeps what the unit hands it (emitter
// offsets, spread, sizes, position, velocity, direction, side, intensity)
// and counts its restarts; its trail points live while its intensity is
// above 0.
struct TV3D_WaterTrail_StandIn
{
	f32 myPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myPreviousPosition[3] = { 0.0f, 0.0f, 0.0f };
	f32 myVelocity[3] = { 0.0f, 0.0f, 0.0f };
	f32 myDirection[3] = { 0.0f, 0.0f, 0.0f };
	f32 mySide[3] = { 0.0f, 0.0f, 0.0f };
	f32 myEmitterOffsets[3][3] = {};
	f32 mySpread = 0.0f;
	f32 mySizes[4] = {};
	f32 myIntensity = 0.0f;
	u32 myRestarts = 0;
	u32 myFeeds = 0;
	bool HasLivePoints() const { return myIntensity > 0.0f; }
	void Restart() { ++myRestarts; }
};
