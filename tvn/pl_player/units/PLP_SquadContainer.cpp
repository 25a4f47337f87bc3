#include "PLP_SquadContainer.h"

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

bool PLP_SquadContainer::SetSquadData(s32 aSquadId, const Ice* /*aData*/, s32 aSquadName)
{
	PrivFindOrMake(aSquadId).mySquadName = aSquadName;
	return true;
}

bool PLP_SquadContainer::IsSquadLeadUnit(const PLP_Unit& aUnit) const
{
	const PLP_PredefinedSquad* squad = GetSquad(aUnit.mySquadId);
	return squad && squad->GetLeader() == &aUnit;
}
