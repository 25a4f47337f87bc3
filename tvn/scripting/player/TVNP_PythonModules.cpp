/*
 * Builds the static definitions of the client script modules and hands them to
 * TVNO_PythonC::RegisterModule. Two names can share one method table, so the short and the dotted
 * module offer the same functions while being separate module objects. Register has to come before
 * AddToPlayerModule, which imports tvn.player to hang the mover type on it. The two helpers at the
 * end serve the argument parsing of the function families.
 */
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include "TVNO_PythonC.h"

namespace
{
	// tvn.player: its families are entered by the exec step.
	PyMethodDef* const locPlayerFamilies[] = {
		TVNP_PythonModules::ourTextFunctions,
		TVNP_PythonModules::ourViewFunctions,
		TVNP_PythonModules::ourEffectFunctions,
	};

	// A PyModuleDef has room for one method table, so the three families are added here, when the
	// module object is executed. It runs once for tvnp and once for tvn.player. Returning -1
	// leaves the interpreter's error pending and makes the import fail.
	int locExecPlayer(PyObject* aModule)
	{
		for (PyMethodDef* family : locPlayerFamilies)
		{
			if (PyModule_AddFunctions(aModule, family) < 0)
				return -1;
		}
		return 0;
	}

	PyModuleDef_Slot ourPlayerSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(locExecPlayer)},
		{0, nullptr},
	};
	PyModuleDef_Slot ourGuiSlots[] = {
		{Py_mod_exec, reinterpret_cast<void*>(TVNP_PythonModules::ExecGui)},
		{0, nullptr},
	};
	PyMethodDef ourNoFunctions[] = {
		{nullptr, nullptr, 0, nullptr},
	};

	const char locPlayerDocumentation[] = "Unbound clientside function wrappers.";
	const char locCameraDocumentation[] = "A Python wrapper around the camera";
	const char locMovieDocumentation[] = "Python wrapper for the ingame movie player";
	const char locSoundDocumentation[] = "Methods for playing sounds.";

#define TVNP_MODULE(aName, aDocumentation, aMethods, aSlots) \
	PyModuleDef{PyModuleDef_HEAD_INIT, aName, aDocumentation, 0, aMethods, aSlots, nullptr, nullptr, nullptr}

	PyModuleDef ourModules[] = {
		TVNP_MODULE("tvnp", locPlayerDocumentation, ourNoFunctions, ourPlayerSlots),
		TVNP_MODULE("ccamera", locCameraDocumentation, TVNP_PythonModules::ourCameraFunctions, nullptr),
		TVNP_MODULE("cmovieplayer", locMovieDocumentation, TVNP_PythonModules::ourMovieFunctions, nullptr),
		TVNP_MODULE("csound", locSoundDocumentation, TVNP_PythonModules::ourSoundFunctions, nullptr),
		TVNP_MODULE("tvn.player", locPlayerDocumentation, ourNoFunctions, ourPlayerSlots),
		TVNP_MODULE("tvn.player.camera", locCameraDocumentation, TVNP_PythonModules::ourCameraFunctions, nullptr),
		TVNP_MODULE("tvn.player.movieplayer", locMovieDocumentation, TVNP_PythonModules::ourMovieFunctions, nullptr),
		TVNP_MODULE("tvn.player.sound", locSoundDocumentation, TVNP_PythonModules::ourSoundFunctions, nullptr),
		TVNP_MODULE("tvn.player.gui", "Gui components of the client API.", TVNP_PythonModules::ourGuiFunctions, ourGuiSlots),
	};
#undef TVNP_MODULE
}

bool TVNP_PythonModules::Register()
{
	for (PyModuleDef& module : ourModules)
	{
		// The interpreter keeps using the definition after this call, so it must be a static entry
		// and not a local copy.
		if (!TVNO_PythonC::RegisterModule(&module))
			return false;
	}
	return true;
}

bool TVNP_PythonModules::AddToPlayerModule()
{
	// The type is borrowed from GetMoverBaseType, hence no release here; the attribute takes its
	// own reference. Only the imported module is ours to drop.
	PyObject* type = GetMoverBaseType();
	PyObject* player = type ? PyImport_ImportModule("tvn.player") : nullptr;
	const bool addedFlag = player && PyObject_SetAttrString(player, "MoverBase", type) == 0;
	Py_XDECREF(player);
	return addedFlag;
}

bool TVNP_PythonModules::CheckUnitId(s32 anId)
{
	// With the limit of 512, ids 0 and 511 pass, while -1 and 512 raise.
	if (anId >= 0 && anId < TVNO_PythonC::MAX_UNITS)
		return true;
	PyErr_Format(PyExc_ValueError, "%d is not a valid unit id", anId);
	return false;
}

int TVNP_PythonModules::Position(PyObject* anObject, void* anXyz)
{
	// The result goes back to the parser unchanged: zero makes the whole parse fail with the
	// converter's error.
	return TVNO_PythonC::PyPosition2QC_Vector3f(anObject, anXyz);
}
