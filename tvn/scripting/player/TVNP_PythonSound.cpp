// tvn.player.sound (also csound): sounds and the volumes of the sound
// engine's categories, named by application id; and tvn.player.movieplayer
// (also cmovieplayer), the in-engine movie player of scripted sequences.
#define PY_SSIZE_T_CLEAN
#include "TVNP_PythonModules.h"

#include <Python.h>

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Player.h"
#include "QC_Hash.h"
#include "QS2_Engine.h"
#include "TVNO_PythonC.h"
#include "TVNP_ScriptCamera.h"
#include "TV3D_RAdeziPlayer.h"

namespace
{
	// One script-side name and the engine category it stands for. Names may share a category: GUI
	// and SOUNDEFFECT both map to 0, so a volume set through one is also the volume read through
	// the other.
	struct ApplicationId
	{
		const char* myName;
		u32 myCategory;
		u32 myHash;
	};

	// Compared by name hash, case-sensitive; hashed before the entry.
	const ApplicationId ourApplicationIds[] = {
		{"GUI", 0, QC_HashString("GUI")},
		{"SOUNDEFFECT", 0, QC_HashString("SOUNDEFFECT")},
		{"AMBIENT", 1, QC_HashString("AMBIENT")},
		{"MUSIC", 2, QC_HashString("MUSIC")},
		{"VOICE", 3, QC_HashString("VOICE")},
		{"UNITFEEDBACK", 4, QC_HashString("UNITFEEDBACK")},
		{"GAMEMODE_WARNING", 5, QC_HashString("GAMEMODE_WARNING")},
	};

	// The category of the application id; false with the ValueError set.
	bool locCategory(const char* anId, u32& aCategoryOut)
	{
		// The given name is hashed once and compared with the stored hashes. "MUSIC" yields
		// category 2; "music" matches no entry and raises. On failure aCategoryOut is left as it
		// was, so callers must return null at once and not use it.
		const u32 hash = QC_HashString(anId);
		for (const ApplicationId& id : ourApplicationIds)
		{
			if (id.myHash == hash)
			{
				aCategoryOut = id.myCategory;
				return true;
			}
		}
		PyErr_Format(PyExc_ValueError, "Application id provided non existant (%.255s)", anId);
		return false;
	}

	// Starts a sound and forgets it. False means there is no engine or the sound could not be
	// created; a wrong argument raises instead. True means the sound was created and told to play,
	// as the result of its Play call is dropped.
	PyObject* Play(PyObject*, PyObject* anArguments)
	{
		const char* file = nullptr;
		// Stays at 0, 0, 0 when the script leaves out the position, because the parser does not
		// touch the outputs of missing optional arguments.
		f32 position[3] = {};
		if (!PyArg_ParseTuple(anArguments, "s|O&", &file, &TVNP_PythonModules::Position, position))
			return nullptr;
		if (!QS2_Engine::ourEngine)
			Py_RETURN_FALSE;
		QS2_SoundInstance* sound = QS2_Engine::CreateSoundFromFile(file, 0, nullptr, 0);
		if (!sound)
			Py_RETURN_FALSE;
		sound->myX = position[0];
		sound->myY = position[1];
		sound->myZ = position[2];
		// No pointer to the sound is kept here or given to the script, so nobody could destroy it
		// later. The flag hands that job to the engine and is set before playback starts.
		sound->myDestroyWhenFinishedFlag = true;
		(void)sound->Play(false, 0.0f, 1);
		Py_RETURN_TRUE;
	}

	// Acts on the whole engine, not on one category, and Unpause is its counterpart. Without an
	// engine the script gets False, not an exception.
	PyObject* Pause(PyObject*, PyObject*)
	{
		if (!QS2_Engine::ourEngine)
			Py_RETURN_FALSE;
		QS2_Engine::ourEngine->PauseAll();
		Py_RETURN_TRUE;
	}

	PyObject* Unpause(PyObject*, PyObject*)
	{
		if (!QS2_Engine::ourEngine)
			Py_RETURN_FALSE;
		QS2_Engine::ourEngine->ResumeAll();
		Py_RETURN_TRUE;
	}

	// The name is checked before the engine, so an unknown id raises even when no engine exists.
	// SetVolume("MUSIC", 0.5) reaches the engine as category 2, volume 0.5, fade 2.0 and remember
	// true.
	PyObject* SetVolume(PyObject*, PyObject* anArguments)
	{
		const char* id = nullptr;
		f32 volume = 0.0f;
		f32 fade = 2.0f;
		s32 remember = 1;
		if (!PyArg_ParseTuple(anArguments, "sf|fi", &id, &volume, &fade, &remember))
			return nullptr;
		u32 category = 0;
		if (!locCategory(id, category))
			return nullptr;
		if (!QS2_Engine::ourEngine)
			Py_RETURN_FALSE;
		// Just the value 1 counts as remember; 0, 2 or -1 all pass false.
		QS2_Engine::ourEngine->SetCategoryVolume(category, volume, fade, remember == 1);
		Py_RETURN_TRUE;
	}

	// The seven arguments are all required, and percent is the one integer among the numbers.
	PyObject* AddTimedMute(PyObject*, PyObject* anArguments)
	{
		const char* id = nullptr;
		f32 delay = 0.0f;
		f32 fadeDown = 0.0f;
		s32 percent = 0;
		f32 hold = 0.0f;
		f32 fadeUp = 0.0f;
		f32 level = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "sffifff", &id, &delay, &fadeDown, &percent, &hold, &fadeUp, &level))
			return nullptr;
		u32 category = 0;
		if (!locCategory(id, category))
			return nullptr;
		if (!QS2_Engine::ourEngine)
			Py_RETURN_FALSE;
		// The engine takes percent last, whereas the script gives it fourth. AddTimedMute("VOICE",
		// 1, 0.5, 40, 3, 2, 0.2) becomes category 3, delay 1, fade down 0.5, hold 3, fade up 2,
		// level 0.2, percent 40. Keep both orders in mind when changing either side.
		QS2_Engine::ourEngine->AddTimedMute(category, delay, fadeDown, hold, fadeUp, level, percent);
		Py_RETURN_TRUE;
	}

	// Gives a float, or False without an engine. Python treats False as equal to 0, so a script
	// that must tell a silent category from a missing engine has to test for False itself.
	PyObject* GetVolume(PyObject*, PyObject* anArguments)
	{
		const char* id = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &id))
			return nullptr;
		u32 category = 0;
		if (!locCategory(id, category))
			return nullptr;
		if (!QS2_Engine::ourEngine)
			Py_RETURN_FALSE;
		return PyFloat_FromDouble(QS2_Engine::ourEngine->GetCategoryVolume(category));
	}

	// --- The movie player ---------------------------------------------------

	// The movie file named by the mission data's member; null with the error
	// set (texts of aFunction).
	const char* locMovieFile(const char* aMember, const char* aFunction)
	{
		// Each step yields null when the one before it did, so a missing player, mission, map data
		// or member all end in the same "Invalid zadiv member" exception.
		const PLP_Player* view = PLP_Player::GetCurrent();
		const PLCO_MissionInfo* mission = view ? view->GetMission() : nullptr;
		const Ice* data = mission ? mission->GetMapData() : nullptr;
		const Ice* member = data ? Ice::GetMember(data, aMember, Ice::FAIL_SILENT) : nullptr;
		if (!member)
		{
			PyErr_Format(PyExc_Exception, "TVNP_PythonCMoviePlayer_%s() Invalid zadiv member %s", aFunction, aMember);
			return nullptr;
		}
		const char* file = Ice::GetMemberValue(data, aMember, Ice::FAIL_SILENT);
		// The member exists here but has no text; an empty value is refused like a missing one, so
		// callers never receive an empty file name.
		if (!file || !file[0])
		{
			PyErr_Format(PyExc_Exception, "TVNP_PythonCMoviePlayer_%s() Could not fetch value from zadiv member", aFunction);
			return nullptr;
		}
		// The text is returned without a copy, and both callers pass it straight on to the player.
		return file;
	}

	// The first argument names a member of the mission's map data, not a file; locMovieFile turns
	// it into the file name. Unlike the sound functions, failure raises: a missing player and a
	// refused Start give the same exception.
	PyObject* LoadRAdezi(PyObject*, PyObject* anArguments)
	{
		const char* member = nullptr;
		const char* presentation = nullptr;
		if (!PyArg_ParseTuple(anArguments, "ss", &member, &presentation))
			return nullptr;
		const char* file = locMovieFile(member, "LoadRAdezi");
		if (!file)
			return nullptr;
		TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance();
		if (!player || !player->Start(file, presentation))
		{
			PyErr_SetString(PyExc_Exception, "PyError(client): tvnp.LoadRAdezi() Bad ice name or zadiv class.");
			return nullptr;
		}
		Py_RETURN_TRUE;
	}

	// Resolves the file in the same way as LoadRAdezi, so the same member name fits both calls.
	// The optional third argument is 0 when left out.
	PyObject* PreStartMovieMusic(PyObject*, PyObject* anArguments)
	{
		const char* member = nullptr;
		const char* presentation = nullptr;
		f32 value = 0.0f;
		if (!PyArg_ParseTuple(anArguments, "ss|f", &member, &presentation, &value))
			return nullptr;
		const char* file = locMovieFile(member, "PreStartMovieMusic");
		if (!file)
			return nullptr;
		TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance();
		if (!player || !player->PreStartMusic(file, presentation, value))
		{
			PyErr_SetString(PyExc_Exception, "PyError(client): tvnp.PreStartMovieMusic() Bad ice name or zadiv class.");
			return nullptr;
		}
		Py_RETURN_TRUE;
	}

	// Takes the file name itself, without the lookup in the mission data. A missing player is not
	// an error, and True does not tell whether anything was preloaded.
	PyObject* PreloadRAdezi(PyObject*, PyObject* anArguments)
	{
		const char* file = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &file))
			return nullptr;
		if (TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance())
			player->Preload(file, "", true);
		Py_RETURN_TRUE;
	}

	PyObject* UnloadRAdezi(PyObject*, PyObject*)
	{
		if (TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance())
			player->Unload();
		Py_RETURN_TRUE;
	}

	// The name goes to the player as given; with no player the call does nothing and still returns
	// True.
	PyObject* ControlScriptCam(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		if (!PyArg_ParseTuple(anArguments, "s", &name))
			return nullptr;
		if (TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance())
			player->ControlScriptCam(name);
		Py_RETURN_TRUE;
	}

	PyObject* ReleaseScriptCam(PyObject*, PyObject*)
	{
		// The player gives the scripted camera back through its links; without
		// a player the camera is released here.
		if (TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance())
			player->ReleaseScriptCam();
		else if (TVNP_ScriptCamera* camera = TVNP_ScriptCamera::ourInstance)
		{
			// This path does by hand what is needed without a player: the bar amount is zeroed,
			// then the camera is released.
			camera->myBarAmount = 0.0f;
			camera->ReleaseCamera();
		}
		// Also reached when there is neither a player nor a script camera, in which case nothing
		// was done.
		Py_RETURN_TRUE;
	}

	// Passes a switch to the player for the named object; no Y value comes back, just True. The
	// flag is on for exactly 1, so 2 switches it off like 0.
	PyObject* SetGetY(PyObject*, PyObject* anArguments)
	{
		const char* name = nullptr;
		s32 flag = 0;
		if (!PyArg_ParseTuple(anArguments, "si", &name, &flag))
			return nullptr;
		if (TV3D_RAdeziPlayer* player = TV3D_RAdeziPlayer::GetInstance())
			player->SetGetY(name, flag == 1);
		Py_RETURN_TRUE;
	}
}

// Used by both csound and tvn.player.sound. For the METH_NOARGS entries the interpreter itself
// rejects arguments, so Pause and Unpause have nothing to parse. The null entry must stay last, as
// it ends the table.
PyMethodDef TVNP_PythonModules::ourSoundFunctions[] = {
	{"Play", Play, METH_VARARGS, "Play(sound file[, position])"},
	{"Pause", Pause, METH_NOARGS, "Pauses the sound engine."},
	{"Unpause", Unpause, METH_NOARGS, "Resumes the sound engine."},
	{"SetVolume", SetVolume, METH_VARARGS, "SetVolume(application id, volume[, fade time, remember])"},
	{"AddTimedMute", AddTimedMute, METH_VARARGS, "AddTimedMute(application id, delay, fade down, percent, hold, fade up, level)"},
	{"GetVolume", GetVolume, METH_VARARGS, "GetVolume(application id)"},
	{nullptr, nullptr, 0, nullptr},
};

// Used by both cmovieplayer and tvn.player.movieplayer, so an entry added here shows up in the two
// modules alike.
PyMethodDef TVNP_PythonModules::ourMovieFunctions[] = {
	{"LoadRAdezi", LoadRAdezi, METH_VARARGS, "LoadRAdezi(data member, presentation class)"},
	{"PreStartMovieMusic", PreStartMovieMusic, METH_VARARGS, "PreStartMovieMusic(data member, presentation class[, value])"},
	{"PreloadRAdezi", PreloadRAdezi, METH_VARARGS, "PreloadRAdezi(movie file)"},
	{"UnloadRAdezi", UnloadRAdezi, METH_VARARGS, "Unloads the movie."},
	{"ControlScriptCam", ControlScriptCam, METH_VARARGS, "ControlScriptCam(camera name)"},
	{"ReleaseScriptCam", ReleaseScriptCam, METH_VARARGS, "Gives the script camera back."},
	{"SetGetY", SetGetY, METH_VARARGS, "SetGetY(object name, flag)"},
	{nullptr, nullptr, 0, nullptr},
};
