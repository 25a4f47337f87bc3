// The military brain of one computer player: the switchboard between the
// commander and its platoons. On every commander step (after the commander
// data's analysis and the platoons' turns) Update collects what the
// platoons posted (withdrawn missions, troop requests), runs the mission
// cycle, tactical aid, troop requests and reinforcements and the reports to
// teammates, and re-posts the missions it has assigned so that the platoons
// see them. It does not value missions itself: each platoon analyses them.
//
// Update, in this order:
//   1  ProcessMissionWithdrawals
//   2  first update only: the team's deployment-zone areas, the initial
//      purchase set up (SetUpInitialPurchase), the start time; no buying
//      allowed ends the deployment phase
//   3  while deploying: own units release every platoon's mission (with
//      notification) and end the phase after this update; else the
//      initial purchase goes on (ContinueInitialPurchase)
//   4  HandleTroopRequests, unless deploying with buying allowed
//   5  the commander data's list of checked mission ids emptied
//   6  UpdateMissions (the mission cycle)
//   7  UpdateTacticalAid
//   8  ReportToTeammates
//   9  RepostAssignedMissions
//   10 DropReinforcements, once the game time is more than
//      max(myEnforcedBuyDelay, 2) seconds past the first update
//   11 the deployment phase ends when step 3 said so
//
// The brain talks to its platoons through the commander's post lists
// (PL_CAI_PostLists, keys 0 to 6; PL_CAI_MissionPost.h) and to the other
// bots through the bot container's shared lists (keys 7 to 9).
//
// Owned by the commander, deleted after the commander data; the commander
// data, the game wrapper and the post lists are borrowed and outlive it.
//
// Saved (type "PL_CAI_MilitaryBrain", the bot's instance id): myNextMissionId,
// myIsDeploying, myIsFirstUpdate, myStartTime; each assigned mission as a
// dynamic member "PL_CAI_MilitaryBrain_Mission" and each open troop request
// as "PL_CAI_MilitaryBrain_OpenRequest" (key: the index in its list, the
// parameter "myRecord": the record's bytes in hexadecimal), and each post of
// the commander's post lists as "PL_CAI_MissionPost" (key: running index in
// list order, the parameters "myKey" and "myRecord"). The per-update copies
// (myMissions, myNeeds, myResourceRequests) are rebuilt before every use.
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PL_CAI_MissionPost.h"
#include "PL_CAI_StrategicMapOrder.h"
#include "QC_Types.h"

#include <functional>
#include <string>
#include <vector>

class Ice;
class PL_CAI_CommanderAI_Data;
class PL_CAI_EnemyGroup;
class PL_CAI_Platoon;
class PL_CAI_GameWrapper;
class PL_CAI_PostLists;
struct PL_CAI_GameUnit;
class PL_CAI_Zone;

class PL_CAI_MilitaryBrain : public PLCO_Persistent<PL_CAI_MilitaryBrain>
{
public:
	static constexpr const char* ourPersistentTypeName = "PL_CAI_MilitaryBrain";
	// Saved dynamic members.
	static constexpr const char* ourMissionMemberType = "PL_CAI_MilitaryBrain_Mission";
	static constexpr const char* ourOpenRequestMemberType = "PL_CAI_MilitaryBrain_OpenRequest";
	static constexpr const char* ourPostMemberType = "PL_CAI_MissionPost";
	// Each platoon's id and the mission it is on (key: the platoon's index).
	static constexpr const char* ourPlatoonMemberType = "PL_CAI_MilitaryBrain_Platoon";
	// No more saved records of one kind are taken back than this (a bot
	// never holds that many).
	static constexpr s32 ourMaxLoadedRecords = 4096;
	// Platoon ids are compared as 16-bit values; a loaded id above this is
	// refused.
	static constexpr s32 ourMaxPlatoonId = 32767;

	// The steps of Update, in their order, as a listener hears them.
	enum Step : s32
	{
		STEP_PROCESS_MISSION_WITHDRAWALS,
		STEP_FIRST_UPDATE,
		STEP_SET_UP_INITIAL_PURCHASE,
		STEP_RELEASE_DEPLOYED_MISSIONS,
		STEP_CONTINUE_INITIAL_PURCHASE,
		STEP_HANDLE_TROOP_REQUESTS,
		STEP_CLEAR_CHECKED_MISSION_IDS,
		STEP_UPDATE_MISSIONS,
		STEP_UPDATE_TACTICAL_AID,
		STEP_REPORT_TO_TEAMMATES,
		STEP_REPOST_ASSIGNED_MISSIONS,
		STEP_DROP_REINFORCEMENTS,
		STEP_END_DEPLOYMENT,
	};
	// Hears each step of Update before it runs (the AI's debugging output
	// and the tests); not owned, null for none.
	class StepListener
	{
	public:
		virtual ~StepListener() = default;
		virtual void OnStep(Step aStep) = 0;
	};

	// Builds the brain over the commander's post lists and runs Init; null
	// (the brain deleted) when Init fails. anInstanceId: the bot's (0: the
	// next free one).
	static PL_CAI_MilitaryBrain* Create(const Ice* anAIFile, PL_CAI_CommanderAI_Data* aData, PL_CAI_GameWrapper* aWrapper,
		PL_CAI_PostLists* somePosts, u32 anInstanceId);

	// Makes sure the lists with the keys 1, 2, 0, 3, 4, 5 and 6 exist, in
	// that order.
	PL_CAI_MilitaryBrain(PL_CAI_GameWrapper* aWrapper, PL_CAI_PostLists* somePosts, u32 anInstanceId);
	~PL_CAI_MilitaryBrain() override;

	// False without commander data. Otherwise reads the brain's settings
	// from the AI file, creates the platoons and the victory-location
	// analyser (both into the commander data's lists), reads the mission
	// switches and, unless a save is being loaded, the brain parameters.
	[[nodiscard]] bool Init(const Ice* anAIFile, PL_CAI_CommanderAI_Data* aData, PL_CAI_PostLists* somePosts);
	// One commander step (see the top of this file).
	void Update();

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// The brain's own steps.
	// Every withdrawal of list 3 removes the assigned missions of its id
	// (with this bot's status post of the platoon in the shared list 8);
	// list 3 is then emptied.
	void ProcessMissionWithdrawals();
	// List 5 becomes the assigned missions in order (backups, type 11, with
	// myIsRefreshed cleared first).
	void RepostAssignedMissions();

	// The mission cycle and its release and assignment
	// (PL_CAI_MilitaryBrain_Missions.cpp): the needs of list 0 give the
	// desperation, the generators the candidates (list 1, renumbered: a
	// candidate equal to an assigned mission takes its id), every platoon
	// values every candidate and the best (mission, platoon) cells are
	// assigned greedily, the earlier mission, then the earlier platoon
	// winning a tie. Teammates learn of each assignment through the shared
	// list 8 and of the victory locations a platoon will reach first
	// through claims in list 9.
	// A load's platoons take back their ids (the shared posts and the open
	// requests name them) and the missions they were on, as saved: their
	// next update takes them up as it would have.
	void RestorePlatoons();
	void UpdateMissions();
	void GenerateMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, s32 aWantedCount);
	bool MatchActiveMission(PL_CAI_Mission& aMission);
	bool IsClaimFree(const std::vector<PL_CAI_Claim>& someClaims, f32 anArrivalTime, bool anAlreadyOnItFlag, s32 aTargetId,
		const PL_CAI_Platoon& aPlatoon) const;
	void CollectTeammateVictoryLocationTargets(std::vector<s32>& someIds) const;
	// Takes the mission away from every platoon that has it (aNotifyFlag:
	// their posts for teammates removed too) and forgets it.
	void ReleaseMission(s32 aMissionId, bool aNotifyFlag);
	void ReleaseMissionNotify(s32 aMissionId);
	void AssignMission(const PL_CAI_Mission& aMission, const MissionAnalysis& anAnalysis, s32 aPlatoonId);
	void GiveMissionToPlatoon(s32 aPlatoonIndex, const PL_CAI_Mission& aMission);

	// Victory-location and hold missions
	// (PL_CAI_MilitaryBrain_MissionsAreas.cpp).
	void GenerateVictoryLocationMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, f32& aMaxWeight, f32& aMaxPriority);
	void GenerateHoldAreaMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, f32 aMaxWeight, f32 aMaxPriority);
	void GenerateScriptedHoldMission(std::vector<MissionPost>& someCandidates, f32 aDesperation, f32 aMaxWeight, f32 aMaxPriority);
	void GenerateRoleFallbackMissions(std::vector<MissionPost>& someCandidates);
	// The position factors every generator stores, at (x, z) of the ground
	// plane. Off the map the layers read as nothing seen (awareness 0),
	// no activity and far.
	f32 AreaFactor(f32 anX, f32 aZ) const;
	f32 AreaFactorWithin(f32 anX, f32 aZ, f32 aRadius) const;
	f32 OpponentActivity(f32 anX, f32 aZ) const;
	f32 EnemyDistance(f32 anX, f32 aZ) const;
	f32 FrontLineDistance(f32 anX, f32 aZ) const;
	// The four front-line factors.
	f32 FrontLineFactor(s32 aForm, f32 anX, f32 aZ) const;

	// Help missions (PL_CAI_MilitaryBrain_MissionsHelp.cpp).
	struct HelpRequest
	{
		s32 myTargetId = 0;
		s32 myRequestingPlayer = -1;
		s32 myRequestingPlatoon = -1;
		f32 myRequestTime = 0.0f;
		s32 myAskerMissionType = 0;
		s32 mySpare = 0;
	};
	struct AreaPostRecord
	{
		s32 myTargetId = 0;
		s32 myPlayerId = 0;
		s32 myPlatoonId = 0;
		f32 myRequestTime = 0.0f;
	};
	void CollectHelpRequests(std::vector<HelpRequest>& someRequests, s32 aKind) const;
	void CountResponders(std::vector<s32>& someCounts, const std::vector<HelpRequest>& someRequests, s32 aMissionType) const;
	void FindTeamAreaPost(AreaPostRecord& aRecord, s32 aLocationId) const;
	void GenerateBackupMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, s32 aWantedCount);
	void GenerateHealingMissions(std::vector<MissionPost>& someCandidates);
	void GenerateAntiAirMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation);
	void GenerateAirEscortMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation);

	// Fire-support and enemy-group missions
	// (PL_CAI_MilitaryBrain_MissionsFire.cpp).
	void GenerateFireSupportMissions(std::vector<MissionPost>& someCandidates);
	// Points as (x, y, z), y 0.
	void CollectFireSupportRequests(std::vector<f32>& somePoints) const;
	// Positions as (x, z) pairs.
	void SelectArtilleryTargets(std::vector<f32>& somePositions, std::vector<f32>& someWeights) const;
	void GenerateEnemyGroupMissions(std::vector<MissionPost>& someCandidates, const std::vector<PL_CAI_EnemyGroup*>& someGroups, bool aBackupFlag);
	void CollectTeamAttackTargets(std::vector<s32>& someIds) const;
	void GenerateEnemyGroupBackupMissions(std::vector<MissionPost>& someCandidates);

	// Tactical aid and help requests.
	void UpdateTacticalAid();
	bool ConsiderTacticalAid(s32 aPlatoonId, bool aForcedFlag);
	bool UseUnitTargetedTacticalAid(s32 aPlatoonId);
	void SupportPlatoonWithTacticalAid(s32 aPlatoonId, s32 aVictoryLocationId, bool& aFiredFlag);
	// Positions as (x, z) pairs.
	void CollectTacticalAidOrders(std::vector<f32>& somePositions, std::vector<s32>& someOrderIds);
	void AcknowledgeTacticalAidOrder(s32 anOrderId);
	void CollectTeammateTacticalAidRequests(std::vector<s32>& someVictoryLocationIds);
	void CollectThreatsToPlatoon(s32 aPlatoonId, std::vector<PL_CAI_GameUnit*>& someUnits);
	bool PostFireSupportRequest(s32 aPlatoonId);
	void RequestAirSupport(s32 aPlatoonId, f32 aRequestTime);
	void RequestBackup(s32 aPlatoonId);

	// Troop requests and reinforcements.
	// The first update: the payload emptied and its budget set.
	void SetUpInitialPurchase();
	// Each update while deploying without own units.
	void ContinueInitialPurchase();
	void HandleTroopRequests();
	bool IsRequestRejected(s32 aMissionId);
	void DropReinforcements();
	// aTeamIndex 0 first team, 1 second, 2 other; null when no zone fits.
	PL_CAI_Zone* FindDeploymentZone(s32 aTeamIndex);

	// Reports to teammates: the status posts and position reports
	// (RefreshStatusPosts), then the acknowledgement of each strategic-map
	// order a platoon's mission carries, once per order.
	void ReportToTeammates();
	// Step 1: this bot's status posts of list 8 take their platoon's unit
	// ids (50 at most) and, for area missions, the mission's arrival time
	// (above 10000 it becomes 2000 in the platoon's mission). Step 2: each
	// platoon that asks for air support reports in list 7 its squad nearest
	// to its target.
	void RefreshStatusPosts();
	void AcknowledgeOrders();
	// This bot's status post of a platoon in the shared list 8; null when
	// it has none (tactical aid flags the help it wants there).
	PL_CAI_StatusPost* FindOwnStatusPost(s32 aPlatoonId) const;
	// The bot container's text index of an order type's acknowledgement.
	static u32 GetOrderTextIndex(s32 anOrderType);

	void SetStepListener(StepListener* aListener) { myStepListener = aListener; }

	// A mission as it is saved: its fields' bytes in order, in hexadecimal.
	static std::string RecordText(const PL_CAI_Mission& aMission);
	// A post of the shared lists 7 to 9 as it is saved (its bytes in
	// hexadecimal; empty for other keys), and taken back into aPost of its
	// key: false for another key, a text of another size or a flag or
	// count out of range.
	static std::string SharedPostText(const MissionPost& aPost);
	[[nodiscard]] static bool TakeSharedPost(const char* aText, MissionPost& aPost);
	// One field of a saved record: its place and size in the record.
	struct Field
	{
		size_t myOffset;
		size_t mySize;
	};

	PL_CAI_CommanderAI_Data* GetCommanderData() const { return myCommanderData; }
	PL_CAI_PostLists* GetPostLists() const { return myMissionPosts; }
	PL_CAI_GameWrapper* GetGameWrapper() const { return myGameWrapper; }

	// The offered missions and the needs of this update (copies of lists 1
	// and 0), the troop requests accepted in this update, the missions
	// assigned to platoons, and one record per platoon whose troop needs
	// are open.
	std::vector<MissionPost> myMissions;
	std::vector<MissionPost> myNeeds;
	std::vector<TroopRequestRecord> myResourceRequests;
	std::vector<PL_CAI_Mission> myAssignedMissions;
	std::vector<TroopRequestRecord> myOpenRequests;
	PL_CAI_CommanderAI_Data* myCommanderData = nullptr;
	PL_CAI_PostLists* myMissionPosts;
	PL_CAI_GameWrapper* myGameWrapper;
	// Given to the next new mission, then incremented.
	s32 myNextMissionId = 0;
	// Assignment and valuation factors of the AI file's "myBrain".
	f32 myFitnessMaxValue = 0.0f;
	f32 myMilitaryAllowTakeOverMissionFactor = 0.0f;
	f32 myUnitReassignmentFactor = 0.0f;
	f32 myDefendUnitPriority = 0.0f;
	f32 mySADPriority = 0.0f;
	// [mission][platoon], built and freed within one assignment pass.
	std::vector<std::vector<MissionAnalysis*>> myMissionAnalysis;
	bool myIsDeploying = true;
	bool myIsFirstUpdate = true;
	// Game time of the first update; -1 before it.
	f32 myStartTime = -1.0f;
	// The candidates of the last mission cycle, as generated.
	std::vector<MissionPost> myGeneratedMissions;
	// The platoons of a load (by index: id and mission; mission id -1 for
	// none), given back by Init once the platoons are made.
	struct LoadedPlatoon
	{
		s32 myIndex;
		s32 myId;
		PL_CAI_Mission myMission;
		// The platoon's own mission id: none while its last mission (with
		// that mission's id) is still kept in myMission.
		s32 myMissionId;
	};
	std::vector<LoadedPlatoon> myLoadedPlatoons;
	// The bot's player id and team as the posts carry them: taken from the
	// game wrapper at each cycle when there is one.
	s32 myPlayerId = -1;
	s32 myTeam = 0;
	// The bots' shared lists (keys 7 to 9): the bot container's when null.
	PL_CAI_PostLists* mySharedPosts = nullptr;
	// The shared lists, made sure to exist; null without a bot container.
	PL_CAI_PostLists* GetSharedPosts() const;
	// How a platoon values a mission in the cycle: the platoon's own
	// evaluation when empty (the AI's debugging and the tests may put
	// another in its place).
	std::function<MissionAnalysis(const PL_CAI_Platoon&, const PL_CAI_Mission&)> myMissionAnalyser;

private:
	void PrivTell(Step aStep)
	{
		if (myStepListener)
			myStepListener->OnStep(aStep);
	}
	bool PrivHasOwnUnits() const;
	// The shared list 8 posts that the commander data's filter list lets
	// through (a target type other than 0, or a listed victory location),
	// in list order.
	void PrivCollectStatusPosts(std::vector<PL_CAI_StatusPost*>& somePosts) const;
	f32 PrivNow() const;
	bool PrivIsArmourOrInfantry() const;
	// A cleared candidate of key 1 with the next mission id.
	MissionPost PrivNewCandidate(s32 aMissionType, s32 aTargetType) const;
	// The stored position factors of a mission at (x, z) with a front-line
	// form.
	void PrivSetFactors(PL_CAI_Mission& aMission, f32 anX, f32 aZ, s32 aForm) const;
	// The help base B(V) of a victory location.
	f32 PrivHelpBase(const PL_CAI_Zone& aZone) const;
	void PrivAppendFireSupport(std::vector<MissionPost>& someCandidates, f32 anX, f32 aZ, f32 aWeight, s32 anOrderId) const;
	void PrivGenerateSupportMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, s32 anOrderType, s32 aMissionType);
	// The first position report of list 7 of this bot's team with report
	// kind 7 and the target id: its position (x, z) and reported unit id;
	// -1, -1, -1 when there is none.
	void PrivFindPositionReport(s32 aLocationId, f32& anX, f32& aZ, s32& aUnitId) const;
	// Posts a position report to list 7 in the place of every report of the
	// same player, platoon and report kind.
	void PrivPostPositionReport(const PL_CAI_PositionReport& aReport) const;
	// Removes this bot's reports of a platoon for a target from list 7.
	void PrivRemovePositionReports(s32 aPlatoonId, s32 aTargetId) const;
	// This bot's home position from the bot container; (-1, -1) when none.
	void PrivBotPosition(f32& anX, f32& aZ) const;

	// Releases, with notification, the mission of every platoon that has
	// one (the end of the deployment phase).
	void PrivReleasePlatoonMissions();
	// This bot's status post of the platoon and mission in the shared
	// list 8.
	void PrivRemoveStatusPost(s32 aPlatoonId, s32 aMissionId);
	// Takes a saved record's fields back into aRecord; false (logged) when
	// the text is not the fields' bytes in hexadecimal.
	template <size_t N>
	[[nodiscard]] bool PrivTakeRecord(const PLCO_PersistentDynamicMember& aMember, void* aRecord, const Field (&someFields)[N]) const;
	[[nodiscard]] bool PrivTakePost(const PLCO_PersistentDynamicMember& aMember);
	// Logs the record's refusal; false.
	bool PrivRefuseRecord(const PLCO_PersistentDynamicMember& aMember) const;

	StepListener* myStepListener = nullptr;
};
