// tvn.game: the functions that stage in-game cinematics on a player's view:
// the camera set from a position and a look-at point or from angles, or read
// as the player's view last reported it (the slot record), camera
// moves along spline files, script models, the length of the mission's
// movies, and the fade-in. They reach the player side through the player's
// event interface (PLCO_IPlayer), so they act alike in single player, on a
// host and, through the host's messages, on a joined client.
#include "TVNG_QPycFunctions.h"

#include <cmath>
#include <cstring>

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"
#include "TVNG_PythonC.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"

using namespace TVNG_QPycFunctions;

namespace
{
	// The script models' numbers: every creation takes the next, also one
	// that then fails. Counted per game.
	const PLG_Game* ourModelGame = nullptr;
	s32 ourNextModelId = 0;

	// The present player (not being removed) of a script player id, or null.
	PLCO_IPlayer* locPresentPlayer(s32 anId)
	{
		const PLG_Player* record = GetRecord(TVNG_PythonC::SlotOfScriptPlayerId(anId));
		// A leaving player can still have a record, so the flag is tested as well as the record.
		// myPlayer may itself be null, which is why callers test only the final result.
		return record && !record->myDisconnectedFlag ? record->myPlayer : nullptr;
	}

	// (-sin h cos p, sin p, cos h cos p).
	QC_Vector3f locDirection(f32 aPitch, f32 aHeading)
	{
		// The length is 1, since cos² p (sin² h + cos² h) + sin² p = 1. The angles are in radians:
		// with pitch 0, heading 0 gives (0, 0, 1) and heading pi/2 gives (-1, 0, 0).
		return QC_Vector3f(-std::sin(aHeading) * std::cos(aPitch), std::sin(aPitch), std::cos(aHeading) * std::cos(aPitch));
	}

	PyObject* locSetCamera(PyObject*, PyObject* anArgs)
	{
		int id;
		QC_Vector3f position;
		QC_Vector3f look;
		// Each O& hands the converter the address of x, and it fills y and z from there too, so
		// the three members must lie next to each other as floats. When parsing fails the
		// exception is already set and null passes it on.
		if (!PyArg_ParseTuple(anArgs, "iO&O&", &id, &TVNO_PythonC::PyPosition2QC_Vector3f, &position.x, &TVNO_PythonC::PyPosition2QC_Vector3f, &look.x))
			return nullptr;
		PLCO_IPlayer* player = locPresentPlayer(id);
		if (!player)
			return RaiseText("Bad player id %d.", id);
		(void)player->SetCameraFromScript(position.x, position.y, position.z, look.x, look.y, look.z);
		// True means that the player was found and asked; the answer of SetCameraFromScript is
		// dropped.
		Py_RETURN_TRUE;
	}

	PyObject* locSetCameraNew(PyObject*, PyObject* anArgs)
	{
		int id;
		PyObject* positionObject;
		PyObject* rotationObject;
		if (!PyArg_ParseTuple(anArgs, "iOO", &id, &positionObject, &rotationObject))
			return nullptr;
		// The player is looked up before the two objects are converted, so a wrong id is reported
		// ahead of a wrong argument type.
		PLCO_IPlayer* player = locPresentPlayer(id);
		if (!player)
			return RaiseText("Bad player id %d.", id);
		QC_Vector3f position;
		QC_Vector2f rotation;
		if (!TVNO_QPycbase::GetVector3(positionObject, position) || !TVNO_QPycbase::GetVector2(rotationObject, rotation))
		{
			// Sets one message for either argument, in place of any error the conversion may have
			// left.
			PyErr_SetString(PyExc_TypeError, "SetCameraNew() takes a Vector3 position and a Vector2 rotation (pitch, heading)");
			return nullptr;
		}
		// The player takes a look-at point and not angles, so a point one unit ahead of the camera
		// stands for the direction. Position (10, 5, 10) with both angles 0 looks at (10, 5, 11).
		const QC_Vector3f look = position + locDirection(rotation.x, rotation.y);
		(void)player->SetCameraFromScript(position.x, position.y, position.z, look.x, look.y, look.z);
		Py_RETURN_TRUE;
	}

	// The player's slot record with the camera its view last reported; null
	// with "Bad player id %d." raised. aPresentFlag: the player must be
	// present and not being removed, else valid.
	const PLG_Player* locCameraRecord(PyObject* anArgs, bool aPresentFlag)
	{
		int id;
		if (!PyArg_ParseTuple(anArgs, "i", &id))
			return nullptr;
		const s32 slot = TVNG_PythonC::SlotOfScriptPlayerId(id);
		const PLG_Player* record = aPresentFlag ? (locPresentPlayer(id) ? GetRecord(slot) : nullptr) : GetValidRecord(slot);
		// A null from here has its exception set, either by this line or by the parse above, so
		// callers return null without raising again.
		if (!record)
			RaiseText("Bad player id %d.", id);
		return record;
	}

	QC_Vector3f locCameraPosition(const PLG_Player& aRecord)
	{
		return QC_Vector3f(aRecord.myCameraPosition[0], aRecord.myCameraPosition[1], aRecord.myCameraPosition[2]);
	}

	PyObject* locGetCameraNew(PyObject*, PyObject* anArgs)
	{
		const PLG_Player* record = locCameraRecord(anArgs, true);
		if (!record)
			return nullptr;
		PyObject* position = TVNO_QPycbase::NewVector3(locCameraPosition(*record));
		// Each step runs only if the one before gave an object, so the first failure keeps its own
		// exception and pair ends up null. PyTuple_Pack takes its own references, so both locals
		// are released after a success as well.
		PyObject* rotation = position ? TVNO_QPycbase::NewVector2(QC_Vector2f(record->myCameraPitch, record->myCameraHeading)) : nullptr;
		PyObject* pair = rotation ? PyTuple_Pack(2, position, rotation) : nullptr;
		Py_XDECREF(position);
		Py_XDECREF(rotation);
		return pair;
	}

	PyObject* locGetCameraPosition(PyObject*, PyObject* anArgs)
	{
		const PLG_Player* record = locCameraRecord(anArgs, false);
		if (!record)
			return nullptr;
		const QC_Vector3f position = locCameraPosition(*record);
		return TVNO_PythonC::QC_Vector3f2PyPosition(position.x, position.y, position.z);
	}

	PyObject* locGetCameraRotation(PyObject*, PyObject* anArgs)
	{
		const PLG_Player* record = locCameraRecord(anArgs, false);
		if (!record)
			return nullptr;
		// The angles travel in the three-number form used for positions, with 0 as filler: pitch
		// 0.2 and heading 1.5 arrive as (0.2, 1.5, 0).
		return TVNO_PythonC::QC_Vector3f2PyPosition(record->myCameraPitch, record->myCameraHeading, 0.0f);
	}

	// The unit vector the reported camera looks along: pitch positive looking
	// down, heading 0 along +z and growing towards +x. Heading 0 gives
	// (0, -sin pitch, cos pitch).
	PyObject* locGetCameraLookAt(PyObject*, PyObject* anArgs)
	{
		const PLG_Player* record = locCameraRecord(anArgs, false);
		if (!record)
			return nullptr;
		// With pitch 0 and heading pi/2 the result is (1, 0, 0); with pitch pi/6 and heading 0 it
		// is about (0, -0.5, 0.866).
		const f32 pitch = record->myCameraPitch;
		const f32 heading = record->myCameraHeading;
		return TVNO_PythonC::QC_Vector3f2PyPosition(std::cos(pitch) * std::sin(heading), -std::sin(pitch), std::cos(pitch) * std::cos(heading));
	}

	PyObject* locGetCameraHeightToGround(PyObject*, PyObject* anArgs)
	{
		const PLG_Player* record = locCameraRecord(anArgs, false);
		if (!record)
			return nullptr;
		return PyFloat_FromDouble(record->myCameraHeightAboveGround);
	}

	s32 locSplineType(const char* aName)
	{
		const char* const names[] = {"ST_POSITION_AND_ORIENTATION", "ST_POSITION", "ST_ORIENTATION", "ST_LOOK_AT"};
		// The index in names is the number passed on to the player, so the order of the list
		// matters: ST_LOOK_AT gives 3. The loop bound must follow the length of the list.
		for (s32 i = 0; i < 4; ++i)
		{
			if (std::strcmp(aName, names[i]) == 0)
				return i;
		}
		// An unknown name raises nothing and acts as ST_POSITION_AND_ORIENTATION. The comparison
		// is case-sensitive, so "st_position" ends here too.
		return 0;
	}

	PyObject* locCameraSplineFromFile(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* file;
		const char* type;
		float first;
		float second;
		QC_Vector3f position;
		QC_Vector3f other;
		if (!PyArg_ParseTuple(anArgs, "issffO&O&", &id, &file, &type, &first, &second, &TVNO_PythonC::PyPosition2QC_Vector3f, &position.x, &TVNO_PythonC::PyPosition2QC_Vector3f, &other.x))
			return nullptr;
		// The range is tested first, so an id outside 0 to 16 is not looked up at all. It gives
		// the same message as an id in range without a present player.
		PLCO_IPlayer* player = id >= 0 && id <= 16 ? locPresentPlayer(id) : nullptr;
		if (!player)
			return RaiseText("Bad player id.");
		// Unlike in SetCamera, the player's own answer reaches the script, as True or False.
		return PyBool_FromLong(player->SetCameraSplineFromFileFromScript(file, locSplineType(type), first, second, position.x, position.y, position.z, other.x, other.y, other.z));
	}

	PyObject* locCreateGenericModel(PyObject*, PyObject* anArgs)
	{
		int id;
		const char* model;
		QC_Vector3f position;
		float timeToLive;
		// The optional arguments keep these values when the script leaves them out: a direction
		// along +x, and null for sound and spline. They are positional, so a spline can be given
		// only together with a direction and a sound.
		QC_Vector3f direction(1.0f, 0.0f, 0.0f);
		const char* sound = nullptr;
		const char* spline = nullptr;
		if (!PyArg_ParseTuple(anArgs, "isO&f|O&ss", &id, &model, &TVNO_PythonC::PyPosition2QC_Vector3f, &position.x, &timeToLive, &TVNO_PythonC::PyPosition2QC_Vector3f, &direction.x, &sound, &spline))
			return nullptr;
		PLCO_IPlayer* player = locPresentPlayer(id);
		if (!player)
			return RaiseText("Bad player id.");
		const PLG_Game* game = TVNG_PythonC::GetGame();
		if (game != ourModelGame)
		{
			ourModelGame = game;
			ourNextModelId = 0;
		}
		const s32 modelId = ourNextModelId++;
		const bool createdFlag = player->CreateGenericModelFromScript(model, position.x, position.y, position.z, timeToLive, direction.x, direction.y, direction.z, sound, spline, modelId);
		// Counted ids start at 0, so -1 cannot be mistaken for a model. If the first creation of a
		// game fails the script gets -1, and the next one that succeeds gets 1.
		return PyLong_FromLong(createdFlag ? modelId : -1);
	}

	// An id that names no present player binds nothing: False.
	PyObject* locBindGenericModelSoundToBone(PyObject*, PyObject* anArgs)
	{
		int id;
		int model;
		const char* sound;
		const char* bone;
		if (!PyArg_ParseTuple(anArgs, "iiss", &id, &model, &sound, &bone))
			return nullptr;
		PLCO_IPlayer* player = locPresentPlayer(id);
		return PyBool_FromLong(player && player->BindGenericModelSoundToBone(model, sound, bone));
	}

	PyObject* locDeleteGenericModel(PyObject*, PyObject* anArgs)
	{
		int id;
		int model;
		if (!PyArg_ParseTuple(anArgs, "ii", &id, &model))
			return nullptr;
		// With no game running the answer is a plain False, so a late delete does not raise. While
		// a game runs, an id without a present player does.
		if (!TVNG_PythonC::GetGame())
			Py_RETURN_FALSE;
		PLCO_IPlayer* player = locPresentPlayer(id);
		if (!player)
			return RaiseText("Bad player id.");
		return PyBool_FromLong(player->DeleteGenericModel(model));
	}

	// The movie member of the mission's movie description file; null with
	// the error set. aFileOut owns the loaded file (deleted by the caller).
	const Ice* locMovie(const char* aMember, const char* aMovie, const char* aFunction, bool aLengthFlag, Ice*& aFileOut)
	{
		aFileOut = nullptr;
		const PLG_Game* game = TVNG_PythonC::GetGame();
		const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
		const Ice* data = mission ? mission->GetMapData() : nullptr;
		// No game, no mission, no map data and no such member all end in this one message. A
		// member that exists but holds no text gets the next one.
		if (!data || !Ice::GetMember(data, aMember, Ice::FAIL_SILENT))
			return RaiseText("Invalid zadiv member %s", aMember);
		const char* name = Ice::GetMemberValue(data, aMember, Ice::FAIL_SILENT);
		if (!name || !name[0])
			return RaiseText("Could not fetch value from zadiv member");
		aFileOut = Ice::Create(name);
		if (!aFileOut)
			return RaiseText("%s() Could not open movie file (%s)", aFunction, name);
		// The movie found here lies inside the loaded file, so the file must stay loaded for as
		// long as the caller uses the result.
		const Ice* movie = Ice::GetMember(aFileOut, aMovie, Ice::FAIL_SILENT);
		if (!movie)
		{
			// The file is freed here because callers return at once on null and delete nothing. On
			// success it is theirs to delete.
			Ice::DeleteOwned(&aFileOut);
			// aLengthFlag changes only the wording of the error; the lookup is the same for both
			// callers.
			return aLengthFlag ? RaiseText("Invalid movie. Check your zadiv! (%s)", aMovie) : RaiseText("Invalid movie name");
		}
		return movie;
	}

	PyObject* locGetNrOfScenesInMovie(PyObject*, PyObject* anArgs)
	{
		const char* member;
		const char* name;
		if (!PyArg_ParseTuple(anArgs, "ss", &member, &name))
			return nullptr;
		Ice* file = nullptr;
		const Ice* movie = locMovie(member, name, "TVNG_GetNrOfScenesInMovie", false, file);
		if (!movie)
			return nullptr;
		const Ice* presentation = Ice::GetMember(movie, "myPresentation", Ice::FAIL_SILENT);
		// The count is taken before the file is deleted, because presentation points into that
		// file. Afterwards the pointer is only compared with null.
		const u32 scenes = presentation ? Ice::GetNumMembers(presentation, true) : 0;
		Ice::Delete(file);
		if (!presentation)
			return RaiseText("No myPresentation member in zadiv");
		return PyLong_FromUnsignedLong(scenes);
	}

	PyObject* locGetMovieLength(PyObject*, PyObject* anArgs)
	{
		const char* member;
		const char* name;
		// Any negative scene, like this default, asks for the length of the whole movie.
		int scene = -1;
		if (!PyArg_ParseTuple(anArgs, "ss|i", &member, &name, &scene))
			return nullptr;
		Ice* file = nullptr;
		const Ice* movie = locMovie(member, name, "TVNG_GetMovieLength", true, file);
		if (!movie)
			return nullptr;
		const Ice* presentation = Ice::GetMember(movie, "myPresentation", Ice::FAIL_SILENT);
		PyObject* result = nullptr;
		// A movie without a presentation has length 0, returned as an int where the other results
		// are floats. GetNrOfScenesInMovie raises in the same case.
		if (!presentation)
			result = PyLong_FromLong(0);
		else
		{
			const u32 count = Ice::GetNumMembers(presentation, true);
			if (scene < 0)
			{
				// Scene indices start at 0. For two scenes of 2.5 and 4.0 seconds the whole movie
				// gives 6.5, scene 1 gives 4.0 and scene 2 raises.
				f64 total = 0.0;
				for (u32 i = 0; i < count; ++i)
					total += Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeInSeconds", Ice::GetMemberAtIndex(presentation, i));
				result = PyFloat_FromDouble(total);
			}
			else if (u32(scene) < count)
				result = PyFloat_FromDouble(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeInSeconds", Ice::GetMemberAtIndex(presentation, u32(scene))));
			else
				RaiseText("Invalid scene index");
		}
		// Also reached after the scene index was refused: result is then null with the exception
		// pending, and the file still has to be freed.
		Ice::Delete(file);
		return result;
	}

	PyObject* locFadeIn(PyObject*, PyObject* anArgs)
	{
		float time;
		if (!PyArg_ParseTuple(anArgs, "f", &time))
			return nullptr;
		// The script passes no player; the one with script id 1 is taken as the local player.
		PLCO_IPlayer* local = locPresentPlayer(1);
		if (!local)
			return RaiseScript("player", "UnknownPlayerException", "No valid player initialized");
		// A time of zero or less becomes 0.1, so the player is not handed a fade without a
		// duration.
		local->StartGameFadeIn(time > 0.0f ? time : 0.1f);
		Py_RETURN_TRUE;
	}
}

// Python reads the table up to the entry with a null name, so new functions go above the last
// line. METH_VARARGS passes the arguments as a single tuple, which is the form PyArg_ParseTuple
// expects.
PyMethodDef TVNG_QPycFunctions::ourCinematicFunctions[] = {
	{"SetCamera", locSetCamera, METH_VARARGS, "Sets a player's camera: SetCamera(player, position, look-at point)."},
	{"GetCameraPosition", locGetCameraPosition, METH_VARARGS, "The position of a player's camera."},
	{"GetCameraRotation", locGetCameraRotation, METH_VARARGS, "The rotation of a player's camera: (pitch, heading, 0)."},
	{"GetCameraLookAt", locGetCameraLookAt, METH_VARARGS, "The direction a player's camera looks along."},
	{"GetCameraHeightToGround", locGetCameraHeightToGround, METH_VARARGS, "The height of a player's camera above the ground."},
	{"SetCameraNew", locSetCameraNew, METH_VARARGS, "Sets a player's camera: SetCameraNew(player, Vector3 position, Vector2 (pitch, heading))."},
	{"GetCameraNew", locGetCameraNew, METH_VARARGS, "A player's camera: (Vector3 position, Vector2 (pitch, heading))."},
	{"CameraSplineFromFile", locCameraSplineFromFile, METH_VARARGS, "Moves a player's camera along a spline file."},
	{"CreateGenericModel", locCreateGenericModel, METH_VARARGS, "Creates a script model for a player; its id, or -1."},
	{"BindGenericModelSoundToBone", locBindGenericModelSoundToBone, METH_VARARGS, "Plays a sound at a bone of a player's script model."},
	{"DeleteGenericModel", locDeleteGenericModel, METH_VARARGS, "Deletes a player's script model."},
	{"GetNrOfScenesInMovie", locGetNrOfScenesInMovie, METH_VARARGS, "The number of scenes of a movie of the mission."},
	{"GetMovieLength", locGetMovieLength, METH_VARARGS, "The length of a movie of the mission, or of one of its scenes."},
	{"FadeIn", locFadeIn, METH_VARARGS, "Fades the local player's view in."},
	{nullptr, nullptr, 0, nullptr},
};
