// TVNP_Python: the client side's script host, the one object through which
// the presentation side of a match (the player view, the script camera, the
// screens) reaches the mission's client script. There is at most one:
// ourInstance, which is also the player view's PLP_ClientScriptHost::ourHost
// while it lives.
//
// Create registers the client script modules (tvn.player with its camera,
// movieplayer, sound and gui sub-modules and the short names tvnp, ccamera,
// cmovieplayer and csound, TVNP_PythonModules.h), runs the mission's client
// script as the module "client" (a path read through the file layer; without
// one the module "client" is imported through the script search path) and
// raises "OnInit". The server side has its own host in the same interpreter.
// While it runs, units whose data name a client mover class get their
// mover from the client script (TVNP_PythonMover); when it goes, those
// movers drop their scripts, and the view forgets the functions the script
// offered the host (tvn.player.RegisterHostFunction).
//
// Events: CallScriptedEventArgs calls the client module's function of the
// event's name with the values built from the format ("(%.255s)", the
// interpreter's value builder), else tvn.ClientEventHandler(name, arguments).
// Its answer is 0 when there is neither; the function's answer when that is
// an integer other than False (True is 1: 1 reports a fatal error); 2 for a
// call that raised (reported) or answered anything else (None included:
// nothing is left pending, and such an answer is counted,
// GetNonIntegerAnswers).
//
// The interpreter runs while the host lives. Main thread only (Create runs
// where the play mode loads its match).
#pragma once

#include "PLP_ClientScriptLink.h"
#include "QC_Types.h"

typedef struct _object PyObject;
class QG_Gui;

class TVNP_Python : public PLP_ClientScriptHost
{
public:
	// The host, or null after the error was logged (no client script, a
	// script that does not run or whose "OnInit" reported a fatal error).
	// aScriptPath: the mission's client script (null or "": the module
	// "client" of the search path).
	static TVNP_Python* Create(const char* aScriptPath = nullptr);
	~TVNP_Python() override;
	TVNP_Python(const TVNP_Python&) = delete;
	TVNP_Python& operator=(const TVNP_Python&) = delete;

	// Registers the client modules with the interpreter glue (once; entered
	// at once while the interpreter runs).
	[[nodiscard]] static bool RegisterModules();

	bool OnStartCameraSweepScript(bool aStartFlag) override;
	void OnCameraAtTarget(f32 anX, f32 aY, f32 aZ);
	// aArguments: a tuple, or null for none; anything else calls nothing.
	bool RunCommand(const char* aName, PyObject* anArguments);
	bool RunCommand(const char* aName, const std::vector<PLP_ClientCommands::Argument>& someArguments) override;
	bool CallScriptedEvent(const char* aName) override;
	bool CallScriptedEvent(const char* aName, s32 aValue) override;
	s32 CallScriptedEventNoArgs(const char* aName) override;
	// 0 without a host.
	static s32 CallScriptedEventArgs(TVNP_Python* aHost, const char* aName, const char* aFormat, ...);
	// The GUI framework's hook: the client function named like the event
	// receives a new tvn.player.gui.Gui of aGui and the value.
	static void GuiEventHook(const char* anEvent, QG_Gui* aGui, s32 aValue);
	// Sets the GUI and widget hooks to GuiEventHook (when a match has
	// finished loading); the destructor clears them.
	static void InstallGuiHooks();

	PyObject* GetModule() const { return myModule; }
	u32 GetNonIntegerAnswers() const { return myNonIntegerAnswers; }

	static inline TVNP_Python* ourInstance = nullptr;

private:
	TVNP_Python() = default;
	bool PrivInit(const char* aScriptPath);
	// Takes the reference of anArguments.
	s32 PrivCall(const char* aName, PyObject* anArguments);
	bool PrivCallPlain(const char* aName, const s32* aValue);

	PyObject* myModule = nullptr;
	u32 myNonIntegerAnswers = 0;
};
