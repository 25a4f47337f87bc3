// TVNP_PythonMover: a client unit's mover written in the mission's client
// script. The unit type's "PythonMover" entry names the class
// ("myPythonClientClass", a tvn.player.MoverBase subclass) and its module
// ("myPythonClientModule"); the mover makes one instance of it, attached to
// this mover, calls its "Init" once and its "Update" every frame. What the
// script does there (InitSpringVehicle, UpdatePhysVehicle) moves the model.
//
// Script errors are reported (TVNO_PythonC::CheckPyError) and fail only
// what the creation below says. When the mover goes, its instance is
// detached: a script that kept it gets a RuntimeError on every call.
//
// The client script host installs Create as the units' script mover
// factory while it runs and, before it goes, lets every live mover drop its
// script objects (ReleaseScripts); such a mover does nothing more. Main
// thread only, with the interpreter running.
#pragma once

#include "PLP_Mover.h"

typedef struct _object PyObject;

class TVNP_PythonMover : public PLP_Mover
{
public:
	// Null when the class cannot be found or instantiated, or its "Init"
	// raised (reported). A class without "Update" or "Init" is logged
	// ("Failed to create python mover. The given class ... is missing the
	// mandatory >>Update<< method") and still gives a mover; one without
	// "Update" reports a failed update every frame.
	static PLP_Mover* Create(PLP_Unit& aUnit, const Ice* aData);
	~TVNP_PythonMover() override;
	void Update() override;

	PyObject* GetScriptInstance() const { return myInstance; }
	// Every live mover drops its instance and its bound "Update".
	static void ReleaseScripts();

private:
	explicit TVNP_PythonMover(PLP_Unit& aUnit);
	void PrivRelease();

	PyObject* myInstance = nullptr;
	PyObject* myUpdate = nullptr;
	char myClassName[256] = {};
	TVNP_PythonMover* myNextLive = nullptr;
	static inline TVNP_PythonMover* ourFirstLive = nullptr;
};
