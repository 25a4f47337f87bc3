#include "PL_App.h"

#include "PLP_ChatManager.h"

#include "PL3D_ClientMetrics.h"
#include "PL3D_HardwareInfo.h"
#include "PL3D_HardwareTests.h"
#include "PLP_Player.h"
#include "PLP_VoiceChat.h"
#include "PL_IPlayMode.h"
#include "PL_PlayState.h"
#include "PLP_SoundTrack.h"
#include "TVNP_ProducerGuiHandler.h"
#include "TVNP_ScriptCamera.h"
#include "TV3D_RAdeziPlayer.h"
#include "PL3D_Render.h"
#include "PLP_Cursor.h"
#include "PLP_VoiceChat.h"
#include "PL_VoiceToneDevice.h"
#include "PLVORN_Client.h"
#include "QSYS_System.h"
#include "TVNVORN_LoginLinks.h"
#include "PL_AppState.h"
#include "PL_BrowseServersHandler.h"
#include "PL_GlobalGui.h"
#include "PLCO_OptionList.h"
#include "PL_WindowPlacement.h"
#include "TVN_PC.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_ModList.h"
#include "PLG_GameStatics.h"
#include "TVNO_Mod.h"
#include "PLCO_ProfileManager.h"
#include "QC_Ascii.h"
#include "QC_CommandLine.h"
#include "QVoip_AudioDeviceMiles.h"
#include "QC_Debug.h"
#include "QC_StrConvert.h"
#include "QF_File.h"
#include "QF_FileList.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Font.h"
#include "QG_GuiDrawer.h"
#include "QG_Video.h"
#include "QR_Console.h"
#include "QR_Error.h"
#include "QR_Render.h"
#include "QVH_ClientMetric.h"
#include "QVH_Messaging.h"
#include "TVNR_Handshake.h"
#include "QR_RenderD3D.h"
#include "QR_SdlAppWindow.h"
#include "QS2_VoiceCapture.h"
#include "QS2_MilesEngine.h"
#include "QSYS_System.h"
#include "QC_Hash.h"
#include "TVNO_ContentArchives.h"
#include "TVNO_MapList.h"
#include "TVNO_Request.h"
#include "TVNO_RoleManager.h"
#include "TVNO_SaveGameManager.h"
#include "TVNO_SupportManager.h"
#include "TVN_PCWindow.h"
#include "TVN_StartupCode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// The sound categories and the options that set them.
	enum : u32
	{
		CATEGORY_EFFECTS = 0,
		CATEGORY_EFFECTS_2 = 1,
		CATEGORY_MUSIC = 2,
		CATEGORY_VOICE_3 = 3,
		CATEGORY_VOICE_4 = 4,
		CATEGORY_VOICE_5 = 5,
	};
	const f32 VOLUME_FADE_SECONDS = 2.0f;
	const s32 MIN_ACTIVATION_THRESHOLD = 500;

	// The sound library's quality preference for the trouble-shooting value.
	s32 locSoundPreference(u32 aTroubleShootingValue)
	{
		switch (aTroubleShootingValue)
		{
		case 1:
			return 12;
		case 2:
			return 16;
		case 3:
			return 24;
		default:
			return 8;
		}
	}

	// A fraction of full scale as a peak of 16-bit samples, truncated; a
	// value of the options file too large for an integer gives the largest,
	// one that is not a number gives 0.
	s32 locPeak(f32 aFraction)
	{
		const f32 peak = aFraction * 32768.0f;
		if (peak >= 2147483520.0f)
			return 0x7FFFFFFF;
		return peak > 0.0f ? s32(peak) : 0;
	}

	std::string locUtf8(const char16_t* aText)
	{
		if (!aText)
			return std::string();
		QC_Str<char> text;
		QC_WideToUtf8(text, aText);
		return std::string(text.GetText());
	}

	// True when aName ends in ".sdf", compared without case.
	bool locIsArchiveName(const char* aName)
	{
		const char* extension = QF_File::GetExtension(aName);
		return extension && QC_CompareNoCase(extension, "sdf") == 0;
	}
}

bool PL_App::SetupGraphics()
{
	PLCO_GameOptions& options = myProfiles->GetGameOptions();
	const PL3D_HardwareInfo& card = PL3D_HardwareInfo::ourInfo;
	if (options.myGraphicsCardId[0] != card.myDeviceId || options.myGraphicsCardId[1] != card.myVendorId)
	{
		// Another card than the one the options were made for: the tests
		// run again, without boxes; their result is not needed here.
		PL3D_HardwareTests tests;
		(void)tests.RunTests();
	}

	const bool changedFlag = myRender != nullptr;
	if (myRender)
	{
		if (!myRender->ChangeSettings())
		{
			QC_ERROR("PL3D_Render::ChangeSettings() failed.");
			return PrivFail(TVN_STARTUP_GENERAL);
		}
		QC_LOG("Renderer set up again: %u x %u %s", myRender->GetWidth(), myRender->GetHeight(),
			myWindow ? "in the window" : "headless");
	}
	else
	{
		PL3D_Render::ourNoMonitorFlag = GetWindowState_PC().myHeadlessFlag;
		PL3D_Render::ourErrorBoxHook = [](const char* aCaption, const char* aText) {
			QSYS_ShowMessageBox(aCaption, aText, QSYS_BOX_ERROR, !GetWindowState_PC().myHeadlessFlag);
		};
		// In a match's frame (which the frame's own GUI step leaves out) the
		// renderer owner draws the GUIs over the world, then the match's
		// overlays over the GUIs.
		PL3D_Render::ourRenderGuiHook = [](bool aSecondScreenFlag) {
			PL_App* app = PL_App::GetInstance();
			const bool matchFrameFlag = app && app->GetNavigator().GetEvent() == EVENT_OK && app->IsLoaded()
				&& !app->IsLoading();
			// An out-of-map page of a presentation lies under the GUIs (its
			// texts, which the renderer's frame draws after its overlays,
			// over everything).
			if (TV3D_RAdeziPlayer* moviePlayer = TV3D_RAdeziPlayer::GetInstance())
				moviePlayer->RenderOutOfMap();
			if (matchFrameFlag && app->GetGuiManager() && (app->myPresentationFlags[0] || aSecondScreenFlag))
				app->GetGuiManager()->Draw();
			// The match's overlays that lie over its screens (the unit bar
			// over the combat screen's plate, the paused text, the pointer).
			if (matchFrameFlag)
				if (PLP_Player* view = PLP_Player::GetCurrent())
					view->RenderOverGuis();
		};
		// A root that leaves the console font unset (an empty text) names none:
		// the engine then makes no console of its own.
		const auto setText = [](const char* aText) { return aText && *aText ? aText : nullptr; };
		if (!PL3D_Render::CreateEngine(Ice::GetMember(myRoot, "myRenderFiles", Ice::FAIL_SILENT), &options,
				setText(Ice::GetMemberValue(myRoot, "myFont", Ice::FAIL_SILENT)),
				setText(Ice::GetMemberValue(myRoot, "myFontDefinition", Ice::FAIL_SILENT)), myWindow))
		{
			QC_ERROR("PL3D::CreateEngine() failed.");
			return PrivFail(TVN_StartupCode::FromRendererError(QR_Error::GetLastError()));
		}
		myRender.reset(PL3D_Render::GetInstance());
		myRendererFlag = true;
		// The producer's global settings live for the process; its passes
		// reach the producer screen of a match while there is one.
		TVNP_ProducerGuiHandler::RegisterSettings();
		PL3D_Render::ourProducerBeforeRenderHook = [] {
			if (TVNP_ProducerGuiHandler* producer = TVNP_ProducerGuiHandler::GetInstance())
				producer->UpdateBeforeRender();
		};
		PL3D_Render::ourProducerOverlaysHook = [](bool aBroadcastFlag) {
			if (TVNP_ProducerGuiHandler* producer = TVNP_ProducerGuiHandler::GetInstance())
			{
				if (aBroadcastFlag)
					producer->DrawDivizizarOverlays();
				else
				{
					producer->DrawCameras();
					producer->DrawLocalOverlays();
					// Without a second screen the recording is of this one.
					PL3D_Render* render = PL3D_Render::GetInstance();
					if (!render || render->GetSecondScreenId() < 0)
						producer->CaptureRecording();
				}
			}
		};
		// The in-engine movie player of the process, driving the scripted
		// camera while a presentation runs.
		myMoviePlayer = std::make_unique<TV3D_RAdeziPlayer>();
		PrivLinkMoviePlayer();
		QC_LOG("Renderer set up: %u x %u %s", myRender->GetWidth(), myRender->GetHeight(),
			myWindow ? "in the window" : "headless");
		const QR_RenderSettings& current = QR_Render::ourRenderer->mySettings;
		QC_LOG("Optional meshes: windows %s, details %s", current.myRenderWindows ? "on" : "off",
			current.myRenderDetails ? "on" : "off");
	}
	PL_WindowPlacement::Apply(QR_RenderD3D::ourWindows, myWindow, s32(myRender->GetWidth()), s32(myRender->GetHeight()),
		myRender->IsFullscreen(), QC_CommandLine::IsPresent("borderlesswindow"));

	QG_GuiDrawer::ourSkinTextureV2Flag = options.myUITextureQuality.myValue == 0;
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
	{
		const char* skinFile =
			Ice::GetMemberValue(myRoot, "myPlayState.myPlayer.myEffects.myDrawerSkinFile", Ice::FAIL_SILENT);
		Ice* description = skinFile ? Ice::Create(skinFile) : nullptr;
		const Ice* skin = Ice::GetMemberAtIndex(Ice::GetMember(description, "mySkinFile.mySkins", Ice::FAIL_SILENT), 0);
		if (const char* texture = Ice::GetMemberValue(skin, "myFileName", Ice::FAIL_SILENT))
			(void)drawer->SetSkinTexture(texture);
		Ice::DeleteOwned(&description);
	}
	QG_FontCache::FlushCache();
	myGuiManager->UpdateAllWidgetLayouts();
	// The GUIs were placed for the aspect of the size before (centred and
	// edge-anchored widgets keep their shape at the window's height): at
	// another aspect they are laid out again from their files, at the GUI
	// manager's next update. (GUIs loaded later take the aspect in force.)
	if (changedFlag && QG_Factory::AspectChanged())
	{
		QC_LOG("The display aspect changed to %.3f: the GUIs are laid out again", QR_Render::GetAspectRatio());
		myGuiManager->RequestReload();
	}
	return true;
}

bool PL_App::SetupSound()
{
	if (QC_CommandLine::IsPresent("nosound") || QC_CommandLine::IsPresent("safemode"))
		return true;
	const PLCO_GameOptions& options = myProfiles->GetGameOptions();
	if (QS2_Engine::ourEngine)
	{
		if (auto* engine = dynamic_cast<QS2_MilesEngine*>(QS2_Engine::ourEngine))
			engine->myPreferenceQuality = locSoundPreference(options.mySoundTroubleShootingValue);
	}
	else if (!QS2_MilesEngine::Create(Ice::GetMemberValue(myRoot, "myMilesInfo.myRedistDirectory", Ice::FAIL_SILENT),
				 s32(options.mySoundTroubleShootingValue), myRoot))
	{
		QC_ERROR("Warning: Failed to init sound engine");
		return true;
	}

	QS2_Engine* engine = QS2_Engine::ourEngine;
	const f32 effects = f32(options.mySoundEffectsVolume) * 0.1f;
	const f32 music = f32(options.myMusicVolume) * 0.1f;
	const f32 voice = f32(options.myVoiceVolume) * 0.1f;
	engine->SetCategoryVolume(CATEGORY_EFFECTS, effects, VOLUME_FADE_SECONDS, false);
	engine->SetCategoryVolume(CATEGORY_EFFECTS_2, effects, VOLUME_FADE_SECONDS, false);
	engine->SetCategoryVolume(CATEGORY_MUSIC, music, VOLUME_FADE_SECONDS, false);
	engine->SetCategoryVolume(CATEGORY_VOICE_4, voice, VOLUME_FADE_SECONDS, false);
	engine->SetCategoryVolume(CATEGORY_VOICE_5, voice, VOLUME_FADE_SECONDS, false);
	engine->SetCategoryVolume(CATEGORY_VOICE_3, voice, VOLUME_FADE_SECONDS, false);
	QG_Video::ourMovieVolume = f32(options.myMovieVolume) * 0.1f;

	// The voice checks record a tone instead of the microphone and keep
	// the voice they hear in a file.
	f32 toneFrequency = 0.0f;
	if (!myVoiceDevice && QC_CommandLine::GetFloatValue("voicetone", toneFrequency) && toneFrequency > 0.0f)
	{
		char playbackFile[1024] = {};
		(void)QC_CommandLine::GetStringValue("voicelog", playbackFile, sizeof(playbackFile));
		myVoiceDevice = std::make_unique<PL_VoiceToneDevice>(toneFrequency, playbackFile);
		PLP_VoiceChat::SetAudioDevice(myVoiceDevice.get());
	}
	if (!myVoiceDevice)
	{
		// Set-up opens the microphone and the playback voice and starts
		// recording: the device is created and started in one. A headless
		// run needs no sound card and no microphone: a machine without one
		// records silence.
		QS2_VoiceCapture::SetSilentWhenMissing(IsHeadless_PC());
		auto device = std::make_unique<QVoip_AudioDeviceMiles>();
		auto* miles = dynamic_cast<QS2_MilesEngine*>(engine);
		if (!miles || !miles->GetDevice() || !device->Setup(miles->GetDevice()))
		{
			QC_ERROR("Warning: Failed to create audio device");
			return true;
		}
		myVoiceDevice = std::move(device);
		// The matches' voice chats play and record through it.
		PLP_VoiceChat::SetAudioDevice(myVoiceDevice.get());
	}

	if (PLP_VoiceChat* voiceChat = PLP_VoiceChat::GetCurrent())
	{
		voiceChat->SetInputVolume(f32(options.myVoipInVolume) * 0.1f);
		voiceChat->SetOutputVolume(f32(options.myVoipOutVolume) * 0.1f);
		// The threshold is a peak of 16-bit samples; very small settings
		// would open the microphone on noise.
		voiceChat->SetActivationThreshold(std::max(MIN_ACTIVATION_THRESHOLD, locPeak(options.myVoipThreshold)));
	}
	return true;
}

bool PL_App::PrivLoadGuiFile(const char* aMember)
{
	const Ice* files = Ice::GetMember(myRoot, "myGuiFiles", Ice::FAIL_SILENT);
	const char* file = Ice::GetMemberValue(files, aMember, Ice::FAIL_LOG);
	if (!file || !myGuiManager->LoadScript(file, false))
	{
		QC_ERROR("failed to load gui file '%s'", file ? file : aMember);
		return false;
	}
	QC_LOG("loaded '%s'...", file);
	return true;
}

bool PL_App::InitInitialGuis()
{
	myGuiManager->ClearAllWidgetImages();
	QG_FontCache::FlushCache();
	myGuiManager->UpdateAllWidgetLayouts();
	if (!myGuiManager->InitSounds(Ice::GetMemberValue(myRoot, "myGuiErrorSoundFile", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myGuiListSelectSoundFile", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myGuiButtonDownSoundFile", Ice::FAIL_SILENT),
			Ice::GetMemberValue(myRoot, "myGuiButtonReleaseSoundFile", Ice::FAIL_SILENT)))
	{
		QC_ERROR("failed to init gui sounds");
		return false;
	}
	if (!Ice::GetMember(myRoot, "myGuiFiles", Ice::FAIL_SILENT))
		return true;
	if (!PrivLoadGuiFile("Frontend"))
		return false;
	if (!InitIngameGui())
		return false;
	if (!PrivLoadGuiFile("Klx"))
		return false;
	// The online session's screens, in data that has them.
	const Ice* files = Ice::GetMember(myRoot, "myGuiFiles", Ice::FAIL_SILENT);
	for (const char* member : {"Online", "OnlineMenu", "OnlineAccount", "OnlineChat", "OnlineContacts", "OnlineOptions",
			 "OnlineCommunity", "OnlineServers", "OnlineJoinSame", "OnlineProfile", "OnlineClan", "OnlineClanWars",
			 "OnlineGuestbook", "OnlineClanMatch"})
		if (Ice::GetMemberValue(files, member, Ice::FAIL_SILENT) && !PrivLoadGuiFile(member))
			return false;
	return true;
}

PLVORN_Client* PL_App::PrivCreateOnlineSession()
{
	TVNVORN_LoginLinks links;
	links.myProfile = myProfiles.get();
	links.myGameText = myGameText;
	links.myRequester = myNetRequester;
	links.myOnlineSuspendedFlag = &myOfflineMatchFlag;
	links.mySaveProfile = [this] { (void)SaveProfile(); };
	links.myStartTutorial = [this](const char* aMapFile) {
		myGameSetup.myMapName = aMapFile;
		myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
		myGameSetup.myDifficultyLevel = myProfiles ? myProfiles->GetLastSelectedDifficulty() : 1;
		myNavigator.myOldSaveFlag = false;
		myNavigator.myCampaignStep = nullptr;
		myNavigator.SetEvent(EVENT_SET_PLAY_STATE);
	};
	links.myStartBenchmark = [this](const char* aBenchmarkFile) {
		myGameSetup.myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER_BENCHMARK;
		myNavigator.myText = aBenchmarkFile;
		myNavigator.SetEvent(EVENT_SET_REPLAY_STATE);
	};
	links.myOpenWebPage = [](const char* anAddress) {
		const std::vector<std::string> command = QSYS_BuildWebCommand(anAddress);
		if (command.empty() || !QSYS_StartCommand(command))
			QC_LOG("The page '%s' is not opened", anAddress);
	};
	links.myLocalMaps = &myMatchMaps;
	// A downloaded map joins the custom maps and the maps of a match.
	links.myAddMap = [this](const char* aMapPath) {
		PLCO_MissionMetaInfo* map = myCustomMaps.FindOrAddMap(aMapPath);
		if (!map)
			return false;
		if (!myMatchMaps.FindMapByName(aMapPath))
			myMatchMaps.AppendMap(map);
		return true;
	};
	links.myMatchMaps = &myMatchMaps;
	links.myPlayerName = &myJoinPlayerName;
	// The client reports' view of the machine, and the graphics report the
	// system report starts, sent through the logged-in messaging service.
	PLVORN_Client::SetHardwareReader(
		[](std::string& anAdapter, u32& aVideoMemoryMb, std::string& aVersion, std::string& aRendererSuffix) {
			anAdapter = PL3D_HardwareInfo::ourInfo.myDescription;
			const PL3D_Render* render = PL3D_Render::GetInstance();
			aVideoMemoryMb = render ? render->GetMaxVideoMemory() >> 20 : 0;
			char version[32];
			std::snprintf(version, sizeof(version), "%d.%d.%d.%d", 1, s32(TVNR_Handshake::ourBuildNumber),
				s32(TVNR_Handshake::ourMinorVersion), s32(TVNR_Handshake::ourProtocolVersion));
			aVersion = version;
			aRendererSuffix = QR_Render::ourRendererType == QR_RENDERER_D3D10 ? ", DX10"
				: QR_Render::ourRendererType == QR_RENDERER_D3D9			   ? ", DX9"
																				   : "";
		});
	PLVORN_Client::SetGraphicsReportStarter([] {
		PL3D_ClientMetrics::ourSender = [](const PL3D_ClientMetric* aRecords, u32 aCount, s32 aContext) {
			QVH_Messaging* messaging = QVH_Messaging::GetInstance();
			if (!messaging)
				return false;
			std::vector<QVH_ClientMetric> metrics;
			for (u32 index = 0; index < aCount; ++index)
				metrics.emplace_back(aRecords[index].myKey, aRecords[index].myValue);
			messaging->UpdateClientMetrics(u8(aContext), metrics.data(), u32(metrics.size()));
			return true;
		};
		PL3D_ClientMetrics::Start();
	});
	return PLVORN_Client::Create(myRoot, myGuiManager.get(), PLCO_OptionList::CreateInstance(), &myGameSetup, &links);
}

bool PL_App::InitIngameGui()
{
	return PrivLoadGuiFile("IngameSlim");
}

void PL_App::PrivFillMatchMaps()
{
	myMatchMaps.EmptyWithoutRelease();
	myMatchMaps.AppendMaps(mySinglePlayerMaps);
	myMatchMaps.AppendMaps(myCustomMaps);
}

bool PL_App::StartGlobalGui(const char* aGuiName, const char* aSubScreenName)
{
	PrivFillMatchMaps();
	ourMatchMapList = &myMatchMaps;
	ourGlobalMatchMapList = &myMatchMaps;
	if (myGlobalGui)
	{
		QC_LOG("restarting myGlobalGui.");
		myGlobalGui->SwitchGui(aGuiName, aSubScreenName);
		return true;
	}
	// Without a GUI manager (a run without GUIs) there are no screens.
	if (!myGuiManager)
		return true;
	QC_LOG("re-creating myGlobalGui.");
	PL_FrontEndContext context;
	context.myManager = myGuiManager.get();
	context.myNavigator = &myNavigator;
	context.myGameText = myGameText;
	context.myRoot = myRoot;
	context.myErrors = PLCO_OptionList::CreateInstance();
	context.myPlaySettings = &myGameSetup;
	context.myProfiles = myProfiles.get();
	context.myCursor = myCursor.get();
	context.myCurrentSaveName = [this] { return myCurrentSaveName; };
	context.myPlayer = [] { return PLP_Player::GetCurrent(); };
	context.mySoundTrack = mySoundTrack.get();
	context.myVoiceClient = [this]() -> QVoip_Client* {
		auto* play = dynamic_cast<PL_PlayState*>(myAppState.get());
		PL_IPlayMode* mode = play ? play->GetPlayMode() : nullptr;
		return mode ? mode->GetVoiceChat().GetClient() : nullptr;
	};
	context.myTakeLoadingBriefing = [this](const Ice*& aBriefing) {
		auto* play = dynamic_cast<PL_PlayState*>(myAppState.get());
		PL_IPlayMode* mode = play ? play->GetPlayMode() : nullptr;
		return mode && mode->TakeLoadingBriefing(aBriefing);
	};
	context.myOnlineMapLoading = [this] {
		if (myOnlineSession && !myOfflineMatchFlag && myOnlineSession->IsLoggedIn())
			myOnlineSession->SetIsLoadingMap();
	};
	context.myLocalPlayerName = [this] { return myJoinPlayerName.empty() ? std::u16string(u"PLAYER") : myJoinPlayerName; };
	context.myBotOptions = &myBotOptions;
	context.myMatchMaps = &myMatchMaps;
	context.myMatchPlayerName = &myJoinPlayerName;
	context.myOnlineSessionSuspendedFlag = &myOfflineMatchFlag;
	// "lanport <port>": the server browser listens there (tests on loopback).
	s32 lanPort = 0;
	if (QC_CommandLine::GetIntValue("lanport", lanPort) && lanPort > 0 && lanPort < 65536)
		PL_BrowseServersHandler::ourDiscoveryPort = u16(lanPort);
	context.mySaveGames = mySaveGames.get();
	context.mySetCurrentSaveName = [this](const std::u16string& aName) { myCurrentSaveName = aName; };
	context.myCustomMaps = &myCustomMaps;
	context.myTeams = myTeamDefinitions.get();
	context.myGameOptions = &myProfiles->GetGameOptions();
	context.myControllerOptions = &myProfiles->GetControllerOptions();
	context.mySetupGraphics = [this] { return SetupGraphics(); };
	context.mySetupSound = [this] { return SetupSound(); };
	context.mySaveProfile = [this] { return myProfiles->SaveIfInitialised(); };
	context.myVoiceDevice = [this] { return myVoiceDevice.get(); };
	context.myReadDisplay = [this](PL_FrontEndContext::DisplayInfo& anInfo) {
		const PLCO_GameOptions& options = myProfiles->GetGameOptions();
		for (const QR_DisplayMode& mode : PL3D_Render::GetDisplayModes(options.myAdapterId))
			anInfo.myModes.push_back({mode.myWidth, mode.myHeight, mode.myBitDepth});
		const PL3D_Render* render = PL3D_Render::GetInstance();
		anInfo.myMaxWidth = render && render->myMaxWidth ? render->myMaxWidth : 0xFFFFFFFFu;
		anInfo.myMaxHeight = render && render->myMaxHeight ? render->myMaxHeight : 0xFFFFFFFFu;
		anInfo.myBackBufferWidth = options.myWidth;
		anInfo.myBackBufferHeight = options.myHeight;
		anInfo.myPhysicalMemory = PL3D_HardwareInfo::ourInfo.myPhysicalMemory;
		if (render)
		{
			anInfo.myMaxPixelShaderVersion = render->myMaxPixelShaderVersion;
			anInfo.myMaxFSAA = render->myMaxFSAA;
		}
		return true;
	};
	context.myRecommendedOptions = [](PLCO_GameOptions& anOptions) {
		if (const PL3D_Render* render = PL3D_Render::GetInstance())
		{
			render->SetDefaultOptions(anOptions);
			render->VerifyOptions(anOptions);
		}
	};
	context.myOptionsTooHigh = [](const PLCO_GameOptions& anOptions) {
		const PL3D_Render* render = PL3D_Render::GetInstance();
		return render && render->AreOptionsTooHigh(anOptions);
	};
	myGlobalGui.reset(PL_GlobalGui::Create(context, aGuiName, aSubScreenName));
	if (!myGlobalGui)
	{
		QC_ERROR("failed to create state.");
		return false;
	}
	return true;
}

bool PL_App::SetupSaveGames()
{
	if (!mySaveGames->Init(PLCO_Directory::GetSaveGameDirectory(),
			Ice::GetMemberValueLocString(myRoot, "myAutoSaveName", Ice::FAIL_SILENT)))
	{
		QC_ERROR("Failed to init savegames!");
		return false;
	}
	const TVNO_SaveGameManager::SaveGame* save = mySaveGames->FindSaveGame(nullptr);
	if (!save)
		return true;
	const std::u16string name(save->mySaveName.GetText());
	if (!mySaveGames->SelectSaveGame(name.c_str(), *myProfiles))
	{
		QC_ERROR("Failed to load campaign state");
		return true;
	}
	myCurrentSaveName = name;
	return true;
}

bool PL_App::SetupMaps()
{
	if (!myProfiles->LoadCampaigns())
		QC_LOG("Failed to load campaigns...");

	QF_FileList* entries = nullptr;
	(void)QF_File::FindFiles("maps", &entries);
	for (QF_FileList* entry = entries; entry; entry = entry->myNext)
	{
		if (!entry->myFolderFlag)
			continue;
		char mapFile[260];
		const s32 length = std::snprintf(mapFile, sizeof(mapFile), "maps/%s/%s.ice", entry->myName, entry->myName);
		if (length < 0 || length >= s32(sizeof(mapFile)))
			continue;
		// A map of Zadiv sources only compiles as it loads.
		char sourceFile[260];
		std::snprintf(sourceFile, sizeof(sourceFile), "maps/%s/%s.zadiv", entry->myName, entry->myName);
		if ((!QF_File::GetFileInfo(mapFile) && !QF_File::GetFileInfo(sourceFile)) || mySinglePlayerMaps.FindMapByName(mapFile))
			continue;
		// FindOrAddMap appends the map to the list and to its random pool.
		(void)mySinglePlayerMaps.FindOrAddMap(mapFile);
	}
	QF_FileList::Clear(&entries);
	for (s32 i = 0; i < mySinglePlayerMaps.GetCount(); ++i)
	{
		const PLCO_MissionMetaInfo* map = mySinglePlayerMaps.GetMap(i);
		QC_LOG("%25llu - %s - %s", static_cast<unsigned long long>(map->GetContentId()), locUtf8(map->GetName()).c_str(),
			map->GetMapFile());
	}

	// The custom maps: each ".sdf" archive of the custom-maps folder holds
	// one map, "maps/<archive name>/<archive name>.ice". The archives come
	// from other machines: one with entries outside its own map folder,
	// which would stand in for the game's files or another map's, is not
	// mounted.
	const char* folder = PLCO_Directory::GetCustomMapsDirectory();
	QF_FileList* archives = nullptr;
	if (folder && folder[0])
		(void)QF_File::FindFiles(folder, &archives);
	for (QF_FileList* entry = archives; entry; entry = entry->myNext)
	{
		if (entry->myFolderFlag || !locIsArchiveName(entry->myName))
			continue;
		const u32 nameLength = u32(std::strlen(entry->myName));
		if (nameLength <= 4)
			continue;
		const std::string mapName(entry->myName, nameLength - 4);
		char mapFile[260];
		const s32 fileLength =
			std::snprintf(mapFile, sizeof(mapFile), "maps/%s/%s.ice", mapName.c_str(), mapName.c_str());
		if (fileLength < 0 || fileLength >= s32(sizeof(mapFile)))
			continue;
		std::string archive(folder);
		if (archive.back() != '/')
			archive += '/';
		archive += entry->myName;
		if (!TVNO_ContentArchives::MountMapArchive(archive.c_str()))
			continue;
		(void)myCustomMaps.FindOrAddMap(mapFile);
	}
	QF_FileList::Clear(&archives);
	return true;
}

void PL_App::PrivHideCursor()
{
	if (myCursor && myCursor->IsEnabled())
		myCursor->SetEnabled(false);
	if (GetWindowState_PC().mySystemCursorFlag)
		QR_ShowSystemCursor(false);
}

void PL_App::PrivShowCursor()
{
	if (myCursor && !myCursor->IsEnabled())
		myCursor->SetEnabled(true);
	if (GetWindowState_PC().mySystemCursorFlag)
		QR_ShowSystemCursor(true);
}

bool PL_App::ToggleFullscreen(char* anOutput)
{
	const u32 OUTPUT_SIZE = QR_Console::TEXT_SIZE;
	if (IsLoading())
	{
		std::snprintf(anOutput, OUTPUT_SIZE, "Fullscreen toggle not allowed while loading.");
		return true;
	}
	PrivHideCursor();
	const bool fullscreenFlag = !(myRender && myRender->IsFullscreen());
	PL3D_Render::ourFullscreenSwitchedFlag = true;
	myProfiles->GetGameOptions().myFullscreenFlag = fullscreenFlag;
	GetWindowState_PC().myFullscreenFlag = fullscreenFlag;
	const bool resultFlag = SetupGraphics();
	PrivShowCursor();
	const char* mode = fullscreenFlag ? "fullscreen" : "windowed";
	if (!resultFlag)
		std::snprintf(anOutput, OUTPUT_SIZE, "Error when switching to %s mode!", mode);
	else
		std::snprintf(anOutput, OUTPUT_SIZE, "Switched to %s mode.", mode);
	return true;
}

bool PL_App::PrivLoadGameText()
{
	const char* name = Ice::GetMemberValue(myRoot, "myGameTextFile", Ice::FAIL_LOG);
	Ice* file = name ? Ice::Create(name) : nullptr;
	const Ice* text = Ice::GetMember(file, "myGameText", Ice::FAIL_LOG);
	if (!text)
	{
		Ice::Delete(file);
		return false;
	}
	// Every holder of the game text gets the new one before the old one is
	// freed: the online session, the chat manager and the front-end screens.
	myGameText = text;
	if (myOnlineSession)
		myOnlineSession->SetGameText(myGameText);
	if (PLP_ChatManager* chat = PLP_ChatManager::GetInstance())
		chat->SetGameText(myGameText);
	// The front-end screens read the game text they were made with: they
	// are made anew over the new one, on the main menu.
	if (myGlobalGui)
	{
		myGlobalGui.reset();
		if (!StartGlobalGui("Menu_Main", ""))
			QC_ERROR("the front-end screens could not be made over the new game text");
	}
	myGameTextFile.Reset(file);
	return true;
}

bool PL_App::ReloadForMod(bool aFlag)
{
	TVNO_RoleManager::Destroy();
	TVNO_SupportManager::Destroy();
	// The game-rules root's team definitions point into the directory's
	// team list: they go before it and are made again over the new one.
	PLG_GameStatics::Destroy();
	// The match list borrows the single-player maps that go here: it is
	// emptied with them and filled again once the maps are listed anew.
	myMatchMaps.EmptyWithoutRelease();
	mySinglePlayerMaps.ReleaseMaps();
	mySinglePlayerMaps.Init();
	ourSinglePlayerMapList = nullptr;
	if (aFlag)
		myOnlineSession.reset();

	// The directory is freed: its holders (the application's root, the
	// online session) let go of it first and get the new root once it is
	// loaded, so none is left reading freed nodes whatever fails between.
	// The game text stays until the new one has replaced it in every holder
	// (PrivLoadGameText).
	myRoot = nullptr;
	if (myOnlineSession)
		(void)myOnlineSession->SetData(nullptr);
	PLCO_DataDirectory::Destroy();

	PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	if (!directory)
	{
		QC_ERROR("Failed to load directory file 'directory.ice'");
		return false;
	}
	myRoot = directory->GetDataRoot();
	if (myOnlineSession)
		(void)myOnlineSession->SetData(myRoot);
	TVNO_Request::Init(myRoot);
	if (!SetupGraphics())
		return false;
	if (!PLG_GameStatics::GetInstance())
		return false;
	(void)SetupMaps();
	ourSinglePlayerMapList = &mySinglePlayerMaps;
	PrivFillMatchMaps();
	myTeamDefinitions.reset(PLCO_TeamDefinitions::Create(directory->GetTeams()));
	if (!myTeamDefinitions || !TVNO_RoleManager::Create(myRoot) || !TVNO_SupportManager::Create(myRoot))
		return false;

	if (aFlag)
	{
		myOnlineSession.reset(PrivCreateOnlineSession());
		if (!myOnlineSession)
			return false;
	}

	if (!PrivLoadGameText())
		return PrivFail(TVN_STARTUP_GENERAL);

	if (aFlag)
	{
		myGuiManager->Shutdown();
		myGlobalGui.reset();
		QG_GuiDrawer::Destroy();
		(void)InitInitialGuis();
		myGuiManager->DeactivateAllGuis();
		myGuiManager->ActivateGui(QC_HashString("Backdrop"), QG_Event::NoGuiId());
		if (!StartGlobalGui("Menu_Main", ""))
			return false;
	}

	if (myRender)
	{
		const char16_t* text = Ice::GetMemberValueLocString(myGameText, "myPlayer.myReloadingResources", Ice::FAIL_SILENT);
		if (text)
		{
			std::wstring wide;
			for (const char16_t* c = text; *c; ++c)
				wide += wchar_t(*c);
			myRender->SetReloadingText(wide);
		}
	}

	// The online session refreshed its mod-dependent data with the game text
	// above.
	if (myAppState)
		myAppState->OnDataReloaded();
	myModReloadPendingFlag = !aFlag;
	return true;
}

bool PL_App::ChangeMod(u32 aModId, bool aFlag)
{
	PLCO_ModList* mods = PLCO_ModList::GetInstance();
	if (!mods)
		return false;
	const TVNO_Mod* current = mods->GetCurrentMod();
	if (current && current->GetId() == aModId)
		return true;
	if (!mods->SetCurrentMod(aModId))
		return false;
	return ReloadForMod(aFlag);
}

void PL_App::PrivLinkMoviePlayer()
{
	TV3D_RAdeziPlayer::Links& links = TV3D_RAdeziPlayer::ourLinks;
	links.myScriptCameraExists = [] { return TVNP_ScriptCamera::ourInstance != nullptr; };
	links.myGrabScriptCamera = [] {
		if (TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance)
			camera->GrabCamera(true, false, true);
	};
	links.myReleaseScriptCamera = [] {
		if (TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance)
			camera->ReleaseCamera();
	};
	links.mySetBars = [](f32 anAmount, f32 anAspect) {
		TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance;
		if (camera && anAmount >= 0.0f)
			camera->myBarAmount = anAmount;
		if (camera && anAspect > 0.0f)
			camera->myBarAspect = anAspect;
	};
	links.myFollowCamera = [](f32 aFieldOfView, const f32 (&aPosition)[3], const f32 (&aLookAt)[3], f32 aBank) {
		TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance;
		if (!camera)
			return;
		camera->ZoomToNow(aFieldOfView);
		camera->GoToPositionNow(aPosition[0], aPosition[1], aPosition[2]);
		camera->LookAtPositionNow(aLookAt[0], aLookAt[1], aLookAt[2]);
		camera->BankNow(aBank);
	};
	// The music: the current view's music track.
	links.myCurrentTrack = []() -> const char* {
		const PLP_Player* view = PLP_Player::GetCurrent();
		return view ? view->GetMusic().GetDefinition().myFile.c_str() : "";
	};
	links.mySetTrack = [](const char* aTrack, f32 aFadeTime) {
		if (PLP_Player* view = PLP_Player::GetCurrent())
			(void)view->GetMusic().SetTrack(aTrack, TV3D_RAdeziPlayer::MUSIC_CATEGORY, 0, false, aFadeTime);
	};
	links.myStopTrack = [](f32 aFadeTime) {
		if (PLP_Player* view = PLP_Player::GetCurrent())
			view->GetMusic().Stop(aFadeTime);
	};
}
