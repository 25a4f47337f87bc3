// What a mission script asks of a bot (the tvn.game AI functions): the hold
// orders of its commander data, its tactical-aid zones, hiding zones from
// it, a tactical aid it drops for the script and the match's script debug
// list.
#include "PL_AIPlayer.h"

#include "PLCO_IGame.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "QC_Debug.h"

#include <cmath>

namespace
{
	// Points of a hold line: each stripe counts its points and one
	// separator.
	constexpr size_t locMostStripePoints = 29;
	// Going over this count only logs a warning; the order is still given.
	constexpr size_t locManyStripePoints = 10;

	// Walks from the bot to its AI, commander and data, giving null as soon as one of them is
	// missing. The hold orders and the aid zones below turn that null into a plain false.
	PL_CAI_CommanderAI_Data* locData(const PL_AIPlayer& aBot)
	{
		const PL_CAI_AI* ai = aBot.GetAI();
		const PL_CAI_CommanderAI* commander = ai ? ai->GetCommander() : nullptr;
		return commander ? commander->GetData() : nullptr;
	}

	// Fills two parallel lists: index i in both belongs to the same zone. It appends without
	// clearing, so callers pass empty lists.
	void locSplitZones(const std::vector<PL_CAI_Simple_Zone>& someZones, std::vector<PL_CAI_StrategicMap_Order::Point>& someCentres,
		std::vector<f32>& someRadii)
	{
		for (const PL_CAI_Simple_Zone& zone : someZones)
		{
			someCentres.push_back({ zone.myX, zone.myY });
			someRadii.push_back(zone.myRadius);
		}
	}
}

// Flattens the stripes into one point list for the commander data. Stripes of 3 and 4 points count
// 3 + 1 + 4 + 1 = 9 and pass quietly; 11 to 29 pass with a log line; 30 or more are refused before
// any order changes.
bool PL_AIPlayer::HoldAreaLine(s32 aStance, const std::vector<std::vector<ScriptPoint>>& someStripes, f32 aStripeWidth,
	const std::vector<PL_CAI_Simple_Zone>& someKillZones, bool aSpreadOutFlag, bool aHeightAdvantageFlag, bool aFlankingFlag)
{
	PL_CAI_CommanderAI_Data* data = locData(*this);
	if (!data || someStripes.empty())
		return false;
	size_t count = 0;
	for (const std::vector<ScriptPoint>& stripe : someStripes)
		count += stripe.size() + 1;
	if (count > locMostStripePoints)
	{
		QC_ERROR("TOO MANY MOVE AREA STRIPES DEFINED (MORE THEN 29 incl +1 for each new stripe)");
		return false;
	}
	if (count > locManyStripePoints)
		QC_LOG("MANY MOVE AREA STRIPES DEFINED (MORE THEN 10) - BE WATCHFUL OF PERFORMANCE");
	std::vector<PL_CAI_StrategicMap_Order::Point> centres;
	std::vector<f32> radii;
	locSplitZones(someKillZones, centres, radii);
	std::vector<PL_CAI_StrategicMap_Order::Point> points;
	for (const std::vector<ScriptPoint>& stripe : someStripes)
	{
		for (const ScriptPoint& point : stripe)
			points.push_back({ point.myX, point.myZ });
		// Closes every stripe, the last one too, so the receiver can tell where one ends. An empty
		// stripe still adds this entry, which is why the count above adds one per stripe.
		points.push_back({ -1.0f, -1.0f });
	}
	data->HoldAreaLine(aStance, points, aStripeWidth, centres, radii, aSpreadOutFlag, aHeightAdvantageFlag, aFlankingFlag);
	return true;
}

// Needs at least one kill zone or a centre; with neither there is nothing to hold and the old
// order stays.
bool PL_AIPlayer::HoldZone(const std::vector<PL_CAI_Simple_Zone>& someKillZones, const PL_CAI_Simple_Zone* aCentre, s32 aStance)
{
	PL_CAI_CommanderAI_Data* data = locData(*this);
	if (!data || (someKillZones.empty() && !aCentre))
		return false;
	std::vector<PL_CAI_StrategicMap_Order::Point> centres;
	std::vector<f32> radii;
	locSplitZones(someKillZones, centres, radii);
	// Without a centre, -1 is passed for the radius and both coordinates.
	const PL_CAI_Simple_Zone centre = aCentre ? *aCentre : PL_CAI_Simple_Zone{ -1.0f, -1.0f, -1.0f };
	data->HoldZone(aStance, centres, radii, centre.myRadius, centre.myX, centre.myY);
	return true;
}

bool PL_AIPlayer::HoldCommandPointArea(bool aFlag, f32 anX, f32 aZ)
{
	PL_CAI_CommanderAI_Data* data = locData(*this);
	if (!data)
		return false;
	data->HoldCommandPointArea(aFlag ? 1 : 0, anX, aZ);
	return true;
}

// An empty list is refused here, so it cannot be used to lift zones set earlier.
bool PL_AIPlayer::SetTAZones(const std::vector<PL_CAI_Simple_Zone>& someZones)
{
	PL_CAI_CommanderAI_Data* data = locData(*this);
	if (!data || someZones.empty())
		return false;
	data->SetAllowedTAZones(someZones);
	return true;
}

// The second argument means active, so false hides the zone. PrivPublishZones() then leaves it out
// of the commander's lists until ShowZone() or a fresh AddCommandPoint() for that id.
bool PL_AIPlayer::HideZone(s32 aZoneId)
{
	return myAI && myAI->SetCommandPointHidden(aZoneId, false);
}

bool PL_AIPlayer::ShowZone(s32 aZoneId)
{
	return myAI && myAI->SetCommandPointHidden(aZoneId, true);
}

// Two stages: the game uses the aid, then its cooldown starts. All six numbers are checked first,
// so one NaN or infinity stops both.
bool PL_AIPlayer::DropTAUsingMeAsHost(u32 aSupportThingId, const QC_Vector3f& aTarget, const QC_Vector3f& aDirection)
{
	if (!myGame)
		return false;
	// The game refuses a position that is no number but keeps its sender,
	// answering as for an order taken: the cooldown must not start for it.
	for (f32 value : { aTarget.x, aTarget.y, aTarget.z, aDirection.x, aDirection.y, aDirection.z })
	{
		if (!std::isfinite(value))
		{
			QC_ERROR("PL_AIPlayer::DropTAUsingMeAsHost(): the aid %u has a target or direction that is not a finite number", aSupportThingId);
			return false;
		}
	}
	if (!myGame->UseSupportThing(this, aSupportThingId, aTarget.x, aTarget.y, aTarget.z, aDirection.x, aDirection.y, aDirection.z))
		return false;
	// Reached only when the game took the aid. The result is that of the cooldown, so false can
	// also follow an aid already used.
	return myGame->StartSupportThingCooldown(this, aSupportThingId);
}

// The list lives in the bot container and is keyed by player index; a bot without a container
// counts as not debugged.
bool PL_AIPlayer::IsScriptDebugOutputEnabled() const
{
	return myContainer && myContainer->IsScriptDebugged(GetPlayerIndex());
}

void PL_AIPlayer::EnableScriptDebugOutput()
{
	if (myContainer)
		myContainer->AddScriptDebugged(GetPlayerIndex());
}

void PL_AIPlayer::DisableScriptDebugOutput()
{
	if (myContainer)
		myContainer->RemoveScriptDebugged(GetPlayerIndex());
}
