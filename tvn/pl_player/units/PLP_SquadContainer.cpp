/*
 * Keeps one squad object per squad id and finds it by a linear search through GetSquad, which
 * every other lookup here goes through. AddUnit and SetSquadData make a missing squad on first
 * use, so either may come first for an id. Saving writes only each squad's id and instance id, and
 * CreateDynamicMember rebuilds the empty squads from them.
 */
#include "PLP_SquadContainer.h"

#include "Ice.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLP_Unit.h"

#include <cstring>

namespace
{
	constexpr const char* locSquadMember = "PLP_SquadContainer::mySquads";
}

PLP_SquadContainer::PLP_SquadContainer()
{
	(void)LoadMembers();
}

bool PLP_SquadContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	// The key is only a label: squad 0 is saved under 1 and squad 4 under 5. Loading takes the id
	// from "mySquadId".
	for (const std::unique_ptr<PLP_PredefinedSquad>& squad : mySquads)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locSquadMember, u32(squad->mySquadId) + 1);
		if (!member)
			return false;
		member->AddIntParameter("mySquadId", squad->mySquadId);
		member->AddUIntParameter("myInstanceId", squad->GetInstanceId());
	}
	return true;
}

bool PLP_SquadContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locSquadMember) != 0)
		return false;
	const s32 squadId = aMember.GetIntParameter("mySquadId");
	// A squad that already exists counts as restored. A second entry with the same id would never
	// be reached, since GetSquad returns the first match.
	if (GetSquad(squadId))
		return true;
	mySquads.push_back(std::make_unique<PLP_PredefinedSquad>(squadId, u32(aMember.GetIntParameter("myInstanceId"))));
	return true;
}

PLP_PredefinedSquad* PLP_SquadContainer::GetSquad(s32 aSquadId) const
{
	for (const std::unique_ptr<PLP_PredefinedSquad>& squad : mySquads)
		if (squad->mySquadId == aSquadId)
			return squad.get();
	return nullptr;
}

PLP_PredefinedSquad& PLP_SquadContainer::PrivFindOrMake(s32 aSquadId)
{
	if (PLP_PredefinedSquad* squad = GetSquad(aSquadId))
		return *squad;
	mySquads.push_back(std::make_unique<PLP_PredefinedSquad>(aSquadId));
	return *mySquads.back();
}

u32 PLP_SquadContainer::AddUnit(const PLP_Unit& aUnit)
{
	if (aUnit.mySquadId == 0)
		return 0;
	PLP_PredefinedSquad& squad = PrivFindOrMake(aUnit.mySquadId);
	squad.AddMember(aUnit);
	return squad.GetMemberCount();
}

void PLP_SquadContainer::RemoveUnit(const PLP_Unit& aUnit, bool aDeleteEmptyFlag)
{
	if (PLP_PredefinedSquad* squad = GetSquad(aUnit.mySquadId))
		squad->RemoveMember(aUnit.myId);
	// Pointers handed out by GetSquad die with the squads erased here.
	if (aDeleteEmptyFlag)
		std::erase_if(mySquads, [](const std::unique_ptr<PLP_PredefinedSquad>& aSquad) { return aSquad->GetMemberCount() == 0; });
}

bool PLP_SquadContainer::SetSquadData(s32 aSquadId, const Ice* aData, s32 aSquadName)
{
	PLP_PredefinedSquad& squad = PrivFindOrMake(aSquadId);
	squad.mySquadName = aSquadName;
	static const char* const names[4] = { "mySquadLeaderStartMovingFeedback", "mySquadLeaderStopMovingFeedback",
		"myGetOutOfHereFeedback", "myAllAboardFeedback" };
	// The index ties each name to a leader sound, so the names must keep the order of the SOUND
	// values and number at least NUM_LEADER_SOUNDS.
	for (s32 i = 0; i < PLP_PredefinedSquad::NUM_LEADER_SOUNDS; ++i)
		squad.SetLeaderSound(i, Ice::GetMember(aData, names[i], Ice::FAIL_SILENT));
	return true;
}

bool PLP_SquadContainer::IsSquadLeadUnit(const PLP_Unit& aUnit) const
{
	const PLP_PredefinedSquad* squad = GetSquad(aUnit.mySquadId);
	return squad && squad->GetLeader() == &aUnit;
}
