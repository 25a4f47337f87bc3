// The admin console's view of the running match (PLR_AdminMatch) over the
// game: its player slots and table, its vote handler (votes carried out at
// once as the server, after which every console gets the settings), its
// system messages and its settings. Made for one frame by the host
// connection factory; holds nothing. Main thread only.
#pragma once

#include "PLR_Admin.h"

class PLCO_MissionMetaInfo;
class PLG_Game;
class TVNR_ClientFactory;

class PLR_GameAdminMatch : public PLR_AdminMatch
{
public:
	PLR_GameAdminMatch(PLG_Game* aGame, TVNR_ClientFactory* aFactory) : myGame(aGame), myFactory(aFactory) {}

	bool GetSlot(u32 aSlot, SlotInfo& anInfoOut) override;
	std::u16string GetTeamName(u32 aTeamIndex) override;
	u32 GetNumMaps() override;
	std::u16string GetMapName(u32 anIndex) override;
	std::string GetMapFile(u32 anIndex) override;
	bool ExecuteVote(s32 aType, u32 aValueUInt, s32 aValueInt, const std::string& aText) override;
	void ShowSystemMessage(const char16_t* aText) override;
	void NotifyRankedChange(bool aRankedFlag) override;
	bool ExportMap() override;
	std::vector<std::string> GetSettingsLines() override;

private:
	// The map-cycle entry anIndex in the host's map list; null without one.
	const PLCO_MissionMetaInfo* PrivGetMap(u32 anIndex);

	PLG_Game* myGame;
	TVNR_ClientFactory* myFactory;
};
