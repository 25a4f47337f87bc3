// The `tvn.game` functions by which a mission steers its computer players:
// switching a bot or parts of its behaviour on and off, its hold orders, its
// tactical-aid zones, a tactical aid it drops for the script, and the
// match's script debug list.
//
// Unlike the other families these name a bot by its slot (0 to 15), as the
// bot holds it. The bot of a slot is the bot container's; a slot without a
// bot makes a function do nothing and answer as usual, except where an
// error is named. Zone lists are flat script lists of pairs: a position (a
// `Vector3` or a `Position`) followed by a radius (a float or an integer),
// each pair a zone (x, z, radius). Every error is a plain Exception.
#include "TVNG_QPycAIControl.h"

#include "TVNG_QPycFunctions.h"

#include "PL_AIPlayer.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "TVNG_PythonC.h"
#include "TVNG_QPycObjects.h"
#include "TVNO_PythonC.h"

#include <vector>

using namespace TVNG_QPycFunctions;

namespace
{
	// A line of a hold-line list ends at this position.
	constexpr f32 locLineBreak = -1.0f;

	// The container is looked up on each call and no pointer is kept between calls. The cast gives
	// null both when there is no container and when the instance is of another kind, and callers
	// treat the two alike.
	PL_CAI_BotContainer* locAIControlContainer()
	{
		return dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	}

	// The first bot of the slot, or null (also for a slot out of range).
	PL_AIPlayer* locBot(int aSlot)
	{
		// The sign is tested before the cast because -1 as a u32 would be 4294967295. Slots that
		// are too high are left to GetBot.
		PL_CAI_BotContainer* container = locAIControlContainer();
		return container && aSlot >= 0 ? container->GetBot(u32(aSlot)) : nullptr;
	}

	// Null when the container, the bot or its AI is absent, so the switch functions below need a
	// single test and still answer True for an empty slot.
	PL_CAI_CommanderAI* locCommander(int aSlot)
	{
		PL_AIPlayer* bot = locBot(aSlot);
		return bot && bot->GetAI() ? bot->GetAI()->GetCommander() : nullptr;
	}

	// A position of a script list; false with an error pending.
	bool locAIControlReadPosition(PyObject* anItem, f32 aXyz[3])
	{
		// The converter leaves its own error pending when it fails. That error is cleared first,
		// so the script sees the general text as a plain Exception. Functions that pass the same
		// converter to PyArg_ParseTuple keep its TypeError instead.
		if (TVNO_PythonC::PyPosition2QC_Vector3f(anItem, aXyz))
			return true;
		PyErr_Clear();
		RaiseText("Expected a position (Vector3 or Position).");
		return false;
	}

	// The zones of a flat list of position and radius pairs; false with an
	// error pending. The two texts are the errors of a list without a
	// length and of a radius of another type (null: a general text).
	bool locReadZones(PyObject* aList, std::vector<PL_CAI_Simple_Zone>& someZones, const char* aNoListText, const char* aBadRadiusText)
	{
		// A negative length means the object has none, and Python has already set a TypeError.
		// With a text given, that error is replaced; with null it stands, so HoldAIZone(3, None,
		// 0.0, 5, 0) raises "object of type 'int' has no len()".
		const Py_ssize_t length = PyObject_Length(aList);
		if (length < 0)
		{
			if (aNoListText)
			{
				PyErr_Clear();
				RaiseText("%s", aNoListText);
			}
			return false;
		}
		// Each round takes one pair: i is the position, i + 1 the radius. [A, 15, B, 7.5] gives
		// two zones, at i = 0 and i = 2. On a failure the zones read so far stay in the vector, so
		// callers must drop it when the result is false.
		for (Py_ssize_t i = 0; i < length; i += 2)
		{
			PyObject* position = PySequence_GetItem(aList, i);
			if (!position)
				return false;
			f32 xyz[3];
			const bool positionFlag = locAIControlReadPosition(position, xyz);
			// PySequence_GetItem returns a new reference. It is released here, before the result
			// is tested, so that the early return does not leak it.
			Py_DECREF(position);
			if (!positionFlag)
				return false;
			// In a list of odd length the last position has no partner. The radius is then null
			// with no error pending, which falls through to the bad radius text; a null with an
			// error pending is a failed read and returns at once.
			PyObject* radius = i + 1 < length ? PySequence_GetItem(aList, i + 1) : nullptr;
			if (!radius && PyErr_Occurred())
				return false;
			// Only floats and integers and their subclasses pass, so True counts as radius 1,
			// while a string or None is refused.
			const bool numberFlag = radius && (PyFloat_Check(radius) || PyLong_Check(radius));
			const f32 value = numberFlag ? f32(PyFloat_AsDouble(radius)) : 0.0f;
			Py_XDECREF(radius);
			if (!numberFlag)
			{
				RaiseText("%s", aBadRadiusText ? aBadRadiusText : "Expected a float or an integer radius after each position.");
				return false;
			}
			// An integer too large for a double makes PyFloat_AsDouble return -1.0 with an error
			// set. Since -1 is also a valid number, only the pending error tells the two apart.
			if (PyErr_Occurred())
				return false;
			// Zones are flat: x and z are kept and the height xyz[1] is dropped.
			someZones.push_back(PL_CAI_Simple_Zone{ xyz[0], xyz[2], value });
		}
		return true;
	}

	PyObject* locEnableAI(PyObject*, PyObject* anArgs)
	{
		int slot;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &slot, &flag))
			return nullptr;
		if (PL_CAI_BotContainer* container = locAIControlContainer())
		{
			// Goes through the whole container instead of using locBot, because every bot with
			// this slot is switched, not just the first.
			for (const std::unique_ptr<PL_AIPlayer>& bot : container->GetBots())
			{
				if (s32(bot->GetPlayerIndex()) == slot && bot->GetAI())
					bot->GetAI()->SetEnabled(flag != 0);
			}
		}
		Py_RETURN_TRUE;
	}

	PyObject* locIsAIEnabled(PyObject*, PyObject* anArgs)
	{
		int slot;
		if (!PyArg_ParseTuple(anArgs, "i", &slot))
			return nullptr;
		const PL_AIPlayer* bot = locBot(slot);
		// False stands for an empty slot as well as for a bot that is switched off; a script can't
		// tell them apart by this answer.
		return TVNG_QPycObjects::ReturnBool(bot && bot->GetAI() && bot->GetAI()->IsEnabled());
	}

	// The functions that set one switch of the bot's commander.
	PyObject* locEnableAIBuy(PyObject*, PyObject* anArgs)
	{
		int slot;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &slot, &flag))
			return nullptr;
		if (PL_CAI_CommanderAI* commander = locCommander(slot))
			commander->EnableBuy(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locEnableAITAUse(PyObject*, PyObject* anArgs)
	{
		int slot;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &slot, &flag))
			return nullptr;
		if (PL_CAI_CommanderAI* commander = locCommander(slot))
			commander->EnableTAUse(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locEnableAISpecialAbilities(PyObject*, PyObject* anArgs)
	{
		int slot;
		// Both switches are written on each call, so an omitted argument turns its ability on and
		// does not leave it as it was: after (3, 1, 0), a call with only (3) enables the defensive
		// abilities again.
		int offensive = 1;
		int defensive = 1;
		if (!PyArg_ParseTuple(anArgs, "i|ii", &slot, &offensive, &defensive))
			return nullptr;
		if (PL_CAI_CommanderAI* commander = locCommander(slot))
			commander->EnableSpecialAbilities(offensive != 0, defensive != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locSetAISpecialAbilityOffensiveFactor(PyObject*, PyObject* anArgs)
	{
		int slot;
		float factor;
		// The "f" format writes a C float, so the variable must stay a float; a double here would
		// be filled wrongly.
		if (!PyArg_ParseTuple(anArgs, "if", &slot, &factor))
			return nullptr;
		if (PL_CAI_CommanderAI* commander = locCommander(slot))
			commander->SetAISpecialAbilityOffensiveFactor(factor);
		Py_RETURN_TRUE;
	}

	PyObject* locEnableAIInfantryEnterBuildings(PyObject*, PyObject* anArgs)
	{
		int slot;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &slot, &flag))
			return nullptr;
		if (PL_CAI_CommanderAI* commander = locCommander(slot))
			commander->EnableInfantryEnterBuildings(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locSetShouldBlockForIncomingArtillery(PyObject*, PyObject* anArgs)
	{
		int slot;
		int flag;
		if (!PyArg_ParseTuple(anArgs, "ii", &slot, &flag))
			return nullptr;
		if (PL_CAI_CommanderAI* commander = locCommander(slot))
			commander->SetShouldBlockForIncomingArtillery(flag != 0);
		Py_RETURN_TRUE;
	}

	PyObject* locHideAIZone(PyObject*, PyObject* anArgs)
	{
		int slot;
		int zone;
		int hide;
		if (!PyArg_ParseTuple(anArgs, "iii", &slot, &zone, &hide))
			return nullptr;
		// The result is dropped, so the script gets True whether or not the bot accepted the
		// change.
		if (PL_AIPlayer* bot = locBot(slot))
			(void)(hide != 0 ? bot->HideZone(zone) : bot->ShowZone(zone));
		Py_RETURN_TRUE;
	}

	PyObject* locRemoveAIZone(PyObject*, PyObject* anArgs)
	{
		int slot;
		int zone;
		if (!PyArg_ParseTuple(anArgs, "ii", &slot, &zone))
			return nullptr;
		PL_AIPlayer* bot = locBot(slot);
		if (bot && bot->GetAI())
			bot->GetAI()->RemoveZone(zone);
		Py_RETURN_TRUE;
	}

	PyObject* locHoldAIZone(PyObject*, PyObject* anArgs)
	{
		int slot;
		PyObject* point;
		float radius;
		PyObject* zoneList;
		int stance;
		if (!PyArg_ParseTuple(anArgs, "iOfOi", &slot, &point, &radius, &zoneList, &stance))
			return nullptr;
		// The lists are read before the bot is looked up, so a malformed list raises even for an
		// empty slot. If both the list and the point are bad, the list's error is the one raised.
		std::vector<PL_CAI_Simple_Zone> zones;
		if (!locReadZones(zoneList, zones, nullptr, nullptr))
			return nullptr;
		// Filled only when a point is given. With None the bot receives a null centre and the
		// radius argument is ignored.
		PL_CAI_Simple_Zone centre;
		const bool centreFlag = point != Py_None;
		if (centreFlag)
		{
			f32 xyz[3];
			if (!locAIControlReadPosition(point, xyz))
				return nullptr;
			centre = PL_CAI_Simple_Zone{ xyz[0], xyz[2], radius };
		}
		if (PL_AIPlayer* bot = locBot(slot))
			(void)bot->HoldZone(zones, centreFlag ? &centre : nullptr, stance);
		Py_RETURN_TRUE;
	}

	PyObject* locHoldAIZoneLine(PyObject*, PyObject* anArgs)
	{
		int slot;
		PyObject* lineList;
		float width;
		PyObject* killZoneList;
		int spreadOut = 0;
		int heightAdvantage = 0;
		int flanking = 1;
		int stance = 0;
		if (!PyArg_ParseTuple(anArgs, "iOfO|iiii", &slot, &lineList, &width, &killZoneList, &spreadOut, &heightAdvantage, &flanking, &stance))
			return nullptr;
		// Kill zones are checked before the lines, so their error comes first when both lists are
		// bad.
		std::vector<PL_CAI_Simple_Zone> killZones;
		if (!locReadZones(killZoneList, killZones, "Killzones must be of type list. Use [] to specify no killzone.",
				"Invalid killzone radius. Must be float or integer."))
			return nullptr;
		const Py_ssize_t length = PyObject_Length(lineList);
		if (length < 0)
		{
			PyErr_Clear();
			return RaiseText("Line list must be of type list.");
		}
		if (length == 0)
			return RaiseText("At least one line must be spefified.");
		// Starts with one empty line so that lines.back() is valid for the first point. A, B,
		// mark, C, D becomes {A, B} and {C, D}.
		std::vector<std::vector<PL_AIPlayer::ScriptPoint>> lines(1);
		for (Py_ssize_t i = 0; i < length; ++i)
		{
			PyObject* item = PySequence_GetItem(lineList, i);
			if (!item)
				return nullptr;
			f32 xyz[3];
			const bool positionFlag = locAIControlReadPosition(item, xyz);
			Py_DECREF(item);
			if (!positionFlag)
				return nullptr;
			// All three coordinates must equal the mark, so (-1, 0, -1) is still an ordinary
			// point. The exact comparison works because -1 has an exact float value. The height
			// serves only this test and is then dropped.
			if (xyz[0] == locLineBreak && xyz[1] == locLineBreak && xyz[2] == locLineBreak)
				lines.emplace_back();
			else
				lines.back().push_back({ xyz[0], xyz[2] });
		}
		PL_AIPlayer* bot = locBot(slot);
		// The flags count only when exactly 1, unlike the switches above where any nonzero value
		// is on; a 2 here means off. Stance is the script's last argument but the first one here.
		// An empty slot skips the call and so can't raise.
		if (bot && !bot->HoldAreaLine(stance, lines, width, killZones, spreadOut == 1, heightAdvantage == 1, flanking == 1))
			return RaiseText("AI function HoldAreaLine Failed. Check your parameters");
		Py_RETURN_TRUE;
	}

	PyObject* locHoldAICommandPointArea(PyObject*, PyObject* anArgs)
	{
		int slot;
		f32 position[3];
		int mode;
		if (!PyArg_ParseTuple(anArgs, "iO&i", &slot, TVNO_PythonC::PyPosition2QC_Vector3f, position, &mode))
			return nullptr;
		PL_AIPlayer* bot = locBot(slot);
		// Mode 0 passes true and mode 1 false. Any other mode gives no order, yet the function
		// still answers True.
		if (bot && (mode == 0 || mode == 1))
			(void)bot->HoldCommandPointArea(mode == 0, position[0], position[2]);
		Py_RETURN_TRUE;
	}

	PyObject* locSetAITAZones(PyObject*, PyObject* anArgs)
	{
		int slot;
		PyObject* zoneList;
		if (!PyArg_ParseTuple(anArgs, "iO", &slot, &zoneList))
			return nullptr;
		std::vector<PL_CAI_Simple_Zone> zones;
		if (!locReadZones(zoneList, zones, nullptr, nullptr))
			return nullptr;
		// An empty list is passed on too, but the bot then keeps the zones it had.
		if (PL_AIPlayer* bot = locBot(slot))
			(void)bot->SetTAZones(zones);
		Py_RETURN_TRUE;
	}

	PyObject* locDropTAUsingMeAsHost(PyObject*, PyObject* anArgs)
	{
		int slot;
		int aid;
		f32 target[3];
		f32 second[3];
		if (!PyArg_ParseTuple(anArgs, "iiO&O&", &slot, &aid, TVNO_PythonC::PyPosition2QC_Vector3f, target, TVNO_PythonC::PyPosition2QC_Vector3f,
				second))
			return nullptr;
		PL_AIPlayer* bot = locBot(slot);
		if (!bot)
			return RaiseText("No such AI player:%d", slot);
		// The aid is a name hash that the script holds as a signed integer; the cast keeps its
		// bits, and the error text prints the signed form. Both positions keep their height here.
		// True means the bot's command was accepted.
		if (!bot->DropTAUsingMeAsHost(u32(aid), QC_Vector3f(target[0], target[1], target[2]), QC_Vector3f(second[0], second[1], second[2])))
			return RaiseText("Couldn't use TA (%d). Check so the AI player has enough TA points and so that the TA wasn't in cool down state.", aid);
		Py_RETURN_TRUE;
	}

	PyObject* locScriptDebugOutputAIEnable(PyObject*, PyObject* anArgs)
	{
		int slot;
		if (!PyArg_ParseTuple(anArgs, "i", &slot))
			return nullptr;
		if (PL_AIPlayer* bot = locBot(slot))
			bot->EnableScriptDebugOutput();
		Py_RETURN_NONE;
	}

	PyObject* locScriptDebugOutputAIDisable(PyObject*, PyObject* anArgs)
	{
		int slot;
		if (!PyArg_ParseTuple(anArgs, "i", &slot))
			return nullptr;
		if (PL_AIPlayer* bot = locBot(slot))
			bot->DisableScriptDebugOutput();
		Py_RETURN_NONE;
	}

	PyObject* locIsScriptDebugOutputAIEnable(PyObject*, PyObject* anArgs)
	{
		int slot;
		if (!PyArg_ParseTuple(anArgs, "i", &slot))
			return nullptr;
		// Unlike the two functions that change the list, the question raises for an empty slot, so
		// False always means a bot that is not listed.
		const PL_AIPlayer* bot = locBot(slot);
		if (!bot)
			return RaiseText("No such AI player:%d", slot);
		return TVNG_QPycObjects::ReturnBool(bot->IsScriptDebugOutputEnabled());
	}

	// Python's function objects keep pointing at these entries, so the table must have static
	// storage and outlive the interpreter. The row of nulls marks its end and must stay last.
	PyMethodDef locAIControlFunctions[] = {
		{"EnableAI", locEnableAI, METH_VARARGS, "Switches the bots of a slot on or off"},
		{"IsAIEnabled", locIsAIEnabled, METH_VARARGS, "Whether the bot of a slot exists and is on"},
		{"EnableAIBuy", locEnableAIBuy, METH_VARARGS, "Lets the bot buy units or not"},
		{"EnableAITAUse", locEnableAITAUse, METH_VARARGS, "Lets the bot use tactical aid or not"},
		{"EnableAISpecialAbilities", locEnableAISpecialAbilities, METH_VARARGS, "Lets the bot use offensive and defensive special abilities"},
		{"SetAISpecialAbilityOffensiveFactor", locSetAISpecialAbilityOffensiveFactor, METH_VARARGS,
			"Sets the bot's factor for offensive special abilities"},
		{"EnableAIInfantryEnterBuildings", locEnableAIInfantryEnterBuildings, METH_VARARGS, "Lets the bot's infantry enter buildings or not"},
		{"SetShouldBlockForIncomingArtillery", locSetShouldBlockForIncomingArtillery, METH_VARARGS,
			"Lets the bot move out of areas where artillery is about to hit"},
		{"HideAIZone", locHideAIZone, METH_VARARGS, "Hides a zone from the bot, or shows it again"},
		{"RemoveAIZone", locRemoveAIZone, METH_VARARGS, "Removes a zone from the bot"},
		{"HoldAIZone", locHoldAIZone, METH_VARARGS, "Gives the bot a zone to hold"},
		{"HoldAIZoneLine", locHoldAIZoneLine, METH_VARARGS, "Gives the bot lines to defend"},
		{"HoldAICommandPointArea", locHoldAICommandPointArea, METH_VARARGS, "Gives the bot a command point area to hold"},
		{"SetAITAZones", locSetAITAZones, METH_VARARGS, "Sets the zones where the bot may use tactical aid"},
		{"DropTAUsingMeAsHost", locDropTAUsingMeAsHost, METH_VARARGS, "The bot uses a tactical aid"},
		{"ScriptDebugOutputAIEnable", locScriptDebugOutputAIEnable, METH_VARARGS, "Traces the bot's decisions"},
		{"ScriptDebugOutputAIDisable", locScriptDebugOutputAIDisable, METH_VARARGS, "Stops tracing the bot's decisions"},
		{"IsScriptDebugOutputAIEnable", locIsScriptDebugOutputAIEnable, METH_VARARGS, "Whether the bot's decisions are traced"},
		{nullptr, nullptr, 0, nullptr},
	};
}

bool TVNG_QPycAIControl::Register()
{
	return TVNG_PythonC::AddFunctionFamily(locAIControlFunctions);
}
