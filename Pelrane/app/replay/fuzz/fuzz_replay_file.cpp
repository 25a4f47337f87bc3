// libFuzzer target: any bytes as a replay file (".tvndemo") played the way
// the replay mode plays one: the file is loaded and its header read
// (PL_DemoReplayMode::ReadHeader; a file it refuses ends there), a view in
// replay mode is made in the header's slot (headless: no renderer, its core
// and effects) with the harbor mission's player table, teams, unit types and
// object states, the replay player opens the file's streams, and frames of
// the mode's replay frame follow: the due events dispatched into the view,
// the view's update, the unit frames' smoothing. A quarter of a second a
// frame for the first frames, then long frames, so that the events of a
// whole match come due in a bounded number of frames; a failed dispatch or
// an ending view ends the replay, as in the mode.
//
// The mission is the harbor whatever the header names (loading another
// mission per input would cost more than the replay): the mission, its unit
// types and object states are made once per process on a copy of the demo
// data, which is the working folder while an input plays. Every input gets
// a view, a player table and a replay player of its own. Seeds: the short
// replays of tools/fixtures/make_fuzz_seeds.py, and the replay of the match
// that make run records when the build folder holds one; a whole match's
// replay is over 1 MiB, libFuzzer's default length, which the target
// raises. Half the mutations change the file's logical stream rather than
// its bytes (LLVMFuzzerCustomMutator): libFuzzer's byte mutations alone
// nearly always break a compressed page, and the file is refused before its
// header. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PL_DemoReplayMode.h"
#include "PL_DemoReplayer.h"

#include "PLCO_BinTagFile.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_Player.h"
#include "QC_ByteReader.h"
#include "QI_Time.h"
#include "TVNG_MatchBuilder.h"
#include "TVNO_StateManager.h"

#include "FuzzFiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* aData, size_t aSize, size_t aMaxSize);

namespace
{
	// Frames of a replay: the first ones of locShortStep seconds, then
	// locLongStep seconds each, at most locMaxFrames in all.
	constexpr s32 locShortFrames = 40;
	constexpr f32 locShortStep = 0.25f;
	constexpr f32 locLongStep = 30.0f;
	constexpr s32 locMaxFrames = 200;

	// Room for a mutation to grow the logical stream by.
	constexpr size_t locGrowth = 4096;

	// A mutation of the logical stream: the file's pages inflated, the
	// stream mutated, the root's extent set to the stream's new end (now and
	// then left as the mutation made it), the pages written again. False
	// when the file does not load or the new one does not fit aMaxSize.
	bool locMutateStream(uint8_t* aData, size_t& aSize, size_t aMaxSize, unsigned int aSeed)
	{
		const std::string input = FuzzFolder() + "/mutation_in.tvndemo";
		const std::string output = FuzzFolder() + "/mutation_out.tvndemo";
		PLCO_BinTagFile source(input.c_str());
		if (!FuzzWriteInput(input, aData, aSize) || !source.Load() || source.GetEndOffset() < PLCO_BinTagFile::HEADER_SIZE)
			return false;
		std::vector<u8> stream(source.GetEndOffset() + locGrowth);
		if (!source.GetDataBook().Read(0, stream.data(), source.GetEndOffset()))
			return false;
		const size_t length = LLVMFuzzerMutate(stream.data(), source.GetEndOffset(), stream.size());
		if (length < PLCO_BinTagFile::HEADER_SIZE)
			return false;
		if (aSeed % 8 != 0)
			QC_StoreU32LE(stream.data() + 9, u32(length));
		PLCO_BinTagFile target(output.c_str());
		if (!target.GetDataBook().Write(0, stream.data(), u32(length)) || !target.Save())
			return false;
		std::ifstream in(output, std::ios::binary);
		const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		if (bytes.empty() || bytes.size() > aMaxSize)
			return false;
		std::memcpy(aData, bytes.data(), bytes.size());
		aSize = bytes.size();
		return true;
	}

	// What every input shares: the copy of the demo data, the harbor mission
	// as the replay mode's loading makes it, its unit types and the units'
	// object states.
	struct Harbor
	{
		Harbor()
		{
			if (!myData.Load() || !myBuilder.LoadMission("maps/harbor/harbor.ice"))
				__builtin_trap();
			PLCO_MissionInfo::SetCurrent(&myBuilder.GetMission());
			if (!PL_DemoReplayMode::CreateUnitTypes(myBuilder.GetMission(), myTypes))
				__builtin_trap();
			if (!TVNO_StateManager::GetInstance() && !TVNO_StateManager::Create(myBuilder.GetMission().GetUnitStatesFile()))
				__builtin_trap();
			myFolder = std::filesystem::current_path().string();
			FuzzRemoveAtExit(myData.myFolder.Path());
		}

		// The mission's player table as the mission's load fills it.
		void FillPlayerTable(PLCO_PlayerInfoTable& aTable)
		{
			PLCO_MissionInfo& mission = myBuilder.GetMission();
			(void)aTable.LoadPlayers(Ice::GetMember(mission.GetSinglePlayerMissionStats(), "myPlayers", Ice::FAIL_LOG),
				mission.GetMapData(), false);
			(void)aTable.AssignDefaultRoles(TVNO_RoleManager::GetInstance());
			aTable.myGameSetup = mission.GetPlayerTable().myGameSetup;
		}

		PLCO_DemoHarborMission myData;
		TVNG_MatchBuilder myBuilder;
		PL_DemoReplayMode::UnitTypes myTypes;
		std::string myFolder;
	};

	// The replay frame of the mode (PL_DemoReplayMode::PrivReplayFrame)
	// without the minimap: false when the replay ends.
	bool locReplayFrame(PLP_Player& aView, PL_DemoReplayer& aReplayer, f32 aNow, f32 aStep)
	{
		QI_Time::ourCurrentTime = aNow;
		QI_Time::ourElapsedTime = aStep;
		if (aReplayer.Replay(aNow) == 1)
			return false;
		switch (aView.Update(true))
		{
		case PLP_Player::PLAYER_ERROR:
		case PLP_Player::PLAYER_EXIT:
		case PLP_Player::PLAYER_EXIT_APP:
			return false;
		default:
			break;
		}
		aReplayer.Smooth();
		return true;
	}
}

extern "C" int LLVMFuzzerInitialize(int* anArgCount, char*** someArguments)
{
	FuzzDefaultOptions(anArgCount, someArguments, {"-max_len=2000000"});
	return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* aData, size_t aSize, size_t aMaxSize, unsigned int aSeed)
{
	size_t size = aSize;
	if (aSeed % 2 == 1 && locMutateStream(aData, size, aMaxSize, aSeed / 2))
		return size;
	return LLVMFuzzerMutate(aData, aSize, aMaxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	Harbor& harbor = FuzzMakeOnce<Harbor>();
	const std::string path = FuzzFolder() + "/input.tvndemo";
	if (!FuzzWriteInput(path, aData, aSize))
		return 0;
	const FuzzWorkingFolder working(harbor.myFolder.c_str());
	if (!working.IsChanged())
		__builtin_trap();

	PLCO_BinTagFile file(path.c_str());
	PL_DemoReplayMode::Header header;
	if (!PL_DemoReplayMode::ReadHeader(file, header))
		return 0;
	PL_DemoReplayMode::ourReplayVersion = header.myVersion;
	PL_DemoReplayMode::ourPlayingFlag = true;

	PLCO_PlayerInfoTable table;
	harbor.FillPlayerTable(table);
	PLP_Player::Setup setup;
	setup.myPlayerTable = &table;
	setup.myPlayingTeams = &harbor.myBuilder.GetTeams();
	setup.mySlot = header.myRecordingSlot;
	setup.myMultiplayerFlag = true;
	setup.myReplayFlag = true;
	setup.myReplayVersion = s32(header.myVersion);
	setup.myMatchModeFlag = header.myMatchModeFlag;
	setup.myMapFile = header.myMapFile;
	setup.myMission = &harbor.myBuilder.GetMission();
	setup.myUnitTypes = harbor.myTypes.myTypes;
	setup.myCloudTypes = &harbor.myTypes.myCloudTypes;
	{
		PLP_Player view(setup);
		(void)view.InitEffects();
		PL_DemoReplayer replayer(view, table);
		(void)replayer.LoadStreams(file);
		f32 now = 100.0f;
		for (s32 frame = 0; frame < locMaxFrames && replayer.IsPlaying(); ++frame)
		{
			const f32 step = frame < locShortFrames ? locShortStep : locLongStep;
			now += step;
			if (!locReplayFrame(view, replayer, now, step))
				break;
		}
	}
	PL_DemoReplayMode::ourPlayingFlag = false;
	PL_DemoReplayMode::ourReplayVersion = 0;
	return 0;
}
