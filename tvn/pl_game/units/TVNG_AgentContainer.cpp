#include "TVNG_AgentContainer.h"

#include "QC_Debug.h"
#include "TVNG_Agent.h"
#include "TVNG_GameObjectTable.h"

#include <algorithm>

namespace
{
	constexpr f32 locGridMin = -270.0f;
	constexpr f32 locGridMax = 1806.0f;
	constexpr s32 locGridCells = 48;
}

TVNG_AgentContainer* TVNG_AgentContainer::ourInstance = nullptr;

TVNG_AgentContainer::TVNG_AgentContainer(TVNG_GameObjectTable& anIds, const UnitSource* aUnits)
	: myIds(anIds)
	, myUnits(aUnits)
{
	(void)myAgents.Init(NO_AGENT, 0);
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
	(void)aResult.SetSize(0);
	myGrid.FindInRing(aResult, aPoint, aInnerRadius, anOuterRadius);
	// A cell's list is in the order of the moves and removals that made it,
	// which a save does not keep (a load lists the agents by id): the callers
	// choose among the agents in this order, so the ring comes in the order
	// of the ids, after the global agents.
	s32 globals = 0;
	for (const TVNG_Agent* agent : myGrid.GetGlobalObjects())
		globals += agent->IsExcludedFromGrid() ? 0 : 1;
	globals = std::min(globals, aResult.Count());
	std::sort(aResult.GetData() + globals, aResult.GetData() + aResult.Count(),
		[](const TVNG_Agent* aFirst, const TVNG_Agent* aSecond) { return aFirst->GetAgentId() < aSecond->GetAgentId(); });
}
