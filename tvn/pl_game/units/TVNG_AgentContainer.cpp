/*
 * Files buildings under ids drawn from the object table and answers look-ups and ring queries over
 * units and buildings together. AddBuilding enters an agent in both the id table and the grid, and
 * RemoveAgent undoes both; a unit has no table entry, so GetAgent asks the unit source for it.
 * QueryRing first tries to order its result through a bit set of ids, and sorts the grid's own
 * result when there are global agents or two agents share an id. Queries write to a shared scratch
 * array although they are const.
 */
#include "TVNG_AgentContainer.h"

#include "QC_Debug.h"
#include "TVNG_Agent.h"
#include "TVNG_GameObjectTable.h"

#include <algorithm>
#include <bit>

namespace
{
	constexpr f32 locGridMin = -270.0f;
	constexpr f32 locGridMax = 1806.0f;
	constexpr s32 locGridCells = 48;
}


TVNG_AgentContainer::TVNG_AgentContainer(TVNG_GameObjectTable& anIds, const UnitSource* aUnits)
	: myIds(anIds)
	, myUnits(aUnits)
{
	(void)myAgents.Init(NO_AGENT, 0);
	(void)myRingOthers.Init(16, 16);
	if (!myAgents.SetSize(NO_AGENT))
		QC_ERROR("TVNG_AgentContainer::TVNG_AgentContainer(): no memory for the agent table");
	if (!myGrid.Init(locGridMin, locGridMin, locGridMax, locGridMax, locGridCells))
		QC_ERROR("TVNG_AgentContainer::TVNG_AgentContainer(): the agent grid could not be set up");
	ourInstance = this;
}

TVNG_AgentContainer::~TVNG_AgentContainer()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNG_AgentContainer::AllocateId(u16& anId)
{
	// The constructor only logs a failed allocation, so a table of the wrong size is caught here,
	// before the lambda indexes it.
	if (myAgents.Count() != static_cast<s32>(NO_AGENT))
		return false;
	const u16 id = myIds.TakeNextId([this](u16 aCandidate) { return myAgents[aCandidate] != nullptr; });
	if (id == NO_AGENT)
		return false;
	anId = id;
	return true;
}

bool TVNG_AgentContainer::AddBuilding(TVNG_Agent* aBuilding)
{
	u16 id = 0;
	if (!aBuilding || !AllocateId(id))
		return false;
	aBuilding->SetAgentId(id);
	myAgents[id] = aBuilding;
	myGrid.Add(aBuilding);
	return true;
}

TVNG_Agent* TVNG_AgentContainer::GetAgent(u16 anId) const
{
	if (anId < FIRST_AGENT_ID)
		return myUnits ? myUnits->GetUnitAgent(anId) : nullptr;
	if (anId >= NO_AGENT || anId >= myAgents.Count())
		return nullptr;
	return myAgents[anId];
}

bool TVNG_AgentContainer::RemoveAgent(u16 anId)
{
	// For a unit this asks the unit source, which must still know the id at this point; otherwise
	// the unit is not found and stays in the grid.
	TVNG_Agent* agent = GetAgent(anId);
	if (!agent)
		return false;
	myGrid.Remove(agent);
	if (anId >= FIRST_AGENT_ID)
		myAgents[anId] = nullptr;
	return true;
}

TVNG_Agent* TVNG_AgentContainer::FindByObjectId(s32 aValue) const
{
	// A linear walk over up to 65023 entries, so its cost does not depend on how many agents are
	// registered.
	for (s32 id = FIRST_AGENT_ID; id < myAgents.Count(); ++id)
	{
		TVNG_Agent* agent = myAgents[id];
		if (agent && agent->GetId() == aValue)
			return agent;
	}
	return nullptr;
}

void TVNG_AgentContainer::QueryRing(QC_GrowingArray<TVNG_Agent*>& aResult, const QC_Vector3f& aPoint, f32 aInnerRadius,
	f32 anOuterRadius) const
{
	// A cell's list is in the order of the moves and removals that made it,
	// which a save does not keep (a load lists the agents by id): the callers
	// choose among the agents in this order, so the ring comes in the order
	// of the ids, after the global agents.
	(void)aResult.SetSize(0);
	if (myGrid.GetGlobalObjects().Count() == 0 && PrivQueryRingById(aResult, aPoint, aInnerRadius, anOuterRadius))
		return;
	(void)aResult.SetSize(0);
	myGrid.FindInRing(aResult, aPoint, aInnerRadius, anOuterRadius);
	s32 globals = 0;
	for (const TVNG_Agent* agent : myGrid.GetGlobalObjects())
		globals += agent->IsExcludedFromGrid() ? 0 : 1;
	// Keeps the start of the sort inside the array should the ring hold fewer agents than were
	// counted.
	globals = std::min(globals, aResult.Count());
	std::sort(aResult.GetData() + globals, aResult.GetData() + aResult.Count(),
		[](const TVNG_Agent* aFirst, const TVNG_Agent* aSecond) { return aFirst->GetAgentId() < aSecond->GetAgentId(); });
}

bool TVNG_AgentContainer::PrivQueryRingById(QC_GrowingArray<TVNG_Agent*>& aResult, const QC_Vector3f& aPoint, f32 anInnerRadius,
	f32 anOuterRadius) const
{
	// The bit set thins out the agents listed in several cells as well.
	myGrid.FindInRingWithRepeats(aResult, aPoint, anInnerRadius, anOuterRadius);
	// One bit per unit id in 8 words: id 130 is word 2, bit 2, as 130 = 2 * 64 + 2.
	u64 found[FIRST_AGENT_ID / 64] = {};
	// Read only where found has the bit.
	TVNG_Agent* units[FIRST_AGENT_ID];
	QC_GrowingArray<TVNG_Agent*>& others = myRingOthers;
	(void)others.SetSize(0);
	for (TVNG_Agent* agent : aResult)
	{
		const u16 id = agent->GetAgentId();
		if (id >= FIRST_AGENT_ID)
		{
			(void)others.Add(agent);
			continue;
		}
		u64& word = found[id >> 6];
		const u64 bit = u64(1) << (id & 63);
		if ((word & bit) != 0)
		{
			// The same agent again is just a repeat from another cell; a different agent under
			// this id has no defined place in the order, so the caller must fall back.
			if (units[id] != agent)
				return false;
			continue;
		}
		word |= bit;
		units[id] = agent;
	}
	std::sort(others.GetData(), others.GetData() + others.Count(),
		[](const TVNG_Agent* aFirst, const TVNG_Agent* aSecond) { return aFirst->GetAgentId() < aSecond->GetAgentId(); });
	(void)aResult.SetSize(0);
	for (s32 w = 0; w < s32(FIRST_AGENT_ID / 64); ++w)
	{
		// Clearing the lowest set bit each round yields ascending ids: bits 2 and 4 set in word 1
		// give ids 66 and then 68.
		for (u64 word = found[w]; word != 0; word &= word - 1)
			(void)aResult.Add(units[w * 64 + std::countr_zero(word)]);
	}
	const TVNG_Agent* previous = nullptr;
	for (TVNG_Agent* agent : others)
	{
		// Sorting has put equal ids side by side, so comparing with the last agent kept finds each
		// repeat and each shared id.
		if (previous && previous->GetAgentId() == agent->GetAgentId())
		{
			if (previous != agent)
				return false;
			continue;
		}
		(void)aResult.Add(agent);
		previous = agent;
	}
	return true;
}
