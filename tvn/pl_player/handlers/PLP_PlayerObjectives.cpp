// PLP_Player: the objective events (set, update, sub-objective markers, the
// objective timer), the game event an objective's change raises on the game
// events screen, the fade and blur behind information screens, and the map
// signals players send.
#include "PLP_Player.h"
#include "PLP_ObjectiveBrowserHandler.h"
#include "PLP_ObjectiveTimerHandler.h"
#include "TVNP_GameEventsHandler.h"

#include "PLP_TextFormat.h"

#include "Ice.h"
#include "PL3D_PauseMode.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "TVNP_VisualConfig.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StrConvert.h"
#include "QG_Widget.h"
#include "QR_Render.h"

namespace
{
	// The game-events message kinds of objectives.
	constexpr s32 locObjectiveKind = 2;
	// Passed only for a new attack or defend command-point objective; the same objective's later
	// completion or failure is sent with the ordinary kind.
	constexpr s32 locCommandPointObjectiveKind = 3;

	struct EventNames
	{
		// Name of the text member looked up in the objective GUI info, not the text itself; null
		// marks a state and type that raise no message.
		const char* myFormat;
		// Hashed with QC_HashString before it is handed to the game events screen.
		const char* myEvent;
	};

	// The text format and script event of a state (rows: completed,
	// canceled, failed, new, updated) and type (columns); null: none.
	const EventNames locEventNames[5][4] = {
		{ { "myCompletedPrimaryEventStringFormatting", "myObjectivePrimaryCompleted" },
			{ "myCompletedSecondaryEventStringFormatting", "myObjectiveSecondaryCompleted" },
			{ "myCompletedAttackCPEventStringFormatting", "myObjectiveAttackCPCompleted" },
			{ "myCompletedDefendCPEventStringFormatting", "myObjectiveDefendCPCompleted" } },
		{ { "myCanceledPrimaryEventStringFormatting", "myObjectivePrimaryCanceled" },
			{ "myCanceledSecondaryEventStringFormatting", "myObjectiveSecondaryCanceled" },
			{ "myCanceledSecondaryEventStringFormatting", "myObjectiveSecondaryCanceled" },
			{ "myCanceledSecondaryEventStringFormatting", "myObjectiveSecondaryCanceled" } },
		{ { "myFailedPrimaryEventStringFormatting", "myObjectivePrimaryFailed" },
			{ "myFailedSecondaryEventStringFormatting", "myObjectiveSecondaryFailed" },
			{ "myFailedAttackCPEventStringFormatting", "myObjectiveAttackCPFailed" },
			{ "myFailedDefendCPEventStringFormatting", "myObjectiveDefendCPFailed" } },
		{ { "myNewPrimaryEventStringFormatting", "myObjectivePrimaryNew" },
			{ "myNewSecondaryEventStringFormatting", "myObjectiveSecondaryNew" },
			{ "myNewAttackCPEventStringFormatting", "myObjectiveAttackCpNew" },
			{ "myNewDefendCPEventStringFormatting", "myObjectiveDefendCpNew" } },
		{ { "myUpdatedPrimaryEventStringFormatting", "myObjectivePrimaryUpdated" },
			{ "myUpdatedSecondaryEventStringFormatting", "myObjectiveSecondaryUpdated" },
			{ nullptr, nullptr },
			{ nullptr, nullptr } },
	};

	// Looked up afresh on each call; the result may be null, and ShowObjectiveEvent then raises no
	// message.
	const Ice* locObjectiveGuiInfo()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return Ice::GetMember(directory ? directory->GetDataRoot() : nullptr, "myObjectiveGuiInfo", Ice::FAIL_SILENT);
	}
}

// Returns true even when the objective could not be stored, unlike PrivUpdateObjective, which
// reports that failure to its caller.
bool PLP_Player::PrivSetObjective(u32 aHash, u32 aTotalCount, bool aHasNoPosFlag, s32 aUnitId, const QC_Vector3f& aPosition,
	s32 aState, s32 aType)
{
	if (!myObjectives.SetObjective(aType, aState, aHash, aTotalCount, aHasNoPosFlag, aUnitId, aPosition))
	{
		QC_ERROR("Could not add objective %u", aHash);
		return true;
	}
	// A removal has no row in locEventNames, so it takes its own path, which needs only the hash.
	// Other states show the event that SetObjective just recorded, so this has to come after that
	// call.
	if (aState == PLP_Objectives::OBJECTIVE_STATE_REMOVED)
		OnObjectiveRemoved(aHash);
	else if (const PLP_Objectives::Objective* last = myObjectives.GetLastEvent())
		ShowObjectiveEvent(*last);
	return true;
}

bool PLP_Player::PrivUpdateObjective(u32 anOldHash, u32 aNewHash, u32 aCounter, s32 aType)
{
	if (!myObjectives.UpdateObjective(anOldHash, aNewHash, aCounter, aType))
	{
		QC_ERROR("Could not update objective %u to objective %u", anOldHash, aNewHash);
		return false;
	}
	// Without a recorded event the update still counts as done, but neither the message key nor
	// the screen changes.
	if (const PLP_Objectives::Objective* last = myObjectives.GetLastEvent())
	{
		// The key is exchanged before the new message is added, so that a message listed under the
		// old hash is already known by the new one when ShowObjectiveEvent runs.
		if (myGameEvents)
			myGameEvents->ReplaceObjectiveKey(anOldHash, aNewHash);
		ShowObjectiveEvent(*last);
	}
	return true;
}

s32 PLP_Player::PrivAddSubObjectiveMarker(u32 aHash, s32 aUnitId, const QC_Vector3f& aPosition)
{
	const s32 slot = myObjectives.AddSubObjectiveMarker(aHash, aUnitId, aPosition);
	// A failure is logged and -1 still goes back to the caller, who must check for it before using
	// the slot.
	if (slot == -1)
		QC_ERROR("Could not add objective marker to objective %u.", aHash);
	return slot;
}

bool PLP_Player::PrivRemoveSubObjectiveMarker(u32 aHash, s32 aSlot, bool anIsUnitFlag)
{
	const bool removedFlag = myObjectives.RemoveSubObjectiveMarker(aHash, aSlot, anIsUnitFlag);
	if (!removedFlag)
		QC_ERROR("Could not remove objective marker %d from objective %u.", aSlot, aHash);
	return removedFlag;
}

bool PLP_Player::PrivShowTimer(u8 aTimer, const char* aLocTextIdentifier, f32 aTime)
{
	const char16_t* text = myMission && aLocTextIdentifier ? myMission->GetLocString(aLocTextIdentifier) : nullptr;
	QC_Str<char16_t> shown;
	// A missing or empty mission string falls back to the identifier itself, so an untranslated
	// timer shows its raw name; a null identifier gives an empty label.
	if (text && text[0])
		shown = text;
	else
		QC_Utf8ToWide(shown, aLocTextIdentifier ? aLocTextIdentifier : "");
	if (!myObjectiveTimer)
		return true;
	// An empty string may hold no buffer, so a null text is replaced by an empty literal.
	return myObjectiveTimer->ShowTimer(aTimer, shown.GetText() ? shown.GetText() : u"", aTime);
}

void PLP_Player::OnObjectiveRemoved(u32 aHash)
{
	if (myObjectiveBrowser && myObjectiveBrowser->IsShown())
		myObjectiveBrowser->FillLists();
	if (myGameEvents)
		(void)myGameEvents->RemoveScriptEvent(aHash);
}

void PLP_Player::ShowObjectiveEvent(const PLP_Objectives::Objective& anObjective)
{
	// The open browser is refilled before the early returns below, so its lists follow the change
	// even when no message is raised.
	if (myObjectiveBrowser && myObjectiveBrowser->IsShown())
		myObjectiveBrowser->FillLists();
	const Ice* info = locObjectiveGuiInfo();
	if (!info)
		return;
	const s32 state = anObjective.objectiveState;
	const s32 type = anObjective.objectiveType;
	// State and type index locEventNames directly, so this check keeps the access inside its five
	// rows and four columns. The rows and columns must stay in the order of the enum values.
	if (state < PLP_Objectives::OBJECTIVE_STATE_COMPLETED || state > PLP_Objectives::OBJECTIVE_STATE_UPDATED ||
		type < PLP_Objectives::OBJECTIVE_TYPE_PRIMARY || type > PLP_Objectives::OBJECTIVE_TYPE_DEFEND_CP)
		return;
	const EventNames& names = locEventNames[state][type];
	// Updated command-point objectives end here, before their null event name could be hashed.
	if (!names.myFormat)
		return;
	std::u16string text = PLP_FormatText(PLP_LocText(info, names.myFormat), { anObjective.myDescription });
	const bool countedFlag = state == PLP_Objectives::OBJECTIVE_STATE_NEW || state == PLP_Objectives::OBJECTIVE_STATE_UPDATED;
	// The finished text becomes the first argument of the counter format: counter 2 of total 5
	// passes the text, 2 and 5. Counter 0 of total 3 is still shown; only when both are zero is
	// the count left out.
	if (countedFlag && (anObjective.myCounter != 0 || anObjective.myTotalCount != 0))
		text = PLP_FormatText(PLP_LocText(info, "myCounterStringFormatting"),
			{ text, s32(anObjective.myCounter), s32(anObjective.myTotalCount) });
	const bool commandPointFlag = state == PLP_Objectives::OBJECTIVE_STATE_NEW &&
		(type == PLP_Objectives::OBJECTIVE_TYPE_ATTACK_CP || type == PLP_Objectives::OBJECTIVE_TYPE_DEFEND_CP);
	// A new command-point objective's message is of its own kind.
	if (myGameEvents)
		(void)myGameEvents->AddScriptEvent(QC_HashString(names.myEvent), anObjective.hashedName, text.c_str(),
			u32(commandPointFlag ? locCommandPointObjectiveKind : locObjectiveKind), anObjective.hashedName, nullptr);
}

bool PLP_Player::StartGuiFocusBlur(const QG_Widget* aWidget)
{
	// The renderer's pause picture fades and blurs the world behind the
	// screen; without a renderer there is none.
	PL3D_PauseMode* pause = PL3D_PauseMode::GetInstance();
	if (!pause)
		return false;
	// A pause picture that is already active is kept, so a repeated call only sets the rectangle
	// or freezes the world.
	if (!pause->IsActive() && !pause->StartFromObjectiveInfo(locObjectiveGuiInfo()))
		return false;
	if (aWidget)
	{
		// The widget stays sharp: the world goes on drawing in its
		// rectangle, in pixels of the screen.
		const QR_Render* renderer = QR_Render::ourRenderer;
		// Without a renderer there is no screen size to scale by. The picture is stopped so that a
		// false result does not leave the fade running.
		if (!renderer)
		{
			(void)pause->Stop();
			return false;
		}
		const f32 width = f32(renderer->mySettings.myWidth);
		const f32 height = f32(renderer->mySettings.myHeight);
		// Widget positions and sizes are fractions of the screen, while SetRect takes left, top,
		// right and bottom edges. With a width of 1920, x 0.25 and widget width 0.5 give the edges
		// 480 and 1440.
		pause->SetRect(s32(width * aWidget->myX), s32(height * aWidget->myY), s32(width * (aWidget->myX + aWidget->myWidth)),
			s32(height * (aWidget->myY + aWidget->myHeight)));
	}
	else if (pause->IsActive())
		pause->FreezeWorld();
	return true;
}

void PLP_Player::EndGuiFocusBlur()
{
	// Stops the picture whichever call started it; there is no count of nested starts.
	if (PL3D_PauseMode* pause = PL3D_PauseMode::GetInstance())
		(void)pause->Stop();
}

bool PLP_Player::PrivMapSignal(u8 aSlot, const QC_Vector3f& aPosition)
{
	const TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
	// Neutral stays the colour for a slot outside the valid ones, for a sender without player info
	// and for another player on team 0.
	u32 colour = colours.myNeutralPlayerColors.myHighlightColor;
	if (aSlot < NUM_SLOTS || aSlot == OBSERVER_SLOT)
	{
		const PLCO_PlayerInfo* sender = GetPlayerTable().GetPlayer(aSlot);
		const PLCO_PlayerInfo* own = GetPlayerTable().GetPlayer(GetPlayerIndex());
		// The own slot is tested first, so the player's own signal gets the self colour even on
		// team 0. Otherwise a sender on team 2 is friendly to a player on team 2 and an enemy to
		// one on team 1; if the own player info is missing, any other sender with a team counts as
		// an enemy.
		if (aSlot == GetPlayerIndex())
			colour = colours.mySelfPlayerColors.myHighlightColor;
		else if (sender && own && sender->myTeam != 0 && sender->myTeam == own->myTeam)
			colour = colours.myFriendlyPlayerColors.myHighlightColor;
		else if (sender && sender->myTeam != 0)
			colour = colours.myEnemyPlayerColors.myHighlightColor;
	}
	// Marker file, radius and flash count come from the player data and are read silently; a
	// missing file name becomes an empty string and the signal is still created.
	const Ice* ui = Ice::GetMember(myPlayerData, "myTangibleUI", Ice::FAIL_SILENT);
	const char* icon = Ice::GetMemberValue(ui, "myMinimapSignalMarkerFile", Ice::FAIL_SILENT);
	const f32 radius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMinimapSignalRadius", ui);
	const s32 flashes = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMinimapSignalFlashes", ui);
	(void)myMapMarkers.CreateSignal(aPosition, radius, icon ? icon : "", flashes, colour);
	return true;
}
