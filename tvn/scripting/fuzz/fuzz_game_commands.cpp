// libFuzzer target: any bytes as a sequence of calls on the game's command
// interface (PLCO_IGame), as remote clients would send them, into a running
// hosted harbor match: four players in two teams with units of their own, a
// spectator, a player object whose slot is not in the match, one that names
// a taken slot without holding it, and no player at all. Each call is any
// command from any of these senders with any arguments (unit ids of the
// match or any, counts up to past the limits, any floats, text of any
// bytes); the match steps between calls. Checks: the match goes on, every
// refused call (false) logged a line, and the unit, player and projectile
// counts stay within their limits. Seeds: streams of calls that
// tools/fixtures/make_fuzz_seeds.py writes in the input's layout (the
// Decoder below). Every input gets a match of its own: a match keeps what
// the calls before did (units moved or lost, players gone, votes, drops,
// the script's state), and the game has no way back to a match as it was
// built short of building it again, so that a finding could not be played
// again from its input alone. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "FuzzHarborMatch.h"

#include "PLCO_UnitType.h"
#include "PLG_PlayerContainer.h"
#include "PLG_ProjectileContainer.h"
#include "PLG_UnitContainer.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// More projectiles in flight than this means they are not removed.
	const s32 locProjectileBound = 4096;

	// Reads the input from front to back, so that a seed is the calls'
	// fields in order (tools/fixtures/make_fuzz_seeds.py writes some): a
	// number is its little-endian bytes, as many as its range needs (none
	// for a range of one value), taken modulo the range; a float of the map
	// is a 32-bit fraction of its range; a text is a 16-bit length and its
	// bytes. Past the end every byte reads 0.
	class Decoder
	{
	public:
		Decoder(const uint8_t* aData, size_t aSize, const std::vector<u16>& someUnits)
			: myData(aData)
			, mySize(aSize)
			, myUnits(someUnits)
		{
		}

		bool IsDone() const { return myPosition >= mySize; }
		template <typename T>
		T Int() { return T(PrivBytes(sizeof(T))); }
		template <typename T>
		T Int(T aLow, T aHigh)
		{
			const u64 range = u64(s64(aHigh) - s64(aLow));
			u32 bytes = 0;
			while (bytes < 8 && (range >> (8 * bytes)) != 0)
				++bytes;
			const u64 value = bytes == 0 ? 0 : PrivBytes(bytes) % (range + 1);
			return T(s64(aLow) + s64(value));
		}
		bool Flag() { return (Int<u8>() & 1) != 0; }

		// Mostly a point of the map, now and then any bits (infinities,
		// not-a-numbers, huge values).
		f32 Float()
		{
			if (Int<u8>() < 224)
				return f32(-200.0 + 1500.0 * f64(Int<u32>()) / 4294967295.0);
			const u32 bits = Int<u32>();
			f32 value;
			std::memcpy(&value, &bits, sizeof(value));
			return value;
		}
		// Mostly a unit of the match, now and then any id.
		u16 Unit()
		{
			if (!myUnits.empty() && Int<u8>() < 200)
				return myUnits[Int<u32>(0, u32(myUnits.size() - 1))];
			return Int<u16>();
		}
		// A count for a list: mostly small, sometimes past the limits.
		u32 Count()
		{
			const u8 kind = Int<u8>();
			if (kind < 200)
				return Int<u32>(0, 8);
			if (kind < 250)
				return Int<u32>(0, 600);
			return Int<u32>(0, 70000);
		}
		std::vector<u16> Units(u32 aCount)
		{
			std::vector<u16> units(aCount);
			for (u16& unit : units)
				unit = Unit();
			return units;
		}
		std::vector<f32> Floats(u32 aCount)
		{
			std::vector<f32> values(aCount);
			for (f32& value : values)
				value = Float();
			return values;
		}
		std::vector<u32> Words(u32 aCount)
		{
			std::vector<u32> values(aCount);
			for (u32& value : values)
				value = Int<u8>() < 128 ? Int<u32>(0, 64) : Int<u32>();
			return values;
		}
		// Any bytes as wide text, ended.
		std::u16string Wide()
		{
			const std::string bytes = PrivText(600);
			std::u16string text;
			for (size_t i = 0; i + 1 < bytes.size(); i += 2)
				text += char16_t(u8(bytes[i]) | (u8(bytes[i + 1]) << 8));
			return text;
		}
		std::string Narrow() { return PrivText(300); }

	private:
		u64 PrivBytes(u32 aCount)
		{
			u64 value = 0;
			for (u32 i = 0; i < aCount && myPosition < mySize; ++i)
				value |= u64(myData[myPosition++]) << (8 * i);
			return value;
		}
		std::string PrivText(size_t aMaxLength)
		{
			const size_t length = std::min<size_t>({Int<u16>(), aMaxLength, mySize - std::min(myPosition, mySize)});
			std::string text(reinterpret_cast<const char*>(myData) + myPosition, length);
			myPosition += length;
			return text;
		}

		const uint8_t* myData;
		size_t mySize;
		size_t myPosition = 0;
		const std::vector<u16>& myUnits;
	};

	// One call of the command interface; its result.
	bool Call(PLG_Game& aGame, PLCO_IPlayer* aSender, Decoder& anInput)
	{
		PLCO_IGame& game = aGame;
		Decoder& in = anInput;
		switch (in.Int<u8>(0, 99))
		{
		case 0: return game.PlayerJoinTeam(aSender, in.Int<s32>(-2, 4), in.Flag(), in.Flag());
		case 1: return game.SpectatorJoinTeam(aSender, in.Int<s32>(-2, 4));
		case 2: return game.UseSpecialAbility(aSender, in.Int<u16>(), in.Int<u32>());
		case 3: return game.UseSpecialAbility(aSender, in.Int<u16>(), in.Int<u32>(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Int<u32>());
		case 4: return game.UseSpecialAbilityOnUnit(aSender, in.Int<u16>(), in.Int<u32>(), in.Unit());
		case 5: return game.UseSpecialAbilityOnBuilding(aSender, in.Int<u16>(), in.Int<u32>(), in.Int<u32>());
		case 6: return game.UseSpecialAbilityOnProp(aSender, in.Int<u16>(), in.Int<u32>(), in.Int<u32>());
		case 7: return game.EndProcessingSpecialAbility(aSender, in.Int<u16>(), in.Int<u32>());
		case 8:
		{
			const std::string text = in.Narrow();
			return game.MakeVote(aSender, in.Int<s32>(-2, 20), in.Int<u32>(), in.Int<s32>(), in.Float(), text.c_str());
		}
		case 9: return game.Vote(aSender, in.Flag());
		case 10: return game.MovePlayerToTeam(in.Int<u8>(), in.Int<s32>(-2, 4));
		case 11: return game.GiveAllyTA(aSender, in.Int<u8>(), in.Int<u8>());
		case 12: return game.PlayerSetMatchReady(aSender);
		case 13:
		{
			const u32 count = in.Count();
			const std::vector<u32> types = in.Words(count);
			return game.DeployStartingUnits(aSender, count, types.data());
		}
		case 14: return game.SendChat(aSender, in.Wide().c_str(), in.Flag());
		case 15: return game.SendChatPrivate(aSender, in.Wide().c_str(), in.Int<u8>());
		case 16: return game.Stop(aSender, in.Unit());
		case 17: return game.StopSquad(aSender, in.Int<u16>(0, 40));
		case 18:
		{
			const u32 count = in.Count();
			const std::vector<u16> units = in.Units(count);
			const std::vector<f32> headings = in.Floats(count);
			const std::vector<f32> targets = in.Floats(2 * count);
			return game.MoveFormationToPosition(aSender, count, units.data(), headings.data(), targets.data(), in.Float(), in.Int<u32>());
		}
		case 19: return game.MoveSquadToPosition(aSender, in.Int<u32>(0, 40), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Int<u16>());
		case 20: return game.MoveToPosition(aSender, in.Unit(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Flag(), in.Int<u32>());
		case 21: return game.MoverFollow(aSender, in.Unit(), in.Unit(), in.Float());
		case 22:
		{
			const u32 count = in.Count();
			const std::vector<f32> points = in.Floats(3 * count);
			return game.SetPatrolRoute(aSender, in.Unit(), count, points.data(), in.Float(), in.Float(), in.Int<u32>());
		}
		case 23: return game.DivizizarLongMove(aSender, in.Unit(), in.Float(), in.Float());
		case 24: return game.DirectAttackShoot(aSender, in.Unit(), in.Flag());
		case 25: return game.DirectAttackAim(aSender, in.Unit(), in.Float(), in.Float(), in.Float());
		case 26: return game.DirectAttackAimUnit(aSender, in.Unit(), in.Unit());
		case 27: return game.AttackPosition(aSender, in.Unit(), in.Flag(), in.Float(), in.Float(), in.Float());
		case 28: return game.AttackUnit(aSender, in.Unit(), in.Flag(), in.Unit());
		case 29: return game.AttackUnitWithSquad(aSender, in.Unit(), in.Unit());
		case 30:
		{
			const u16 unit = in.Unit();
			const u32 count = in.Count();
			const std::vector<u16> targets = in.Units(count);
			return game.AttackUnits(aSender, unit, count, targets.data(), in.Flag(), in.Flag());
		}
		case 31:
		{
			const u32 count = in.Count();
			const std::vector<u16> units = in.Units(count);
			const u32 targetCount = in.Count();
			const std::vector<u16> targets = in.Units(targetCount);
			return game.AttackUnitsAsSubGroup(aSender, count, units.data(), targetCount, targets.data());
		}
		case 32:
		{
			const u16 unit = in.Unit();
			const u32 count = in.Count();
			const std::vector<u32> buildings = in.Words(count);
			return game.AttackBuildings(aSender, unit, count, buildings.data(), in.Flag(), in.Flag());
		}
		case 33:
		{
			const u32 count = in.Count();
			const std::vector<u16> units = in.Units(count);
			return game.AttackBuildingAsSubGroup(aSender, count, units.data(), in.Int<u32>(0, 64), in.Flag());
		}
		case 34: return game.StopAttacking(aSender, in.Unit());
		case 35: return game.SetDirectFireMode(aSender, in.Unit(), in.Int<u8>());
		case 36: return game.SwitchDirectFireUnit(aSender, in.Unit());
		case 37: return game.UnitClearOrderQueue(aSender, in.Unit());
		case 38: return game.ResupplySquad(aSender, in.Unit());
		case 39: return game.CancelResupplySquad(aSender, in.Unit());
		case 40:
		{
			const u32 building = in.Int<u32>(0, 64);
			const u32 count = in.Count();
			const std::vector<u16> targets = in.Units(count);
			return game.BuildingAttackUnits(aSender, building, count, targets.data());
		}
		case 41: return game.BuildingAttackBuilding(aSender, in.Int<u32>(0, 64), in.Int<u32>(0, 64));
		case 42: return game.SquadLoadContainer(aSender, in.Unit(), in.Unit(), in.Flag());
		case 43: return game.ContainerLoad(aSender, in.Unit(), in.Unit(), in.Flag());
		case 44: return game.ContainerUnload(aSender, in.Unit(), in.Unit(), in.Flag());
		case 45: return game.ContainerUnloadAll(aSender, in.Unit(), in.Flag());
		case 46: return game.ResidentEnterBuilding(aSender, in.Unit(), in.Int<u32>(0, 64), in.Flag(), in.Flag());
		case 47: return game.EnterDirectControlModeForUnit(aSender, in.Unit());
		case 48:
		{
			const u8 count = in.Int<u8>();
			const std::vector<u32> types = in.Words(count);
			return game.SpawnerSetPayload(aSender, count, types.data());
		}
		case 49: return game.SpawnerSetSpawnPosition(aSender, in.Float(), in.Float(), in.Float());
		case 50: return game.SpawnerSetRallyPoint(aSender, in.Float(), in.Float(), in.Float());
		case 51: return game.SpawnerStartSpawn(aSender, in.Flag());
		case 52: return game.BlowerBlow(aSender, in.Unit());
		case 53: return game.RepairerRepair(aSender, in.Unit(), in.Unit(), in.Flag());
		case 54: return game.LayBridge(aSender, in.Unit(), in.Float(), in.Float(), in.Float(), in.Float(), in.Flag());
		case 55: return game.SetUnitFireBehaviour(aSender, in.Unit(), in.Int<u8>());
		case 56: return game.SetUnitOwner(aSender, in.Unit(), in.Int<u8>());
		case 57: return game.UseSupportThing(aSender, in.Int<u8>() < 128 ? in.Int<u32>(0, 16) : in.Int<u32>(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float());
		case 58: return game.StartSupportThingCooldown(aSender, in.Int<u32>());
		case 59: return game.MapSignal(aSender, in.Float(), in.Float(), in.Float());
		case 60: return game.ExitGame(aSender);
		case 61: return game.MessageBoxClosed(aSender, in.Int<u32>());
		case 62: return game.EventStringDone(aSender, in.Int<u32>());
		case 63: return game.PlayerHaveFinishedLoading(aSender);
		case 64: return game.PlayerAction(aSender, in.Int<u32>());
		case 65:
		{
			const std::string name = in.Narrow();
			const std::string argument = in.Narrow();
			return game.PlayerEvent(aSender, name.c_str(), in.Flag() ? argument.c_str() : nullptr);
		}
		case 66: return game.SetPauseState(aSender, in.Flag());
		case 67: return game.PlayerSetRole(aSender, in.Flag() ? QC_HashString(in.Narrow().c_str()) : in.Int<u32>(), in.Int<s32>());
		case 68: return game.PlayerSetESLFreeRole(aSender, in.Flag());
		case 69: return game.TeamRelay00(aSender, in.Int<u32>());
		case 70: return game.TeamRelay01(aSender, in.Int<u32>());
		case 71: return game.TeamRelay02(aSender, in.Int<u32>());
		case 72: return game.TeamRelay03(aSender, in.Int<u32>());
		case 73: return game.TeamRelay04(aSender, in.Int<u32>());
		case 74: return game.TeamRelay05(aSender, in.Int<u32>());
		case 75: return game.TeamRelay06(aSender, in.Int<u32>());
		case 76: return game.TeamRelay07(aSender, in.Int<u32>());
		case 77: return game.TeamRelay08(aSender, in.Int<u32>(), in.Int<u32>(), in.Int<u32>());
		case 78: return game.TeamRelay09(aSender, in.Int<u32>(), in.Int<u32>(), in.Int<u32>());
		case 79: return game.TeamRelay10(aSender, in.Int<u32>(), in.Int<u32>(), in.Int<u32>());
		case 80: return game.TeamRelay11(aSender, in.Int<u32>());
		case 81: return game.TeamRelay12(aSender, in.Int<u32>());
		case 82: return game.TeamRelay13(aSender, in.Int<u32>());
		case 83: return game.TeamRelay14(aSender, in.Int<u32>());
		case 84: return game.TeamRelay15(aSender, in.Int<u32>());
		case 85: return game.TeamRelay16(aSender, in.Int<u32>());
		case 86: return game.SendRequest(aSender, in.Int<s32>(-2, 40), in.Flag() ? s32(in.Unit()) : in.Int<s32>(), in.Float(), in.Float(), in.Int<u32>(),
			in.Wide().c_str());
		case 87: return game.AcceptRequest(aSender, in.Int<u8>() < 200 ? in.Int<u32>(0, 16) : in.Int<u32>());
		case 88: return game.SetPlayerLANName(aSender, in.Wide().c_str());
		case 89: return game.SetPlayerEntryValues(aSender, in.Float(), in.Float(), in.Float());
		case 90: return game.SetPlayerEntryFloat(aSender, in.Float(), in.Float());
		case 91: return game.SetPlayerEntryInt(aSender, in.Float());
		case 92: return game.SendCameraStatistics(aSender, in.Float(), in.Float(), in.Float(), in.Int<s32>(), in.Float(), in.Float(), in.Float(), in.Int<s32>(),
			in.Float(), in.Int<s32>(), in.Float(), in.Int<s32>(), in.Float(), in.Int<s32>());
		case 93: return game.DisbandUnit(aSender, in.Unit());
		case 94: return game.AdminPassword(aSender, in.Wide().c_str());
		case 95: return game.RemoveAllWarfilters();
		case 96: return game.CallScriptedEvent(in.Narrow().c_str(), in.Int<s32>());
		case 97: return game.LosTestForAI(in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Int<s32>(), in.Int<s32>());
		default: return game.UseSpecialAbilityOnUnit(aSender, in.Int<u16>(0, 8), in.Int<u32>(), in.Unit());
		}
	}

	// The counts the match keeps within their limits; aborts otherwise.
	void CheckCounts(PLG_Game& aGame)
	{
		u32 units = 0;
		for (const PLG_Unit* unit : aGame.GetUnits().GetUnitSlots())
			units += unit ? 1 : 0;
		if (units != aGame.GetUnits().GetNumUnits() || units > PLG_UnitContainer::MAX_UNITS)
			std::abort();
		const s32 projectiles = aGame.GetProjectiles().CountProjectiles();
		if (projectiles < 0 || projectiles > locProjectileBound)
			std::abort();
		u32 players = 0;
		for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
			players += aGame.GetPlayers().IsPresent(slot) ? 1 : 0;
		if (players > PLG_PlayerContainer::NUM_SLOTS)
			std::abort();
	}
}

// The process starts (and builds its first match) here, before the first
// input's time limit runs. The match runs from its first steps on, without
// the start delay.
// An input of many calls is the point: libFuzzer may make them long from
// the start, up to 4 KB (some 200 calls of a few fields each).
extern "C" int LLVMFuzzerInitialize(int* anArgCount, char*** someArguments)
{
	(void)FuzzHarborMatch::StartProcess();
	if (!QC_CommandLine::Parse("fuzz -noinitialdelay"))
		std::abort();
	FuzzDefaultOptions(anArgCount, someArguments, {"-max_len=4096", "-len_control=0", FuzzHarborMatch::ourLeakOption});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	FuzzLogCounter& log = FuzzHarborMatch::StartProcess();
	FuzzWorkingFolder data(TVN_FUZZ_MATCH_DATA);
	QI_Time::ourCurrentTime = 0.0f;
	QI_Time::ourElapsedTime = 0.0f;
	FuzzHarborMatch match;
	match.Settings().myMinPlayersPerTeam = 1;
	if (!match.Build())
		std::abort();
	PLG_Game& game = match.Game();
	// Two a side, each with units; a spectator.
	static const struct
	{
		u32 mySlot;
		s32 myTeam;
		const char* myUnits[3];
	} locSeats[] = {
		{ 0, 1, { "pierRifles", "tideRunner", "quayTank" } },
		{ 1, 1, { "pierSquad", "dockEngineers", "tideLayer" } },
		{ 2, 2, { "duneRifles", "duneTank", "duneHowitzer" } },
		{ 3, 2, { "sandCrawler", "duneDrone", "duneRifles" } },
	};
	std::vector<PLCO_IPlayer*> senders;
	std::vector<u16> units;
	for (const auto& seat : locSeats)
	{
		PLG_RecordingPlayer& player = match.MakePlayer(seat.mySlot);
		if (!game.AddPlayer(&player) || !game.PlayerHaveFinishedLoading(&player) || !game.PlayerJoinTeam(&player, seat.myTeam, false, false))
			std::abort();
		senders.push_back(&player);
		for (s32 i = 0; i < 3; ++i)
		{
			PLG_Unit::CreateArgs args;
			args.myOwner = game.GetPlayers().GetSlot(seat.mySlot);
			args.myType = match.UnitTypes().GetUnitTypeByName(seat.myUnits[i]);
			args.myPosition.Set(seat.myTeam == 1 ? 300.0f + 20.0f * f32(i) : 600.0f + 20.0f * f32(i), 0.0f, 300.0f + 40.0f * f32(seat.mySlot));
			args.mySpawnSource = PLG_UnitContainer::SPAWN_SOURCE_SCRIPT;
			if (PLG_Unit* unit = args.myType ? game.GetUnits().CreateUnit(args) : nullptr)
				units.push_back(unit->GetUnitId());
		}
	}
	PLG_RecordingPlayer& spectator = match.MakePlayer(4);
	if (!game.AddPlayer(&spectator) || !game.PlayerHaveFinishedLoading(&spectator) || !game.SpectatorJoinTeam(&spectator, 1))
		std::abort();
	senders.push_back(&spectator);
	// Not in the match, and naming slot 0 without holding it.
	senders.push_back(&match.MakePlayer(5));
	senders.push_back(&match.MakePlayer(0));
	senders.push_back(nullptr);
	for (s32 i = 0; i < 10; ++i)
		(void)match.Step();

	Decoder in(aData, aSize, units);
	for (s32 calls = 0; calls < 256 && !in.IsDone(); ++calls)
	{
		PLCO_IPlayer* sender = senders[in.Int<u32>(0, u32(senders.size() - 1))];
		const u64 linesBefore = log.myLines;
		if (!Call(game, sender, in) && log.myLines == linesBefore)
		{
			std::fprintf(stderr, "a refused call logged nothing\n");
			std::abort();
		}
		CheckCounts(game);
		for (u32 steps = in.Int<u32>(0, 3); steps > 0; --steps)
		{
			const s32 code = match.Step();
			if (code != PLG_Game::GAME_RUNNING && code != PLG_Game::GAME_OVER)
				std::abort();
			CheckCounts(game);
		}
	}
	return 0;
}
