// The `tvn.game` functions of the map itself: reading and damaging its
// buildings and destructible objects, blocking and freeing quadrilaterals of
// the path maps of the path classes 0 to 2, and the sight areas that reveal
// parts of the map to both teams.
//
// Buildings and destructible objects are named by the hash of their prop
// instance's name. GetBuildingData and GetGameObjectData fill the game
// scripts' own objects (attributes "_Building__..." and "_GameObject__...").
// The hit direction of DamageGameObject and the two draws of DamageBuilding
// come from the engine's generator, so that a scripted match plays the same
// everywhere.
#include "TVNG_QPycFunctions.h"

#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QC_Vector2f.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_DestroyableContainer.h"
#include "TVNG_LOSAreaList.h"
#include "TVNG_NavMeshManager.h"
#include "TVNG_PythonC.h"
#include "TVNO_Hull.h"
#include "TVNO_PythonC.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace TVNG_QPycFunctions;

namespace
{
	// A hit without an attacking unit, shooter or tactical aid.
	constexpr u16 locNoUnit = TVNG_PythonC::MAX_UNITS;
	constexpr u16 locNoHitFlags = 0xffff;
	constexpr s32 locNone = -1;
	// The path classes whose maps a script changes.
	constexpr s32 locNumPathClasses = 3;
	// The team of a script's sight area: every team.
	constexpr s32 locAllTeams = 0;

	// The text attribute anAttribute of anObject, or null with the error
	// pending; the text lives as long as *aHolderOut (a new reference).
	const char* locNameAttribute(PyObject* anObject, const char* anAttribute, PyObject** aHolderOut)
	{
		*aHolderOut = PyObject_GetAttrString(anObject, anAttribute);
		if (!*aHolderOut)
			return nullptr;
		const char* name = PyUnicode_Check(*aHolderOut) ? PyUnicode_AsUTF8(*aHolderOut) : nullptr;
		if (!name && !PyErr_Occurred())
			PyErr_Format(PyExc_TypeError, "%s has to be a string.", anAttribute);
		return name;
	}

	TVNG_Building* locFindBuilding(s32 anId)
	{
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const TVNG_BuildingContainer* buildings = game ? game->GetBuildings() : nullptr;
		return buildings ? buildings->GetBuilding(anId) : nullptr;
	}

	TVNG_Building* locFindBuilding(const char* aName)
	{
		return locFindBuilding(static_cast<s32>(QC_HashString(aName)));
	}

	// The destructible object of the name, or null with the game scripts'
	// UnknownGameObjectException pending.
	TVNG_GameObject_Destroyable* locObjectOrRaise(const char* aName)
	{
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const TVNG_GameObject_DestroyableContainer* objects = game ? game->GetDestroyables() : nullptr;
		TVNG_GameObject_Destroyable* object = objects ? objects->FindByObjectId(QC_HashString(aName)) : nullptr;
		if (!object)
			RaiseScript("destructiblegameobject", "UnknownGameObjectException", "No GameObject named %.255s", aName);
		return object;
	}

	PyObject* locPosition(const QC_Vector3f& aPosition)
	{
		return TVNO_PythonC::QC_Vector3f2PyPosition(aPosition.x, aPosition.y, aPosition.z);
	}

	PyObject* locGetBuildingData(PyObject*, PyObject* anArgs)
	{
		PyObject* object;
		s32 staticFlag = 0;
		if (!PyArg_ParseTuple(anArgs, "O|i", &object, &staticFlag))
			return nullptr;
		PyObject* holder;
		const char* name = locNameAttribute(object, "myName", &holder);
		if (!name)
		{
			Py_XDECREF(holder);
			return nullptr;
		}
		const TVNG_Building* building = locFindBuilding(name);
		if (!building)
		{
			RaiseScript("building", "UnknownBuildingException", "No building named %.255s", name);
			Py_DECREF(holder);
			return nullptr;
		}
		Py_DECREF(holder);
		const bool staticDataFlag = !staticFlag ||
			(SetNewAttribute(object, "_Building__maxHealth", PyLong_FromLong(building->GetMaxHealth())) &&
				SetNewAttribute(object, "_Building__numSlots", PyLong_FromLong(building->GetResidentManager().GetSlotCount())) &&
				SetNewAttribute(object, "_Building__armor", PyLong_FromLong(building->GetArmour())) &&
				SetNewAttribute(object, "_Building__position", locPosition(*building->GetPosition())));
		if (!staticDataFlag || !SetNewAttribute(object, "_Building__health", PyLong_FromLong(building->GetHealth())) ||
			!SetNewAttribute(object, "_Building__isVulnerable", PyLong_FromLong(building->IsVulnerable() ? 1 : 0)))
			return nullptr;
		Py_RETURN_TRUE;
	}

	// An integer value of SetBuildingData; false with a TypeError pending.
	bool locReadInteger(PyObject* aValue, const char* anAttribute, s32& aValueOut)
	{
		const long value = PyLong_Check(aValue) ? PyLong_AsLong(aValue) : -1;
		if (!PyLong_Check(aValue))
		{
			PyErr_Format(PyExc_TypeError, "Building attribute '%.255s' has to be an integer.", anAttribute);
			return false;
		}
		if (value == -1 && PyErr_Occurred())
			return false;
		// Health is clamped by the building; the flag only asks for zero.
		aValueOut = value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<s32>(value));
		return true;
	}

	PyObject* locSetBuildingData(PyObject*, PyObject* anArgs)
	{
		const char* name;
		const char* attribute;
		PyObject* value;
		if (!PyArg_ParseTuple(anArgs, "ssO", &name, &attribute, &value))
			return nullptr;
		TVNG_Building* building = locFindBuilding(name);
		if (!building)
			Py_RETURN_FALSE;
		const bool healthFlag = std::strcmp(attribute, "health") == 0;
		if (!healthFlag && std::strcmp(attribute, "isVulnerable") != 0)
		{
			PyErr_Format(PyExc_AttributeError, "Building have no '%.255s' attribute.", attribute);
			return nullptr;
		}
		s32 number;
		if (!locReadInteger(value, attribute, number))
			return nullptr;
		if (healthFlag)
			building->SetHealth(number);
		else
			building->SetVulnerable(number != 0);
		Py_RETURN_TRUE;
	}

	// DamageBuilding and DamageBuildingEx: no such building is no error.
	PyObject* locDamageBuilding(TVNG_Building* aBuilding, s32 anAmount)
	{
		if (!aBuilding)
			Py_RETURN_TRUE;
		// Two draws the generator owes the match, whatever the building's
		// state.
		(void)QC_Rand15();
		(void)QC_Rand15();
		if (aBuilding->IsVulnerable())
		{
			const QC_Vector3f zero(0.0f, 0.0f, 0.0f);
			(void)aBuilding->TakeDamage(locNoUnit, locNone, nullptr, anAmount, 0.0f, 0.0f, 0, zero, *aBuilding->GetPosition(), 0, locNone,
				false, 0.0f, false);
		}
		Py_RETURN_TRUE;
	}

	PyObject* locDamageBuildingByName(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 amount;
		if (!PyArg_ParseTuple(anArgs, "si", &name, &amount))
			return nullptr;
		return locDamageBuilding(locFindBuilding(name), amount);
	}

	PyObject* locDamageBuildingById(PyObject*, PyObject* anArgs)
	{
		s32 id;
		s32 amount;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &amount))
			return nullptr;
		return locDamageBuilding(locFindBuilding(id), amount);
	}

	PyObject* locGetGameObjectData(PyObject*, PyObject* anArgs)
	{
		PyObject* object;
		s32 staticFlag = 0;
		if (!PyArg_ParseTuple(anArgs, "O|i", &object, &staticFlag))
			return nullptr;
		PyObject* holder;
		const char* name = locNameAttribute(object, "_GameObject__name", &holder);
		const TVNG_GameObject_Destroyable* prop = name ? locObjectOrRaise(name) : nullptr;
		Py_XDECREF(holder);
		if (!prop)
			return nullptr;
		const bool staticDataFlag = !staticFlag || (SetNewAttribute(object, "_GameObject__armor", PyLong_FromLong(prop->GetArmour())) &&
														 SetNewAttribute(object, "_GameObject__maxHealth", PyLong_FromLong(prop->GetMaxHealth())));
		if (!staticDataFlag || !SetNewAttribute(object, "_GameObject__heading", PyFloat_FromDouble(prop->GetHeading())) ||
			!SetNewAttribute(object, "_GameObject__position", locPosition(*prop->GetPosition())) ||
			!SetNewAttribute(object, "_GameObject__health", PyLong_FromLong(prop->GetHealth())))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* locDamageGameObject(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 amount;
		if (!PyArg_ParseTuple(anArgs, "si", &name, &amount))
			return nullptr;
		TVNG_GameObject_Destroyable* prop = locObjectOrRaise(name);
		if (!prop)
			return nullptr;
		// A hit from a random side: x first, then z.
		QC_Vector3f direction;
		direction.x = static_cast<f32>(QC_Rand15() % 100 - 50);
		direction.z = static_cast<f32>(QC_Rand15() % 100 - 50);
		direction.y = 0.0f;
		const f32 length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
		if (length > 0.0f)
		{
			direction.x /= length;
			direction.z /= length;
		}
		const PLG_Player* script = GetRecord(TVNG_PythonC::SCRIPT_PLAYER_SLOT);
		prop->TakeDirectDamage(amount, locNoHitFlags, locNone, direction, script ? script->myPlayer : nullptr, true);
		Py_RETURN_TRUE;
	}

	PyObject* locMakeDestructibleObjectInvulnerable(PyObject*, PyObject* anArgs)
	{
		const char* name;
		s32 flag;
		if (!PyArg_ParseTuple(anArgs, "si", &name, &flag))
			return nullptr;
		TVNG_GameObject_Destroyable* prop = locObjectOrRaise(name);
		if (!prop)
			return nullptr;
		prop->SetInvulnerable(flag != 0);
		Py_RETURN_TRUE;
	}

	// The four corners' (x, z) in order.
	TVNO_Hull locHull(const f32 someCorners[4][3])
	{
		TVNO_Hull hull;
		for (s32 i = 0; i < 4; ++i)
			hull.AddPoint(QC_Vector2f(someCorners[i][0], someCorners[i][2]));
		return hull;
	}

	// Reads the four corners; false with the parser's error pending.
	bool locReadCorners(PyObject* anArgs, f32 someCornersOut[4][3])
	{
		return PyArg_ParseTuple(anArgs, "O&O&O&O&", TVNO_PythonC::PyPosition2QC_Vector3f, someCornersOut[0],
				   TVNO_PythonC::PyPosition2QC_Vector3f, someCornersOut[1], TVNO_PythonC::PyPosition2QC_Vector3f, someCornersOut[2],
				   TVNO_PythonC::PyPosition2QC_Vector3f, someCornersOut[3]) != 0;
	}

	// Whether every corner lies at finite x and z: the path maps take no
	// other outline.
	bool locAreCornersFinite(const f32 someCorners[4][3])
	{
		for (s32 i = 0; i < 4; ++i)
		{
			if (!std::isfinite(someCorners[i][0]) || !std::isfinite(someCorners[i][2]))
				return false;
		}
		return true;
	}

	// The hull blocked on (aBlockingFlag) or freed in every path class's
	// map, each one tried; whether all of them took it.
	bool locChangePathMaps(TVNG_NavMeshManager& aManager, const TVNO_Hull& aHull, bool aBlockingFlag)
	{
		bool allFlag = true;
		for (s32 pathClass = 0; pathClass < locNumPathClasses; ++pathClass)
			allFlag = (aBlockingFlag ? aManager.CutPathHull(aHull, pathClass) : aManager.AddPathHull(aHull, pathClass)) && allFlag;
		return allFlag;
	}

	PyObject* locAddRectToPathMap(PyObject*, PyObject* anArgs)
	{
		f32 corners[4][3];
		if (!locReadCorners(anArgs, corners))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		if (!game || !locAreCornersFinite(corners))
			Py_RETURN_FALSE;
		TVNG_NavMeshManager& manager = game->GetNavMeshManager();
		const bool allFlag = locChangePathMaps(manager, locHull(corners), true);
		manager.BurnForest(QC_Vector2f(corners[0][0], corners[0][2]), QC_Vector2f(corners[1][0], corners[1][2]),
			QC_Vector2f(corners[2][0], corners[2][2]), QC_Vector2f(corners[3][0], corners[3][2]));
		return PyBool_FromLong(allFlag);
	}

	PyObject* locRemoveRectFromPathMap(PyObject*, PyObject* anArgs)
	{
		f32 corners[4][3];
		if (!locReadCorners(anArgs, corners))
			return nullptr;
		PLG_Game* game = TVNG_PythonC::GetGame();
		return PyBool_FromLong(game && locAreCornersFinite(corners) && locChangePathMaps(game->GetNavMeshManager(), locHull(corners), false));
	}

	TVNG_LOSAreaList* locSightAreas()
	{
		PLG_Game* game = TVNG_PythonC::GetGame();
		return game ? &game->GetPlayers().GetLOSAreas() : nullptr;
	}

	// AddLOSRectangle(corner, opposite corner, value): the rectangle the two
	// corners span in x and z, turned by the value (radians) about its
	// middle; a value of 0 leaves it as spanned. The area list keeps a
	// rectangle as its base point (the middle of the edge it reaches from),
	// width, length and angle.
	PyObject* locAddLOSRectangle(PyObject*, PyObject* anArgs)
	{
		f32 first[3];
		f32 second[3];
		f32 angle;
		if (!PyArg_ParseTuple(anArgs, "O&O&f", TVNO_PythonC::PyPosition2QC_Vector3f, first, TVNO_PythonC::PyPosition2QC_Vector3f, second,
				&angle))
			return nullptr;
		TVNG_LOSAreaList* areas = locSightAreas();
		if (!areas)
			return RaiseText("No game loaded.");
		const f32 width = std::fabs(second[0] - first[0]);
		const f32 length = std::fabs(second[2] - first[2]);
		const f32 middleX = (first[0] + second[0]) * 0.5f;
		const f32 middleZ = (first[2] + second[2]) * 0.5f;
		// The length runs along (sin a, cos a); the base lies half of it back.
		const QC_Vector3f base(middleX - std::sin(angle) * length * 0.5f, 0.0f, middleZ - std::cos(angle) * length * 0.5f);
		return PyLong_FromLong(areas->AddLOSRectangle(base, width, length, angle, locAllTeams));
	}

	PyObject* locAddLOSCircle(PyObject*, PyObject* anArgs)
	{
		f32 centre[3];
		f32 radius;
		if (!PyArg_ParseTuple(anArgs, "O&f", TVNO_PythonC::PyPosition2QC_Vector3f, centre, &radius))
			return nullptr;
		// The negated test also refuses a radius that is not a number.
		if (!(radius > 0.0f))
			return RaiseText("Radius less then zero");
		TVNG_LOSAreaList* areas = locSightAreas();
		if (!areas)
			return RaiseText("No game loaded.");
		return PyLong_FromLong(areas->AddLOSCircle(QC_Vector3f(centre[0], centre[1], centre[2]), radius, locAllTeams));
	}

	PyObject* locRemoveLOSArea(PyObject*, PyObject* anArgs)
	{
		s32 id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		TVNG_LOSAreaList* areas = locSightAreas();
		return PyBool_FromLong(areas && areas->RemoveLOSArea(id));
	}
}

PyMethodDef TVNG_QPycFunctions::ourWorldFunctions[] = {
	{"AddRectToPathMap", locAddRectToPathMap, METH_VARARGS, "Blocks a quadrilateral of the path maps"},
	{"RemoveRectFromPathMap", locRemoveRectFromPathMap, METH_VARARGS, "Frees a quadrilateral of the path maps"},
	{"GetBuildingData", locGetBuildingData, METH_VARARGS, "Fetches building data, static data can be excluded"},
	{"GetGameObjectData", locGetGameObjectData, METH_VARARGS, "Fetches prop data, static data can be excluded"},
	{"SetBuildingData", locSetBuildingData, METH_VARARGS, "Sets the health or the vulnerability of a building"},
	{"DamageBuilding", locDamageBuildingByName, METH_VARARGS, "Damages a building"},
	{"DamageBuildingEx", locDamageBuildingById, METH_VARARGS, "Damages a building given by its id"},
	{"DamageGameObject", locDamageGameObject, METH_VARARGS, "Damages a destructible object"},
	{"MakeDestructibleObjectInvurnable", locMakeDestructibleObjectInvulnerable, METH_VARARGS, "Makes a destructible object invulnerable or vulnerable"},
	{"AddLOSCircle", locAddLOSCircle, METH_VARARGS, "Adds a circular line-of-sight area and returns its id"},
	{"AddLOSRectangle", locAddLOSRectangle, METH_VARARGS, "Adds a rectangular line-of-sight area and returns its id"},
	{"RemoveLOSArea", locRemoveLOSArea, METH_VARARGS, "Removes a line-of-sight area"},
	{nullptr, nullptr, 0, nullptr},
};
