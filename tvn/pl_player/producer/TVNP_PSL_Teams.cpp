/*
 * Works out the two team names from the player records, the producer's settings and the clan names
 * that the messaging service delivers. Compute runs under the base class's throttle and only asks
 * for a clan name; the answer arrives later through the listener methods, which store it by clan
 * id. A later Compute then puts it into the line, and until then the side shows its default name.
 * myClanIds links the two halves: it tells which side an answer belongs to.
 */
#include "TVNP_PSL_Teams.h"

#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_ProducerStatsSource.h"

#include "QC_StrConvert.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_ClanInfo.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"

#include <vector>

namespace
{
	// No human seen on the side yet. It differs from 0, which means no clan or mixed clans.
	constexpr s32 locUnset = -1;

	// The messaging service when the producer may talk to it, else null.
	QVH_Messaging* locMessaging()
	{
		QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging && TVNP_ProducerGuiHandler::GetSettings().myEnableVornholdCommFlag ? messaging : nullptr;
	}
}

TVNP_PSL_Teams::~TVNP_PSL_Teams()
{
	// Asks for the service directly and not through locMessaging, so the line also leaves the list
	// when the setting was switched off after it joined.
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (myListenerRegisteredFlag && messaging)
		messaging->RemoveClanListener(this);
}

const char16_t* TVNP_PSL_Teams::GetDefaultTeamName(s32 aTeam)
{
	static constexpr const char16_t* names[4] = {u"Neutral", u"US", u"NATO", u"USSR"};
	return aTeam >= 0 && aTeam < 4 ? names[aTeam] : u"";
}

void TVNP_PSL_Teams::Compute()
{
	myValidFlag = true;
	TVNP_ProducerStatsSource& source = *TVNP_ProducerStatsSource::GetInstance();
	s32 teams[2] = {0, 0};
	source.GetTeams(teams[0], teams[1]);
	// 1.
	s32 clans[2] = {locUnset, locUnset};
	s32 humans[2] = {0, 0};
	std::u16string firstHumans[2];
	// 2.
	std::vector<TVNP_ProducerStatsSource::PlayerRecord> records;
	source.GetPlayerRecords(records);
	for (const TVNP_ProducerStatsSource::PlayerRecord& record : records)
	{
		// A team that is neither the left nor the right one gives -1, and the record is skipped
		// below.
		const s32 side = record.myTeam == teams[0] ? 0 : record.myTeam == teams[1] ? 1 : -1;
		if (record.mySpectatorFlag || !record.myInUseFlag || side < 0 || record.myKind != 0)
			continue;
		// The first human's name is kept, but step 6 uses it only when the count ends at 1.
		if (humans[side]++ == 0)
			firstHumans[side] = record.myName;
		const s32 clan = PrivPlayerClan(record.myClanId, record.myProfileId);
		// The first human sets the clan and a differing one turns it to 0, which then stays. Clans
		// 5, 5, 7, 5 run 5, 5, 0, 0.
		clans[side] = clans[side] == locUnset ? clan : clans[side] != clan ? 0 : clans[side];
	}
	// 3. Both teams of one clan (or of none) show no clan.
	if (clans[0] == clans[1])
		clans[0] = clans[1] = 0;
	const TVNP_ProducerGuiHandler::Settings& settings = TVNP_ProducerGuiHandler::GetSettings();
	const QC_Str<char>* overrides[2] = {&settings.myLeftTeam, &settings.myRightTeam};
	std::u16string* texts[2] = {&myLeftValue, &myRightValue};
	for (s32 side = 0; side < 2; ++side)
	{
		// 4.
		const bool overrideFlag = !overrides[side]->IsEmpty();
		// This also turns the unset mark of a side without humans into 0. An overridden side
		// counts as clanless, so no name is requested for it.
		if (clans[side] < 1 || overrideFlag)
			clans[side] = 0;
		// 5. A new clan forgets the old clan's name and asks for its own.
		// The line joins the listeners of the service there is now: after
		// a reconnect that is a new one, and the list takes a listed
		// listener only once.
		if (clans[side] != myClanIds[side])
		{
			// The id is stored and the old name cleared before the request, so an answer finds its
			// side however early it comes.
			myClanIds[side] = clans[side];
			myClanNames[side].clear();
			QVH_Messaging* messaging = locMessaging();
			if (clans[side] != 0 && messaging)
			{
				messaging->AddClanListener(this);
				myListenerRegisteredFlag = true;
				messaging->RequestBriefClanInfo(u32(clans[side]));
			}
		}
		// 6.
		if (overrideFlag)
		{
			QC_Str<char16_t> wide;
			QC_Utf8ToWide(wide, overrides[side]->GetText());
			*texts[side] = wide.GetText();
		}
		else
			*texts[side] = humans[side] == 0 ? std::u16string() : humans[side] == 1 ? firstHumans[side] : myClanNames[side];
		// 7.
		if (texts[side]->empty())
			*texts[side] = GetDefaultTeamName(teams[side]);
	}
}

bool TVNP_PSL_Teams::OnClanInfoResult(s32 aClanId, const char16_t* aClanName)
{
	std::u16string name = aClanName ? aClanName : u"";
	if (name.size() > MAX_CLAN_NAME_LENGTH)
		name.resize(MAX_CLAN_NAME_LENGTH);
	// An answer for a clan that neither side has any more changes nothing.
	for (s32 side = 0; side < 2; ++side)
		if (myClanIds[side] == aClanId)
			myClanNames[side] = name;
	return true;
}

void TVNP_PSL_Teams::OnFullClanInfoResponse(const QVH_ClanInfo& anInfo)
{
	(void)OnClanInfoResult(s32(anInfo.myClanId), anInfo.myName.GetText());
}

void TVNP_PSL_Teams::OnBriefClanInfoResponse(const QVH_ClanBriefInfo& anInfo)
{
	(void)OnClanInfoResult(s32(anInfo.myClanId), anInfo.myName.GetText());
}

s32 TVNP_PSL_Teams::PrivPlayerClan(s32 aRecordClan, s32 aProfileId)
{
	// The record's own clan wins. The profile is looked up only for a record without a clan whose
	// profile id is known.
	QVH_Messaging* messaging = aRecordClan == 0 && aProfileId != 0 ? locMessaging() : nullptr;
	if (!messaging)
		return aRecordClan;
	QVH_Profile profile;
	if (messaging->GetProfile(u32(aProfileId), profile))
		return s32(profile.myClanId);
	// The 0 returned meanwhile makes the whole side clanless, even if its other humans share a
	// clan; a later Compute finds the profile once it is cached.
	messaging->RequestProfileName(u32(aProfileId), true);
	return 0;
}
