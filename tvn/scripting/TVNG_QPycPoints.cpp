// The tvn.game functions of the match's capture points: command points and
// their perimeter points made from the mission's area entries
// ("myPosition", "myRadius", "myDeploymentAreaMask"), their owners and
// active flags, and the fortification points of a perimeter point
// ("myLevel") with the structures standing on them. A point's height is the
// ground of the map's base height grid; points are named by the hash of
// their entry's name.
#include "TVNG_QPycFunctions.h"
#include "TVNG_QPycObjects.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_FortificationPoint.h"
#include "TVNG_PerimeterPoint.h"

using namespace TVNG_QPycFunctions;

namespace
{
	// No game, no mission and no area entry of that name all give the same null, so a caller can
	// raise just one error for the three cases.
	const Ice* locFindEntry(const char* aName)
	{
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		return mission ? mission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, aName) : nullptr;
	}

	// The entry must not be null. Only x and z come from the entry; the height is looked up under
	// them, so a height stored with the entry has no effect on where the point stands.
	QC_Vector3f locGroundPosition(const Ice* anEntry)
	{
		const f32 x = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myX", anEntry);
		const f32 z = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myZ", anEntry);
		return QC_Vector3f(x, TVNG_PythonC::GetGroundHeight(x, z, true), z);
	}

	// The game mode's ticket time of new command points, 0 when it gives
	// none.
	f32 locTicketTime()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* root = directory ? directory->GetDataRoot() : nullptr;
		return root ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myZoneInfo.myTicketTime", root) : 0.0f;
	}

	// Adding and finding must both use this conversion, because the signed value is the key of a
	// point. Hashes from 0x80000000 upwards become negative: 0xFFFFFFFF turns into -1. A negative
	// key is therefore an ordinary one and must not be read as "not found".
	s32 locPointsHash(const char* aName)
	{
		return static_cast<s32>(QC_HashString(aName));
	}

	// Sets no Python error itself: null stands for an unknown name as well as for no current
	// container, and each caller decides whether that is an error or a plain answer.
	TVNG_CommandPoint* locFindCommandPoint(const char* aName)
	{
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		return points ? points->FindCommandPoint(locPointsHash(aName)) : nullptr;
	}

	TVNG_PerimeterPoint* locFindPerimeterPoint(const char* aName)
	{
		const TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
		return points ? points->FindPerimeterPoint(locPointsHash(aName)) : nullptr;
	}

	// The perimeter point's fortification point of aLevel, or null.
	TVNG_FortificationPoint* locFindLevel(const TVNG_PerimeterPoint& aPoint, s32 aLevel)
	{
		// The level is compared with the point's own GetLevel, not with the index i, so levels may
		// have gaps or stand in any order. When two points share a level, the first in the list is
		// returned.
		for (s32 i = 0; i < aPoint.GetNumFortificationPoints(); ++i)
		{
			TVNG_FortificationPoint* fortification = aPoint.GetFortificationPoint(i);
			if (fortification->GetLevel() == aLevel)
				return fortification;
		}
		return nullptr;
	}

	// The perimeter point of the functions' first argument, or null with
	// "Perimeter point %s not defined" pending.
	TVNG_PerimeterPoint* locPerimeterPointOrRaise(const char* aName)
	{
		TVNG_PerimeterPoint* point = locFindPerimeterPoint(aName);
		if (!point)
			RaiseText("Perimeter point %s not defined", aName);
		return point;
	}

	PyObject* locGetCommandPointOwner(PyObject*, PyObject* anArgs)
	{
		const char* name;
		// The "s" format hands out a pointer into the Python string. It is not freed here and is
		// valid as long as the argument tuple holds the string, which covers the whole call.
		if (!PyArg_ParseTuple(anArgs, "s", &name))
			return nullptr;
		const TVNG_CommandPoint* point = locFindCommandPoint(name);
		// An unknown point is answered with -1 instead of an exception, so a script can probe a
		// name here, while SetCommandPointOwner raises for the same name.
		return PyLong_FromLong(point ? point->GetTeam() : -1);
	}

	PyObject* locSetCommandPointOwner(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 team;
		if (!PyArg_ParseTuple(anArgs, "si", &name, &team))
			return nullptr;
		TVNG_CommandPoint* point = locFindCommandPoint(name);
		if (!point)
			return RaiseText("CommandPoint (%s) doesn't exist.", name);
		point->SetOwner(team);
		Py_RETURN_TRUE;
	}

	PyObject* locSetCommandPointActive(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 flag;
		if (!PyArg_ParseTuple(anArgs, "si", &name, &flag))
			return nullptr;
		TVNG_CommandPoint* point = locFindCommandPoint(name);
		if (!point)
		{
			PyErr_SetString(PyExc_ValueError, "Can't set active state on non-existing Command point");
			return nullptr;
		}
		// Only the value 1 activates the point. Every other integer, 2 and -1 included,
		// deactivates it, unlike FreezeFortifications, where every non-zero value counts as on.
		point->SetActive(flag == 1);
		Py_RETURN_TRUE;
	}

	PyObject* locCreateFortificationPointEx(PyObject*, PyObject* anArgs)
	{
		const char* name;
		const char* perimeterName;
		const char* commandName;
		if (!PyArg_ParseTuple(anArgs, "sss", &name, &perimeterName, &commandName))
			return nullptr;
		// The checks run from the area entry to the command point to the perimeter point, and the
		// first one that fails decides the error text. Nothing is created before all three are
		// found.
		const Ice* entry = locFindEntry(name);
		if (!entry)
			return RaiseText("Fortification point %s not defined", name);
		const s32 level = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myLevel", entry);
		const TVNG_CommandPoint* commandPoint = locFindCommandPoint(commandName);
		if (!commandPoint)
			return RaiseText("Command point %s not defined", commandName);
		// The search covers the perimeter points of the named command point alone. A perimeter
		// point that exists under another command point is reported as not defined.
		TVNG_PerimeterPoint* perimeterPoint = commandPoint->FindPerimeterPoint(locPointsHash(perimeterName));
		if (!perimeterPoint)
			return RaiseText("Perimeter point %s not defined", perimeterName);
		if (!perimeterPoint->AddFortificationPoint(name, level))
			return RaiseText("Could not create fortification point %s", name);
		Py_RETURN_TRUE;
	}

	PyObject* locFreezeFortifications(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 flag;
		if (!PyArg_ParseTuple(anArgs, "si", &name, &flag))
			return nullptr;
		TVNG_PerimeterPoint* point = locFindPerimeterPoint(name);
		if (!point)
			return RaiseText("Found no PerimeterPoint with name %s", name);
		// Every non-zero flag freezes and 0 releases.
		point->FreezeFortifications(flag != 0);
		Py_RETURN_TRUE;
	}

	// The arguments of SetFortificationLevel and RemoveFortification
	// (perimeter point name, level, a third integer) and the fortification
	// point of that level; null with the error pending. The level is written
	// into the error as signed (aSignedFlag) or unsigned, as each function
	// reports it.
	TVNG_FortificationPoint* locFortificationOrRaise(PyObject* anArgs, bool aSignedFlag, s32& aLevelOut, s32& aThirdOut)
	{
		const char* name;
		// The parser fills both output integers, so they hold the script's values once parsing has
		// succeeded. Callers read them after a non-null return only.
		if (!PyArg_ParseTuple(anArgs, "sii", &name, &aLevelOut, &aThirdOut))
			return nullptr;
		const TVNG_PerimeterPoint* point = locPerimeterPointOrRaise(name);
		if (!point)
			return nullptr;
		TVNG_FortificationPoint* fortification = locFindLevel(*point, aLevelOut);
		if (fortification)
			return fortification;
		// The two formats differ for negative levels: -1 is written as -1 by the signed text and
		// as 4294967295 by the unsigned one.
		if (aSignedFlag)
			return RaiseText("Invalid fortification point with level %d", aLevelOut);
		return RaiseText("Invalid fortification point with level %u", static_cast<u32>(aLevelOut));
	}

	PyObject* locSetFortificationLevel(PyObject*, PyObject* anArgs)
	{
		s32 level;
		s32 team;
		// The third integer is the team here, and true selects the signed error text, matching the
		// %d used below when fortifying fails.
		TVNG_FortificationPoint* fortification = locFortificationOrRaise(anArgs, true, level, team);
		if (!fortification)
			return nullptr;
		// The fortification takes the team, tells the players of the arrival
		// and spawns its structure at once.
		if (!fortification->Fortify(team))
			return RaiseText("Could not fortify with level %d", level);
		Py_RETURN_TRUE;
	}

	PyObject* locRemoveFortification(PyObject*, PyObject* anArgs)
	{
		s32 level;
		s32 kill;
		// The third integer is the kill flag here, and every non-zero value is passed on as true.
		// The unsigned error text goes with the %u of the failure below.
		TVNG_FortificationPoint* fortification = locFortificationOrRaise(anArgs, false, level, kill);
		if (!fortification)
			return nullptr;
		if (!fortification->Unfortify(kill != 0))
			return RaiseText("Could not unfortify with level %u", static_cast<u32>(level));
		Py_RETURN_TRUE;
	}

	PyObject* locCheckFortificationLevel(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 level;
		s32 team;
		if (!PyArg_ParseTuple(anArgs, "sii", &name, &level, &team))
			return nullptr;
		const TVNG_PerimeterPoint* point = locPerimeterPointOrRaise(name);
		if (!point)
			return nullptr;
		// This does not use locFindLevel, which stops at the first point of a level. With two
		// points of level 1, the first idle and the second done, the answer is still True, because
		// one match among all points is enough.
		bool fortifiedFlag = false;
		// The team test sits in the loop condition, so for a perimeter point held by another team
		// the loop body does not run and the result is False, not an error.
		for (s32 i = 0; i < point->GetNumFortificationPoints() && point->GetTeam() == team; ++i)
		{
			const TVNG_FortificationPoint* fortification = point->GetFortificationPoint(i);
			const s32 state = fortification->GetState();
			// Once set, the flag stays set for the rest of the loop. A fortification under repair
			// counts as standing, just like a finished one; any other state does not count.
			fortifiedFlag = fortifiedFlag ||
				(fortification->GetLevel() == level &&
					(state == TVNG_FortificationPoint::STATE_REPAIRING || state == TVNG_FortificationPoint::STATE_DONE));
		}
		return PyBool_FromLong(fortifiedFlag);
	}
}

// The names in the first column are what scripts call, so changing one breaks the scripts using
// it. METH_VARARGS delivers the arguments as one tuple, which is why each function parses anArgs.
// The null row ends the table and has to stay last.
PyMethodDef TVNG_QPycFunctions::ourPointFunctions[] = {
	{"SetCommandPointActive", locSetCommandPointActive, METH_VARARGS, "Sets a command point active or inactive"},
	{"GetCommandPointOwner", locGetCommandPointOwner, METH_VARARGS, "Returns the owner team of a command point"},
	{"SetCommandPointOwner", locSetCommandPointOwner, METH_VARARGS, "Sets the owner team of a command point"},
	{"CreateFortificationPointEx", locCreateFortificationPointEx, METH_VARARGS, "Creates a fortification point of a perimeter point"},
	{"FreezeFortifications", locFreezeFortifications, METH_VARARGS, "Freezes the fortifications of a perimeter point"},
	{"SetFortificationLevel", locSetFortificationLevel, METH_VARARGS, "Fortifies a perimeter point at a level"},
	{"RemoveFortification", locRemoveFortification, METH_VARARGS, "Removes the fortification of a level"},
	{"CheckFortificationLevel", locCheckFortificationLevel, METH_VARARGS, "Checks whether a team has fortified a perimeter point at a level"},
	{nullptr, nullptr, 0, nullptr},
};

// CreateCommandPointEx(entry name, value, unused): True; an existing
// point of that name stays as it is.
PyObject* TVNG_QPycObjects::CreateCommandPointEx(PyObject*, PyObject* anArgs)
{
	const char* name;
	int team;
	int unused;
	// The third integer is ignored but still required: a call with two arguments fails here with a
	// TypeError.
	if (!PyArg_ParseTuple(anArgs, "sii", &name, &team, &unused))
		return nullptr;
	const Ice* entry = locFindEntry(name);
	TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	// A missing entry and a missing container give the same message, so the text alone does not
	// tell which of them was the cause.
	if (!entry || !points)
	{
		PyErr_Format(PyExc_Exception, "CommandPoint (%s) doesn't exist. Check your zadiv.", name);
		return nullptr;
	}
	// An entry without a mask is allowed: null is replaced by an empty string in the call below,
	// which therefore gets a string in either case.
	const char* mask = Ice::GetMemberValue(entry, "myDeploymentAreaMask", Ice::FAIL_SILENT);
	(void)points->AddCommandPoint(locPointsHash(name), name, locGroundPosition(entry), locTicketTime(), team, mask ? mask : "");
	Py_RETURN_TRUE;
}

// CreatePerimeterPointEx(entry name, command point name): True.
PyObject* TVNG_QPycObjects::CreatePerimeterPointEx(PyObject*, PyObject* anArgs)
{
	const char* name;
	const char* pointName;
	if (!PyArg_ParseTuple(anArgs, "ss", &name, &pointName))
		return nullptr;
	const Ice* entry = locFindEntry(name);
	if (!entry)
	{
		PyErr_Format(PyExc_ValueError, "Perimeter point %s not defined", name);
		return nullptr;
	}
	TVNG_CommandPoint* point = locFindCommandPoint(pointName);
	if (!point)
	{
		PyErr_Format(PyExc_ValueError, "Command point %s not defined", pointName);
		return nullptr;
	}
	// The same id serves the duplicate test and the new point, so a point created here is found
	// again by the hash of its entry's name.
	const s32 id = locPointsHash(name);
	// A duplicate is an error here, while CreateCommandPointEx accepts one quietly. Only the
	// points of this command point are compared.
	if (point->FindPerimeterPoint(id))
	{
		// The precision of 255 cuts each name in the message, so a very long script string cannot
		// blow up the error text.
		PyErr_Format(PyExc_ValueError, "CommandPoint '%.255s' already have a PerimeterPoint '%.255s'", pointName, name);
		return nullptr;
	}
	const f32 radius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", entry);
	// The new point starts with the team its command point has at this moment, so a script that
	// wants another starting owner has to set it on the command point first.
	if (!point->AddPerimeterPoint(new TVNG_PerimeterPoint(id, point, locGroundPosition(entry), radius, point->GetTeam())))
	{
		PyErr_Format(PyExc_ValueError, "Perimeter point %s not defined", name);
		return nullptr;
	}
	Py_RETURN_TRUE;
}
