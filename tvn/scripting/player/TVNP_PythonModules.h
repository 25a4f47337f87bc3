// The client script modules of TVNP_Python: tvn.player (also tvnp) with the
// families of its functions, tvn.player.camera (ccamera),
// tvn.player.movieplayer (cmovieplayer), tvn.player.sound (csound) and
// tvn.player.gui, the GUI wrapper types and tvn.player.MoverBase.
//
// Every function parses its arguments with the interpreter's parser and
// raises the parser's error for a wrong count or type; the checks of each
// family are in its source. Main thread only.
#pragma once

#include "QC_Types.h"

typedef struct _object PyObject;
struct PyMethodDef;
class PLP_Mover;
class QG_Gui;

namespace TVNP_PythonModules
{
	// The families of tvn.player, each ended by a null entry.
	extern PyMethodDef ourTextFunctions[];   // texts, screens, tutorial
	extern PyMethodDef ourViewFunctions[];   // camera view, input, world
	extern PyMethodDef ourEffectFunctions[]; // sound, effects, restrictions
	extern PyMethodDef ourCameraFunctions[];
	extern PyMethodDef ourMovieFunctions[];
	extern PyMethodDef ourSoundFunctions[];

	// Registers the eight modules and tvn.player.gui (once).
	[[nodiscard]] bool Register();
	// tvn.player.MoverBase and tvn.player.gui on tvn.player; false with the
	// error pending.
	[[nodiscard]] bool AddToPlayerModule();
	// The camera-type block of the camera module (freed by ReleaseCamera and
	// by the host's end).
	void FreeCameraType();
	bool HasCameraType();

	// A new tvn.player.gui.Gui of the GUI; null with the error pending.
	PyObject* NewGui(QG_Gui* aGui);
	// A new instance of aClass (a MoverBase subclass) attached to the mover;
	// null with the error pending. DetachMover unlinks the instance before
	// the mover goes.
	PyObject* NewMover(PyObject* aClass, PLP_Mover* aMover);
	void DetachMover(PyObject* anInstance);

	// Shared argument checks: a unit id 0 to 511, else ValueError
	// "%d is not a valid unit id"; false with the error set.
	bool CheckUnitId(s32 anId);
	// The parser's "O&" converter of positions (a Vector3 or a Position)
	// into f32[3] (TVNO_PythonC::PyPosition2QC_Vector3f).
	int Position(PyObject* anObject, void* anXyz);

	// The exec steps of the modules with types: tvn.player.gui (the five
	// wrapper types, the status constants, the finder functions) and the
	// MoverBase type; each returns 0, or -1 with the error pending.
	int ExecGui(PyObject* aModule);
	PyObject* GetMoverBaseType();
	// The GUI exception classes of tvn.player (made by ExecGui).
	extern PyMethodDef ourGuiFunctions[];
}
