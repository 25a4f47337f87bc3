#include "PLP_SquadContainer.h"

#include "Ice.h"
#include "PLP_Unit.h"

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
	if (aDeleteEmptyFlag)
		std::erase_if(mySquads, [](const std::unique_ptr<PLP_PredefinedSquad>& aSquad) { return aSquad->GetMemberCount() == 0; });
}

bool PLP_SquadContainer::SetSquadData(s32 aSquadId, const Ice* aData, s32 aSquadName)
{
	PLP_PredefinedSquad& squad = PrivFindOrMake(aSquadId);
	squad.mySquadName = aSquadName;
	static const char* const names[4] = { "mySquadLeaderStartMovingFeedback", "mySquadLeaderStopMovingFeedback",
		"myGetOutOfHereFeedback", "myAllAboardFeedback" };
	for (s32 i = 0; i < 4; ++i)
	{
		// A sound description: its file, or the member's own text.
		const Ice* sound = Ice::GetMember(aData, names[i], Ice::FAIL_SILENT);
		const char* file = Ice::GetMemberValue(sound, "myFile", Ice::FAIL_SILENT);
		if (!file)
			file = Ice::GetMemberValue(aData, names[i], Ice::FAIL_SILENT);
		squad.myLeaderSounds[i] = file ? file : "";
	}
	return true;
}

bool PLP_SquadContainer::IsSquadLeadUnit(const PLP_Unit& aUnit) const
{
	const PLP_PredefinedSquad* squad = GetSquad(aUnit.mySquadId);
	return squad && squad->GetLeader() == &aUnit;
}
