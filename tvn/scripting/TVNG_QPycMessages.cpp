// The `tvn.game` functions through which a script reads and changes a
// player's data and talks to the players: chat, commands run in a client's
// own script, message boxes, scripted events, HUD widgets, timers, minimap
// icons and the HUD's core systems. Nearly each ends in one operation of the
// player's event interface, which the local player shows and a remote
// player's proxy sends.
//
// A message-box target is "all", a team name ("usa", "nato", "soviet": the
// team values 1, 2 and 3) or a script player id; another text is read as an
// integer, which fails with the interpreter's ValueError.
#include "TVNG_QPycFunctions.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLG_GameStatics.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PythonC.h"

#include <cstring>

using namespace TVNG_QPycFunctions;

namespace
{
	// The s32 base lets these values be compared with lengths and team values without a cast.
	// TEAM_ALL is negative so that it stays apart from 0, which locTeamOfSlot returns for a slot
	// without a record.
	enum : s32
	{
		// Longest chat line, in UTF-16 units.
		MAX_CHAT_LENGTH = 255,
		// Any team value of the addressed players.
		TEAM_ALL = -1,
	};
	// The colour a flashing widget is drawn with (ARGB).
	constexpr u32 locFlashColour = 0xff808000u;

	// The players a function addresses, in slot order.
	struct locPlayerList
	{
		// Left uninitialised: entries from myCount on hold no usable pointer, so a reader has to
		// stop at end(). The list does not own the players it points to.
		PLCO_IPlayer* myPlayers[PLG_PlayerContainer::NUM_SLOTS];
		u32 myCount = 0;

		// There is no bounds check, because the array has one entry per slot and locTargetPlayers
		// adds at most one player for a slot. Code that could add a player twice would have to
		// test myCount first.
		void Add(PLCO_IPlayer* aPlayer) { myPlayers[myCount++] = aPlayer; }
		// With end(), this lets the message-box functions use a range-based for. On an empty list
		// both return the same pointer, so the loop body does not run.
		PLCO_IPlayer* const* begin() const { return myPlayers; }
		PLCO_IPlayer* const* end() const { return myPlayers + myCount; }
	};

	PyObject* locRaisePlayer(const char* aClassName, const char* aFormat, s32 aValue)
	{
		// Most callers return this result straight to the interpreter as their own failure, so it
		// has to be null with the exception set.
		return RaiseScript("player", aClassName, aFormat, aValue);
	}

	// The team value of a slot's player-table record (the observer record
	// for the script player); 0 without one.
	s32 locTeamOfSlot(s32 aSlot)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		// Without a game the table is null as well, so the single test of the table below covers
		// both cases.
		PLCO_PlayerInfoTable* table = game ? game->GetPlayers().GetPlayerTable() : nullptr;
		// The sign is tested before the cast, since a slot of -1 would turn into 4294967295 as a
		// u32.
		const PLCO_PlayerInfo* record = table && aSlot >= 0 ? table->GetPlayer(static_cast<u32>(aSlot)) : nullptr;
		return record ? record->myTeam : 0;
	}

	// Whether a slot 0 to 15 holds a player that is not being removed.
	bool locIsConnected(s32 aSlot)
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		// The upper bound is left to the callers: locGetPlayerTeam compares the slot with
		// NUM_SLOTS first, and locSendChat has already refused larger ids.
		return game && aSlot >= 0 && game->GetPlayers().IsConnected(static_cast<u32>(aSlot));
	}

	// --- Player data ------------------------------------------------------------

	PyObject* locGetPlayerTeam(PyObject*, PyObject* anArgs)
	{
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		const s32 slot = TVNG_PythonC::SlotOfScriptPlayerId(id);
		// An id without a connected player is no error here: the script gets team 0, where
		// GetPlayerData would raise. The range tests come first so that locIsConnected is not
		// reached with a slot outside the array.
		const bool knownFlag = slot >= 0 && slot < static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS) && locIsConnected(slot);
		return PyLong_FromLong(knownFlag ? locTeamOfSlot(slot) : 0);
	}

	// The id of a script's player object, or false with the error pending.
	bool locReadPlayerObjectId(PyObject* anObject, s32& anIdOut)
	{
		// Python stores an attribute written `__id` inside a class Player under the mangled name
		// `_Player__id`, so C++ code has to spell it that way. The call returns a new reference,
		// which is released once the number has been read.
		PyObject* id = PyObject_GetAttrString(anObject, "_Player__id");
		if (!id)
			return false;
		const long value = PyLong_AsLong(id);
		Py_DECREF(id);
		// PyLong_AsLong returns -1 both for the number -1 and for a failure, so only a pending
		// error tells the two apart.
		if (value == -1 && PyErr_Occurred())
			return false;
		anIdOut = static_cast<s32>(value);
		return true;
	}

	// AP tied up in the player's units: its team's maximum less what it
	// holds and what grows back.
	s32 locAPInUse(const PLCO_IPlayer& aPlayer)
	{
		// With a team maximum of 100, 40 AP held and 15 still growing back, 100 - 15 - 40 = 45 AP
		// are in use.
		return aPlayer.GetTeamMaxAP() - aPlayer.GetRegrowthAP() - aPlayer.GetAP();
	}

	// The data does not come back as a result: the function writes it into the script's player
	// object as mangled private attributes and returns True. The object therefore needs a readable
	// id before the call.
	PyObject* locGetPlayerData(PyObject*, PyObject* anArgs)
	{
		PyObject* object;
		s32 id;
		if (!PyArg_ParseTuple(anArgs, "O", &object) || !locReadPlayerObjectId(object, id))
			return nullptr;
		const s32 slot = MappedSlot(id);
		PLG_Player* record = GetRecord(slot);
		// A record may exist without a player in it, so both pointers are tested. The number in
		// the message is the mapped slot, not the id the script's object holds.
		if (!record || !record->myPlayer)
			return locRaisePlayer("UnknownPlayerException", "Failed to find a valid player with id %d", slot);
		const PLCO_IPlayer& player = *record->myPlayer;
		// The chain stops at the first attribute that can't be set, so after an error the object
		// may hold a mix of new and old values.
		const bool setFlag = SetNewAttribute(object, "_Player__team", PyLong_FromLong(locTeamOfSlot(slot))) &&
			SetNewAttribute(object, "_Player__tacticalAid", PyFloat_FromDouble(player.GetHonors())) &&
			SetNewAttribute(object, "_Player__maxTacticalAid", PyFloat_FromDouble(player.GetMaxHonors())) &&
			SetNewAttribute(object, "_Player__maxAP", PyLong_FromLong(player.GetCurrentAP() + locAPInUse(player))) &&
			SetNewAttribute(object, "_Player__currentAP", PyLong_FromLong(player.GetAP()));
		if (!setFlag)
			return nullptr;
		Py_RETURN_TRUE;
	}

	// SetPlayerData's "maxAP": the new maximum of the player's team, unless a
	// team member has more AP in use; every member's room follows.
	PyObject* locSetTeamMaxAP(PLG_Game& aGame, s32 aSlot, PyObject* aValue)
	{
		// The type is tested first so that a float is refused instead of being cut to a whole
		// number.
		if (!PyLong_Check(aValue))
		{
			PyErr_SetString(PyExc_TypeError, "maxAP have to be set to an int value.");
			return nullptr;
		}
		const long value = PyLong_AsLong(aValue);
		if (value == -1 && PyErr_Occurred())
			return nullptr;
		const s32 newMax = static_cast<s32>(value);
		const s32 team = locTeamOfSlot(aSlot);
		PLCO_IPlayer* members[PLG_PlayerContainer::NUM_SLOTS];
		const u32 count = CollectTeamMembers(team, members);
		// All members are checked before anything is changed, so a refusal leaves the settings and
		// the players' AP as they were. With 45 AP in use a new maximum of 45 passes and 44 is
		// refused.
		for (u32 i = 0; i < count; ++i)
		{
			if (locAPInUse(*members[i]) > newMax)
				return RaiseText("Can't set maxAP because a player has more AP in use than the selected maxAP amount.");
		}
		TVNO_GameSetup& settings = aGame.GetSettings();
		const s32 side = PLG_GameStatics::SideOfTeam(team);
		// The old maximum has to be read before SetTeamMaxAP overwrites it, because the loop below
		// works with the difference between the two.
		const s32 oldMax = side == PLG_GameStatics::SIDE_NONE ? 0 : settings.GetTeamMaxAP(side);
		if (side != PLG_GameStatics::SIDE_NONE)
			settings.SetTeamMaxAP(side, newMax);
		for (u32 i = 0; i < count; ++i)
		{
			PLCO_IPlayer* member = members[i];
			// A cut is taken from the AP still to grow back first, and from the held AP when that
			// is not enough. With 10 growing back, 50 held and a change from 100 to 80, the
			// regrowth would be -10, so the member gets 10 + 50 - 20 = 40 AP and no regrowth. With
			// 30 growing back, AddApRegrowth(-20) leaves 10 and the held AP stays as it is.
			const s32 regrowth = member->GetRegrowthAP() + newMax - oldMax;
			if (regrowth < 0)
				(void)member->SetAP(member->GetRegrowthAP() + member->GetAP() + newMax - oldMax, 0, member->GetHonors());
			else
				(void)member->AddApRegrowth(newMax - oldMax);
		}
		Py_RETURN_TRUE;
	}

	// The attribute name picks the branch by an exact, case-sensitive comparison. These are the
	// plain names, such as "maxAP", and not the mangled ones GetPlayerData writes.
	PyObject* locSetPlayerData(PyObject*, PyObject* anArgs)
	{
		PyObject* object;
		const char* attribute;
		PyObject* value;
		s32 id;
		if (!PyArg_ParseTuple(anArgs, "OsO", &object, &attribute, &value) || !locReadPlayerObjectId(object, id))
			return nullptr;
		const s32 slot = MappedSlot(id);
		PLG_Player* record = GetValidRecord(slot);
		if (!record)
			return locRaisePlayer("UnknownPlayerException", "tvng.SetPlayerData() cannot alter invalid player in slot %d", slot);
		// Neither the player nor the game is tested here: both dereferences count on
		// GetValidRecord to return a record only when they exist.
		PLCO_IPlayer& player = *record->myPlayer;
		PLG_Game& game = *TVNG_PythonC::GetGame();
		if (std::strcmp(attribute, "tacticalAid") == 0)
		{
			// PyFloat_AsDouble also takes an int. Its failure value -1.0 is a possible input too,
			// hence the test for a pending error.
			const double honors = PyFloat_AsDouble(value);
			if (honors == -1.0 && PyErr_Occurred())
				return nullptr;
			// The script gives the new total while ChangeHonors takes a change, so the present
			// value is subtracted: setting 50 with 30 held passes 20.
			return TVNG_QPycObjects::ReturnBool(game.GetPlayers().ChangeHonors(*record, static_cast<f32>(honors) - player.GetHonors()));
		}
		if (std::strcmp(attribute, "maxTacticalAid") == 0)
		{
			f32 maxHonors;
			if (!TVNG_QPycObjects::ReadFloat(value, "maxTacticalAid have to be set to a float value.", maxHonors))
				return nullptr;
			player.SetMaxHonors(maxHonors);
			Py_RETURN_TRUE;
		}
		if (std::strcmp(attribute, "currentAP") == 0)
		{
			const long ap = PyLong_Check(value) ? PyLong_AsLong(value) : -1;
			// A value of the wrong type, an int too large for a long and a refusal by SetCurrentAP
			// all end in the same TypeError.
			if (!PyLong_Check(value) || (ap == -1 && PyErr_Occurred()) || !player.SetCurrentAP(static_cast<s32>(ap)))
			{
				// An overflow in PyLong_AsLong has left its own error pending; it is dropped in
				// favour of the one set next.
				PyErr_Clear();
				PyErr_SetString(PyExc_TypeError, "currentAP have to be set to a int value.");
				return nullptr;
			}
			Py_RETURN_TRUE;
		}
		if (std::strcmp(attribute, "maxAP") == 0)
			return locSetTeamMaxAP(game, slot, value);
		// The precision in the format caps the quoted name at 255 bytes, as the name comes from
		// the script and can be of any length.
		return RaiseScript("player", "PlayerExcption", "Player have no attribute %.255s!", attribute);
	}

	// --- Chat and client commands ------------------------------------------------

	PyObject* locSendChat(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* text;
		int flag = 0;
		if (!PyArg_ParseTuple(anArgs, "is|i", &id, &text, &flag))
			return nullptr;
		if (id >= static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS))
			return locRaisePlayer("UnknownPlayerException", "The given player id %d is invalid.", id);
		PLG_Game* game = GetGameOrRaise("Failed with TVNG_Root::ourGame->SendChat");
		if (!game)
			return nullptr;
		// A script's player ids are one higher than the slots, so id 3 is slot 2. For id 0, a
		// negative id or a slot that is not connected the sender is null, and the line is still
		// handed to SendChat.
		PLCO_IPlayer* sender = id >= 1 && locIsConnected(id - 1) ? game->GetPlayers().GetSlot(static_cast<u32>(id - 1))->myPlayer : nullptr;
		QC_Str<char16_t> line;
		QC_Utf8ToWide(line, text);
		// The limit is applied after the conversion because it counts UTF-16 units: 200 two-byte
		// letters are 400 bytes of UTF-8 but only 200 units, and pass uncut. A longer line is
		// shortened without an error.
		if (line.GetLength() > MAX_CHAT_LENGTH)
			line.SetLength(MAX_CHAT_LENGTH);
		// The text pointer of the string may be null, so an empty literal is passed in its place.
		if (!game->SendChat(sender, line.GetText() ? line.GetText() : u"", flag != 0))
			return RaiseText("Failed with TVNG_Root::ourGame->SendChat");
		Py_RETURN_TRUE;
	}

	// The function name and the argument text are handed to the player's ClientPythonCommand, and
	// the script gets back whether that call succeeded, not a result of the function itself.
	PyObject* locClientPythonCommand(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* function;
		PyObject* arguments;
		if (!PyArg_ParseTuple(anArgs, "isO", &id, &function, &arguments))
			return nullptr;
		const s32 slot = MappedSlot(id);
		PLCO_IPlayer* player = GetValidPlayer(slot);
		if (!player)
			return RaiseText("Cannot run script for invalid player in slot %d", slot);
		// Only a tuple has a text form that reads as an argument list: (1, 'a') becomes "(1,
		// 'a')". A single argument must therefore be written as a one-element tuple.
		if (!PyTuple_Check(arguments))
		{
			PyErr_Format(PyExc_ValueError, "Arguments have to be in a tuple, not a %.255s", Py_TYPE(arguments)->tp_name);
			return nullptr;
		}
		// The arguments travel as their text, which the client's script host
		// reads back.
		PyObject* text = PyObject_Repr(arguments);
		// The UTF-8 pointer belongs to the string object, so `text` must stay referenced until
		// ClientPythonCommand has returned.
		const char* argumentText = text ? PyUnicode_AsUTF8(text) : nullptr;
		if (!argumentText)
		{
			// Either step may have failed: `text` is null if the repr raised, and a live object if
			// its UTF-8 form could not be made. Py_XDECREF accepts both.
			Py_XDECREF(text);
			return nullptr;
		}
		const bool ranFlag = player->ClientPythonCommand(function, argumentText);
		Py_DECREF(text);
		return TVNG_QPycObjects::ReturnBool(ranFlag);
	}

	// --- Message boxes --------------------------------------------------------------

	// A message-box target: every valid player of a team (TEAM_ALL: of any
	// team), or the player of one script player id.
	struct locMessagesTarget
	{
		// Tells which of the next two fields counts: myTeam while it is false, myId once it is
		// true. The defaults address players of all teams.
		bool myIdFlag = false;
		s32 myTeam = TEAM_ALL;
		s32 myId = 0;
	};

	// False with the error pending for a text that is neither a name nor
	// an integer, and for an object that is no integer.
	bool locMessagesReadTarget(PyObject* aTarget, locMessagesTarget& aTargetOut)
	{
		PyObject* number = nullptr;
		if (PyUnicode_Check(aTarget))
		{
			const char* name = PyUnicode_AsUTF8(aTarget);
			if (!name)
				return false;
			// The position in the array is the team value, so "nato" at index 2 gives team 2.
			// Index 0 is no team and is replaced by TEAM_ALL; reordering the names would address
			// the wrong players.
			static const char* const teams[] = {"all", "usa", "nato", "soviet"};
			for (s32 team = 0; team < 4; ++team)
			{
				if (std::strcmp(name, teams[team]) == 0)
				{
					aTargetOut.myTeam = team == 0 ? TEAM_ALL : team;
					return true;
				}
			}
			// Base 10 is fixed, so "5" is read as id 5 while "0x5" raises the ValueError.
			number = PyLong_FromUnicodeObject(aTarget, 10);
		}
		else
			number = PyNumber_Long(aTarget);
		// Both conversions return a new reference or null with their error set, so one test and
		// one release serve them both.
		if (!number)
			return false;
		const long id = PyLong_AsLong(number);
		Py_DECREF(number);
		if (id == -1 && PyErr_Occurred())
			return false;
		aTargetOut.myIdFlag = true;
		aTargetOut.myId = static_cast<s32>(id);
		return true;
	}

	// The players a target addresses, in slot order; false with the error
	// pending. aScriptPlayerText: the PlayerException's text for the script
	// player.
	bool locTargetPlayers(PyObject* aTarget, const char* aScriptPlayerText, locPlayerList& somePlayersOut)
	{
		locMessagesTarget target;
		if (!locMessagesReadTarget(aTarget, target))
			return false;
		if (!target.myIdFlag)
		{
			// A team without valid players is no failure: the list stays empty, the function
			// returns true, and the calling function returns True to the script without having
			// reached anyone.
			for (s32 slot = 0; slot < static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS); ++slot)
			{
				PLCO_IPlayer* player = GetValidPlayer(slot);
				if (player && (target.myTeam == TEAM_ALL || locTeamOfSlot(slot) == target.myTeam))
					somePlayersOut.Add(player);
			}
			return true;
		}
		// Id 0 is the script player, which gets an exception of its own instead of falling into
		// the range test below.
		if (target.myId == 0)
		{
			RaiseScript("player", "PlayerException", "%s", aScriptPlayerText);
			return false;
		}
		// Ids from 1 to NUM_SLOTS stand for slots 0 to NUM_SLOTS - 1. The range is tested before
		// GetValidPlayer is called, and the message below names the slot, one less than the id.
		PLCO_IPlayer* player = target.myId > 0 && target.myId <= static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS) ? GetValidPlayer(target.myId - 1) : nullptr;
		if (!player)
		{
			locRaisePlayer("UnknownPlayerException", "Failed to find a valid player with id %d", target.myId - 1);
			return false;
		}
		somePlayersOut.Add(player);
		return true;
	}

	// In the format, "O&" uses up two C arguments: a converter function and the array it fills
	// with the position.
	PyObject* locShowMessageBox(PyObject*, PyObject* anArgs)
	{
		PyObject* target;
		const char* name;
		int message;
		int unit;
		f32 position[3];
		int blink;
		PyObject* unused = nullptr;
		if (!PyArg_ParseTuple(anArgs, "OsiiO&i|O", &target, &name, &message, &unit, TVNO_PythonC::PyPosition2QC_Vector3f, position, &blink, &unused))
			return nullptr;
		locPlayerList players;
		if (!locTargetPlayers(target, "Trying to show message box to scriptplayer", players))
			return nullptr;
		// The players receive the box name as a hash, so a script has to use exactly the spelling
		// the box was defined with; here the text serves only the error message.
		const s32 box = static_cast<s32>(QC_HashString(name));
		for (PLCO_IPlayer* player : players)
		{
			// The first failure ends the loop with an exception, and players earlier in slot order
			// have already been sent the box.
			if (!player->ShowMessageBox(box, message, unit, position[0], position[1], position[2], blink != 0))
				return RaiseText("Failed to show message box %s", name);
		}
		Py_RETURN_TRUE;
	}

	PyObject* locPurgeMessageBoxQueue(PyObject*, PyObject* anArgs)
	{
		PyObject* target;
		if (!PyArg_ParseTuple(anArgs, "O", &target))
			return nullptr;
		locPlayerList players;
		if (!locTargetPlayers(target, "Trying to purge the scriptplayers message box queue", players))
			return nullptr;
		for (PLCO_IPlayer* player : players)
		{
			// A player that refuses ends the loop with False and without an exception, so the
			// queues of players after it are left alone.
			if (!player->PurgeMessageBoxQueue())
				Py_RETURN_FALSE;
		}
		Py_RETURN_TRUE;
	}

	// The fade time is optional and stays at 0 if the script leaves it out. Unlike the two
	// functions above, this one takes a single player id and no team name.
	PyObject* locHideMessageBox(PyObject*, PyObject* anArgs)
	{
		int id;
		float fadeTime = 0.0f;
		if (!PyArg_ParseTuple(anArgs, "i|f", &id, &fadeTime))
			return nullptr;
		const s32 slot = MappedSlot(id);
		PLG_Player* record = GetRecord(slot);
		if (!record || !record->myPlayer)
			return locRaisePlayer("UnknownPlayerException", "Failed to find a valid player with id %d", slot);
		return TVNG_QPycObjects::ReturnBool(record->myPlayer->HideMessageBox(fadeTime));
	}

	// --- Scripted events, widgets, timers, icons and the HUD ---------------------------

	// The name hash of an event name object, or false with the error pending.
	bool locReadEventName(PyObject* aName, s32& aHashOut)
	{
		const char* name = PyUnicode_Check(aName) ? PyUnicode_AsUTF8(aName) : nullptr;
		if (!name)
		{
			// A string that has no UTF-8 form already has its own error pending, which is kept;
			// the TypeError is for objects of another type.
			if (!PyErr_Occurred())
				PyErr_SetString(PyExc_TypeError, "The event name has to be a string.");
			return false;
		}
		aHashOut = static_cast<s32>(QC_HashString(name));
		return true;
	}

	PyObject* locAddScriptEvent(PyObject*, PyObject* anArgs)
	{
		int id;
		PyObject* name;
		s32 event;
		if (!PyArg_ParseTuple(anArgs, "iO", &id, &name) || !locReadEventName(name, event))
			return nullptr;
		// An id out of range or without a valid player is skipped without an error, and the script
		// still gets True, unlike SetWidgetStatus, which raises for it.
		PLCO_IPlayer* player = id >= 1 && id <= static_cast<s32>(PLG_PlayerContainer::NUM_SLOTS) ? GetValidPlayer(id - 1) : nullptr;
		if (player)
			(void)player->AddScriptEvent(event, event);
		Py_RETURN_TRUE;
	}

	PyObject* locAddScriptEventAll(PyObject*, PyObject* anArgs)
	{
		PyObject* name;
		s32 event;
		if (!PyArg_ParseTuple(anArgs, "O", &name) || !locReadEventName(name, event))
			return nullptr;
		// The player container takes the place of a loop over the slots. Without a game nothing is
		// added and the result is still True.
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->GetPlayers().AddScriptEvent(event, event);
		Py_RETURN_TRUE;
	}

	PyObject* locSetWidgetStatus(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* widget;
		int state;
		if (!PyArg_ParseTuple(anArgs, "isi", &id, &widget, &state))
			return nullptr;
		// The script player is ruled out before the lookup so that it gets its own message instead
		// of the one for an invalid id.
		if (id == 0)
			return RaiseScript("player", "UnknownPlayerException", "Tried to set widget status for scriptplayer.");
		PLCO_IPlayer* player = GetValidScriptPlayer(id);
		if (!player)
			return locRaisePlayer("UnknownPlayerException", "Invalid player id %d", id - 1);
		(void)player->PlayerSetWidgetStatus(widget, state);
		Py_RETURN_TRUE;
	}

	PyObject* locFlashWidget(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* widget;
		float time;
		if (!PyArg_ParseTuple(anArgs, "isf", &id, &widget, &time))
			return nullptr;
		if (id == 0)
			return RaiseScript("player", "PlayerExcption", "Called for scriptplayer.");
		PLCO_IPlayer* player = GetValidScriptPlayer(id);
		if (!player)
			return locRaisePlayer("PlayerExcption", "Called with an invalid player id %d", id - 1);
		(void)player->PlayerFlashWidget(widget, time, locFlashColour);
		Py_RETURN_TRUE;
	}

	PyObject* locShowTimer(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* text;
		float time;
		int timer = 0;
		if (!PyArg_ParseTuple(anArgs, "isf|i", &id, &text, &time, &timer))
			return nullptr;
		const s32 slot = TVNG_PythonC::SlotOfScriptPlayerId(id);
		PLG_Player* record = GetRecord(slot);
		// GetRecord's result may belong to a player that is being removed, so the disconnect flag
		// is tested here as well.
		if (!record || record->myDisconnectedFlag || !record->myPlayer)
			return RaiseText("Bad player id.");
		return TVNG_QPycObjects::ReturnBool(record->myPlayer->ShowTimer(static_cast<u8>(timer), text, time));
	}

	// The local player (slot 0) while it is present and not being removed;
	// null otherwise.
	PLCO_IPlayer* locLocalPlayer()
	{
		const PLG_Player* record = GetRecord(0);
		return record && !record->myDisconnectedFlag ? record->myPlayer : nullptr;
	}

	PyObject* locSetSPEndBlackBackground(PyObject*, PyObject* anArgs)
	{
		// The default of 1 makes a call without arguments switch the setting on. The result is
		// True even without a local player.
		int flag = 1;
		if (!PyArg_ParseTuple(anArgs, "|i", &flag))
			return nullptr;
		if (PLCO_IPlayer* local = locLocalPlayer())
			local->SetSPEndBlackBackground(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locEnableHoldFire(PyObject*, PyObject* anArgs)
	{
		int flag;
		if (!PyArg_ParseTuple(anArgs, "i", &flag))
			return nullptr;
		PLCO_IPlayer* local = locLocalPlayer();
		if (local)
			local->EnableHoldFire(flag != 0);
		// Tells the script whether there was a local player to take the setting, not whether
		// holding fire is now enabled. EnableDisbandUnit answers in the same way.
		return TVNG_QPycObjects::ReturnBool(local != nullptr);
	}

	PyObject* locEnableDisbandUnit(PyObject*, PyObject* anArgs)
	{
		int flag;
		if (!PyArg_ParseTuple(anArgs, "i", &flag))
			return nullptr;
		PLCO_IPlayer* local = locLocalPlayer();
		if (local)
			local->EnableDisbandUnit(flag != 0);
		return TVNG_QPycObjects::ReturnBool(local != nullptr);
	}

	PyObject* locShowMinimapIcon(PyObject*, PyObject* anArgs)
	{
		const char* icon;
		f32 position[3];
		float values[5];
		if (!PyArg_ParseTuple(anArgs, "sO&fffff", &icon, TVNO_PythonC::PyPosition2QC_Vector3f, position, &values[0], &values[1], &values[2],
				&values[3], &values[4]))
			return nullptr;
		// The event carries the first three of the five values.
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->ShowMinimapIcon(icon, position[0], position[1], position[2], values[0], values[1], values[2]);
		Py_RETURN_NONE;
	}

	PyObject* locSetQRBState(PyObject*, PyObject* anArgs)
	{
		const char* model;
		const char* state;
		if (!PyArg_ParseTuple(anArgs, "ss", &model, &state))
			return nullptr;
		if (PLG_Game* game = TVNG_PythonC::GetGame())
			game->SetMRBState(model, state);
		Py_RETURN_NONE;
	}

	// The index of aText among someNames, or -1 (also for an object that is
	// not a string).
	s32 locIndexOfName(PyObject* aText, const char* const* someNames, s32 aCount)
	{
		const char* text = PyUnicode_Check(aText) ? PyUnicode_AsUTF8(aText) : nullptr;
		if (!text)
		{
			// A string without a UTF-8 form leaves an error pending. It has to be cleared because
			// the caller goes on and returns a normal result, which the interpreter does not
			// accept with an error set.
			PyErr_Clear();
			return -1;
		}
		for (s32 i = 0; i < aCount; ++i)
		{
			if (std::strcmp(text, someNames[i]) == 0)
				return i;
		}
		return -1;
	}

	PyObject* locSetCoreSystemState(PyObject*, PyObject* anArgs)
	{
		PyObject* system;
		PyObject* state;
		if (!PyArg_ParseTuple(anArgs, "OO", &system, &state))
			return nullptr;
		// The index is the number that is passed on, so "minimap" is sent as 3 and "hidden" as 2.
		// The order of both arrays must match what SetCoreSystemState expects.
		static const char* const systems[] = {"dominationbar", "reinforcements", "support", "minimap"};
		static const char* const states[] = {"enabled", "disabled", "hidden"};
		const s32 systemNumber = locIndexOfName(system, systems, 4);
		const s32 stateNumber = locIndexOfName(state, states, 3);
		PLG_Game* game = TVNG_PythonC::GetGame();
		// An unknown system changes nothing, while an unknown state counts as 0, "enabled". In
		// both cases the script gets True, so a misspelt name does not show as an error.
		if (systemNumber >= 0 && game)
			game->GetPlayers().SetCoreSystemState(static_cast<u8>(systemNumber), stateNumber < 0 ? 0 : stateNumber);
		Py_RETURN_TRUE;
	}
}

// The functions above have internal linkage, so this table is how they are reached from outside.
// The interpreter keeps pointers to the entries, which is why the table is static, and it finds
// the end by the entry with a null name.
PyMethodDef TVNG_QPycFunctions::ourPlayerFunctions[] = {
	{"SendChat", locSendChat, METH_VARARGS, "Sends a chat line"},
	{"GetPlayerTeam", locGetPlayerTeam, METH_VARARGS, "Returns the team of a player"},
	{"SetWidgetStatus", locSetWidgetStatus, METH_VARARGS, "Sets the state of a HUD widget of a player"},
	{"FlashWidget", locFlashWidget, METH_VARARGS, "Flashes a HUD widget of a player"},
	{"ClientPythonCommand", locClientPythonCommand, METH_VARARGS, "Runs a function of a player's client script"},
	{"ShowMessageBox", locShowMessageBox, METH_VARARGS, "Shows a message box to players"},
	{"HideMessageBox", locHideMessageBox, METH_VARARGS, "Hides the message box of a player"},
	{"PurgeMessageBoxQueue", locPurgeMessageBoxQueue, METH_VARARGS, "Empties the message box queue of players"},
	{"GetPlayerData", locGetPlayerData, METH_VARARGS, "Fetches the data of a player"},
	{"SetPlayerData", locSetPlayerData, METH_VARARGS, "Changes the data of a player"},
	{"ShowTimer", locShowTimer, METH_VARARGS, "Shows a timer to a player"},
	{"SetCoreSystemState", locSetCoreSystemState, METH_VARARGS, "Sets the state of a core system of the HUD"},
	{"ShowMinimapIcon", locShowMinimapIcon, METH_VARARGS, "Shows an icon on the minimap"},
	{"SetQRBState", locSetQRBState, METH_VARARGS, "Sets the state of a model of the map for every player"},
	{"AddScriptEvent", locAddScriptEvent, METH_VARARGS, "Adds a scripted event to a player"},
	{"AddScriptEventAll", locAddScriptEventAll, METH_VARARGS, "Adds a scripted event to every player"},
	{"SetSPEndBlackBackground", locSetSPEndBlackBackground, METH_VARARGS, "Makes the end of a single player match fade to black"},
	{"EnableHoldFire", locEnableHoldFire, METH_VARARGS, "Lets the local player order hold fire, or not"},
	{"EnableDisbandUnit", locEnableDisbandUnit, METH_VARARGS, "Lets the local player disband units, or not"},
	{nullptr, nullptr, 0, nullptr},
};
