// The record by which code asks the world for a short-lived object
// (PL3D_RenderInstance): a dying unit's death request
// (PL3D_World::QueueDeathObject) or a physics part, the debris of a broken
// wreck part or a snapped cable's spark (PL3D_World::QueuePhysPart), and the
// death model such a part is made of (PL3D_PhysPartDefinition, also the
// death models of the presentation's death effects). The world makes both
// kinds of record the same way, a few a frame, into death objects
// (world/PL3D_DeathObjects.h): a model that lives its time with its physics
// from the hook the player side installs.
//
// The world's objects below the world hand their parts to the world through
// PL3D_PhysPartQueue::ourQueue, which the world points at its QueuePhysPart
// while it exists. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

struct PL3D_DeathDefinition;
struct QR_SavedAnimationState;

// One death model: a model with its physics file, its time and what its
// death plays.
struct PL3D_PhysPartDefinition
{
	u32 myFrontStateId = 0;
	u32 myLeftStateId = 0;
	u32 myBackStateId = 0;
	u32 myRightStateId = 0;
	f32 myLifeTime = 60.0f; // seconds
	std::string myModelFile;
	std::string myPhysFile;
	std::string myGetYFile;
	std::string myShadowFile;
	std::string myRagdollModel;
	std::string myRagdollPhysFile;
	std::string myGibModel;
	std::string myGibPhysFile;
	bool myStatesDependOnHitDirectionFlag = false;
	bool myHasRagdollFlag = false;
	f32 myVelocityScale = 1.0f;
};

// The record's type (its death kind) of a physics part.
constexpr s32 PL3D_RENDER_INSTANCE_PHYS_PART = 1;

// A death request or a physics part: the model's transform and how it goes.
struct PL3D_RenderInstance
{
	f32 myTransform[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
		{0.0f, 0.0f, 0.0f, 1.0f}}; // x axis, y axis, z axis, position
	s32 myValues[2] = {};
	f32 myVelocity[3] = {};
	f32 myStrength = 0.0f;
	f32 myDirection[3] = {};
	const PL3D_DeathDefinition* myDefinition = nullptr; // a death request's
	QR_SavedAnimationState* myPose = nullptr; // owned by the request
	s32 myDeathSound = 0; // the sound's id, 0 none
	s32 myDeathKind = 0; // 0, 1 (a physics part) or 2
	// A physics part's death model; the world's queue keeps a copy of its
	// own, so the caller's may go at once.
	const PL3D_PhysPartDefinition* myPart = nullptr;
};

// Where the world's objects queue their physics parts (null: no world, the
// part is not made).
struct PL3D_PhysPartQueue
{
	static inline void (*ourQueue)(const PL3D_RenderInstance& aRecord) = nullptr;
};
