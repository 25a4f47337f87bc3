// The script type Player: one player slot of the running match, its action
// points, tactical-aid points, name, team, objectives, support weapons and
// chat.
#include "TVNG_QPycObjects.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNO_GameSetup.h"
#include "TVNO_QPycbase.h"

#include <string>

using namespace TVNG_QPycObjects;

namespace
{
	// The player's event interface, or null with UnknownPlayerException.
	PLCO_IPlayer* locPlayer(PyObject* aSelf)
	{
		// Two failures end the same way for callers: ResolvePlayer returns null with its own
		// exception pending, and a slot record without a player raises here. A null from this
		// function therefore means the exception is already set, and callers just return.
		PLG_Player* record = ResolvePlayer(aSelf);
		if (record && !record->myPlayer)
			return Raise(UNKNOWN_PLAYER, "There is no active player in slot %u", Ref(aSelf)->myId);
		return record ? record->myPlayer : nullptr;
	}

	PLCO_PlayerInfo* locInfo(PyObject* aSelf)
	{
		PLCO_IPlayer* player = locPlayer(aSelf);
		PLCO_PlayerInfo* info = player ? player->GetPlayerInfo() : nullptr;
		// Raises only when the player was found but has no info. Without the test on player, the
		// exception locPlayer left pending would be replaced by this one.
		if (player && !info)
			return Raise(UNKNOWN_PLAYER, "There is no active player in slot %u", Ref(aSelf)->myId);
		return info;
	}

	PyObject* locWide(const char16_t* aText, size_t aMaxLength)
	{
		size_t length = 0;
		// aMaxLength bounds the scan, so a text that fills its array without a terminator is not
		// read past its end. A null aText stops at once with length 0 and gives an empty string.
		while (aText && length < aMaxLength && aText[length])
			++length;
		// Byte order -1 tells the decoder the text is little-endian, so it does not look for a
		// byte-order mark. The null error mode below is strict: an unpaired surrogate gives null
		// with a UnicodeDecodeError.
		int byteOrder = -1;
		return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(aText), static_cast<Py_ssize_t>(length * 2), nullptr, &byteOrder);
	}

	// --- Attributes -----------------------------------------------------------

	PyObject* locPlayerGetId(PyObject* aSelf, void*)
	{
		// The lookup is made only for its check, so that an object whose player is gone raises
		// instead of returning a stale number.
		if (!ResolvePlayer(aSelf))
			return nullptr;
		// Scripts count players from 1 while myId is the slot counted from 0: slot 0 reads as Id
		// 1. The error texts above print the slot, so they are one lower than the Id.
		return PyLong_FromUnsignedLong(Ref(aSelf)->myId + 1);
	}

	PyObject* locGetCurrentAP(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, locPlayer, [](PLCO_IPlayer& aPlayer) { return PyLong_FromLong(aPlayer.GetAP()); });
	}

	int locSetCurrentAP(PyObject* aSelf, PyObject* aValue, void*)
	{
		// SetAttribute reads the value before it looks up the player, so a wrong type raises the
		// type error even for an empty slot. The result of SetCurrentAP is dropped: the assignment
		// succeeds once value and player are good.
		return SetAttribute<s32>(aSelf, aValue, "The value of CurrentAP should be an int.", locPlayer,
			[](PLCO_IPlayer& aPlayer, s32 aNewValue) { (void)aPlayer.SetCurrentAP(aNewValue); });
	}

	PyObject* locGetMaxAP(PyObject* aSelf, void*)
	{
		// In this file GetCurrentAP stands for the player's maximum and GetAP for the points held,
		// which CurrentAP reads. locPlayerSetMaxAP relies on the same pairing.
		return GetAttribute(aSelf, locPlayer, [](PLCO_IPlayer& aPlayer) { return PyLong_FromLong(aPlayer.GetCurrentAP()); });
	}

	// The entry of the team's maximum in the match settings: 0 and 1 for the
	// playing teams, 2 for any other (which the settings do not keep).
	s32 locTeamIndex(s32 aTeam)
	{
		if (aTeam == static_cast<s32>(PLG_PlayerContainer::TEAM_1))
			return 0;
		return aTeam == static_cast<s32>(PLG_PlayerContainer::TEAM_2) ? 1 : 2;
	}

	// The value applies to the whole team; refused, with nothing changed,
	// when a team mate has more AP in use than the value.
	int locPlayerSetMaxAP(PyObject* aSelf, PyObject* aValue, void*)
	{
		s32 value;
		// When ReadInt fails, value stays unset; info is then null, so the function leaves before
		// value is used.
		PLCO_PlayerInfo* info = ReadInt(aValue, "The value of MaxAP should be an int.", value) ? locInfo(aSelf) : nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		if (!info || !game)
			return -1;
		const s32 team = info->myTeam;
		PLG_PlayerContainer& players = game->GetPlayers();
		PLCO_IPlayer* mates[PLG_PlayerContainer::NUM_SLOTS] = {};
		u32 count = 0;
		// The first pass only checks and collects; nothing is written until every slot has passed,
		// which is what makes a refusal free of side effects. Each slot adds at most one entry, so
		// mates cannot overflow. Spectators are skipped: they neither block the change nor have
		// their maximum moved.
		for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
		{
			PLG_Player* record = players.GetSlot(slot);
			const PLCO_PlayerInfo* mateInfo = record && record->myPlayer ? record->myPlayer->GetPlayerInfo() : nullptr;
			if (!mateInfo || mateInfo->myTeam != team || mateInfo->mySpectatorFlag)
				continue;
			// The comparison is strict: with GetAPRoom at 30, a value of 30 is accepted and 29 is
			// refused.
			if (value < record->myPlayer->GetAPRoom())
			{
				PyErr_SetString(PyExc_Exception, "Can't set MaxAP because a player has more AP in use than the selected MaxAP amount.");
				return -1;
			}
			mates[count++] = record->myPlayer;
		}
		TVNO_GameSetup& settings = game->GetSettings();
		const s32 teamIndex = locTeamIndex(team);
		// Must be read before SetTeamMaxAP overwrites it, since the loop below needs the
		// difference between the two.
		const s32 oldValue = settings.GetTeamMaxAP(teamIndex);
		settings.SetTeamMaxAP(teamIndex, value);
		for (u32 i = 0; i < count; ++i)
		{
			PLCO_IPlayer* mate = mates[i];
			// Each mate's maximum moves by the team's change, so differences between mates are
			// kept. If the team goes from 40 to 50, a mate with 30 gets 40. If it goes from 40 to
			// 20, that mate's newMax is 10; holding 15 points, it gets 15 instead.
			const s32 newMax = mate->GetCurrentAP() + (value - oldValue);
			// A maximum below the points the player holds leaves it no free
			// points rather than a negative number of them.
			(void)mate->SetMaxAP(newMax - mate->GetAP() < 0 ? mate->GetAP() : newMax);
		}
		return 0;
	}

	PyObject* locPlayerGetName(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, locInfo, [](PLCO_PlayerInfo& anInfo) { return locWide(anInfo.myName, PLCO_PlayerInfo::ourMaxNameLength); });
	}

	// The value is a key of the data root's "mySinglePlayerNames".
	int locSetName(PyObject* aSelf, PyObject* aValue, void*)
	{
		// A null aValue means the script is deleting the attribute; it is refused here like a
		// value of the wrong type.
		if (!aValue || !PyUnicode_Check(aValue))
		{
			PyErr_Format(PyExc_TypeError, "The value of Name should be a string key. Was given a %.255s", aValue ? Py_TYPE(aValue)->tp_name : "nothing");
			return -1;
		}
		// The UTF-8 text belongs to the string object and lives as long as it does, so it must not
		// be freed.
		const char* key = PyUnicode_AsUTF8(aValue);
		if (!key)
			return -1;
		PLCO_PlayerInfo* info = locInfo(aSelf);
		if (!info)
			return -1;
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* names = directory ? Ice::GetMember(directory->GetDataRoot(), "mySinglePlayerNames", Ice::FAIL_SILENT) : nullptr;
		if (!names)
		{
			PyErr_SetString(PyExc_TypeError, "Could not find mySinglePlayerNames in directory root");
			return -1;
		}
		const Ice* entry = Ice::GetMember(names, key, Ice::FAIL_SILENT);
		if (!entry)
		{
			PyErr_Format(PyExc_TypeError, "Could not find the specified key %s.", key);
			return -1;
		}
		const char16_t* name = Ice::GetValueLocString(entry);
		info->SetName(name ? name : u"");
		return 0;
	}

	PyObject* locGetCurrentTA(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, locPlayer, [](PLCO_IPlayer& aPlayer) { return PyFloat_FromDouble(aPlayer.GetHonors()); });
	}

	int locSetCurrentTA(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<f32>(aSelf, aValue, "The value of CurrentTA should be a float.", locPlayer, [](PLCO_IPlayer& aPlayer, f32 aNewValue) {
			// The points are set through a relative change: a player holding 12 who is assigned 20
			// gets ChangeHonors(8). Assigning the value already held makes no call.
			const f32 delta = aNewValue - aPlayer.GetHonors();
			if (delta != 0.0f)
				(void)aPlayer.ChangeHonors(delta);
		});
	}

	PyObject* locGetMaxTA(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, locPlayer, [](PLCO_IPlayer& aPlayer) { return PyFloat_FromDouble(aPlayer.GetMaxHonors()); });
	}

	int locSetMaxTA(PyObject* aSelf, PyObject* aValue, void*)
	{
		return SetAttribute<f32>(aSelf, aValue, "The value of MaxTA should be a float.", locPlayer,
			[](PLCO_IPlayer& aPlayer, f32 aNewValue) { aPlayer.SetMaxHonors(aNewValue); });
	}

	PyObject* locPlayerGetTeam(PyObject* aSelf, void*)
	{
		return GetAttribute(aSelf, locInfo, [](PLCO_PlayerInfo& anInfo) { return PyLong_FromLong(anInfo.myTeam); });
	}

	// Rows with a null setter are read-only, and Python raises AttributeError on assignment. The
	// type keeps pointers into this table, so it has to outlive the type; the all-null row ends
	// it.
	PyGetSetDef locPlayerGetSet[] = {
		{"Id", locPlayerGetId, nullptr, "The id of the player.", nullptr},
		{"CurrentAP", locGetCurrentAP, locSetCurrentAP, "The current AP of the player.", nullptr},
		{"Name", locPlayerGetName, locSetName, "The name of the player.", nullptr},
		{"MaxAP", locGetMaxAP, locPlayerSetMaxAP, "Max AP of the player.", nullptr},
		{"CurrentTA", locGetCurrentTA, locSetCurrentTA, "Current TA of the player.", nullptr},
		{"MaxTA", locGetMaxTA, locSetMaxTA, "Max TA of the player.", nullptr},
		{"Team", locPlayerGetTeam, nullptr, "The team the player belongs to.", nullptr},
		{nullptr, nullptr, nullptr, nullptr, nullptr},
	};

	// --- Methods --------------------------------------------------------------

	// The text widened to UTF-16, at most aMaxLength characters.
	std::u16string locWiden(const char* aText, size_t aMaxLength)
	{
		// Any failure, such as text that is not valid UTF-8, ends in an empty result rather than
		// an exception.
		PyObject* text = PyUnicode_FromString(aText);
		PyObject* encoded = text ? PyUnicode_AsUTF16String(text) : nullptr;
		Py_XDECREF(text);
		std::u16string wide;
		if (encoded)
		{
			// Past the byte-order mark.
			const char* bytes = PyBytes_AS_STRING(encoded) + 2;
			// The size is in bytes and includes the two-byte mark: "Hi" encodes to 6 bytes, giving
			// (6 - 2) / 2 = 2. The limit counts UTF-16 units, so a character outside the basic
			// plane uses two of them.
			const size_t length = static_cast<size_t>(PyBytes_GET_SIZE(encoded) - 2) / 2;
			wide.assign(reinterpret_cast<const char16_t*>(bytes), length < aMaxLength ? length : aMaxLength);
			Py_DECREF(encoded);
		}
		// Clears whatever is pending, so this helper must not be called while an exception still
		// has to reach the script.
		PyErr_Clear();
		return wide;
	}

	PyObject* locChatMessage(PyObject* aSelf, PyObject* anArgs)
	{
		const char* text;
		int flag = 0;
		if (!PyArg_ParseTuple(anArgs, "s|i", &text, &flag))
			return nullptr;
		PLCO_IPlayer* player = locPlayer(aSelf);
		if (!player)
			return nullptr;
		const std::u16string wide = locWiden(text, 255);
		// The sender is entry 0 of the receiving player's own table, not the player this object
		// names.
		const PLCO_PlayerInfo* sender = player->GetPlayerTable().GetPlayer(0);
		if (!player->PlayerReceiveChat(sender, wide.c_str(), flag != 0))
		{
			// The name is fetched only for the log. nameText points into the name object, so that
			// object is released after the log line.
			PyObject* name = locPlayerGetName(aSelf, nullptr);
			const char* nameText = name ? PyUnicode_AsUTF8(name) : nullptr;
			QC_LOG("Failed to send chat message \"%.1024s\" to player %.255s.", text, nameText ? nameText : "");
			Py_XDECREF(name);
			// Reading the name may have raised. Returning False with an exception still pending
			// would make the interpreter report a SystemError.
			PyErr_Clear();
			Py_RETURN_FALSE;
		}
		Py_RETURN_TRUE;
	}

	PyObject* locPlayerAddSupportWeapon(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		PLCO_IPlayer* player = locPlayer(aSelf);
		return player ? ReturnBool(player->AddSupportWeapons(QC_HashString(name))) : nullptr;
	}

	PyObject* locPlayerRemoveSupportWeapon(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		PLCO_IPlayer* player = locPlayer(aSelf);
		return player ? ReturnBool(player->RemoveSupportWeapons(QC_HashString(name))) : nullptr;
	}

	PyObject* locPlayerClearSupportWeapons(PyObject* aSelf, PyObject*)
	{
		return GetAttribute(aSelf, locPlayer, [](PLCO_IPlayer& aPlayer) { return ReturnBool(aPlayer.ClearSupportWeapons()); });
	}

	// An objective's target: a Vector3 position (present when longer than
	// 0) or an integer unit id; none gives unit -1 and no position.
	bool locPlayerReadTarget(PyObject* aTarget, s32& aUnitIdOut, bool& aPositionFlagOut, QC_Vector3f& aPositionOut)
	{
		aUnitIdOut = -1;
		aPositionFlagOut = false;
		aPositionOut = QC_Vector3f(0.0f, 0.0f, 0.0f);
		if (!aTarget)
			return true;
		if (TVNO_QPycbase::GetVector3(aTarget, aPositionOut))
		{
			// A zero vector counts as no position, so it reads the same as no target; so does the
			// integer -1. A script can pass either to reach the arguments after the target.
			aPositionFlagOut = aPositionOut.Length() > 0.0f;
			return true;
		}
		if (PyLong_Check(aTarget))
		{
			aUnitIdOut = static_cast<s32>(PyLong_AsLong(aTarget));
			// PyLong_AsLong returns -1 both for the value -1 and on overflow; only the pending
			// exception tells them apart.
			return !PyErr_Occurred();
		}
		PyErr_SetString(PyExc_TypeError, "An objective target have to be either a Vector3 or a unit id.");
		return false;
	}

	PyObject* locAddObjective(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		PyObject* target = nullptr;
		int type = 0;
		int extra = 0;
		if (!PyArg_ParseTuple(anArgs, "s|Oii", &name, &target, &type, &extra))
			return nullptr;
		s32 unitId;
		bool positionFlag;
		QC_Vector3f position;
		if (!locPlayerReadTarget(target, unitId, positionFlag, position))
			return nullptr;
		// The arguments are all checked before the player is looked up, so a bad type raises
		// ValueError even when the slot is empty.
		if (type != 0 && type != 1)
		{
			PyErr_SetString(PyExc_ValueError, "Objective type not valid. Use either tvn.game.OBJECTIVE_TYPE_PRIMARY or tvn.game.OBJECTIVE_TYPE_SECONDARY.");
			return nullptr;
		}
		PLCO_IPlayer* player = locPlayer(aSelf);
		if (!player)
			return nullptr;
		// State 3 is "new", so an objective added here starts in that state; type is 0 for primary
		// and 1 for secondary.
		return ReturnBool(player->SetObjective(QC_HashString(name), static_cast<u32>(extra), positionFlag, unitId, position.x, position.y, position.z, 3, type));
	}

	PyObject* locPlayerSetObjective(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		int state;
		int type = 0;
		if (!PyArg_ParseTuple(anArgs, "si|i", &name, &state, &type))
			return nullptr;
		if (type != 0 && type != 1)
		{
			PyErr_SetString(PyExc_ValueError, "Objective type not valid. Use the constants tvn.game.OBJECTIVE_TYPE_PRIMARY or tvn.game.OBJECTIVE_TYPE_SECONDARY.");
			return nullptr;
		}
		// Narrower than the module's own SetObjective function: "removed" (5) is refused here,
		// leaving completed, canceled, failed and new.
		if (state < 0 || state > 3)
		{
			PyErr_SetString(PyExc_ValueError, "State not valid. Use the constants in tvn.game beginning with OBJECTIVE_STATE_");
			return nullptr;
		}
		PLCO_IPlayer* player = locPlayer(aSelf);
		if (!player)
			return nullptr;
		// Only state and type come from the script. The target goes out as unit -1 with no
		// position, and the count as 0.
		return ReturnBool(player->SetObjective(QC_HashString(name), 0, false, -1, 0.0f, 0.0f, 0.0f, state, type));
	}

	PyObject* locPlayerUpdateObjective(PyObject* aSelf, PyObject* anArgs)
	{
		const char* name;
		PyObject* target = nullptr;
		int ignored = 0;
		int extra = 0;
		const char* newName = nullptr;
		if (!PyArg_ParseTuple(anArgs, "s|Oiis", &name, &target, &ignored, &extra, &newName))
			return nullptr;
		s32 unitId;
		bool positionFlag;
		QC_Vector3f position;
		if (!locPlayerReadTarget(target, unitId, positionFlag, position))
			return nullptr;
		PLCO_IPlayer* player = locPlayer(aSelf);
		if (!player)
			return nullptr;
		// Without a new name both hashes are equal, so the objective keeps its name and only its
		// other values are sent.
		return ReturnBool(player->UpdateObjective(QC_HashString(name), QC_HashString(newName ? newName : name), static_cast<u32>(extra),
			positionFlag, unitId, position.x, position.y, position.z, 0));
	}

	PyMethodDef locPlayerMethods[] = {
		{"ChatMessage", locChatMessage, METH_VARARGS, "Sends a chat message to the player."},
		{"AddSupportWeapon", locPlayerAddSupportWeapon, METH_VARARGS, "Gives the player a support weapon."},
		{"RemoveSupportWeapon", locPlayerRemoveSupportWeapon, METH_VARARGS, "Takes a support weapon from the player."},
		{"ClearSupportWeapons", locPlayerClearSupportWeapons, METH_VARARGS, "Takes every support weapon from the player."},
		{"AddObjective", locAddObjective, METH_VARARGS, "Adds an objective."},
		{"SetObjective", locPlayerSetObjective, METH_VARARGS, "Sets the state of an objective."},
		{"UpdateObjective", locPlayerUpdateObjective, METH_VARARGS, "Updates an objective."},
		{nullptr, nullptr, 0, nullptr},
	};
}

PyTypeObject* TVNG_QPycObjects::CreatePlayerType()
{
	// The instance size has to be that of TVNG_PyRef, because the functions above read the slot
	// through Ref(aSelf).
	return TVNO_QPycbaseObjects::CreateObjectType("tvn.game.Player", "Base for a python player", sizeof(TVNG_PyRef), locPlayerGetSet, locPlayerMethods);
}
