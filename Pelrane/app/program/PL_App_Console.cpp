// The application's console commands and variables, and the replay audio
// tool behind "AddCommentaryToReplay" and "AddMusicToReplay".
#include "PL_App.h"

#include "PL_PythonDebugHandler.h"
#include "PL_GlobalGui.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_Campaign.h"
#include "PLCO_Directory.h"
#include "PLCO_GameOptions.h"
#include "PLCO_ProfileManager.h"
#include "QC_ByteReader.h"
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
#include <vector>

namespace
{
	// The build and protocol the "version" command reports.
	constexpr s32 BUILD_MAJOR = 34;
	constexpr s32 BUILD_MINOR = 1;
	constexpr s32 PROTOCOL_VERSION = 126;

	// "fps2": its own calls per second of the frame clock.
	bool ourFps2StartedFlag = false;
	f32 ourFps2StartTime = 0.0f;
	u32 ourFps2Calls = 0;
	f32 ourFps2Value = 0.0f;

	// The reply of a command: formatted into its argument buffer.
	QC_PRINTF_FORMAT(2, 3) void locReply(char* aText, const char* aFormat, ...)
	{
		va_list arguments;
		va_start(arguments, aFormat);
		std::vsnprintf(aText, QR_Console::TEXT_SIZE, aFormat, arguments);
		va_end(arguments);
	}

	bool locFps2(char* aText)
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
		if (elapsed >= 1.0f)
		{
			ourFps2Value = f32(ourFps2Calls) / elapsed;
			ourFps2StartTime = now;
			ourFps2Calls = 0;
		}
		locReply(aText, "%.1f", double(ourFps2Value));
		return true;
	}

	bool locSetMaxFps(char* aText)
	{
		s32 fps = std::atoi(aText);
		if (fps < 1 || fps > 999)
			fps = -1;
		if (QI_Time* clock = QI_Time::GetInstance())
			clock->myMinFrameTime.store(fps == -1 ? -1.0f : 1.0f / f32(fps));
		locReply(aText, "Setting Max FPS to %d", fps);
		return true;
	}

	bool locAddAudio(char* aText, const char* anOverlayName)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app)
		{
			aText[0] = 0;
			return true;
		}
		return app->AddAudioToReplay(aText, QC_HashString(anOverlayName));
	}

	bool locAddCommentary(char* aText)
	{
		return locAddAudio(aText, "PlayCommentaryOverlay");
	}

	bool locAddMusic(char* aText)
	{
		return locAddAudio(aText, "PlayMusicOverlay");
	}

	bool locUnlockAllMaps(char* aText)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app)
		{
			aText[0] = 0;
			return true;
		}
		return app->UnlockAllMaps(aText);
	}

	bool locSwitchFullscreen(char* aText)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app)
		{
			aText[0] = 0;
			return true;
		}
		return app->ToggleFullscreen(aText);
	}

	bool locVersion(char* aText)
	{
		locReply(aText, "Build: %d.%04d, protocol: %d", BUILD_MAJOR, BUILD_MINOR, PROTOCOL_VERSION);
		return true;
	}

	bool locPythonDebugToggle(char* aText)
	{
		aText[0] = 0;
		if (PL_PythonDebugHandler* screen = PL_PythonDebugHandler::GetInstance())
			(void)screen->Toggle();
		return true;
	}

	bool locStabilityFactor(char* aText)
	{
		PL_App* app = PL_App::GetInstance();
		if (!app || !app->GetProfileManager())
		{
			aText[0] = 0;
			return true;
		}
		s32& factor = app->GetProfileManager()->GetGameOptions().myStabilityFactor;
		if (aText[0])
		{
			const s32 value = std::atoi(aText);
			factor = value < 0 ? 0 : (value > 100 ? 100 : value);
		}
		locReply(aText, "%i", factor);
		return true;
	}

	bool locNetStat(char* aText, bool aSentFlag, const char* aLabel)
	{
		u32 history[QN_NetStats::SLOT_COUNT];
		const bool readFlag = aSentFlag ? QN_NetStats::GetSentHistory(history) : QN_NetStats::GetReceivedHistory(history);
		if (!readFlag)
		{
			aText[0] = 0;
			return false;
		}
		const QN_NetStats::Averages averages = QN_NetStats::GetAverages(history);
		locReply(aText, "%s: %6u bytes last second - %6u/%6u/%6u (avg. bytes/s last 10/60/120 seconds)\n", aLabel,
			averages.myLastSecond, averages.myLast10, averages.myLast60, averages.myLast120);
		return true;
	}

	bool locNetStatSent(char* aText)
	{
		return locNetStat(aText, true, "Sent");
	}

	bool locNetStatReceived(char* aText)
	{
		return locNetStat(aText, false, "Received");
	}

	bool locGuiToggleWireframe(char* aText)
	{
		if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
			drawer->ToggleWireframe();
		locReply(aText, "Toggled wireframe.");
		return true;
	}

	s64 locMegabytes(u64 aBytes)
	{
		return s64(aBytes >> 20);
	}

	bool locMemUsage(char* aText)
	{
		QC_MemoryStatus status;
		QC_GetMemoryStatus(status);
		locReply(aText, "Available: %" PRId64 "/%" PRId64 " MB Physical: %" PRId64 "/%" PRId64 " MB",
			locMegabytes(status.myAvailableVirtual), locMegabytes(status.myTotalVirtual),
			locMegabytes(status.myAvailablePhysical), locMegabytes(status.myTotalPhysical));
		return true;
	}

	bool locMemPython(char* aText)
	{
		const qrw_totals totals = qrw_gettotals();
		const s64 bytes = s64(totals.myBytes);
		const s64 blocks = s64(totals.myBlocks);
		const s64 average = blocks != 0 ? bytes / blocks : 0;
		locReply(aText, "Python: %" PRId64 " bytes in %" PRId64 " allocs.   Num ever: %" PRId64 "   (avg size: %" PRId64 " bytes)",
			bytes, blocks, s64(totals.myEver), average);
		return true;
	}

	// Characters the name split treats as white space: the codes 1 to 32
	// (bytes of 128 and above belong to the names, as in UTF-8 names).
	bool locIsSpace(char aCharacter)
	{
		return u8(aCharacter) <= 32;
	}

	bool locEndsWith(const std::string& aText, const char* aSuffix)
	{
		const size_t length = std::strlen(aSuffix);
		return aText.size() >= length && aText.compare(aText.size() - length, length, aSuffix) == 0;
	}

	// The full path of a name in the replay folder; false for a name that
	// would leave the folder (".." or an absolute path).
	bool locReplayFolderPath(const char* aFolder, const std::string& aName, char (&aPath)[QF_Path::MAX_DISK_PATH])
	{
		return QF_Path::JoinConfined(aFolder, aName.c_str(), aPath, sizeof(aPath));
	}

	// The argument text of the replay audio commands: the replay name runs
	// up to the first blank (trailing white space dropped), the audio name
	// is the rest (leading white space dropped). Without a blank the replay
	// name is empty and the audio name the whole text.
	void locSplitAudioArguments(const char* aText, std::string& aReplayName, std::string& anAudioName)
	{
		const char* blank = std::strchr(aText, ' ');
		if (!blank)
		{
			aReplayName.clear();
			anAudioName = aText;
			return;
		}
		aReplayName.assign(aText, size_t(blank - aText));
		while (!aReplayName.empty() && locIsSpace(aReplayName.back()))
			aReplayName.pop_back();
		while (*blank && locIsSpace(*blank))
			++blank;
		anAudioName = blank;
	}

	// The whole file in memory; false when it cannot be opened or read.
	bool locReadWholeFile(const char* aPath, std::vector<u8>& aBytes)
	{
		QF_File file;
		if (!file.Open(aPath, QF_File::MODE_READ))
			return false;
		aBytes.resize(file.GetSize());
		return aBytes.empty() || file.Read(aBytes.data(), u32(aBytes.size()));
	}

	// The replay audio event, the payload of an "Event" chunk of the audio
	// stream (stream type 2), little-endian:
	//   offset  type  size  meaning
	//   0       f32   4     event time in seconds (0.0 for an added track)
	//   4       u32   4     name hash of "PlayCommentaryOverlay" or
	//                       "PlayMusicOverlay"
	// followed, nested in it, by the raw chunk "aAudioData" with the whole
	// audio file.
	constexpr u32 AUDIO_EVENT_SIZE = 8;
	constexpr s32 AUDIO_STREAM_TYPE = 2;

	// The audio stream of the rebuilt replay: "StreamType" 2, then every
	// well-formed event of the old audio streams but those of the overlay
	// (in file order, copied whole), then the new track.
	bool locBuildAudioStream(PLCO_BinTagFile& anOld, const std::vector<u8>& anAudio, u32 anOverlayHash,
		PLCO_BinTagFile& aStream)
	{
		if (!aStream.WriteInt("StreamType", AUDIO_STREAM_TYPE))
			return false;
		PLCO_BinTagFile stream;
		PLCO_BinTagFile event;
		anOld.SetCursor(0);
		while (anOld.GetChunkForTag("StreamType", stream))
		{
			if (stream.GetRootInt() != AUDIO_STREAM_TYPE)
				continue;
			stream.SetCursor(0);
			while (stream.GetChunkForTag("Event", event))
			{
				u8 payload[AUDIO_EVENT_SIZE];
				if (event.GetRootDataSize() != AUDIO_EVENT_SIZE || event.ReadRootData(payload) != AUDIO_EVENT_SIZE)
					continue;
				if (QC_LoadU32LE(payload + 4) != anOverlayHash && !PLCO_BinTagFile::CopyChunkTo(event, aStream))
					return false;
			}
		}
		PLCO_BinTagFile track;
		u8 payload[AUDIO_EVENT_SIZE];
		QC_StoreF32LE(payload, 0.0f);
		QC_StoreU32LE(payload + 4, anOverlayHash);
		return track.WriteChunk("Event", PLCO_BinTagFile::TYPE_DATA, payload, AUDIO_EVENT_SIZE)
			&& track.WriteChunk("aAudioData", PLCO_BinTagFile::TYPE_DATA, anAudio.data(), u32(anAudio.size()))
			&& PLCO_BinTagFile::CopyChunkTo(track, aStream);
	}

	// The replay with the new track: the file marker, the old header, its
	// save name, file version, replay name and total time, every stream but
	// the audio streams whole and in order, and last the rebuilt audio
	// stream. False when a chunk could not be written (the stream would
	// pass 4 GB, or the old data is damaged).
	bool locRebuildReplay(PLCO_BinTagFile& anOld, const std::vector<u8>& anAudio, u32 anOverlayHash,
		PLCO_BinTagFile& aNew)
	{
		if (!aNew.WriteInt("DemoFile", 1))
			return false;
		PLCO_BinTagFile header;
		anOld.SetCursor(0);
		if (anOld.GetChunkForTag("DemoHeader", header) && !PLCO_BinTagFile::CopyChunkTo(header, aNew))
			return false;
		if (!aNew.WriteWideString("SaveName", anOld.ReadWideStringFromStart("SaveName", u""))
			|| !aNew.WriteInt("FileVersion", anOld.ReadIntFromStart("FileVersion"))
			|| !aNew.WriteWideString("ReplayName", anOld.ReadWideStringFromStart("ReplayName", u""))
			|| !aNew.WriteFloat("TotalTime", anOld.GetTotalTime()))
			return false;
		PLCO_BinTagFile stream;
		anOld.SetCursor(0);
		while (anOld.GetChunkForTag("StreamType", stream))
		{
			if (stream.GetRootInt() != AUDIO_STREAM_TYPE && !PLCO_BinTagFile::CopyChunkTo(stream, aNew))
				return false;
		}
		PLCO_BinTagFile audioStream;
		return locBuildAudioStream(anOld, anAudio, anOverlayHash, audioStream)
			&& PLCO_BinTagFile::CopyChunkTo(audioStream, aNew);
	}
}

void PL_App::RegisterConsoleCommands(QR_Console& aConsole)
{
	aConsole.SetDisplayMode(QR_CONSOLE_HIDDEN);
	aConsole.AddVariable("fps", &myFps);
	aConsole.AddCommand("fps2", locFps2);
	aConsole.AddCommand("setmaxfps", locSetMaxFps);
	aConsole.AddCommand("AddCommentaryToReplay", locAddCommentary);
	aConsole.AddCommand("AddMusicToReplay", locAddMusic);
	aConsole.AddCommand("UnlockAllMaps", locUnlockAllMaps);
	aConsole.AddCommand("SwitchFullscreen", locSwitchFullscreen);
	aConsole.ExecCommand("bind alt+enter SwitchFullscreen", false);
	aConsole.ExecCommand("bind alt+return SwitchFullscreen", false);
	aConsole.AddCommand("version", locVersion);
	aConsole.AddCommand("pythondebugtoggle", locPythonDebugToggle);
	aConsole.AddVariable("SuperScreenShotLevel", &mySuperScreenShotLevel);
	aConsole.AddVariable("AutoBloomScreenShots", &myAutoBloomScreenShots);
	aConsole.AddCommand("StabilityFactor", locStabilityFactor);
	aConsole.AddCommand("netstat_sent", locNetStatSent);
	aConsole.AddCommand("netstat_received", locNetStatReceived);
	aConsole.AddCommand("GuiToggleWireframe", locGuiToggleWireframe);
	aConsole.AddCommand("MEM_Usage", locMemUsage);
	aConsole.AddCommand("MEM_Python", locMemPython);
}

bool PL_App::AddAudioToReplay(char* aText, u32 anOverlayHash)
{
	if (!aText || !aText[0])
	{
		if (aText)
			locReply(aText, "ERROR: Invalid arguments.");
		return true;
	}
	std::string replayName;
	std::string audioName;
	locSplitAudioArguments(aText, replayName, audioName);

	// Names that would leave the replay folder (".." or an absolute path)
	// are refused as invalid names.
	const char* folder = PLCO_Directory::GetReplayDirectory();
	char replayPath[QF_Path::MAX_DISK_PATH];
	if (!locEndsWith(replayName, ".tvndemo") || (folder && !locReplayFolderPath(folder, replayName, replayPath)))
	{
		locReply(aText, "ERROR: Invalid replay file: %s", replayName.c_str());
		return true;
	}
	char audioPath[QF_Path::MAX_DISK_PATH];
	if (!locEndsWith(audioName, ".mp3") || (folder && !locReplayFolderPath(folder, audioName, audioPath)))
	{
		locReply(aText, "ERROR: Invalid audio file: %s", audioName.c_str());
		return true;
	}
	std::vector<u8> audio;
	if (!folder || !locReadWholeFile(audioPath, audio))
	{
		locReply(aText, "ERROR: Audio file not found: %s", audioName.c_str());
		return true;
	}
	std::unique_ptr<PLCO_BinTagFile> old(PLCO_BinTagFile::Create(replayPath));
	if (!old || !old->Load())
	{
		locReply(aText, "ERROR: Replay file not found: %s", replayName.c_str());
		return true;
	}

	std::unique_ptr<PLCO_BinTagFile> rebuilt(PLCO_BinTagFile::Create(replayPath));
	const bool builtFlag = locRebuildReplay(*old, audio, anOverlayHash, *rebuilt);
	old.reset();
	// Save writes a new file and renames it over the replay, so a failure
	// keeps the old replay; a copy that could not be built whole is not
	// saved at all.
	if (!builtFlag || !rebuilt->Save())
	{
		locReply(aText, "ERROR: Could not write replay file: %s", replayName.c_str());
		return true;
	}
	locReply(aText, "%s was successfully added to %s.", audioName.c_str(), replayName.c_str());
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
		locReply(aText, "No maps unlocked - Please load/create a valid campaign \"profile\" first");
		return true;
	}
	campaign->UnlockAll();
	if (myProfiles->IsInitialised() && !myProfiles->Save())
		QC_ERROR("The profile could not be saved");
	myNavigator.myCampaignStep = nullptr;
	myNavigator.myOldSaveFlag = false;
	myMapFile.clear();

	// The save is written again with the new progress: the latest save of
	// the campaign, else the automatic save.
	TVNO_SaveGameManager::SaveGame* latest = mySaveGames->FindSaveGame(nullptr);
	if (latest)
		latest->myFurthestItem = campaign->GetFurthestIndex();
	QC_Str<char16_t> name = latest ? latest->mySaveName : QC_Str<char16_t>(mySaveGames->GetAutoSaveName());
	const PLCO_Campaign::Item* progress = campaign->GetProgressItem();
	if (!mySaveGames->Save(name, false, progress ? progress->myFile.GetText() : "", myProfiles->GetLastSelectedDifficulty(),
			myProfiles->GetCurrentCampaignIndex(), nullptr, nullptr, campaign))
		QC_ERROR("The campaign save could not be written");

	// Outside a match the campaign list is shown again with the maps.
	if (!myLoadedFlag && myGlobalGui)
	{
		myGuiManager->DeactivateGui(s32(QC_HashString("Singleplayer_MyCampaign")));
		myGlobalGui->SwitchGui("Menu_Singleplayer", "Singleplayer_MyCampaign");
	}
	locReply(aText, "All maps unlocked!");
	return true;
}
