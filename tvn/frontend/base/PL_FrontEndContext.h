// PL_FrontEndContext: what the front-end screens need of the application,
// handed by the application to the screen set and by the screen set to each
// screen handler's constructor. Every pointer may be null where a test or a
// headless run has no such object; a handler checks the ones it uses. The
// screen set fills in its own switch and question dialogs before the first
// handler is made.
//
// Fields are grouped by the screens that read them; a room that needs more
// of the application adds its fields to its own group, and the application
// fills them in PL_App::StartGlobalGui.
#pragma once

#include "QC_Types.h"

#include <functional>
#include <string>
#include <vector>

class Ice;
class PLCO_ControllerOptions;
class PLCO_GameOptions;
class PLCO_OptionList;
class PLCO_ProfileManager;
class PLCO_TeamDefinitions;
class PLP_Cursor;
class PLP_Player;
class PLP_SoundTrack;
class PL_AppStateNavigator;
class PL_ScreenSwitch;
class QG_Manager;
class QVoip_AudioDevice;
class QVoip_Client;
class TVNO_BotOptions;
class TVNO_GameSetup;
class TVNO_MapList;
class TVNO_SaveGameManager;
class TVNVORN_GenericQuestion;
class TVNVORN_QuestionYesNo;

struct PL_FrontEndContext
{
	// Every screen.
	QG_Manager* myManager = nullptr;
	PL_AppStateNavigator* myNavigator = nullptr;
	// The game text's "myGameText" node ("myPopupBoxes", "myErrors", ...).
	const Ice* myGameText = nullptr;
	// The data directory's root ("myMotdFile", "myGuiMenuMainLogo", ...).
	const Ice* myRoot = nullptr;
	// The application's error list.
	PLCO_OptionList* myErrors = nullptr;
	// The play settings a screen fills in before it posts a play event.
	TVNO_GameSetup* myPlaySettings = nullptr;
	PLCO_ProfileManager* myProfiles = nullptr;
	PLP_Cursor* myCursor = nullptr;
	// Set by the screen set: its switch and the two question dialogs.
	PL_ScreenSwitch* mySwitch = nullptr;
	TVNVORN_GenericQuestion* myQuestions = nullptr;
	TVNVORN_QuestionYesNo* myYesNoQuestions = nullptr;

	// Menus: the online service's protocol version shown in the version
	// line (the online session's when it runs).
	std::function<s32()> myOnlineProtocolVersion;
	// The current campaign save's name (empty without one).
	std::function<std::u16string()> myCurrentSaveName;

	// Loading screen: the view of the match being loaded (null outside a
	// match), the play mode's music track.
	std::function<PLP_Player*()> myPlayer;
	PLP_SoundTrack* mySoundTrack = nullptr;
	// The voice-chat client of the match being loaded (null without one)
	// and the local player's name its chat lines carry.
	std::function<QVoip_Client*()> myVoiceClient;
	std::function<std::u16string()> myLocalPlayerName;
	// The loading briefing of the match being loaded, once its mission was
	// read: true once, with the briefing node (null: the mission has none);
	// false before. Unset: the screen is set up without waiting.
	std::function<bool(const Ice*& aBriefing)> myTakeLoadingBriefing;
	// The online session hears each frame while a match's map loads
	// (unset: no session).
	std::function<void()> myOnlineMapLoading;

	// Multiplayer screens: the bot options, the hostable maps, the name the
	// local player uses in the next match, and the flag that keeps the
	// application from driving the online session during an offline match.
	TVNO_BotOptions* myBotOptions = nullptr;
	const TVNO_MapList* myMatchMaps = nullptr;
	std::u16string* myMatchPlayerName = nullptr;
	bool* myOnlineSessionSuspendedFlag = nullptr;

	// Campaign and replay screens.
	TVNO_SaveGameManager* mySaveGames = nullptr;
	// Makes a save the current campaign save (the application's current
	// save name, which myCurrentSaveName reads).
	std::function<void(const std::u16string&)> mySetCurrentSaveName;
	// The custom maps the custom-mission screen offers.
	const TVNO_MapList* myCustomMaps = nullptr;
	// The teams, whose names the medal pages show.
	const PLCO_TeamDefinitions* myTeams = nullptr;

	// Options pages: the current profile's live options, the graphics and
	// sound set-up from them (false: the set-up failed), the profile's save,
	// the voice audio device (null without one) and the display as the
	// graphics page lists it (false: the modes cannot be read).
	struct DisplayMode
	{
		s32 myWidth;
		s32 myHeight;
		s32 myBitDepth;
	};
	struct DisplayInfo
	{
		std::vector<DisplayMode> myModes;
		s32 myAdapterCount = 1;
		s32 myAdapter = 0;
		u32 myMaxWidth = 0;
		u32 myMaxHeight = 0;
		u32 myBackBufferWidth = 0;
		u32 myBackBufferHeight = 0;
		u64 myPhysicalMemory = 0;
		// The renderer's highest pixel-shader level and FSAA sample count.
		s32 myMaxPixelShaderVersion = 1;
		u32 myMaxFSAA = 16;
	};
	PLCO_GameOptions* myGameOptions = nullptr;
	std::function<bool()> mySetupGraphics;
	std::function<bool()> mySetupSound;
	std::function<bool()> mySaveProfile;
	std::function<QVoip_AudioDevice*()> myVoiceDevice;
	std::function<bool(DisplayInfo& anInfoOut)> myReadDisplay;
	// The recommended options of this computer into anOptions (clamped to
	// the machine); unset: the defaults.
	std::function<void(PLCO_GameOptions& anOptions)> myRecommendedOptions;
	// The live options ask for more than is recommended here.
	std::function<bool(const PLCO_GameOptions& anOptions)> myOptionsTooHigh;
	// Controls pages and the credits (whose CLOSE_OR_SKIP ends the roll): the
	// current profile's key and mouse bindings.
	PLCO_ControllerOptions* myControllerOptions = nullptr;
};
