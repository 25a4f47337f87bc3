// The operations of the game-event interface, in slot order: each counts its
// arrival, hands an event that replays keep to the recorder with its fields
// in the order of the event table, and then calls its handler. Written from
// the event interface's declarations and the event table; keep them in step.
#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_VoteHandler.h"
#include "TVNP_Request.h"
#include "TVNP_TacticalAidHandler.h"

#include "Ice.h"
#include "PL3D_Environment.h"
#include "PLCO_BitArray.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_ChatManager.h"
#include "PLP_DemoEvent.h"
#include "PLP_EffectContainer.h"
#include "PLP_TvnCamera.h"
#include "PLP_UnitContainer.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TV3D_SpeedTree.h"
#include "TVNO_Hull.h"
#include "TVNO_DeployableType.h"
#include "TVNP_Deployable.h"
#include "TVNP_GameMode.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"

#include <algorithm>

// Receives game events for a player and turns them into changes of the view, the interface and the
// player's state. A typical operation counts its slot number through PrivArrive, hands PrivRecord
// a PLP_DemoEvent under the same number, and then calls a Priv helper, the base class PLCO_IPlayer
// or a member object such as myVoteHandler. Recording before handling keeps the arguments as they
// arrived, even when the handler then refuses them, and puts an event ahead of others that its
// handling may raise. An operation without a PrivRecord call leaves no event of its own in a
// replay. Where a value is returned, it is the handler's answer or a fixed one.
bool PLP_Player::PlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges)
{
	PrivArrive(1);
	PrivRecord(PLP_DemoEvent(1).Add(aSlot).Add(aTeam).Add(aNumRemainingChanges));
	return PrivPlayerJoinedTeam(aSlot, aTeam, aNumRemainingChanges);
}

bool PLP_Player::SpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos)
{
	PrivArrive(2);
	PrivRecord(PLP_DemoEvent(2).Add(aSlot).Add(aTeam).Add(aSpectatorLos));
	return PrivSpectatorJoinedTeam(aSlot, aTeam, aSpectatorLos);
}

bool PLP_Player::IsSpectator()
{
	PrivArrive(3);
	// The PLCO_IPlayer:: prefix is needed: without it the call would find this same override and
	// recurse without end. The other operations answered by the base class, such as SetSpectator
	// and ChangeAP, depend on the prefix in the same way.
	return PLCO_IPlayer::IsSpectator();
}

bool PLP_Player::SetSpectator(bool aSpectatorFlag)
{
	PrivArrive(4);
	return PLCO_IPlayer::SetSpectator(aSpectatorFlag);
}

bool PLP_Player::SetSpectatorMode(s32 aMode)
{
	PrivArrive(5);
	return PLCO_IPlayer::SetSpectatorMode(aMode);
}

s32 PLP_Player::GetSpectatorMode()
{
	PrivArrive(6);
	return PLCO_IPlayer::GetSpectatorMode();
}

bool PLP_Player::SendMatchReadyCheck()
{
	PrivArrive(7);
	PrivRecord(PLP_DemoEvent(7));
	return PrivSendMatchReadyCheck();
}

bool PLP_Player::MatchStarting(f32 anElapsedTime)
{
	PrivArrive(8);
	PrivRecord(PLP_DemoEvent(8).Add(anElapsedTime));
	return PrivMatchStarting(anElapsedTime);
}

bool PLP_Player::SetPlayerReady(u8 aSlot)
{
	PrivArrive(9);
	return PrivSetPlayerReady(aSlot);
}

// The recorded order of the values is not the parameter order: the record holds float, int,
// unsigned, string, while the parameters come as unsigned, int, float, string. Code that reads
// event 10 back must take them in the recorded order.
bool PLP_Player::MakeVote(u8 aSlot, s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString)
{
	PrivArrive(10);
	PrivRecord(PLP_DemoEvent(10).Add(aSlot).Add(aVote).Add(aValueFloat).Add(aValueInt).Add(aValueUInt).Add(aValueString));
	// The handler takes the unsigned value as a signed one. The cast leaves small values alone but
	// wraps the upper half of the range: 7 stays 7, while 4294967295 arrives as -1. The record
	// above keeps the unsigned form.
	return myVoteHandler->MakeVote(aSlot, aVote, s32(aValueUInt), aValueInt, aValueFloat, aValueString);
}

// The values are recorded in the same float, int, unsigned, string order as in MakeVote, with the
// result last. The handler is given the vote, the unsigned value, the string and the result; the
// int and float values go no further than the record.
bool PLP_Player::VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString, bool aResultFlag)
{
	PrivArrive(11);
	PrivRecord(PLP_DemoEvent(11).Add(aVote).Add(aValueFloat).Add(aValueInt).Add(aValueUInt).Add(aValueString).Add(aResultFlag));
	return myVoteHandler->VoteEnded(aVote, s32(aValueUInt), aValueString, aResultFlag);
}

// This is a question to the vote handler rather than an event. It has no PrivArrive call and no
// number of its own, so the numbers run straight from 11 in VoteEnded to 12 in Vote.
bool PLP_Player::CanStartVote()
{
	return myVoteHandler->CanStartVote();
}

bool PLP_Player::Vote(u8 aSlot, bool aVoteYesFlag)
{
	PrivArrive(12);
	PrivRecord(PLP_DemoEvent(12).Add(aSlot).Add(aVoteYesFlag));
	return myVoteHandler->Vote(aSlot, aVoteYesFlag);
}

bool PLP_Player::ChangeAP(s32 anAmount)
{
	PrivArrive(13);
	return PLCO_IPlayer::ChangeAP(anAmount);
}

// This change is recorded and goes to a Priv helper, while ChangeAP, ChangeRegrowth and
// AddApRegrowth go to the base class without a record. A replay therefore carries changes made
// through here but not those made through the other three.
bool PLP_Player::ChangeHonors(f32 aDelta)
{
	PrivArrive(14);
	PrivRecord(PLP_DemoEvent(14).Add(aDelta));
	return PrivChangeHonors(aDelta);
}

bool PLP_Player::ChangeRegrowth(s32 anAmount)
{
	PrivArrive(15);
	return PLCO_IPlayer::ChangeRegrowth(anAmount);
}

bool PLP_Player::AddApRegrowth(s32 anAmount)
{
	PrivArrive(16);
	return PLCO_IPlayer::AddApRegrowth(anAmount);
}

// The base class takes the new values first, and the tactical aid screen, if there is one, is
// refreshed afterwards. Its points come from GetHonors() and not from aHonors, so the screen shows
// what the player holds once the base class has dealt with the call, whether its answer was true
// or false.
bool PLP_Player::SetAP(s32 anAmount, s32 aRegrowth, f32 aHonors)
{
	PrivArrive(17);
	const bool answer = PLCO_IPlayer::SetAP(anAmount, aRegrowth, aHonors);
	if (myTacticalAidScreen)
		myTacticalAidScreen->SetPoints(GetHonors());
	return answer;
}

bool PLP_Player::SetMaxAP(s32 aMaxAP)
{
	PrivArrive(18);
	PrivRecord(PLP_DemoEvent(18).Add(aMaxAP));
	return PrivSetMaxAP(aMaxAP);
}

bool PLP_Player::SetCurrentAP(s32 anAmount)
{
	PrivArrive(19);
	return PLCO_IPlayer::SetCurrentAP(anAmount);
}

bool PLP_Player::SetAPPenalty(s32 aPenalty, bool anApplyFlag)
{
	PrivArrive(20);
	return PLCO_IPlayer::SetAPPenalty(aPenalty, anApplyFlag);
}

// Four ability events share PrivSpecialAbilityEvent and are told apart by its third argument: 0
// here, 1 for ResetSpecialAbility, 2 for SpecialAbilityStartProcessing and 3 for
// SpecialAbilityPending. The last argument is a time; events 0 and 3 have none and pass 0.0f. The
// string names the calling operation and has to follow it if the operation is renamed.
bool PLP_Player::EnableSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId)
{
	PrivArrive(21);
	PrivRecord(PLP_DemoEvent(21).Add(aUnitId).Add(aSpecialAbilityId));
	return PrivSpecialAbilityEvent(aUnitId, "PLP_Player::EnableSpecialAbility", 0, aSpecialAbilityId, 0.0f);
}

// It takes no ability id, so it does not fit the shared helper of the other ability events and has
// its own. Unlike them it is not recorded.
bool PLP_Player::DisableSpecialAbilities(u16 aUnitId, bool aDisableFlag)
{
	PrivArrive(22);
	return PrivDisableSpecialAbilities(aUnitId, aDisableFlag);
}

bool PLP_Player::ResetSpecialAbility(u16 aUnitId, s32 aSpecialAbilityId, f32 aCooldownLeft)
{
	PrivArrive(23);
	PrivRecord(PLP_DemoEvent(23).Add(aUnitId).Add(aSpecialAbilityId).Add(aCooldownLeft));
	return PrivSpecialAbilityEvent(aUnitId, "PLP_Player::ResetSpecialAbility", 1, aSpecialAbilityId, aCooldownLeft);
}

bool PLP_Player::SpecialAbilityStartProcessing(u16 aUnitId, s32 aSpecialAbilityId, f32 aMaxTime)
{
	PrivArrive(24);
	PrivRecord(PLP_DemoEvent(24).Add(aUnitId).Add(aSpecialAbilityId).Add(aMaxTime));
	return PrivSpecialAbilityEvent(aUnitId, "PLP_Player::SpecialAbilityStartProcessing", 2, aSpecialAbilityId, aMaxTime);
}

bool PLP_Player::SpecialAbilityPending(u16 aUnitId, s32 aSpecialAbilityId)
{
	PrivArrive(25);
	PrivRecord(PLP_DemoEvent(25).Add(aUnitId).Add(aSpecialAbilityId));
	return PrivSpecialAbilityEvent(aUnitId, "PLP_Player::SpecialAbilityPending", 3, aSpecialAbilityId, 0.0f);
}

bool PLP_Player::PlayerError(const char* aMessage)
{
	PrivArrive(26);
	PrivRecord(PLP_DemoEvent(26).Add(aMessage));
	return PrivPlayerError(aMessage);
}

bool PLP_Player::UpdateLOS(const PLCO_BitArray& aLOSSet)
{
	PrivArrive(27);
	PrivRecord(PLP_DemoEvent(27).Add(aLOSSet));
	return PrivUpdateLOS(aLOSSet);
}

// The record keeps the slot and six fields of the player info, not the whole structure. The helper
// still receives the full aRecord, so if it comes to depend on a seventh field, that field must
// also be added to the record, or a replay will have no value for it.
bool PLP_Player::PlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord)
{
	PrivArrive(28);
	PrivRecord(PLP_DemoEvent(28).Add(aSlot).Add(aRecord.myTeam).Add(aRecord.myName).Add(aRecord.myReadyFlag).Add(aRecord.myPlayerType).Add(aRecord.myRoleId).Add(aRecord.myAdminFlag));
	return PrivPlayerEntersGame(aSlot, aRecord);
}

// The order of the steps matters. The leave event is recorded before the save, so that the saved
// replay can include it, and the player table is read before PrivPlayerLeavesGame deals with the
// departure and the slot's entry may change.
bool PLP_Player::PlayerLeavesGame(u8 aSlot, f32 anElapsedMissionTime)
{
	PrivArrive(29);
	PrivRecord(PLP_DemoEvent(29).Add(aSlot).Add(anElapsedMissionTime));
	// "quickreplay": the local player's leaving saves the replay under the
	// player's name.
	if (PrivIsOwnSlot(aSlot) && QC_CommandLine::IsPresent("quickreplay"))
	{
		// A slot without an entry gives null here. The test below then passes an empty name on
		// instead of reading the name through the null pointer.
		const PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
		// A failed save is only logged. The departure is still handled afterwards, and the answer
		// of this method does not reflect the failure.
		if (!myDemoRecorder.SaveReplay(record ? record->myName : u""))
			QC_ERROR("PLP_Player::PlayerLeavesGame(): the replay could not be saved");
	}
	return PrivPlayerLeavesGame(aSlot, anElapsedMissionTime);
}

// The chat line is put together here rather than in a helper. With P as the prefix and Ann as the
// sender's display name, the message "hi" becomes "[P] <Ann> hi" for the team and "[P]<Ann> hi"
// for all. aTeamChatFlag decides three things that must agree: the prefix, the space before the
// name and the message kind.
bool PLP_Player::PlayerReceiveChat(const PLCO_PlayerInfo* aSender, const char16_t* aMessage, bool aTeamChatFlag)
{
	PrivArrive(30);
	PrivRecord(PLP_DemoEvent(30).Add(PrivSlotOf(aSender)).Add(aMessage).Add(aTeamChatFlag));
	// "[prefix] <name> message" for the team, "[prefix]<name> message" for
	// all.
	const std::u16string name = GetDisplayName(PrivSlotOf(aSender));
	// A null message becomes an empty text, because building a std::u16string from a null pointer
	// is undefined. The record above was given the pointer as it came.
	const std::u16string message(aMessage ? aMessage : u"");
	PrivShowChatLine(u"[" + GetChatPrefix(aTeamChatFlag) + (aTeamChatFlag ? u"] <" : u"]<") + name + u"> " + message,
		aTeamChatFlag ? TVNP_GameEventsHandler::MESSAGE_CHAT_TEAM : TVNP_GameEventsHandler::MESSAGE_CHAT_ALL);
	return true;
}

// Unlike chat in PlayerReceiveChat, the layout is not fixed in the code: it is the text found
// under "myPlayer.myFrom", filled with two arguments, the sender's display name first and the
// message second. A null message is filled in as an empty text.
bool PLP_Player::PlayerReceiveChatPrivate(const PLCO_PlayerInfo* aSender, const char16_t* aMessage)
{
	PrivArrive(31);
	PrivRecord(PLP_DemoEvent(31).Add(PrivSlotOf(aSender)).Add(aMessage));
	const std::u16string format = PLP_ChatManager::GetCurrentText("myPlayer.myFrom");
	PrivShowChatLine(PLP_ChatManager::Format(format, { GetDisplayName(PrivSlotOf(aSender)), aMessage ? aMessage : u"" }),
		TVNP_GameEventsHandler::MESSAGE_PRIVATE);
	return true;
}

bool PLP_Player::RequestStartingUnits()
{
	PrivArrive(32);
	PrivRecord(PLP_DemoEvent(32));
	return PrivRequestStartingUnits();
}

// The blink time and frequency go into the record only. The helper is told the unit and whether
// blinking is on, so changing either number has no effect on what it does.
bool PLP_Player::BlinkUnit(u16 aUnit, bool aBlinkOnOffFlag, f32 aBlinkTime, f32 aBlinkFreq)
{
	PrivArrive(33);
	PrivRecord(PLP_DemoEvent(33).Add(aUnit).Add(aBlinkOnOffFlag).Add(aBlinkTime).Add(aBlinkFreq));
	return PrivBlinkUnit(aUnit, aBlinkOnOffFlag);
}

bool PLP_Player::ResumeDispand(u16 aUnit)
{
	PrivArrive(34);
	PrivRecord(PLP_DemoEvent(34).Add(aUnit));
	return PrivResumeDispand(aUnit);
}

// The four unit projectile events meet in PrivUnitProjectile and are told apart by the PROJECTILE_
// value. After the shooter that helper takes a track factor, a target unit and a target position.
// A straight shot has none of these and passes 0.0f, 0 and a default vector, with aUnit last.
bool PLP_Player::ProjectileStraightCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit)
{
	PrivArrive(35);
	PrivRecord(PLP_DemoEvent(35).Add(anId).Position(aX, aY, aZ).Position(aVectorX, aVectorY, aVectorZ).Add(aShooter).Add(aUnit));
	return PrivUnitProjectile(PLP_EffectContainer::PROJECTILE_STRAIGHT, anId, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), aShooter, 0.0f, 0, QC_Vector3f(), aUnit);
}

// The record has the same fields in the same order as that of ProjectileStraightCreate. In a
// replay the number 36 alone tells a ballistic shot from a straight one, so the numbers of the two
// must not be mixed up.
bool PLP_Player::ProjectileBallisticCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit)
{
	PrivArrive(36);
	PrivRecord(PLP_DemoEvent(36).Add(anId).Position(aX, aY, aZ).Position(aVectorX, aVectorY, aVectorZ).Add(aShooter).Add(aUnit));
	return PrivUnitProjectile(PLP_EffectContainer::PROJECTILE_BALLISTIC, anId, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), aShooter, 0.0f, 0, QC_Vector3f(), aUnit);
}

// This shot homes on a unit: aTarget fills the target unit argument and the target position stays
// at its default. aUnit is a separate value. Both are 16-bit ids that stand side by side in the
// record, so swapping them would compile without complaint.
bool PLP_Player::ProjectileHomingUnitCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit)
{
	PrivArrive(37);
	PrivRecord(PLP_DemoEvent(37).Add(anId).Position(aX, aY, aZ).Position(aVectorX, aVectorY, aVectorZ).Add(aShooter).Add(aTrackFactor).Add(aTarget).Add(aUnit));
	return PrivUnitProjectile(PLP_EffectContainer::PROJECTILE_HOMING_UNIT, anId, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), aShooter, aTrackFactor, aTarget, QC_Vector3f(), aUnit);
}

// This shot homes on a place, the reverse of ProjectileHomingUnitCreate: the target unit is 0 and
// the goal is carried by the target position.
bool PLP_Player::ProjectileHomingTargetCreate(u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit)
{
	PrivArrive(38);
	PrivRecord(PLP_DemoEvent(38).Add(anId).Position(aX, aY, aZ).Position(aVectorX, aVectorY, aVectorZ).Add(aShooter).Add(aTrackFactor).Position(aTargetX, aTargetY, aTargetZ).Add(aUnit));
	return PrivUnitProjectile(PLP_EffectContainer::PROJECTILE_HOMING_POSITION, anId, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), aShooter, aTrackFactor, 0, QC_Vector3f(aTargetX, aTargetY, aTargetZ), aUnit);
}

// The support projectiles name a support thing instead of a shooter and a unit, and meet in
// PrivSupportProjectile. In these four events, 39 to 42, anUpgradeLevel is the last recorded field
// but is not handed to the helper.
bool PLP_Player::ProjectileStraightSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel)
{
	PrivArrive(39);
	PrivRecord(PLP_DemoEvent(39).Add(anId).Add(aSupportThing).Position(aX, aY, aZ).Position(aVectorX, aVectorY, aVectorZ).Add(anUpgradeLevel));
	return PrivSupportProjectile(PLP_EffectContainer::PROJECTILE_STRAIGHT, anId, aSupportThing, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), 0.0f, 0, QC_Vector3f());
}

bool PLP_Player::ProjectileBallisticSupportCreate(u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel)
{
	PrivArrive(40);
	PrivRecord(PLP_DemoEvent(40).Add(anId).Add(aSupportThing).Position(aX, aY, aZ).Position(aVectorX, aVectorY, aVectorZ).Add(anUpgradeLevel));
	return PrivSupportProjectile(PLP_EffectContainer::PROJECTILE_BALLISTIC, anId, aSupportThing, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), 0.0f, 0, QC_Vector3f());
}

bool PLP_Player::ProjectileHomingSupportCreate_Position(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u32 anUpgradeLevel)
{
	PrivArrive(41);
	PrivRecord(PLP_DemoEvent(41).Add(aProjectile).Add(aSupportThing).Position(aSourceX, aSourceY, aSourceZ).Position(aVectorX, aVectorY, aVectorZ).Add(aTrackFactor).Position(aTargetX, aTargetY, aTargetZ).Add(anUpgradeLevel));
	return PrivSupportProjectile(PLP_EffectContainer::PROJECTILE_HOMING_POSITION, aProjectile, aSupportThing, QC_Vector3f(aSourceX, aSourceY, aSourceZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), aTrackFactor, 0, QC_Vector3f(aTargetX, aTargetY, aTargetZ));
}

// Here aUnit is the target the projectile homes on. In ProjectileHomingUnitCreate the target is
// aTarget and aUnit is another value, so the two signatures cannot be read alike.
bool PLP_Player::ProjectileHomingSupportCreate_Unit(u32 aProjectile, s32 aSupportThing, f32 aSourceX, f32 aSourceY, f32 aSourceZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel)
{
	PrivArrive(42);
	PrivRecord(PLP_DemoEvent(42).Add(aProjectile).Add(aSupportThing).Position(aSourceX, aSourceY, aSourceZ).Position(aVectorX, aVectorY, aVectorZ).Add(aTrackFactor).Add(aUnit).Add(anUpgradeLevel));
	return PrivSupportProjectile(PLP_EffectContainer::PROJECTILE_HOMING_UNIT, aProjectile, aSupportThing, QC_Vector3f(aSourceX, aSourceY, aSourceZ), QC_Vector3f(aVectorX, aVectorY, aVectorZ), aTrackFactor, aUnit, QC_Vector3f());
}

bool PLP_Player::DestroyAllProjectiles()
{
	PrivArrive(43);
	PrivRecord(PLP_DemoEvent(43));
	return PrivDestroyAllProjectiles();
}

bool PLP_Player::CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, const char* aSoundSource, const char* aSplineFile, s32 anId)
{
	PrivArrive(44);
	PrivRecord(PLP_DemoEvent(44).Add(aModelFile).Position(aX, aY, aZ).Add(aTimeToLive).Position(aDirectionX, aDirectionY, aDirectionZ).Add(aSoundSource).Add(aSplineFile).Add(anId));
	return PrivCreateGenericModelFromScript(aModelFile, QC_Vector3f(aX, aY, aZ), aTimeToLive, QC_Vector3f(aDirectionX, aDirectionY, aDirectionZ), aSoundSource, aSplineFile, anId);
}

bool PLP_Player::DeleteGenericModel(s32 anId)
{
	PrivArrive(45);
	PrivRecord(PLP_DemoEvent(45).Add(anId));
	return PrivDeleteGenericModel(anId);
}

bool PLP_Player::AntiProjectile(u32 aProjectile)
{
	PrivArrive(46);
	PrivRecord(PLP_DemoEvent(46).Add(aProjectile));
	return PrivAntiProjectile(aProjectile);
}

bool PLP_Player::AddCommandPoint(s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool anIsCapturableFlag)
{
	PrivArrive(47);
	PrivRecord(PLP_DemoEvent(47).Add(aName).Add(aDefinition).Position(aX, aY, aZ).Add(aTeam).Add(anIsCapturableFlag));
	return PrivAddCommandPoint(aName, aDefinition, QC_Vector3f(aX, aY, aZ), aTeam, anIsCapturableFlag);
}

bool PLP_Player::AddPerimeterPoint(s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam)
{
	PrivArrive(48);
	PrivRecord(PLP_DemoEvent(48).Add(aName).Add(aParent).Position(aX, aY, aZ).Add(aRadius).Add(aTeam));
	return PrivAddPerimeterPoint(aName, aParent, QC_Vector3f(aX, aY, aZ), aRadius, aTeam);
}

bool PLP_Player::SetCommandPointCapturable(s32 aName, bool aCapturableFlag)
{
	PrivArrive(49);
	PrivRecord(PLP_DemoEvent(49).Add(aName).Add(aCapturableFlag));
	return PrivSetCommandPointCapturable(aName, aCapturableFlag);
}

bool PLP_Player::SetCommandPointOwner(s32 aName, s32 aTeam)
{
	PrivArrive(50);
	PrivRecord(PLP_DemoEvent(50).Add(aName).Add(aTeam));
	return PrivSetCommandPointOwner(aName, aTeam);
}

bool PLP_Player::SetPerimeterPointOwner(s32 aName, s32 aTeam)
{
	PrivArrive(51);
	PrivRecord(PLP_DemoEvent(51).Add(aName).Add(aTeam));
	return PrivSetPerimeterPointOwner(aName, aTeam);
}

bool PLP_Player::SetCommandPointActive(s32 aName, bool anActiveFlag)
{
	PrivArrive(52);
	PrivRecord(PLP_DemoEvent(52).Add(aName).Add(anActiveFlag));
	return PrivSetCommandPointActive(aName, anActiveFlag);
}

// Both lists of round times are replaced as a whole, and times from an earlier call are not kept.
// The two rounds are independent: one may be empty while the other has times.
bool PLP_Player::SetRoundInfo(u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times)
{
	PrivArrive(53);
	PrivRecord(PLP_DemoEvent(53).List(aRound1Count, someRound1Times).List(aRound2Count, someRound2Times));
	// A null pointer means no times, whatever the count says. With a valid pointer and a count of
	// 3 the range covers three values; with null and a count of 3 the offset becomes 0, both ends
	// are equal and the list ends up empty instead of being read through null.
	myCommandPoints.myRound1Times.assign(someRound1Times, someRound1Times + (someRound1Times ? aRound1Count : 0));
	myCommandPoints.myRound2Times.assign(someRound2Times, someRound2Times + (someRound2Times ? aRound2Count : 0));
	return true;
}

bool PLP_Player::AddCNMH_Zone(s32 aCommandPointName, s32 aCNMH_ZoneId, s32 aCNMH_Level)
{
	PrivArrive(54);
	PrivRecord(PLP_DemoEvent(54).Add(aCommandPointName).Add(aCNMH_ZoneId).Add(aCNMH_Level));
	return PrivAddCNMH_Zone(aCommandPointName, aCNMH_ZoneId, aCNMH_Level);
}

// The client side gets a CLIENT_ZONE_ kind, the zone index and one integer. The timer, arrival,
// delivery and abort events have nothing to put in that integer and pass 0. Their aDropIndex is
// kept in the record and goes no further.
bool PLP_Player::StartCNMH_Timer(s32 aZoneIndex, s32 aDropIndex)
{
	PrivArrive(55);
	PrivRecord(PLP_DemoEvent(55).Add(aZoneIndex).Add(aDropIndex));
	PrivClientFortificationEvent(CLIENT_ZONE_TIMER, aZoneIndex, 0);
	return true;
}

bool PLP_Player::StartCNMH_Arrival(s32 aZoneIndex, s32 aDropIndex)
{
	PrivArrive(56);
	PrivRecord(PLP_DemoEvent(56).Add(aZoneIndex).Add(aDropIndex));
	PrivClientFortificationEvent(CLIENT_ZONE_ARRIVAL, aZoneIndex, 0);
	return true;
}

bool PLP_Player::StartCNMH_Delivery(s32 aZoneIndex, s32 aDropIndex)
{
	PrivArrive(57);
	PrivRecord(PLP_DemoEvent(57).Add(aZoneIndex).Add(aDropIndex));
	PrivClientFortificationEvent(CLIENT_ZONE_DELIVERY, aZoneIndex, 0);
	return true;
}

bool PLP_Player::AbortCNMH(s32 aZoneIndex, s32 aDropIndex)
{
	PrivArrive(58);
	PrivRecord(PLP_DemoEvent(58).Add(aZoneIndex).Add(aDropIndex));
	PrivClientFortificationEvent(CLIENT_ZONE_ABORT, aZoneIndex, 0);
	return true;
}

bool PLP_Player::UpdateCNMH_BuildPercentage(s32 aZoneIndex, s8 aPercentage, bool aContributingFlag)
{
	PrivArrive(59);
	PrivRecord(PLP_DemoEvent(59).Add(aZoneIndex).Add(aPercentage).Add(aContributingFlag));
	// Two values are packed into the one integer: the percentage in the low eight bits and the
	// contributing flag in bit 8. So 75 with the flag gives 75 + 256 = 331, and without it 75. The
	// cast through u8 keeps a negative percentage out of the flag: -1 becomes 255, where a
	// sign-extended -1 would set bit 8 too.
	PrivClientFortificationEvent(CLIENT_ZONE_PERCENTAGE, aZoneIndex, (s32(u8(aPercentage))) | (aContributingFlag ? 0x100 : 0));
	return true;
}

// The point goes through its own helper because PrivClientFortificationEvent, used by the other
// zone events, has room for a zone and one integer but not for a position.
bool PLP_Player::AddOffensiveFortificationPoint(f32 aX, f32 aY, f32 aZ, s32 anId, s32 anOffensiveId)
{
	PrivArrive(60);
	PrivRecord(PLP_DemoEvent(60).Position(aX, aY, aZ).Add(anId).Add(anOffensiveId));
	PrivClientAddOffensiveFortification(QC_Vector3f(aX, aY, aZ), anId, anOffensiveId);
	return true;
}

// The player's slot travels in the integer that UpdateCNMH_BuildPercentage uses for its packed
// value. What the integer means therefore depends on the CLIENT_ZONE_ kind passed with it.
bool PLP_Player::OffensiveFortificationSetOwner(s32 aZoneIndex, u8 aPlayer)
{
	PrivArrive(61);
	PrivRecord(PLP_DemoEvent(61).Add(aZoneIndex).Add(aPlayer));
	PrivClientFortificationEvent(CLIENT_ZONE_OWNER, aZoneIndex, aPlayer);
	return true;
}

// This event is counted and has no other effect. The time is ignored, nothing is recorded and the
// answer is true.
bool PLP_Player::PlayerChooseRole(f32 aTime)
{
	(void)aTime;
	PrivArrive(62);
	return true;
}

bool PLP_Player::PlayerSetRole(u8 aSlot, s32 aRoleId)
{
	PrivArrive(63);
	PrivRecord(PLP_DemoEvent(63).Add(aSlot).Add(aRoleId));
	return PrivPlayerSetRole(aSlot, aRoleId);
}

// Unlike PlayerSetRole, this role event is not recorded, so a replay holds the roles that players
// took but not this flag.
bool PLP_Player::PlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag)
{
	PrivArrive(64);
	return PrivPlayerSetESLFreeRole(aSlot, aFreeRoleFlag);
}

// The numbers jump from 64 to 68 here, and from 69 to 71 further down. A recorded event is known
// by its number, so the gaps must stay: closing them up would give later events the numbers of
// others.
bool PLP_Player::PropDamaged(s32 aName, s32 aState, bool aCreateDeathEffectFlag)
{
	PrivArrive(68);
	PrivRecord(PLP_DemoEvent(68).Add(aName).Add(aState).Add(aCreateDeathEffectFlag));
	// Without a prop container the damage is recorded and then dropped. The answer is true in both
	// cases.
	if (myProps)
		myProps->OnPropDamaged(aName, aState, aCreateDeathEffectFlag);
	return true;
}

// The cast to void discards what the container answers, so the caller gets true even if the
// container did not accept the damage. The same holds when there is no container.
bool PLP_Player::RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aCreateDeathEffectFlag)
{
	PrivArrive(69);
	PrivRecord(PLP_DemoEvent(69).Add(aName).Add(aState).Add(aHealth).Add(aFaction).Add(aCreateDeathEffectFlag));
	if (myProps)
		(void)myProps->OnRepairablePropDamaged(aName, aState, aHealth, aFaction, aCreateDeathEffectFlag);
	return true;
}

// A new deployable is entered in two places: myObjects, which is the grid, and myDeployables,
// where DeployableDamaged later looks it up by its id. They have to be filled together, since the
// removal there undoes both. An event that makes no deployable is still recorded and still answers
// true.
bool PLP_Player::DeployableCreate(s32 aName, u8 aPlayer, s32 aTypeName, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aHealth)
{
	PrivArrive(71);
	PrivRecord(PLP_DemoEvent(71).Add(aName).Add(aPlayer).Add(aTypeName).Position(aX, aY, aZ).Add(aHeading).Add(aHealth));
	// The type is the place in the deployable type list; an unknown one or
	// a model that cannot be made leaves nothing in the grid.
	const TVNO_DeployableType* type = aTypeName >= 0 && aTypeName < myDeployableTypes.Count() ? myDeployableTypes[aTypeName] : nullptr;
	// aTypeName is signed, so both ends were tested above: with 12 types, 0 to 11 pick an entry,
	// while -1 and 12 give null. Create takes the type by dereferencing the pointer, so it may
	// only be called when a type was found.
	TVNP_Deployable* deployable = type ? TVNP_Deployable::Create(QC_Vector3f(aX, aY, aZ), aName, *type, aHeading, aPlayer, nullptr) : nullptr;
	if (deployable)
	{
		// The health is set before the deployable enters the grid, so code that finds it there
		// sees the game's value and not the one it was created with.
		deployable->SetHealth(aHealth);
		myObjects->Add(deployable);
		myDeployables.push_back(deployable);
	}
	return true;
}

// The deployable is found by a linear search for its id, and the first match is taken. An unknown
// id is not an error: DeployableCreate may have made nothing for that name, and the damage is then
// recorded and answered with true.
bool PLP_Player::DeployableDamaged(s32 aName, s32 aHealth)
{
	PrivArrive(72);
	PrivRecord(PLP_DemoEvent(72).Add(aName).Add(aHealth));
	const auto found = std::find_if(myDeployables.begin(), myDeployables.end(),
		[aName](const TVNP_Deployable* aDeployable) { return aDeployable->GetId() == aName; });
	if (found == myDeployables.end())
		return true;
	// The pointer is copied out of the list first. The erase further down makes the iterator
	// unusable, but the object is still needed after it for the delete.
	TVNP_Deployable* deployable = *found;
	deployable->SetHealth(aHealth);
	// The game removes a deployable without health and tells it so: it
	// leaves the grid and the world with it.
	if (aHealth <= 0)
	{
		// The grid and the list both let go of the deployable before it is deleted, so neither
		// keeps a pointer to freed memory. A health of 0 or -5 leads here, while a health of 1
		// only updates the value.
		myObjects->Remove(deployable);
		myDeployables.erase(found);
		delete deployable;
	}
	return true;
}

// aStrength is recorded but not passed on; the helper works with the radius, the force and the
// forest radius. The same holds for SpawnExplosionWithCrater, which adds the index of the crater's
// hit effect.
bool PLP_Player::SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius)
{
	PrivArrive(73);
	PrivRecord(PLP_DemoEvent(73).Position(aX, aY, aZ).Add(aRadius).Add(aStrength).Add(anExplosionForce).Add(aForestDestroyRadius));
	return PrivSpawnExplosion(QC_Vector3f(aX, aY, aZ), aRadius, anExplosionForce, aForestDestroyRadius);
}

bool PLP_Player::SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 anExplosionForce, f32 aForestDestroyRadius, u16 aCraterHitEffectIndex)
{
	PrivArrive(74);
	PrivRecord(PLP_DemoEvent(74).Position(aX, aY, aZ).Add(aRadius).Add(aStrength).Add(anExplosionForce).Add(aForestDestroyRadius).Add(aCraterHitEffectIndex));
	return PrivSpawnExplosionWithCrater(QC_Vector3f(aX, aY, aZ), aRadius, anExplosionForce, aForestDestroyRadius, aCraterHitEffectIndex);
}

// aNumShooters is recorded but PrivUnitCreate does not receive it; the other arguments go on in
// the order of the declaration. Several neighbouring parameters share a type, so a swap in the
// record or in the call would compile unnoticed. A new field has to be added to the declaration,
// the record and the call in the same place.
bool PLP_Player::UnitCreate(u32 aPersistenceKey, u8 aPlayer, s32 aTeam, u16 aUnit, s32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, s32 aCurrentHealth, s32 aCurrentFireBehaviour, f32 aCurrentExperience, u8 aNumShooters, s32 aSquadId, s32 aFortificationId, u8 aDirectFirePlayerSlot, bool anIsReplacementUnitFlag, s32 aSpawnSource)
{
	PrivArrive(75);
	PrivRecord(PLP_DemoEvent(75).Add(aPersistenceKey).Add(aPlayer).Add(aTeam).Add(aUnit).Add(aType).Position(aX, aY, aZ).Add(aHeading).Add(aCurrentHealth).Add(aCurrentFireBehaviour).Add(aCurrentExperience).Add(aNumShooters).Add(aSquadId).Add(aFortificationId).Add(aDirectFirePlayerSlot).Add(anIsReplacementUnitFlag).Add(aSpawnSource));
	return PrivUnitCreate(aPersistenceKey, aPlayer, aTeam, aUnit, aType, aX, aY, aZ, aHeading, aCurrentHealth, aCurrentFireBehaviour, aCurrentExperience, aSquadId, aFortificationId, aDirectFirePlayerSlot, anIsReplacementUnitFlag, aSpawnSource);
}

bool PLP_Player::UnitRemove(u16 aUnit, bool anIsToBeReplacedBySpecialistFlag)
{
	PrivArrive(76);
	PrivRecord(PLP_DemoEvent(76).Add(aUnit).Add(anIsToBeReplacedBySpecialistFlag));
	return PrivUnitRemove(aUnit, anIsToBeReplacedBySpecialistFlag);
}

// The arguments are gathered in a DestroyRecord, so the destruction goes on as a single value
// instead of a long argument list. The hit direction is stored as x, y and z at the indexes 0, 1
// and 2.
bool PLP_Player::UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY, f32 aHitDirectionZ, f32 anExplosionForce)
{
	PrivArrive(77);
	PrivRecord(PLP_DemoEvent(77).Add(aUnit).Add(aKiller).Add(aKillerExperience).Position(aHitDirectionX, aHitDirectionY, aHitDirectionZ).Add(anExplosionForce));
	DestroyRecord record;
	record.myUnit = aUnit;
	record.myKiller = aKiller;
	record.myKillerExperience = aKillerExperience;
	record.myHitDirection[0] = aHitDirectionX;
	record.myHitDirection[1] = aHitDirectionY;
	record.myHitDirection[2] = aHitDirectionZ;
	record.myExplosionForce = anExplosionForce;
	return PrivUnitDestroy(record);
}

// This event is counted only. The frames themselves come through UnitFrame, and nothing is
// prepared for them here.
bool PLP_Player::StartUnitFrames()
{
	PrivArrive(78);
	return true;
}

// The helper gets the position, the packed heading, the look pitch, the roll and the aim records.
// The packed speed, the state flags, the target unit and the look heading are used for the record
// alone, so in a single-player game they have no effect here.
bool PLP_Player::UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
	f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords)
{
	PrivArrive(79);
	// A single-player replay holds no unit frames.
	if (myMultiplayerFlag)
		PrivRecord(PLP_DemoEvent(79).Add(aUnit).Position(aX, aY, aZ).Add(aPackedHeading).Add(aPackedSpeed).Add(aStateFlags).Add(aTargetUnit)
				.Add(aLookHeading).Add(aLookPitch).Add(aRoll).List(aShooterCount, someAimRecords));
	return PrivUnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aLookPitch, aRoll, aShooterCount, someAimRecords);
}

bool PLP_Player::UnitHealth(u16 aUnit, s32 aHealth, u8 aDirection)
{
	PrivArrive(80);
	PrivRecord(PLP_DemoEvent(80).Add(aUnit).Add(aHealth).Add(aDirection));
	return PrivUnitHealth(aUnit, aHealth, aDirection);
}

bool PLP_Player::UnitSetOwner(u16 aUnit, u8 aPlayer)
{
	PrivArrive(81);
	PrivRecord(PLP_DemoEvent(81).Add(aUnit).Add(aPlayer));
	return PrivUnitSetOwner(aUnit, aPlayer);
}

bool PLP_Player::UnitSetTeam(u16 aUnit, s32 aTeam)
{
	PrivArrive(82);
	PrivRecord(PLP_DemoEvent(82).Add(aUnit).Add(aTeam));
	return PrivUnitSetTeam(aUnit, aTeam);
}

// This event is counted only: both arguments are ignored and the answer is true, so the view keeps
// no note of whether the unit may move.
bool PLP_Player::UnitSetImmovable(u16 aUnit, bool anImmovableFlag)
{
	(void)anImmovableFlag;
	(void)aUnit;
	PrivArrive(83);
	return true;
}

bool PLP_Player::SetState_Unit(u16 aUnit, s32 aStateName, f32 aTransitionTime)
{
	PrivArrive(84);
	PrivRecord(PLP_DemoEvent(84).Add(aUnit).Add(aStateName).Add(aTransitionTime));
	return PrivSetStateUnit(aUnit, aStateName, aTransitionTime);
}

bool PLP_Player::AddToPlayerList(u32 aValue)
{
	PrivArrive(85);
	return PLCO_IPlayer::AddToPlayerList(aValue);
}

bool PLP_Player::RemoveFromPlayerList(u32 aValue)
{
	PrivArrive(86);
	return PLCO_IPlayer::RemoveFromPlayerList(aValue);
}

// The goal is recorded with the two-argument form of Position because the event has no height.
// Code that reads event 87 back must expect x and z, where an event such as MoverIsMoving holds x,
// y and z.
bool PLP_Player::DivizizarLongMove(u16 aMover, f32 aX, f32 aZ)
{
	PrivArrive(87);
	PrivRecord(PLP_DemoEvent(87).Add(aMover).Position(aX, aZ));
	return PrivDivizizarLongMove(aMover, aX, aZ);
}

// The upgrade level is recorded but not passed on, so the handling of a taunt depends on the two
// players and the tactical aid id only.
bool PLP_Player::SendTATaunt(u8 aPlayerFrom, u8 aPlayerTaunted, u32 aTAId, u32 aSupportUpgradeLevel)
{
	PrivArrive(88);
	PrivRecord(PLP_DemoEvent(88).Add(aPlayerFrom).Add(aPlayerTaunted).Add(aTAId).Add(aSupportUpgradeLevel));
	return PrivSendTATaunt(aPlayerFrom, aPlayerTaunted, aTAId);
}

// Turning direct control on concerns a player, so the interface is told the slot; turning it off
// concerns the unit, so it is told the unit. GetCurrent() may give null, and then only the
// player's own handling runs. The three direct control events, 89 to 91, are not recorded.
bool PLP_Player::SetDirectControlMode(u8 aSlot, u16 aUnit, bool anOnFlag)
{
	PrivArrive(89);
	// The in-world interface hears the game's answer first.
	if (PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent())
	{
		if (anOnFlag)
			tangible->OnDirectControlConfirmed(aSlot);
		else
			tangible->OnUnitLeftDirectFire(aUnit);
	}
	return PrivSetDirectControlMode(aSlot, aUnit, anOnFlag);
}

// The interface hears the same as when SetDirectControlMode turns the mode off, but
// PrivSetDirectControlMode is not called here.
bool PLP_Player::DirectControlReset(u16 aUnit)
{
	PrivArrive(90);
	if (PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent())
		tangible->OnUnitLeftDirectFire(aUnit);
	return true;
}

bool PLP_Player::DirectControlSwitched(u8 aSlot, u16 aUnit)
{
	PrivArrive(91);
	// The group's lead unit passes to the switching player.
	PrivAssignUnit(aUnit, aSlot);
	// The interface is told after the unit has been assigned, so what it does in answer to the
	// switch can count on the new owner.
	if (PLP_TangibleUI* tangible = PLP_TangibleUI::GetCurrent())
		tangible->OnDirectFireUnitSwitched(aUnit, aSlot);
	return true;
}

// This operation fills slot 92 so that the ones after it keep their places in the interface. It is
// counted and its argument is ignored.
bool PLP_Player::Reserved92(u16 aUnit)
{
	(void)aUnit;
	PrivArrive(92);
	return true;
}

bool PLP_Player::AddLOSArea(s32 anAreaId, s32 aTeam, f32 aX, f32 aZ, f32 aRadius, f32 aTargetX, f32 aTargetZ, f32 aTargetRadius, s32 aKind, f32 aTimeToDie)
{
	(void)aTimeToDie;
	(void)aKind;
	(void)aTargetRadius;
	(void)aTargetZ;
	(void)aTargetX;
	(void)aRadius;
	(void)aZ;
	(void)aX;
	(void)aTeam;
	(void)anAreaId;
	PrivArrive(93);
	// The area is built by position, so these values must stay in the order of the members of
	// LOSArea. Many of them are floats, and a reordered member would take the wrong value without
	// an error. Both places are pairs of x and z, with no height, and the closing 0.0f fills a
	// member for which the event brings no value.
	return PrivAddLOSArea(LOSArea{ anAreaId, aTeam, { aX, aZ }, aRadius, { aTargetX, aTargetZ }, aTargetRadius, aKind, aTimeToDie, 0.0f });
}

// The area is named by its id, as given in AddLOSArea. Neither of the two events is recorded, so a
// replay does not bring these areas back.
bool PLP_Player::SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeToDie)
{
	(void)aTimeToDie;
	(void)anAreaId;
	PrivArrive(94);
	return PrivSetLOSAreaTimeToDie(anAreaId, aTimeToDie);
}

bool PLP_Player::ClearOrderQueue(u16 aUnit)
{
	PrivArrive(95);
	PrivRecord(PLP_DemoEvent(95).Add(aUnit));
	return PrivClearOrderQueue(aUnit);
}

// The heading goes into the record but not to the helper, which works from the position and the
// queue flag.
bool PLP_Player::MoverIsMoving(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceVisibleQueueFlag)
{
	PrivArrive(96);
	PrivRecord(PLP_DemoEvent(96).Add(aMover).Position(aX, aY, aZ).Add(aHeading).Add(anAdvanceVisibleQueueFlag));
	return PrivMoverIsMoving(aMover, aX, aY, aZ, anAdvanceVisibleQueueFlag);
}

bool PLP_Player::MoverCantMove(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading)
{
	PrivArrive(97);
	PrivRecord(PLP_DemoEvent(97).Add(aMover).Position(aX, aY, aZ).Add(aHeading));
	// The order of the two calls matters: && stops at the first false, so error feedback is given
	// only for a mover that passes PrivUnitCheck. The answer is true only if both calls succeed.
	return PrivUnitCheck(aMover) && PrivErrorFeedback(aMover);
}

bool PLP_Player::MoverIsFollowing(u16 aMover, u16 aUnit)
{
	PrivArrive(98);
	PrivRecord(PLP_DemoEvent(98).Add(aMover).Add(aUnit));
	return PrivMoverIsFollowing(aMover, aUnit);
}

// A refused follow order gives no error feedback, unlike MoverCantMove. The answer says only
// whether the mover passes the unit check.
bool PLP_Player::MoverCantFollow(u16 aMover, u16 aUnit)
{
	PrivArrive(99);
	PrivRecord(PLP_DemoEvent(99).Add(aMover).Add(aUnit));
	return PrivUnitCheck(aMover);
}

bool PLP_Player::MoverHalted(u16 aMover)
{
	PrivArrive(100);
	PrivRecord(PLP_DemoEvent(100).Add(aMover));
	return PrivMoverHalted(aMover);
}

bool PLP_Player::UnitStopped(u16 aUnit)
{
	PrivArrive(101);
	PrivRecord(PLP_DemoEvent(101).Add(aUnit));
	return PrivUnitStopped(aUnit);
}

bool PLP_Player::UnitCantStop(u16 aUnit)
{
	PrivArrive(102);
	PrivRecord(PLP_DemoEvent(102).Add(aUnit));
	return PrivUnitCheck(aUnit);
}

// The heading and the speed are kept in the record only; the queued point that the helper receives
// is the bare position.
bool PLP_Player::MoverQueued(u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed)
{
	PrivArrive(103);
	PrivRecord(PLP_DemoEvent(103).Add(aMover).Position(aX, aY, aZ).Add(aHeading).Add(aSpeed));
	return PrivMoverQueued(aMover, aX, aY, aZ);
}

// The three attack events, for a list, a unit and a position, treat their targets alike: the
// targets go into the record, and the answer depends on the unit check of the shooter alone.
bool PLP_Player::ShooterIsAttacking_UnitList(u16 aShooter, u8 aCount, const u16* someTargets)
{
	PrivArrive(104);
	PrivRecord(PLP_DemoEvent(104).Add(aShooter).List(aCount, someTargets));
	return PrivUnitCheck(aShooter);
}

bool PLP_Player::ShooterIsAttacking_Unit(u16 aShooter, u16 aTargetUnit)
{
	PrivArrive(105);
	PrivRecord(PLP_DemoEvent(105).Add(aShooter).Add(aTargetUnit));
	return PrivUnitCheck(aShooter);
}

bool PLP_Player::ShooterIsAttacking_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(106);
	PrivRecord(PLP_DemoEvent(106).Add(aShooter).Position(aX, aY, aZ));
	return PrivUnitCheck(aShooter);
}

// The refused attacks are not handled alike. A refusal for a list or a position is recorded and
// answered with true, while ShooterCantAttack_Unit asks for error feedback on the shooter and
// returns its answer.
bool PLP_Player::ShooterCantAttack_UnitList(u16 aShooter, u8 aCount, const u16* someTargets)
{
	PrivArrive(107);
	PrivRecord(PLP_DemoEvent(107).Add(aShooter).List(aCount, someTargets));
	return true;
}

bool PLP_Player::ShooterCantAttack_Unit(u16 aShooter, u16 aTargetUnit)
{
	PrivArrive(108);
	PrivRecord(PLP_DemoEvent(108).Add(aShooter).Add(aTargetUnit));
	return PrivErrorFeedback(aShooter);
}

bool PLP_Player::ShooterCantAttack_Pos(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(109);
	PrivRecord(PLP_DemoEvent(109).Add(aShooter).Position(aX, aY, aZ));
	return true;
}

bool PLP_Player::ShooterAcquiredTarget(u16 aShooter, u16 aTargetUnit)
{
	PrivArrive(110);
	PrivRecord(PLP_DemoEvent(110).Add(aShooter).Add(aTargetUnit));
	return PrivShooterAcquiredTarget(aShooter, aTargetUnit);
}

bool PLP_Player::SwitchShooter(u16 aUnit, u8 aShooterNumber)
{
	PrivArrive(111);
	PrivRecord(PLP_DemoEvent(111).Add(aUnit).Add(aShooterNumber));
	return PrivSwitchShooter(aUnit, aShooterNumber);
}

bool PLP_Player::ShooterQueuedAttack(u16 aShooter, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(112);
	PrivRecord(PLP_DemoEvent(112).Add(aShooter).Position(aX, aY, aZ));
	return PrivShooterQueuedAttack(aShooter, aX, aY, aZ);
}

bool PLP_Player::SpawnerSetPayload(u16 aSpawner)
{
	PrivArrive(113);
	PrivRecord(PLP_DemoEvent(113).Add(aSpawner));
	return true;
}

// A refused payload sets mySpawnerAvailableFlag, so the spawner counts as available again.
// SpawnerSetPayload, for an accepted one, leaves that flag as it is.
bool PLP_Player::SpawnerCantSetPayload(u16 aSpawner)
{
	PrivArrive(114);
	PrivRecord(PLP_DemoEvent(114).Add(aSpawner));
	mySpawnerAvailableFlag = true;
	return true;
}

bool PLP_Player::ContainerWillLoad(u16 aContainer, u16 aSquadId, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(115);
	PrivRecord(PLP_DemoEvent(115).Add(aContainer).Add(aSquadId).Position(aX, aY, aZ));
	return PrivContainerWillLoad(aContainer, aSquadId, aX, aY, aZ);
}

// The unit check is made on the unit that could not board. ContainerCantUnload and
// ContainerCantUnloadAll check the container instead, so the ids must not be swapped when one of
// these is copied from another.
bool PLP_Player::ContainerCantLoad(u16 aContainer, u16 aContainable)
{
	PrivArrive(116);
	PrivRecord(PLP_DemoEvent(116).Add(aContainer).Add(aContainable));
	return PrivUnitCheck(aContainable);
}

bool PLP_Player::ContainerCantUnload(u16 aContainer, u16 aContainable)
{
	PrivArrive(117);
	PrivRecord(PLP_DemoEvent(117).Add(aContainer).Add(aContainable));
	return PrivUnitCheck(aContainer);
}

bool PLP_Player::ContainerCantUnloadAll(u16 aContainer)
{
	PrivArrive(118);
	PrivRecord(PLP_DemoEvent(118).Add(aContainer));
	return PrivUnitCheck(aContainer);
}

bool PLP_Player::UnitWillLoadQueued(u16 aUnit, u16 aContainer)
{
	PrivArrive(119);
	PrivRecord(PLP_DemoEvent(119).Add(aUnit).Add(aContainer));
	return PrivUnitCheck(aContainer);
}

bool PLP_Player::ContainerWillUnloadAllQueued(u16 aContainer)
{
	PrivArrive(120);
	PrivRecord(PLP_DemoEvent(120).Add(aContainer));
	return PrivUnitCheck(aContainer);
}

bool PLP_Player::ResidentWillEnterBuilding(u16 aResident, s32 aBuilding, f32 anEnterX, f32 anEnterY, f32 anEnterZ)
{
	PrivArrive(121);
	PrivRecord(PLP_DemoEvent(121).Add(aResident).Add(aBuilding).Position(anEnterX, anEnterY, anEnterZ));
	return PrivResidentWillEnterBuilding(aResident, anEnterX, anEnterY, anEnterZ);
}

bool PLP_Player::ResidentCantEnterBuilding(u16 aResident, s32 aBuilding)
{
	PrivArrive(122);
	PrivRecord(PLP_DemoEvent(122).Add(aResident).Add(aBuilding));
	return PrivUnitCheck(aResident);
}

bool PLP_Player::ResidentWillEnterBuildingQueued(u16 aResident, s32 aBuilding)
{
	PrivArrive(123);
	PrivRecord(PLP_DemoEvent(123).Add(aResident).Add(aBuilding));
	return PrivUnitCheck(aResident);
}

bool PLP_Player::BlowerBlew(u16 aBlower)
{
	PrivArrive(124);
	PrivRecord(PLP_DemoEvent(124).Add(aBlower));
	return true;
}

bool PLP_Player::RepairerWillRepair(u16 aRepairer, u16 aUnitToRepair)
{
	PrivArrive(125);
	PrivRecord(PLP_DemoEvent(125).Add(aRepairer).Add(aUnitToRepair));
	return true;
}

bool PLP_Player::RepairerWillRepairQueued(u16 aRepairer, u16 aUnitToRepair)
{
	PrivArrive(126);
	PrivRecord(PLP_DemoEvent(126).Add(aRepairer).Add(aUnitToRepair));
	return PrivUnitCheck(aRepairer);
}

// This refusal goes straight to the error feedback, as ShooterCantAttack_Unit does, without the
// unit check that MoverCantMove makes first.
bool PLP_Player::RepairerCantRepair(u16 aRepairer, u16 aUnitToRepair)
{
	PrivArrive(127);
	PrivRecord(PLP_DemoEvent(127).Add(aRepairer).Add(aUnitToRepair));
	return PrivErrorFeedback(aRepairer);
}

// The six bridge layer events, 128 to 133, are not recorded, so a replay holds none of them. The
// two refusals and the queued order answer with the unit check alone; the other three have helpers
// of their own.
bool PLP_Player::BridgeLayerWillLayBridge(u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(128);
	return PrivBridgeLayerWillLayBridge(aUnit, aHeading, aX, aY, aZ);
}

bool PLP_Player::BridgeLayerCantLayBridge(u16 aUnit)
{
	PrivArrive(129);
	return PrivUnitCheck(aUnit);
}

bool PLP_Player::BridgeLayerQueued(u16 aUnit)
{
	PrivArrive(130);
	return PrivUnitCheck(aUnit);
}

bool PLP_Player::BridgeLayerWillRemoveBridge(u16 aUnit)
{
	PrivArrive(131);
	return PrivBridgeLayerWillRemoveBridge(aUnit);
}

bool PLP_Player::BridgeLayerCantRemoveBridge(u16 aUnit)
{
	PrivArrive(132);
	return PrivUnitCheck(aUnit);
}

bool PLP_Player::BridgeLayerIsBridge(u16 aUnit)
{
	PrivArrive(133);
	return PrivBridgeLayerIsBridge(aUnit);
}

bool PLP_Player::UnitSetFireBehaviour(u16 aUnit, s32 aFireBehaviour)
{
	PrivArrive(134);
	PrivRecord(PLP_DemoEvent(134).Add(aUnit).Add(aFireBehaviour));
	return PrivUnitSetFireBehaviour(aUnit, aFireBehaviour);
}

// The speed modifier is applied but not recorded, unlike the fire behaviour set by
// UnitSetFireBehaviour.
bool PLP_Player::UnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier)
{
	PrivArrive(135);
	return PrivUnitSetMaxSpeedModifier(aUnit, aModifier);
}

// The position serves the record only. The voice and the screen are independent of each other: the
// voice depends on the flag, and the screen is told whenever there is one.
bool PLP_Player::SupportThingUsed(u32 anId, f32 aX, f32 aY, f32 aZ, bool aFlag)
{
	PrivArrive(136);
	PrivRecord(PLP_DemoEvent(136).Add(anId).Position(aX, aY, aZ));
	// The flag (not recorded) asks for the weapon's voice.
	if (aFlag)
		PrivSupportThingUsedVoice(anId);
	if (myTacticalAidScreen)
		myTacticalAidScreen->OnSupportThingUsed(anId);
	return true;
}

bool PLP_Player::SupportThingReady(u32 anId)
{
	PrivArrive(137);
	PrivRecord(PLP_DemoEvent(137).Add(anId));
	if (myTacticalAidScreen)
		myTacticalAidScreen->SetReady(anId);
	return true;
}

// The points are set before the screen hears that the support thing was not used, so
// OnSupportThingNotUsed runs with the player's current honors already on the screen. Without a
// screen the event is only recorded.
bool PLP_Player::SupportThingNotUsed(u32 anId)
{
	PrivArrive(138);
	PrivRecord(PLP_DemoEvent(138).Add(anId));
	if (myTacticalAidScreen)
	{
		myTacticalAidScreen->SetPoints(GetHonors());
		myTacticalAidScreen->OnSupportThingNotUsed(anId);
	}
	return true;
}

// Recording this event as well would put the same spawn into a replay twice, once as 139 and again
// as 142 and 140. One call therefore counts three arrivals, or two when aNoFeedbackFlag leaves out
// the feedback. The 0.0f passed as the time since creation marks a thing that has just been made.
bool PLP_Player::SupportThingSpawned(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, bool aNoFeedbackFlag)
{
	PrivArrive(139);
	// Recorded through the two operations it calls.
	if (!aNoFeedbackFlag)
		(void)SupportThingFeedback(anId, aTeam);
	(void)SupportThingSpawnedDelayed(anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY, aDirectionZ, 0.0f);
	return true;
}

// The record holds the team before the upgrade level, although the parameters have them the other
// way round. Both are 32 bits wide, so code that reads event 140 in parameter order would swap
// them without noticing. SupportThingMarker records them in the same order. The upgrade level is
// not passed to the helper.
bool PLP_Player::SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation)
{
	PrivArrive(140);
	PrivRecord(PLP_DemoEvent(140).Add(anId).Position(aX, aY, aZ).Add(aTeam).Add(anUpgradeLevel).Position(aDirectionX, aDirectionY, aDirectionZ).Add(aTimeSinceCreation));
	return PrivSupportThingSpawnedDelayed(anId, QC_Vector3f(aX, aY, aZ), aTeam, QC_Vector3f(aDirectionX, aDirectionY, aDirectionZ), aTimeSinceCreation);
}

bool PLP_Player::DeleteSupportMarkerByName(u32 aName)
{
	PrivArrive(141);
	return PrivDeleteSupportMarkerByName(aName);
}

bool PLP_Player::SupportThingFeedback(u32 anId, s32 aTeam)
{
	PrivArrive(142);
	PrivRecord(PLP_DemoEvent(142).Add(anId).Add(aTeam));
	PrivSupportThingFeedback(anId, aTeam);
	return true;
}

// Two ids are in play here: anEventId stands for this one marker, and is what
// SupportThingMarkerStopped names later, while anId names the support thing. Both are u32 and lie
// next to each other in the record, so their order must be kept.
bool PLP_Player::SupportThingMarker(u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime)
{
	PrivArrive(143);
	PrivRecord(PLP_DemoEvent(143).Add(anEventId).Add(anId).Position(aX, aY, aZ).Add(aTeam).Add(anUpgradeLevel).Position(aDirectionX, aDirectionY, aDirectionZ).Add(aTime));
	return PrivSupportThingMarker(anEventId, anId, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aDirectionX, aDirectionY, aDirectionZ), aTime, aTeam);
}

bool PLP_Player::SupportThingMarkerStopped(u32 anEventId)
{
	PrivArrive(144);
	PrivRecord(PLP_DemoEvent(144).Add(anEventId));
	return PrivSupportThingMarkerStopped(anEventId);
}

bool PLP_Player::SupportMarkerSuccess(u32 anEventId, u32 anId)
{
	PrivArrive(145);
	// The game names the weapon by its id and the result by its kind.
	PrivSupportResultVoice(anEventId, anId);
	return true;
}

bool PLP_Player::SupportThingReadyTime(u32 anId, f32 aTime)
{
	PrivArrive(146);
	if (myTacticalAidScreen)
		(void)myTacticalAidScreen->SetReadyTime(anId, aTime);
	return true;
}

bool PLP_Player::ResupplyBegin(u8 aPlayerId, u16 aSquadId, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(147);
	PrivRecord(PLP_DemoEvent(147).Add(aPlayerId).Add(aSquadId).Position(aX, aY, aZ));
	return PrivResupplyBegin(aPlayerId, aSquadId, QC_Vector3f(aX, aY, aZ));
}

// This event is counted only. The end of a resupply comes through ResupplyCanceled or
// ResupplyFinished, and nothing is changed here.
bool PLP_Player::ResupplyReady(u16 aSquadId)
{
	(void)aSquadId;
	PrivArrive(148);
	return true;
}

// A cancelled and a finished resupply end through the same helper, and its flag tells them apart:
// true here and false in ResupplyFinished. The player's id goes into the record only, since the
// helper is given just the squad.
bool PLP_Player::ResupplyCanceled(u8 aPlayerId, u16 aSquadId)
{
	PrivArrive(149);
	PrivRecord(PLP_DemoEvent(149).Add(aPlayerId).Add(aSquadId));
	return PrivResupplyEnd(aSquadId, true);
}

bool PLP_Player::ResupplyFinished(u16 aSquadId)
{
	PrivArrive(150);
	PrivRecord(PLP_DemoEvent(150).Add(aSquadId));
	return PrivResupplyEnd(aSquadId, false);
}

bool PLP_Player::MapSignal(u8 aPlayer, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(151);
	PrivRecord(PLP_DemoEvent(151).Add(aPlayer).Position(aX, aY, aZ));
	return PrivMapSignal(aPlayer, QC_Vector3f(aX, aY, aZ));
}

// Two separate things happen here: the sight multiplier is updated, and then the environment is
// asked to fade. The multiplier comes first so that it is set even when there is no environment
// and the method returns early. A null or empty name is recorded and then changes neither.
bool PLP_Player::SetWeatherEffect(const char* aWeatherType)
{
	PrivArrive(152);
	PrivRecord(PLP_DemoEvent(152).Add(aWeatherType));
	// The environment fades to the weather of that name. The game-wide view
	// and weapon range factors of a weather are the simulation's (a host
	// without a view and a replay must not differ): the view leaves them,
	// but its fog of war takes the view range factor of a known weather for
	// its sight circles (1 when the weather gives none).
	if (!aWeatherType || !aWeatherType[0])
		return true;
	// Without a mission, or with a name the mission does not know, the multiplier stays at the
	// value of the previous weather. The environment is still asked to change in that case.
	if (const Ice* weather = myMission ? myMission->GetWeather(aWeatherType) : nullptr)
	{
		// The lookup is silent because a weather may leave this member out. A factor of 0.5 is
		// used as it is, while 0 or a negative value is replaced by 1, so a weather cannot shrink
		// the sight circles to nothing.
		const f32 factor = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myViewRangeFactor", weather);
		myWeatherSightMultiplier = factor > 0.0f ? factor : 1.0f;
	}
	PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (!environment)
	{
		QC_LOG("No PL3D_Environment! (%s)", aWeatherType ? aWeatherType : "");
		return true;
	}
	(void)environment->ChangeWeather(QC_HashString(aWeatherType ? aWeatherType : ""));
	return true;
}

bool PLP_Player::ShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument)
{
	PrivArrive(153);
	PrivRecord(PLP_DemoEvent(153).Add(aMessageCode).Add(anArgument).Add(anIsPopupFlag).Add(aTextArgument));
	return PrivShowSystemMessage(aMessageCode, anArgument, anIsPopupFlag, aTextArgument);
}

bool PLP_Player::ShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag)
{
	PrivArrive(154);
	PrivRecord(PLP_DemoEvent(154).Add(aHashedMessageBoxId).Add(aMsgId).Add(aUnitId).Position(aWorldX, aWorldY, aWorldZ).Add(aBlinkFlag));
	return PrivShowMessageBox(aHashedMessageBoxId, aMsgId, aUnitId, aWorldX, aWorldY, aWorldZ, aBlinkFlag);
}

bool PLP_Player::HideMessageBox(f32 aFadeTime)
{
	PrivArrive(155);
	PrivRecord(PLP_DemoEvent(155).Add(aFadeTime));
	return PrivHideMessageBox(aFadeTime);
}

bool PLP_Player::PurgeMessageBoxQueue()
{
	PrivArrive(156);
	PrivRecord(PLP_DemoEvent(156));
	return PrivPurgeMessageBoxQueue();
}

bool PLP_Player::ShowPlayerGiveTANotification(u8 aFromSlot, u8 aToSlot, u16 aNumTA)
{
	PrivArrive(157);
	PrivRecord(PLP_DemoEvent(157).Add(aFromSlot).Add(aToSlot).Add(aNumTA));
	return PrivShowGiveTANotification(aFromSlot, aToSlot, aNumTA);
}

// None of the events from here to ClientPythonCommand, 158 to 164, is recorded. Messages shown
// through ShowMessageBox are part of a replay; those shown through these operations are not.
bool PLP_Player::PlayerShowTimedMessageBox2(const char* aTextName, f32 aTime, s32 aValue)
{
	PrivArrive(158);
	return PrivPlayerShowTimedMessageBox2(aTextName, aTime, aValue);
}

bool PLP_Player::PlayerShowAutomaticMessageBox2(const char* aTextName, s32 aValue)
{
	PrivArrive(159);
	return PrivPlayerShowAutomaticMessageBox2(aTextName, aValue);
}

bool PLP_Player::PlayerShowButtonMessageBox2(const char* aTextName, s32 aValue)
{
	PrivArrive(160);
	return PrivPlayerShowButtonMessageBox2(aTextName, aValue);
}

bool PLP_Player::PlayerPurgeMessageQueue2()
{
	PrivArrive(161);
	return true;
}

bool PLP_Player::PlayerFlashWidget(const char* aWidgetName, f32 aTime, u32 aColour)
{
	(void)aColour;
	(void)aTime;
	(void)aWidgetName;
	PrivArrive(162);
	return true;
}

bool PLP_Player::PlayerSetWidgetStatus(const char* aWidgetName, s32 aStatus)
{
	PrivArrive(163);
	return PrivPlayerSetWidgetStatus(aWidgetName, aStatus);
}

bool PLP_Player::ClientPythonCommand(const char* aFunctionName, const char* anArguments)
{
	PrivArrive(164);
	return PrivClientPythonCommand(aFunctionName, anArguments);
}

bool PLP_Player::UpdateBalanceFactor(f32 aFactor)
{
	PrivArrive(165);
	PrivRecord(PLP_DemoEvent(165).Add(aFactor));
	myGameModeData.SetBalanceFactor(aFactor);
	return true;
}

bool PLP_Player::UpdateTickSpeed(s32 aTickSpeed)
{
	PrivArrive(166);
	PrivRecord(PLP_DemoEvent(166).Add(aTickSpeed));
	myGameModeData.myTickSpeed = aTickSpeed;
	return true;
}

// The objective is recorded and has no other effect here. The answer is false for any unit and
// objective, so a caller must not take it as a sign that the event was lost.
bool PLP_Player::AddAIUnitObjective(u16 aUnitId, s32 anObjective)
{
	PrivArrive(167);
	PrivRecord(PLP_DemoEvent(167).Add(aUnitId).Add(anObjective));
	return false;
}

// The heading and the team are recorded but not passed on; the helper makes the cloud from its
// type, its place and its time to live.
bool PLP_Player::CreateCloud(u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam)
{
	PrivArrive(168);
	PrivRecord(PLP_DemoEvent(168).Add(aType).Position(aX, aY, aZ).Add(aHeading).Add(aTimeToLive).Add(aTeam));
	return PrivCreateCloud(aType, QC_Vector3f(aX, aY, aZ), aTimeToLive);
}

bool PLP_Player::TeamWins(s32 aTeam, u8 aType)
{
	PrivArrive(169);
	PrivRecord(PLP_DemoEvent(169).Add(aTeam).Add(aType));
	return PrivTeamWins(aTeam, aType);
}

bool PLP_Player::StatsReported()
{
	PrivArrive(170);
	return true;
}

bool PLP_Player::SetScore(u8 aPos, s32 aPlayerScore)
{
	PrivArrive(171);
	PrivRecord(PLP_DemoEvent(171).Add(aPos).Add(aPlayerScore));
	return PrivSetScore(aPos, aPlayerScore);
}

// The event is recorded in any game, but the score is stored and forwarded only in a multiplayer
// game. In single player the method answers true without touching the game mode data.
bool PLP_Player::SetScoreAtGameEnd(u8 aPos, s32 aRoleId, s32 aTotalScore, u32 aCapturingScore, u32 aFortificationScore, u32 aTransportationScore, u32 aRepairScore, u32 aBridgeLayingScore, u32 aUnitDamageScore, u32 aTacticalAidScore, u32 aScoreRole0, u32 aScoreRole1, u32 aScoreRole2, u32 aScoreRole3)
{
	PrivArrive(172);
	PrivRecord(PLP_DemoEvent(172).Add(aPos).Add(aRoleId).Add(aTotalScore).Add(aCapturingScore).Add(aFortificationScore).Add(aTransportationScore).Add(aRepairScore).Add(aBridgeLayingScore).Add(aUnitDamageScore).Add(aTacticalAidScore).Add(aScoreRole0).Add(aScoreRole1).Add(aScoreRole2).Add(aScoreRole3));
	if (myMultiplayerFlag)
	{
		PLP_GameModeData::EndScore score;
		score.myRoleId = aRoleId;
		score.myTotalScore = aTotalScore;
		// The eleven parts are stored by position: the seven activity scores at the indexes 0 to
		// 6, from capturing to tactical aid, and the scores of the roles 0 to 3 at 7 to 10. Code
		// that reads myParts depends on this order, and since the values share one type, a swap
		// would not be caught.
		score.myParts = { aCapturingScore, aFortificationScore, aTransportationScore, aRepairScore, aBridgeLayingScore,
			aUnitDamageScore, aTacticalAidScore, aScoreRole0, aScoreRole1, aScoreRole2, aScoreRole3 };
		// The score has to be stored before it is forwarded, because PrivForwardEndScore is given
		// only the position and not the score itself.
		myGameModeData.SetEndScore(aPos, score);
		PrivForwardEndScore(aPos);
	}
	return true;
}

bool PLP_Player::SetExperienceLevel(u16 aUnit, u8 aLevel)
{
	PrivArrive(173);
	PrivRecord(PLP_DemoEvent(173).Add(aUnit).Add(aLevel));
	return PrivSetExperienceLevel(aUnit, aLevel);
}

bool PLP_Player::SpawnerAvailable(bool aNextDropAvailableFlag)
{
	PrivArrive(174);
	PrivRecord(PLP_DemoEvent(174).Add(aNextDropAvailableFlag));
	return PrivSpawnerAvailable(aNextDropAvailableFlag);
}

// aValue arrives as a number but is handed on as a yes or no: 0 becomes false, and 1, 2 or any
// other value becomes true.
bool PLP_Player::SpawnerDeployed(u8 aPlayerId, s32 aTeam, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment, u32 aValue)
{
	PrivArrive(175);
	PrivRecord(PLP_DemoEvent(175).Add(aPlayerId).Add(aTeam).Position(aX, aY, aZ).List(aPayloadCount, somePayloadTypes).Add(aTimeToDeployment));
	return PrivSpawnerDeployed(aPlayerId, aTeam, QC_Vector3f(aX, aY, aZ), QC_Vector3f(aDirectionX, aDirectionY, aDirectionZ),
		aPayloadCount, somePayloadTypes, aTimeToDeployment, aValue != 0);
}

// The player's id is the last parameter but the first recorded field, so event 176 must be read
// back as player and then position.
bool PLP_Player::SpawnerSetPosition(f32 aX, f32 aY, f32 aZ, u8 aPlayerId)
{
	PrivArrive(176);
	PrivRecord(PLP_DemoEvent(176).Add(aPlayerId).Position(aX, aY, aZ));
	return PrivSpawnerSetPosition(QC_Vector3f(aX, aY, aZ), aPlayerId);
}

// Removing the spawners means clearing the drop zone markers among the effects. Without an effect
// container there is nothing to clear, and the answer is true all the same.
bool PLP_Player::RemoveAllSpawners()
{
	PrivArrive(177);
	PrivRecord(PLP_DemoEvent(177));
	if (myEffects)
		(void)myEffects->RemoveAllDropZoneMarkers();
	return true;
}

bool PLP_Player::SpawnerSpawning()
{
	PrivArrive(178);
	PrivRecord(PLP_DemoEvent(178));
	return PrivSpawnerSpawning();
}

bool PLP_Player::SpawnerSpawningDone(u32 aCount, const u16* someUnitIds)
{
	PrivArrive(179);
	PrivRecord(PLP_DemoEvent(179).List(aCount, someUnitIds));
	return PrivSpawnerSpawningDone(aCount, someUnitIds);
}

bool PLP_Player::SetGameModeData_Int(u8 aDataType, s32 aValue)
{
	PrivArrive(180);
	PrivRecord(PLP_DemoEvent(180).Add(aDataType).Add(aValue));
	return PrivSetGameModeData_Int(aDataType, aValue);
}

// This is the float counterpart of SetGameModeData_Int. PrivClientGameModeData has a place for an
// integer and one for a float, so the integer is filled with 0. The answer is true in every case,
// while the integer version returns what its helper answers.
bool PLP_Player::SetGameModeData_Float(u8 aDataType, f32 aValue)
{
	PrivArrive(181);
	PrivRecord(PLP_DemoEvent(181).Add(aDataType).Add(aValue));
	PrivClientGameModeData(aDataType, 0, aValue, false);
	return true;
}

// This event is recorded and changes nothing else here. The unit's id is 32 bits wide, where
// events such as UnitRemove and UnitSetOwner use 16 bits.
bool PLP_Player::SetUnitPrisoner(u32 aUnit, bool aPrisonerFlag)
{
	PrivArrive(182);
	PrivRecord(PLP_DemoEvent(182).Add(aUnit).Add(aPrisonerFlag));
	return true;
}

bool PLP_Player::StartGameLogic()
{
	PrivArrive(183);
	PrivRecord(PLP_DemoEvent(183));
	PrivClientGameModeStart(); // the client game mode
	return true;
}

// Without a client game mode there is no clock to start, and that counts as success. Otherwise the
// game mode's own answer is returned, so false can only come from there.
bool PLP_Player::StartGameTime()
{
	PrivArrive(184);
	PrivRecord(PLP_DemoEvent(184));
	return myClientGameMode ? myClientGameMode->StartGameTime() : true;
}

// The four zone events, 185 to 188, work in pairs whose closing flag is true for adding and false
// for removing. Two of them concern the zone itself and go to PrivDeploymentZone; the other two
// tie a zone to a team and go to PrivDeploymentZoneTeam. None of them is recorded.
bool PLP_Player::AddDeployementZone(const char* aZoneName)
{
	PrivArrive(185);
	return PrivDeploymentZone(aZoneName, true);
}

bool PLP_Player::RemoveDeployementZone(const char* aZoneName)
{
	PrivArrive(186);
	return PrivDeploymentZone(aZoneName, false);
}

bool PLP_Player::AddDeployementZoneToTeam(const char* aZoneName, s32 aTeam)
{
	PrivArrive(187);
	return PrivDeploymentZoneTeam(aZoneName, aTeam, true);
}

bool PLP_Player::RemoveDeploymentZoneFromTeam(const char* aZoneName, s32 aTeam)
{
	PrivArrive(188);
	return PrivDeploymentZoneTeam(aZoneName, aTeam, false);
}

bool PLP_Player::SetPauseState(bool aPausedFlag)
{
	PrivArrive(189);
	PrivRecord(PLP_DemoEvent(189).Add(aPausedFlag));
	return PrivSetPauseState(aPausedFlag);
}

bool PLP_Player::StatusCheck()
{
	PrivArrive(190);
	return PrivStatusCheck();
}

bool PLP_Player::CreateUnitRelation(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	PrivArrive(191);
	PrivRecord(PLP_DemoEvent(191).Add(aType).Add(aFirstUnit).Add(aSecondUnit));
	return PrivCreateUnitRelation(aType, aFirstUnit, aSecondUnit);
}

bool PLP_Player::DestroyUnitRelations_Unit(u16 aUnit)
{
	PrivArrive(192);
	PrivRecord(PLP_DemoEvent(192).Add(aUnit));
	return PrivDestroyUnitRelationsUnit(aUnit);
}

// The relation is named by the same type and pair of units as in CreateUnitRelation, in the same
// order. DestroyUnitRelations_Unit needs neither a type nor a partner. The two ids have one type,
// so a swapped pair would compile unnoticed.
bool PLP_Player::DestroyUnitRelations(u8 aType, u16 aFirstUnit, u16 aSecondUnit)
{
	PrivArrive(193);
	PrivRecord(PLP_DemoEvent(193).Add(aType).Add(aFirstUnit).Add(aSecondUnit));
	return PrivDestroyUnitRelations(aType, aFirstUnit, aSecondUnit);
}

bool PLP_Player::CreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding)
{
	PrivArrive(194);
	PrivRecord(PLP_DemoEvent(194).Add(aType).Add(aUnit).Add(aBuilding));
	return PrivCreateBuildingRelation(aType, aUnit, aBuilding);
}

bool PLP_Player::DestroyBuildingRelations_Unit(u16 aUnit)
{
	PrivArrive(195);
	PrivRecord(PLP_DemoEvent(195).Add(aUnit));
	return PrivDestroyBuildingRelations_Unit(aUnit);
}

bool PLP_Player::DestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding)
{
	PrivArrive(196);
	PrivRecord(PLP_DemoEvent(196).Add(aType).Add(aUnit).Add(aBuilding));
	return PrivDestroyBuildingRelations(aType, aUnit, aBuilding);
}

bool PLP_Player::Reserved197()
{
	PrivArrive(197);
	return true;
}

bool PLP_Player::Error()
{
	PrivArrive(198);
	PrivRecord(PLP_DemoEvent(198));
	return PrivError();
}

void PLP_Player::ShutdownImminentWarning(u32 aNumSeconds)
{
	PrivArrive(199);
	PrivRecord(PLP_DemoEvent(199).Add(aNumSeconds));
	PrivShutdownImminentWarning(aNumSeconds);
}

// The seventeen TeamRelay operations, 200 to 216, count their arrival and ignore their values.
// Numbers 08, 09 and 10 take three values and the others one. These lists have to match the
// interface, so a parameter that looks unused cannot simply be taken out.
void PLP_Player::TeamRelay00(u32 aValue)
{
	(void)aValue;
	PrivArrive(200);
}

void PLP_Player::TeamRelay01(u32 aValue)
{
	(void)aValue;
	PrivArrive(201);
}

void PLP_Player::TeamRelay02(u32 aValue)
{
	(void)aValue;
	PrivArrive(202);
}

void PLP_Player::TeamRelay03(u32 aValue)
{
	(void)aValue;
	PrivArrive(203);
}

void PLP_Player::TeamRelay04(u32 aValue)
{
	(void)aValue;
	PrivArrive(204);
}

void PLP_Player::TeamRelay05(u32 aValue)
{
	(void)aValue;
	PrivArrive(205);
}

void PLP_Player::TeamRelay06(u32 aValue)
{
	(void)aValue;
	PrivArrive(206);
}

void PLP_Player::TeamRelay07(u32 aValue)
{
	(void)aValue;
	PrivArrive(207);
}

void PLP_Player::TeamRelay08(u32 aValue0, u32 aValue1, u32 aValue2)
{
	(void)aValue2;
	(void)aValue1;
	(void)aValue0;
	PrivArrive(208);
}

void PLP_Player::TeamRelay09(u32 aValue0, u32 aValue1, u32 aValue2)
{
	(void)aValue2;
	(void)aValue1;
	(void)aValue0;
	PrivArrive(209);
}

void PLP_Player::TeamRelay10(u32 aValue0, u32 aValue1, u32 aValue2)
{
	(void)aValue2;
	(void)aValue1;
	(void)aValue0;
	PrivArrive(210);
}

void PLP_Player::TeamRelay11(u32 aValue)
{
	(void)aValue;
	PrivArrive(211);
}

void PLP_Player::TeamRelay12(u32 aValue)
{
	(void)aValue;
	PrivArrive(212);
}

void PLP_Player::TeamRelay13(u32 aValue)
{
	(void)aValue;
	PrivArrive(213);
}

void PLP_Player::TeamRelay14(u32 aValue)
{
	(void)aValue;
	PrivArrive(214);
}

void PLP_Player::TeamRelay15(u32 aValue)
{
	(void)aValue;
	PrivArrive(215);
}

void PLP_Player::TeamRelay16(u32 aValue)
{
	(void)aValue;
	PrivArrive(216);
}

void PLP_Player::Reserved217()
{
	PrivArrive(217);
}

// The state byte is widened to 32 bits before it is shifted: 0x81 becomes 0x81000000, while a
// shift of the byte promoted to a plain int would run into the sign bit. anExtraInfo goes into the
// record only. Without a tree instance the event is recorded and answered with true.
bool PLP_Player::SpeedTreeStateChange(u8 aForestIndex, u16 aTreeIndexInForest, s16 aHeading, u8 aChangeFlags, u8 anExtraInfo)
{
	PrivArrive(218);
	PrivRecord(PLP_DemoEvent(218).Add(aForestIndex).Add(aTreeIndexInForest).Add(aHeading).Add(aChangeFlags).Add(anExtraInfo));
	// The game's state byte is the top byte of the trees' flag word.
	if (TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
		(void)TV3D_SpeedTree::ApplyTreeState(aForestIndex, *trees, u32(aChangeFlags) << 24, aTreeIndexInForest, aHeading);
	return true;
}

bool PLP_Player::NukeGroundEffectBeforeJoin(f32 aX, f32 aY, f32 aZ, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex, s32 aCraterBrushIndex)
{
	PrivArrive(219);
	PrivRecord(PLP_DemoEvent(219).Position(aX, aY, aZ).Add(anInnerRadius).Add(anOuterRadius).Add(aHitEffectIndex).Add(aCraterBrushIndex));
	return PrivNukeGroundEffect(QC_Vector3f(aX, aY, aZ), anInnerRadius, anOuterRadius, aHitEffectIndex, aCraterBrushIndex);
}

bool PLP_Player::SetQrbState(const char* aModelName, const char* aStateName)
{
	PrivArrive(220);
	return PrivSetQrbState(aModelName, aStateName);
}

// The marker lies on the flat map, so the height is dropped. aValue0 and aValue1 are passed twice,
// which is what keeps the marker's look the same until its time, aValue2, is over. A null name or
// an inactive minimap adds no marker, and the answer is still true.
bool PLP_Player::ShowMinimapIcon(const char* anIconName, f32 aX, f32 aY, f32 aZ, f32 aValue0, f32 aValue1, f32 aValue2)
{
	PrivArrive(221);
	(void)aY;
	// A timed marker of the minimap while it shows: white at the given
	// alpha, at its size until its life time runs out.
	if (anIconName && PrivIsGuiActive(QC_HashString("MiniMap")))
		AddTimedMarker(anIconName, aX, aZ, aValue0, aValue1, aValue0, aValue1, aValue2);
	return true;
}

bool PLP_Player::SetCameraFromScript(f32 aX, f32 aY, f32 aZ, f32 aLookAtX, f32 aLookAtY, f32 aLookAtZ)
{
	PrivArrive(222);
	if (PLP_TvnCamera* camera = PrivCamera())
	{
		// The camera is moved before it is aimed, because the direction to a point depends on
		// where the camera stands. In the other order the direction could be worked out from the
		// old place.
		camera->SetPosition(QC_Vector3f(aX, aY, aZ), false, false, false);
		camera->LookAt(QC_Vector3f(aLookAtX, aLookAtY, aLookAtZ));
	}
	return true;
}

// The camera's answer about the spline is discarded, so the caller gets true whether or not the
// file led to a usable path, and also when there is no camera.
bool PLP_Player::SetCameraSplineFromFileFromScript(const char* aFileName, s32 aSplineType, f32 aValue0, f32 aValue1, f32 aX, f32 aY, f32 aZ, f32 aSecondX, f32 aSecondY, f32 aSecondZ)
{
	PrivArrive(223);
	if (PLP_TvnCamera* camera = PrivCamera())
		(void)camera->SplineFormFile(aFileName, aSplineType, aValue0, aValue1, QC_Vector3f(aX, aY, aZ),
			QC_Vector3f(aSecondX, aSecondY, aSecondZ));
	return true;
}

bool PLP_Player::SetObjective(u32 anObjectiveHashName, u32 aTotalObjectiveCount, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveState, s32 anObjectiveType)
{
	PrivArrive(224);
	PrivRecord(PLP_DemoEvent(224).Add(anObjectiveHashName).Add(aTotalObjectiveCount).Add(aHasNoPosFlag).Add(anOptionalVisualisationUnitId).Position(aX, aY, aZ).Add(anObjectiveState).Add(anObjectiveType));
	return PrivSetObjective(anObjectiveHashName, aTotalObjectiveCount, aHasNoPosFlag, anOptionalVisualisationUnitId,
		QC_Vector3f(aX, aY, aZ), anObjectiveState, anObjectiveType);
}

// The position, its flag and the optional unit are recorded but not passed on: the helper works
// from the two hashes, the counter and the type. SetObjective, in contrast, hands its position on.
bool PLP_Player::UpdateObjective(u32 anObjectiveHashName, u32 aNewObjectiveHashName, u32 anObjectiveCounter, bool aHasNoPosFlag, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ, s32 anObjectiveType)
{
	PrivArrive(225);
	PrivRecord(PLP_DemoEvent(225).Add(anObjectiveHashName).Add(aNewObjectiveHashName).Add(anObjectiveCounter).Add(aHasNoPosFlag).Add(anOptionalVisualisationUnitId).Position(aX, aY, aZ).Add(anObjectiveType));
	return PrivUpdateObjective(anObjectiveHashName, aNewObjectiveHashName, anObjectiveCounter, anObjectiveType);
}

// The helper answers with a number, and -1 stands for failure, so the comparison turns it into a
// yes or no. An answer of 0 counts as success. Returning the number directly as a bool would get
// both cases wrong, since 0 would become false and -1 true.
bool PLP_Player::AddSubObjectiveMarker(u32 anObjectiveHashName, s32 anOptionalVisualisationUnitId, f32 aX, f32 aY, f32 aZ)
{
	PrivArrive(226);
	PrivRecord(PLP_DemoEvent(226).Add(anObjectiveHashName).Add(anOptionalVisualisationUnitId).Position(aX, aY, aZ));
	return PrivAddSubObjectiveMarker(anObjectiveHashName, anOptionalVisualisationUnitId, QC_Vector3f(aX, aY, aZ)) != -1;
}

bool PLP_Player::RemoveSubObjectiveMarker(u32 anObjectiveHashName, s32 aSubObjectiveId, bool anIsUnitPosFlag)
{
	PrivArrive(227);
	PrivRecord(PLP_DemoEvent(227).Add(anObjectiveHashName).Add(aSubObjectiveId).Add(anIsUnitPosFlag));
	return PrivRemoveSubObjectiveMarker(anObjectiveHashName, aSubObjectiveId, anIsUnitPosFlag);
}

bool PLP_Player::ShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime)
{
	PrivArrive(228);
	PrivRecord(PLP_DemoEvent(228).Add(aTimer).Add(aLocTextIdentifier).Add(aTime));
	return PrivShowTimer(aTimer, aLocTextIdentifier, aTime);
}

// None of the events from here to AddToMapCycle, 229 to 238, is recorded. Support weapons, pathing
// hulls, burnt forest, destruction cells and the map cycle that change through them are therefore
// not part of a replay.
bool PLP_Player::AddSupportWeapons(u32 aSupportWeaponId)
{
	PrivArrive(229);
	return PrivAddSupportWeapons(aSupportWeaponId);
}

bool PLP_Player::RemoveSupportWeapons(u32 aSupportWeaponId)
{
	PrivArrive(230);
	return PrivRemoveSupportWeapons(aSupportWeaponId);
}

bool PLP_Player::ClearSupportWeapons()
{
	PrivArrive(231);
	return PrivClearSupportWeapons();
}

bool PLP_Player::CutPathingHull(const TVNO_Hull& aHull, s32 aPathType)
{
	PrivArrive(232);
	return PrivCutPathingHull(aHull, aPathType);
}

bool PLP_Player::AddPathingHull(const TVNO_Hull& aHull, s32 aPathType)
{
	PrivArrive(233);
	return PrivAddPathingHull(aHull, aPathType);
}

bool PLP_Player::BurnForest(f32 aX, f32 aY, f32 aZ, f32 aRadius)
{
	PrivArrive(234);
	return PrivBurnForest(aX, aY, aZ, aRadius);
}

// This reserved slot answers false, while Reserved92 and Reserved197 answer true. The value
// belongs to the slot and should not be made uniform.
bool PLP_Player::Reserved235()
{
	PrivArrive(235);
	return false;
}

bool PLP_Player::SetDestructionCell(s32 aCellIndex, f32 aDestruction)
{
	PrivArrive(236);
	return PrivSetDestructionCell(aCellIndex, aDestruction);
}

bool PLP_Player::ClearMapCycle()
{
	PrivArrive(237);
	return PrivClearMapCycle();
}

// The map's id comes as two 32-bit halves, the low one first. Both have the same type, so swapping
// them would compile and name a different map.
bool PLP_Player::AddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh)
{
	PrivArrive(238);
	return PrivAddToMapCycle(aMapIdLow, aMapIdHigh);
}

bool PLP_Player::RemoveAllWarfilters()
{
	PrivArrive(239);
	PrivRecord(PLP_DemoEvent(239));
	return PrivRemoveAllWarfilters();
}

void PLP_Player::SetCoreSystemState(u8 aSystem, s32 aState)
{
	PrivArrive(240);
	PrivRecord(PLP_DemoEvent(240).Add(aSystem).Add(aState));
	PrivSetCoreSystemState(aSystem, aState);
}

void PLP_Player::StartGameFadeIn(f32 aFadeTime)
{
	PrivArrive(241);
	PrivStartGameFadeIn(aFadeTime);
}

void PLP_Player::EnableSpawner(bool anEnabledFlag)
{
	PrivArrive(242);
	PrivEnableSpawner(anEnabledFlag);
}

// The two names arrive as signed values and are handed on as unsigned ones with the same bits, so
// -1 becomes 4294967295; the record keeps the signed form. The event brings no further data, so
// the remaining arguments are null and 0. Without an events handler it is only recorded.
bool PLP_Player::AddScriptEvent(s32 aScriptEventName, s32 anInstanceName)
{
	PrivArrive(243);
	PrivRecord(PLP_DemoEvent(243).Add(aScriptEventName).Add(anInstanceName));
	if (myGameEvents)
		(void)myGameEvents->AddScriptEvent(u32(aScriptEventName), u32(anInstanceName), nullptr, TVNP_GameEventsHandler::KIND_PLAIN, 0, nullptr);
	return true;
}

// The same request is built in two forms, one for PrivRequestSent and one for the request model in
// myRequests. The model can refuse it: the method then returns false and PrivRequestSent does not
// run. The event has been recorded by that time, so a replay brings the request before the model
// again.
bool PLP_Player::RequestSent(u32 aRequestType, u32 anId, u8 aCreator, f32 aTimeToLive, s32 anOptionalUnitId, f32 anOptionalX, f32 anOptionalZ, u32 anOptionalTacAidName, const char16_t* anOptionalString)
{
	PrivArrive(244);
	PrivRecord(PLP_DemoEvent(244).Add(aRequestType).Add(anId).Add(aCreator).Add(aTimeToLive).Add(anOptionalUnitId).Position(anOptionalX, anOptionalZ).Add(anOptionalTacAidName).Add(anOptionalString));
	PLP_GameModeData::Request request;
	request.myType = aRequestType;
	request.myId = anId;
	request.myCreator = aCreator;
	// The event brings a time span, and it is turned into a point in time on arrival: at time 100
	// a life of 30 gives an expiry of 130. The record keeps the span, so a replay works out the
	// expiry from the clock at the moment it plays the event. Both forms of the request use this
	// one value.
	request.myExpiryTime = QI_Time::ourCurrentTime + aTimeToLive;
	request.myUnitId = anOptionalUnitId;
	request.myX = anOptionalX;
	request.myZ = anOptionalZ;
	request.myTacAidName = anOptionalTacAidName;
	// A missing text becomes an empty one, since assigning a null pointer to a string is
	// undefined. The model's record below copies the text from here and so needs no test of its
	// own.
	request.myText = anOptionalString ? anOptionalString : u"";
	if (myRequests)
	{
		// What a host or a replay sent is checked by the model first.
		TVNP_Request::Request record;
		record.myType = aRequestType;
		record.myId = anId;
		record.mySender = aCreator;
		record.myTimeToDie = request.myExpiryTime;
		record.myTargetUnit = anOptionalUnitId;
		record.myX = anOptionalX;
		record.myZ = anOptionalZ;
		record.mySupportId = anOptionalTacAidName;
		record.myText = request.myText;
		if (!myRequests->RequestSent(record))
			return false;
	}
	return PrivRequestSent(request);
}

// The acceptance is noted in two places, the game mode data first and then the request model if
// there is one. The answer of the first is discarded, so the model hears of the acceptance even if
// the game mode data does not know the id, and the caller gets true either way.
bool PLP_Player::RequestAccepted(u32 anId, u8 aPlayer)
{
	PrivArrive(245);
	PrivRecord(PLP_DemoEvent(245).Add(anId).Add(aPlayer));
	(void)myGameModeData.AcceptRequest(anId, aPlayer);
	if (myRequests)
		myRequests->RequestAccepted(anId, aPlayer);
	return true;
}

void PLP_Player::FreezePresentation(bool aFrozenFlag)
{
	PrivArrive(246);
	PrivFreezePresentation(aFrozenFlag);
}

void PLP_Player::OwnRoleChanged()
{
	PrivArrive(247);
	PrivOwnRoleChanged();
}

bool PLP_Player::SetPlayerLANName(u8 aSlot, const char16_t* aName)
{
	PrivArrive(248);
	PrivRecord(PLP_DemoEvent(248).Add(aSlot).Add(aName));
	return PrivSetPlayerLANName(aSlot, aName);
}

// Together with the two that follow, this operation keeps the slots 249 to 251 filled. They take
// three, two and one values, ignore them and return nothing, so that the events from 252 on stay
// in place.
void PLP_Player::Reserved249(u32 aValue0, u32 aValue1, u32 aValue2)
{
	(void)aValue2;
	(void)aValue1;
	(void)aValue0;
	PrivArrive(249);
}

void PLP_Player::Reserved250(u32 aValue0, u32 aValue1)
{
	(void)aValue1;
	(void)aValue0;
	PrivArrive(250);
}

void PLP_Player::Reserved251(u32 aValue)
{
	(void)aValue;
	PrivArrive(251);
}

bool PLP_Player::SetShooterNumRounds(u16 aUnitId, u16 aShooterIndex, u16 aNumRounds)
{
	PrivArrive(252);
	PrivRecord(PLP_DemoEvent(252).Add(aUnitId).Add(aShooterIndex).Add(aNumRounds));
	return PrivSetShooterNumRounds(aUnitId, aShooterIndex, aNumRounds);
}

bool PLP_Player::SetShooterAmmoType(u16 aUnitId, u16 aShooterIndex, u32 anAmmoName)
{
	PrivArrive(253);
	PrivRecord(PLP_DemoEvent(253).Add(aUnitId).Add(aShooterIndex).Add(anAmmoName));
	return PrivSetShooterAmmoType(aUnitId, aShooterIndex, anAmmoName);
}

bool PLP_Player::PropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation)
{
	PrivArrive(254);
	return PrivPropagatePCC(anId, aSequence, aType, aLocation);
}

// Saving and restoring form a pair around the change of a unit's id. RestoreClientStateForUnit
// takes the old id, under which the state was saved, and then the new one. Both events are
// recorded, so a replay can repeat the pair in the same order.
bool PLP_Player::SaveClientStateForUnit(u16 aUnitId)
{
	PrivArrive(255);
	PrivRecord(PLP_DemoEvent(255).Add(aUnitId));
	return PrivSaveClientStateForUnit(aUnitId);
}

bool PLP_Player::RestoreClientStateForUnit(u16 anOldUnitId, u16 aNewUnitId)
{
	PrivArrive(256);
	PrivRecord(PLP_DemoEvent(256).Add(anOldUnitId).Add(aNewUnitId));
	return PrivRestoreClientStateForUnit(anOldUnitId, aNewUnitId);
}

bool PLP_Player::BotModeChanged(u32 aNewMode)
{
	PrivArrive(257);
	PrivRecord(PLP_DemoEvent(257).Add(aNewMode));
	return PrivBotModeChanged(aNewMode);
}

// A change of the admin flag during the game is not recorded, although PlayerEntersGame records
// the flag a player has on entering. A replay therefore knows only the value from that moment.
bool PLP_Player::SetServerAdmin(u8 aSlot, bool anAdminFlag)
{
	PrivArrive(258);
	return PrivSetServerAdmin(aSlot, anAdminFlag);
}

void PLP_Player::SetPresetTeams(const TVNO_PresetTeamInfo& aPresetTeams)
{
	PrivArrive(259);
	PrivSetPresetTeams(aPresetTeams);
}

// The count and the values are ignored, and so are the limits in UpdateRankBalanceInfo. Both
// events are counted only, and nothing about rank balance is kept here.
void PLP_Player::UpdateRankBalanceValues(u32 aCount, const f32* someRankValues)
{
	(void)someRankValues;
	(void)aCount;
	PrivArrive(260);
}

void PLP_Player::UpdateRankBalanceInfo(f32 aMinPenaltyFraction, f32 aMaxPenaltyFraction, s32 aPenaltyStep, f32 aRankDiffMinThreshold, f32 aRankDiffMaxThreshold)
{
	(void)aRankDiffMaxThreshold;
	(void)aRankDiffMinThreshold;
	(void)aPenaltyStep;
	(void)aMaxPenaltyFraction;
	(void)aMinPenaltyFraction;
	PrivArrive(261);
}

bool PLP_Player::Reserved262(u32 aValue0, u32 aValue1, u32 aValue2)
{
	PrivArrive(262);
	return PrivReserved262(aValue0, aValue1, aValue2);
}

// The last four operations, 263 to 266, switch options of the interface. They are not recorded and
// return nothing, so a replay does not change these options.
void PLP_Player::SetMinimapSelectFlag(bool aFlag)
{
	PrivArrive(263);
	PrivSetMinimapSelectFlag(aFlag);
}

void PLP_Player::SetOrderPaletteSelectFlag(bool aFlag)
{
	PrivArrive(264);
	PrivSetOrderPaletteSelectFlag(aFlag);
}

void PLP_Player::SetUIHandlerOption(bool aFlag)
{
	PrivArrive(265);
	PrivSetUIHandlerOption(aFlag);
}

void PLP_Player::ResetUIHandlerOption()
{
	PrivArrive(266);
	PrivResetUIHandlerOption();
}
