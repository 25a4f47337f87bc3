// libFuzzer target: any bytes typed into the admin console, in pieces, with
// a match that answers every query. The console's input stays bounded.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzReplication.h"

#include "PLR_Admin.h"

namespace
{
	class Match : public PLR_AdminMatch
	{
	public:
		bool GetSlot(u32 aSlot, SlotInfo& anInfoOut) override
		{
			anInfoOut.myName = u"Player";
			anInfoOut.myTeam = s32(aSlot % 3);
			return aSlot % 2 == 0;
		}
		std::u16string GetTeamName(u32) override { return u"Team"; }
		u32 GetNumMaps() override { return 3; }
		std::u16string GetMapName(u32) override { return u"map"; }
		std::string GetMapFile(u32) override { return "maps/map"; }
		bool ExecuteVote(s32, u32, s32, const std::string&) override { return true; }
		void ShowSystemMessage(const char16_t*) override {}
		void NotifyRankedChange(bool) override {}
		bool ExportMap() override { return true; }
		std::vector<std::string> GetSettingsLines() override { return {"Settings: myMaxPlayers 16"}; }
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	Match match;
	PLR_Admin admin(new PLR_Fuzz::Connection(nullptr, 0), u"adm1n");
	// The first byte sets the piece size; then the input in pieces.
	size_t piece = aSize > 0 ? size_t(aData[0] % 64) + 1 : 1;
	for (size_t at = 1; at < aSize && admin.GetKeepFlag(); at += piece)
	{
		size_t count = aSize - at < piece ? aSize - at : piece;
		admin.HandleInput(aData + at, u32(count), at % 3 == 0 ? nullptr : &match);
		admin.ForwardChat(u"chat", nullptr);
	}
	return 0;
}
