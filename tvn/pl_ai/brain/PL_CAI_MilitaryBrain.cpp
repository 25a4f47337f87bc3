/*
 * Runs the military brain's AI step over the keyed post lists and the vector of assigned missions,
 * and saves and loads both. The constructor creates the lists and loads the saved members; Init
 * then reads the settings, makes the platoons and hands them the records that CreateDynamicMember
 * kept for them. Update works through a fixed sequence: withdrawals, deployment or troop requests,
 * missions, tactical aid, reports, the reposting of assigned missions and last the reinforcements.
 * Saved records are hexadecimal texts laid out by tables of fields, and the same tables drive
 * writing and reading, so the two directions stay in step.
 */
#include "PL_CAI_MilitaryBrain.h"

#include "Ice.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_AIFileValues.h"
#include "PL_CAI_Analyser.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_HexText.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PostLists.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace
{
	f32 locGameTime()
	{
		return QI_Time::ourCurrentTime;
	}

	// The order in which the constructor makes sure the lists exist.
	constexpr s32 locOwnKeys[] = { MissionPost::KEY_OFFERED_MISSION, MissionPost::KEY_PLATOON_ANALYSIS, MissionPost::KEY_NEED,
		MissionPost::KEY_WITHDRAWN_MISSION, MissionPost::KEY_TROOP_REQUEST, MissionPost::KEY_ASSIGNED_MISSION, MissionPost::KEY_UNUSED };

	// The backup mission: re-posted with its refresh mark cleared.
	constexpr s32 locBackupMissionType = 11;
	// Reinforcements drop no earlier than this after the first update.
	constexpr f32 locMinBuyDelay = 2.0f;

	// A saved record is the concatenation of its fields (no padding), in
	// hexadecimal: what it holds is the same whatever its padding bytes
	// hold, so equal records save equal texts.
#define LOC_FIELD(T, f) PL_CAI_MilitaryBrain::Field{ offsetof(T, f), sizeof(T::f) }
	// The mission record's fields without its padding bytes; the target
	// block (unit ids, the largest of its forms) and the extent block (the
	// point radii) are saved whole.
	const PL_CAI_MilitaryBrain::Field locMissionFields[] = {
		LOC_FIELD(PL_CAI_Mission, myMissionType), LOC_FIELD(PL_CAI_Mission, myMissionId), LOC_FIELD(PL_CAI_Mission, myIsRefreshed),
		LOC_FIELD(PL_CAI_Mission, myTargetType), LOC_FIELD(PL_CAI_Mission, myOrderWeight), LOC_FIELD(PL_CAI_Mission, myOrderPriority),
		LOC_FIELD(PL_CAI_Mission, myDesperationFactor), LOC_FIELD(PL_CAI_Mission, myTargetUnitIds), LOC_FIELD(PL_CAI_Mission, myTargetPointRadii),
		LOC_FIELD(PL_CAI_Mission, myTargetPointCount), LOC_FIELD(PL_CAI_Mission, myIsObjective), LOC_FIELD(PL_CAI_Mission, myObjectiveName),
		LOC_FIELD(PL_CAI_Mission, myAreaFactor), LOC_FIELD(PL_CAI_Mission, myFrontLineFactor), LOC_FIELD(PL_CAI_Mission, myWeight),
		LOC_FIELD(PL_CAI_Mission, myTerrainFactor), LOC_FIELD(PL_CAI_Mission, myOpponentActivityFactor), LOC_FIELD(PL_CAI_Mission, myOrderId),
		LOC_FIELD(PL_CAI_Mission, mySupportPosition), LOC_FIELD(PL_CAI_Mission, mySupportReportValue), LOC_FIELD(PL_CAI_Mission, myTargetStrengthAgainst),
		LOC_FIELD(PL_CAI_Mission, myRequestingPlayerId), LOC_FIELD(PL_CAI_Mission, myRequestingPlatoonId), LOC_FIELD(PL_CAI_Mission, myRequestTime),
		LOC_FIELD(PL_CAI_Mission, myEstimatedArrivalTime), LOC_FIELD(PL_CAI_Mission, mySubMissionType), LOC_FIELD(PL_CAI_Mission, myKillZoneCentres),
		LOC_FIELD(PL_CAI_Mission, myKillZoneRadii), LOC_FIELD(PL_CAI_Mission, myKillZoneCount), LOC_FIELD(PL_CAI_Mission, myMoveAreaZone),
		LOC_FIELD(PL_CAI_Mission, myStripePoints), LOC_FIELD(PL_CAI_Mission, myStripeCount), LOC_FIELD(PL_CAI_Mission, myStripeWidth),
		LOC_FIELD(PL_CAI_Mission, mySpreadOut), LOC_FIELD(PL_CAI_Mission, myHeightAdvantage), LOC_FIELD(PL_CAI_Mission, myFlanking),
	};
	// One entry spans the whole struct, so these records are saved byte for byte. When the size of
	// such a struct changes, texts saved with the old size fail the length check on loading.
	const PL_CAI_MilitaryBrain::Field locRequestFields[] = { PL_CAI_MilitaryBrain::Field{ 0, sizeof(TroopRequestRecord) } };
	const PL_CAI_MilitaryBrain::Field locNeedFields[] = { PL_CAI_MilitaryBrain::Field{ 0, sizeof(PL_CAI_Need) } };
	const PL_CAI_MilitaryBrain::Field locWithdrawalFields[] = { PL_CAI_MilitaryBrain::Field{ 0, sizeof(PL_CAI_Withdrawal) } };
	const PL_CAI_MilitaryBrain::Field locStatusFields[] = { PL_CAI_MilitaryBrain::Field{ 0, sizeof(PL_CAI_StatusPost) } };
	const PL_CAI_MilitaryBrain::Field locClaimFields[] = { PL_CAI_MilitaryBrain::Field{ 0, sizeof(PL_CAI_Claim) } };
	const PL_CAI_MilitaryBrain::Field locReportFields[] = { PL_CAI_MilitaryBrain::Field{ 0, sizeof(PL_CAI_PositionReport) } };
#undef LOC_FIELD
	static_assert(sizeof(PL_CAI_Mission) == 1216 && sizeof(PL_CAI_Mission::myTargetUnitIds) == 360 && sizeof(PL_CAI_Mission::myTargetPointRadii) == 120,
		"a mission record changed: its saved fields above change with it");
	// The troop request record's only padding is the troop request's own,
	// which its constructor-free users leave as the poster wrote it; its
	// two flags are checked on load.
	static_assert(sizeof(TroopRequestRecord) == sizeof(MissionAnalysis) + 4, "a troop request record has no padding of its own");

	// Counts the bytes of the listed fields, not of the struct, so gaps between fields are left
	// out. The record's text is twice as long, two digits per byte.
	template <size_t N>
	size_t locImageSize(const PL_CAI_MilitaryBrain::Field (&someFields)[N])
	{
		size_t size = 0;
		for (const PL_CAI_MilitaryBrain::Field& field : someFields)
			size += field.mySize;
		return size;
	}

	// Writes the fields one after another in table order, without separators. A reader has to walk
	// the same table in the same order to find where each field starts; reordering a table changes
	// the meaning of the texts already saved.
	template <size_t N>
	std::string locToHex(const void* aRecord, const PL_CAI_MilitaryBrain::Field (&someFields)[N])
	{
		std::string text;
		text.reserve(locImageSize(someFields) * 2);
		const u8* bytes = static_cast<const u8*>(aRecord);
		for (const PL_CAI_MilitaryBrain::Field& field : someFields)
			PL_CAI_AppendHex(text, bytes + field.myOffset, field.mySize);
		return text;
	}

	// Looks at the raw byte, because a loaded record can hold any value there, and reading a bool
	// that is neither 0 nor 1 is undefined in C++.
	bool locIsFlag(const void* aRecord, size_t anOffset)
	{
		return static_cast<const u8*>(aRecord)[anOffset] <= 1;
	}

	// Both ends are allowed: 0 is an empty table and aMax a full one.
	bool locIsCount(s32 aCount, s32 aMax)
	{
		return aCount >= 0 && aCount <= aMax;
	}

	// A loaded mission's flags are 0 or 1 and its counts within their
	// tables (the unit count only where the target type reads it: the same
	// bytes are a radius otherwise).
	bool locIsUsableMission(const PL_CAI_Mission& aMission)
	{
		const size_t flags[] = { offsetof(PL_CAI_Mission, myIsRefreshed), offsetof(PL_CAI_Mission, myIsObjective), offsetof(PL_CAI_Mission, mySpreadOut),
			offsetof(PL_CAI_Mission, myHeightAdvantage), offsetof(PL_CAI_Mission, myFlanking) };
		for (size_t offset : flags)
		{
			if (!locIsFlag(&aMission, offset))
				return false;
		}
		if (aMission.myTargetType == 4 && !locIsCount(aMission.myTargetUnitCount, PL_CAI_Mission::MAX_TARGET_UNITS))
			return false;
		return locIsCount(aMission.myTargetPointCount, PL_CAI_Mission::MAX_POINTS) && locIsCount(aMission.myKillZoneCount, PL_CAI_Mission::MAX_POINTS) &&
			locIsCount(aMission.myStripeCount, PL_CAI_Mission::MAX_POINTS);
	}

	bool locIsUsableRequest(const TroopRequestRecord& aRecord)
	{
		// The flags sit in a nested struct, so the offsets add up: the analysis within the record,
		// the troop request within the analysis, then the flag within the request.
		const size_t request = offsetof(TroopRequestRecord, myAnalysis) + offsetof(MissionAnalysis, myTroopRequest);
		const size_t flags[] = { offsetof(TroopRequest, myHasPosition), offsetof(TroopRequest, myFlagFromCommander) };
		for (size_t flag : flags)
		{
			if (!locIsFlag(&aRecord, request + flag))
				return false;
		}
		return true;
	}
}

// Gives null without commander data, the one case in which Init fails. By then the constructor has
// already loaded the saved members and made sure of the post lists; the lists stay after the brain
// is deleted.
PL_CAI_MilitaryBrain* PL_CAI_MilitaryBrain::Create(const Ice* anAIFile, PL_CAI_CommanderAI_Data* aData, PL_CAI_GameWrapper* aWrapper,
	PL_CAI_PostLists* somePosts, u32 anInstanceId)
{
	PL_CAI_MilitaryBrain* brain = new PL_CAI_MilitaryBrain(aWrapper, somePosts, anInstanceId);
	if (!brain->Init(anAIFile, aData, somePosts))
	{
		delete brain;
		return nullptr;
	}
	return brain;
}

PL_CAI_MilitaryBrain::PL_CAI_MilitaryBrain(PL_CAI_GameWrapper* aWrapper, PL_CAI_PostLists* somePosts, u32 anInstanceId)
	: PLCO_Persistent<PL_CAI_MilitaryBrain>(anInstanceId)
	, myMissionPosts(somePosts)
	, myGameWrapper(aWrapper)
{
	myMissions.reserve(10);
	myNeeds.reserve(10);
	myResourceRequests.reserve(10);
	myAssignedMissions.reserve(10);
	myOpenRequests.reserve(10);
	if (myMissionPosts)
	{
		// The lists have to exist before anything is loaded, since PrivTakePost takes a saved post
		// only into a list that FindList finds.
		for (s32 key : locOwnKeys)
			myMissionPosts->GetOrCreateList(key);
	}
	AddMemoryMember("myNextMissionId", &myNextMissionId);
	AddMemoryMember("myIsDeploying", &myIsDeploying);
	AddMemoryMember("myIsFirstUpdate", &myIsFirstUpdate);
	AddMemoryMember("myStartTime", &myStartTime);
	// Taken at each missions cycle; a mission released before the first
	// cycle after a load still finds its own status post by them.
	AddMemoryMember("myPlayerId", &myPlayerId);
	AddMemoryMember("myTeam", &myTeam);
	// Comes last, when the lists exist and the members above are registered. The commander data is
	// not set yet and there are no platoons, which is why saved platoon records cannot be applied
	// here and wait for RestorePlatoons.
	LoadMembers();
}

PL_CAI_MilitaryBrain::~PL_CAI_MilitaryBrain() = default;

// The order matters: ReadBrainSettings supplies the platoon count the loop runs to, and the
// platoons have to exist before RestorePlatoons looks them up by their place in the list.
bool PL_CAI_MilitaryBrain::Init(const Ice* anAIFile, PL_CAI_CommanderAI_Data* aData, PL_CAI_PostLists* somePosts)
{
	if (!aData)
		return false;
	myCommanderData = aData;
	myMissionPosts = somePosts;

	const Ice* brain = PL_CAI_FindValue(anAIFile, "myBrain");
	myFitnessMaxValue = PL_CAI_FloatValue(brain, "myFitnessMaxValue");
	myMilitaryAllowTakeOverMissionFactor = PL_CAI_FloatValue(brain, "myMilitaryAllowTakeOverMissionFactor");
	myUnitReassignmentFactor = PL_CAI_FloatValue(brain, "myUnitReassignmentFactor");
	myDefendUnitPriority = PL_CAI_FloatValue(brain, "myDefendUnitPriority");
	mySADPriority = PL_CAI_FloatValue(brain, "mySADPriority");
	// The number of platoons, the mission switches and (unless a save is
	// being loaded) the saved military settings.
	myCommanderData->ReadBrainSettings(anAIFile);

	// A platoon that cannot be made is left out (the factory logs why).
	for (s32 i = 0; i < myCommanderData->myNumberOfActivePlatoons; ++i)
	{
		// The commander data's list owns the platoon from here on. When one is left out, the
		// following platoons move up a place, so a platoon's index in the list need not equal i;
		// saved platoon records go by the index in the list.
		if (PL_CAI_Platoon* platoon = PL_CAI_Platoon::Create(myCommanderData, anAIFile, myMissionPosts, myGameWrapper))
			myCommanderData->myPlatoons.emplace_back(platoon);
	}
	RestorePlatoons();

	auto holder = std::make_unique<PL_CAI_Analyser::PostListsHolder>();
	holder->myPostLists = myMissionPosts;
	myCommanderData->myAnalysers.push_back(std::make_unique<PL_CAI_Analyser_VL>(std::move(holder), myCommanderData));
	return true;
}

// One AI step. It needs a brain whose Init succeeded, as the commander data is used without a
// test. Withdrawals come first so that no later part of the step works on a mission already given
// back, and assigned missions are reposted after UpdateMissions so that the list shows the step's
// result.
void PL_CAI_MilitaryBrain::Update()
{
	PrivTell(STEP_PROCESS_MISSION_WITHDRAWALS);
	ProcessMissionWithdrawals();

	// The deployment-zone areas, read again whenever the zones changed: the
	// match gives the teams their zones when its game logic starts, which
	// may come after this brain's first update.
	if (PL_AIPlayerContainer::ourInstance && myGameWrapper)
		PL_AIPlayerContainer::ourInstance->RefreshTeamZoneValues(myGameWrapper->GetOwnTeam());
	// The flag and the start time are both saved members, so a brain loaded from a save made after
	// its first update skips this block and goes on counting from the saved start.
	if (myIsFirstUpdate)
	{
		PrivTell(STEP_FIRST_UPDATE);
		PrivTell(STEP_SET_UP_INITIAL_PURCHASE);
		SetUpInitialPurchase();
		myIsFirstUpdate = false;
		myStartTime = locGameTime();
		if (!myCommanderData->myParameters.myAICanBuy)
			myIsDeploying = false;
	}

	// The end of deployment is only noted here and takes effect at the bottom of the step. Until
	// then myIsDeploying stays true, so an AI that can buy does not handle troop requests in the
	// very step that releases its deployment missions.
	bool endDeploymentFlag = false;
	if (myIsDeploying)
	{
		if (PrivHasOwnUnits())
		{
			PrivTell(STEP_RELEASE_DEPLOYED_MISSIONS);
			PrivReleasePlatoonMissions();
			endDeploymentFlag = true;
		}
		else
		{
			PrivTell(STEP_CONTINUE_INITIAL_PURCHASE);
			ContinueInitialPurchase();
		}
	}

	// An AI that cannot buy handles requests in each step, one that can buy only while it is not
	// deploying.
	if (!myIsDeploying || !myCommanderData->myParameters.myAICanBuy)
	{
		PrivTell(STEP_HANDLE_TROOP_REQUESTS);
		HandleTroopRequests();
	}

	PrivTell(STEP_CLEAR_CHECKED_MISSION_IDS);
	myCommanderData->myCheckedMissionIds.clear();
	PrivTell(STEP_UPDATE_MISSIONS);
	UpdateMissions();
	PrivTell(STEP_UPDATE_TACTICAL_AID);
	UpdateTacticalAid();
	PrivTell(STEP_REPORT_TO_TEAMMATES);
	ReportToTeammates();
	PrivTell(STEP_REPOST_ASSIGNED_MISSIONS);
	RepostAssignedMissions();

	// The larger of the two delays counts, and the time has to be past it, not equal to it. With
	// start time 5 and an enforced delay of 1, max(1, 2) = 2, so drops begin once the game time is
	// above 7; with a delay of 10 they begin above 15.
	if (locGameTime() - myStartTime > std::max(myCommanderData->myEnforcedBuyDelay, locMinBuyDelay))
	{
		PrivTell(STEP_DROP_REINFORCEMENTS);
		DropReinforcements();
	}

	if (endDeploymentFlag)
	{
		PrivTell(STEP_END_DEPLOYMENT);
		myIsDeploying = false;
	}
}

// Takes each withdrawn mission and its status post away, then empties the withdrawal list so that
// a withdrawal acts once. A withdrawal whose mission is not assigned is dropped without further
// effect.
void PL_CAI_MilitaryBrain::ProcessMissionWithdrawals()
{
	PL_CAI_PostList* withdrawals = myMissionPosts ? myMissionPosts->FindList(MissionPost::KEY_WITHDRAWN_MISSION) : nullptr;
	if (!withdrawals)
		return;
	for (const MissionPost& post : withdrawals->myPosts)
	{
		const s32 missionId = post.myWithdrawal.myMissionId;
		// The scan does not stop at the first hit, so several entries with the same id all go. The
		// order is not kept: with ids 3, 7, 9 and a withdrawal of 3, the 9 moves to the front,
		// leaving 9, 7, and place 0 is then tested again.
		for (size_t i = 0; i < myAssignedMissions.size();)
		{
			if (myAssignedMissions[i].myMissionId != missionId)
			{
				++i;
				continue;
			}
			PrivRemoveStatusPost(post.myWithdrawal.myPlatoonId, missionId);
			// The last entry takes the place; the scan goes on at the same
			// position.
			myAssignedMissions[i] = myAssignedMissions.back();
			myAssignedMissions.pop_back();
		}
	}
	withdrawals->myPosts.clear();
}

// Rebuilds the list from nothing each time, so a mission that left myAssignedMissions also
// disappears from the posts without being removed there. The posts hold copies: a later change to
// an assigned mission shows only after the next call.
void PL_CAI_MilitaryBrain::RepostAssignedMissions()
{
	if (!myMissionPosts)
		return;
	myMissionPosts->Clear(MissionPost::KEY_ASSIGNED_MISSION);
	for (PL_CAI_Mission& mission : myAssignedMissions)
	{
		// The loop runs over references, so the mark is cleared in the assigned mission itself and
		// not just in the posted copy.
		if (mission.myMissionType == locBackupMissionType)
			mission.myIsRefreshed = false;
		MissionPost post(MissionPost::KEY_ASSIGNED_MISSION);
		post.myMission = mission;
		myMissionPosts->Post(post);
	}
}

bool PL_CAI_MilitaryBrain::PrivHasOwnUnits() const
{
	return !myCommanderData->myOwnUnits.empty();
}

// Goes by the mission ids the platoons hold, not by myAssignedMissions; an assigned mission that
// no platoon carries is not released here.
void PL_CAI_MilitaryBrain::PrivReleasePlatoonMissions()
{
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myCommanderData->myPlatoons)
	{
		if (platoon->GetMissionId() != PL_CAI_Platoon::NO_MISSION)
			ReleaseMissionNotify(platoon->GetMissionId());
	}
}

std::string PL_CAI_MilitaryBrain::RecordText(const PL_CAI_Mission& aMission)
{
	return locToHex(&aMission, locMissionFields);
}

// Three kinds of post have a shared text; any other key gives an empty one. TakeSharedPost is the
// way back.
std::string PL_CAI_MilitaryBrain::SharedPostText(const MissionPost& aPost)
{
	if (aPost.myKey == MissionPost::KEY_STATUS)
		return locToHex(&aPost.myStatus, locStatusFields);
	if (aPost.myKey == MissionPost::KEY_CLAIM)
		return locToHex(&aPost.myClaim, locClaimFields);
	if (aPost.myKey == MissionPost::KEY_POSITION_REPORT)
		return locToHex(&aPost.myReport, locReportFields);
	return std::string();
}

// The key already set in aPost picks the record to fill, so the caller sets it before the call;
// keys other than these three give false. After false the record must not be used: a status post
// is checked only once it has been read into place.
bool PL_CAI_MilitaryBrain::TakeSharedPost(const char* aText, MissionPost& aPost)
{
	const auto take = [aText](void* aRecord, size_t aSize) {
		// The length is tested before any digit is read, so a null text or one that is too short
		// or too long leaves the record untouched.
		return aText && std::strlen(aText) == aSize * 2 && PL_CAI_ReadHex(aText, aRecord, aSize);
	};
	if (aPost.myKey == MissionPost::KEY_CLAIM)
		return take(&aPost.myClaim, sizeof(PL_CAI_Claim));
	if (aPost.myKey == MissionPost::KEY_POSITION_REPORT)
		return take(&aPost.myReport, sizeof(PL_CAI_PositionReport));
	if (aPost.myKey != MissionPost::KEY_STATUS || !take(&aPost.myStatus, sizeof(PL_CAI_StatusPost)))
		return false;
	// The bytes are in place now, but flags and count can still hold any value; they are tested
	// before the post is accepted.
	const PL_CAI_StatusPost& status = aPost.myStatus;
	const size_t flags[] = { offsetof(PL_CAI_StatusPost, myIsAreaMission), offsetof(PL_CAI_StatusPost, myBackupWanted),
		offsetof(PL_CAI_StatusPost, myAirSupportWanted), offsetof(PL_CAI_StatusPost, mySpareFlag0), offsetof(PL_CAI_StatusPost, myFireSupportWanted),
		offsetof(PL_CAI_StatusPost, myHealingWanted), offsetof(PL_CAI_StatusPost, myTacticalAidWanted) };
	for (size_t flag : flags)
	{
		if (!locIsFlag(&status, flag))
			return false;
	}
	return locIsCount(status.myUnitCount, PL_CAI_StatusPost::MAX_UNITS);
}

// Writes the assigned missions, the platoons, the open requests and the posts as separate member
// types, each with its own key sequence. It stops at the first record the lump does not give, so
// false means that only part was written. Before Init there is no commander data, and the platoons
// are then passed over.
bool PL_CAI_MilitaryBrain::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (size_t i = 0; i < myAssignedMissions.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourMissionMemberType, u32(i));
		if (!record)
			return false;
		record->AddStringParameter("myRecord", RecordText(myAssignedMissions[i]).c_str());
	}
	for (size_t k = 0; myCommanderData && k < myCommanderData->myPlatoons.size(); ++k)
	{
		const PL_CAI_Platoon& platoon = *myCommanderData->myPlatoons[k];
		// The key is the platoon's place in the list, by which RestorePlatoons finds it again. The
		// platoon's own id is a separate value and is written as a parameter.
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourPlatoonMemberType, u32(k));
		if (!record)
			return false;
		record->AddIntParameter("myId", platoon.GetId());
		record->AddIntParameter("myMissionId", platoon.GetMissionId());
		record->AddStringParameter("myRecord", RecordText(platoon.myMission).c_str());
	}
	for (size_t i = 0; i < myOpenRequests.size(); ++i)
	{
		PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourOpenRequestMemberType, u32(i));
		if (!record)
			return false;
		record->AddStringParameter("myRecord", locToHex(&myOpenRequests[i], locRequestFields).c_str());
	}
	if (!myMissionPosts)
		return true;
	// One counter runs through all lists, because all posts share one member type and a count per
	// list would repeat keys. Lists of 2 and 3 posts get the keys 0, 1 and 2, 3, 4; the parameter
	// myKey tells which list a post belongs to.
	u32 key = 0;
	for (s32 list = 0; list < myMissionPosts->GetListCount(); ++list)
	{
		for (const MissionPost& post : myMissionPosts->GetListAt(list).myPosts)
		{
			PLCO_PersistentDynamicMember* record = aLump.PersistDynamicMember(ourPostMemberType, key++);
			if (!record)
				return false;
			record->AddIntParameter("myKey", post.myKey);
			std::string text;
			switch (post.myKey)
			{
			case MissionPost::KEY_NEED:
				text = locToHex(&post.myNeed, locNeedFields);
				break;
			case MissionPost::KEY_OFFERED_MISSION:
			case MissionPost::KEY_ASSIGNED_MISSION:
				text = locToHex(&post.myMission, locMissionFields);
				break;
			case MissionPost::KEY_PLATOON_ANALYSIS:
			case MissionPost::KEY_TROOP_REQUEST:
				text = locToHex(&post.myTroopRequest, locRequestFields);
				break;
			case MissionPost::KEY_WITHDRAWN_MISSION:
				text = locToHex(&post.myWithdrawal, locWithdrawalFields);
				break;
			// Other kinds are saved with their key alone. PrivTakePost does not read a record for
			// them either and puts back a post that has just its key.
			default:
				break;
			}
			record->AddStringParameter("myRecord", text.c_str());
		}
	}
	return true;
}

// Reads the digits in table order and puts each field at its own offset. The exact length test up
// front guarantees that each field finds its digits within the text. Bytes between the fields are
// not written, and after false some fields may already be overwritten, so callers discard the
// record.
template <size_t N>
bool PL_CAI_MilitaryBrain::PrivTakeRecord(const PLCO_PersistentDynamicMember& aMember, void* aRecord, const Field (&someFields)[N]) const
{
	const char* text = aMember.GetParameter("myRecord");
	const size_t size = locImageSize(someFields);
	if (!text || std::strlen(text) != size * 2)
	{
		QC_ERROR("PL_CAI_MilitaryBrain::CreateDynamicMember(): %s %u of instance %u holds no record of %u bytes", aMember.GetTypeName(),
			aMember.GetKey(), GetInstanceId(), u32(size));
		return false;
	}
	u8* bytes = static_cast<u8*>(aRecord);
	const char* digit = text;
	for (const Field& field : someFields)
	{
		if (!PL_CAI_ReadHex(digit, bytes + field.myOffset, field.mySize))
		{
			QC_ERROR("PL_CAI_MilitaryBrain::CreateDynamicMember(): %s %u of instance %u is not hexadecimal", aMember.GetTypeName(),
				aMember.GetKey(), GetInstanceId());
			return false;
		}
		// Two digits make one byte: after a field of 4 bytes the next one starts 8 characters
		// further on.
		digit += 2 * field.mySize;
	}
	return true;
}

// Returns false in every case, so that a caller can log and refuse in a single return statement.
bool PL_CAI_MilitaryBrain::PrivRefuseRecord(const PLCO_PersistentDynamicMember& aMember) const
{
	QC_ERROR("PL_CAI_MilitaryBrain::CreateDynamicMember(): %s %u of instance %u holds a flag or a count out of range", aMember.GetTypeName(),
		aMember.GetKey(), GetInstanceId());
	return false;
}

bool PL_CAI_MilitaryBrain::PrivTakePost(const PLCO_PersistentDynamicMember& aMember)
{
	MissionPost post(aMember.GetIntParameter("myKey"));
	// Uses FindList and not GetOrCreateList, so a key read from a save can never bring a new list
	// into being. A list that already holds ourMaxLoadedRecords posts takes no more.
	PL_CAI_PostList* list = myMissionPosts ? myMissionPosts->FindList(post.myKey) : nullptr;
	if (!list || s32(list->myPosts.size()) >= ourMaxLoadedRecords)
	{
		QC_ERROR("PL_CAI_MilitaryBrain::CreateDynamicMember(): post %u of instance %u names no list of the brain (key %d) or overfills it",
			aMember.GetKey(), GetInstanceId(), post.myKey);
		return false;
	}
	switch (post.myKey)
	{
	case MissionPost::KEY_NEED:
		if (!PrivTakeRecord(aMember, &post.myNeed, locNeedFields))
			return false;
		break;
	case MissionPost::KEY_OFFERED_MISSION:
	case MissionPost::KEY_ASSIGNED_MISSION:
		// Starts from a default mission, since PrivTakeRecord fills in only the bytes its table
		// names.
		post.myMission = PL_CAI_Mission();
		if (!PrivTakeRecord(aMember, &post.myMission, locMissionFields))
			return false;
		if (!locIsUsableMission(post.myMission))
			return PrivRefuseRecord(aMember);
		break;
	case MissionPost::KEY_PLATOON_ANALYSIS:
	case MissionPost::KEY_TROOP_REQUEST:
		post.myTroopRequest = TroopRequestRecord();
		if (!PrivTakeRecord(aMember, &post.myTroopRequest, locRequestFields))
			return false;
		if (!locIsUsableRequest(post.myTroopRequest))
			return PrivRefuseRecord(aMember);
		break;
	case MissionPost::KEY_WITHDRAWN_MISSION:
		if (!PrivTakeRecord(aMember, &post.myWithdrawal, locWithdrawalFields))
			return false;
		break;
	default:
		break;
	}
	// Reached only when the record was read and passed its checks; a refused one leaves the list
	// as it was.
	list->myPosts.push_back(post);
	return true;
}

// Takes one saved record back, its type name choosing where it goes; false refuses it. Missions,
// requests and posts go straight to their lists, while platoon records are parked in
// myLoadedPlatoons until the platoons exist.
bool PL_CAI_MilitaryBrain::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, ourMissionMemberType) == 0)
	{
		PL_CAI_Mission mission;
		// The limit is tested first, so a full list refuses the record without reading it and
		// without a log line.
		if (s32(myAssignedMissions.size()) >= ourMaxLoadedRecords || !PrivTakeRecord(aMember, &mission, locMissionFields))
			return false;
		if (!locIsUsableMission(mission))
			return PrivRefuseRecord(aMember);
		myAssignedMissions.push_back(mission);
		return true;
	}
	if (std::strcmp(type, ourOpenRequestMemberType) == 0)
	{
		TroopRequestRecord request;
		if (s32(myOpenRequests.size()) >= ourMaxLoadedRecords || !PrivTakeRecord(aMember, &request, locRequestFields))
			return false;
		if (!locIsUsableRequest(request))
			return PrivRefuseRecord(aMember);
		myOpenRequests.push_back(request);
		return true;
	}
	if (std::strcmp(type, ourPostMemberType) == 0)
		return PrivTakePost(aMember);
	if (std::strcmp(type, ourPlatoonMemberType) == 0)
	{
		const s32 missionId = aMember.GetIntParameter("myMissionId");
		LoadedPlatoon loaded{ s32(aMember.GetKey()), aMember.GetIntParameter("myId"), PL_CAI_Mission(), missionId };
		// The key later serves as an index. It is compared unsigned here, so a key too large for
		// s32, which would turn negative in loaded.myIndex, is refused.
		if (s32(myLoadedPlatoons.size()) >= ourMaxLoadedRecords || aMember.GetKey() >= u32(ourMaxLoadedRecords) ||
			!PrivTakeRecord(aMember, &loaded.myMission, locMissionFields))
			return false;
		// NO_MISSION itself passes, as a platoon without a mission is saved with it; only values
		// below it are refused.
		if (!locIsUsableMission(loaded.myMission) || loaded.myId < 0 || loaded.myId > ourMaxPlatoonId || missionId < PL_CAI_Platoon::NO_MISSION)
			return PrivRefuseRecord(aMember);
		myLoadedPlatoons.push_back(loaded);
		return true;
	}
	return false;
}

// Gives the platoons that Init has just made their saved id, mission and mission id. Without
// loaded records it does nothing.
void PL_CAI_MilitaryBrain::RestorePlatoons()
{
	std::vector<LoadedPlatoon> loaded;
	// The swap empties the member before the records are applied, so they are used once and their
	// memory goes when this function returns.
	loaded.swap(myLoadedPlatoons);
	for (const LoadedPlatoon& record : loaded)
	{
		// The settings may now make fewer platoons than were saved. With 3 platoons the indices 0
		// to 2 are restored, while a record with index 3 is logged and skipped without stopping
		// the rest.
		if (size_t(record.myIndex) >= myCommanderData->myPlatoons.size())
		{
			QC_ERROR("PL_CAI_MilitaryBrain::RestorePlatoons(): a saved platoon names platoon %d of %d", record.myIndex,
				s32(myCommanderData->myPlatoons.size()));
			continue;
		}
		PL_CAI_Platoon& platoon = *myCommanderData->myPlatoons[size_t(record.myIndex)];
		platoon.myId = record.myId;
		platoon.myMission = record.myMission;
		platoon.myMissionId = record.myMissionId;
	}
}
