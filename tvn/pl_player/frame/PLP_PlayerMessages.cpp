// PLP_Player: the match's messages and team requests: the request model
// made by Init, the game events screen, the mission's message box and the
// request screen made once the view has its GUI manager, and the links
// through which they reach the view, its game and its units.
#include "PLP_Player.h"
#include "PLP_SquadContainer.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_UIHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_Profile.h"
#include "PLP_Cursor.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld.h"
#include "PLP_GenericModel.h"
#include "PLP_MapMarker.h"
#include "PLP_MegaMapState.h"
#include "PLP_MessageBoxHandler.h"
#include "PLP_Objectives.h"
#include "PLP_TangibleUI.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_VoiceChat.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "QI_Time.h"
#include "TVNO_RoleManager.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_Request.h"
#include "TVNP_RequestHandler.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
	// Looked up anew at each call and null while there is no data directory, so a caller must be
	// ready to pass on or read a null root.
	const Ice* locMessagesGameData()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return directory ? directory->GetDataRoot() : nullptr;
	}

	// A message's spoken audio over a sound instance of the engine.
	class EngineVoice : public PLP_MessageBoxHandler::Voice
	{
	public:
		// The instance is taken over by this object, which destroys it at its own end unless a
		// fade has begun.
		explicit EngineVoice(QS2_SoundInstance* aSound) : mySound(aSound) {}
		~EngineVoice() override
		{
			// Once FadeOut has run, the instance is left to the engine: destroying it here would
			// cut the fade short when the message box drops the voice.
			if (mySound && !myFadingFlag)
				mySound->Destroy();
		}
		bool Play() override { return mySound && mySound->Play(false, 0.0f, 1); }
		bool IsPlaying() const override { return mySound && mySound->IsPlaying(); }
		void Stop() override
		{
			if (mySound)
				mySound->Stop();
		}
		void FadeOut(f32 aSeconds) override
		{
			if (!mySound)
				return;
			mySound->FadeOut(aSeconds, true);
			// Set only when there was a sound to fade; from here on the destructor keeps its hands
			// off the instance.
			myFadingFlag = true;
		}

	private:
		QS2_SoundInstance* mySound;
		bool myFadingFlag = false;
	};

	// A request's marker: a generic model of the effect container, which
	// owns it; fading out ends it there.
	class RequestMarker : public TVNP_Request::MarkerModel
	{
	public:
		// Holds the container by reference, so a marker must not outlive the effect container it
		// was made from.
		RequestMarker(PLP_EffectContainer& anEffects, PLP_GenericModel* aModel) : myEffects(anEffects), myModel(aModel) {}
		void FadeOut(f32 aSeconds) override { myEffects.EndGenericModel(myModel, aSeconds); }

	private:
		PLP_EffectContainer& myEffects;
		PLP_GenericModel* myModel;
	};

	// Falls back to 10 when no profile is loaded, so a caller gets a usable number either way.
	f32 locEffectsVolume()
	{
		const PLCO_Profile* profile = PLP_Player::GetProfile();
		return profile ? f32(const_cast<PLCO_Profile*>(profile)->GetGameOptions().mySoundEffectsVolume) : 10.0f;
	}
}

void PLP_Player::PostGameEvent(const char16_t* aText, f32 aSeconds, u32 aType)
{
	// Counts every post, also those made before the game events screen exists, whose text is then
	// dropped. The count can therefore run ahead of what was shown.
	++myPostedGameEvents;
	if (myGameEvents)
		myGameEvents->AddMessage(aType, aText, aSeconds);
}

// Works in either order with InitMessages. If the manager comes first, there is no request model
// yet and no screen is made; InitMessages then makes both. If Init comes first, the screens wait
// for this call.
void PLP_Player::SetGuiManager(QG_Manager* aManager)
{
	// The old screens were built on the old manager's pointer, so they go before it is replaced.
	// Setting the same manager again keeps them, and the create call below then returns at once.
	if (aManager != myGuiManager)
		PrivDestroyMessageScreens();
	myGuiManager = aManager;
	if (myRequests)
		PrivCreateMessageScreens();
}

// Fails only when the request model cannot be made. A missing GUI manager is no failure: the
// screens are left out without a word until SetGuiManager brings one. A second call keeps the
// model it finds.
bool PLP_Player::InitMessages()
{
	if (!myRequests && !PrivCreateRequestModel())
	{
		QC_ERROR("Failed to create the team requests!");
		return false;
	}
	PrivCreateMessageScreens();
	return true;
}

bool PLP_Player::PrivCreateRequestModel()
{
	// The links that capture the player read its members when they are called, not now. The model
	// can so be made before the game, the effects or the screens exist; until then such a link
	// answers false, null or an empty value.
	TVNP_Request::Links links;
	links.mySendRequest = [this](s32 aType, s32 aUnit, f32 anX, f32 aZ, u32 aSupportId, const char16_t* aText) {
		return myGame && myGame->SendRequest(this, aType, aUnit, anX, aZ, aSupportId, aText);
	};
	links.myAcceptRequest = [this](u32 anId) { return myGame && myGame->AcceptRequest(this, anId); };
	links.myAddScriptEvent = [this](u32 aHash, u32 anInstance, const char16_t* aText, u32 aKind, u32 aKey) {
		return myGameEvents && myGameEvents->AddScriptEvent(aHash, anInstance, aText, aKind, aKey, nullptr);
	};
	links.myAddMinimapMarker = [this](const QC_Vector3f& aPosition, f32 aRadius, const char* anIcon, s32 aFlashes, f32 aFlashTime, u32 aColor,
								   f32 aTimeToDie) {
		char name[32];
		// The running number gives each marker its own name and so its own hash: request_0, then
		// request_1. The longest, with ten digits, takes 19 bytes with its end mark and fits the
		// buffer.
		std::snprintf(name, sizeof(name), "request_%u", myRequestMarkerCount++);
		(void)myMapMarkers.Create(aPosition, QC_HashString(name), aRadius, anIcon, aFlashes, aColor, true, aFlashTime, aTimeToDie);
	};
	links.myGroundHeight = [](f32 anX, f32 aZ) { return PLP_Player::GetGroundHeight(anX, aZ); };
	// The model's scale and colour are accepted to match the link's signature but not used for the
	// marker.
	links.myCreateMarkerModel = [this](const char* aFile, const QC_Vector3f& aPosition, f32 /*aScale*/,
									u32 /*aColor*/) -> std::unique_ptr<TVNP_Request::MarkerModel> {
		PLP_GenericModel* model = myEffects ? myEffects->CreateGenericModel(aFile, aPosition, 0.0f, QC_Vector3f(0.0f, 0.0f, 1.0f), -1) : nullptr;
		if (!model)
			return nullptr;
		// A model can only have come from an existing container, so dereferencing myEffects is
		// sound here.
		return std::make_unique<RequestMarker>(*myEffects, model);
	};
	links.myVisibleUnitPosition = [this](s32 aUnit, QC_Vector3f& aPosition) {
		// The range is checked before the cast to u16, which would otherwise fold a bad id onto a
		// real unit: 65541 would become 5. The same check guards the team link below.
		const PLP_Unit* unit = aUnit >= 0 && aUnit < 512 && myUnitTable ? myUnitTable->GetUnit(u16(aUnit)) : nullptr;
		// A hidden unit counts as having no position, and aPosition is left as it was.
		if (!unit || unit->IsHidden())
			return false;
		aPosition = unit->myPosition;
		return true;
	};
	links.myUnitTeam = [this](s32 aUnit) {
		const PLP_Unit* unit = aUnit >= 0 && aUnit < 512 && myUnitTable ? myUnitTable->GetUnit(u16(aUnit)) : nullptr;
		// Team 0 stands for no team: an id out of range, an empty slot in the table and a unit
		// without owner all give it.
		return unit && unit->myOwner ? unit->myOwner->myTeam : 0;
	};
	links.myPlayer = [this](u8 aSlot) {
		TVNP_Request::PlayerText text;
		const PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
		// An empty slot returns the default text, so myPresentFlag tells whether the other fields
		// mean anything.
		if (!record)
			return text;
		text.myPresentFlag = true;
		text.myName = record->myName;
		text.myTeam = record->myTeam;
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		// The role stays at its default while the role is unknown. A role without a UI name gives
		// an empty text, since a string must not be assigned from a null pointer.
		if (const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRole(record->myRoleId) : nullptr)
			text.myRole = role->myUIName.GetText() ? role->myUIName.GetText() : u"";
		return text;
	};
	links.myLocalSlot = [this]() { return GetPlayerIndex(); };
	// The strategic map's grid reference, with the name of a command point
	// near the place (within the data's ranges of the point and of its
	// perimeter points, 0 when missing).
	const Ice* data = locMessagesGameData();
	// Both ranges are read once, here, and copied into the link below; data changed later has no
	// effect until the model is made again.
	const f32 pointRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRequestDistanceToCommandPointRange", data);
	const f32 perimeterRange = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRequestDistanceToPerimeterPointRange", data);
	links.myGridText = [this, pointRange, perimeterRange](const QC_Vector3f& aPosition) {
		if (!myMegaMap)
			return std::u16string();
		const std::string cell = PLP_MegaMapGridReference(*myMegaMap, aPosition.x, aPosition.z, nullptr);
		// The cell is widened character by character, which holds for plain ASCII. With cell "C4"
		// and a point named "Bridge" near by, the result is "C4 - Bridge"; with no named point it
		// is "C4" alone.
		std::u16string text(cell.begin(), cell.end());
		const TVNP_CommandPoint* point =
			myClientCommandPoints ? myClientCommandPoints->FindNear(aPosition.x, aPosition.z, pointRange, perimeterRange) : nullptr;
		if (point && !point->GetUiName().empty())
			text += u" - " + point->GetUiName();
		return text;
	};
	links.myReplaying = [this]() { return myReplayFlag; };
	links.myWorldToScreen = [this](const QC_Vector3f& aPosition, f32& anX, f32& aY) {
		f32 screen[2] = {};
		// On failure the outputs keep their old values, so the caller must look at the result
		// first.
		if (!myEffectWorld || !myEffectWorld->WorldToScreen(aPosition, screen))
			return false;
		anX = screen[0];
		aY = screen[1];
		return true;
	};
	links.myPointer = [](f32& anX, f32& aY, bool& aPressedFlag) {
		PLP_Cursor* cursor = PLP_Cursor::GetInstance();
		// Without a cursor the pointer lies at -1, -1, outside the screen, and never counts as
		// pressed.
		anX = cursor ? cursor->GetX() : -1.0f;
		aY = cursor ? cursor->GetY() : -1.0f;
		aPressedFlag = cursor && cursor->WasButtonPressed(0);
	};
	links.myHoverAllowed = [this]() {
		const PLP_TangibleUI* tangible = myUIHandler ? myUIHandler->GetTangibleUI() : nullptr;
		// With no tangible UI nothing can be holding the pointer, so hovering is allowed.
		return !tangible || !tangible->GetPointerBusyFlag();
	};
	links.myCancelWorldMouseInput = [this]() { CancelWorldMouseInput(); };
	links.mySetRequestGui = [this](bool aShowFlag) {
		if (!myGuiManager)
			return false;
		const s32 id = s32(QC_HashString("Request"));
		return aShowFlag ? myGuiManager->ActivateGui(id, 0) : myGuiManager->DeactivateGui(id);
	};
	myRequests = TVNP_Request::Create(locMessagesGameData(), std::move(links));
	return myRequests != nullptr;
}

// Reached from both SetGuiManager and InitMessages, so it has to bear repeated calls. myGameEvents
// alone stands for the whole set of screens: they are made together here and dropped together in
// PrivDestroyMessageScreens.
void PLP_Player::PrivCreateMessageScreens()
{
	if (!myGuiManager || myGameEvents)
		return;
	TVNP_GameEventsHandler::Links events;
	events.mySinglePlayer = [this]() { return !myMultiplayerFlag; };
	events.myMultiplayer = [this]() { return myMultiplayerFlag; };
	events.myMissionScriptEvents = [this]() { return myMission ? myMission->GetScriptEvents() : nullptr; };
	events.myCommonScriptEvents = []() {
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return directory ? directory->GetGlobalScriptEvents() : nullptr;
	};
	events.myFlashWidget = [this](const char* aGui, const char* aWidget, f32 aSeconds, u32 aColor) {
		return FlashWidgetAny(aWidget, aGui, aSeconds, aColor);
	};
	events.myPlaySound = [](const char* aFile) {
		QS2_SoundInstance* sound = QS2_Engine::ourEngine ? QS2_Engine::CreateSoundFromFile(aFile, 0, nullptr, 0) : nullptr;
		if (!sound)
			return false;
		(void)sound->Play(false, 0.0f, 1);
		// True means that the sound was created; the result of Play is not passed on.
		return true;
	};
	events.myEventStringDone = [this](u32 anInstance) {
		if (myGame)
			(void)myGame->EventStringDone(this, s32(anInstance));
	};
	events.myReplaying = [this]() { return myReplayFlag; };
	events.myPointerBusy = [this]() {
		const PLP_TangibleUI* tangible = myUIHandler ? myUIHandler->GetTangibleUI() : nullptr;
		return tangible && tangible->GetPointerBusyFlag();
	};
	events.myCancelWorldMouseInput = [this]() { CancelWorldMouseInput(); };
	events.myAlwaysShowObjectiveText = []() {
		PLCO_Profile* profile = PLP_Player::GetProfile();
		return profile && profile->GetGameOptions().myAlwaysShowObjectiveTextFlag;
	};
	events.myPointer = [](f32& anX, f32& aY) {
		PLP_Cursor* cursor = PLP_Cursor::GetInstance();
		anX = cursor ? cursor->GetX() : -1.0f;
		aY = cursor ? cursor->GetY() : -1.0f;
	};
	events.mySetTalkTo = [](s32 aVoiceKey, bool aTalkToFlag) {
		// A voice chat that exists but has not started is passed over, and the request to talk is
		// then lost, not kept for later.
		if (PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent(); voice && voice->IsStarted())
			voice->SetPeerFlagB(aVoiceKey, aTalkToFlag);
	};
	events.myObjective = [this](u32 aKey) {
		TVNP_GameEventsHandler::ObjectiveInfo info;
		// Tries the objective types in enum order and stops at the first that knows the key, so a
		// key used under two types gives the lower type. The loop relies on the types between
		// these two names being consecutive numbers.
		for (s32 type = PLP_Objectives::OBJECTIVE_TYPE_PRIMARY; type <= PLP_Objectives::OBJECTIVE_TYPE_DEFEND_CP && !info.myExistsFlag; ++type)
		{
			const PLP_Objectives::Objective* objective = myObjectives.FindObjective(aKey, type);
			if (!objective)
				continue;
			info.myExistsFlag = true;
			info.myType = objective->objectiveType;
			info.myState = objective->objectiveState;
			info.myDontShowInPOLFlag = objective->myDontShowInPOLFlag;
			info.myCounter = s32(objective->myCounter);
			info.myTotalCount = s32(objective->myTotalCount);
			info.myText = objective->myDescription;
		}
		return info;
	};
	events.myCallClientFunction = [this](const char* aFunction, bool aWithKeyFlag, u32 aKey) {
		// Without a key the one-argument call is used, so the script function is called with no
		// argument instead of a key of 0.
		return aWithKeyFlag ? myClientScriptHost.CallEvent(aFunction, s32(aKey)) : myClientScriptHost.CallEvent(aFunction);
	};
	// The game's server scripted event (PLCO_IGame::CallScriptedEvent).
	events.myCallServerFunction = [this](const char* aFunction, bool aWithKeyFlag, u32 aKey) {
		if (!myGame)
			return false;
		return aWithKeyFlag ? myGame->CallScriptedEvent(aFunction, s32(aKey)) : myGame->CallScriptedEvent(aFunction);
	};
	// A squad's event: the camera to the squad's centre (nothing for a squad
	// with no unit left).
	events.mySquadClicked = [this](u32 aSquad) {
		const PLP_PredefinedSquad* squad = mySquads ? mySquads->GetSquad(s32(aSquad)) : nullptr;
		if (squad && squad->GetLeader())
			FocusCameraOnPoint(squad->GetCenter(), 1.5f);
	};
	// A request's event: the camera to the request (the tactical-aid menu
	// that would start a requested aid is not built).
	events.myRequestClicked = [this](u32 anId) {
		// The event carries only the request's id, since the request may be gone by the time of
		// the click; then, or when its position is unknown, the camera stays where it is.
		const TVNP_Request::Request* request = myRequests ? myRequests->FindRequest(anId) : nullptr;
		QC_Vector3f position;
		if (request && myRequests->GetRequestPosition(*request, position))
			FocusCameraOnPoint(position, 1.5f);
	};
	myGameEvents = std::make_unique<TVNP_GameEventsHandler>(myGuiManager, locMessagesGameData(), std::move(events));

	PLP_MessageBoxHandler::Links box;
	box.myCreateVoice = [](const char* aFile) -> std::unique_ptr<PLP_MessageBoxHandler::Voice> {
		QS2_SoundInstance* sound = QS2_Engine::CreateSoundFromFile(aFile, 3, nullptr, 0);
		return sound ? std::make_unique<EngineVoice>(sound) : nullptr;
	};
	// The voice link does not test for the engine itself, so it is emptied when there is none.
	// This is decided once, when the screens are made, unlike the volume link, which asks at each
	// call.
	if (!QS2_Engine::ourEngine)
		box.myCreateVoice = nullptr;
	box.mySetCategoryVolume = [](u32 aCategory, f32 aVolume, f32 aSeconds) {
		if (QS2_Engine::ourEngine)
			QS2_Engine::ourEngine->SetCategoryVolume(aCategory, aVolume, aSeconds, false);
	};
	box.mySoundEffectsVolume = []() { return locEffectsVolume(); };
	box.myMessageBoxClosed = [this](u32 aName) {
		if (myGame)
			(void)myGame->MessageBoxClosed(this, s32(aName));
	};
	box.myGamePaused = [this]() { return myPausedFlag; };
	box.mySkipPressed = []() {
		PLCO_Profile* profile = PLP_Player::GetProfile();
		if (!profile)
			return false;
		const PLCO_ControllerOptions& options = profile->GetControllerOptions();
		// A key already held down counts as well as a fresh press, so holding it keeps answering
		// true.
		return options.IsPressed(PLCO_GameActions::SKIP_MESSAGEBOX) || options.IsHeld(PLCO_GameActions::SKIP_MESSAGEBOX);
	};
	box.myUnitPosition = [this](u32 aUnit, QC_Vector3f& aPosition) {
		// Unlike the request model's link this one also gives the position of a hidden unit. The
		// id is unsigned, so the upper bound is the only one to check.
		const PLP_Unit* unit = aUnit < 512 && myUnitTable ? myUnitTable->GetUnit(u16(aUnit)) : nullptr;
		if (!unit)
			return false;
		aPosition = unit->myPosition;
		return true;
	};
	box.myPointerBusy = events.myPointerBusy;
	box.myCancelWorldMouseInput = [this]() { CancelWorldMouseInput(); };
	myMessageBox = std::make_unique<PLP_MessageBoxHandler>(myGuiManager, std::move(box));

	// The request screen works on the model itself, passed by reference, so the model must be
	// there first and must stay while the screen lives.
	if (myRequests)
	{
		TVNP_RequestHandler::Links screen;
		screen.myPointerBusy = [this]() {
			const PLP_TangibleUI* tangible = myUIHandler ? myUIHandler->GetTangibleUI() : nullptr;
			return tangible && tangible->GetPointerBusyFlag();
		};
		screen.myCancelWorldMouseInput = [this]() { CancelWorldMouseInput(); };
		myRequestScreen = std::make_unique<TVNP_RequestHandler>(myGuiManager, *myRequests, std::move(screen));
	}
}

// Only the screens go; the request model and its requests stay, ready for the next GUI manager.
// Harmless when there are no screens, since resetting an empty pointer does nothing.
void PLP_Player::PrivDestroyMessageScreens()
{
	// Taken down in the reverse of the order they were made. Clearing myGameEvents also reopens
	// the way for PrivCreateMessageScreens to build a new set.
	myRequestScreen.reset();
	myMessageBox.reset();
	myGameEvents.reset();
}
