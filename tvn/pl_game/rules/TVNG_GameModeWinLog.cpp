// The win log: with "winlog" on the command line, every end of a match adds
// one line to "WinLog.txt" in the user's folder (UTF-8, CR LF):
//
//   [YYYYMMDD_HHhMMmSSs] <mission name> - <team name> won.
//   [YYYYMMDD_HHhMMmSSs] <mission name> - No winner.
//
// with the local date and time, the mission's display name and the winner's
// team name by team id (0 "Neutral", 1 "US", 2 "NATO", 3 "USSR"). A file that
// cannot be opened is skipped silently; the match ends all the same.
#include "TVNG_GameMode.h"

#include <ctime>

#include "PLCO_Directory.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "QC_CommandLine.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QF_File.h"

namespace
{
	const char* locTeamName(s32 aTeam)
	{
		static const char* const ourNames[] = { "Neutral", "US", "NATO", "USSR" };
		return aTeam >= 0 && aTeam < 4 ? ourNames[aTeam] : ourNames[0];
	}
}

void TVNG_GameMode::PrivWriteWinLog() const
{
	if (!QC_CommandLine::IsPresent("winlog"))
		return;
	QC_Str<char> path;
	if (!PLCO_Directory::GetDocumentsFilePath(path, "WinLog.txt")[0] || !QF_File::CreatePath(path))
		return;

	char stamp[32] = "";
	const std::time_t now = std::time(nullptr);
	std::tm local = {};
	if (localtime_r(&now, &local))
		(void)std::strftime(stamp, sizeof(stamp), "%Y%m%d_%Hh%Mm%Ss", &local);
	QC_Str<char> mission;
	const PLG_Game* game = PLG_Game::GetCurrent();
	const PLCO_MissionInfo* info = game ? game->GetMissionInfo() : nullptr;
	if (const char16_t* name = info ? info->GetMissionName() : nullptr)
		QC_WideToUtf8(mission, name);
	QC_Str<char> line;
	if (myWinner == NO_WINNER)
		line.Format("[%s] %s - No winner.\r\n", stamp, mission.GetText());
	else
		line.Format("[%s] %s - %s won.\r\n", stamp, mission.GetText(), locTeamName(myWinner));

	QF_File file;
	if (!file.Open(path, QF_File::MODE_APPEND))
		return;
	(void)file.Write(line.GetText(), line.GetLength());
	(void)file.Close();
}
