// The agents of a match by 16-bit agent id, and one grid of all agents for
// the simulation's position queries. Ids 0 to 511 are units, which the unit
// container keeps and this container only looks up (through its unit
// source); ids 512 to 65534 are the other agents (the buildings), registered
// here; 65535 is none. New ids are handed out round-robin from 512 by the
// game's object table (TVNG_GameObjectTable), so a freed id is reused only
// once every later id has had its turn.
//
// The grid covers the ground square (-270, -270) to (1806, 1806) with 48 x 48
// cells. Registered agents are filed on registration; units are added to it
// and moved in it by the unit container (GetGrid).
//
// Ownership: the game makes the container during its set-up, before any
// building, and destroys it with the match; while it lives it is the
// match's one (ourInstance, see PLG_MatchContext). The agents, the object table and the unit
// source belong to others and outlive it. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_NonExclusivePGrid.h"
#include "TVNG_GameObject.h"

class TVNG_Agent;
class TVNG_GameObjectTable;

class TVNG_AgentContainer
{
public:
	enum : u32
	{
		FIRST_AGENT_ID = 512,
		NO_AGENT = 65535,
	};
	using Grid = QM_NonExclusivePGrid<TVNG_Agent*, TVNG_GameObject::GRID_SLOT_AGENTS>;

	// The units under ids 0 to 511 (the unit container).
	class UnitSource
	{
	public:
		// Null when no unit has the id.
		virtual TVNG_Agent* GetUnitAgent(u16 aUnitId) const = 0;

	protected:
		~UnitSource() = default;
	};

	// Every id free, the cursor at 512. aUnits may be null: ids below 512
	// then name no agent.
	TVNG_AgentContainer(TVNG_GameObjectTable& anIds, const UnitSource* aUnits);
	// Clears ourInstance when it is this container.
	~TVNG_AgentContainer();
	TVNG_AgentContainer(const TVNG_AgentContainer&) = delete;
	TVNG_AgentContainer& operator=(const TVNG_AgentContainer&) = delete;

	// The next free id from the cursor on; false when 512 to 65534 are all
	// in use.
	[[nodiscard]] bool AllocateId(u16& anId);
	// Gives aBuilding a new agent id, files it under that id and in the grid.
	// False for a null building or when no id is free (the caller logs).
	[[nodiscard]] bool AddBuilding(TVNG_Agent* aBuilding);
	// The unit (ids below 512) or the registered agent of the id; null for
	// 65535 and for free ids.
	TVNG_Agent* GetAgent(u16 anId) const;
	// Takes the agent of the id out of the grid and frees a registered id.
	// False for 65535 and for an id without agent. The unit container calls
	// it when a unit goes.
	bool RemoveAgent(u16 anId);
	// The registered agent with the lowest id whose GetId is aValue, or null.
	TVNG_Agent* FindByObjectId(s32 aValue) const;
	// Empties aResult, then fills it with the grid's global agents and the
	// agents at a planar distance from aInnerRadius to aOuterRadius of aPoint,
	// these in the order of their agent ids (never the cells' order, which a
	// load does not keep).
	void QueryRing(QC_GrowingArray<TVNG_Agent*>& aResult, const QC_Vector3f& aPoint, f32 aInnerRadius, f32 anOuterRadius) const;

	Grid& GetGrid() { return myGrid; }

	// The match's agent container, null while none exists.
	static inline thread_local TVNG_AgentContainer* ourInstance = nullptr;

private:
	// QueryRing's ring after the global agents when there are none: the
	// units (ids below 512) read back from a bit set of their ids, the other
	// agents sorted, each agent once. False, aResult to be refilled, when two
	// agents share an id (their order would be the cells').
	bool PrivQueryRingById(QC_GrowingArray<TVNG_Agent*>& aResult, const QC_Vector3f& aPoint, f32 anInnerRadius, f32 anOuterRadius) const;

	TVNG_GameObjectTable& myIds;
	const UnitSource* myUnits;
	// One entry per id 0 to 65534; entries below 512 stay null.
	QC_GrowingArray<TVNG_Agent*> myAgents;
	Grid myGrid;
	// PrivQueryRingById's agents with ids from 512 on, kept so that a query
	// allocates nothing.
	mutable QC_GrowingArray<TVNG_Agent*> myRingOthers;
};
