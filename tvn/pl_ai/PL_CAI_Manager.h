// The contract of every decision-tree manager: one thing a computer player
// can buy or fire (a unit type, an offensive support weapon, a radar sweep,
// a drop pod), or the scout node's manager, which never acts. A managing
// leaf of a decision tree forwards its questions to its manager. The
// commander data owns every manager (its manager list) and calls Update
// once at creation and then on each AI step.
//
// The concrete managers are the agent manager, the support-weapon managers
// and the scout manager. A kind whose creator in ourCreators is null has no
// node: a tree node that names it is skipped, as a node whose manager fails
// its initialisation is. Main thread only.
#pragma once

#include "QC_Types.h"

class Ice;
class PL_CAI_CommanderAI_Data;
class PL_CAI_GameWrapper;

class PL_CAI_Manager
{
public:
	// The "myManager" values a managing node may name.
	enum Kind : s32
	{
		KIND_AGENT = 0,
		KIND_OFFENSIVE_SUPPORT_WEAPON = 1,
		KIND_RADAR_SUPPORT_WEAPON = 2,
		KIND_DROP_POD_SUPPORT_WEAPON = 3,
		KIND_SCOUT = 4,
		NUM_KINDS = 5,
	};
	// Makes an initialised manager from the node's data, or null when it
	// cannot (the reason logged).
	typedef PL_CAI_Manager* (*Creator)(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);
	// By kind; null: the kind makes no node.
	static Creator ourCreators[NUM_KINDS];

	explicit PL_CAI_Manager(PL_CAI_CommanderAI_Data* aData) : myData(aData) {}
	virtual ~PL_CAI_Manager() = default;
	PL_CAI_Manager(const PL_CAI_Manager&) = delete;
	PL_CAI_Manager& operator=(const PL_CAI_Manager&) = delete;

	// Buys or fires now; true when an order went out (a unit added to the
	// payload or the payload sent, a support weapon the game took).
	virtual bool Act(s32 aBudget, s32 aPassThrough) = 0;
	// Per-step bookkeeping (cooldowns, spent amounts).
	virtual void Update() = 0;
	virtual bool CanAfford(s32 aBudget) = 0;
	// aRequest: the troop or support request being served (opaque here).
	virtual f32 GetFitness(const void* aRequest, f32 aMinimumCost) = 0;
	virtual f32 GetSpent() = 0;
	virtual f32 GetCost() = 0;

	f32 mySiblingMinCost = 0.0f;
	PL_CAI_CommanderAI_Data* myData;
};
