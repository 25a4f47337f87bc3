// tvn.player: the player's strategy camera and the cinematic camera, the
// selection, raw mouse and keyboard state, projections, mission instance
// data and the game's command interface (with the client functions the host
// may call, RegisterHostFunction). Unit ids are 0 to 511; the key,
// button and mouse functions answer for the devices the view has (a
// headless view has none: no mouse gives None, no keyboard raises).
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include <cmath>
#include <cstring>

#include "Ice.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLP_CameraManager.h"
#include "PLP_Player.h"
#include "PLP_TvnCamera.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "PL3D_World.h"
#include "PLP_Cursor.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QR_Console.h"
#include "TV3D_CinematicCamera.h"
#include "TV3D_WarFilter.h"
#include "TVNO_PythonC.h"
#include "TVNO_QPycbase.h"
#include "QI_Input.h"
#include "QI_InputAxis.h"
#include "QI_InputButton.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

namespace
{
	// The action number SendPlayerAction gives to the game for END_OF_CUTSCENE, the one name it
	// accepts.
	constexpr u32 locEndOfCutsceneAction = 14;
	// The longest event text in bytes, inclusive: 255 passes and 256 raises.
	constexpr s32 locMaxEventText = 255;

	// Null comes back with the RuntimeError already set, so a caller only has to return null at
	// once. SetCameraMode does not use this helper, because there a missing camera is not an
	// error.
	PLP_TvnCamera* locGameCamera()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		PLP_CameraManager* cameras = view ? view->GetCameraManager() : nullptr;
		PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
		if (!camera)
			PyErr_SetString(PyExc_RuntimeError, "No game camera exists.");
		return camera;
	}

	// The viewing direction of the camera's angles (pitch down positive).
	QC_Vector3f locViewDirection(const PLP_TvnCamera& aCamera)
	{
		// The result has length 1, because the squares of the three parts add up to 1. Heading 0
		// and pitch 0 look along +z, giving (0, 0, 1); heading pi/2 gives (1, 0, 0); pitch pi/2
		// gives (0, -1, 0), straight down. SetCameraLookAt inverts this formula, so the two have
		// to change together.
		const f32 pitch = aCamera.GetPitch();
		const f32 heading = aCamera.GetHeading();
		return QC_Vector3f(std::sin(heading) * std::cos(pitch), -std::sin(pitch), std::cos(heading) * std::cos(pitch));
	}

	PyObject* GetCameraPosition(PyObject*, PyObject*)
	{
		PLP_TvnCamera* camera = locGameCamera();
		if (!camera)
			return nullptr;
		const QC_Vector3f& p = camera->GetPosition();
		return TVNO_PythonC::QC_Vector3f2PyPosition(p.x, p.y, p.z);
	}

	PyObject* GetCameraLookAt(PyObject*, PyObject*)
	{
		PLP_TvnCamera* camera = locGameCamera();
		if (!camera)
			return nullptr;
		// The point lies exactly one unit ahead, since the direction has unit length. Passing it
		// to SetCameraLookAt from the same position restores the same view direction, but it says
		// nothing about what the camera sees there.
		const QC_Vector3f p = camera->GetPosition() + locViewDirection(*camera);
		return TVNO_PythonC::QC_Vector3f2PyPosition(p.x, p.y, p.z);
	}

	PyObject* GetDistanceToGround(PyObject*, PyObject*)
	{
		PLP_TvnCamera* camera = locGameCamera();
		if (!camera)
			return nullptr;
		const QC_Vector3f from = camera->GetPosition();
		// The ray ends 1000 units ahead, so the answer measures along the view direction and not
		// straight down. Ground farther away counts as no hit.
		const QC_Vector3f to = from + locViewDirection(*camera) * 1000.0f;
		QC_Vector3f hit;
		const PLCO_Map* map = PLCO_Map::GetInstance();
		// No map and no hit both give 1.0 instead of an error, so a script cannot tell this answer
		// from ground that really is one unit away.
		if (!map || !map->IntersectSegment(from, to, 13u, hit))
			return PyFloat_FromDouble(1.0);
		return PyFloat_FromDouble((hit - from).Length());
	}

	PyObject* SetCameraPosition(PyObject*, PyObject* anArguments)
	{
		QC_Vector3f position;
		// The converter gets the address of x and writes three floats, as it does into the plain
		// arrays elsewhere. This relies on x, y and z lying next to each other in QC_Vector3f.
		if (!PyArg_ParseTuple(anArguments, "O&", &TVNP_PythonModules::Position, &position.x))
			return nullptr;
		// The argument is checked before the camera, so a bad position raises its own error even
		// when no camera exists.
		PLP_TvnCamera* camera = locGameCamera();
		if (!camera)
			return nullptr;
		camera->SetPosition(position, false, false, false);
		Py_RETURN_TRUE;
	}

	PyObject* SetCameraLookAt(PyObject*, PyObject* anArguments)
	{
		QC_Vector3f point;
		if (!PyArg_ParseTuple(anArguments, "O&", &TVNP_PythonModules::Position, &point.x))
			return nullptr;
		PLP_TvnCamera* camera = locGameCamera();
		if (!camera)
			return nullptr;
		QC_Vector3f direction = point - camera->GetPosition();
		const f32 length = direction.Length();
		// A point at the camera's own position gives no direction; the angles are then left alone,
		// the division by zero is avoided and the call still returns True.
		if (length > 0.0f)
		{
			direction = direction * (1.0f / length);
			// Rounding can push y slightly past 1 or -1, where asin gives NaN, hence the clamp.
			// The minus sign makes looking down positive: from (0, 10, 0) towards (0, 0, 10) the
			// direction is (0, -0.707, 0.707), so pitch is about 0.785 and heading 0.
			const f32 pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, direction.y)));
			// The order is x, then z, because heading is measured from +z towards +x. Looking
			// straight down makes both zero and atan2 returns 0.
			const f32 heading = std::atan2(direction.x, direction.z);
			camera->SetPitchAndHeading(pitch, heading);
		}
		Py_RETURN_TRUE;
	}

	PyObject* SetDefaultCameraLookAtPosition(PyObject*, PyObject* anArguments)
	{
		QC_Vector3f point;
		if (!PyArg_ParseTuple(anArguments, "O&", &TVNP_PythonModules::Position, &point.x))
			return nullptr;
		Py_RETURN_TRUE;
	}

	PyObject* SetCameraMode(PyObject*, PyObject* anArguments)
	{
		s32 mode = 0;
		// The mode is read by hand because it decides the format for the whole tuple: mode 1 has a
		// unit id where mode 0 has the duration. The item is a borrowed reference and must not be
		// released.
		PyObject* first = PyTuple_Check(anArguments) && PyTuple_GET_SIZE(anArguments) > 0 ? PyTuple_GET_ITEM(anArguments, 0) : nullptr;
		if (!first || !PyLong_Check(first))
		{
			PyErr_SetString(PyExc_TypeError, "SetCameraMode() takes the mode (an integer) first");
			return nullptr;
		}
		mode = static_cast<s32>(PyLong_AsLong(first));
		f32 duration = 0.0f;
		f32 position[3] = {};
		f32 angles[3] = {};
		// Both modes are timed motions of the current camera: a flight to a
		// pose, or a flight that keeps the position's offset from a unit and
		// then rides with it.
		const PLP_Player* view = PLP_Player::GetCurrent();
		// The camera is fetched without raising. Both modes still check their arguments when it is
		// null, then skip the flight and return True.
		PLP_CameraManager* cameras = view ? view->GetCameraManager() : nullptr;
		PLP_TvnCamera* camera = cameras ? cameras->GetCurrentCamera() : nullptr;
		if (mode == 0)
		{
			// The whole tuple is parsed again, mode included, so that a wrong count or type
			// raises. The angles go through the three-float converter, but only the first two
			// values are used.
			if (!PyArg_ParseTuple(anArguments, "ifO&O&", &mode, &duration, &TVNP_PythonModules::Position, position, &TVNP_PythonModules::Position, angles))
				return nullptr;
			if (camera)
				camera->StartFlyTo(QC_Vector3f(position[0], position[1], position[2]), {angles[0], angles[1]}, duration);
			Py_RETURN_TRUE;
		}
		if (mode == 1)
		{
			s32 unit = 0;
			if (!PyArg_ParseTuple(anArguments, "iifO&O&", &mode, &unit, &duration, &TVNP_PythonModules::Position, position, &TVNP_PythonModules::Position, angles))
				return nullptr;
			// Only a unit that exists (ids 0 to 511).
			if (camera && unit >= 0 && unit < TVNO_PythonC::MAX_UNITS && view->GetUnitTable().GetUnit(static_cast<u16>(unit)))
				(void)camera->StartFlyToUnit(unit, QC_Vector3f(position[0], position[1], position[2]), {angles[0], angles[1]}, duration);
			Py_RETURN_TRUE;
		}
		// Any other integer mode is answered with False and no exception, and its remaining
		// arguments are not looked at.
		Py_RETURN_FALSE;
	}

	// Like locGameCamera, this sets the error itself, so callers just return null.
	TV3D_CinematicCamera* locCinematic()
	{
		TV3D_CinematicCamera* camera = TV3D_CinematicCamera::ourInstance;
		if (!camera)
			PyErr_SetString(PyExc_Exception, "No valid TV3D_CinematicCamera!");
		return camera;
	}

	PyObject* LoadCinematicCamera(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		// The checks run from the camera to the mission's file name to the file itself, each with
		// its own message. Nothing has been allocated up to the Create call, so these early
		// returns have nothing to release.
		TV3D_CinematicCamera* camera = locCinematic();
		if (!camera)
			return nullptr;
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLCO_MissionInfo* mission = view ? view->GetMission() : nullptr;
		const char* file = mission ? mission->GetMapText("myCinematicsDataFile") : nullptr;
		if (!file)
		{
			PyErr_SetString(PyExc_Exception, "No myCinematicsDataFile in map zadiv!");
			return nullptr;
		}
		Ice* data = Ice::Create(file);
		if (!data)
		{
			PyErr_SetString(PyExc_Exception, "No myCinematicsDataFile!");
			return nullptr;
		}
		// From here on data is owned by this function. Each outcome only sets an error or the
		// result and falls through to the one Delete; an early return in between would leak the
		// tree.
		PyObject* result = nullptr;
		// A missing member is looked up silently so that the chain below can raise a Python error
		// that says which step failed.
		const Ice* files = Ice::GetMember(data, "myCinematicsData.myCinematicScriptCameraFiles", Ice::FAIL_SILENT);
		const char* path = files ? Ice::GetMemberValue(files, name, Ice::FAIL_SILENT) : nullptr;
		if (!files)
			PyErr_SetString(PyExc_Exception, "No myCinematicsData.myCinematicScriptCameraFiles in myCinematicsDataFile!");
		else if (!path)
			PyErr_Format(PyExc_Exception, "No such camera %s!", name);
		else if (!camera->LoadCampath(path))
			PyErr_Format(PyExc_Exception, "Bad camera file %s!", path);
		else
			result = Py_NewRef(Py_True);
		// path was read from this tree, so the tree is deleted only after LoadCampath and the
		// error messages have used it.
		Ice::Delete(data);
		return result;
	}

	PyObject* StartCinematicCamera(PyObject*, PyObject*)
	{
		TV3D_CinematicCamera* camera = locCinematic();
		if (!camera)
			return nullptr;
		camera->StartPlaying();
		Py_RETURN_TRUE;
	}

	PyObject* StopCinematicCamera(PyObject*, PyObject*)
	{
		TV3D_CinematicCamera* camera = locCinematic();
		if (!camera)
			return nullptr;
		// Only the playing flag changes here, and the camera need not be playing for the call to
		// succeed.
		camera->myPlayingFlag = false;
		Py_RETURN_TRUE;
	}

	PyObject* Shake(PyObject*, PyObject* anArguments)
	{
		f32 a = 0.0f;
		f32 b = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "ff", &a, &b))
			return nullptr;
		if (TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance())
			filter->StartFlash(b, a);
		Py_RETURN_TRUE;
	}

	// Unlike locGameCamera this raises nothing: without a view the selection simply counts as
	// empty.
	const PLP_UnitSelection* locSelection()
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		return view ? view->GetUnitSelection() : nullptr;
	}

	// The members of every selected squad, squad by squad.
	PyObject* GetSelectedUnits(PyObject*, PyObject*)
	{
		const PLP_UnitSelection* selection = locSelection();
		// No view and no selection both give an empty list, so a script can loop over the result
		// without a test for None.
		const std::vector<u16> units = selection ? selection->GetSelectedUnitIds() : std::vector<u16>();
		// The list is made at its final size with empty slots, so each index must be filled before
		// it is returned. PyList_SET_ITEM takes over the new reference, and no release follows.
		PyObject* list = PyList_New(Py_ssize_t(units.size()));
		if (!list)
			return nullptr;
		for (size_t i = 0; i < units.size(); ++i)
			PyList_SET_ITEM(list, Py_ssize_t(i), PyLong_FromLong(units[i]));
		return list;
	}

	// The first living unit of the first selected squad; -1 without one (the
	// in-world interface keeps no unit groups of its own to fall back on).
	PyObject* GetSelectedUnit(PyObject*, PyObject* anArguments)
	{
		s32 flag = 1;
		if (!PyArg_ParseTuple(anArguments, "|i", &flag))
			return nullptr;
		const PLP_UnitSelection* selection = locSelection();
		const PLP_Unit* unit = selection ? selection->GetFirstUnit() : nullptr;
		// Unit ids start at 0, so -1 cannot be mistaken for a unit; a script has to compare with
		// -1, because a plain truth test would treat unit 0 as no unit.
		return PyLong_FromLong(unit ? long(unit->myId) : -1L);
	}

	PyObject* UndoSelection(PyObject*, PyObject*)
	{
		// The undo goes through the console as a faked action press, so it depends on the console
		// existing and on the action name matching. Without a console nothing happens and the
		// result is still True.
		if (QR_Console* console = QR_Console::ourConsole)
			console->ExecCommand("FakeActionPress UNDO_SELECTION", false);
		Py_RETURN_TRUE;
	}

	// The first device of the kind, or null.
	QI_InputDevice* locDevice(s32 aKind)
	{
		QI_Input* input = QI_Input::GetInstance();
		return input ? input->FindDevice(aKind) : nullptr;
	}

	// A key or button number of the device (0 below its button count, 256
	// without a device); false with the ValueError set.
	bool locCheckCode(const QI_InputDevice* aDevice, s32 aCode, const char* aKind)
	{
		const s32 count = aDevice ? aDevice->GetButtonCount() : 256;
		if (aCode >= 0 && aCode < count)
			return true;
		PyErr_Format(PyExc_ValueError, "%d is not a valid %s", aCode, aKind);
		return false;
	}

	PyObject* locKey(PyObject* anArguments, bool aPressedFlag)
	{
		s32 key = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &key))
			return nullptr;
		const QI_InputDevice* keyboard = locDevice(QI_InputDevice::KIND_KEYBOARD);
		// The code is checked before the missing keyboard is reported. Without a keyboard, key 300
		// raises ValueError while key 65 raises "Bad keyboard device.".
		if (!locCheckCode(keyboard, key, "key code"))
			return nullptr;
		if (!keyboard)
		{
			PyErr_SetString(PyExc_Exception, "Bad keyboard device.");
			return nullptr;
		}
		return PyBool_FromLong(aPressedFlag ? keyboard->WasButtonPressed(key) : keyboard->IsButtonDown(key));
	}

	PyObject* CheckKeyDown(PyObject*, PyObject* anArguments) { return locKey(anArguments, false); }
	PyObject* CheckKeyPressed(PyObject*, PyObject* anArguments) { return locKey(anArguments, true); }

	// The pointer's position (the mouse's two axes) while the button is (or,
	// with aPreviousFlag, was at the last update) held; None otherwise and
	// without a mouse.
	PyObject* locMouse(PyObject* anArguments, bool aPreviousFlag)
	{
		s32 button = 0;
		if (!PyArg_ParseTuple(anArguments, "i", &button))
			return nullptr;
		const QI_InputDevice* mouse = locDevice(QI_InputDevice::KIND_MOUSE);
		if (!locCheckCode(mouse, button, "mouse button"))
			return nullptr;
		// Each step depends on the one before: without a mouse state is null, so heldFlag is false
		// and the axes are not asked for. That is why mouse is not tested again.
		const QI_InputButton* state = mouse ? mouse->GetButton(button) : nullptr;
		const bool heldFlag = state && (aPreviousFlag ? state->myPreviousFlag : state->myDownFlag);
		const QI_InputAxis* x = heldFlag ? mouse->GetAxis(0) : nullptr;
		const QI_InputAxis* y = heldFlag ? mouse->GetAxis(1) : nullptr;
		if (!x || !y)
			Py_RETURN_NONE;
		return Py_BuildValue("(ff)", x->myPosition, y->myPosition);
	}

	PyObject* CheckMouseDown(PyObject*, PyObject* anArguments) { return locMouse(anArguments, false); }
	PyObject* CheckMousePressed(PyObject*, PyObject* anArguments) { return locMouse(anArguments, true); }

	PyObject* World2Screen(PyObject*, PyObject* anArguments)
	{
		f32 point[3] = {};
		if (!PyArg_ParseTuple(anArguments, "O&", &TVNP_PythonModules::Position, point))
			return nullptr;
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PL3D_World* world = view ? view->GetVisualWorld() : nullptr;
		f32 screen[2] = {};
		f32 depth = 0.0f;
		// Any result other than SCREEN_ON gives None, so a script must test for it before
		// unpacking the three values.
		if (!world || world->WorldToScreen(point, screen, depth) != PL3D_World::SCREEN_ON)
			Py_RETURN_NONE;
		return Py_BuildValue("(fff)", screen[0], screen[1], depth);
	}

	// The world point under the cursor (a tvn.common.math.Vector3: the
	// scripts' "position" module is the server's, a client script has none);
	// None when the ray hits nothing.
	PyObject* MouseToWorld(PyObject*, PyObject*)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		QC_Vector3f point;
		PLP_Cursor* cursor = view ? view->GetCursor() : nullptr;
		// A cursor can only come from a view, so the first test covers both pointers. It has to
		// stand first, because the ray needs the cursor's coordinates.
		if (!cursor || !view->ScreenToWorld(cursor->GetX(), cursor->GetY(), view->GetCameraManager(), point))
			Py_RETURN_NONE;
		return TVNO_QPycbase::NewVector3(point);
	}

	const Ice* locInstance(const char* aName)
	{
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLCO_MissionInfo* mission = view ? view->GetMission() : nullptr;
		// A missing view or mission ends in the same error as an unknown name. The exception is
		// set here, so callers only return null.
		const Ice* instance = mission ? mission->FindInstance(PLCO_MissionInfo::INSTANCES_ALL, aName) : nullptr;
		if (!instance)
			PyErr_Format(PyExc_Exception, "No such instance %s. Check your zadiv.", aName);
		return instance;
	}

	PyObject* GetInstancePosition(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		const Ice* instance = locInstance(name);
		if (!instance)
			return nullptr;
		// An instance without myPosition is not an error; it is reported at (0, 0, 0).
		const Ice* position = Ice::GetMember(instance, "myPosition", Ice::FAIL_SILENT);
		const f32 x = position ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myX", position) : 0.0f;
		const f32 y = position ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myY", position) : 0.0f;
		const f32 z = position ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myZ", position) : 0.0f;
		return TVNO_PythonC::QC_Vector3f2PyPosition(x, y, z);
	}

	PyObject* GetInstanceRadius(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		const Ice* instance = locInstance(name);
		if (!instance)
			return nullptr;
		// The instance's type picks the radius: a command point has a fixed 1.0, areas and
		// perimeter points read their own myRadius, and other types give 0.0. Only an unknown name
		// raises.
		if (Ice::IsType(instance, "TvnedCommandpointInstance"))
			return PyFloat_FromDouble(1.0);
		if (Ice::IsType(instance, "TvnedAreaInstance") || Ice::IsType(instance, "TvnedPerimeterpointInstance"))
			return PyFloat_FromDouble(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myRadius", instance));
		return PyFloat_FromDouble(0.0);
	}

	// The view is handed out beside the game because PlayerAction and PlayerEvent need both, and
	// one lookup keeps the two matched. On a null result the error is set, though aViewOut may
	// still hold a view.
	PLCO_IGame* locGame(PLP_Player*& aViewOut)
	{
		aViewOut = PLP_Player::GetCurrent();
		PLCO_IGame* game = aViewOut ? aViewOut->GetGame() : nullptr;
		if (!game)
			PyErr_SetString(PyExc_RuntimeError, "Player not initialized");
		return game;
	}

	PyObject* SendPlayerAction(PyObject*, PyObject* anArguments)
	{
		const char* action = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &action))
			return nullptr;
		// The name is compared by hash and before the game is looked up, so an unknown action
		// raises its own error even when no player exists.
		if (QC_HashString(action) != QC_HashString("END_OF_CUTSCENE"))
		{
			PyErr_Format(PyExc_RuntimeError, "Unknown player action %.255s", action);
			return nullptr;
		}
		PLP_Player* view = nullptr;
		PLCO_IGame* game = locGame(view);
		if (!game)
			return nullptr;
		(void)game->PlayerAction(view, locEndOfCutsceneAction);
		Py_RETURN_TRUE;
	}

	PyObject* SendPlayerEvent(PyObject*, PyObject* anArguments)
	{
		const char* text = nullptr;
		// "s#" stores the length as Py_ssize_t, which needs PY_SSIZE_T_CLEAN defined before
		// Python.h is included.
		Py_ssize_t length = 0;
		PyObject* data = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s#|O", &text, &length, &data))
			return nullptr;
		// The length counts UTF-8 bytes, so 200 letters that take two bytes each make 400 and are
		// refused.
		if (length > locMaxEventText)
		{
			PyErr_Format(PyExc_RuntimeError, "Event string exceeding maximum length of 255 characters. It's %d characters long.", static_cast<s32>(length));
			return nullptr;
		}
		// The data argument may be left out, but None passed explicitly is not a tuple and raises.
		if (data && !PyTuple_Check(data))
		{
			PyErr_Format(PyExc_TypeError, "pyEventData have to be sent as a tuple. Not a %.512s", Py_TYPE(data)->tp_name);
			return nullptr;
		}
		PLP_Player* view = nullptr;
		PLCO_IGame* game = locGame(view);
		if (!game)
			return nullptr;
		// The data travels as the text of its repr: the tuple (1, 'a') is sent as "(1, 'a')".
		// Without data the argument is null, which differs from the "()" of an empty tuple.
		PyObject* representation = data ? PyObject_Repr(data) : nullptr;
		if (data && !representation)
			return nullptr;
		const char* argument = representation ? PyUnicode_AsUTF8(representation) : nullptr;
		(void)game->PlayerEvent(view, text, argument);
		// The argument text belongs to this string object, so the reference is given up only after
		// PlayerEvent has returned. data itself is borrowed from the argument tuple and is not
		// released.
		Py_XDECREF(representation);
		Py_RETURN_TRUE;
	}

	// The host's script may call only the client functions registered here
	// (the game event ClientPythonCommand, checked by the view); the
	// registrations go with the client script host.
	PyObject* RegisterHostFunction(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		const char* signature = nullptr;
		if (!PyArg_ParseTuple(anArguments, "ss", &name, &signature))
			return nullptr;
		PLP_Player* view = PLP_Player::GetCurrent();
		// A missing view is logged and answered with False, the same value as a refused
		// registration, so a script that registers at load time goes on running.
		if (!view)
		{
			QC_ERROR("RegisterHostFunction(): no player view to offer '%s' to the host", name);
			Py_RETURN_FALSE;
		}
		return PyBool_FromLong(view->GetClientCommands().Register(name, signature));
	}

	PyObject* IsSinglePlayer(PyObject*, PyObject*)
	{
		PLP_Player* view = nullptr;
		PLCO_IGame* game = locGame(view);
		// Without a game there is no honest answer, so this raises instead of returning False.
		if (!game)
			return nullptr;
		return PyBool_FromLong(game->IsSinglePlayer());
	}
}

// The C++ name is also the script's name, so renaming a function renames it for the scripts. With
// METH_VARARGS in every row, functions that take nothing ignore extra arguments instead of
// raising.
#define TVNP_VIEW(aName, aDocumentation) {#aName, aName, METH_VARARGS, aDocumentation}
// Python reads the rows until the null one, which has to stay last. The macro serves this table
// only and is undefined after it.
PyMethodDef TVNP_PythonModules::ourViewFunctions[] = {
	TVNP_VIEW(GetCameraPosition, "The game camera's position."),
	TVNP_VIEW(GetCameraLookAt, "The point one unit ahead of the game camera."),
	TVNP_VIEW(GetDistanceToGround, "The distance from the camera to the ground it looks at."),
	TVNP_VIEW(SetCameraPosition, "SetCameraPosition(position)"),
	TVNP_VIEW(SetCameraLookAt, "SetCameraLookAt(position)"),
	TVNP_VIEW(SetDefaultCameraLookAtPosition, "SetDefaultCameraLookAtPosition(position)"),
	TVNP_VIEW(SetCameraMode, "SetCameraMode(0, duration, position, angles) or SetCameraMode(1, unit, duration, position, angles)"),
	TVNP_VIEW(LoadCinematicCamera, "LoadCinematicCamera(camera name)"),
	TVNP_VIEW(StartCinematicCamera, "Plays the cinematic camera's path from its start."),
	TVNP_VIEW(StopCinematicCamera, "Stops the cinematic camera."),
	TVNP_VIEW(Shake, "Shake(a, b)"),
	TVNP_VIEW(GetSelectedUnits, "The unit ids of the selection."),
	TVNP_VIEW(GetSelectedUnit, "GetSelectedUnit([flag])"),
	TVNP_VIEW(UndoSelection, "Undoes the last selection."),
	TVNP_VIEW(CheckKeyDown, "CheckKeyDown(key code)"),
	TVNP_VIEW(CheckKeyPressed, "CheckKeyPressed(key code)"),
	TVNP_VIEW(CheckMouseDown, "CheckMouseDown(button)"),
	TVNP_VIEW(CheckMousePressed, "CheckMousePressed(button)"),
	TVNP_VIEW(World2Screen, "World2Screen(position)"),
	TVNP_VIEW(MouseToWorld, "The world point under the cursor."),
	TVNP_VIEW(GetInstancePosition, "GetInstancePosition(instance name)"),
	TVNP_VIEW(GetInstanceRadius, "GetInstanceRadius(instance name)"),
	TVNP_VIEW(SendPlayerAction, "SendPlayerAction(action name)"),
	TVNP_VIEW(SendPlayerEvent, "SendPlayerEvent(text[, data tuple])"),
	TVNP_VIEW(RegisterHostFunction, "RegisterHostFunction(function name, argument types): lets the host call the client function; one letter"
									" an argument: 'i' integer, 'f' float, 's' text, 'b' bool. False when refused."),
	TVNP_VIEW(IsSinglePlayer, "Whether the match is single player."),
	{nullptr, nullptr, 0, nullptr},
};
#undef TVNP_VIEW
