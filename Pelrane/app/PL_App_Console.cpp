// The application's console commands and variables, and the replay audio
// tool behind "AddCommentaryToReplay" and "AddMusicToReplay".
#include "PL_App.h"

#include "PL_FrontEndScreens_StandIn.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_Campaign.h"
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_SystemInfo.h"
#include "QF_File.h"
#include "QF_Path.h"
#include "QG_GuiDrawer.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "QN_NetStats.h"
#include "QR_Console.h"
#include "TVNO_SaveGameManager.h"
#include "qrw_file.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
	// The build and protocol the "version" command reports.
	constexpr s32 BUILD_MAJOR = 34;
	// Printed with four digits, so the build reads "34.0001".
	constexpr s32 BUILD_MINOR = 1;
	constexpr s32 PROTOCOL_VERSION = 126;

	// "fps2": its own calls per second of the frame clock.
	bool ourFps2StartedFlag = false;
	// Start of the current measuring window; the calls are counted from here, and the value keeps
	// the last finished result.
	f32 ourFps2StartTime = 0.0f;
	u32 ourFps2Calls = 0;
	f32 ourFps2Value = 0.0f;

	// The reply of a command: formatted into its argument buffer.
	QC_PRINTF_FORMAT(2, 3) void PrivReply(char* aText, const char* aFormat, ...)
	{
		va_list arguments;
		va_start(arguments, aFormat);
		// Longer text is cut at TEXT_SIZE and still ends in a zero, so the buffer must hold at
		// least that many characters. The arguments must not point into aText, which is
		// overwritten while they are read.
		std::vsnprintf(aText, QR_Console::TEXT_SIZE, aFormat, arguments);
		va_end(arguments);
	}

	// Counts its own calls, so the result matches the frame rate only if the command runs once per
	// frame. The first call opens the window and reports 0.0.
	bool PrivFps2(char* aText)
	{
		const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
		if (!ourFps2StartedFlag)
		{
			ourFps2StartTime = now;
			ourFps2Value = 0.0f;
			ourFps2StartedFlag = true;
		}
		++ourFps2Calls;
		const f32 elapsed = now - ourFps2StartTime;
		// The value changes only once a full second has passed: 120 calls in 2 seconds give 60.0.
		// Calls in between repeat the last value.
		if (elapsed >= 1.0f)
		{
			ourFps2Value = f32(ourFps2Calls) / elapsed;
			ourFps2StartTime = now;
			ourFps2Calls = 0;
		}
		PrivReply(aText, "%.1f", double(ourFps2Value));
		return true;
	}

	bool PrivSetMaxFps(char* aText)
	{
		// Text that is no number gives 0, which is out of range and becomes -1. An input of 60
		// stores a minimum frame time of 1/60 second, while -1 is stored as -1.0 and not divided.
		s32 fps = std::atoi(aText);
		if (fps < 1 || fps > 999)
			fps = -1;
		if (QI_Time* clock = QI_Time::GetInstance())
			clock->myMinFrameTime.store(fps == -1 ? -1.0f : 1.0f / f32(fps));
		PrivReply(aText, "Setting Max FPS to %d", fps);
		return true;
	}

	bool PrivAddAudio(char* aText, const char* anOverlayName)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app)
		{
			aText[0] = 0;
			return true;
		}
		// The hash of the overlay's name marks its events in the replay, so commentary and music
		// are told apart and can both be present.
		return app->AddAudioToReplay(aText, QC_HashString(anOverlayName));
	}

	bool PrivAddCommentary(char* aText)
	{
		return PrivAddAudio(aText, "PlayCommentaryOverlay");
	}

	bool PrivAddMusic(char* aText)
	{
		return PrivAddAudio(aText, "PlayMusicOverlay");
	}

	bool PrivUnlockAllMaps(char* aText)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app)
		{
			aText[0] = 0;
			return true;
		}
		return app->UnlockAllMaps(aText);
	}

	bool PrivSwitchFullscreen(char* aText)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app)
		{
			aText[0] = 0;
			return true;
		}
		return app->ToggleFullscreen(aText);
	}

	bool PrivVersion(char* aText)
	{
		PrivReply(aText, "Build: %d.%04d, protocol: %d", BUILD_MAJOR, BUILD_MINOR, PROTOCOL_VERSION);
		return true;
	}

	bool PrivPythonDebugToggle(char* aText)
	{
		// The reply is empty whether or not there was a front end to toggle.
		aText[0] = 0;
		PL_App* app = PL_App::GetInstance();
		if (app && app->GetFrontEndScreens())
			app->GetFrontEndScreens()->TogglePythonDebug();
		return true;
	}

	bool PrivStabilityFactor(char* aText)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app || !app->GetProfileManager())
		{
			aText[0] = 0;
			return true;
		}
		// A reference into the live options: InitializedUpdate reads the same value for its frame
		// delay.
		s32& factor = app->GetProfileManager()->GetGameOptions().myStabilityFactor;
		// Without an argument the command only reports the value. With one it is held to 0 to 100:
		// "250" gives 100, "-5" gives 0 and a word gives 0.
		if (aText[0])
		{
			const s32 value = std::atoi(aText);
			factor = value < 0 ? 0 : (value > 100 ? 100 : value);
		}
		PrivReply(aText, "%i", factor);
		return true;
	}

	bool PrivNetStat(char* aText, bool aSentFlag, const char* aLabel)
	{
		u32 history[QN_NetStats::SLOT_COUNT];
		const bool readFlag = aSentFlag ? QN_NetStats::GetSentHistory(history) : QN_NetStats::GetReceivedHistory(history);
		// Unlike most handlers here, this one returns false when it has nothing to report; the
		// history array is not read in that case.
		if (!readFlag)
		{
			aText[0] = 0;
			return false;
		}
		const QN_NetStats::Averages averages = QN_NetStats::GetAverages(history);
		PrivReply(aText, "%s: %6u bytes last second - %6u/%6u/%6u (avg. bytes/s last 10/60/120 seconds)\n", aLabel,
			averages.myLastSecond, averages.myLast10, averages.myLast60, averages.myLast120);
		return true;
	}

	bool PrivNetStatSent(char* aText)
	{
		return PrivNetStat(aText, true, "Sent");
	}

	bool PrivNetStatReceived(char* aText)
	{
		return PrivNetStat(aText, false, "Received");
	}

	bool PrivGuiToggleWireframe(char* aText)
	{
		if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
			drawer->ToggleWireframe();
		PrivReply(aText, "Toggled wireframe.");
		return true;
	}

	s64 PrivMegabytes(u64 aBytes)
	{
		// The shift divides by 1048576 and rounds down, so 1572864 bytes count as 1 MB.
		return s64(aBytes >> 20);
	}

	bool PrivMemUsage(char* aText)
	{
		QC_MemoryStatus status;
		QC_GetMemoryStatus(status);
		PrivReply(aText, "Available: %" PRId64 "/%" PRId64 " MB Physical: %" PRId64 "/%" PRId64 " MB",
			PrivMegabytes(status.myAvailableVirtual), PrivMegabytes(status.myTotalVirtual),
			PrivMegabytes(status.myAvailablePhysical), PrivMegabytes(status.myTotalPhysical));
		return true;
	}

	bool PrivMemPython(char* aText)
	{
		const qrw_totals totals = qrw_gettotals();
		const s64 bytes = s64(totals.myBytes);
		const s64 blocks = s64(totals.myBlocks);
		// The test avoids a division by zero when no block is allocated. The division drops the
		// rest: 1000 bytes in 3 blocks give 333.
		const s64 average = blocks != 0 ? bytes / blocks : 0;
		PrivReply(aText, "Python: %" PRId64 " bytes in %" PRId64 " allocs.   Num ever: %" PRId64 "   (avg size: %" PRId64 " bytes)",
			bytes, blocks, s64(totals.myEver), average);
		return true;
	}

	// Characters the name split treats as white space: the codes 1 to 32
	// (bytes of 128 and above belong to the names, as in UTF-8 names).
	bool PrivIsSpace(char aCharacter)
	{
		// The cast matters where char is signed: bytes from 128 up would be negative and pass as
		// blanks. A zero byte passes the test too, so a loop over a C string must check for its
		// end first.
		return u8(aCharacter) <= 32;
	}

	bool PrivEndsWith(const std::string& aText, const char* aSuffix)
	{
		const size_t length = std::strlen(aSuffix);
		// The size is compared first because the subtraction would wrap around for a text shorter
		// than the suffix. Case counts, so ".MP3" does not match ".mp3".
		return aText.size() >= length && aText.compare(aText.size() - length, length, aSuffix) == 0;
	}

	// The full path of a name in the replay folder; false for a name that
	// would leave the folder (".." or an absolute path).
	bool PrivReplayFolderPath(const char* aFolder, const std::string& aName, char (&aPath)[QF_Path::MAX_DISK_PATH])
	{
		// The array is passed by reference, so sizeof gives its full size and not that of a
		// pointer.
		return QF_Path::JoinConfined(aFolder, aName.c_str(), aPath, sizeof(aPath));
	}
}

void PL_App::RegisterConsoleCommands(QR_Console& aConsole)
{
	aConsole.SetDisplayMode(QR_CONSOLE_HIDDEN);
	// Variables are handed over by address, so this object has to outlive the console's use of
	// them.
	aConsole.AddVariable("fps", &myFps);
	aConsole.AddCommand("fps2", PrivFps2);
	aConsole.AddCommand("setmaxfps", PrivSetMaxFps);
	aConsole.AddCommand("AddCommentaryToReplay", PrivAddCommentary);
	aConsole.AddCommand("AddMusicToReplay", PrivAddMusic);
	aConsole.AddCommand("UnlockAllMaps", PrivUnlockAllMaps);
	aConsole.AddCommand("SwitchFullscreen", PrivSwitchFullscreen);
	// The bindings name a command, so they follow its registration. Both names of the key are
	// bound.
	aConsole.ExecCommand("bind alt+enter SwitchFullscreen", false);
	aConsole.ExecCommand("bind alt+return SwitchFullscreen", false);
	aConsole.AddCommand("version", PrivVersion);
	aConsole.AddCommand("pythondebugtoggle", PrivPythonDebugToggle);
	aConsole.AddVariable("SuperScreenShotLevel", &mySuperScreenShotLevel);
	aConsole.AddVariable("AutoBloomScreenShots", &myAutoBloomScreenShots);
	aConsole.AddCommand("StabilityFactor", PrivStabilityFactor);
	aConsole.AddCommand("netstat_sent", PrivNetStatSent);
	aConsole.AddCommand("netstat_received", PrivNetStatReceived);
	aConsole.AddCommand("GuiToggleWireframe", PrivGuiToggleWireframe);
	aConsole.AddCommand("MEM_Usage", PrivMemUsage);
	aConsole.AddCommand("MEM_Python", PrivMemPython);
}

// Builds a new replay in memory from the old one, with the audio file added, and saves it over the
// old one. Earlier events of the same overlay are left out, so adding music twice replaces the
// music and keeps the commentary. The result is true on every path; success or failure is told
// only by the text in aText.
bool PL_App::AddAudioToReplay(char* aText, u32 anOverlayHash)
{
	if (!aText || !aText[0])
	{
		if (aText)
			PrivReply(aText, "ERROR: Invalid arguments.");
		return true;
	}
	// The replay name runs up to the first blank, the audio name from there.
	std::string replayName;
	std::string audioName;
	// "match.tvndemo my song.mp3" splits into "match.tvndemo" and "my song.mp3", so only the audio
	// name may contain spaces. Without a space the replay name stays empty and fails the suffix
	// test below.
	if (const char* blank = std::strchr(aText, ' '))
	{
		replayName.assign(aText, size_t(blank - aText));
		// The search above finds only a space, so a tab in front of it would still be at the end
		// of the replay name.
		while (!replayName.empty() && PrivIsSpace(replayName.back()))
			replayName.pop_back();
		const char* audio = blank;
		while (*audio && PrivIsSpace(*audio))
			++audio;
		audioName = audio;
	}
	else
		audioName = aText;

	// Names that would leave the replay folder (".." or an absolute path)
	// are refused as invalid names.
	const char* folder = PLCO_Directory::GetReplayDirectory();
	char replayPath[QF_Path::MAX_DISK_PATH];
	// Without a replay folder only the suffix is tested and replayPath stays unset; the check for
	// a null folder below returns before either path is used.
	if (!PrivEndsWith(replayName, ".tvndemo") || (folder && !PrivReplayFolderPath(folder, replayName, replayPath)))
	{
		PrivReply(aText, "ERROR: Invalid replay file: %s", replayName.c_str());
		return true;
	}
	char audioPath[QF_Path::MAX_DISK_PATH];
	if (!PrivEndsWith(audioName, ".mp3") || (folder && !PrivReplayFolderPath(folder, audioName, audioPath)))
	{
		PrivReply(aText, "ERROR: Invalid audio file: %s", audioName.c_str());
		return true;
	}
	// Tested after both names, so a wrong name gets its own message even when there is no folder.
	if (!folder)
	{
		PrivReply(aText, "ERROR: Audio file not found: %s", audioName.c_str());
		return true;
	}

	QF_File audio;
	if (!audio.Open(audioPath, QF_File::MODE_READ))
	{
		PrivReply(aText, "ERROR: Audio file not found: %s", audioName.c_str());
		return true;
	}
	// An empty audio file gets a one-byte buffer and skips the read; its chunk is then written
	// with size 0.
	std::unique_ptr<u8[]> audioBytes(new u8[audio.GetSize() ? audio.GetSize() : 1]);
	u32 audioSize = audio.GetSize();
	if (audioSize != 0 && !audio.Read(audioBytes.get(), audioSize))
	{
		PrivReply(aText, "ERROR: Audio file not found: %s", audioName.c_str());
		return true;
	}
	audio.Close();

	std::unique_ptr<PLCO_BinTagFile> old(PLCO_BinTagFile::Create(replayPath));
	if (!old || !old->Load())
	{
		PrivReply(aText, "ERROR: Replay file not found: %s", replayName.c_str());
		return true;
	}

	// Every write is checked: a replay whose copy could not be built whole
	// is not saved over the old one.
	bool builtFlag = true;
	std::unique_ptr<PLCO_BinTagFile> built(PLCO_BinTagFile::Create(replayPath));
	// Each step is joined with &&, so after the first failure no later write is tried and the flag
	// stays false up to the check before Save.
	builtFlag = builtFlag && built->WriteInt("DemoFile", 1);
	{
		PLCO_BinTagFile header;
		// Searches go on from the cursor, so it is set back to the start before each new kind of
		// tag. A replay without this header is copied without one.
		old->SetCursor(0);
		if (old->GetChunkForTag("DemoHeader", header))
			builtFlag = builtFlag && PLCO_BinTagFile::CopyChunkTo(header, *built);
	}
	// Each of these fields is read from the start of the old file, so the order here sets only the
	// order in the new one.
	builtFlag = builtFlag && built->WriteWideString("SaveName", old->ReadWideStringFromStart("SaveName", u""));
	builtFlag = builtFlag && built->WriteInt("FileVersion", old->ReadIntFromStart("FileVersion"));
	builtFlag = builtFlag && built->WriteWideString("ReplayName", old->ReadWideStringFromStart("ReplayName", u""));
	builtFlag = builtFlag && built->WriteFloat("TotalTime", old->GetTotalTime());

	// The streams but the audio stream, whole and in order; the audio
	// stream's events but those of this overlay go into a new audio stream.
	PLCO_BinTagFile audioStream;
	builtFlag = builtFlag && audioStream.WriteInt("StreamType", 2);
	PLCO_BinTagFile stream;
	old->SetCursor(0);
	while (builtFlag && old->GetChunkForTag("StreamType", stream))
	{
		// Type 2 is the audio stream. It is not copied whole but taken apart below, so that single
		// events can be left out.
		if (stream.GetRootInt() != 2)
		{
			builtFlag = PLCO_BinTagFile::CopyChunkTo(stream, *built);
			continue;
		}
		PLCO_BinTagFile event;
		stream.SetCursor(0);
		while (builtFlag && stream.GetChunkForTag("Event", event))
		{
			u8 payload[8];
			// An event's data is eight bytes: a float time, then the overlay hash at offset 4. An
			// event of another size is not carried over.
			if (event.GetRootDataSize() != sizeof(payload) || event.ReadRootData(payload) != sizeof(payload))
				continue;
			u32 hash = 0;
			std::memcpy(&hash, payload + 4, sizeof(hash));
			if (hash != anOverlayHash)
				builtFlag = PLCO_BinTagFile::CopyChunkTo(event, audioStream);
		}
	}
	PLCO_BinTagFile track;
	u8 audioEvent[8];
	// Time 0 places the new overlay event at the very start of the replay.
	const f32 eventTime = 0.0f;
	std::memcpy(audioEvent, &eventTime, sizeof(eventTime));
	std::memcpy(audioEvent + 4, &anOverlayHash, sizeof(anOverlayHash));
	// The new part is put together from the inside out: event and audio bytes go into the track,
	// the track into the audio stream, and that into the replay behind all its other streams.
	builtFlag = builtFlag && track.WriteChunk("Event", PLCO_BinTagFile::TYPE_DATA, audioEvent, sizeof(audioEvent));
	builtFlag = builtFlag && track.WriteChunk("aAudioData", PLCO_BinTagFile::TYPE_DATA, audioBytes.get(), audioSize);
	builtFlag = builtFlag && PLCO_BinTagFile::CopyChunkTo(track, audioStream);
	builtFlag = builtFlag && PLCO_BinTagFile::CopyChunkTo(audioStream, *built);
	// The old replay is no longer needed and is let go before Save replaces the file at the same
	// path.
	old.reset();

	// Save writes a new file and renames it over the replay: a failure keeps
	// the old replay.
	if (!builtFlag || !built->Save())
	{
		PrivReply(aText, "ERROR: Could not write replay file: %s", replayName.c_str());
		return true;
	}
	PrivReply(aText, "%s was successfully added to %s.", audioName.c_str(), replayName.c_str());
	return true;
}

bool PL_App::UnlockAllMaps(char* aText)
{
	// The current save is the profile's campaign save; without one (or
	// without its campaign) nothing changes.
	const char16_t* saveName = myProfiles ? myProfiles->GetCampaignName() : nullptr;
	PLCO_Campaign* campaign = myProfiles ? myProfiles->GetCurrentCampaign() : nullptr;
	if (!saveName || !saveName[0] || !campaign)
	{
		PrivReply(aText, "No maps unlocked - Please load/create a valid campaign \"profile\" first");
		return true;
	}
	campaign->UnlockAll();
	// A failed save here or below is logged and does not stop the command; the maps stay unlocked
	// in memory.
	if (myProfiles->IsInitialised() && !myProfiles->Save())
		QC_ERROR("The profile could not be saved");
	myNavigator.myCampaignStep = nullptr;
	myNavigator.myOldSaveFlag = false;

	// The save is written again with the new progress: the latest save of
	// the campaign, else the automatic save.
	TVNO_SaveGameManager::SaveGame* latest = mySaveGames->FindSaveGame(nullptr);
	// The record's furthest item is raised before the save is written, so both agree with the
	// campaign.
	if (latest)
		latest->myFurthestItem = campaign->GetFurthestIndex();
	QC_Str<char16_t> name = latest ? latest->mySaveName : QC_Str<char16_t>(mySaveGames->GetAutoSaveName());
	const PLCO_Campaign::Item* progress = campaign->GetProgressItem();
	// A campaign without a progress item is saved with an empty file name.
	if (!mySaveGames->Save(name, false, progress ? progress->myFile.GetText() : "", myProfiles->GetLastSelectedDifficulty(),
			myProfiles->GetCurrentCampaignIndex(), nullptr, nullptr, campaign))
		QC_ERROR("The campaign save could not be written");

	// Outside a match the campaign list is shown again with the maps.
	if (!myLoadedFlag && myFrontEndScreens)
	{
		if (QG_Manager* guis = myFrontEndScreens->GetGuiManager())
			guis->DeactivateGui(s32(QC_HashString("Singleplayer_MyCampaign")));
		myFrontEndScreens->ShowGui("Menu_Singleplayer", "Singleplayer_MyCampaign");
	}
	PrivReply(aText, "All maps unlocked!");
	return true;
}
