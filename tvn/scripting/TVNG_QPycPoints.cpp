// The tvn.game functions that make the match's command points and their
// perimeter points from the mission's area entries ("myPosition",
// "myRadius", "myDeploymentAreaMask"); a point's height is the ground of
// the map's base height grid, and its id the hash of its entry's name.
#include "TVNG_QPycObjects.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "QC_Hash.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_PerimeterPoint.h"

namespace
{
	const Ice* locFindEntry(const char* aName)
	{
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		return mission ? mission->FindInstance(PLCO_MissionInfo::INSTANCES_AREA, aName) : nullptr;
	}

	QC_Vector3f locGroundPosition(const Ice* anEntry)
	{
		const f32 x = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myX", anEntry);
		const f32 z = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPosition.myZ", anEntry);
		return QC_Vector3f(x, TVNG_PythonC::GetGroundHeight(x, z, true), z);
	}
}

// CreateCommandPointEx(entry name, owner team, unused): True; an existing
// point of that name stays as it is.
PyObject* TVNG_QPycObjects::CreateCommandPointEx(PyObject*, PyObject* anArgs)
{
	const char* name;
	int team;
	int unused;
	if (!PyArg_ParseTuple(anArgs, "sii", &name, &team, &unused))
		return nullptr;
	const Ice* entry = locFindEntry(name);
	TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	if (!entry || !points)
	{
		PyErr_Format(PyExc_Exception, "CommandPoint (%s) doesn't exist. Check your zadiv.", name);
		return nullptr;
	}
	const char* mask = Ice::GetMemberValue(entry, "myDeploymentAreaMask", Ice::FAIL_SILENT);
	(void)points->AddCommandPoint(static_cast<s32>(QC_HashString(name)), name, locGroundPosition(entry), 0.0f, team, mask ? mask : "");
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
	TVNG_CommandPointContainer* points = TVNG_CommandPointContainer::GetCurrent();
	TVNG_CommandPoint* point = points ? points->FindCommandPoint(static_cast<s32>(QC_HashString(pointName))) : nullptr;
	if (!point)
	{
		PyErr_Format(PyExc_ValueError, "Command point %s not defined", pointName);
		return nullptr;
	}
	const s32 id = static_cast<s32>(QC_HashString(name));
	if (point->FindPerimeterPoint(id))
	{
		PyErr_Format(PyExc_ValueError, "CommandPoint '%.255s' already have a PerimeterPoint '%.255s'", pointName, name);
		return nullptr;
	}
	const f32 radius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", entry);
	if (!point->AddPerimeterPoint(new TVNG_PerimeterPoint(id, point, locGroundPosition(entry), radius, point->GetTeam())))
	{
		PyErr_Format(PyExc_ValueError, "Perimeter point %s not defined", name);
		return nullptr;
	}
	Py_RETURN_TRUE;
}
