/*
 * Turns the game calls made on the joining side into numbered command messages for the host. A
 * call that has a command starts it with PrivCommand, appends its fields in a fixed order and
 * copies it into the outgoing packet with PrivWrite; sending that packet happens elsewhere. These
 * calls share the one scratch message and nothing here locks it, so a command must be written
 * before the next one is begun. The result tells a caller nothing about the host: calls without a
 * command, throttled aims and written commands alike return true. The player argument is ignored
 * throughout, so a command does not say who gave it.
 */
#include "PLR_Game.h"

#include "PLCO_ScriptArguments.h"
#include "PLR_MessageTable.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QN_WriteMessage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// The bool parameter folds a masked flag to 0 or 1 at the call: with a mask of 4, someFlags &
	// 4 yields 4 but goes out as 1. Callers can therefore pass a mask result directly, without
	// comparing it to zero.
	s64 PrivFlag(bool aFlag) { return aFlag ? 1 : 0; }
	// A player index of the shared table: 0 to 15 a record, 255 the
	// observer; anything else is "not in the table" (16).
	s64 PrivPlayerIndex(u8 anIndex) { return anIndex <= 15 || anIndex == 255 ? anIndex : 16; }
	// Callers use the clamped number both as the count field and as the loop limit, so the count
	// sent matches the entries that follow. Entries past the limit are dropped without a log line.
	u32 PrivClampList(u32 aCount) { return std::min(aCount, PLR_Game::ourMaxListEntries); }
	// The script's name of an argument kind that does not travel.
	const char* locKindName(char aKind) { return aKind == 's' ? "str" : aKind == 'l' ? "int (beyond 32 bits)" : "object"; }
}

// Keeps a reference to the outgoing message, which must outlive the proxy. The aim timer starts at
// the current time and not at zero; otherwise the first aims would pass as though a very long
// pause had gone by.
PLR_Game::PLR_Game(QN_WriteMessage& anOutgoing)
	: PLCO_IGame(false), myOutgoing(anOutgoing), myAimSendTime(QI_Time::ourCurrentTime.load())
{
	// Room for short commands up front; a long list still grows the vector past 32 values.
	myScratch.myValues.reserve(32);
	if (ourCurrent)
		QC_ERROR("PLR_Game: a second game proxy replaces the current one");
	// The newest proxy becomes the current one, even when another already held the place.
	ourCurrent = this;
}

PLR_Game::~PLR_Game()
{
	// Only the proxy that is still current clears the pointer. If A was replaced by B and A is
	// destroyed later, ourCurrent must go on pointing to B.
	if (ourCurrent == this)
		ourCurrent = nullptr;
}

// Starts a command by resetting the shared scratch message to the given id and returns it for
// chaining the fields. The reference is to the member itself, so a second call before PrivWrite
// discards the fields gathered so far.
PLR_WireMessage& PLR_Game::PrivCommand(u16 anId)
{
	myScratch.Reset(anId);
	return myScratch;
}

// Copies the scratch message into the outgoing packet. The result of Write is dropped on purpose
// of a uniform answer: true means that the call was handled here, not that the host accepted it.
// The scratch message keeps its values until the next PrivCommand resets it.
bool PLR_Game::PrivWrite()
{
	(void)myScratch.Write(myOutgoing, true);
	return true;
}

bool PLR_Game::Acknowledge()
{
	PrivCommand(PLR_CMD_ACKNOWLEDGE);
	return PrivWrite();
}

// --- Teams, votes, the match ---

bool PLR_Game::PlayerJoinTeam(PLCO_IPlayer*, s32 aTeam, bool, bool)
{
	// Only the team travels; the two flags of the call are left out.
	PrivCommand(283).Int(aTeam);
	return PrivWrite();
}

bool PLR_Game::SpectatorJoinTeam(PLCO_IPlayer*, s32 aTeam)
{
	PrivCommand(284).Int(aTeam);
	return PrivWrite();
}

bool PLR_Game::MakeVote(PLCO_IPlayer*, s32 aVoteType, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aText)
{
	// The unsigned, signed, float and text values all go out for each vote type, so the layout
	// does not depend on the type.
	PrivCommand(285).Int(aVoteType).Int(aValueUInt).Int(aValueInt).Float(aValueFloat).Text(aText);
	return PrivWrite();
}

bool PLR_Game::Vote(PLCO_IPlayer*, bool aYesFlag)
{
	PrivCommand(286).Int(PrivFlag(aYesFlag));
	return PrivWrite();
}

// Writes nothing and still returns true, so a caller cannot tell from the result that no command
// went out.
bool PLR_Game::MovePlayerToTeam(u8, s32) { return true; }

bool PLR_Game::GiveAllyTA(PLCO_IPlayer*, u8 aReceiverIndex, u8 anAmount)
{
	// The amount goes before the receiver, the reverse of the parameter order. Both are u8, so the
	// compiler would not notice a swap.
	PrivCommand(292).Int(anAmount).Int(aReceiverIndex);
	return PrivWrite();
}

bool PLR_Game::PlayerSetMatchReady(PLCO_IPlayer*)
{
	PrivCommand(289);
	return PrivWrite();
}

bool PLR_Game::DeployStartingUnits(PLCO_IPlayer*, u32 aCount, const u32* someUnitTypeIds)
{
	// A null list becomes a count of 0, and the command is still sent. The limit is 32767, not the
	// one in PrivClampList: a count of 40000 goes out as 32767 with that many ids.
	const u32 count = someUnitTypeIds ? std::min(aCount, 0x7fffu) : 0;
	PLR_WireMessage& command = PrivCommand(280);
	command.Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(someUnitTypeIds[i]);
	return PrivWrite();
}

bool PLR_Game::SendChat(PLCO_IPlayer*, const char16_t* aText, bool aTeamOnlyFlag)
{
	// Works on a copy, so that the text can be cut without touching the caller's buffer, and a
	// null text becomes an empty one. The limit counts UTF-16 units, of which a character outside
	// the basic plane takes two.
	std::u16string text = aText ? aText : u"";
	if (text.size() > ourMaxChatChars)
		text.resize(ourMaxChatChars);
	PrivCommand(PLR_CMD_SEND_CHAT).Wide(text.c_str()).Int(PrivFlag(aTeamOnlyFlag));
	return PrivWrite();
}

bool PLR_Game::SendChatPrivate(PLCO_IPlayer*, const char16_t* aText, u8 aReceiverIndex)
{
	std::u16string text = aText ? aText : u"";
	if (text.size() > ourMaxChatChars)
		text.resize(ourMaxChatChars);
	// The receiver is normalised first: 0 to 15 and 255 pass unchanged, while an index such as 40
	// goes out as 16.
	PrivCommand(233).Wide(text.c_str()).Int(PrivPlayerIndex(aReceiverIndex));
	return PrivWrite();
}

bool PLR_Game::ExitGame(PLCO_IPlayer*)
{
	PrivCommand(PLR_CMD_GAME_EXIT_GAME);
	return PrivWrite();
}

// This call and the next three have no command: they return true and leave both the scratch
// message and the outgoing packet untouched.
bool PLR_Game::MessageBoxClosed(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::EventStringDone(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::SetPauseState(PLCO_IPlayer*, bool) { return true; }
bool PLR_Game::PlayerAction(PLCO_IPlayer*, u32) { return true; }

bool PLR_Game::PlayerHaveFinishedLoading(PLCO_IPlayer*)
{
	PrivCommand(PLR_CMD_PLAYER_HAVE_FINISHED_LOADING);
	return PrivWrite();
}

// Reads the script's tuple text into one kind letter per item plus two packed arrays, then lets
// PlayerEventWithArguments write the command. For example (3, 2.5, 'a') gives the kinds "ifs", the
// integers {3} and the floats {2.5}.
bool PLR_Game::PlayerEvent(PLCO_IPlayer*, const char* anEventName, const char* anArgument)
{
	if (!anArgument)
		return PlayerEventWithArguments(anEventName, nullptr, nullptr, nullptr);
	// The tuple's text as the client's script wrote it (repr()): its
	// integers (truth values are integers to the script) and floats travel,
	// anything else is logged and left out.
	std::vector<PLCO_ScriptArgument> items;
	// A failed read does not stop the event: it still goes out, with whatever items holds
	// afterwards.
	if (!PLCO_ReadScriptArguments(anArgument, u32(std::strlen(anArgument)), items))
		QC_LOG("Event data '%.64s' is no tuple of plain values. Ignored.", anArgument);
	std::string kinds;
	std::vector<s32> integers;
	std::vector<f32> floats;
	for (const PLCO_ScriptArgument& item : items)
	{
		const bool wholeFlag = item.myType == PLCO_ScriptArgument::ARGUMENT_INT || item.myType == PLCO_ScriptArgument::ARGUMENT_BOOL;
		// The range check comes before the narrowing to s32. An integer such as 3000000000 fails
		// it, is no float either, and so ends up as kind 'l', which is logged and not sent.
		if (wholeFlag && item.myInt >= INT32_MIN && item.myInt <= INT32_MAX)
		{
			kinds += 'i';
			integers.push_back(s32(item.myInt));
		}
		else if (item.myType == PLCO_ScriptArgument::ARGUMENT_FLOAT)
		{
			kinds += 'f';
			floats.push_back(f32(item.myFloat));
		}
		else
			kinds += wholeFlag ? 'l' : 's';
	}
	// An empty vector may give a null pointer here. That is harmless to the lookup, since kinds
	// then holds no letter that would read from it.
	return PlayerEventWithArguments(anEventName, kinds.c_str(), integers.data(), floats.data());
}

// Writes the name, then a string of type letters, then the values. Each array holds only the
// values of its own kind, in order: for "ifi" the values are someIntegers[0], someFloats[0] and
// someIntegers[1]. Null kinds mean an event without arguments.
bool PLR_Game::PlayerEventWithArguments(const char* anEventName, const char* someKinds, const s32* someIntegers, const f32* someFloats)
{
	std::string name = anEventName ? anEventName : "";
	if (name.size() > ourMaxEventNameChars + 1)
	{
		QC_LOG("anEventString was truncated to %d characters. The length was %d", s32(ourMaxEventNameChars + 1), s32(name.size()));
		name.resize(ourMaxEventNameChars);
	}
	PLR_WireMessage& command = PrivCommand(276);
	command.Text(name.c_str());
	if (!someKinds)
	{
		// The empty type string is still written, so the command has the same two leading texts
		// with or without arguments.
		command.Text("");
		return PrivWrite();
	}
	std::string kinds = someKinds;
	if (kinds.size() > ourMaxEventArguments)
	{
		QC_LOG("Event data had too many arguments, truncated. Count: %d (Max = %d)", s32(kinds.size()), s32(ourMaxEventArguments));
		// Cutting the letters is enough to cut the values, because the arrays are read only as far
		// as the kept letters ask.
		kinds.resize(ourMaxEventArguments);
	}
	std::string types;
	// Values are remembered as kind and array index and written in a second pass, since the
	// complete type string has to precede them in the message.
	std::vector<std::pair<char, u32>> values;
	u32 integers = 0;
	u32 floats = 0;
	// An unsupported letter advances neither counter, so the caller must not leave a gap for it in
	// the arrays. "isf" sends the types "if" with someIntegers[0] and someFloats[0].
	for (size_t i = 0; i < kinds.size(); ++i)
	{
		if (kinds[i] == 'i' && someIntegers)
		{
			types += 'i';
			values.push_back({'i', integers++});
		}
		else if (kinds[i] == 'f' && someFloats)
		{
			types += 'f';
			values.push_back({'f', floats++});
		}
		else
			QC_LOG("Event data no %d was of unsupported argument type %.512s. Ignored.", s32(i), locKindName(kinds[i]));
	}
	command.Text(types.c_str());
	for (const auto& [kind, index] : values)
	{
		if (kind == 'i')
			command.Int(someIntegers[index]);
		else
			command.Float(someFloats[index]);
	}
	return PrivWrite();
}

bool PLR_Game::PlayerSetRole(PLCO_IPlayer*, u32 aRoleId, s32)
{
	// The last argument of the call does not travel.
	PrivCommand(281).Int(s32(aRoleId));
	return PrivWrite();
}

bool PLR_Game::PlayerSetESLFreeRole(PLCO_IPlayer*, bool aFreeRoleFlag)
{
	PrivCommand(282).Int(PrivFlag(aFreeRoleFlag));
	return PrivWrite();
}

bool PLR_Game::SendRequest(PLCO_IPlayer*, s32 aRequestType, s32 aTargetUnitId, f32 aX, f32 aZ, u32 aSupportThingId, const char16_t* aText)
{
	// The cast makes a negative request type unsigned before it is stored: -1 becomes 4294967295.
	PrivCommand(294).Int(u32(aRequestType)).Int(aTargetUnitId).Vector2(aX, aZ).Int(aSupportThingId).Wide(aText);
	return PrivWrite();
}

bool PLR_Game::AcceptRequest(PLCO_IPlayer*, u32 aRequestId)
{
	PrivCommand(295).Int(aRequestId);
	return PrivWrite();
}

bool PLR_Game::SetPlayerLANName(PLCO_IPlayer*, const char16_t* aName)
{
	PrivCommand(302).Wide(aName);
	return PrivWrite();
}

bool PLR_Game::SetPlayerEntryValues(PLCO_IPlayer*, f32, f32, f32) { return true; }
bool PLR_Game::SetPlayerEntryFloat(PLCO_IPlayer*, f32, f32) { return true; }
bool PLR_Game::SetPlayerEntryInt(PLCO_IPlayer*, f32) { return true; }

bool PLR_Game::SendCameraStatistics(PLCO_IPlayer*, f32 aValue0, f32 aValue1, f32 aValue2, s32 aCount3, f32 aValue4, f32 aValue5, f32 aValue6,
	s32 aCount7, f32 aValue8, s32 aCount9, f32 aValue10, s32 aCount11, f32 aValue12, s32 aCount13)
{
	// Floats and integers alternate irregularly, so each field must keep both its place and its
	// kind; the order is that of the parameters.
	PrivCommand(304)
		.Float(aValue0)
		.Float(aValue1)
		.Float(aValue2)
		.Int(aCount3)
		.Float(aValue4)
		.Float(aValue5)
		.Float(aValue6)
		.Int(aCount7)
		.Float(aValue8)
		.Int(aCount9)
		.Float(aValue10)
		.Int(aCount11)
		.Float(aValue12)
		.Int(aCount13);
	return PrivWrite();
}

bool PLR_Game::AdminPassword(PLCO_IPlayer*, const char16_t* aPassword)
{
	PrivCommand(306).Wide(aPassword);
	// The write has to come before the wipe, because it reads the text from myScratch. Its result
	// is kept aside until the wipe is done.
	const bool result = PrivWrite();
	// The password stays in the outgoing packet only.
	for (PLR_WireMessage::Value& value : myScratch.myValues)
		std::fill(value.myWide.begin(), value.myWide.end(), u'\0');
	return result;
}

// --- Special abilities (units travel as SH) ---

bool PLR_Game::UseSpecialAbility(PLCO_IPlayer*, u16 anAbilityIndex, u32 aTargetId)
{
	// The target goes first, narrowed to a signed 16-bit value: 40000 goes out as -25536. The
	// ability index follows without a cast.
	PrivCommand(296).Int(s16(aTargetId)).Int(anAbilityIndex);
	return PrivWrite();
}

bool PLR_Game::UseSpecialAbility(PLCO_IPlayer*, u16 anAbilityIndex, u32 aValue, f32 aX, f32 aY, f32 aZ, f32 anOption0, f32 anOption1, u32)
{
	// The two options share one vector as its x and z, with y fixed at 0. The last argument of the
	// call is not sent.
	PrivCommand(297).Int(s16(aValue)).Int(anAbilityIndex).Vector3(aX, aY, aZ).Vector3(anOption0, 0.0f, anOption1);
	return PrivWrite();
}

bool PLR_Game::UseSpecialAbilityOnUnit(PLCO_IPlayer*, u16 anAbilityIndex, u32 aValue, u16 aUnitId)
{
	PrivCommand(298).Int(s16(aValue)).Int(anAbilityIndex).Int(s16(aUnitId));
	return PrivWrite();
}

bool PLR_Game::UseSpecialAbilityOnBuilding(PLCO_IPlayer*, u16 anAbilityIndex, u32 aValue, u32 aBuildingId)
{
	// The building id keeps all 32 bits and only changes sign: 0xFFFFFFFF goes out as -1.
	PrivCommand(299).Int(s16(aValue)).Int(anAbilityIndex).Int(s32(aBuildingId));
	return PrivWrite();
}

bool PLR_Game::UseSpecialAbilityOnProp(PLCO_IPlayer*, u16 anAbilityIndex, u32 aValue, u32 aPropId)
{
	PrivCommand(300).Int(s16(aValue)).Int(anAbilityIndex).Int(s32(aPropId));
	return PrivWrite();
}

bool PLR_Game::EndProcessingSpecialAbility(PLCO_IPlayer*, u16 anAbilityIndex, u32 aValue)
{
	PrivCommand(301).Int(s16(aValue)).Int(anAbilityIndex);
	return PrivWrite();
}

// --- Movement ---

bool PLR_Game::Stop(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(235).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::StopSquad(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(236).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::MoveFormationToPosition(PLCO_IPlayer*, u32 aCount, const u16* someUnitIds, const f32* someHeadings, const f32* someTargets,
	f32 aSpeed, u32 someFlags)
{
	// All three arrays are needed for an entry, so if one is null the count is 0 and only the
	// header goes out.
	const u32 count = someUnitIds && someHeadings && someTargets ? PrivClampList(aCount) : 0;
	PLR_WireMessage& command = PrivCommand(238);
	// The path type is masked out and shifted down to a plain number, while the other two flags
	// become 0 or 1. The count comes last in the header, directly before the entries it describes.
	command.Float(aSpeed)
		.Int(PrivFlag(someFlags & ORDER_BACKWARDS))
		.Int(PrivFlag(someFlags & ORDER_QUEUED))
		.Int((someFlags & ORDER_PATH_TYPE_BITS) >> ORDER_PATH_TYPE_SHIFT)
		.Int(0)
		.Int(count);
	// Targets hold two floats per unit and headings one: unit 3 reads targets 6 and 7 and heading
	// 3.
	for (u32 i = 0; i < count; ++i)
		command.Int(someUnitIds[i]).Vector2(someTargets[2 * i], someTargets[2 * i + 1]).Float(someHeadings[i]);
	return PrivWrite();
}

bool PLR_Game::MoveSquadToPosition(PLCO_IPlayer*, u32 aSquadId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, u16 someFlags)
{
	// The order flags go out whole as one number here, after two zero fields, and are not split up
	// as in MoveToPosition.
	PrivCommand(239).Int(aSquadId).Vector3(aX, aY, aZ).Float(aHeading).Float(aSpeed).Int(0).Int(0).Int(someFlags);
	return PrivWrite();
}

bool PLR_Game::MoveToPosition(PLCO_IPlayer*, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aSpeed, bool aQueuedFlag, u32 someFlags)
{
	// If the flags yield no path type, NUM_PATH_TYPES is sent in its place, so the initial -1 does
	// not go out in that case.
	s32 pathType = -1;
	if (!ReadOrderPathType(someFlags, pathType))
		pathType = s32(NUM_PATH_TYPES);
	PrivCommand(237)
		.Int(aUnitId)
		.Vector3(aX, aY, aZ)
		.Float(aHeading)
		.Float(aSpeed)
		.Int(PrivFlag(aQueuedFlag))
		.Int(PrivFlag(someFlags & ORDER_BACKWARDS))
		.Int(pathType);
	return PrivWrite();
}

bool PLR_Game::MoverFollow(PLCO_IPlayer*, u16 aUnitId, u16 aFollowedUnitId, f32 aDistance)
{
	PrivCommand(240).Int(aUnitId).Int(aFollowedUnitId).Float(aDistance);
	return PrivWrite();
}

bool PLR_Game::SetPatrolRoute(PLCO_IPlayer*, u16 aUnitId, u32 aCount, const f32* somePoints, f32 aValue, f32 aSpeed, u32 someFlags)
{
	// aCount is a number of points, not of floats: each point takes three, so point 2 reads
	// indices 6 to 8 and the array must hold 3 * aCount floats, up to the limit.
	const u32 count = somePoints ? std::min(aCount, 0x7fffu) : 0;
	PLR_WireMessage& command = PrivCommand(241);
	command.Int(aUnitId).Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Vector3(somePoints[3 * i], somePoints[3 * i + 1], somePoints[3 * i + 2]);
	command.Float(aValue).Float(aSpeed).Int(PrivFlag(someFlags & ORDER_BACKWARDS)).Int(PrivFlag(someFlags & ORDER_QUEUED));
	return PrivWrite();
}

bool PLR_Game::DivizizarLongMove(PLCO_IPlayer*, u16 aUnitId, f32 aTargetX, f32 aTargetZ)
{
	PrivCommand(242).Int(aUnitId).Vector2(aTargetX, aTargetZ);
	return PrivWrite();
}

// --- Attacks and direct fire ---

bool PLR_Game::DirectAttackShoot(PLCO_IPlayer*, u16 aUnitId, bool aFiringFlag)
{
	PrivCommand(253).Int(aUnitId).Int(PrivFlag(aFiringFlag));
	return PrivWrite();
}

bool PLR_Game::DirectAttackAim(PLCO_IPlayer*, u16 aUnitId, f32 aX, f32 aY, f32 aZ)
{
	// At most two a second on average: the send time moves by the interval,
	// not to the clock, so after a pause a few go in a row.
	if (myAimSendTime + ourAimInterval > QI_Time::ourCurrentTime.load())
		return true;
	// After a pause of five intervals, five calls pass in a row and the sixth is dropped until the
	// clock moves on. A dropped aim is not stored; the next call that passes carries its own newer
	// position.
	myAimSendTime += ourAimInterval;
	PrivCommand(254).Int(aUnitId).Vector3(aX, aY, aZ);
	return PrivWrite();
}

bool PLR_Game::DirectAttackAimUnit(PLCO_IPlayer*, u16 aUnitId, u16 aTargetUnitId)
{
	// Aiming at a unit neither checks nor moves the aim timer, so each call is written.
	PrivCommand(255).Int(aUnitId).Int(aTargetUnitId);
	return PrivWrite();
}

bool PLR_Game::AttackPosition(PLCO_IPlayer*, u16 aUnitId, bool aQueuedFlag, f32 aX, f32 aY, f32 aZ)
{
	PrivCommand(243).Int(aUnitId).Int(PrivFlag(aQueuedFlag)).Vector3(aX, aY, aZ);
	return PrivWrite();
}

bool PLR_Game::AttackUnit(PLCO_IPlayer*, u16 aUnitId, bool aQueuedFlag, u16 aTargetUnitId)
{
	PrivCommand(244).Int(aUnitId).Int(PrivFlag(aQueuedFlag)).Int(aTargetUnitId);
	return PrivWrite();
}

bool PLR_Game::AttackUnitWithSquad(PLCO_IPlayer*, u16 aUnitId, u16 aTargetUnitId)
{
	PrivCommand(246).Int(aUnitId).Int(aTargetUnitId);
	return PrivWrite();
}

bool PLR_Game::AttackUnits(PLCO_IPlayer*, u16 aUnitId, u32 aCount, const u16* someTargetUnitIds, bool aQueuedFlag, bool aFromListFlag)
{
	const u32 count = someTargetUnitIds ? PrivClampList(aCount) : 0;
	PLR_WireMessage& command = PrivCommand(247);
	command.Int(aUnitId).Int(PrivFlag(aQueuedFlag)).Int(PrivFlag(aFromListFlag)).Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(someTargetUnitIds[i]);
	return PrivWrite();
}

bool PLR_Game::AttackUnitsAsSubGroup(PLCO_IPlayer*, u32 aCount, const u16* someUnitIds, u32 aTargetCount, const u16* someTargetUnitIds)
{
	// The two lists are checked and clamped separately, and each is preceded by its own count. A
	// null target list therefore still sends the units, followed by a target count of 0.
	const u32 count = someUnitIds ? PrivClampList(aCount) : 0;
	const u32 targets = someTargetUnitIds ? PrivClampList(aTargetCount) : 0;
	PLR_WireMessage& command = PrivCommand(245);
	command.Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(someUnitIds[i]);
	command.Int(0).Int(0).Int(targets);
	for (u32 i = 0; i < targets; ++i)
		command.Int(someTargetUnitIds[i]);
	return PrivWrite();
}

bool PLR_Game::AttackBuildings(PLCO_IPlayer*, u16 aUnitId, u32 aCount, const u32* someBuildingIds, bool aQueuedFlag, bool aFromListFlag)
{
	const u32 count = someBuildingIds ? PrivClampList(aCount) : 0;
	PLR_WireMessage& command = PrivCommand(248);
	command.Int(aUnitId).Int(PrivFlag(aQueuedFlag)).Int(PrivFlag(aFromListFlag)).Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(s32(someBuildingIds[i]));
	return PrivWrite();
}

bool PLR_Game::AttackBuildingAsSubGroup(PLCO_IPlayer*, u32 aCount, const u16* someUnitIds, u32 aBuildingId, bool aQueuedFlag)
{
	const u32 count = someUnitIds ? PrivClampList(aCount) : 0;
	PLR_WireMessage& command = PrivCommand(249);
	command.Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(someUnitIds[i]);
	// These fields come after the unit list, so their position in the message shifts with the
	// count.
	command.Int(PrivFlag(aQueuedFlag)).Int(0).Int(aBuildingId);
	return PrivWrite();
}

bool PLR_Game::StopAttacking(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(252).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::SetDirectFireMode(PLCO_IPlayer*, u16 aUnitId, u8 aMode)
{
	// The mode is reduced to off or on: 0 stays 0, while 1, 2 or 255 go out as 1.
	PrivCommand(259).Int(aUnitId).Int(PrivFlag(aMode != 0));
	return PrivWrite();
}

bool PLR_Game::SwitchDirectFireUnit(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(288).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::UnitClearOrderQueue(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(293).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::ResupplySquad(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(291).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::CancelResupplySquad(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(290).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::BuildingAttackUnits(PLCO_IPlayer*, u32 aBuildingId, u32 aCount, const u16* someTargetUnitIds)
{
	const u32 count = someTargetUnitIds ? PrivClampList(aCount) : 0;
	PLR_WireMessage& command = PrivCommand(250);
	command.Int(s32(aBuildingId)).Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(someTargetUnitIds[i]);
	return PrivWrite();
}

bool PLR_Game::BuildingAttackBuilding(PLCO_IPlayer*, u32 aBuildingId, u32 aTargetBuildingId)
{
	PrivCommand(251).Int(s32(aBuildingId)).Int(s32(aTargetBuildingId));
	return PrivWrite();
}

// --- Containers, buildings and unit settings ---

bool PLR_Game::SquadLoadContainer(PLCO_IPlayer*, u16 aUnitId, u16 aContainerUnitId, bool aQueuedFlag)
{
	// The unit goes before the container here, but after it in ContainerLoad and ContainerUnload.
	// Both ids are u16, so a swap would compile unnoticed.
	PrivCommand(260).Int(aUnitId).Int(aContainerUnitId).Int(PrivFlag(aQueuedFlag));
	return PrivWrite();
}

bool PLR_Game::ContainerLoad(PLCO_IPlayer*, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag)
{
	PrivCommand(261).Int(aContainerUnitId).Int(aUnitId).Int(PrivFlag(aQueuedFlag));
	return PrivWrite();
}

bool PLR_Game::ContainerUnload(PLCO_IPlayer*, u16 aContainerUnitId, u16 aUnitId, bool aQueuedFlag)
{
	PrivCommand(262).Int(aContainerUnitId).Int(aUnitId).Int(PrivFlag(aQueuedFlag));
	return PrivWrite();
}

bool PLR_Game::ContainerUnloadAll(PLCO_IPlayer*, u16 aContainerUnitId, bool aQueuedFlag)
{
	PrivCommand(263).Int(aContainerUnitId).Int(PrivFlag(aQueuedFlag));
	return PrivWrite();
}

bool PLR_Game::ResidentEnterBuilding(PLCO_IPlayer*, u16 aUnitId, u32 aBuildingId, bool aQueuedFlag, bool aFlag)
{
	PrivCommand(264).Int(aUnitId).Int(s32(aBuildingId)).Int(PrivFlag(aQueuedFlag)).Int(PrivFlag(aFlag));
	return PrivWrite();
}

bool PLR_Game::EnterDirectControlModeForUnit(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(287).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::SpawnerSetPayload(PLCO_IPlayer*, u8 aCount, const u32* someUnitTypeIds)
{
	// The u8 count already limits the list to 255 entries, so no clamp follows.
	const u32 count = someUnitTypeIds ? aCount : 0;
	PLR_WireMessage& command = PrivCommand(265);
	command.Int(count);
	for (u32 i = 0; i < count; ++i)
		command.Int(s32(someUnitTypeIds[i]));
	return PrivWrite();
}

bool PLR_Game::SpawnerSetSpawnPosition(PLCO_IPlayer*, f32 aX, f32 aY, f32 aZ)
{
	PrivCommand(258).Vector3(aX, aY, aZ);
	return PrivWrite();
}

bool PLR_Game::SpawnerSetRallyPoint(PLCO_IPlayer*, f32 aX, f32 aY, f32 aZ)
{
	PrivCommand(257).Vector3(aX, aY, aZ);
	return PrivWrite();
}

bool PLR_Game::SpawnerStartSpawn(PLCO_IPlayer*, bool aFlag)
{
	PrivCommand(256).Int(PrivFlag(aFlag));
	return PrivWrite();
}

bool PLR_Game::BlowerBlow(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(266).Int(aUnitId);
	return PrivWrite();
}

bool PLR_Game::RepairerRepair(PLCO_IPlayer*, u16 aUnitId, u16 aTargetUnitId, bool aQueuedFlag)
{
	PrivCommand(267).Int(aUnitId).Int(aTargetUnitId).Int(PrivFlag(aQueuedFlag));
	return PrivWrite();
}

bool PLR_Game::LayBridge(PLCO_IPlayer*, u16 aUnitId, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool aQueuedFlag)
{
	PrivCommand(268).Int(aUnitId).Vector3(aX, aY, aZ).Float(aHeading).Int(PrivFlag(aQueuedFlag));
	return PrivWrite();
}

bool PLR_Game::SetUnitFireBehaviour(PLCO_IPlayer*, u16 aUnitId, u8 aBehaviour)
{
	PrivCommand(269).Int(aUnitId).Int(aBehaviour);
	return PrivWrite();
}

bool PLR_Game::SetUnitOwner(PLCO_IPlayer*, u16 aUnitId, u8 aNewOwnerIndex)
{
	// A new owner outside 0 to 15 and 255 is sent as 16, and the command still goes out.
	PrivCommand(270).Int(aUnitId).Int(PrivPlayerIndex(aNewOwnerIndex));
	return PrivWrite();
}

bool PLR_Game::UseSupportThing(PLCO_IPlayer*, u32 aSupportThingId, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ)
{
	// Position first, then direction; both are plain vectors, so only the order tells them apart.
	PrivCommand(271).Int(aSupportThingId).Vector3(aX, aY, aZ).Vector3(aDirectionX, aDirectionY, aDirectionZ);
	return PrivWrite();
}

bool PLR_Game::StartSupportThingCooldown(PLCO_IPlayer*, u32 aSupportThingId)
{
	PrivCommand(272).Int(aSupportThingId);
	return PrivWrite();
}

bool PLR_Game::MapSignal(PLCO_IPlayer*, f32 aX, f32 aY, f32 aZ)
{
	PrivCommand(273).Vector3(aX, aY, aZ);
	return PrivWrite();
}

bool PLR_Game::DisbandUnit(PLCO_IPlayer*, u16 aUnitId)
{
	PrivCommand(303).Int(aUnitId);
	return PrivWrite();
}

// The team relays have no command: the host's game never hears of them.
bool PLR_Game::TeamRelay00(PLCO_IPlayer*, u32) { return true; }
// To make a relay travel it would need a command id and the PrivCommand and PrivWrite pair; the
// true returned here does not mean that anything was queued.
bool PLR_Game::TeamRelay01(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay02(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay03(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay04(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay05(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay06(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay07(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay08(PLCO_IPlayer*, u32, u32, u32) { return true; }
bool PLR_Game::TeamRelay09(PLCO_IPlayer*, u32, u32, u32) { return true; }
bool PLR_Game::TeamRelay10(PLCO_IPlayer*, u32, u32, u32) { return true; }
bool PLR_Game::TeamRelay11(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay12(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay13(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay14(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay15(PLCO_IPlayer*, u32) { return true; }
bool PLR_Game::TeamRelay16(PLCO_IPlayer*, u32) { return true; }
