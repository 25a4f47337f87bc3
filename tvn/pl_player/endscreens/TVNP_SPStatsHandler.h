// TVNP_SPStatsHandler: the single-player statistics page (GUI
// "MissionEnd_Stats"): 21 lines of the first player's mission statistics
// with a close button, rebuilt at every activation. Each line is the
// localised text of its member ("mySPStats.*") formatted with its values;
// a text whose conversions do not fit its values is shown as it stands
// (logged).
//
// Safe forms: the best critical hit's and the favourite tactical aid's
// entries (of 230) are checked against the support manager, and the most
// used unit type (of 200) against the unit type set, before a name is read;
// a missing entry logs and shows the empty name.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNO_StatsManager.h"

#include <functional>
#include <string>
#include <vector>

class Ice;
class PLCO_UnitTypeSet;
class PLP_Player;
class QG_Button;
class QG_TextList;

class TVNP_SPStatsHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "MissionEnd_Stats";
	static constexpr s32 ourLineCount = 21;

	// The display name of a tactical aid or unit type by index; null when
	// there is no such entry.
	using NameOf = std::function<const char16_t*(s32 anIndex)>;

	// aTexts: the node that holds "mySPStats"; aView and aUnitTypes may be
	// null (no mission time, no unit names).
	TVNP_SPStatsHandler(QG_Manager* aManager, PLP_Player* aView, const Ice* aTexts, const PLCO_UnitTypeSet* aUnitTypes);

	// The page's lines for a record and a mission time in seconds.
	static std::vector<std::u16string> BuildLines(const TVNO_StatsManager::Stats& aStats, f32 aMissionTime, const Ice* aTexts,
		const NameOf& aSupportName, const NameOf& aUnitTypeName);
	// The mission's record of the first player: slot 0's while the mission
	// runs; once it is over the game has archived every player's record
	// (cleared in its slot), the first player's first, so the archive's
	// first record. Null when there is neither.
	static const TVNO_StatsManager::Stats* MissionStats(TVNO_StatsManager& aManager);
	// The support manager's and the unit type set's names.
	static NameOf SupportNames();
	static NameOf UnitTypeNames(const PLCO_UnitTypeSet* aUnitTypes);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

private:
	PLP_Player* myView;
	const Ice* myTexts;
	const PLCO_UnitTypeSet* myUnitTypes;
	QG_Button* myCloseButton = nullptr;
	QG_TextList* myList = nullptr;
};
